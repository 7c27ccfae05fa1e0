/*
 * Carries one set of printer and page settings from the settings file to the reports and back.
 * LoadPrinterSetup fills a shared report object from the file, PrinterSetupCommand lets the user
 * change it and writes it out again, and ApplyPrinterSetup copies it into a report about to run.
 * Orientations set per printer sit in a second process-wide store, which wins over the printer's
 * default. The remaining functions load a layout and fill its named controls with text, amounts
 * and dates.
 */
#include "services/PrinterSetup.h"

#include "platform/db/Error.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "shell/Mdl_Main.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <limits>

namespace services {

namespace {

const QString kSection = QStringLiteral("Printer");

double iniNumber(const char* key) {
    return shell::LeadingNumber(shell::ReadIni(QLatin1String(key), kSection));
}

// Whole numbers as the old integer conversion made them: halves to the even neighbour. A value beyond the
// type gives 0 instead of ending start-up.
int wholeNumber(double v, int lo, int hi) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested on the rounded
    // double before the cast, because converting a double that int cannot hold is undefined.
    const double r = std::nearbyint(v);
    return r < lo || r > hi ? 0 : int(r);
}

// Orientations set by this program, by printer.
QHash<QString, int>& orientations() {
    // Entries are added or replaced but not removed, so an orientation set once holds until the
    // process ends.
    static QHash<QString, int> map;
    return map;
}

QString singleText(double v) {
    // Seven significant digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a
    // double, yet is written as "0.1".
    return QString::number(double(float(v)), 'g', 7);
}

} // namespace

report::Report& PrinterSetupReport() {
    static report::Report setup;
    return setup;
}

void LoadPrinterSetup() {
    report::Report& r = PrinterSetupReport();
    r.DocumentName = shell::ReadIni(QStringLiteral("documentName"), kSection);
    const QString device = shell::ReadIni(QStringLiteral("DeviceName"), kSection);
    for (const QString& name : report::Printers().printerNames()) {
        // The match is exact, case included. When no installed printer matches, DeviceName keeps
        // what the shared object already held.
        if (name == device) {
            r.Printer.DeviceName = device;
            break;
        }
    }
    const int orientation = wholeNumber(iniNumber("Orientation"), std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max());
    // Only 0 is replaced. A value too large for int, such as 3000000000, has already become 0 in
    // wholeNumber and so ends as 1 too, while a 5 would pass through unchanged.
    r.Printer.Orientation = orientation == 0 ? 1 : orientation;
    r.Printer.PaperWidth = float(iniNumber("PaperWidth"));
    r.Printer.PaperHeight = float(iniNumber("PaperHeight"));
    // Limited to the 16-bit range, so 70000 in the file gives 0.
    r.Printer.PaperSize = wholeNumber(iniNumber("PaperSize"), -32768, 32767);
    r.PageSettings.LeftMargin = float(iniNumber("LeftMargin"));
    r.PageSettings.TopMargin = float(iniNumber("TopMargin"));
    r.PageSettings.RightMargin = float(iniNumber("RightMargin"));
    r.PageSettings.BottomMargin = float(iniNumber("BottomMargin"));
}

void ApplyPrinterSetup(report::Report& report) {
    const report::Report& setup = PrinterSetupReport();
    report.DocumentName = setup.DocumentName;
    report.Printer.DeviceName = setup.Printer.DeviceName;
    report.Printer.Orientation = setup.Printer.Orientation;
    report.Printer.PaperWidth = setup.Printer.PaperWidth;
    report.Printer.PaperHeight = setup.Printer.PaperHeight;
    report.Printer.PaperSize = setup.Printer.PaperSize;
    const int current = GetPrinterOrientation(setup.Printer.DeviceName);
    // For a printer that is not installed, current is 0 and the call is made, but
    // SetPrinterOrientation then returns false and stores nothing.
    if (setup.Printer.PaperSize == report::kUserPaperSize && setup.Printer.Orientation == 2 && current != 2)
        SetPrinterOrientation(setup.Printer.DeviceName, 2);
    report.Printer.Orientation = setup.Printer.Orientation;
    // The page takes the printer's orientation, so that the two settings of the report agree.
    report.PageSettings.Orientation = report.Printer.Orientation;
    report.PageSettings.LeftMargin = setup.PageSettings.LeftMargin;
    report.PageSettings.TopMargin = setup.PageSettings.TopMargin;
    report.PageSettings.RightMargin = setup.PageSettings.RightMargin;
    report.PageSettings.BottomMargin = setup.PageSettings.BottomMargin;
}

