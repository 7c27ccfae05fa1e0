/*
 * Fills the table the report tests print from and reads text back out of the PDFs they produce.
 * Department and amount are computed from the row number, so a test can work out expected values
 * without querying the table.
 */
#include "report_support.h"

#include <QProcess>
#include <QStandardPaths>

namespace reporttest {

// Rows count from 1: row 100 gives index 0, row 101 gives 1, and row 301 starts again at 0, so
// more than 300 rows split a department.
QString deptOf(int row) {
    static const QString depts[] = {QStringLiteral("内科"), QStringLiteral("外科"), QStringLiteral("眼科")};
    return depts[(row - 1) / 100 % 3];
}

// Runs through 11, 21 up to 61 and then 1, so seven consecutive rows add up to 217.
int amountOf(int row) {
    return (row % 7) * 10 + 1;
}

void createPeople(db::Connection& cn, int rows) {
    cn.Execute(QStringLiteral("CREATE TABLE rpt_people (code VARCHAR(10) PRIMARY KEY, name VARCHAR(20), "
                              "dept VARCHAR(10), amount INTEGER, remark VARCHAR(200))"));
    cn.BeginTrans();
    for (int i = 1; i <= rows; ++i)
        cn.Execute(QStringLiteral(
                       "INSERT INTO rpt_people (code, name, dept, amount, remark) VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral("TJ%1").arg(i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("人员%1").arg(i, 4, 10, QLatin1Char('0')), deptOf(i), amountOf(i),
                    QString()});
    cn.CommitTrans();
}

bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString& fileName) {
    if (!havePdfToText()) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Form feeds count as white space too, so pages must be counted before squeezing.
QString squeezed(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text)
        if (!ch.isSpace()) out += ch;
    return out;
}

} // namespace reporttest
