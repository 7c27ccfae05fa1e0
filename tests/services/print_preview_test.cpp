/*
 * Checks the print preview window: its tool bar captions, the PDF export tool, the printer
 * settings it takes over and what it says when printing fails. The fixture runs a small report
 * once, moves the current folder to a temporary one because the export folder is relative, and
 * records message boxes through a hook. A test builds the window, gives its viewer the report and
 * acts through the tool bar or the form's own methods. The printer system, the shared setup report
 * and the hooks are global, so whatever a test changes there has to be put back.
 */
#include "report_support.h"

#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_PrintShow.h"
#include "services/PrinterSetup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using report::Viewer;
using services::Frm_PrintShow;

namespace {

// One installed printer, so the tests don't depend on the machine's own. Its default orientation
// is 1; any other name gets 0.
class FakePrinters : public report::PrinterSystem {
public:
    QStringList printerNames() const override { return {QStringLiteral("Receipt")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Receipt"); }
    int defaultOrientation(const QString& name) const override { return name == u"Receipt" ? 1 : 0; }
};

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        keepDir_ = QDir::currentPath();
        QDir::setCurrent(cwd_.path()); // the PDF folder lies under the current folder
        oldBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // PrinterSetupReport() returns a reference to one shared report that the tests overwrite,
        // so its settings are copied here and written back in TearDown.
        keepSetup_ = services::PrinterSetupReport().Printer;
        keepPage_ = services::PrinterSetupReport().PageSettings;
        report_.AddSection(report::SectionType::Detail, QStringLiteral("Detail"))
            .AddLabel(QStringLiteral("l"), QStringLiteral("体检报告 20240001"))
            .Width = 6000;
        // The report is run here, so the viewer is given finished pages and the tests can export
        // or print at once.
        report_.Run();
    }
    void TearDown() override {
        // Done here, before cwd_ is destroyed with the fixture: the temporary folder is then no
        // longer the current one when it is removed.
        QDir::setCurrent(keepDir_);
        ui::SetMsgBoxHook(oldBox_);
        services::PrinterSetupReport().Printer = keepSetup_;
        services::PrinterSetupReport().PageSettings = keepPage_;
        // Drops the fake printer system a test may have installed, so that it doesn't outlive the
        // test.
        report::SetPrinterSystem(nullptr);
    }
    // Clicks the button the tool bar made for the action, as a user would, instead of triggering
    // the action. The ASSERT ends only this helper: after a missing button the calling test goes
    // on.
    static void click(Frm_PrintShow& f, QAction* tool) {
        QWidget* button = f.ARV()->ToolBar()->widgetForAction(tool);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir cwd_;
    QString keepDir_;
    report::Report report_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook oldBox_;
    report::PrinterSettings keepSetup_;
    report::PageSettings keepPage_;
};

TEST_F(Preview, TheToolBarCarriesTheChineseCaptionsAndTips) {
    Frm_PrintShow f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("打印预览"));
    Viewer* v = f.ARV();
    // Positions count from 0, so the standard tools are 0 to 20 and an added one comes at 21.
    EXPECT_EQ(v->Tools().size(), 21);
    EXPECT_FALSE(v->Tool(0)->isVisible());
    EXPECT_EQ(v->Tool(2)->text(), QStringLiteral("&P打印"));
    EXPECT_EQ(v->Tool(2)->toolTip(), QStringLiteral("打印"));
    // Visibility here is the action's own setting, so it can be checked although the form is not
    // shown.
    for (int i = 4; i <= 7; ++i)
        EXPECT_FALSE(v->Tool(i)->isVisible()) << i;
    const struct {
        int position;
        const char* tip;
    } tips[] = {{8, "单页显视"}, {9, "多页显视"}, {11, "缩小"}, {12, "放大"},
                {15, "上页"},    {16, "下页"},    {19, "后退"}, {20, "前进"}};
    for (const auto& t : tips) {
        EXPECT_EQ(v->Tool(t.position)->toolTip(), QString::fromUtf8(t.tip)) << t.position;
        EXPECT_TRUE(v->Tool(t.position)->isVisible()) << t.position;
    }
    EXPECT_EQ(v->Tool(19)->text(), QStringLiteral("&B后退"));
    EXPECT_EQ(v->Tool(20)->text(), QStringLiteral("&O前进"));
    // Turning the export off adds nothing: the count stays at 21.
    f.SetExportPDF(false);
    EXPECT_EQ(v->Tools().size(), 21); // no PDF tool
    EXPECT_FALSE(f.ExportPDF());
}

// The captions' access keys stay access keys: each button carries its caption with the "&" (the letter
// underlined and Alt with it a shortcut), not the letter as plain text.
TEST_F(Preview, TheToolCaptionsKeepTheirAccessKeys) {
    Frm_PrintShow f;
    f.SetExportPDF(true);
    const struct {
        int position;
        const char* caption;
    } tools[] = {{2, "&P打印"}, {19, "&B后退"}, {20, "&O前进"}, {21, "&F导出"}};
    for (const auto& t : tools) {
        // The caption is read from the button and not from the action, because the two can differ;
        // the button's text is what the user sees.
        auto* button =
            qobject_cast<QToolButton*>(f.ARV()->ToolBar()->widgetForAction(f.ARV()->Tool(t.position)));
        ASSERT_TRUE(button) << t.position;
        EXPECT_EQ(button->text(), QString::fromUtf8(t.caption)) << t.position;
    }
}

// Goes the whole way from the tool button to the file: the export folder is made under the current
// folder, the name gets ".pdf", and the closing message gives the relative path.
TEST_F(Preview, ThePdfToolWritesTheShownPagesIntoExportPdf) {
    Frm_PrintShow f;
    f.ARV()->SetReport(&report_);
    f.SetExportPDF(true);
    f.SetExportName(QStringLiteral("20240001"));
    QAction* tool = f.ARV()->Tool(21);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->data().toInt(), 5003);
    EXPECT_EQ(tool->toolTip(), QStringLiteral("导出PDF"));
    EXPECT_EQ(tool->text(), QStringLiteral("&F导出"));
    // The click goes to a real button, so the form has to be on screen first.
    f.show();
    click(f, tool);
    const QString file = cwd_.filePath(QStringLiteral("Export_PDF/20240001.pdf"));
    ASSERT_TRUE(QFile::exists(file)); // the folder was made
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("导出PDF格式文件完成!\n\rExport_PDF/20240001.pdf"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("打印预览"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    // The content is checked only where the text extraction tool is at hand. The expected text has
    // no blank although the label has one, as the comparison works on text with its blanks
    // squeezed out.
    if (reporttest::havePdfToText()) {
        EXPECT_TRUE(
            reporttest::squeezed(reporttest::pdfText(file)).contains(QStringLiteral("体检报告20240001")));
    }
}

// Refuses separators of both kinds, an absolute path and two dots in a row. "x..y" would stay in
// the folder but is refused too, so the rule is about the characters in the name, not about where
// the path would end up.
TEST_F(Preview, ANameThatLeavesTheFolderIsRefused) {
    for (const char* name : {"../evil", "a/b", "..\\evil", "x..y", "/tmp/abs"}) {
        messages_.clear();
        Frm_PrintShow f;
        f.ARV()->SetReport(&report_);
        f.SetExportPDF(true);
        f.SetExportName(QString::fromUtf8(name));
        EXPECT_FALSE(f.ExportPdfFile()) << name;
        ASSERT_EQ(messages_.size(), 1u) << name;
        EXPECT_EQ(messages_[0].title, QStringLiteral("Error Exporting Document"));
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("52 - "))) << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].buttons, ui::Buttons::Ok);
    }
    // The refusal comes before anything is created: not even the export folder may exist
    // afterwards.
    EXPECT_FALSE(QFile::exists(cwd_.filePath(QStringLiteral("evil.pdf"))));
    EXPECT_FALSE(QDir(cwd_.filePath(QStringLiteral("Export_PDF"))).exists());
}

