#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace db {
class Connection;
struct LostCommit;
} // namespace db

namespace shell {

// The number a failure gets when it brought none of its own (the old runtime's "unexpected failure").
constexpr int ErrUnexpected = -2147418113;

// A trapped error as the messages show it.
struct TrappedError {
    int Number = 0;
    QString Description;
    // A commit whose answer was lost: stored or not is unknown until the engine tells, so it is no failed
    // save; `Commit` is the engine's record of it.
    bool Unsettled = false;
    std::shared_ptr<const db::LostCommit> Commit;
    // The text opens with its cause and says what to do: told alone, with no number after it.
    bool StandsAlone = false;
};

// The number and description of the exception being handled; call it only inside a catch block. Errors of
// the data layer, the grid and the controls keep their own; anything else is ErrUnexpected with its text.
TrappedError CurrentError();

// What a failed handler gives back before its message is shown.
using Undo = std::function<void()>;
// Every level of the session's server transactions (TransLevel) rolled back, the counter 0.
Undo ServerTransactions();
// Every level of the session's settings-database transactions (TransLevelSetup) rolled back, the counter 0.
Undo SetupTransactions();
// Every level counted in `level` rolled back on `cn`, the counter 0.
Undo Transactions(db::Connection& cn, quint8& level);

// How a handler's failure is reported: the message opens with `phrase` and is titled `title`, or the
// caption of the owner's window when that is empty; `undo` runs first. A phrase alone is a trap.
struct Trap {
    Trap(const QString& phrase = QStringLiteral("错误！"), Undo undo = {}, const QString& title = {})
        : phrase(phrase), undo(std::move(undo)), title(title) {}
    QString phrase;
    Undo undo;
    QString title;
};

// Runs an event handler so that nothing it throws leaves it (an exception must never unwind through Qt's
// event delivery): a failure runs the trap's undo and shows the trapped error through the message helper,
// with the critical icon. The window stays as the handler left it. True when the handler finished. A commit
// whose answer was lost goes to the window's UnsettledSave, which settles and tells it; inside another trap
// it goes on to that one, whose command knows what its save wrote. A save kept for the owner's window that
// the window leaves to its traps (it holds nothing) is asked again first, and the handler runs only when
// none is.
bool Guarded(QWidget* owner, const Trap& trap, const std::function<void()>& handler);

// The text of a trapped error: the phrase, LF, CR, the number, two blanks, the description.
QString ErrorText(const QString& phrase, const TrappedError& error);
// Shows that text, critical icon, OK only; titled `title`, or the caption of the owner's window.
void ShowError(QWidget* owner, const QString& phrase, const TrappedError& error, const QString& title = {});
// The caption of the window a widget belongs to: a business window inside the main window's document area
// counts as a window of its own.
QString CaptionOf(const QWidget* widget);

} // namespace shell
