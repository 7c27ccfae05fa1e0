#pragma once

#include "platform/db/Connection.h"
#include "platform/http/Cls_XmlHttp_Data.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class Recordset;
}

namespace exchange {

// The ids of one examination: the local order and record numbers (trimmed) and the ids the external system
// knows it by.
struct UploadKeys {
    QString localOut;
    QString localCheck;
    QString remoteOut;
    QString remoteCheck;
    QString infoId; // the archive number, the external system's worker id

    static UploadKeys FromCells(const QString& out, const QString& check, const QString& info);
};

// One local row by field name without regard to case; a missing field or a Null reads as "".
class UploadRow {
public:
    UploadRow() = default;
    explicit UploadRow(const QVariantHash& values);
    static UploadRow FromRecord(const db::Recordset& rs);
    QString Text(const QString& field) const;
    void Set(const QString& field, const QVariant& value);

private:
    QVariantHash values_; // keys lower-case
};

// The statements of the upload, built from a local row and the remote ids. Every quoted text value passes
// through EscapeSqlText once, so that nothing a user typed can end a quote in the peer's statement.
namespace UploadSql {
// The escaped text cut to `most` characters without leaving half an escape at its end.
QString CutEscaped(const QString& text, int most);
// The seven deletes, in the order they are sent.
QStringList DeleteStatements(const UploadKeys& k);
// The local reads; each binds the local record number (the record also the order number).
QString AskOtherSelect();
QString AskBzSelect();
QString AskHazardousSelect();
QString AskStatusSelect();
QString CheckResultsSelect();
QString CheckRecordSelect();
QString AskOtherStatement(const UploadRow& r, const UploadKeys& k);
QString AskBzStatement(const UploadRow& r, const UploadKeys& k);
QString AskHazardousStatement(const UploadRow& r, const UploadKeys& k);
QString AskStatusStatement(const UploadRow& r, const UploadKeys& k);
QString CheckResultStatement(const UploadRow& r, const UploadKeys& k);
QString CheckRecordStatement(const UploadRow& r, const UploadKeys& k);
QString PersonStatement(const UploadRow& r, const UploadKeys& k);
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
} // namespace UploadSql

// The grid the walk goes over: cells by row and column key, and the current row.
struct UploadGrid {
    std::function<int()> rows;
    std::function<QString(int row, const QString& key)> cell;
    std::function<void(int row, const QString& key, const QString& value)> setCell;
    std::function<void(int row)> setCurrent;
};

// The upload of reviewed examinations: each qualifying row of the grid is sent in seven steps through the
// window's service client and then marked as sent. Nothing the peer answers is run or stored locally.
class UploadRules {
public:
    UploadRules(db::Connection& server, http::Cls_XmlHttp_Data& client);

    struct Counts {
        int sent = 0;
        int failed = 0;
        int skipped = 0;    // listed examinations that do not qualify, or that another desk holds
        int unreleased = 0; // failed examinations whose claim could not be released
        int held = 0;       // skipped examinations claimed by an upload under way or abandoned
        bool stopped = false;
        bool untimed = false;    // claims carry no time: one left behind is never taken back
        QStringList sentIds;     // the examination numbers sent
        QStringList unsentIds;   // those that qualified and were not sent: failed, cut short or not reached
        QStringList lostIds;     // failed as the service closed the connection before its answer
        bool timedOut = false;   // the service did not answer within the limit: the walk stopped there
        QStringList notTriedIds; // those the walk did not reach after the time-out
    };

    // A claim not renewed for this long has been abandoned (its client ended, its connection dropped, or its
    // release failed): the next walk of any desk takes it back. A walk renews its claim at least every
    // ClaimRenewalMs, and no request waits longer than the reply limit, so a live claim never gets as old.
    static constexpr int kClaimLifetimeSeconds = 600;
    // How long a walk holds a claim before it renews it, in milliseconds (a minute unless a test shortens
    // it). Returns the previous value.
    static int SetClaimRenewalMs(int ms);
    // The text that tells a failed release, after the examination's own failure; when claims carry no time
    // it promises nothing.
    static QString UnreleasedText(const QString& failure, bool timed = true);
    // The row of an examination an upload under way or abandoned holds.
    static QString HeldText(bool timed);
    // What the walk did, as its closing message tells it: the counts; for a walk a close stopped, what was
    // sent and what was not; a failed release; and, where claims carry no time, once, how a claim left
    // behind is undone.
    static QString CompletionText(const Counts& counts);
    // The claims this program left behind (their release failed), by database and record, with the time
    // each carries: the next walk of this program on that database takes them back at once. For tests.
    static void ForgetLeftClaims();

