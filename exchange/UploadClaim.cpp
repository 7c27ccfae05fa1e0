#include "exchange/UploadClaim.h"

#include "database/Upgrade.h"
#include "platform/db/Error.h"

#include <QDateTime>
#include <QHash>
#include <utility>

namespace exchange {

namespace ClaimSql {

QString ClaimStatement(bool timed) {
    if (!timed)
        return QStringLiteral(
            "UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2 WHERE Check_id = ? AND Sys_Synchronous = 0");
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2, Sys_Synchronous_Time = ? "
                          "WHERE Check_id = ? AND (Sys_Synchronous = 0 OR "
                          "(Sys_Synchronous = 2 AND Sys_Synchronous_Time < ?))");
}

QString RenewStatement() {
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous_Time = ? "
                          "WHERE Check_id = ? AND Sys_Synchronous = 2 AND Sys_Synchronous_Time = ?");
}

namespace {
// A held claim ends by setting the mark to what the upload came to: 0 released, 1 sent.
QString EndClaimStatement(int mark, bool timed) {
    if (!timed)
        return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous = %1 WHERE Check_id = ? AND "
                              "Sys_Synchronous = 2")
            .arg(mark);
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous = %1, Sys_Synchronous_Time = NULL "
                          "WHERE Check_id = ? AND Sys_Synchronous = 2 AND Sys_Synchronous_Time = ?")
        .arg(mark);
}
} // namespace

QString ReleaseStatement(bool timed) {
    return EndClaimStatement(0, timed);
}

QString ReclaimStatement(bool timed, bool leftTimed) {
    if (!timed)
        return QStringLiteral(
            "UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2 WHERE Check_id = ? AND Sys_Synchronous = 2");
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous_Time = ? WHERE Check_id = ? AND "
                          "Sys_Synchronous = 2 AND ") +
           (leftTimed ? QStringLiteral("Sys_Synchronous_Time = ?")
                      : QStringLiteral("Sys_Synchronous_Time IS NULL"));
}

QString MarkStatement(bool timed) {
    return EndClaimStatement(1, timed);
}

QString StampStatement() {
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous_Time = ? "
                          "WHERE Check_id = ? AND Sys_Synchronous = 2 AND Sys_Synchronous_Time IS NULL");
}

QString MarkSelect() {
    return QStringLiteral("SELECT Sys_Synchronous FROM fz_ch_CheckTable WHERE Check_id = ?");
}

} // namespace ClaimSql

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
int claimRenewalMs = 60000;

// The claims this program left behind: database and record → the time the claim carries ("" for none).
QHash<QString, QString>& leftClaims() {
    static QHash<QString, QString> claims;
    return claims;
}

} // namespace

int UploadClaim::SetRenewalMs(int ms) {
    return std::exchange(claimRenewalMs, ms);
}

void UploadClaim::ForgetLeftClaims() {
    leftClaims().clear();
}

bool UploadClaim::Times(db::Connection& server) {
    const QString table = QStringLiteral("fz_ch_CheckTable"), column = QStringLiteral("Sys_Synchronous_Time");
    // Added where the database was made or checked, by an earlier walk, or by another desk; else here.
    if (database::HasColumn(server, table, column)) return true;
    return !database::AddMissingColumns(server).contains(table + u'.' + column);
}

void UploadClaim::Begin() {
    claimed_.clear();
    timed_ = Times(server_);
}

QString UploadClaim::leftKey(const UploadKeys& k) const {
    const db::ConnectParams& p = server_.params();
    return p.serverType + u'|' + p.dataSource + u'|' + p.dataName + u'|' + k.localCheck;
}

int UploadClaim::write(const QString& sql, const QVariantList& params) {
    db::Transaction tx(server_);
    const int rows = server_.Execute(sql, params);
    tx.commit();
    return rows;
}

QString UploadClaim::serverTime() {
    return server_.Scalar(QStringLiteral("SELECT ") + server_.dialect().utcNowText()).toString();
}

bool UploadClaim::Take(const UploadKeys& k) {
    lost_ = false;
    claimed_.clear();
    if (leftClaims().contains(leftKey(k))) return reclaim(k);
    if (!timed_) {
        if (write(ClaimSql::ClaimStatement(false), {k.localCheck}) != 1) return false;
        claimed_ = k.localCheck;
        return true;
    }
    const QString now = serverTime();
    QDateTime t = QDateTime::fromString(now, kTimeFormat);
    t.setTimeSpec(Qt::UTC);
    if (!t.isValid())
        throw db::Error(db::ErrCommand, QStringLiteral("服务器时间“%1”无法识别。").arg(now),
                        QStringLiteral("UploadRules"));
    const QString abandoned = t.addSecs(-kLifetimeSeconds).toString(kTimeFormat);
    if (write(ClaimSql::ClaimStatement(true), {now, k.localCheck, abandoned}) != 1) return false;
    claimed_ = k.localCheck;
    claimTime_ = now;
    renewed_.start();
    return true;
}

bool UploadClaim::reclaim(const UploadKeys& k) {
    const QString left = leftClaims().take(leftKey(k));
    int taken = 0;
    QString now;
    if (!timed_) {
        taken = write(ClaimSql::ReclaimStatement(false, false), {k.localCheck});
    } else {
        now = serverTime();
        QVariantList params{now, k.localCheck};
        if (!left.isEmpty()) params << left;
        taken = write(ClaimSql::ReclaimStatement(true, !left.isEmpty()), params);
    }
    // Taken over by another desk since, or undone by hand: the record is claimed as any other.
    if (taken != 1) return Take(k);
    claimed_ = k.localCheck;
    claimTime_ = now;
    renewed_.start();
    return true;
}

bool UploadClaim::RenewDue() {
    if (!timed_ || claimed_.isEmpty() || renewed_.elapsed() < claimRenewalMs) return true;
    const QString now = serverTime();
    if (write(ClaimSql::RenewStatement(), {now, claimed_, claimTime_}) != 1) {
        lost_ = true;
        return false;
    }
    claimTime_ = now;
    renewed_.start();
    return true;
}

bool UploadClaim::Release(const UploadKeys& k) noexcept {
    // The examination goes back to unsent, for the next upload of any desk. A claim taken back by another
    // desk is no longer this walk's and stays as it is.
    claimed_.clear();
    try {
        if (timed_)
            write(ClaimSql::ReleaseStatement(true), {k.localCheck, claimTime_});
        else
            write(ClaimSql::ReleaseStatement(false), {k.localCheck});
        return true;
    } catch (...) {
        // This program's next walk takes it back at once.
        try {
            leftClaims().insert(leftKey(k), timed_ ? claimTime_ : QString());
        } catch (...) {
        }
        return false;
    }
}

bool UploadClaim::MarkSent(const UploadKeys& k) {
    // Marked only under the claim this walk holds: one taken back is the other desk's to mark.
    if (!timed_) {
        write(ClaimSql::MarkStatement(false), {k.localCheck});
        return true;
    }
    const bool marked = write(ClaimSql::MarkStatement(true), {k.localCheck, claimTime_}) == 1;
    lost_ = lost_ || !marked;
    return marked;
}

QString UploadClaim::Standing(const UploadKeys& k) {
    return server_.Scalar(ClaimSql::MarkSelect(), {k.localCheck}).toString();
}

void UploadClaim::Stamp(const UploadKeys& k) {
    if (timed_) write(ClaimSql::StampStatement(), {serverTime(), k.localCheck});
}

} // namespace exchange
