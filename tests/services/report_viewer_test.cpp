/*
 * Drives the report viewer the way a user does, by mouse clicks on its toolbar, and checks page,
 * zoom and drawing state after each step. makePages builds a document by hand, without a report or
 * a database, and click finds the button that belongs to a tool position. The print test swaps in
 * a printer system and a dialog hook that are shared by the whole process, so it has to put them
 * back before it ends.
 */
#include "report_support.h"

#include "platform/report/Document.h"
#include "platform/report/Fonts.h"
#include "platform/report/PageView.h"
#include "platform/report/Viewer.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Pages that say which page they are.
void makePages(Document& doc, int pages) {
    doc.clear();
    doc.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // The font is entered in the document once, and each text refers to it by index.
    const int font = doc.fontIndex(MakeFont(QStringLiteral("宋体"), 12));
    for (int i = 1; i <= pages; ++i) {
        Document::Text t;
        t.rect = QRectF(1440, 1440, 6000, 400);
        t.text = QStringLiteral("Page %1 内容").arg(i);
        t.font = font;
        t.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        doc.addPage().items.emplace_back(t);
    }
}

// A tool is an action, and the mouse needs the widget the toolbar made for it, which is null if
// the action is not on the bar. The ASSERT leaves only this helper, so the calling test goes on
// after a failure.
void click(Viewer& v, int position) {
    QWidget* button = v.ToolBar()->widgetForAction(v.Tool(position));
    ASSERT_NE(button, nullptr) << position;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(ReportViewer, PagesBackAndForwardAsTheUserClicks) {
    Document doc;
    makePages(doc, 5);
    Viewer v;
    v.resize(900, 700);
    // The viewer gets a pointer to the document, so doc is declared before it and destroyed after
    // it.
    v.SetDocument(&doc);
    v.show();
    ASSERT_EQ(v.PageCount(), 5);
    EXPECT_EQ(v.CurrentPage(), 1);
    EXPECT_FALSE(v.Tool(Viewer::ToolPreviousPage)->isEnabled());
    EXPECT_FALSE(v.Tool(Viewer::ToolBack)->isEnabled());

    click(v, Viewer::ToolNextPage);
    click(v, Viewer::ToolNextPage);
    EXPECT_EQ(v.CurrentPage(), 3);
    const auto* pageBox =
        qobject_cast<QSpinBox*>(v.ToolBar()->widgetForAction(v.Tool(Viewer::ToolPageNumber)));
    ASSERT_NE(pageBox, nullptr);
    EXPECT_EQ(pageBox->text(), QStringLiteral("3 / 5"));
    // Back follows the visited pages: 1, 2, 3 so far, so two clicks lead to 2 and then 1, where
    // nothing is left to go back to.
    click(v, Viewer::ToolBack);
    EXPECT_EQ(v.CurrentPage(), 2);
    click(v, Viewer::ToolBack);
    EXPECT_EQ(v.CurrentPage(), 1);
    EXPECT_FALSE(v.Tool(Viewer::ToolBack)->isEnabled());
    click(v, Viewer::ToolForward);
    EXPECT_EQ(v.CurrentPage(), 2);
    // This also lands on page 1, but as a new step and not as a way back, so the forward list is
    // dropped.
    click(v, Viewer::ToolPreviousPage);
    EXPECT_EQ(v.CurrentPage(), 1);
    EXPECT_FALSE(v.Tool(Viewer::ToolForward)->isEnabled()); // a new step forgets the way forward

    v.SetCurrentPage(5);
    EXPECT_EQ(v.CurrentPage(), 5);
    EXPECT_FALSE(v.Tool(Viewer::ToolNextPage)->isEnabled());
}

TEST(ReportViewer, SingleAndMultiplePagesAndZoom) {
    Document doc;
    makePages(doc, 3);
    Viewer v;
    v.resize(900, 700);
    v.SetDocument(&doc);
    v.show();
    EXPECT_FALSE(v.MultiplePages());
    click(v, Viewer::ToolMultiplePages);
    EXPECT_TRUE(v.MultiplePages());
    click(v, Viewer::ToolSinglePage);
    EXPECT_FALSE(v.MultiplePages());
    // The starting zoom is not fixed here, so the steps are checked relative to it. One step in
    // and two out give before * 1.25 / 1.25 / 1.25, which is before / 1.25.
    const double before = v.Zoom();
    click(v, Viewer::ToolZoomIn);
    EXPECT_NEAR(v.Zoom(), before * 1.25, 0.001);
    click(v, Viewer::ToolZoomOut);
    click(v, Viewer::ToolZoomOut);
    EXPECT_NEAR(v.Zoom(), before / 1.25, 0.001);
    auto* zoom = qobject_cast<QComboBox*>(v.ToolBar()->widgetForAction(v.Tool(Viewer::ToolZoom)));
    ASSERT_NE(zoom, nullptr);
    // Choosing an entry from code would not emit activated, so the signal is sent directly, as if
    // the user had picked it. The entry's data is the percentage: 200 becomes a zoom of 2.0.
    zoom->activated(zoom->findData(200));
    EXPECT_NEAR(v.Zoom(), 2.0, 0.001);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("200%"));
}

