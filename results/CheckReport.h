#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class QWidget;

namespace db {
class Connection;
}
namespace report {
class Report;
}

namespace results {

// What the examination report of one examination shows: its examined result lines and its header row.
struct CheckReportData {
    // The result lines saved as examined (check_flag '1'), by department, item type and line.
    db::Recordset lines;
    // The examinee and the chief examination; no row when the number names no order.
    db::Recordset header;
};

// The examination report ("体检报告") and its front page ("体检报告首页") of one examination, printed from
// result entry. The number is the examinee's on screen, else the one the user types.
class CheckReport {
public:
    // The report: mode 1 previews it with the PDF tool named after the number, any other mode prints it at
    // once on the set printer. Throws on failure (the caller's guard reports it).
    static void Print(QWidget* owner, const QString& outId, int mode);
    // The front page, previewed without the PDF tool. Its layout and its two fields are filled as far as
    // they go; a missing layout or field does not stop the preview.
    static void FrontPage(QWidget* owner, const QString& outId);

    // The number to print: outId, else the one the user types, trimmed (empty: nothing to do).
    static QString Number(QWidget* owner, const QString& outId);
    // Reads the result lines and the header row of the examination `number`; the lines come first.
    static void Read(db::Connection& cn, const QString& number, CheckReportData& data,
                     bool frontPage = false);
    // Loads the report's layout into rpt, binds the lines and fills the named fields from the header row
    // and the organisation; data must hold at least one line.
    static void Build(report::Report& rpt, CheckReportData& data);

    // The statements: the lines bind the number and the examined flag, the header the number alone.
    static QString LinesStatement();
    static QString HeaderStatement(bool frontPage);
};

} // namespace results
