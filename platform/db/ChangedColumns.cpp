/*
 * Decides box by box what a panel's save may write, by comparing three values: what the panel
 * read, what it holds now and what is stored now. ChangedAgainstRead() collects the columns to
 * write and the clashes, and ClashText() words the refusal; SameInBox() is the one test of
 * equality behind these decisions.
 */
#include "platform/db/ChangedColumns.h"

#include "platform/db/Dialect.h"

namespace db {

bool SameInBox(const QVariant& a, const QVariant& b, PanelColumn::Compare compare) {
    const QString x = a.isNull() ? QString() : a.toString(), y = b.isNull() ? QString() : b.toString();
    switch (compare) {
    case PanelColumn::Text:
        return x == y;
    case PanelColumn::Trimmed:
        return x.trimmed() == y.trimmed();
    case PanelColumn::Number: {
        bool xn = false, yn = false;
        const double dx = x.trimmed().toDouble(&xn), dy = y.trimmed().toDouble(&yn);
        // "1.50" equals "1.5", but an empty box differs from "0": a text that is no number equals
        // only the same text.
        if (xn && yn) return dx == dy;
        return !xn && !yn && x.trimmed() == y.trimmed();
    }
    }
    return false;
}

bool KeepsTyping(const QVariant& typed, const QVariant& read, const QVariant& stored,
                 PanelColumn::Compare compare) {
    return !SameInBox(typed, read, compare) && SameInBox(stored, read, compare);
}

ChangedColumns ChangedAgainstRead(const std::vector<PanelColumn>& boxes, const QVariantList& stored) {
    ChangedColumns out;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const PanelColumn& b = boxes[i];
        if (SameInBox(b.page, b.read, b.compare)) continue;
        const QVariant now = stored.value(qsizetype(i));
        // Read 5, typed 7: a stored 6 clashes, a stored 7 does not. The column is listed below
        // either way, so callers must look at clashes before writing.
        if (!SameInBox(now, b.read, b.compare) && !SameInBox(now, b.page, b.compare))
            out.clashes.push_back({b.box, now.isNull() ? QString() : now.toString().trimmed()});
        out.columns << b.column;
        out.values << b.page;
    }
    return out;
}

QString ChangedColumns::setList() const {
    return Dialect::checkedIdentifiers(columns, QStringLiteral(" = ?"));
}

QString ClashText(const std::vector<ChangedColumns::Clash>& clashes, const QString& again) {
    QStringList named;
    for (const ChangedColumns::Clash& c : clashes)
        named << (c.stored.isEmpty() ? QStringLiteral("“%1”（现已清空）").arg(c.box)
                                     : QStringLiteral("“%1”（现为“%2”）").arg(c.box, c.stored));
    return QStringLiteral(
               "%1在本窗口读出之后已被另一台工作站修改，与您的修改不同，这次没有保存任何修改。\n\r%2")
        .arg(named.join(QStringLiteral("、")), again);
}

} // namespace db
