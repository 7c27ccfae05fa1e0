#pragma once

#include <QString>

class QVariant;

namespace report {
class Control;
class Report;
} // namespace report

class QWidget;

// The printer and page settings every report of the client takes, and the printer orientation calls.
namespace services {

// The one report object that carries the printer settings of all reports (printer, orientation, paper,
// margins, document name). Created on first use, kept for the life of the process; never run.
report::Report& PrinterSetupReport();

// Fills PrinterSetupReport from the section "Printer" of AppPath/Example.ini: documentName, DeviceName (only
// when a printer of exactly that name is installed), Orientation (0 or missing gives 1), PaperWidth,
// PaperHeight, PaperSize and the four margins; numbers are read as the number the text starts with.
void LoadPrinterSetup();

// Copies PrinterSetupReport's settings into a report before it runs: document name, printer, orientation,
// paper, margins. A landscape report on the user-defined paper (256) first makes landscape the printer's
// orientation through SetPrinterOrientation.
void ApplyPrinterSetup(report::Report& report);

// The orientation (1 portrait, 2 landscape) of the named installed printer for this program; 0 when no
// printer has that name.
int GetPrinterOrientation(const QString& deviceName);
// Makes orientation the named printer's orientation for the print jobs of this program; false when no
// printer has that name. The printer's own default, which other programs use, is never changed: each job
// carries its orientation.
bool SetPrinterOrientation(const QString& deviceName, int orientation);

// The main window's printer set-up: the printer dialog of PrinterSetupReport, then the section "Printer"
// of Example.ini rewritten from it (also when the dialog was cancelled).
void PrinterSetupCommand(QWidget* parent);

// Loads the layout file `fileName` from AppPath/AReport, else from AReport beside the program. Throws
// db::Error 75 when neither holds it: every print reports a missing layout.
void LoadReportLayout(report::Report& report, const QString& fileName);

// Filling a loaded layout's named controls. A section or control the layout lacks is passed over, and a
// null value leaves the layout's own text.
report::Control* FindControl(report::Report& report, const QString& section, const QString& name);
void SetControlText(report::Report& report, const QString& section, const QString& name,
                    const QVariant& value);
// An amount in the control's own number format (the layout's OutputFormat).
void SetControlAmount(report::Report& report, const QString& section, const QString& name,
                      const QVariant& amount);
// A stored date or time ("yyyy-MM-dd…") as the sheets print it: "yyyy-MM-dd"; the empty text for null. A
// text that is no date throws db::Error 13 ("Type mismatch"), or with keepUndated prints as it stands.
QString SheetDate(const QVariant& time, bool keepUndated = false);

} // namespace services
