#pragma once

#include "platform/report/Printer.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace report {

class Document;
class PageView;
class Report;

// The report viewer: a tool bar over the pages of a run report. The tools keep the positions of the
// old viewer's standard tool bar, so a window can hide, caption or insert tools by position; a tool's
// identifier is its QAction::data().
class Viewer : public QWidget {
    Q_OBJECT
public:
    enum ToolPosition {
        ToolContents = 0, // a place holder: reports carry no table of contents
        ToolPrint = 2,
        ToolSinglePage = 8,
        ToolMultiplePages = 9,
        ToolZoomOut = 11,
        ToolZoomIn = 12,
        ToolZoom = 13,
        ToolPreviousPage = 15,
        ToolNextPage = 16,
        ToolPageNumber = 17,
        ToolBack = 19,
        ToolForward = 20,
    };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // Shows the pages of the report (run it first); the report stays the caller's and must outlive the
    // viewer's use of it.
    void SetReport(Report* report);
    Report* ReportSource() const { return report_; }
    // Shows pages that belong to no report.
    void SetDocument(const Document* document);
    const Document* Pages() const { return document_; }

    // The printer the print tool prints on; its page follows the pages shown.
    PrinterSettings Printer;

    QToolBar* ToolBar() const { return toolBar_; }
    QList<QAction*> Tools() const;
    QAction* Tool(int position) const;
    // Inserts a tool before position (appends beyond the end); its identifier is -1 until set.
    QAction* InsertTool(int position, const QString& caption);

    int PageCount() const;
    int CurrentPage() const; // 1-based; 0 without pages
    void SetCurrentPage(int page);
    bool MultiplePages() const;
    double Zoom() const; // 1 = 100 %

    // The print tool: the print dialog, then the pages onto the chosen printer. False when cancelled. Throws
    // db::Error kPrinterError, as every print does, when no printer is installed or the chosen one cannot
    // be started; the tool itself hands that failure on through PrintFailed.
    bool PrintPages();
    // While a hook is set it stands for the print dialog: it gets the prepared printer and may change it;
    // false cancels. Returns the previous hook.
    using PrintDialogHook = std::function<bool(QPrinter&)>;
    static PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

signals:
    // Every tool click, before the viewer carries out its own tools.
    void ToolClick(QAction* tool);
    // The print tool failed (PrintPages' error): the host tells the user.
    void PrintFailed(int number, const QString& description);

private:
    QAction* addTool(const QIcon& icon, const QString& text, int id);
    void goToPage(int page, bool remember);
    void refresh();
    void syncControls();

    Report* report_ = nullptr;
    const Document* document_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    PageView* preview_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    std::vector<int> back_, forward_;
};

} // namespace report
