#include "shell/Guard.h"

#include "controls/frame/ControlError.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/BusinessWindow.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <optional>

namespace shell {

TrappedError CurrentError() {
    try {
        throw;
    } catch (const db::Error& e) {
        return {e.Number, e.Description, e.CommitUnsettled, e.Commit, db::StandsAlone(e)};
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
int trapDepth = 0; // traps running now, one inside another

// Swallows what the user types or clicks while it is installed.
class InputDrop : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::InputMethod:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return true;
        default:
            return event->isInputEvent();
        }
    }
};

// While a handler's save runs (a transaction open on any connection), the desk shows it is busy: the wait
// cursor, and a line in the status bar of the window that has one. The thread waits on the server meanwhile,
// so what the user types or clicks piles up unread; once the save has ended it is read and dropped, so that
// nothing pressed during a wait acts after it (a second payment, a second save).
class SaveWait {
public:
    explicit SaveWait(QWidget* owner) : owner_(owner) {
        previous_ = db::WatchTransactions([this](bool open) { open ? begin() : end(); });
    }
    ~SaveWait() {
        db::WatchTransactions(std::move(previous_));
        open_ = qMin(open_, 1);
        end();
    }
    SaveWait(const SaveWait&) = delete;
    SaveWait& operator=(const SaveWait&) = delete;

private:
    void begin() {
        if (open_++ > 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
        QWidget* window = owner_ ? owner_->window() : QApplication::activeWindow();
        if (auto* main = qobject_cast<QMainWindow*>(window))
            bar_ = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (bar_) {
            bar_->showMessage(QStringLiteral("正在存入数据库，请稍候……"));
            // Drawn now: the thread waits on the server until the save ends.
            bar_->repaint();
        }
    }
    void end() {
        if (open_ == 0 || --open_ > 0) return;
        if (!cursor_) return;
        InputDrop drop;
        qApp->installEventFilter(&drop);
        // What arrived while the thread waited is read in and dropped; timers wait for the handler's end.
        for (int pass = 0; pass < 2; ++pass)
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                            QEventLoop::X11ExcludeTimers);
        qApp->removeEventFilter(&drop);
        if (bar_) bar_->clearMessage();
        bar_ = nullptr;
        cursor_ = false;
        QApplication::restoreOverrideCursor();
    }

    QPointer<QWidget> owner_;
    QPointer<QStatusBar> bar_;
    db::TransactionWatch previous_;
    int open_ = 0;
    bool cursor_ = false;
};
} // namespace

bool Guarded(QWidget* owner, const Trap& trap, const std::function<void()>& handler) {
    // A window's load that failed has told why: the rest of it runs nothing and tells nothing more. Held
    // weakly: a handler that yields to the event loop may see its window deleted.
    QPointer<BusinessWindow> loading = BusinessWindow::LoadingWindowOf(owner);
    if (loading && loading->LoadFailed()) return false;
    // A command's save whose commit answer was lost and is not known yet is asked for first; a trap inside a
    // command leaves it to the command's own.
    if (trapDepth == 0)
        if (UnsettledSave* kept = UnsettledSave::PendingOf(owner); kept && !kept->Holds()) {
            kept->Settle(owner);
            return false;
        }
    // Installed by the outermost trap, for every save its command runs.
    std::optional<SaveWait> saveWait;
    if (trapDepth == 0) saveWait.emplace(owner);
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
        error = CurrentError();
        // The trap around knows what its command's save wrote.
        if (error.Unsettled && trapDepth > 1) throw;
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
    if (error.Unsettled) {
        db::Error lost(error.Number, error.Description);
        lost.CommitUnsettled = true;
        lost.Commit = error.Commit;
        UnsettledSave::Of(owner).Start(owner, lost, {}, QStringLiteral("保存"), {}, trap.phrase, trap.title);
    } else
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