TEST(ReportViewer, OnlyThePagesInViewAreDrawn) {
    Document doc;
    makePages(doc, 2000);
    Viewer v;
    v.resize(900, 700);
    v.SetDocument(&doc);
    v.show();
    auto* view = v.findChild<PageView*>();
    ASSERT_NE(view, nullptr);
    // grab paints the viewport at once, so the count can be read without waiting for a paint
    // event. With 2000 pages, drawing them all would go far past the limits checked here.
    view->viewport()->grab();
    EXPECT_GE(view->pagesDrawn(), 1);
    EXPECT_LE(view->pagesDrawn(), 3);

    v.SetCurrentPage(1500);
    view->viewport()->grab();
    EXPECT_EQ(v.CurrentPage(), 1500);
    EXPECT_LE(view->pagesDrawn(), 6);

    // Scrolling by hand moves the current page with the view.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 3 * view->viewport()->height());
    // Three viewport heights must move past page 1500, but by fewer than ten pages.
    EXPECT_GT(v.CurrentPage(), 1500);
    EXPECT_LT(v.CurrentPage(), 1510);
}

TEST(ReportViewer, ThePrintToolPrintsEveryPageOnTheChosenPrinter) {
    // One printer installed, whatever this machine has: a print without any is refused before the dialog.
    struct OnePrinter : PrinterSystem {
        QStringList printerNames() const override { return {QStringLiteral("P")}; }
        QString defaultPrinterName() const override { return QStringLiteral("P"); }
    };
    // The printer system is handed over for the whole process, not just for this viewer.
    SetPrinterSystem(std::make_unique<OnePrinter>());
    Document doc;
    makePages(doc, 4);
    Viewer v;
    v.SetDocument(&doc);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    int asked = 0;
    // The hook stands in for the print dialog, which would otherwise wait for a user. It finds the
    // printer already set to the document's A4 and turns the output into a PDF file. Returning
    // true lets the print go ahead.
    auto old = Viewer::SetPrintDialogHook([&](QPrinter& p) {
        ++asked;
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        return true;
    });
    v.show();
    click(v, Viewer::ToolPrint);
    // Both are put back before the first ASSERT, which could leave the test early. The hook refers
    // to the locals asked and file, so it must not outlive them.
    Viewer::SetPrintDialogHook(old);
    SetPrinterSystem(nullptr);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QFile::exists(file));
    if (!reporttest::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = reporttest::pdfText(file);
    // pdftotext ends every page with a form feed, so four pages give four.
    EXPECT_EQ(text.count(u'\f'), 4);
    EXPECT_TRUE(reporttest::squeezed(text).contains(QStringLiteral("Page1内容"))) << text.toStdString();
    EXPECT_TRUE(reporttest::squeezed(text).contains(QStringLiteral("Page4内容"))) << text.toStdString();
}

TEST(ReportViewer, InsertedToolsReportTheirClicks) {
    Viewer v;
    QAction* tool = v.InsertTool(21, QStringLiteral("extra"));
    // The signal passes on the action itself, so data set after the insertion still reaches the
    // receiver.
    tool->setData(77);
    EXPECT_EQ(v.Tool(21), tool);
    int clicked = 0;
    QObject::connect(&v, &Viewer::ToolClick, [&](QAction* a) { clicked = a->data().toInt(); });
    v.show();
    QTest::mouseClick(v.ToolBar()->widgetForAction(tool), Qt::LeftButton);
    EXPECT_EQ(clicked, 77);
}

} // namespace
