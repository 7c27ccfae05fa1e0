/*
 * Holds the statements, date ranges, window configurations and sheet layouts of the group
 * statistics, apart from any window. Dates become a half-open Range, which the builders bind along
 * with the client code, returning text and values together; Names also runs its statement and
 * folds the lines. FillCountSheet and FillChartSheet lay out the rows or points handed to them.
 * Sorting and filling belong together: the count sheet starts a new department whenever the code
 * changes from one row to the next.
 */
#include "reports/StatisticsRules.h"

#include "platform/db/Condition.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/xlsx/SheetTemplate.h"

#include <QSqlQuery>

namespace reports {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The condition every statement of a report shares: the client's examinations (a prefix) in the range.
QString rangeCondition(const QString& clientCode, const StatisticsRules::Range& range,
                       const db::Dialect& dialect, QVariantList* values) {
    // Values are appended in the order of the question marks, so a statement may use the returned
    // text just once, and a placeholder standing before it needs its value added first.
    QString where = QStringLiteral(" WHERE payout_time >= ? AND payout_time < ?");
    *values << range.from << range.toBound;
    // An empty code means no client condition at all. Code 01 is bound as 01% and so takes in 0102
    // as well.
    if (!clientCode.isEmpty()) {
        where += QStringLiteral(" AND client_id ") + dialect.like() + QStringLiteral(" ? ESCAPE '\\'");
        *values << db::escapeLikePattern(clientCode) + QLatin1Char('%');
    }
    return where;
}

// Blanks around the number are ignored; for empty or unreadable text the result is false and
// *value is 0.
bool asNumber(const QString& text, double* value) {
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

} // namespace

// A function-local static, so the reference stays valid for the factories that hold it. With
// linesView and itemTable set, CountSql counts the lines by item and looks each item up
// afterwards.
const CountReportConfig& ItemCountConfig() {
    static const CountReportConfig c{
        .windowName = QStringLiteral("Frm_BGCheckBb"),
        .caption = QStringLiteral("团检检查项目统计报表"),
        .ledgerView = QStringLiteral("fz_ch_view_BgCheckItem_ledger"),
        .treeView = QStringLiteral("fz_ch_view_BgCheckItemTree"),
        .treeClass = QStringLiteral("TalmiroTreeView.KXTreeView"),
        .exportTitle = QStringLiteral("检查项目统计报表"),
        .linesView = QStringLiteral("fz_ch_view_BgCheckItem_lines"),
        .itemTable = QStringLiteral("fz_ch_CheckItem"),
    };
    return c;
}

// Leaves linesView and itemTable empty, which makes CountSql group the ledger view itself.
const CountReportConfig& DiseaseCountConfig() {
    static const CountReportConfig c{
        .windowName = QStringLiteral("Frm_BGJbhbtjBb"),
        .caption = QStringLiteral("团检主要疾病患病统计报表-按病种"),
        .ledgerView = QStringLiteral("fz_ch_view_BgCheckBz_ledger"),
        .treeView = QStringLiteral("fz_ch_view_BGcherkBzTree"),
        .treeClass = QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2"),
        .exportTitle = QStringLiteral("主要疾病患病统计报表"),
    };
    return c;
}

const DiseaseChartConfig& CompositionChartConfig() {
    static const DiseaseChartConfig c{
        .windowName = QStringLiteral("Frm_BGJbgcpk"),
        .caption = QStringLiteral("团检主要疾病构成情况统计图"),
        .title = QStringLiteral("主要疾病构成情况统计图"),
        .onePointPerColumn = true,
        .templateFile = QStringLiteral("疾病构成统计模板.xlsx"),
        .exportTitle = QStringLiteral("主要疾病构成统计图"),
    };
    return c;
}

const DiseaseChartConfig& PrevalenceChartConfig() {
    static const DiseaseChartConfig c{
        .windowName = QStringLiteral("Frm_BGJbhbtj"),
        .caption = QStringLiteral("团检主要疾病患病统计图"),
        .title = QStringLiteral("主要疾病患病统计图"),
        .onePointPerColumn = false,
        .templateFile = QStringLiteral("疾病统计模板.xlsx"),
        .exportTitle = QStringLiteral("主要疾病患病统计图"),
    };
    return c;
}

// The upper bound is tomorrow, so that today counts. addMonths settles on the last day of a
// shorter month: 2024-03-31 gives 2024-02-29 to 2024-04-01.
StatisticsRules::Range StatisticsRules::DefaultRange(const QDate& serverDate) {
    return {serverDate.addMonths(-1).toString(kDateFormat), serverDate.addDays(1).toString(kDateFormat)};
}

// A day is added because the statements compare with less than: picking 2024-03-01 to 2024-03-31
// gives the bound 2024-04-01, and examinations at any hour of the 31st count.
StatisticsRules::Range StatisticsRules::RangeFor(const QDate& first, const QDate& last) {
    return {first.toString(kDateFormat), last.addDays(1).toString(kDateFormat)};
}

QString StatisticsRules::Year(const QString& toBound, const QString& title) {
    return u' ' + toBound.left(4) + title;
}

// A view name cannot be bound as a value, so it passes checkedIdentifier before it enters the
// text. LoadTree selects the first row, so the order here decides which node opens.
QString StatisticsRules::TreeSql(const QString& view) {
    return QStringLiteral("SELECT UserId, item_id, ITEM_NAME, item_type, py FROM ") +
           db::Dialect::checkedIdentifier(view) + QStringLiteral(" ORDER BY item_type, item_id");
}

QString StatisticsRules::ClientListSql() {
    return QStringLiteral("SELECT factory_name AS 名称, factory_id AS 编码, input_id AS 简码, py AS 拼音码 "
                          "FROM fz_pb_client ORDER BY factory_id");
}

StatisticsRules::Statement StatisticsRules::CountSql(const CountReportConfig& config,
                                                     const QString& clientCode, const Range& range,
                                                     const db::Dialect& dialect) {
    Statement s;
    // The rows are grouped first and the department's name looked up once per group: a department code
    // has one name and an item code one name, so the groups are those of codes and names together.
    const QString where = rangeCondition(clientCode, range, dialect, &s.values);
    // Both branches must yield item_office, item_id, item_name and item_Number for the outer
    // statement, and each uses where once, matching the values already bound. The LEFT JOIN keeps
    // the count of an item that the item table lacks, with department and name null.
    QString groups;
    if (!config.linesView.isEmpty())
        // An item has one department: its lines are grouped by item and each item is looked up once.
        groups = QStringLiteral("SELECT i.item_office, g.item_id, i.item_name, g.item_Number FROM (SELECT "
                                "item_id, COUNT(item_id) AS item_Number FROM ") +
                 db::Dialect::checkedIdentifier(config.linesView) + where +
                 QStringLiteral(" GROUP BY item_id) g LEFT JOIN ") +
                 db::Dialect::checkedIdentifier(config.itemTable) +
                 QStringLiteral(" i ON i.item_id = g.item_id");
    else
        groups = QStringLiteral("SELECT item_office, item_id, MAX(item_name) AS item_name, COUNT(item_id) AS "
                                "item_Number FROM ") +
                 db::Dialect::checkedIdentifier(config.ledgerView) + where +
                 QStringLiteral(" GROUP BY item_office, item_id");
    // MAX makes the lookup yield one value even if an office code has several rows. Sorting by
    // department first keeps its rows together, as FillCountSheet needs.
    s.sql = QStringLiteral("SELECT c.item_office, (SELECT MAX(o.office_name) FROM fz_pb_office o "
                           "WHERE o.office_id = c.item_office) AS office_name, c.item_Number, c.item_name, "
                           "c.item_id FROM (") +
            groups + QStringLiteral(") c ORDER BY c.item_office, office_name, c.item_id, c.item_name");
    return s;
}

StatisticsRules::Statement StatisticsRules::NamesSql(const QString& view, const QString& clientCode,
                                                     const Range& range, const db::Dialect& dialect) {
    Statement s;
    // Each row's names keep the order of the examinations; the rows are told apart by their key when read,
    // so the statement need not sort by department and item.
    s.sql = QStringLiteral("SELECT item_office, item_id, Buyer, CheckSex FROM ") +
            db::Dialect::checkedIdentifier(view) + rangeCondition(clientCode, range, dialect, &s.values) +
            QStringLiteral(" ORDER BY payout_time, out_id, UserId");
    return s;
}

QHash<QPair<QString, QString>, QString> StatisticsRules::Names(db::Connection& cn, const QString& view,
                                                               const QString& clientCode,
                                                               const Range& range) {
    QHash<QPair<QString, QString>, QString> names;
    // Without a client the range condition would let in the lines of all clients, so nothing is
    // read.
    if (clientCode.isEmpty()) return names;
    const Statement s = NamesSql(view, clientCode, range, cn.dialect());
    // A year's lines are many and their rows few: each line is taken into its row as it is read, never
    // kept as a line.
    QSqlQuery q = cn.exec(s.sql, s.values);
    while (q.next())
        AddName(names, {q.value(0).toString(), q.value(1).toString()}, q.value(2).toString());
    return names;
}

// The client code has to match exactly here, unlike the prefix of the count statements: 01 leaves
// out 0102. The test against '' makes an empty code yield no points instead of those of lines
// without a client.
StatisticsRules::Statement StatisticsRules::ChartSql(const QString& clientCode, const Range& range) {
    Statement s;
    s.sql = QStringLiteral("SELECT COUNT(item_id) AS item_Number, item_name, item_id "
                           "FROM fz_ch_view_BgCheckBz_ledger "
                           "WHERE client_id = ? AND client_id <> '' AND payout_time >= ? AND payout_time < ? "
                           "GROUP BY item_id, item_name ORDER BY item_id, item_name");
    s.values << clientCode << range.from << range.toBound;
    return s;
}

void StatisticsRules::FillCountSheet(xlsx::SheetTemplate& sheet, const QString& title,
                                     const QList<ReportRow>& rows, bool withNames) {
    sheet.SetText(4, 1, title);
    QString previous;
    // A department name takes a row of its own in column 1, and its items follow in columns 2 to
    // 4. Departments 01, 01, 02 give names in rows 5 and 8 and items in rows 6, 7 and 9. Leading
    // rows with an empty department equal the initial previous and get no name row.
    if (withNames) {
        int row = 5;
        for (const ReportRow& r : rows) {
            if (r.office != previous) {
                sheet.SetText(row, 1, r.officeName);
                ++row;
            }
            previous = r.office;
            sheet.SetText(row, 2, r.itemName);
            double n = 0;
            if (asNumber(r.number, &n))
                sheet.SetNumber(row, 3, n);
            else
                sheet.SetText(row, 3, r.number);
            sheet.SetText(row, 4, r.names);
            ++row;
        }
        return;
    }
    // Without names a department takes two rows: its name, then one line with all its items. Two
    // departments fill rows 5 to 8; items A with 3 and B with 5 read A:3 人 B:5 人.
    int row = 4;
    QString line;
    // Writes to the current row, so it has to run before row moves on to the next department, and
    // once more after the loop for the last one.
    auto flush = [&] {
        if (!line.isEmpty()) sheet.SetText(row, 2, line);
    };
    for (const ReportRow& r : rows) {
        if (r.office != previous) {
            flush();
            ++row;
            sheet.SetText(row, 1, r.officeName + u':');
            ++row;
            previous = r.office;
            line = r.itemName + u':';
        } else {
            // Rows before any department go after what row 4 already holds.
            if (line.isEmpty() && row == 4) line = sheet.Text(row, 2);
            line += r.itemName + u':';
        }
        line += r.number + QStringLiteral(" 人 ");
    }
    flush();
}

void StatisticsRules::FillChartSheet(xlsx::SheetTemplate& sheet, const QString& title,
                                     const QList<QPair<QString, double>>& points) {
    sheet.SetText(20, 2, title);
    int row = 21;
    for (const auto& [name, count] : points) {
        sheet.SetText(row, 1, name);
        sheet.SetNumber(row, 2, count);
        ++row;
    }
    // Three points fill rows 21 to 23, and the series is set to just those. Without points the end
    // would be 20, before the start, so the call is left out.
    if (!points.isEmpty()) sheet.SetSeriesRows(21, 20 + int(points.size()));
}

} // namespace reports
