#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace registration {

// The registration without its window: the person look-ups.
class RegistrationRules {
public:
    // The person columns a look-up reads, in the order the window fills them.
    static const QStringList& PersonColumns();
    // The person of the one earlier order carrying the bar code; nothing when none or several carry it.
    // The code is bound as typed. Null columns read as empty text.
    static std::optional<QMap<QString, QString>> PersonByBarCode(db::Connection& cn, const QString& barCode);
    // The archive row of the archive number, on the same terms.
    static std::optional<QMap<QString, QString>> PersonByInfoId(db::Connection& cn, const QString& infoId);

    // A person's sex or marital status as an archive row or an earlier order holds it: a code and its name.
    // Codes of another system (a worker download) may mean another row of the list here, or none.
    enum class PersonList { Sex, Marital };
    struct ListRow {
        QString code, name;
    };
    // The list's rows, trimmed, by code.
    static QList<ListRow> Rows(db::Connection& cn, PersonList list);
    // The row a person's held code and name stand for: the code's row when it carries that name, else the
    // first row of that name; nothing (an empty row) when no row fits, or when only a code is held, whose
    // meaning no name confirms. `unlisted` tells that a value was held but fits no row.
    static ListRow Listed(const QList<ListRow>& rows, const QString& code, const QString& name,
                          bool* unlisted);
    // The user's words for a held value that fits no row, and what to do; `source`: "档案" or "原登记单".
    static QString UnlistedText(PersonList list, const QString& source, const QString& code,
                                const QString& name);
};

} // namespace registration
