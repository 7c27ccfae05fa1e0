#include "controls/query/QueryCondition.h"

#include "platform/db/Dialect.h"
#include "platform/ui/VbText.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace controls::query {

namespace {

// SQL text of each comparison, in list order.
const char* const kOperators[] = {"=", "<>", ">", ">=", "<", "<=", " LIKE "};
const char* const kRelations[] = {" AND ", " OR "};

bool filled(const QList<Field>& fields, const Row& row) {
    return row.field > 0 && row.field < fields.size();
}

int comparisonOf(const Row& row) {
    return row.comparison >= 0 && row.comparison <= Like ? row.comparison : Equal;
}

int relationOf(const Row& row) {
    return row.relation == 1 ? 1 : 0;
}

QVariant numberValue(double d) {
    if (std::floor(d) == d && std::fabs(d) < 9.0e15) return QVariant(qlonglong(d));
    return QVariant(d);
}

// likeChar keeps its % as the wildcard; anything else in it is matched as it stands.
QString likeWildcard(const QString& likeChar) {
    QString out;
    for (const QChar c : likeChar) {
        if (c == u'\\' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

struct Piece {
    QString sql;
    QVariant value;
};

// The placeholder of a LIKE value, with the escape clause when the pattern needs one.
Piece likePiece(const QString& head, const QString& pattern, const QString& tail = {}) {
    const bool escaped = pattern.contains(u'\\');
    return {head + QStringLiteral("?") + (escaped ? QStringLiteral(" ESCAPE '\\'") : QString()) + tail,
            pattern};
}

Piece rowPiece(const Field& field, const Row& row, const QString& likeChar) {
    const QString& F = db::Dialect::checkedIdentifier(field.name);
    const int c = comparisonOf(row);
    const QString O = QString::fromLatin1(kOperators[c]);
    const QString& V = row.value;
    const QString& type = field.type;

    if (type == u"D") {
        if (c == Like) return likePiece(F + O, db::escapeLikePattern(V), QStringLiteral(" "));
        return {F + O + QStringLiteral("? "), V};
    }
    if (type == u"DN") {
        static const QRegularExpression plainNumber(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
        if (plainNumber.match(V).hasMatch()) return {F + O + QStringLiteral("? "), numberValue(ui::Val(V))};
        if (c == Like) return likePiece(F + O, db::escapeLikePattern(V), QStringLiteral(" "));
        return {F + O + QStringLiteral("? "), V};
    }
    if (type == u"C" || type == u"Combo") {
        if (c == Like) {
            const QString wild = likeWildcard(likeChar);
            return likePiece(F + QStringLiteral(" LIKE "), wild + db::escapeLikePattern(V) + wild);
        }
        if (c == Equal) return likePiece(F + QStringLiteral(" LIKE "), db::escapeLikePattern(V));
        return {F + O + QStringLiteral("?"), V};
    }
    if (type == u"ComboBL") return {F + O + QStringLiteral("?"), QVariant(V.startsWith(u'1') ? 1 : 0)};
    // "N"
    QVariant number;
    try {
        number = numberValue(ui::Val(V));
    } catch (const std::overflow_error&) {
        number = V; // beyond a double: the engine judges the text
    }
    return {F + O + QStringLiteral("?"), number};
}

} // namespace

QStringList ComparisonCaptions() {
    return {QStringLiteral("等于"),       QStringLiteral("不等于"), QStringLiteral("大于"),
            QStringLiteral("大于或等于"), QStringLiteral("小于"),   QStringLiteral("小于或等于"),
            QStringLiteral("相似")};
}

QStringList RelationCaptions() {
    return {QStringLiteral("且"), QStringLiteral("或")};
}

bool IsConditionType(const QString& type) {
    return type == u"C" || type == u"Combo" || type == u"ComboBL" || type == u"N" || type == u"D" ||
           type == u"DN";
}

QString RelationText(const QList<Field>& fields, const QList<Row>& rows) {
    const QStringList comparisons = ComparisonCaptions();
    const QStringList relations = RelationCaptions();
    QString text;
    bool any = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!filled(fields, row)) continue;
        // The relation list that joins two rows sits on the later row's line.
        if (any) text += QStringLiteral("  ") + relations[relationOf(rows[i - 1])];
        text += QStringLiteral("‘") + fields[row.field].caption + QStringLiteral("’") +
                comparisons[comparisonOf(row)] + u'(' + row.value + u')';
        any = true;
    }
    return text;
}

db::Condition BuildCondition(const QList<Field>& fields, const QList<Row>& rows, const QString& likeChar,
                             const QString& text) {
    db::Condition cond;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!filled(fields, row) || !IsConditionType(fields[row.field].type)) continue;
        const Piece piece = rowPiece(fields[row.field], row, likeChar);
        // A row that writes nothing is left out together with its relation, so the text stays valid SQL.
        if (!cond.sql.isEmpty())
            cond.sql += QStringLiteral("  ") + QString::fromLatin1(kRelations[relationOf(rows[i - 1])]);
        cond.sql += piece.sql;
        cond.values.append(piece.value);
    }
    if (!cond.sql.isEmpty()) cond.text = text;
    return cond;
}

QString NumberText(const QString& typed) {
    const double d = ui::Val(typed);
    if (std::floor(d) == d && std::fabs(d) < 1.0e15) return QString::number(qlonglong(d));
    return QString::number(d, 'g', 15).toUpper();
}

QString FormatDate(const QDate& date, const QString& pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(QLatin1StringView("YYYY"), Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(QLatin1StringView("MM"), Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (rest.startsWith(QLatin1StringView("DD"), Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

} // namespace controls::query
