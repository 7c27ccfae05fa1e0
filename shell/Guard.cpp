#include "shell/Guard.h"

#include "controls/frame/ControlError.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdl_Main.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace shell {

TrappedError CurrentError() {
    try {
        throw;
    } catch (const db::Error& e) {
        return {e.Number, e.Description, e.CommitUnsettled};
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

bool Guarded(QWidget* owner, const Trap& trap, const std::function<void()>& handler) {
    // A window's load that failed has told why: the rest of it runs nothing and tells nothing more. Held
    // weakly: a handler that yields to the event loop may see its window deleted.
    QPointer<BusinessWindow> loading = BusinessWindow::LoadingWindowOf(owner);
    if (loading && loading->LoadFailed()) return false;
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
        ui::MsgBox(error.Description, ui::Icon::Warning, trap.title.isEmpty() ? CaptionOf(owner) : trap.title,
                   ui::Buttons::Ok, ui::AnswerOk, owner);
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
