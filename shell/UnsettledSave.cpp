/*
 * Carries a save whose commit answer was lost from the failure to a known outcome. KeepDrawn turns
 * the lost commit into CommitUnsettled, Start puts it in pending_, and ask looks up the outcome
 * and tells the user. While the outcome is open, pending_ stays set and hold() keeps the window's
 * widgets disabled; later commands come back to ask through Settle or SettleBeforeLeaving. Once it
 * is known, pending_ is emptied and release() enables the widgets again before anything else runs.
 * Hold must have named the roots by then, since hold() walks those.
 */
#include "shell/UnsettledSave.h"

#include "platform/db/Connection.h"
#include "platform/db/FailureKind.h"
#include "platform/ui/MsgBox.h"
#include "shell/BusinessWindow.h"
#include "shell/Guard.h"

#include <QMdiSubWindow>
#include <algorithm>

namespace shell {

// CommitUnsettled is itself a db::Error, so its handler has to come first. In nested calls the
// inner one's number then survives instead of being replaced by the outer one's.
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

// A null `lost` gives Undecided, the same value as an engine that has not finished yet. ask tells
// the two apart by testing the pointer itself.
db::CommitOutcome Settled(const std::shared_ptr<const db::LostCommit>& lost) {
    // A commit lost where the engine keeps no record of it is never told as settled.
    if (!lost) return db::CommitOutcome::Undecided;
    return db::SettleCommit(*lost);
}

namespace {

// The window a widget belongs to: a business window inside the main window's document area counts as a
// window of its own.
QWidget* windowOf(QWidget* widget) {
    // Climbs from the widget itself upwards; a null widget skips the loop and comes back as null.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget())) return w;
    return widget;
}

const char* const kKeeperName = "unsettledSave";

// The save kept for a window that is no business window (a dialog): a child of it, so it goes with it.
class Keeper : public QObject {
public:
    explicit Keeper(QObject* window) : QObject(window) { setObjectName(QLatin1String(kKeeperName)); }
    UnsettledSave save;
};

} // namespace

UnsettledSave& UnsettledSave::Of(QWidget* widget) {
    QWidget* window = windowOf(widget);
    if (auto* business = qobject_cast<BusinessWindow*>(window)) return business->Unsettled();
    if (!window) {
        // A command of no window: its save is the program's.
        static UnsettledSave none;
        return none;
    }
    // Keeper has no Q_OBJECT, so it is found by its object name and cast statically; no other
    // direct child of a window may bear that name. Searching direct children only keeps out the
    // keeper of a dialog that is parented to this window.
    auto* keeper = static_cast<Keeper*>(
        window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper) keeper = new Keeper(window);
    return keeper->save;
}

// Looks for an existing keeper before calling Of, because Of would make one and a mere question
// should leave the window as it was.
UnsettledSave* UnsettledSave::PendingOf(QWidget* widget) {
    QWidget* window = windowOf(widget);
    UnsettledSave* kept = nullptr;
    if (auto* business = qobject_cast<BusinessWindow*>(window))
        kept = &business->Unsettled();
    else if (!window || window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly))
        kept = &Of(widget);
    return kept && kept->Pending() ? kept : nullptr;
}

void UnsettledSave::Start(QWidget* owner, const db::Error& lost, std::function<void()> stored,
                          const QString& command, const QString& button, const QString& phrase,
                          const QString& title) {
    pending_ =
        Kept{lost.Commit, std::move(stored), command, button.isEmpty() ? command : button, phrase, title};
    ask(owner, false);
}

// False even when ask has just settled the save. If it was found stored, going on with the command
// could store the same work a second time; if not, the user has first to read that.
bool UnsettledSave::Settle(QWidget* owner) {
    if (!pending_) return true;
    ask(owner, true);
    return false;
}

bool UnsettledSave::SettleBeforeLeaving(QWidget* owner) {
    return !pending_ || ask(owner, true, true);
}

// Replaces what an earlier call named and disables nothing yet. The lists hold QPointers, so a
// widget destroyed later is skipped as null.
void UnsettledSave::Hold(QList<QWidget*> roots, QList<QWidget*> usable) {
    roots_.clear();
    usable_.clear();
    for (QWidget* w : roots)
        roots_ << w;
    for (QWidget* w : usable)
        usable_ << w;
}

