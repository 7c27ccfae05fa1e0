#include "controls/query/QueryCondition.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/ui/VbText.h"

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
    QVariantList values;
};

// The placeholder of a LIKE value, with the escape clause when the pattern needs one.
Piece likePiece(const QString& head, const QString& pattern, const QString& tail = {}) {
    const bool escaped = pattern.contains(u'\\');
    return {head + QStringLiteral("?") + (escaped ? QStringLiteral(" ESCAPE '\\'") : QString()) + tail,
            {pattern}};
}

// Dates are stored as text, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", so a date condition compares with
// the day in that form, whatever the window's DateFormat, and a stored time of day stays inside its day:
// = is the range [day, next day), > starts at the next day, <= ends before it. 相似 on a date is its day.
// The bounds keep plain comparisons, so an index on the field still serves them.
Piece datePiece(const QString& F, int comparison, const QDate& date) {
    const QString day = FormatDate(date, QStringLiteral("YYYY-MM-DD"));
    // After 9999-12-31 comes a text that still sorts after every time of that day.
    const QString next = date == QDate(9999, 12, 31)
                             ? QStringLiteral("9999-12-32")
                             : FormatDate(date.addDays(1), QStringLiteral("YYYY-MM-DD"));
    switch (comparison) {
    case NotEqual:
        return {u'(' + F + QStringLiteral("<? OR ") + F + QStringLiteral(">=?) "), {day, next}};
    case Greater:
        return {F + QStringLiteral(">=? "), {next}};
    case GreaterOrEqual:
        return {F + QStringLiteral(">=? "), {day}};
    case Less:
        return {F + QStringLiteral("<? "), {day}};
    case LessOrEqual:
        return {F + QStringLiteral("<? "), {next}};
    default:
        return {u'(' + F + QStringLiteral(">=? AND ") + F + QStringLiteral("<?) "), {day, next}};
    }
}

// The date a date field's value text stands for: written in the window's DateFormat, in the stored form
// or as its number yyyyMMdd; invalid when it is none of them.
QDate dateOf(const QString& value, const QString& dateFormat) {
    const QString v = value.trimmed();
    for (const QString& pattern : {dateFormat, QStringLiteral("YYYY-MM-DD"), QStringLiteral("YYYYMMDD")}) {
        const QDate d = ParseDate(v, pattern);
        if (d.isValid()) return d;
    }
    return {};
}

[[noreturn]] void refuseValue(const QString& message) {
    throw db::Error(db::ErrBadArgument, message, QStringLiteral("TalmiroQuery.KXQuery"));
}

Piece rowPiece(const Field& field, const Row& row, const QString& likeChar, const QString& dateFormat) {
    const QString& F = db::Dialect::checkedQualifiedName(field.name);
    const int c = comparisonOf(row);
    const QString O = QString::fromLatin1(kOperators[c]);
    const QString& V = row.value;
    const QString& type = field.type;
    if (V.size() > kMaxValueLength)
        refuseValue(QStringLiteral("‘%1’的比较值超过 %2 个字符,不能用来查询")
                        .arg(field.caption)
                        .arg(kMaxValueLength));

    // Numbers compare as numbers; 相似 on a number, whose value has no wildcards, is equality (LIKE
    // would compare the engines' differing number texts: "100.0", "100.00", "100").
    const QString numberOp = c == Like ? QStringLiteral("=") : O;
    if (type == u"D" || type == u"DN") {
        // Anything but a date would be compared as text by the server and otherwise by a record set
        // filter, so the two forms would pick different rows.
        const QDate date = dateOf(V, dateFormat);
        if (!date.isValid())
            refuseValue(QStringLiteral("‘%1’的比较值不是日期,不能用来查询").arg(field.caption));
        if (type == u"D") return datePiece(F, c, date);
        return {F + numberOp + QStringLiteral("? "),
                {qlonglong(date.year()) * 10000 + date.month() * 100 + date.day()}};
    }
    if (type == u"C" || type == u"Combo") {
        if (c == Like) {
            const QString wild = likeWildcard(likeChar);
            return likePiece(F + QStringLiteral(" LIKE "), wild + db::escapeLikePattern(V) + wild);
        }
        if (c == Equal) return likePiece(F + QStringLiteral(" LIKE "), db::escapeLikePattern(V));
        // Without regard to letter case, as LIKE compares and as the old server did.
        return {QStringLiteral("LOWER(") + F + u')' + O + QStringLiteral("LOWER(?)"), {V}};
    }
    if (type == u"ComboBL")
        return {F + numberOp + QStringLiteral("?"), {QVariant(V.startsWith(u'1') ? 1 : 0)}};
    // "N"
    QVariant number;
    try {
        number = numberValue(ui::Val(V));
    } catch (const std::overflow_error&) {
        number = V; // beyond a double: the engine judges the text
    }
    return {F + numberOp + QStringLiteral("?"), {number}};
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
                             const QString& text, const QString& dateFormat) {
    db::Condition cond;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!filled(fields, row) || !IsConditionType(fields[row.field].type)) continue;
        const Field& field = fields[row.field];
        const Piece piece = rowPiece(field, row, likeChar, dateFormat);
        // No engine keeps a NUL inside a text: PostgreSQL refuses it, SQLite ends a pattern there.
        for (const QVariant& v : piece.values)
            if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
                refuseValue(QStringLiteral("‘%1’的比较值含有空字符(NUL),不能用来查询").arg(field.caption));
        // A row that writes nothing is left out together with its relation, so the text stays valid SQL.
        if (!cond.sql.isEmpty())
            cond.sql += QStringLiteral("  ") + QString::fromLatin1(kRelations[relationOf(rows[i - 1])]);
        cond.sql += piece.sql;
        cond.values.append(piece.values);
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

QDate ParseDate(const QString& text, const QString& pattern) {
    int year = -1, month = -1, day = -1;
    qsizetype at = 0;
    const auto digits = [&](int count, int& out) {
        if (at + count > text.size()) return false;
        int n = 0;
        for (int k = 0; k < count; ++k) {
            const QChar c = text[at + k];
            if (c < u'0' || c > u'9') return false;
            n = n * 10 + (c.unicode() - u'0');
        }
        at += count;
        out = n;
        return true;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        bool ok;
        if (rest.startsWith(QLatin1StringView("YYYY"), Qt::CaseInsensitive)) {
            ok = digits(4, year);
            i += 4;
        } else if (rest.startsWith(QLatin1StringView("MM"), Qt::CaseInsensitive)) {
            ok = digits(2, month);
            i += 2;
        } else if (rest.startsWith(QLatin1StringView("DD"), Qt::CaseInsensitive)) {
            ok = digits(2, day);
            i += 2;
        } else {
            ok = at < text.size() && text[at] == pattern[i];
            ++at;
            ++i;
        }
        if (!ok) return {};
    }
    if (at != text.size() || year < 0 || month < 0 || day < 0) return {};
    return QDate(year, month, day); // invalid for a day the calendar lacks
}

} // namespace controls::query
