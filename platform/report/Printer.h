#pragma once

#include <QByteArray>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace report {

// Windows paper size code of a paper the user sizes himself: PaperWidth × PaperHeight.
inline constexpr int kUserPaperSize = 256;

// The printer a report prints on. Sizes in twips.
struct PrinterSettings {
    QString DeviceName;  // installed printer; empty: the default printer
    int Orientation = 1; // 1 portrait, 2 landscape
    int PaperSize = 0;   // Windows paper size code (9 A4, 8 A3, 11 A5, 1 Letter, …); 0: A4
    double PaperWidth = 0;
    double PaperHeight = 0;
};

// The page of a report. Margins in twips.
struct PageSettings {
    int Orientation = 0; // 0: as the printer; 1 portrait, 2 landscape
    double LeftMargin = 1440;
    double TopMargin = 1440;
    double RightMargin = 1440;
    double BottomMargin = 1440;
};

// The paper of a Windows paper size code: the code's standard size, or width × height (twips) for the
// user-defined code 256. Code 0, unknown codes and a user size without both sides give A4.
QPageSize PaperSizeFromCode(int code, double widthTwips = 0, double heightTwips = 0);
// The Windows code of a paper: 256 for a size without a code.
int PaperCodeFromSize(const QPageSize& size);
// A paper's width and height in twips, upright.
QSizeF PaperTwips(const QPageSize& size);

// The page a report with these settings is laid out on and printed on, without margins (reports place
// their margins themselves). Orientation per print job: the printer's own default is never changed.
QPageLayout PageLayoutOf(const PrinterSettings& printer, const PageSettings& page);

// What the print service says of a queue.
struct QueueState {
    bool serviceRunning = true; // the print service answers
    bool listed = true;         // the service has the queue: not once it was deleted or renamed
    bool accepting = true;      // the queue takes new jobs
    bool stopped = false;       // the queue holds its jobs (a paper jam, a printer off line, stopped by hand)
};

// The print service's answer about a queue, in the service's own form.
struct QueueAnswer {
    bool serviceRunning = true; // the service answered
    bool listed = true;         // it has a queue of that name
    // The queue's attributes as the service gives them, as text (cupsGetOption): "printer-state" is "3"
    // idle, "4" printing, "5" stopped; "printer-is-accepting-jobs" is "true" or "false".
    QHash<QByteArray, QByteArray> options;
};

// What the service's answer says of the queue.
QueueState QueueStateOf(const QueueAnswer& answer);

// The print service's answer to the last job handed to it on this thread.
struct JobAnswer {
    bool taken = true;
    QString said; // the service's own words when it did not take the job
};

// The print system's installed printers. The default asks CUPS; tests put in their own. The base class
// finds the printers through Qt and knows nothing of the queues: every queue takes every job.
class PrinterSystem {
public:
    virtual ~PrinterSystem();
    virtual QStringList printerNames() const;
    virtual QString defaultPrinterName() const;
    // The printer's default orientation, 1 or 2; 0 when there is no printer of that name.
    virtual int defaultOrientation(const QString& name) const;
    // The queue of the printer `name` (the default printer when empty), as the service's answer says it.
    QueueState queueState(const QString& name) const;
    // The service's answer about that queue; the base class has no service and answers with no attributes.
    virtual QueueAnswer askQueue(const QString& name) const;
    // Whether the service took the job the painter just ended.
    virtual JobAnswer lastJob() const;
};
PrinterSystem& Printers();
// Replaces the print system (nullptr restores the real one).
void SetPrinterSystem(std::unique_ptr<PrinterSystem> system);

// Prepares a print job: the named printer when one of exactly that name is installed, the document name,
// the page layout; the job paints on the whole paper.
void ConfigurePrinter(QPrinter& printer, const QString& deviceName, const QString& documentName,
                      const QPageLayout& layout);
// Reads back what the user chose in a print or page dialog.
void TakePrinterSettings(const QPrinter& printer, PrinterSettings& settings, PageSettings& page);

} // namespace report