int GetPrinterOrientation(const QString& deviceName) {
    if (!report::Printers().printerNames().contains(deviceName)) return 0;
    // An orientation set by this program comes first; the printer's default is asked for only when
    // the map has no entry.
    const auto set = orientations().constFind(deviceName);
    return set != orientations().constEnd() ? *set : report::Printers().defaultOrientation(deviceName);
}

bool SetPrinterOrientation(const QString& deviceName, int orientation) {
    // Tested before the insert, so the map never gains a name that was not installed at the time.
    if (!report::Printers().printerNames().contains(deviceName)) return false;
    orientations().insert(deviceName, orientation);
    return true;
}

void PrinterSetupCommand(QWidget* parent) {
    report::Report& r = PrinterSetupReport();
    r.PrinterDialog(parent); // cancelled or not, the settings it holds are written
    // For this paper size the width and height held so far are overwritten in the shared object as
    // well as in the file, so reports that take their settings later in this run get the fixed
    // size too. At 1440 units to the inch, 17576 comes to 310 mm and 7368 to 130 mm.
    if (r.Printer.PaperSize == report::kUserPaperSize) {
        // The user-defined paper is always 310 mm by 130 mm.
        r.Printer.PaperWidth = 17576;
        r.Printer.PaperHeight = 7368;
    }
    // One write: on a full disk the section keeps all its old settings, not half of the new ones.
    shell::WriteIni({{QStringLiteral("DeviceName"), r.Printer.DeviceName},
                     {QStringLiteral("Orientation"), QString::number(r.Printer.Orientation)},
                     {QStringLiteral("PaperSize"), QString::number(r.Printer.PaperSize)},
                     {QStringLiteral("PaperWidth"), singleText(r.Printer.PaperWidth)},
                     {QStringLiteral("PaperHeight"), singleText(r.Printer.PaperHeight)},
                     {QStringLiteral("LeftMargin"), singleText(r.PageSettings.LeftMargin)},
                     {QStringLiteral("TopMargin"), singleText(r.PageSettings.TopMargin)},
                     {QStringLiteral("RightMargin"), singleText(r.PageSettings.RightMargin)},
                     {QStringLiteral("BottomMargin"), singleText(r.PageSettings.BottomMargin)}},
                    kSection);
}

void LoadReportLayout(report::Report& report, const QString& fileName) {
    const QString path = report::Report::FindLayout(shell::App().AppPath, fileName);
    // Thrown before LoadLayout is called, so the report is still as the caller passed it.
    if (path.isEmpty())
        throw db::Error(75,
                        QStringLiteral("找不到报表格式文件 AReport/%1，请把它放回程序目录的 AReport 文件夹。")
                            .arg(fileName),
                        QStringLiteral("report"));
    report.LoadLayout(path);
}

report::Control* FindControl(report::Report& report, const QString& section, const QString& name) {
    report::Section* s = report.FindSection(section);
    // Null stands for a missing section and a missing control alike; callers must test it before
    // use.
    return s ? s->Find(name) : nullptr;
}

void SetControlText(report::Report& report, const QString& section, const QString& name,
                    const QVariant& value) {
    report::Control* c = FindControl(report, section, name);
    // An empty text is not null, so it does replace the layout's text.
    if (c && value.isValid() && !value.isNull()) c->Text = value.toString();
}

void SetControlAmount(report::Report& report, const QString& section, const QString& name,
                      const QVariant& amount) {
    report::Control* c = FindControl(report, section, name);
    // The format is read from the control at this moment, so the layout must be loaded before
    // amounts are set.
    if (c && amount.isValid() && !amount.isNull()) c->Text = report::FormatValue(amount, c->OutputFormat);
}

QString SheetDate(const QVariant& time, bool keepUndated) {
    if (time.isNull()) return {};
    const QString text = time.toString();
    // Ten characters cut off the time: "2024-03-05 10:20:30" is read as "2024-03-05". Month and
    // day need two digits, so "2024-3-5" counts as no date.
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Returns the text untrimmed. An empty text that is not null also arrives here, and without
    // keepUndated it throws.
    if (keepUndated) return text;
    throw db::Error(13, QStringLiteral("Type mismatch"), QStringLiteral("Report"));
}

} // namespace services
