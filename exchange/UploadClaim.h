#pragma once

#include "exchange/UploadSql.h"
#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QString>

namespace exchange {

namespace ClaimSql {
// The claim of a record about to be sent (unsent, or claimed by an upload that abandoned it, to being sent),
// its renewal while it is sent, its release after a failure and its marking as sent; each touches one row
// only in the state it expects. Timed (the claim's time column present) each binds, in this order, the
// time it gives the claim (claim, renewal), the record number, and the time of the claim it holds (renewal,
// release, marking; for the claim, the time before which a claim counts as abandoned). Untimed each binds
// the record number alone, and a claim is never taken back.
QString ClaimStatement(bool timed);
QString RenewStatement();
QString ReleaseStatement(bool timed);
// The claim of a record whose claim this program left behind, binding (timed) the time it gives the claim,
// the record number and, when the claim left carried one, its time; untimed the record number alone.
QString ReclaimStatement(bool timed, bool leftTimed);
QString MarkStatement(bool timed);
// A claim that carries no time (made by a client that kept none) gets one, binding the time and the record
// number: it is taken back once it is as old as any abandoned claim.
QString StampStatement();
// The record's upload mark as it stands.
QString MarkSelect();
} // namespace ClaimSql

// The claim on each examination an upload sends: the record is marked as being sent (Sys_Synchronous 2, with
// the server's time where the records keep it) before its first request, so that two desks never send it
// both; the claim is renewed while it is sent, released after a failure and ends as the mark "sent". A claim
// whose release failed is remembered and taken back by this program's next walk on that database.
class UploadClaim {
public:
    // A claim not renewed for this long has been abandoned (its client ended, its connection dropped, or its
    // release failed): the next walk of any desk takes it back. A walk renews its claim at least every
    // renewal period, and no request waits longer than the reply limit, so a live claim never gets as old.
    static constexpr int kLifetimeSeconds = 600;
    // How long a walk holds a claim before it renews it, in milliseconds (a minute unless a test shortens
    // it). Returns the previous value.
    static int SetRenewalMs(int ms);
    // The claims this program left behind (their release failed), by database and record, with the time
    // each carries: the next walk of this program on that database takes them back at once. For tests.
    static void ForgetLeftClaims();
    // True when the examination records can keep the time of a claim; a database made before the column
    // gets it added here. False only when it lacks the column and cannot take it (then claims go untimed).
    static bool Times(db::Connection& server);

    explicit UploadClaim(db::Connection& server) : server_(server) {}

    // A walk begins: no claim is held, and whether claims carry their time is found out once.
    void Begin();
    bool Timed() const { return timed_; }
    // Claims the examination; false when another desk has it or it was sent.
    bool Take(const UploadKeys& k);
    // Renews the claim held before a request once it is due; false when it was taken back meanwhile.
    bool RenewDue();
    // Gives the claim held back; false when that failed (the claim is then remembered as left behind).
    bool Release(const UploadKeys& k) noexcept;
    // Marks the examination held as sent; false when its claim was taken back meanwhile (not marked).
    bool MarkSent(const UploadKeys& k);
    // The record's upload mark as it stands, for an examination that could not be claimed.
    QString Standing(const UploadKeys& k);
    // A claim found without a time (made by a client that kept none) gets one, so that it ages from now on.
    void Stamp(const UploadKeys& k);
    // The claim was taken back by another desk while this walk held it.
    bool Lost() const { return lost_; }
    // The walk is done with the examination: no claim is held.
    void Drop() { claimed_.clear(); }

private:
    // One write of the claim, in a transaction of its own as every save is: a commit whose answer was lost
    // goes on as such (db::Error::CommitUnsettled), for the engine to settle, never as a write not done.
    int write(const QString& sql, const QVariantList& params);
    // The server's time in UTC.
    QString serverTime();
    // Takes back a claim this program left behind on the record; one no longer there (taken over by another
    // desk, or undone by hand) leaves the record to be claimed as any other.
    bool reclaim(const UploadKeys& k);
    QString leftKey(const UploadKeys& k) const;

    db::Connection& server_;
    bool timed_ = false;    // claims carry their time
    QString claimed_;       // the record whose claim the walk holds, if any
    QString claimTime_;     // the time that claim carries
    QElapsedTimer renewed_; // since the claim was made or last renewed
    bool lost_ = false;     // the claim was taken back while the walk held it
};

} // namespace exchange