// An empty name is not refused; only the extension is left, so the file is called ".pdf".
TEST_F(Preview, AnEmptyNameGivesDotPdf) {
    Frm_PrintShow f;
    f.ARV()->SetReport(&report_);
    f.SetExportPDF(true);
    EXPECT_TRUE(f.ExportPdfFile());
    EXPECT_TRUE(QFile::exists(cwd_.filePath(QStringLiteral("Export_PDF/.pdf"))));
}

// SetExportPDF doesn't look for a tool it added earlier: two calls make 21 + 2 = 23 tools, with
// the same data at positions 21 and 22.
TEST_F(Preview, SettingThePdfToolTwiceAddsTwoTools) {
    Frm_PrintShow f;
    f.SetExportPDF(true);
    f.SetExportPDF(true);
    EXPECT_EQ(f.ARV()->Tools().size(), 23);
    EXPECT_EQ(f.ARV()->Tool(21)->data().toInt(), 5003);
    EXPECT_EQ(f.ARV()->Tool(22)->data().toInt(), 5003);
}

TEST_F(Preview, TheViewerTakesTheSharedPrinterSettings) {
    report::SetPrinterSystem(std::make_unique<FakePrinters>());
    report::Report& setup = services::PrinterSetupReport();
    // The values are, in order, device name, orientation, paper size, width and height. They are
    // set before the form is built, and the form's viewer has them without being shown.
    setup.Printer = {QStringLiteral("Receipt"), 2, 256, 17576, 7368};
    // Before a preview exists the answer is the printer's own default, 1 from the fake; once the
    // form is built it is 2, the orientation from the shared settings.
    EXPECT_EQ(services::GetPrinterOrientation(QStringLiteral("Receipt")), 1);
    Frm_PrintShow f;
    EXPECT_EQ(f.ARV()->Printer.DeviceName, QStringLiteral("Receipt"));
    EXPECT_EQ(f.ARV()->Printer.Orientation, 2);
    EXPECT_EQ(f.ARV()->Printer.PaperSize, 256);
    EXPECT_EQ(f.ARV()->Printer.PaperWidth, 17576);
    EXPECT_EQ(f.ARV()->Printer.PaperHeight, 7368);
    EXPECT_EQ(services::GetPrinterOrientation(QStringLiteral("Receipt")), 2);
}

