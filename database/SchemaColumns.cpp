/*
 * Tells the type, length, precision and scale of a column as the embedded schema scripts declare
 * them, without needing a connection. schemaColumn searches a hash keyed by lower-case
 * "table.column", which readSchema fills from the CREATE TABLE statements after definitions has
 * split each table's body.
 */
#include "database/SchemaColumns.h"

#include "platform/db/Script.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace database {

namespace {

// The definitions of a CREATE TABLE's body, split at the commas outside parentheses.
QStringList definitions(QStringView body) {
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // In "a INTEGER, b NUMERIC(10,2)" the comma inside the parentheses is met at depth 1 and
        // does not split, so two parts result.
        if (c == u',' && depth == 0) {
            parts << body.sliced(start, i - start).trimmed().toString();
            start = i + 1;
        }
    }
    // No comma follows the last definition, so it is added here.
    parts << body.sliced(start).trimmed().toString();
    return parts;
}

QHash<QString, SchemaColumn> readSchema() {
    // The greedy body runs to the statement's last parenthesis and may span lines; text after that
    // parenthesis prevents a match.
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+TABLE\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(QStringLiteral(
        "^([A-Za-z_][A-Za-z0-9_]*)\\s+([A-Za-z_]+)(?:\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"));
    static const QStringList constraints = {QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                            QStringLiteral("CONSTRAINT"), QStringLiteral("FOREIGN"),
                                            QStringLiteral("CHECK")};
    QHash<QString, SchemaColumn> columns;
    QDirIterator it(QStringLiteral(":/database/schema"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QString& statement : db::splitStatements(QString::fromUtf8(f.readAll()))) {
            const QRegularExpressionMatch table = create.match(statement.trimmed());
            if (!table.hasMatch()) continue;
            const QString prefix = table.captured(1).toLower() + u'.';
            for (const QString& def : definitions(table.capturedView(2))) {
                const QRegularExpressionMatch m = column.match(def);
                // "PRIMARY KEY (a, b)" also fits the column pattern, as a column PRIMARY of type
                // KEY, so constraint words are sorted out by name.
                if (!m.hasMatch() || constraints.contains(m.captured(1), Qt::CaseInsensitive)) continue;
                SchemaColumn c;
                c.type = m.captured(2).toUpper();
                // A missing number converts to 0: TEXT gets length 0, VARCHAR(50) length 50, and
                // NUMERIC(10) precision 10 with scale 0.
                const int first = m.captured(3).toInt();
                if (c.type == u"NUMERIC" || c.type == u"DECIMAL") {
                    c.precision = first;
                    c.scale = m.captured(4).toInt();
                } else {
                    c.length = first;
                }
                columns.insert(prefix + m.captured(1).toLower(), c);
            }
        }
    }
    return columns;
}

} // namespace

std::optional<SchemaColumn> schemaColumn(const QString& table, const QString& column) {
    // The scripts are parsed once, at the first call.
    static const QHash<QString, SchemaColumn> columns = readSchema();
    const auto it = columns.constFind(table.toLower() + u'.' + column.toLower());
    if (it == columns.constEnd()) return std::nullopt;
    return *it;
}

} // namespace database
