/*
 * Finds out what became of a save when the connection was lost before its commit was answered.
 * MarkUnsettled turns that failure into CommitUnsettled with the row to look for, Start keeps it,
 * and IsWritten asks the database. While the server is out of reach the save stays kept and Settle
 * looks again; a definite answer ends the keeping.
 */
#include "services/UnsettledSave.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/ui/MsgBox.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QStringList>
#include <QVariantList>

namespace services {

void MarkUnsettled(const std::function<void()>& transaction, const std::function<WrittenRow()>& written) {
    try {
        transaction();
    } catch (const CommitUnsettled&) {
        // CommitUnsettled is itself a db::Error. Without this handler the next one would catch it
        // from a nested call and replace its row.
        throw;
    } catch (const db::Error& e) {
        if (!e.CommitUnsettled) throw;
        throw CommitUnsettled(e, written());
    }
}

std::optional<bool> IsWritten(db::Connection& cn, const WrittenRow& row) {
    // The row must name at least one column, or nothing would follow WHERE.
    QStringList where;
    QVariantList values;
    for (const auto& [column, value] : row.values) {
        // A null text was written as NULL, which equals nothing.
        const bool null =
            value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull());
        where << db::Dialect::checkedIdentifier(column) +
                     (null ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        // Bound only where a "?" was written, so values and placeholders stay in step.
        if (!null) values << value;
    }
    try {
        const bool found = cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                         .arg(db::Dialect::checkedIdentifier(row.table),
                                              where.join(QStringLiteral(" AND "))),
                                     values)
                               .toInt() > 0;
        // Not stored when a row that should be there is missing (false == false) or one that
        // should be gone is found (true == true).
        if (found == row.gone) return false;
    } catch (const db::Error& e) {
        if (e.IsConnectionLost()) return std::nullopt;
        throw;
    }
    for (const WrittenRow& also : row.with) {
        const std::optional<bool> written = IsWritten(cn, also);
        // The first further row that is not as expected, or cannot be checked, decides the answer.
        if (!written || !*written) return written;
    }
    return true;
}

void UnsettledSave::Start(QWidget* owner, const CommitUnsettled& lost, std::function<void()> stored,
                          const QString& command, const QString& button) {
    pending_ = Kept{lost.row, std::move(stored), command, button.isEmpty() ? command : button};
    lookFor(owner, false);
}

bool UnsettledSave::Settle(QWidget* owner) {
    if (!pending_) return true;
    // False even when the look has just settled the matter; otherwise the same click would go on
    // to run the command after the save was found stored.
    lookFor(owner, true);
    return false;
}

void UnsettledSave::lookFor(QWidget* owner, bool again) {
    const std::optional<bool> written =
        IsWritten(shell::Server(QStringLiteral("UnsettledSave")), pending_->row);
    const QString title = shell::CaptionOf(owner);
    const QString command = pending_->command;
    const QString which = (again ? QStringLiteral("上次") : QStringLiteral("这次")) + command;
    if (!written) {
        const QString what = again ? QStringLiteral("现在还连不上数据库服务器，仍不能确定%1是否已经存入。")
                                   : QStringLiteral("与数据库服务器的连接在存入时断开了，现在还连不上服务器，"
                                                    "不能确定%1是否已经存入。");
        ui::MsgBox(what.arg(which) +
                       QStringLiteral("\n窗口中的内容都还留着。请检查网络和数据库服务器；服务器恢复后再点一次"
                                      "[%2]：程序先查明%1是否已经存入，已经存入的告诉您单号，不会再存一次"
                                      "（程序会自动重新连接，不必退出本系统）。")
                           .arg(which, pending_->button),
                   ui::Icon::Warning, title, ui::Buttons::Ok, ui::AnswerOk, owner);
        // pending_ is left in place here, so the next Settle looks again.
        return;
    }
    // Moved out and cleared before the callback or message runs, so that either may lead to a new
    // save without meeting the old one.
    const Kept kept = std::move(*pending_);
    pending_.reset();
    if (*written) {
        kept.stored();
        return;
    }
    shell::ShowError(owner, QStringLiteral("存储失败！"),
                     {db::ErrConnectionLost,
                      QStringLiteral("与数据库服务器的连接在存入时断开了；重新连接后查明，%1没有存入。\n"
                                     "窗口中的内容都还留着，请核对后再%2一次。")
                          .arg(which, command)});
}

} // namespace services
