#include "shell/Guard.h"

#include "controls/frame/ControlError.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdl_Main.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>

namespace shell {

TrappedError CurrentError() {
    try {
        throw;
    } catch (const db::Error& e) {
        return {e.Number, e.Description, e.CommitUnsettled, e.Commit};
    } catch (const grid::GridError& e) {
        return {e.Number, e.Description};
    } catch (const controls::Error& e) {
        return {e.Number, e.Description};
    } catch (const std::exception& e) {
        return {ErrUnexpected, QString::fromUtf8(e.what())};
    } catch (...) {
        return {ErrUnexpected, QStringLiteral("未知错误")};
    }
}

Undo ServerTransactions() {
    // Resolved when the failure happens: the handler may have replaced the connection.
    return [] {
        ProcessValues& v = App();
        if (v.CnServer)
            RollbackAll(*v.CnServer, v.TransLevel);
        else
            v.TransLevel = 0;
    };
}

Undo SetupTransactions() {
    return [] {
        ProcessValues& v = App();
        if (v.CnASysSetup)
            RollbackAll(*v.CnASysSetup, v.TransLevelSetup);
        else
            v.TransLevelSetup = 0;
    };
}

Undo Transactions(db::Connection& cn, quint8& level) {
    return [&cn, &level] { RollbackAll(cn, level); };
}

namespace {
int passedOn = 0; // the windows' handlers run on one thread
} // namespace

UnsettledPassedOn::UnsettledPassedOn() {
    ++passedOn;
}

UnsettledPassedOn::~UnsettledPassedOn() {
    --passedOn;
}

void PassOnUnsettled() {
    if (passedOn == 0) return;
    try {
        throw;
    } catch (const db::Error& e) {
        if (e.CommitUnsettled) throw;
    } catch (...) {
    }
}

namespace {
int trapDepth = 0; // traps running now, one inside another

// The window a widget belongs to, as CaptionOf finds it.
QWidget* windowOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget())) return w;
    return widget;
}

// Lost commits not known yet, by the window whose command lost them.
QHash<QObject*, std::shared_ptr<const db::LostCommit>>& kept() {
    static QHash<QObject*, std::shared_ptr<const db::LostCommit>> k;
    return k;
}

Settlement tell(QWidget* owner, std::shared_ptr<const db::LostCommit> commit, bool again,
                const QString& phrase, const QString& title) {
    const db::CommitOutcome outcome = commit ? db::SettleCommit(*commit) : db::CommitOutcome::Undecided;
    const QString caption = title.isEmpty() ? CaptionOf(owner) : title;
    const QString which = again ? QStringLiteral("上次保存") : QStringLiteral("这次保存");
    QWidget* window = windowOf(owner);
    switch (outcome) {
    case db::CommitOutcome::Stored:
        kept().remove(window);
        ui::MsgBox(
            QStringLiteral("与数据库服务器的连接在存入时断开了；重新连接后查明，%1已经存入，不必再做一次。")
                .arg(which),
            ui::Icon::Information, caption, ui::Buttons::Ok, ui::AnswerOk, owner);
        return Settlement::Stored;
    case db::CommitOutcome::NotStored:
        kept().remove(window);
        ShowError(
            owner, phrase,
            {db::ErrConnectionLost,
             QStringLiteral("与数据库服务器的连接在存入时断开了；重新连接后查明，%1没有存入。请再做一次。")
                 .arg(which)},
            title);
        return Settlement::NotStored;
    case db::CommitOutcome::Unreachable:
    case db::CommitOutcome::Undecided:
        break;
    }
    if (window && !kept().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { kept().remove(window); });
    kept().insert(window, commit);
    const QString what =
        outcome == db::CommitOutcome::Unreachable
            ? (again ? QStringLiteral("现在还连不上数据库服务器，仍不能确定%1是否已经存入。")
                     : QStringLiteral("与数据库服务器的连接在存入时断开了，现在还连不上服务器，"
                                      "不能确定%1是否已经存入。"))
            : (again ? QStringLiteral("数据库服务器还没有了结%1，仍不能确定%1是否已经存入。")
                     : QStringLiteral("与数据库服务器的连接在存入时断开了，服务器还没有了结这次存入，"
                                      "现在还不能确定%1是否已经存入。"));
    ui::MsgBox(
        what.arg(which) +
            QStringLiteral("\n请检查网络和数据库服务器；稍后在本窗口再做操作时，程序先查明%1是否已经存入"
                           "并告诉您，已经存入的不必再做一次（程序会自动重新连接，不必退出本系统）。")
                .arg(which),
        ui::Icon::Warning, caption, ui::Buttons::Ok, ui::AnswerOk, owner);
    return Settlement::NotKnown;
}
} // namespace

