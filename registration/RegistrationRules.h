#pragma once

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
};

} // namespace registration
