/*
 * Previews a finished report in a modal window, or prints it directly. ShowReport applies the
 * printer setup, runs the report and hands it to the viewer; PrintReport takes the same first two
 * steps and prints without a window. If the caller supplies an export name, the viewer gets an
 * extra button that writes its pages as a PDF into a fixed folder. The report stays the caller's
 * and must live as long as the window shows it.
 */
#include "services/Frm_PrintShow.h"

#include "platform/db/Error.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StandardIcon.h"
#include "services/PrinterSetup.h"
#include "shell/Guard.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QStyle>
#include <QVBoxLayout>

namespace services {

namespace {

Frm_PrintShow::ShowHook& showHook() {
    static Frm_PrintShow::ShowHook hook;
    return hook;
}

// A relative path: the folder is created under the process's current directory, wherever that is
// at the time of the export.
const QString kPdfFolder = QStringLiteral("Export_PDF");
constexpr int kBadFileName = 52; // the old "bad file name or number"

} // namespace

Frm_PrintShow::Frm_PrintShow(QWidget* parent) : QDialog(parent), ARV_(new report::Viewer(this)) {
    setObjectName(QStringLiteral("Frm_PrintShow"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ARV_);

    // The viewer has printer settings of its own, so the common setup is copied field by field.
    const report::Report& setup = PrinterSetupReport();
    ARV_->Printer.DeviceName = setup.Printer.DeviceName;
    ARV_->Printer.Orientation = setup.Printer.Orientation;
    ARV_->Printer.PaperWidth = setup.Printer.PaperWidth;
    ARV_->Printer.PaperHeight = setup.Printer.PaperHeight;
    ARV_->Printer.PaperSize = setup.Printer.PaperSize;
    // Only user-defined paper with orientation 2 touches the printer itself, and only if the
    // printer does not already report 2. Other paper sizes leave it alone.
    if (setup.Printer.PaperSize == report::kUserPaperSize && setup.Printer.Orientation == 2 &&
        GetPrinterOrientation(setup.Printer.DeviceName) != 2)
        SetPrinterOrientation(setup.Printer.DeviceName, 2);
    // Assigned again after the possible switch above, so the viewer ends up with the orientation
    // of the setup.
    ARV_->Printer.Orientation = setup.Printer.Orientation;

    using V = report::Viewer;
    ARV_->Tool(V::ToolContents)->setVisible(false);
    ARV_->Tool(V::ToolPrint)->setToolTip(QStringLiteral("打印"));
    ARV_->Tool(V::ToolPrint)->setText(QStringLiteral("&P打印"));
    for (int i = 4; i <= 7; ++i)
        ARV_->Tool(i)->setVisible(false);
    ARV_->Tool(V::ToolSinglePage)->setToolTip(QStringLiteral("单页显视"));
    ARV_->Tool(V::ToolMultiplePages)->setToolTip(QStringLiteral("多页显视"));
    ARV_->Tool(V::ToolZoomOut)->setToolTip(QStringLiteral("缩小"));
    ARV_->Tool(V::ToolZoomIn)->setToolTip(QStringLiteral("放大"));
    ARV_->Tool(V::ToolPreviousPage)->setToolTip(QStringLiteral("上页"));
    ARV_->Tool(V::ToolNextPage)->setToolTip(QStringLiteral("下页"));
    ARV_->Tool(V::ToolBack)->setToolTip(QStringLiteral("后退"));
    ARV_->Tool(V::ToolBack)->setText(QStringLiteral("&B后退"));
    ARV_->Tool(V::ToolForward)->setToolTip(QStringLiteral("前进"));
    ARV_->Tool(V::ToolForward)->setText(QStringLiteral("&O前进"));
    // Clicks on the viewer's tools arrive in toolClicked, which acts only on the export button.
    connect(ARV_, &report::Viewer::ToolClick, this, &Frm_PrintShow::toolClicked);
    // A print that finds no printer or fails is told as every other print tells it.
    connect(ARV_, &report::Viewer::PrintFailed, this, [this](int number, const QString& description) {
        shell::ShowError(this, QStringLiteral("错误！"), {number, description});
    });
}

Frm_PrintShow::~Frm_PrintShow() = default;

// Each call with true inserts a button, so call it at most once per window. A call with false only
// records the flag.
void Frm_PrintShow::SetExportPDF(bool on) {
    exportPdf_ = on;
    if (!on) return;
    QAction* tool = ARV_->InsertTool(21, QString());
    // The number stored in the action identifies the button, independent of its caption and place
    // in the toolbar.
    tool->setData(kExportPdfTool);
    tool->setToolTip(QStringLiteral("导出PDF"));
    tool->setText(QStringLiteral("&F导出"));
    tool->setIcon(QIcon::fromTheme(QStringLiteral("document-export"),
                                   ui::StandardIcon(this, QStyle::SP_DialogSaveButton)));
}

void Frm_PrintShow::toolClicked(QAction* tool) {
    // An action without data gives 0 here, so kExportPdfTool has to be a different number.
    if (tool && tool->data().toInt() == kExportPdfTool) ExportPdfFile();
}

// The name "A12" gives "Export_PDF/A12.pdf".
QString Frm_PrintShow::PdfFileName() const {
    return kPdfFolder + u'/' + exportName_ + QStringLiteral(".pdf");
}

// Checks the name, then the pages, then the folder, so a refused export creates no folder. The
// name test is strict: "A..B" is refused as well as "A/B". Every failure is thrown into the one
// handler below, which shows it and returns false.
bool Frm_PrintShow::ExportPdfFile() {
    try {
        // The name comes from the caller's data: it must stay a file inside the folder.
        if (exportName_.contains(u'/') || exportName_.contains(u'\\') ||
            exportName_.contains(QStringLiteral("..")) || exportName_.contains(QChar(0)))
            throw db::Error(kBadFileName,
                            QStringLiteral("文件名“%1”不能使用：不能含有 /、\\ 或 ..。").arg(exportName_),
                            QStringLiteral("report"));
        // There are no pages until the viewer has a report to show, and the button can be clicked
        // before that.
        const report::Document* pages = ARV_->Pages();
        if (!pages)
            throw db::Error(91, QStringLiteral("没有可导出的页，请等报表显示出来后再导出。"),
                            QStringLiteral("report"));
        // mkpath also succeeds when the folder already exists, so repeated exports pass.
        if (!QDir().mkpath(kPdfFolder))
            throw db::Error(76,
                            QStringLiteral("不能建立文件夹 %1，请检查当前目录的写入权限。").arg(kPdfFolder),
                            QStringLiteral("report"));
        report::PdfOptions options;
        options.Version = 2;
        options.JpegQuality = 100;
        options.NeverEmbedFonts = QStringLiteral(" ");
        pages->ExportPdf(PdfFileName(), options);
    } catch (...) {
        // Number and text are joined, so a refused name is shown as "52 - " followed by its
        // description.
        const shell::TrappedError e = shell::CurrentError();
        ui::MsgBox(QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description), ui::Icon::None,
                   QStringLiteral("Error Exporting Document"), ui::Buttons::Ok, ui::AnswerOk, this);
        return false;
    }
    // Outside the try, so it is reached only after the export has returned without an error.
    ui::MsgBox(QStringLiteral("导出PDF格式文件完成!\n\r") + PdfFileName(), ui::Icon::Information,
               windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    return true;
}

// Returns the earlier hook so that the caller can restore it; an empty one brings back the real
// window.
Frm_PrintShow::ShowHook Frm_PrintShow::SetShowHook(ShowHook hook) {
    ShowHook old = std::move(showHook());
    showHook() = std::move(hook);
    return old;
}

// A hook receives the window fully prepared, and neither maximizing nor the modal loop takes
// place.
void Frm_PrintShow::ShowModal() {
    if (showHook()) {
        showHook()(*this);
        return;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// A null exportName means no export button; any string, even an empty one, adds it. The printer
// setup comes before Run() so that the pages are made with those settings. The window is a local
// and is gone before the caller gets its report back.
void Frm_PrintShow::ShowReport(report::Report& report, QWidget* parent, const QString* exportName) {
    ApplyPrinterSetup(report);
    report.Run();
    Frm_PrintShow window(parent);
    window.ARV()->SetReport(&report);
    if (exportName) {
        window.SetExportPDF(true);
        window.SetExportName(*exportName);
    }
    window.ShowModal();
}

// No window is created, so the show hook plays no part. Nothing is caught here: an exception from
// running or printing goes to the caller.
void Frm_PrintShow::PrintReport(report::Report& report) {
    ApplyPrinterSetup(report);
    report.Run();
    report.Print();
}

} // namespace services
