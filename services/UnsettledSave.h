#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

namespace services {

// A row a save wrote, found again by values only that save gave it: the number it drew inside its
// transaction and what it stamped (who, when), so that no row another desk wrote answers for it.
struct WrittenRow {
    QString table;
    QList<std::pair<QString, QVariant>> values; // column, value as written
    QString number; // what the user knows the save by (the order or receipt number it drew)
    // A save that draws no number nor stamps a row is known by all it leaves: rows it deleted are gone
    // (`gone`), and the further rows it wrote (`with`) are there too.
    bool gone = false;
    std::vector<WrittenRow> with;
};

// A save whose commit was sent and whose answer was lost with the connection: stored or not, only the data
// tells. Thrown in place of the lost connection's error, with the row that tells it.
class CommitUnsettled : public db::Error {
public:
    CommitUnsettled(const db::Error& lost, WrittenRow row) : db::Error(lost), row(std::move(row)) {}
    WrittenRow row;
};

// Runs a save's transaction; a commit whose answer was lost goes on as CommitUnsettled with the row
// `written` names, asked for only then (the numbers drawn inside are known by then). Anything else goes on
// as it is.
void MarkUnsettled(const std::function<void()>& transaction, const std::function<WrittenRow()>& written);

// Whether the data is as the save leaves it (the row there, or gone when the save deleted it, and each row
// `with` so too): true or false once the server answers, nothing while it does not.
std::optional<bool> IsWritten(db::Connection& cn, const WrittenRow& row);

// What a window keeps of a save whose commit answer was lost, until the data tells what became of it. No
// message of it is headed as a failed save while the save may be stored.
class UnsettledSave {
public:
    // After the loss: looks at once. Stored: `stored` runs, as after any save (the number told, the form
    // cleared). Not stored: told as a failed save, the form kept to save again. The server still out of
    // reach: told so, and kept for Settle. `command` names the save in the messages, `button` (else the
    // command) what to click again.
    void Start(QWidget* owner, const CommitUnsettled& lost, std::function<void()> stored,
               const QString& command = QStringLiteral("提交"), const QString& button = {});
    // First of the window's next command: false while a save is kept (looked for again and told as above),
    // so the command ends there; true when none is.
    bool Settle(QWidget* owner);
    bool Pending() const { return pending_.has_value(); }

private:
    struct Kept {
        WrittenRow row;
        std::function<void()> stored;
        QString command, button;
    };
    // Looks for the kept save and tells what became of it; keeps it while the server does not answer.
    void lookFor(QWidget* owner, bool again);

    std::optional<Kept> pending_;
};

} // namespace services