void UnsettledSave::hold() {
    // Asked again while the outcome is still open: the list of the first time stands, and release
    // gives back exactly those widgets.
    if (!held_.isEmpty()) return;
    const auto holdsUsable = [this](const QWidget* w) {
        return std::any_of(usable_.begin(), usable_.end(),
                           [w](const QPointer<QWidget>& u) { return u && (u == w || w->isAncestorOf(u)); });
    };
    // A widget holding no usable command is held whole; one that holds some is gone through.
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        // Disabling a parent disables its children too, so a container of a usable command must
        // stay enabled. Example: a root holds a panel of fields and a strip with a usable save
        // button and a print button. The panel is disabled whole; the strip is walked, print is
        // disabled and save stays enabled.
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            if (holdsUsable(w)) {
                walk(w);
            } else if (w->isEnabled()) {
                // Only widgets enabled until now are noted, so one the window had disabled itself
                // stays disabled after release.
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

// Needs pending_ to be set. `again` words the message for an earlier save (上次) instead of this one
// (这次); `leaving` changes what the user is told to do next.
bool UnsettledSave::ask(QWidget* owner, bool again, bool leaving) {
    const bool recorded = pending_->commit != nullptr;
    const db::CommitOutcome outcome = Settled(pending_->commit);
    const QString title = pending_->title.isEmpty() ? CaptionOf(owner) : pending_->title;
    const QString command = pending_->command;
    const QString which = (again ? QStringLiteral("上次") : QStringLiteral("这次")) + command;
    const QString reconnects = QStringLiteral("（") + db::ReconnectsByItself() + QStringLiteral("）。");
    if (!recorded) {
        // An engine that keeps no record of its transactions never tells: the user looks, once.
        pending_.reset();
        release();
        ui::MsgBox(
            QStringLiteral("与数据库服务器的连接在存入时断开了，不能确定%1是否已经存入。\n请检查网络和数据库"
                           "服务器；服务器恢复后先重新查询核对，没有存入的再%2一次")
                    .arg(which, command) +
                reconnects,
            ui::Icon::Warning, title, ui::Buttons::Ok, ui::AnswerOk, owner);
        return true;
    }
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
        QString next;
        // A window that names what it holds gets this text even when it is being left; `leaving`
        // counts only for the others.
        if (Holds())
            next =
                QStringLiteral("\n窗口中的内容保持着%3时的样子，查明之前不能修改。请检查网络和数据库服务器；"
                               "稍后再点一次[%2]：程序先查明%1是否已经存入，已经存入的不会再存一次")
                    .arg(which, pending_->button, command);
        else if (leaving)
            next = QStringLiteral(
                       "\n查明之前窗口不关闭。请检查网络和数据库服务器；稍后再关闭本窗口时，程序先查明"
                       "%1是否已经存入并告诉您，已经存入的不必再做一次")
                       .arg(which);
        else
            next =
                QStringLiteral("\n请检查网络和数据库服务器；稍后在本窗口再做操作时，程序先查明%1是否已经存入"
                               "并告诉您，已经存入的不必再做一次")
                    .arg(which);
        ui::MsgBox(what.arg(which) + next + reconnects, ui::Icon::Warning, title, ui::Buttons::Ok,
                   ui::AnswerOk, owner);
        return false;
    }
    // Moved out and cleared before anyone is told, so `stored` runs with no save pending and its
    // widgets enabled. It may start another save or close the window without meeting this one
    // again.
    const Kept kept = std::move(*pending_);
    pending_.reset();
    release();
    if (outcome == db::CommitOutcome::Stored) {
        if (kept.stored) {
            // As after any save; what it shows afterwards is the window's, under the window's trap.
            Guarded(owner, {kept.phrase, {}, kept.title}, kept.stored);
        } else {
            ui::MsgBox(QStringLiteral(
                           "与数据库服务器的连接在存入时断开了；重新连接后查明，%1已经存入，不必再做一次。")
                           .arg(which),
                       ui::Icon::Information, title, ui::Buttons::Ok, ui::AnswerOk, owner);
        }
        return true;
    }
    QString next;
    // When leaving, nothing is added, since the command that asked goes on to give the content up.
    if (!leaving)
        next = Holds() ? QStringLiteral("\n窗口中的内容都还留着，请核对后再%1一次。").arg(command)
                       : QStringLiteral("请再做一次。");
    ShowError(owner, kept.phrase,
              {db::ErrConnectionLost,
               QStringLiteral("与数据库服务器的连接在存入时断开了；重新连接后查明，%1没有存入。").arg(which) +
                   next},
              kept.title);
    return true;
}

} // namespace shell
