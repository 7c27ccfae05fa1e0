/*
 * Sends reviewed, unsent examinations from a grid to the external system as statements over HTTP,
 * and records the outcome in the grid, the local mark and the counts. GridDataUpload claims one
 * row at a time, runs UploadExamination, then marks the record as sent or releases the claim. The
 * steps build their statements, mostly from local rows, and pass them to send, which checks for a
 * stop and renews the claim before a request. Steps return just false and a failure text;
 * stopped_, answerLost_ and waitedOut_ tell the walk what kind of failure it was.
 */
#include "exchange/UploadRules.h"

#include "platform/db/Recordset.h"
#include "shell/Guard.h"

namespace exchange {

namespace {

const QString kFailed = QStringLiteral("发生错误！");
const QString kNoReply = QStringLiteral("数据连接未成功!!");
const QString kResultsFailed = QStringLiteral("上传checktable_ledger错误！");
const QString kSentAgainWhole =
    QStringLiteral("本体检仍为未上传，下次上传时会先删除外部系统中的这份体检，再整份重传。");

} // namespace

UploadRules::UploadRules(db::Connection& server, http::Cls_XmlHttp_Data& client)
    : server_(server), client_(client), claim_(server) {}

// Turns an exception thrown by f, such as a database error, into false and a failure text with its
// number and description, so that one examination fails and the walk can go on. Without an
// exception, f's own result and failure text stand.
template <class F> bool UploadRules::guarded(QString& failure, F&& f) {
    try {
        return f();
    } catch (...) {
        const shell::TrappedError e = shell::CurrentError();
        failure =
            QStringLiteral("存储失败！") + QString::number(e.Number) + QStringLiteral("  ") + e.Description;
        return false;
    }
}

bool UploadRules::send(const QString& statement, bool insert, const QString& noReply, const QString& refused,
                       QString& failure) {
    // Asked before each request, so one under way runs to its end. A stop that comes after an
    // examination's last request still lets it be marked as sent; the next one claimed is then cut
    // short at its first statement.
    if (stop_ && stop_()) {
        stopped_ = true;
        failure.clear();
        return false;
    }
    // The claim is renewed before a request once it is due, so that no live claim looks abandoned; one
    // taken back meanwhile ends the examination before it sends anything more.
    if (!claim_.RenewDue()) {
        // Left empty because the walk sees claim_.Lost() and puts in its own text.
        failure.clear();
        return false;
    }
    client_.setCommandText(statement);
    const bool answered = insert ? client_.HttpOpenInsert() : client_.HttpOpenUpdate();
    using Fault = http::Cls_XmlHttp_Data::Fault;
    const Fault fault = client_.Http_Fault();
    // Without an answer the text joins noReply, the connection text and the fault's own, e.g.
    // 发生错误！数据连接未成功!! and then the fault; after an unreadable reply the connection text is left
    // out.
    if (!answered) {
        // A reply came that could not be read: the network is not to blame.
        failure =
            noReply + (client_.Http_Not_Understood() ? QString() : kNoReply) + client_.Http_Fault_Text();
        // No answer, or half of one: the service may have carried the statement out.
        if (fault == Fault::AnswerLost || fault == Fault::Incomplete) {
            failure += kSentAgainWhole;
            answerLost_ = true;
        }
        waitedOut_ = client_.Http_Waited_Out();
        return false;
    }
    if (!client_.Http_Data_Info()) {
        failure = refused + (fault == Fault::UnknownStatus ? client_.Http_Fault_Text() + kSentAgainWhole
                                                           : client_.Http_Error_Info());
        return false;
    }
    return true;
}

// Runs select on the local database and sends one insert per row, in order, up to the first that
// fails. No rows means nothing to send and counts as success. prefix opens the text both for a
// missing answer and for a refusal.
bool UploadRules::ledger(const QString& select, const QVariantList& params,
                         const std::function<QString(const UploadRow&)>& statement, const QString& prefix,
                         QString& failure) {
    return guarded(failure, [&] {
        db::Recordset rs;
        rs.Open(server_, select, params);
        // The rows are read first: nothing local stays open while the peer is asked.
        QList<UploadRow> rows;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            rows << UploadRow::FromRecord(rs);
        rs.Close();
        for (const UploadRow& row : rows)
            if (!send(statement(row), true, prefix, prefix, failure)) return false;
        return true;
    });
}

// kPrefixes pairs with DeleteStatements by position, so its seven entries must grow with that
// list.
bool UploadRules::DeleteRemoteCheck(const UploadKeys& k, QString& failure) {
    static const QString kPrefixes[] = {kFailed,
                                        QStringLiteral("删除checktable_ledger错误！"),
                                        QStringLiteral("删除checktable_hazardous_ledger错误！"),
                                        QStringLiteral("删除checktable_bz_ledger错误！"),
                                        kFailed,
                                        kFailed,
                                        kFailed};
    return guarded(failure, [&] {
        const QStringList statements = UploadSql::DeleteStatements(k);
        for (int i = 0; i < statements.size(); ++i)
            if (!send(statements[i], false, kPrefixes[i], kPrefixes[i] + QStringLiteral("！"), failure))
                return false;
        return true;
    });
}

// Like the four methods after it, a ledger call: rows are selected by the local record number, and
// k supplies the keys for each statement.
bool UploadRules::UploadAskOther(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskOtherSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskOtherStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadAskBz(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskBzSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskBzStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadAskHazardous(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskHazardousSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskHazardousStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadAskStatus(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskStatusSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskStatusStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadCheckResults(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::CheckResultsSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::CheckResultStatement(r, k); }, kResultsFailed, failure);
}

// One local row feeds two statements, first the examination record and then the person. An
// examination without such a row sends nothing here and passes as success.
bool UploadRules::UploadCheckRecord(const UploadKeys& k, QString& failure) {
    return guarded(failure, [&] {
        db::Recordset rs;
        rs.Open(server_, UploadSql::CheckRecordSelect(), {k.localOut, k.localCheck});
        if (rs.RecordCount() == 0) return true;
        rs.MoveFirst();
        const UploadRow row = UploadRow::FromRecord(rs);
        rs.Close();
        if (!send(UploadSql::CheckRecordStatement(row, k), true, kFailed, kFailed, failure)) return false;
        return send(UploadSql::PersonStatement(row, k), true, kFailed, kFailed, failure);
    });
}

// The deletion comes first so that a repeat clears what an earlier, half-finished upload left
// behind before inserting again. The chain ends at the first step that fails, whose text stays in
// failure.
bool UploadRules::UploadExamination(const UploadKeys& k, QString& failure) {
    return DeleteRemoteCheck(k, failure) && UploadAskOther(k, failure) && UploadAskBz(k, failure) &&
           UploadAskHazardous(k, failure) && UploadAskStatus(k, failure) && UploadCheckResults(k, failure) &&
           UploadCheckRecord(k, failure);
}

// --- the walk ------------------------------------------------------------------------------------------

bool UploadRules::Qualifies(const QString& sysSynchronous, const QString& infoId,
                            const QString& checkReview) {
    // The cells are text and must parse as numbers, so an empty mark or review fails. Marks 0 and
    // 2 pass, 2 because its claim may have been abandoned, which Take settles. With mark 0,
    // Info_id 17 and review 1 a row qualifies; with mark 1 it does not.
    bool sysNumber = false, reviewNumber = false;
    const double sys = sysSynchronous.trimmed().toDouble(&sysNumber);
    const double review = checkReview.trimmed().toDouble(&reviewNumber);
    return sysNumber && (sys == 0 || sys == 2) && !infoId.trimmed().isEmpty() && reviewNumber && review != 0;
}

UploadRules::Counts UploadRules::GridDataUpload(const UploadGrid& grid, const std::function<bool()>& stop) {
    constexpr int kFirstDataRow = 3;
    const QString kMark = QStringLiteral("Sys_Synchronous"), kError = QStringLiteral("Error_Synchronous");
    Counts counts;
    stop_ = stop;
    stopped_ = false;
    claim_.Begin();
    counts.untimed = !claim_.Timed();
    auto keys = [&grid](int row) {
        return UploadKeys::FromCells(grid.cell(row, QStringLiteral("out_id")),
                                     grid.cell(row, QStringLiteral("Check_id")),
                                     grid.cell(row, QStringLiteral("Info_id")));
    };
    auto qualifies = [&](int row, const UploadKeys& k) {
        return Qualifies(grid.cell(row, kMark), k.infoId, grid.cell(row, QStringLiteral("Check_Review")));
    };
    // An examination is named by its number, or its record number where the row lacks one.
    auto named = [](const UploadKeys& k) { return k.localOut.isEmpty() ? k.localCheck : k.localOut; };
    const int rows = grid.rows();
    for (int row = kFirstDataRow; row < rows; ++row) {
        // The grid may shrink during the walk, so its size is read again; rows added since the
        // start are not visited.
        if (row >= grid.rows()) break;
        const UploadKeys k = keys(row);
        if (!qualifies(row, k)) {
            if (!k.localCheck.isEmpty()) ++counts.skipped;
            continue;
        }
        // Another desk may have sent it or be sending it since the list was read: it is sent by whoever
        // claims it first, and this row shows what the other desk left.
        if (!claim_.Take(k)) {
            // The mark read afresh tells the cases apart: 1 was sent elsewhere, 2 is held.
            const QString mark = claim_.Standing(k);
            grid.setCell(row, kMark, mark);
            if (mark == u"2") {
                // A claim without a time was made by a client that kept none: it ages from now on.
                claim_.Stamp(k);
                grid.setCell(row, kError, UploadReport::HeldText(claim_.Timed()));
                ++counts.held;
            }
            ++counts.skipped;
            continue;
        }
        grid.setCurrent(row);
        QString failure;
        bool sent = false;
        answerLost_ = false;
        waitedOut_ = false;
        try {
            sent = UploadExamination(k, failure) && !stopped_;
            if (sent) sent = claim_.MarkSent(k);
        } catch (...) {
            // The steps catch their own exceptions, so this chiefly serves a failed MarkSent. The
            // release changes only a record still at 2, so a mark that did get committed stays at
            // 1.
            if (!claim_.Release(k))
                grid.setCell(row, kError,
                             UploadReport::UnreleasedText(QStringLiteral("存储失败！"), claim_.Timed()));
            throw;
        }
        if (claim_.Lost()) failure = QStringLiteral("上传中断过久，已由其他工作站接手上传");
        // A claim lost to another desk is not this walk's to release, and a sent one has already
        // ended as mark 1; only a failure under a claim still held gives it back.
        const bool unreleased = !sent && !claim_.Lost() && !claim_.Release(k);
        claim_.Drop();
        if (unreleased) ++counts.unreleased;
        if (stopped_) {
            // The examination cut short and every one not reached are named to the user, whose window
            // and rows go.
            counts.stopped = true;
            counts.unsentIds << named(k);
            for (int later = row + 1; later < grid.rows(); ++later)
                if (const UploadKeys rest = keys(later); qualifies(later, rest))
                    counts.unsentIds << named(rest);
            break;
        }
        if (!sent) {
            if (unreleased) failure = UploadReport::UnreleasedText(failure, claim_.Timed());
            grid.setCell(row, kError, failure);
            ++counts.failed;
            counts.unsentIds << named(k);
            if (answerLost_) counts.lostIds << named(k);
            if (waitedOut_) {
                // A service that does not answer would cost the whole wait for every examination left: the
                // walk stops, and the rest are told as not tried.
                counts.timedOut = true;
                // Judged by the grid cells alone, without claiming, so a row another desk holds
                // may be among them.
                for (int later = row + 1; later < grid.rows(); ++later)
                    if (const UploadKeys rest = keys(later); qualifies(later, rest))
                        counts.notTriedIds << named(rest);
                counts.unsentIds << counts.notTriedIds;
                break;
            }
            continue;
        }
        grid.setCell(row, kMark, QStringLiteral("1"));
        grid.setCell(row, kError, QString());
        ++counts.sent;
        counts.sentIds << named(k);
    }
    // With stop_ empty, send asks nothing, so this walk's callback is not called once the walk has
    // returned.
    stop_ = {};
    return counts;
}

} // namespace exchange
