#pragma once

#include "registration/RegistrationRules.h"
#include "registration/RegistrationSave.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}
namespace grid {
class FlexGrid;
}

namespace registration {

// One row of the group window's person grid, each cell trimmed.
struct GroupPerson {
    QString infoId, buyer, sexText, age, maritalText, gzdw, sfzNo, dz, tel, moveTel, remark, barId;
};

// What the group window holds when it submits, apart from the persons: the codes and texts shared by every
// order, the three total boxes as they stand and the item lines that hold a code, in grid order.
struct GroupOrder : OrderItems {};

// The group save without a window: every person of the grid one order with the same lines, a new archive
// row for a person without archive number, all in one transaction.
class GroupSave {
public:
    struct Saved {
        QStringList outIds; // in grid order
        QString LastOutId() const { return outIds.isEmpty() ? QString() : outIds.last(); }
    };
    // A quantity, price, total or typed age that is not a number fails before anything is written; any
    // later failure rolls back every order, archive row and counter step of the group. Both go on to the
    // caller.
    static Saved Save(db::Connection& cn, const QList<GroupPerson>& persons, const GroupOrder& group,
                      const RegistrationAudit& audit, quint8& transLevel);

    // The person's cells into an order (archive number, name, age, sex and marital texts with the codes
    // SexCode and MaritalCode give, work unit, identity card, address, telephones, remark, bar code).
    static void TakePerson(RegistrationOrder& order, const GroupPerson& p);
    // The person grid's data rows, cells found by their field keys.
    static QList<GroupPerson> PersonsOf(const grid::FlexGrid& persons);
    // The sex and marital lists, read when first asked for.
    class PersonLists {
    public:
        explicit PersonLists(db::Connection& cn) : cn_(cn) {}
        const QList<RegistrationRules::ListRow>& Rows(RegistrationRules::PersonList list);

    private:
        db::Connection& cn_;
        std::optional<QList<RegistrationRules::ListRow>> sex_, marital_;
    };
    // What the person takes from its archive row where its sex or marital cell is empty: the list's row
    // the archived name says (RegistrationRules::Listed); the text for the user when a value the archive
    // holds fits no row of the list, else empty.
    static QString UnlistedOfArchive(GroupPerson& p, PersonLists& lists, const QString& sexText,
                                     const QString& sexCode, const QString& maritalText,
                                     const QString& maritalCode, QString* takenSexCode = nullptr,
                                     QString* takenMaritalCode = nullptr);
    // The code table of sex and marital texts: 男/未婚 "0", 女/已婚 "1", anything else empty.
    static QString SexCode(const QString& text);
    static QString MaritalCode(const QString& text);
};

} // namespace registration