// 打印 in the preview that finds no printer, or whose printer cannot be started, says so as every other print
// says it, titled by the preview; one that goes out says nothing.
TEST_F(Preview, APrintWithoutAPrinterOrThatFailsIsTold) {
    class NoPrinters : public report::PrinterSystem {
    public:
        QStringList printerNames() const override { return {}; }
        QString defaultPrinterName() const override { return {}; }
    };
    // Both error texts point to the same place in the settings, so the phrase is shared between
    // the two rows.
    const QString setUp = QStringLiteral("“系统设置 → 打印机设置”");
    QTemporaryDir out;
    // The rows differ in whether a printer is installed and where its output goes. Since the
    // output is a PDF file, a folder that doesn't exist makes the printer fail to start, and a
    // good path stands for a printed page.
    const struct {
        const char* what;
        bool printers;
        QString file; // where the chosen printer writes
        QString told; // empty: nothing
    } cases[] = {
        {"no printer installed", false, out.filePath(QStringLiteral("a.pdf")),
         QStringLiteral(
             "错误！\n\r482  找不到打印机“Receipt”，没有打印！\n\r这台电脑上没有可用的打印机。请先安装"
             "打印机，再在") +
             setUp + QStringLiteral("中选定它。")},
        {"the printer cannot start", true, out.filePath(QStringLiteral("no such folder/a.pdf")),
         QStringLiteral(
             "错误！\n\r482  打印机“Receipt”无法启动，没有打印！\n\r请检查打印机是否开着、连接是否正常，"
             "或在") +
             setUp + QStringLiteral("中另选一台打印机。")},
        {"printed", true, out.filePath(QStringLiteral("b.pdf")), {}},
    };
    // Set before the forms are built, so that each viewer takes the name over; the messages name
    // this printer even when none is installed.
    services::PrinterSetupReport().Printer.DeviceName = QStringLiteral("Receipt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.printers)
            report::SetPrinterSystem(std::make_unique<FakePrinters>());
        else
            report::SetPrinterSystem(std::make_unique<NoPrinters>());
        Frm_PrintShow f;
        f.ARV()->SetReport(&report_);
        f.show();
        // Takes the place of the system's print dialog. It turns the printer's output into a file,
        // so no paper or device is needed, and returns true as if the user had accepted.
        auto old = Viewer::SetPrintDialogHook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(c.file);
            return true;
        });
        messages_.clear();
        click(f, f.ARV()->Tool(Viewer::ToolPrint));
        // Taken out before the checks, since a failing ASSERT leaves the test at once and would
        // leave behind a hook that refers to this loop's variables.
        Viewer::SetPrintDialogHook(old);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages_.empty());
            EXPECT_TRUE(QFile::exists(c.file));
            continue;
        }
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, c.told);
        EXPECT_EQ(messages_[0].title, QStringLiteral("打印预览"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    }
}

// ShowReport applies the shared page settings, runs the report and shows the preview. The hook is
// called with the prepared form, so the test can inspect it without anyone having to close a
// window.
TEST_F(Preview, APrintRoutineShowsItsRunReportModally) {
    report::Report& setup = services::PrinterSetupReport();
    setup.PageSettings = {0, 500, 600, 700, 800};
    report::Report rpt;
    rpt.AddSection(report::SectionType::Detail, QStringLiteral("Detail"))
        .AddLabel(QStringLiteral("l"), QStringLiteral("收据"));
    int shown = 0;
    auto old = Frm_PrintShow::SetShowHook([&](Frm_PrintShow& f) {
        ++shown;
        EXPECT_EQ(f.ARV()->PageCount(), 1);
        // The same address, not just equal pages: the viewer shows the report's own document, so
        // the report has to live as long as the preview.
        EXPECT_EQ(f.ARV()->Pages(), &rpt.Pages());
        EXPECT_TRUE(f.ExportPDF());
        EXPECT_EQ(f.ExportName(), QStringLiteral("20240002"));
    });
    const QString name = QStringLiteral("20240002");
    // The name is passed by pointer; with one given, the form has its PDF tool on and uses it as
    // the file name.
    Frm_PrintShow::ShowReport(rpt, nullptr, &name);
    Frm_PrintShow::SetShowHook(old);
    // Makes sure the hook ran, as the checks inside it would otherwise be skipped without a
    // failure.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rpt.PageSettings.LeftMargin, 500); // the shared settings were applied before the run
    // The label has no position of its own, so it lands on the corner of the margins: 500 from the
    // left and 600 from the top, the second and third values set above.
    EXPECT_EQ(std::get<report::Document::Text>(rpt.Pages().page(0).items[0]).rect.topLeft(),
              QPointF(500, 600));
}

} // namespace
