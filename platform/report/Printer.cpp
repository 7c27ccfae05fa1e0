/*
 * Converts between Windows paper codes, twips and Qt's page types, and asks the print system about
 * its printers and queues. Callers reach the print system through Printers(), which holds one
 * replaceable object, by default the CUPS one. A queue question runs from queueState() through the
 * virtual askQueue() to QueueStateOf(), so a replacement only has to supply the raw answer.
 * ConfigurePrinter() carries settings into a QPrinter before a job, and TakePrinterSettings()
 * carries them back after a dialog.
 */
#include "platform/report/Printer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace report {

QPageSize PaperSizeFromCode(int code, double widthTwips, double heightTwips) {
    // Twips divided by 20 are points: 5000 x 7000 becomes 250 x 350. ExactMatch keeps Qt from
    // turning a size close to a standard one into that standard size.
    if (code == kUserPaperSize) {
        if (widthTwips > 0 && heightTwips > 0)
            return QPageSize(QSizeF(widthTwips / 20.0, heightTwips / 20.0), QPageSize::Point,
                             QStringLiteral("User %1 x %2").arg(widthTwips).arg(heightTwips),
                             QPageSize::ExactMatch);
        return QPageSize(QPageSize::A4);
    }
    if (code > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(code);
        if (id != QPageSize::Custom) return QPageSize(id);
    }
    return QPageSize(QPageSize::A4);
}

int PaperCodeFromSize(const QPageSize& size) {
    const int code = size.isValid() ? size.windowsId() : 0;
    // A paper without a Windows code, an invalid one, and a code of 256 or above all become the
    // user size, so the width and height must be stored beside the code.
    return code > 0 && code < kUserPaperSize ? code : kUserPaperSize;
}

QSizeF PaperTwips(const QPageSize& size) {
    // From the size as defined: the converted sizes Qt offers are rounded.
    const QSizeF d = size.definitionSize();
    // Each factor is the unit's length in twips, at 1440 to the inch. A4 is defined as 210 mm
    // wide, which gives 210 * 1440 / 25.4, about 11906.
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter:
        return d * (1440.0 / 25.4);
    case QPageSize::Point:
        return d * 20.0;
    case QPageSize::Inch:
        return d * 1440.0;
    case QPageSize::Pica:
        return d * 240.0;
    case QPageSize::Didot:
        return d * (1440.0 * 0.375 / 25.4);
    case QPageSize::Cicero:
        return d * (1440.0 * 4.5 / 25.4);
    }
    return size.size(QPageSize::Inch) * 1440.0;
}

QPageLayout PageLayoutOf(const PrinterSettings& printer, const PageSettings& page) {
    // The page's own orientation wins; 0 leaves the choice to the printer settings.
    const int orientation = page.Orientation != 0 ? page.Orientation : printer.Orientation;
    return QPageLayout(PaperSizeFromCode(printer.PaperSize, printer.PaperWidth, printer.PaperHeight),
                       orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

PrinterSystem::~PrinterSystem() = default;

QStringList PrinterSystem::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterSystem::defaultPrinterName() const {
    return QPrinterInfo::defaultPrinterName();
}

int PrinterSystem::defaultOrientation(const QString& name) const {
    if (!printerNames().contains(name)) return 0;
    QPrinter printer(QPrinterInfo::printerInfo(name));
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

QueueState QueueStateOf(const QueueAnswer& answer) {
    QueueState state;
    state.serviceRunning = answer.serviceRunning;
    if (!answer.serviceRunning) return state; // nothing more is known
    state.listed = answer.listed;
    if (!state.listed) return state;
    // An attribute the service did not give reads as empty, which is neither "false" nor the
    // stopped number, so a queue with no attributes counts as accepting and running.
    state.accepting = answer.options.value("printer-is-accepting-jobs") != "false";
    // CUPS gives the state as the number IPP gives it, not as a word.
    state.stopped = answer.options.value("printer-state") == QByteArray::number(int(IPP_PSTATE_STOPPED));
    return state;
}

QueueState PrinterSystem::queueState(const QString& name) const {
    return QueueStateOf(askQueue(name));
}

QueueAnswer PrinterSystem::askQueue(const QString&) const {
    return {};
}

JobAnswer PrinterSystem::lastJob() const {
    return {};
}

namespace {

// The print service itself: CUPS, the server the desk's settings name (CUPS_SERVER, client.conf).
class CupsPrinters final : public PrinterSystem {
public:
    QueueAnswer askQueue(const QString& name) const override {
        QueueAnswer answer;
        // Opens its own connection and waits at most 5000 ms, so a server that does not answer
        // cannot hold the caller for long at this step. Each path after a successful connect must
        // reach httpClose.
        http_t* http =
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
        if (!http) {
            answer.serviceRunning = false;
            return answer;
        }
        const QByteArray queue = name.toUtf8();
        if (cups_dest_t* dest =
                cupsGetNamedDest(http, name.isEmpty() ? nullptr : queue.constData(), nullptr)) {
            // The values belong to dest; inserting them as QByteArray copies the text, so the
            // answer outlives cupsFreeDests.
            for (const char* key : {"printer-state", "printer-is-accepting-jobs"})
                if (const char* value = cupsGetOption(key, dest->num_options, dest->options))
                    answer.options.insert(key, value);
            cupsFreeDests(1, dest);
        } else if (!name.isEmpty() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            // The service answered and has no queue of that name: deleted, or renamed, since it was chosen.
            answer.listed = false;
        }
        httpClose(http);
        return answer;
    }

    JobAnswer lastJob() const override {
        // Qt hands the job to CUPS on this thread as the painter ends and keeps no answer: CUPS keeps it.
        if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
        return {false, QString::fromUtf8(cupsLastErrorString())};
    }
};

std::unique_ptr<PrinterSystem>& system() {
    static std::unique_ptr<PrinterSystem> s = std::make_unique<CupsPrinters>();
    return s;
}

} // namespace

PrinterSystem& Printers() {
    return *system();
}

void SetPrinterSystem(std::unique_ptr<PrinterSystem> s) {
    // The old system is destroyed here, so a reference taken earlier from Printers() must not be
    // used afterwards.
    system() = s ? std::move(s) : std::make_unique<CupsPrinters>();
}

void ConfigurePrinter(QPrinter& printer, const QString& deviceName, const QString& documentName,
                      const QPageLayout& layout) {
    if (!deviceName.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat &&
        Printers().printerNames().contains(deviceName))
        printer.setPrinterName(deviceName);
    printer.setDocName(documentName);
    printer.setFullPage(true);
    if (!printer.setPageLayout(layout)) {
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
    }
}

void TakePrinterSettings(const QPrinter& printer, PrinterSettings& settings, PageSettings& page) {
    const QPageLayout layout = printer.pageLayout();
    // Output to a file leaves the chosen printer's name as it was.
    if (printer.outputFormat() == QPrinter::NativeFormat) settings.DeviceName = printer.printerName();
    settings.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    settings.PaperSize = PaperCodeFromSize(layout.pageSize());
    const QSizeF paper = PaperTwips(layout.pageSize());
    settings.PaperWidth = paper.width();
    settings.PaperHeight = paper.height();
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // Points times 20 are twips: a margin of 72 points is stored as 1440.
    page.LeftMargin = m.left() * 20;
    page.TopMargin = m.top() * 20;
    page.RightMargin = m.right() * 20;
    page.BottomMargin = m.bottom() * 20;
}

} // namespace report
