#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// Shared by the report and print tests: a table of examinees to print, and the text of a PDF file.
namespace reporttest {

// Creates rpt_people (code, name, dept, amount, remark) with `rows` rows: code "TJ0001"…, name "人员0001"…,
// dept 内科 for rows 1-100, 外科 for 101-200, 眼科 for 201-300 (so code order keeps the departments
// together), amount (row % 7) * 10 + 1, remark Null.
void createPeople(db::Connection& cn, int rows);
// The examinees' departments in the order createPeople hands them out.
QString deptOf(int row);
int amountOf(int row);

// The text pdftotext reads from the file, as it is (page breaks are form feeds). Empty when pdftotext is
// missing.
QString pdfText(const QString& fileName);
// The text without any white space: where a test is not about layout, a wrap or a gap between fields that
// another font's widths would bring must not matter.
QString squeezed(const QString& text);
bool havePdfToText();

} // namespace reporttest
