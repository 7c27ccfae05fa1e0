#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace db {

// One box of a panel that writes a stored row back against what the panel read: the column it writes, the
// box as the user knows it, the value as the panel holds it now and as it read it. Null and an empty text
// are the same; a number is compared by its value, a text without the blanks at its ends when `trimmed`.
struct PanelColumn {
    enum Compare { Text, Trimmed, Number };
    QString column, box;
    QVariant page, read;
    Compare compare = Text;
};

// A box of a panel whose values stand in a struct of texts `Row`: its column, the field of Row that holds it,
// the box as the user knows it and how its values compare. A panel's table of these gives its PanelColumns.
template <class Row> struct PanelField {
    const char* column;
    QString Row::*field;
    const char* box;
    PanelColumn::Compare compare;
    PanelColumn of(const QVariant& page, const QVariant& read) const {
        return {QLatin1String(column), QString::fromUtf8(box), page, read, compare};
    }
};

// What a panel's save writes of the row: only the columns of the boxes the user changed, with their values,
// so another desk's change of any other box stands. A box the user changed that another desk changed since
// the panel read it, into something else than the panel holds (`stored`: the row's values now, in the boxes'
// order), is named in `clashes` with what is stored now; the save is refused then.
struct ChangedColumns {
    QStringList columns;
    QVariantList values;
    struct Clash {
        QString box, stored;
    };
    std::vector<Clash> clashes;
    bool isEmpty() const { return columns.isEmpty(); }
    // "a = ?, b = ?" for an UPDATE of the columns, each a checked identifier; values bind in the same order.
    QString setList() const;
};
ChangedColumns ChangedAgainstRead(const std::vector<PanelColumn>& boxes, const QVariantList& stored);
// Whether two values of a box are the same as it compares them.
bool SameInBox(const QVariant& a, const QVariant& b, PanelColumn::Compare compare);
// After a refusal the window reads the row again: a box keeps what the user typed where the user changed it
// since the window's reading and what is stored now is still that reading; elsewhere it shows the stored.
bool KeepsTyping(const QVariant& typed, const QVariant& read, const QVariant& stored,
                 PanelColumn::Compare compare);
// The refusal of a save whose boxes clash: each box named with what another desk stored, nothing saved,
// and what to do (`again`: how the user gets the stored values on screen).
QString ClashText(const std::vector<ChangedColumns::Clash>& clashes, const QString& again);

} // namespace db
