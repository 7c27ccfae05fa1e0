#pragma once

#include <QDialog>
#include <functional>

class QAction;

namespace report {
class Report;
class Viewer;
} // namespace report

namespace services {

// The print preview ("打印预览"): the viewer ARV over the pages of a run report, with printing, single and
// multiple pages, zoom, paging and back/forward; on request a tool that writes the pages into
// Export_PDF/<ExportName>.pdf under the current folder.
//
// A print routine: build or load the report, ApplyPrinterSetup, Run, then either report.Print() or
//   Frm_PrintShow f; f.ARV()->SetReport(&report); [f.SetExportPDF(true); f.SetExportName(no);] f.ShowModal();
// ShowReport() does all of it in one call.
class Frm_PrintShow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kExportPdfTool = 5003;

    // Loads the window: the viewer takes the printer settings of PrinterSetupReport, its tools their
    // Chinese captions and tips.
    explicit Frm_PrintShow(QWidget* parent = nullptr);
    ~Frm_PrintShow() override;

    report::Viewer* ARV() const { return ARV_; }
    bool ExportPDF() const { return exportPdf_; }
    // True adds the PDF tool at position 21 (each time it is set).
    void SetExportPDF(bool on);
    QString ExportName() const { return exportName_; }
    void SetExportName(const QString& name) { exportName_ = name; }

    // Shows the window maximised and modal; returns when the user closes it. While a show hook is set, the
    // hook gets the window instead (tests of print routines).
    void ShowModal();
    using ShowHook = std::function<void(Frm_PrintShow&)>;
    static ShowHook SetShowHook(ShowHook hook);

    // The PDF tool: the pages into Export_PDF/<ExportName>.pdf, the folder made when missing; a name with a
    // path separator or ".." is refused. Shows the outcome; true when the file was written.
    bool ExportPdfFile();
    // The file the PDF tool writes, relative to the current folder.
    QString PdfFileName() const;

    // A print routine's last steps for a built or loaded report: ApplyPrinterSetup, Run, then the modal
    // preview (with the PDF tool when exportName is given). Throws db::Error from the run.
    static void ShowReport(report::Report& report, QWidget* parent = nullptr,
                           const QString* exportName = nullptr);
    // The same without preview: printed at once on the set printer, without a dialog.
    static void PrintReport(report::Report& report);

private:
    void toolClicked(QAction* tool);

    report::Viewer* ARV_;
    bool exportPdf_ = false;
    QString exportName_;
};

} // namespace services
