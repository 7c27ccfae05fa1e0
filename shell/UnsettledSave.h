#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace db {
struct LostCommit;
enum class CommitOutcome;
} // namespace db

namespace shell {

// A save whose commit was sent and whose answer was lost with the connection: thrown in place of the lost
// connection's error, with what the save drew inside its transaction that its window goes on with once the
// save is found stored (the order or receipt number it tells). The engine alone tells whether it is.
class CommitUnsettled : public db::Error {
public:
    CommitUnsettled(const db::Error& lost, QString number) : db::Error(lost), number(std::move(number)) {}
    QString number;
};

// Runs a save's transaction; a commit whose answer was lost goes on as CommitUnsettled with the number
// `drawn` gives then (drawn inside the transaction, so known by then). Anything else goes on as it is.
void KeepDrawn(const std::function<void()>& transaction, const std::function<QString()>& drawn = {});

// What became of a save whose commit answer was lost, as the engine tells it (db::SettleCommit).
db::CommitOutcome Settled(const std::shared_ptr<const db::LostCommit>& lost);

// What a window keeps of a save whose commit answer was lost, until the engine tells what became of it, and
// the one place that tells the user about it. Each window has one (UnsettledSave::Of): a business window
// owns it and settles it before it closes; the traps (Guarded) hand it every lost commit a command did not
// take itself. No message of it is headed as a failed save while the save may be stored. A window that names
// what it holds (Hold) keeps the work as it was sent while a save is kept: everything of it takes no edit but
// the commands that settle it, so a stored save never clears what was typed after it, and one not stored
// leaves exactly what was sent. A window that names nothing asks first at its next trapped command.
class UnsettledSave {
public:
    // The one kept for the window `widget` belongs to: a business window's own; for any other window one
    // made for it, which goes with it.
    static UnsettledSave& Of(QWidget* widget);
    // That one when a save is kept for the window, else nullptr.
    static UnsettledSave* PendingOf(QWidget* widget);

    // What is held while a save is kept: each widget under `roots` (the window, a tool strip of its own
    // elsewhere), but for `usable` (the save, 取消, 退出: commands that settle first).
    void Hold(QList<QWidget*> roots, QList<QWidget*> usable);
    // The window names what it holds: its usable commands settle first, the traps leave it to them.
    bool Holds() const { return !roots_.isEmpty(); }
    // After the loss: asks at once. Stored: `stored` runs, as after any save (the number told, the form
    // cleared), or, without one, the save is told as stored. Not stored: told as a failed save under
    // `phrase`, the form kept to save again. Not known yet: told so, and kept for Settle. `command` names
    // the save in the messages, `button` (else the command) what to click again; `title`, else the
    // window's caption, heads the messages.
    void Start(QWidget* owner, const db::Error& lost, std::function<void()> stored = {},
               const QString& command = QStringLiteral("提交"), const QString& button = {},
               const QString& phrase = QStringLiteral("存储失败！"), const QString& title = {});
    // First of the window's next command: false while a save is kept (asked again and told as above), so
    // the command ends there; true when none is.
    bool Settle(QWidget* owner);
    // First of a command that gives the work up (取消, closing the window): true when no save is kept or
    // the kept one is settled now (stored: `stored` has run; not stored: told so, saying nothing of the
    // window's content, which the command then gives up), so the command goes on; false while it cannot be
    // told yet (told so, with what is not known; the window stays as it is).
    bool SettleBeforeLeaving(QWidget* owner);
    bool Pending() const { return pending_.has_value(); }

private:
    struct Kept {
        std::shared_ptr<const db::LostCommit> commit;
        std::function<void()> stored;
        QString command, button, phrase, title;
    };
    // Asks what became of the kept save and tells it; keeps it while it cannot be told. True once settled.
    bool ask(QWidget* owner, bool again, bool leaving = false);
    // The window's work held while a save is kept, and given back.
    void hold();
    void release();

    std::optional<Kept> pending_;
    QList<QPointer<QWidget>> roots_, usable_, held_;
};

} // namespace shell
