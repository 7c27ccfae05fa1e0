#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
class Dialect;
} // namespace db
namespace xlsx {
class SheetTemplate;
}

namespace reports {

// What a count report window counts, and how it is named.
struct CountReportConfig {
    QString windowName; // also its layout key in TabFieldSetup
    QString caption;
    QString ledgerView;  // one row per recorded item or disease of an examination
    QString treeView;    // the class tree beside the list
    QString treeClass;   // the tree's control
    QString exportTitle; // after the year in the export's title cell
    // When given, the count reads these lines (the ledger's rows before the item is joined) grouped by
    // item, and looks each item's department and name up once in itemTable.
    QString linesView;
    QString itemTable;
};
const CountReportConfig& ItemCountConfig();
const CountReportConfig& DiseaseCountConfig();

// What a disease chart window draws.
struct DiseaseChartConfig {
    QString windowName;
    QString caption;
    QString title;          // the chart's title, after the year once a query ran
    bool onePointPerColumn; // composition: one row, a column per disease; else a row per disease
    QString templateFile;   // under excel模板
    QString exportTitle;
};
const DiseaseChartConfig& CompositionChartConfig();
const DiseaseChartConfig& PrevalenceChartConfig();

// The statements and rules of the group statistics windows, without a screen.
class StatisticsRules {
public:
    // The payout-time range: from (inclusive) and the day after the last day (exclusive), "yyyy-MM-dd".
    struct Range {
        QString from;
        QString toBound;
    };
    // At load: a month before the server date (the day cut back to the shorter month's end) to the end of
    // the server date.
    static Range DefaultRange(const QDate& serverDate);
    // The pickers' days: the first one and the day after the last one.
    static Range RangeFor(const QDate& first, const QDate& last);
    // " ", the four digits of the to bound's year, then the title.
    static QString Year(const QString& toBound, const QString& title = {});

    struct Statement {
        QString sql;
        QVariantList values;
    };
    static QString TreeSql(const QString& view);
    static QString ClientListSql();
    // One row per department and item of the range, with its count; the client code a prefix, an empty
    // code every examination.
    static Statement CountSql(const CountReportConfig& config, const QString& clientCode, const Range& range,
                              const db::Dialect& dialect);
    // The examinees of the count's rows, in one read under the count's own condition.
    static Statement NamesSql(const QString& view, const QString& clientCode, const Range& range,
                              const db::Dialect& dialect);
    // Every row's names, keyed by department and item: each name followed by "、 ". No client: none.
    static QHash<QPair<QString, QString>, QString> Names(db::Connection& cn, const QString& view,
                                                         const QString& clientCode, const Range& range);
    // A name added to its group's cell, the names in the order read, each followed by "、 ".
    template <class Key>
    static void AddName(QHash<Key, QString>& groups, const Key& key, const QString& name) {
        groups[key] += name + QStringLiteral("、 ");
    }
    // One row per disease of the client (matched exactly; no client: no row), in the order of its code.
    static Statement ChartSql(const QString& clientCode, const Range& range);

    // A grid row of a count report as the export reads it.
    struct ReportRow {
        QString office;
        QString officeName;
        QString itemName;
        QString number;
        QString names;
    };
    // The count report's sheet: the title in A4, the list from row 5, with or without the names.
    static void FillCountSheet(xlsx::SheetTemplate& sheet, const QString& title, const QList<ReportRow>& rows,
                               bool withNames);
    // The chart's sheet: the title in B20, from row 21 the name in A and the count in B; the chart's series
    // over those rows.
    static void FillChartSheet(xlsx::SheetTemplate& sheet, const QString& title,
                               const QList<QPair<QString, double>>& points);
};

} // namespace reports