    // A row is sent when its upload mark reads 0, or 2 (claimed: sent when its claim has been abandoned), it
    // names an archive number and its review mark is a number other than 0.
    static bool Qualifies(const QString& sysSynchronous, const QString& infoId, const QString& checkReview);
    // True when the examination records can keep the time of a claim; a database made before the column
    // gets it added here. False only when it lacks the column and cannot take it (then claims go untimed).
    static bool ClaimTimes(db::Connection& server);

    // Walks the rows from the first data row on. Each examination is claimed in the database before its
    // steps (Sys_Synchronous 2, with the server's time), so that two desks never send it both; a claim that
    // fails (sent, or being sent elsewhere) skips the row and says so. A failed examination is released (0
    // again; a release that fails is told in its row and counted), a sent one marked (1). A walk that finds
    // its claim taken back (it stalled beyond the claim's lifetime) leaves the examination to the desk that
    // took it. `stop` is asked before each request: a window that closes ends the walk after the request
    // under way, leaving that examination released and its row as it was. A request whose answer was lost
    // fails its examination, which stays unsent (the next walk sends it whole). A request that waited out the
    // reply limit ends the walk there: the examinations not reached are counted as not tried. Throws when the
    // grid or the marking fails.
    Counts GridDataUpload(const UploadGrid& grid, const std::function<bool()>& stop = {});
    // The seven steps of one examination; false with the failing step's text.
    bool UploadExamination(const UploadKeys& k, QString& failure);

    bool DeleteRemoteCheck(const UploadKeys& k, QString& failure);
    bool UploadAskOther(const UploadKeys& k, QString& failure);
    bool UploadAskBz(const UploadKeys& k, QString& failure);
    bool UploadAskHazardous(const UploadKeys& k, QString& failure);
    bool UploadAskStatus(const UploadKeys& k, QString& failure);
    bool UploadCheckResults(const UploadKeys& k, QString& failure);
    bool UploadCheckRecord(const UploadKeys& k, QString& failure);

private:
    // Sends one statement; false with prefix + the reason when it was not carried out.
    bool send(const QString& statement, bool insert, const QString& noReply, const QString& refused,
              QString& failure);
    // The common course of the ledger steps: each local row of the select gives one insert.
    bool ledger(const QString& select, const QVariantList& params,
                const std::function<QString(const UploadRow&)>& statement, const QString& prefix,
                QString& failure);
    template <class F> bool guarded(QString& failure, F&& f);
    // The server's time in UTC.
    QString serverTime();
    // Claims the examination; false when another desk has it or it was sent.
    bool claim(const UploadKeys& k);
    // Renews the claim held before a request once it is due; false when it was taken back meanwhile.
    bool renewDue();
    // Gives the claim held back; false when that failed (the claim is then remembered as left behind).
    bool release(const UploadKeys& k) noexcept;
    // Takes back a claim this program left behind on the record; one no longer there (taken over by another
    // desk, or undone by hand) leaves the record to be claimed as any other.
    bool reclaim(const UploadKeys& k);
    QString leftKey(const UploadKeys& k) const;

    db::Connection& server_;
    http::Cls_XmlHttp_Data& client_;
    std::function<bool()> stop_;
    bool stopped_ = false;
    bool timed_ = false;      // claims carry their time
    QString claimed_;         // the record whose claim the walk holds, if any
    QString claimTime_;       // the time that claim carries
    QElapsedTimer renewed_;   // since the claim was made or last renewed
    bool lost_ = false;       // the claim was taken back while the walk held it
    bool answerLost_ = false; // the examination's last request lost its answer
    bool waitedOut_ = false;  // the examination's last request waited out the reply limit
};

} // namespace exchange