Settlement TellUnsettled(QWidget* owner, const TrappedError& error, const QString& phrase,
                         const QString& title) {
    // An engine that keeps no record of its transactions cannot tell: the loss is told as it is.
    if (!error.Commit) {
        ui::MsgBox(error.Description, ui::Icon::Warning, title.isEmpty() ? CaptionOf(owner) : title,
                   ui::Buttons::Ok, ui::AnswerOk, owner);
        return Settlement::NotKnown;
    }
    return tell(owner, error.Commit, false, phrase, title);
}

bool SettleKept(QWidget* owner, const QString& phrase, const QString& title) {
    const auto it = kept().constFind(windowOf(owner));
    if (it == kept().constEnd()) return true;
    tell(owner, *it, true, phrase, title);
    return false;
}

bool Guarded(QWidget* owner, const Trap& trap, const std::function<void()>& handler) {
    // A window's load that failed has told why: the rest of it runs nothing and tells nothing more. Held
    // weakly: a handler that yields to the event loop may see its window deleted.
    QPointer<BusinessWindow> loading = BusinessWindow::LoadingWindowOf(owner);
    if (loading && loading->LoadFailed()) return false;
    // A command's save whose commit answer was lost and is not known yet is asked for first; a trap inside a
    // command leaves it to the command's own.
    if (trapDepth == 0 && !SettleKept(owner, trap.phrase, trap.title)) return false;
    struct Depth {
        Depth() { ++trapDepth; }
        ~Depth() { --trapDepth; }
    } const inside;
    TrappedError error;
    int depth = 0;
    try {
        if (loading) depth = loading->EnterLoadTrap();
        handler();
        if (loading) loading->LeaveLoadTrap();
        return true;
    } catch (...) {
        if (loading) loading->LeaveLoadTrap();
        PassOnUnsettled();
        error = CurrentError();
    }
    // Outside the catch block: the message box runs an event loop, and the transactions go back before the
    // user reads about them.
    if (trap.undo) {
        try {
            trap.undo();
        } catch (...) {
            // The error being reported is the one that brought us here.
        }
    }
    if (loading) {
        // A deeper trap of the load told of it already.
        if (loading->LoadFailed()) return false;
        loading->LoadTrapFailed(depth, error.Number == db::ErrConnectionLost);
    }
    if (error.Unsettled)
        TellUnsettled(owner, error, trap.phrase, trap.title);
    else
        ShowError(owner, trap.phrase, error, trap.title);
    return false;
}

QString ErrorText(const QString& phrase, const TrappedError& error) {
    return phrase + QStringLiteral("\n\r") + QString::number(error.Number) + QStringLiteral("  ") +
           error.Description;
}

void ShowError(QWidget* owner, const QString& phrase, const TrappedError& error, const QString& title) {
    ui::MsgBox(ErrorText(phrase, error), ui::Icon::Critical, title.isEmpty() ? CaptionOf(owner) : title,
               ui::Buttons::Ok, ui::AnswerOk, owner);
}

QString CaptionOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget())) return w->windowTitle();
    return QString();
}

} // namespace shell
