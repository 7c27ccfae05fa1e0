/*
 * Writes the finished and reviewed marks the user set back through the examination list, in one
 * transaction. Save finds each marked row's place by its key, changes the list's row there and
 * lets UpdateBatch send the changes, the compared fields guarding rows that were altered since the
 * list was read. If the batch is refused for a row not found, Save reads the written rows again to
 * name the first that differs. Any failure cancels the list's pending changes before the error
 * leaves.
 */
#include "results/CheckReviewRules.h"

#include "platform/db/Error.h"
#include "platform/db/RowIndex.h"
#include "platform/db/Transactions.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <optional>

namespace results {

// What the review of a list gone stale says, after the examination it names.
const QString kStale = QStringLiteral(
    "体检记录在查询之后已被其他用户修改或删除，本次审核没有保存。请按“确定”重新查询，再审核。");

QStringList CheckReviewRules::ExaminationColumns() {
    QStringList c;
    for (const char* name : {"UserId",        "Check_id",         "out_id",
                             "bar_id",        "payout_office_id", "payout_office",
                             "Check_oper_id", "Check_oper",       "payout_oper_id",
                             "payout_oper",   "payout_time",      "Check_ZJ",
                             "Check_JY",      "Check_ZJ1",        "Check_JY1",
                             "Check_ZJ2",     "Check_JY2",        "Check_Over",
                             "Check_A",       "Check_B",          "Check_C",
                             "Info_id",       "Client_id",        "Client_Name",
                             "Buyer",         "CheckSex",         "NL"})
        c << QLatin1String(name);
    return c;
}

const QStringList& CheckReviewRules::ComparedFields() {
    static const QStringList fields{QStringLiteral("Check_Over"), QStringLiteral("Check_Review")};
    return fields;
}

void CheckReviewRules::Save(db::Connection& cn, db::Recordset& list, const QList<MarkedRow>& rows,
                            const Reviewer& who, quint8& transLevel) {
    // Set before the batch is sent, as these fields decide whether a stored row still counts as
    // the one that was read.
    list.SetComparedFields(ComparedFields());
    // The rows written with their marks as read: a refused write is told by its examination.
    struct Written {
        QString userId, outId;
        // Kept as variants so that a Null mark stays distinct from an empty one when compared
        // later.
        QVariant over, review;
    };
    QList<Written> written;
    try {
        // Where each marked row stands in the list (0: not listed, passed over), found before the
        // transaction opens: the list is read once, and nothing between two statements of the save grows
        // with it.
        QList<int> places(rows.size(), 0);
        // The index is built only when the first row with a key turns up, so an empty list or rows
        // without keys cost no pass over the list.
        if (list.RecordCount() > 0) {
            std::optional<db::RowIndex> index;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (rows.at(i).userId.isEmpty()) continue;
                if (!index) index.emplace(list, QStringLiteral("UserId"));
                places[i] = index->Position(rows.at(i).userId);
            }
        }
        shell::InTransaction(cn, transLevel, [&] {
            // Nothing more is stored under a user deleted since the login.
            services::HoldSessionUser(cn);
            // Read once, so all rows finished in one save carry the same review time.
            const QString time = db::SaveTime(cn);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const MarkedRow& row = rows.at(i);
                if (places.at(i) == 0) continue;
                list.SetAbsolutePosition(places.at(i));
                // A key marked twice meets a row already changed on its second turn; recording it
                // again would take this save's own marks for the ones read.
                if (list.Status() == db::Recordset::RowStatus::Unchanged)
                    written.append({list.Text(QStringLiteral("UserId")), list.Text(QStringLiteral("out_id")),
                                    list.Value(QStringLiteral("Check_Over")),
                                    list.Value(QStringLiteral("Check_Review"))});
                // Reopening clears the review whatever its box says: finished "0" with reviewed
                // "1" stores '0' in both. Only the text "0" counts as cleared, so an empty
                // finished box takes the path below.
                if (!Ticked(row.checkOver)) {
                    list.SetValue(QStringLiteral("Check_Review"), QStringLiteral("0"));
                    list.SetValue(QStringLiteral("Check_Over"), QStringLiteral("0"));
                    continue;
                }
                list.SetValue(QStringLiteral("Check_Over"), QStringLiteral("1"));
                list.SetValue(QStringLiteral("Check_Review"),
                              Ticked(row.checkReview) ? QStringLiteral("1") : QStringLiteral("0"));
                list.SetValue(QStringLiteral("Review_Oper"), who.name);
                list.SetValue(QStringLiteral("Review_Oper_id"), who.code);
                list.SetValue(QStringLiteral("Check_Review_time"), time);
            }
            list.UpdateBatch();
        });
    } catch (const db::Error& e) {
        // The recorded rows are copies, so they survive this cancel and can still be compared
        // below.
        list.CancelBatch();
        if (e.Number != db::ErrRowNotFound) throw;
        // This runs after the rollback, so it sees what is stored without this save's own marks.
        for (const Written& w : written) {
            db::Recordset now;
            now.Open(cn,
                     QStringLiteral("SELECT Check_Over, Check_Review FROM fz_ch_CheckTable WHERE UserId = ?"),
                     {w.userId});
            const auto same = [&](const char* field, const QVariant& was) {
                const QVariant v = now.Value(QLatin1String(field));
                return v.isNull() == was.isNull() && v.toString() == was.toString();
            };
            // The row count is tested first, so same reads a value only when the examination still
            // exists.
            if (now.RecordCount() == 0 || !same("Check_Over", w.over) || !same("Check_Review", w.review))
                throw db::Error(e.Number,
                                QStringLiteral("体检号 %1 的").arg(w.outId.isEmpty() ? w.userId : w.outId) +
                                    kStale,
                                QStringLiteral("CheckReviewRules"));
        }
        // Reached when every recorded row again holds the marks that were read, for instance
        // because they were changed back meanwhile; the message then speaks of the listed
        // examinations as a whole.
        throw db::Error(e.Number, QStringLiteral("列出的") + kStale, QStringLiteral("CheckReviewRules"));
    } catch (...) {
        list.CancelBatch();
        throw;
    }
}

} // namespace results
