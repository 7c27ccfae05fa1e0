#include "services/UnsettledSave.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "shell/Guard.h"

#include <algorithm>

namespace services {

void KeepDrawn(const std::function<void()>& transaction, const std::function<QString()>& drawn) {
    try {
        transaction();
    } catch (const CommitUnsettled&) {
        throw;
    } catch (const db::Error& e) {
        if (!e.CommitUnsettled) throw;
        throw CommitUnsettled(e, drawn ? drawn() : QString());
    }
}

db::CommitOutcome Settled(const std::shared_ptr<const db::LostCommit>& lost) {
    // A commit lost where the engine keeps no record of it is never told as settled.
    if (!lost) return db::CommitOutcome::Undecided;
    return db::SettleCommit(*lost);
}

void UnsettledSave::Start(QWidget* owner, const db::Error& lost, std::function<void()> stored,
                          const QString& command, const QString& button) {
    pending_ = Kept{lost.Commit, std::move(stored), command, button.isEmpty() ? command : button};
    ask(owner, false);
}

bool UnsettledSave::Settle(QWidget* owner) {
    if (!pending_) return true;
    ask(owner, true);
    return false;
}

bool UnsettledSave::SettleBeforeLeaving(QWidget* owner) {
    return !pending_ || ask(owner, true, true);
}

void UnsettledSave::Hold(QList<QWidget*> roots, QList<QWidget*> usable) {
    roots_.clear();
    usable_.clear();
    for (QWidget* w : roots)
        roots_ << w;
    for (QWidget* w : usable)
        usable_ << w;
}

void UnsettledSave::hold() {
    if (!held_.isEmpty()) return;
    const auto holdsUsable = [this](const QWidget* w) {
        return std::any_of(usable_.begin(), usable_.end(),
                           [w](const QPointer<QWidget>& u) { return u && (u == w || w->isAncestorOf(u)); });
    };
    // A widget holding no usable command is held whole; one that holds some is gone through.
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            if (holdsUsable(w)) {
                walk(w);
            } else if (w->isEnabled()) {
                w->setEnabled(false);
                held_ << w;
            }
        }
    };
    for (const QPointer<QWidget>& root : roots_)
        if (root) walk(root);
}

void UnsettledSave::release() {
    for (const QPointer<QWidget>& w : held_)
        if (w) w->setEnabled(true);
    held_.clear();
}

bool UnsettledSave::ask(QWidget* owner, bool again, bool leaving) {
    const db::CommitOutcome outcome = Settled(pending_->commit);
    const QString title = shell::CaptionOf(owner);
    const QString command = pending_->command;
    const QString which = (again ? QStringLiteral("上次") : QStringLiteral("这次")) + command;
    if (outcome == db::CommitOutcome::Unreachable || outcome == db::CommitOutcome::Undecided) {
        hold();
        const bool away = outcome == db::CommitOutcome::Unreachable;
        QString what;
        if (again)
            what = away ? QStringLiteral("现在还连不上数据库服务器，仍不能确定%1是否已经存入。")
                        : QStringLiteral("数据库服务器还没有了结%1，仍不能确定%1是否已经存入。");
        else
            what = away ? QStringLiteral("与数据库服务器的连接在存入时断开了，现在还连不上服务器，"
                                         "不能确定%1是否已经存入。")
                        : QStringLiteral("与数据库服务器的连接在存入时断开了，服务器还没有了结这次存入，"
                                         "现在还不能确定%1是否已经存入。");
        ui::MsgBox(what.arg(which) +
                       QStringLiteral("\n窗口中的内容保持着%3时的样子，查明之前不能修改。请检查网络和数据库"
                                      "服务器；稍后再点一次[%2]：程序先查明%1是否已经存入，已经存入的不会再存"
                                      "一次（程序会自动重新连接，不必退出本系统）。")
                           .arg(which, pending_->button, command),
                   ui::Icon::Warning, title, ui::Buttons::Ok, ui::AnswerOk, owner);
        return false;
    }
    const Kept kept = std::move(*pending_);
    pending_.reset();
    release();
    if (outcome == db::CommitOutcome::Stored) {
        kept.stored();
        return true;
    }
    shell::ShowError(
        owner, QStringLiteral("存储失败！"),
        {db::ErrConnectionLost,
         QStringLiteral("与数据库服务器的连接在存入时断开了；重新连接后查明，%1没有存入。").arg(which) +
             (leaving ? QString()
                      : QStringLiteral("\n窗口中的内容都还留着，请核对后再%1一次。").arg(command))});
    return true;
}

} // namespace services
