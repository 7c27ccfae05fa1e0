/*
 * Checks how printer settings travel: from the [Printer] section of Example.ini into one shared
 * report, from there into the reports that print, and back to the file after the setup dialog. The
 * fixture gives its tests a temporary application folder and a made-up printer system, and puts
 * the process-wide state back afterwards. Dialogs and message boxes are answered by hooks, so no
 * test waits for a user. Other tests take the state of a print queue before and after a job and
 * compare what the user is told. The date text of the printed sheets is checked here as well.
 */
#include "platform/codepage/Codepage.h"
#include "platform/db/Error.h"
#include "platform/profile/Profile.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "services/PrinterSetup.h"
#include "shell/Mdl_Main.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace services;

namespace {

// Installed printers as a test wants them.
class FakePrinters : public report::PrinterSystem {
public:
    explicit FakePrinters(QHash<QString, int> printers) : printers_(std::move(printers)) {}
    QStringList printerNames() const override { return printers_.keys(); }
    // QHash keeps no order, so with several printers the default may be whichever key comes first.
    // A test that depends on the default should install one printer or none.
    QString defaultPrinterName() const override {
        return printers_.isEmpty() ? QString() : printers_.keys().first();
    }
    // A name that is not in the table gives 0, which is neither of the two orientations 1 and 2;
    // the test with the printer "Nowhere" expects that 0.
    int defaultOrientation(const QString& name) const override { return printers_.value(name, 0); }

private:
    // Printer name to its default orientation, 1 upright or 2 landscape. Names are compared with
    // their case.
    QHash<QString, int> printers_;
};

// The shared report, the application path and the printer system outlive a single test, so SetUp
// gives them a known state and TearDown puts the last two back. Tests that install a hook must
// restore it themselves.
class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override {
        keepAppPath_ = shell::App().AppPath;
        shell::App().AppPath = app_.path();
        resetReport();
        // The printer system is handed over by unique_ptr, so a later call replaces and ends this
        // one. "Wide" differs from the other two in being landscape by default.
        report::SetPrinterSystem(
            std::make_unique<FakePrinters>(QHash<QString, int>{{QStringLiteral("HP LaserJet 1020"), 1},
                                                               {QStringLiteral("Epson LQ-1600K"), 1},
                                                               {QStringLiteral("Wide"), 2}}));
    }
    void TearDown() override {
        // Null goes back to the system's own printing, which the test with the absent CUPS socket
        // also uses for that purpose.
        report::SetPrinterSystem(nullptr);
        shell::App().AppPath = keepAppPath_;
    }
    // The name "before" is there to be overwritten: a settings file without documentName must
    // leave the name empty, not as it was. Tests with several cases call this again between them.
    static void resetReport() {
        report::Report& r = PrinterSetupReport();
        r.DocumentName = QStringLiteral("before");
        r.Printer = {};
        r.PageSettings = {};
    }
    // The literals in the source are UTF-8 while the settings file is GB18030, so the text is
    // converted on writing. Truncating drops what an earlier case wrote, and the file is closed on
    // return, before the code under test reads it. The ASSERT leaves only this helper, not the
    // test that called it.
    void writeIni(const char* text) {
        QFile f(app_.filePath(QStringLiteral("Example.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(codepage::toGb18030(QString::fromUtf8(text)));
    }
    // Reads through the program's own reader, so the values compared are those the program would
    // see, not the raw lines of the file.
    QString ini(const char* key) {
        return ReadIniSetting(QStringLiteral("Printer"), QLatin1String(key),
                              app_.filePath(QStringLiteral("Example.ini")));
    }

    // googletest builds a new fixture for each test, so each starts with an empty folder, which is
    // removed with the fixture.
    QTemporaryDir app_;
    QString keepAppPath_;
};

TEST_F(PrinterSetup, TheSettingsFileFillsTheSharedReport) {
    // The cases fix how loose values are read. Trailing text is dropped ("600abc" gives 600, "
    // 11905.5mm" gives 11905.5), and an orientation of 0 or "abc" falls back to 1. Whole numbers
    // round a half to the even side: 8.5 gives 8, 9.5 gives 10. Section and key names ignore case,
    // but a device name must match an installed printer exactly, so "hp laserjet 1020" leaves the
    // device empty.
    const struct {
        const char* ini;
        const char* document;
        const char* device;
        int orientation, paperSize;
        double width, height, left, top, right, bottom;
    } cases[] = {
        {"[Example INI]\r\nUserMode=limit\r\n", "", "", 1, 0, 0, 0, 0, 0, 0, 0},
        {"[Printer]\r\ndocumentName=体检报告\r\nDeviceName=HP LaserJet "
         "1020\r\nOrientation=2\r\nPaperSize=256\r\n"
         "PaperWidth=17576\r\nPaperHeight=7368\r\nLeftMargin=360.5\r\nTopMargin=720\r\nRightMargin="
         "0\r\nBottomMargin=600abc\r\n",
         "体检报告", "HP LaserJet 1020", 2, 256, 17576, 7368, 360.5, 720, 0, 600},
        {"[Printer]\r\nDeviceName=hp laserjet 1020\r\nOrientation=abc\r\nPaperSize=9\r\n", "", "", 1, 9, 0, 0,
         0, 0, 0, 0},
        {"[Printer]\r\nDeviceName=Epson LQ-1600K\r\nOrientation=0\r\nPaperSize=12x\r\nPaperWidth= "
         "11905.5mm\r\n",
         "", "Epson LQ-1600K", 1, 12, 11905.5, 0, 0, 0, 0, 0},
        {"[printer]\r\norientation=2\r\npapersize=8.5\r\n", "", "", 2, 8, 0, 0, 0, 0, 0, 0},
        {"[Printer]\r\nPaperSize=9.5\r\n", "", "", 1, 10, 0, 0, 0, 0, 0, 0},
        {"[Printer]\r\nPaperSize=99999\r\n", "", "", 1, 0, 0, 0, 0, 0, 0, 0}, // beyond a 16-bit code
    };
    for (const auto& c : cases) {
        // Without this a value left by the case before could pass for one that was loaded.
        resetReport();
        writeIni(c.ini);
        LoadPrinterSetup();
        const report::Report& r = PrinterSetupReport();
        EXPECT_EQ(r.DocumentName, QString::fromUtf8(c.document)) << c.ini;
        EXPECT_EQ(r.Printer.DeviceName, QString::fromUtf8(c.device)) << c.ini;
        EXPECT_EQ(r.Printer.Orientation, c.orientation) << c.ini;
        EXPECT_EQ(r.Printer.PaperSize, c.paperSize) << c.ini;
        // Exact comparison of the fractions works because the table uses only whole numbers and
        // halves, which binary floating point holds exactly.
        EXPECT_EQ(r.Printer.PaperWidth, c.width) << c.ini;
        EXPECT_EQ(r.Printer.PaperHeight, c.height) << c.ini;
        EXPECT_EQ(r.PageSettings.LeftMargin, c.left) << c.ini;
        EXPECT_EQ(r.PageSettings.TopMargin, c.top) << c.ini;
        EXPECT_EQ(r.PageSettings.RightMargin, c.right) << c.ini;
        EXPECT_EQ(r.PageSettings.BottomMargin, c.bottom) << c.ini;
    }
}

TEST_F(PrinterSetup, EveryReportTakesTheSharedSettings) {
    writeIni("[Printer]\r\ndocumentName=收据\r\nDeviceName=Epson LQ-1600K\r\nOrientation=2\r\nPaperSize=9\r\n"
             "LeftMargin=300\r\nTopMargin=400\r\nRightMargin=500\r\nBottomMargin=600\r\n");
    LoadPrinterSetup();
    report::Report rpt;
    // Set to the opposite of the file's value, so that the 2 expected below can only come from
    // ApplyPrinterSetup.
    rpt.PageSettings.Orientation = 1;
    ApplyPrinterSetup(rpt);
    EXPECT_EQ(rpt.DocumentName, QStringLiteral("收据"));
    EXPECT_EQ(rpt.Printer.DeviceName, QStringLiteral("Epson LQ-1600K"));
    EXPECT_EQ(rpt.Printer.Orientation, 2);
    // The orientation is kept in two places, the printer and the page settings, and both must
    // follow the shared report.
    EXPECT_EQ(rpt.PageSettings.Orientation, 2);
    EXPECT_EQ(rpt.Printer.PaperSize, 9);
    EXPECT_EQ(rpt.PageSettings.LeftMargin, 300);
    EXPECT_EQ(rpt.PageSettings.TopMargin, 400);
    EXPECT_EQ(rpt.PageSettings.RightMargin, 500);
    EXPECT_EQ(rpt.PageSettings.BottomMargin, 600);
    // Landscape on A4 leaves the printer's own orientation alone.
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("Epson LQ-1600K")), 1);

    // The label has no position of its own, so it lands at the corner of the printable area. That
    // makes its place on the page a direct reading of the left and top margins, 300 and 400.
    rpt.AddSection(report::SectionType::Detail, QStringLiteral("Detail"))
        .AddLabel(QStringLiteral("l"), QStringLiteral("x"));
    rpt.Run();
    const QSizeF paper = rpt.Pages().paperSize();
    EXPECT_GT(paper.width(), paper.height()); // the job is landscape
    // No record set is given, so the detail prints once and its one label is the single item on
    // the page.
    EXPECT_EQ(rpt.Pages().page(0).items.size(), 1u);
    EXPECT_EQ(std::get<report::Document::Text>(rpt.Pages().page(0).items[0]).rect.topLeft(),
              QPointF(300, 400));
}

TEST_F(PrinterSetup, LandscapeOnTheUserPaperTurnsThePrinterOnce) {
    writeIni(
        "[Printer]\r\nDeviceName=HP LaserJet 1020\r\nOrientation=2\r\nPaperSize=256\r\nPaperWidth=17576\r\n"
        "PaperHeight=7368\r\n");
    LoadPrinterSetup();
    // Loading fills the shared report but does not turn the printer; that happens when the
    // settings are applied to a report.
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("HP LaserJet 1020")), 1);
    report::Report first, second;
    ApplyPrinterSetup(first);
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("HP LaserJet 1020")), 2);
    // Applying the settings again must set the orientation to 2 again and not flip it back to 1.
    ApplyPrinterSetup(second);
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("HP LaserJet 1020")), 2);
    // Width and height arrive as the file has them, 17576 by 7368. Turning the printer does not
    // swap them.
    EXPECT_EQ(second.Printer.PaperWidth, 17576);
    EXPECT_EQ(second.Printer.PaperHeight, 7368);
    // The printer's own default, which other programs see, is untouched.
    EXPECT_EQ(report::Printers().defaultOrientation(QStringLiteral("HP LaserJet 1020")), 1);
    // A printer that is not there.
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("Nowhere")), 0);
    EXPECT_FALSE(SetPrinterOrientation(QStringLiteral("Nowhere"), 2));
    // The orientation can also be set back by hand, and "Wide" below still shows its own 2: the
    // setting is kept per printer.
    EXPECT_TRUE(SetPrinterOrientation(QStringLiteral("HP LaserJet 1020"), 1));
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("HP LaserJet 1020")), 1);
    EXPECT_EQ(GetPrinterOrientation(QStringLiteral("Wide")), 2);
}

TEST_F(PrinterSetup, TheSetupCommandWritesTheSectionEvenWhenCancelled) {
    writeIni("[Printer]\r\ndocumentName=by hand\r\n");
    // The hook stands in for the dialog and changes the shared report as a user would. Setting it
    // returns the hook that was there, kept for the end of the test.
    auto old = report::Report::SetPrinterDialogHook([](report::Report& r) {
        r.Printer.DeviceName = QStringLiteral("Wide");
        r.Printer.Orientation = 2;
        r.Printer.PaperSize = 256;
        r.Printer.PaperWidth = 1000; // whatever the dialog showed
        // The left margin comes second in this list and the bottom margin last, as the values read
        // back below show.
        r.PageSettings = {0, 100.25f, 200, 300, 400};
        return false; // cancelled
    });
    PrinterSetupCommand(nullptr);
    EXPECT_EQ(ini("DeviceName"), QStringLiteral("Wide"));
    EXPECT_EQ(ini("Orientation"), QStringLiteral("2"));
    EXPECT_EQ(ini("PaperSize"), QStringLiteral("256"));
    // For paper 256 the command puts in its own size, 17576 by 7368, over the 1000 that the dialog
    // left.
    EXPECT_EQ(ini("PaperWidth"), QStringLiteral("17576"));
    EXPECT_EQ(ini("PaperHeight"), QStringLiteral("7368"));
    EXPECT_EQ(ini("LeftMargin"), QStringLiteral("100.25"));
    EXPECT_EQ(ini("BottomMargin"), QStringLiteral("400"));
    // The document name is not among the settings the command writes: the shared report was given
    // "before" in SetUp, yet the file still says "by hand".
    EXPECT_EQ(ini("documentName"), QStringLiteral("by hand"));
    // The size is corrected in the shared report too, not just in the file, so reports printed
    // later in the same run get it.
    EXPECT_EQ(PrinterSetupReport().Printer.PaperWidth, 17576);

    // Now the dialog is accepted with paper 9. Here the size is taken as the dialog gives it,
    // fractions included, and device and margins stay as the first round left them.
    report::Report::SetPrinterDialogHook([](report::Report& r) {
        r.Printer.PaperSize = 9;
        r.Printer.PaperWidth = 11905.5;
        r.Printer.PaperHeight = 16837.8;
        return true;
    });
    PrinterSetupCommand(nullptr);
    EXPECT_EQ(ini("PaperSize"), QStringLiteral("9"));
    EXPECT_EQ(ini("PaperWidth"), QStringLiteral("11905.5"));
    EXPECT_EQ(ini("PaperHeight"), QStringLiteral("16837.8"));
    // The hook is process-wide and has to be put back. The checks above are EXPECTs, which let the
    // test go on to this line after a failure.
    report::Report::SetPrinterDialogHook(old);

    // Loading the section back gives the same settings.
    PrinterSetupReport().Printer = {};
    // The printer part was emptied just before, so the device and paper found below must have come
    // out of the file.
    LoadPrinterSetup();
    EXPECT_EQ(PrinterSetupReport().Printer.DeviceName, QStringLiteral("Wide"));
    EXPECT_EQ(PrinterSetupReport().Printer.PaperSize, 9);
    EXPECT_EQ(PrinterSetupReport().PageSettings.LeftMargin, 100.25);
}

TEST_F(PrinterSetup, LayoutsLoadFromTheAppPathOrBesideTheProgram) {
    report::Report rpt;
    try {
        // The layout is asked for before the folder AReport exists, and no file of that name is
        // found elsewhere either.
        LoadReportLayout(rpt, QStringLiteral("没有这个.rpx"));
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, 75);
    }
    // QFile::copy does not create folders, so the target folder has to be made first.
    QDir(app_.path()).mkpath(QStringLiteral("AReport"));
    // The copy gets a file name different from the name stored in the layout. The check at the end
    // therefore shows that the report takes its name from the content, not from the file name.
    QFile::copy(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/样例清单.rpx"),
                app_.filePath(QStringLiteral("AReport/清单.rpx")));
    LoadReportLayout(rpt, QStringLiteral("清单.rpx"));
    EXPECT_EQ(rpt.Name, QStringLiteral("样例清单"));
}

// A print with no printer installed names the printer the settings ask for, and where to pick one.
TEST_F(PrinterSetup, APrintWithoutAnyPrinterSaysSoNamingThePrinter) {
    // Replaces the three printers of SetUp by an empty list for this test; TearDown removes it
    // again.
    report::SetPrinterSystem(std::make_unique<FakePrinters>(QHash<QString, int>{}));
    // With no device in the settings the message leaves the quoted name out altogether instead of
    // showing empty quotation marks.
    const struct {
        const char* device;
        const char* told;
    } cases[] = {
        {"", "找不到打印机，没有打印！\n\r这台电脑上没有可用的打印机。请先安装打印机，再在“系统设置 → "
             "打印机设置”中选定它。"},
        {"HP LaserJet 1020", "找不到打印机“HP LaserJet 1020”，没有打印！\n\r这台电脑上没有可用的打印机。请先"
                             "安装打印机，再在“系统设置 → 打印机设置”中选定它。"},
    };
    for (const auto& c : cases) {
        report::Report r;
        r.Printer.DeviceName = QString::fromUtf8(c.device);
        try {
            r.Print();
            // ADD_FAILURE records the failure and goes on, so the other device is still tried.
            // FAIL would leave the test at once.
            ADD_FAILURE() << c.device;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, report::kPrinterError) << c.device;
            EXPECT_EQ(e.Description, QString::fromUtf8(c.told)) << c.device;
        }
    }
}

// With the print service down no printer is listed: the print says the service is not running, never that
// the computer has no printer.
TEST_F(PrinterSetup, APrintWithThePrintServiceDownSaysSoAndNotThatNoPrinterIsInstalled) {
    class ServiceDown : public report::PrinterSystem {
    public:
        QStringList printerNames() const override { return {}; }
        QString defaultPrinterName() const override { return {}; }
        report::QueueAnswer askQueue(const QString&) const override {
            report::QueueAnswer a;
            // The empty printer list looks the same as on a computer without printers; this flag
            // alone lets the print tell the two apart.
            a.serviceRunning = false;
            return a;
        }
    };
    report::SetPrinterSystem(std::make_unique<ServiceDown>());
    report::Report r;
    r.Printer.DeviceName = QStringLiteral("Receipt");
    try {
        r.Print();
        ADD_FAILURE() << "printed";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, report::kPrinterError);
        EXPECT_EQ(e.Description,
                  QStringLiteral("打印服务没有运行，没有打印！\n\r请启动这台电脑的打印服务（CUPS），"
                                 "或请系统管理员检查打印服务器，然后再打印。"));
    }
}

// The same through the print system itself, asking a print service that is not there.
TEST_F(PrinterSetup, APrintToAPrintServiceThatIsNotThereSaysTheServiceIsNotRunning) {
    QTemporaryDir nowhere;
    // CUPS takes a server name that starts with a slash as the path of a local socket. The folder
    // is new and empty, so nothing can answer there, whether or not the computer has a running
    // print service.
    cupsSetServer(QFile::encodeName(nowhere.filePath(QStringLiteral("cups.sock"))).constData());
    report::SetPrinterSystem(nullptr);
    report::Report r;
    try {
        r.Print();
        ADD_FAILURE() << "printed";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, report::kPrinterError);
        // Just the opening is compared; the full wording is held by the test before this one.
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("打印服务没有运行，没有打印！")))
            << e.Description.toStdString();
    }
    // Null returns CUPS to its default server, so that later tests do not ask the socket in the
    // removed folder.
    cupsSetServer(nullptr);
}

// What the print service says of a queue before the job and of the job after it, told with what to do: a
// queue that takes no jobs and a service that is down keep the job back; a stopped queue takes it and holds
// it; a job the service did not take for another reason is told in the service's words.
TEST(PrintService, ARefusedHeldOrUntakenJobIsToldWithWhatToDo) {
    using report::JobAnswer;
    using report::QueueState;
    const QString down =
        QStringLiteral("打印服务没有运行，没有打印！\n\r请启动这台电脑的打印服务（CUPS），或请系统管理员"
                       "检查打印服务器，然后再打印。");
    const QString refusing = QStringLiteral(
        "打印机“收据”现在不接受打印任务，没有打印！\n\r请在打印服务中让它重新接受任务（系统管理员可用 "
        "cupsaccept 命令），然后再打印；或在“系统设置 → 打印机设置”中另选一台打印机。");
    const QString held =
        QStringLiteral("打印机“收据”已停止，打印任务在队列中等待，还没有打出来！\n\r请检查打印机是否卡纸、缺"
                       "纸、开着并连接正常，排除后"
                       "在打印服务中恢复它（系统管理员可用 cupsenable "
                       "命令），任务会接着打出来，不必再打印一次。要改用别的打印机，"
                       "请先在打印服务中取消这个任务，再在“系统设置 → 打印机设置”中另选一台打印机。");
    const QString untaken = QStringLiteral(
        "打印服务没有接受打印机“收据”的打印任务，没有打印！（Forbidden）\n\r请检查这台打印机在打印服务中"
        "的状态后再打印，或在“系统设置 → 打印机设置”中另选一台打印机。");
    const QString gone = QStringLiteral(
        "打印服务中已没有打印机“收据”（它已被删除或改名），没有打印！\n\r请另选一台打印机再打印，常用的打印机"
        "可在“系统设置 → 打印机设置”中选定；仍要用这台打印机，请系统管理员在打印服务中重新添加它。");
    // A state built with no changes is the good one: service running, queue listed, accepting jobs
    // and not stopped. Each state below alters one field, except the one that is both stopped and
    // rejecting.
    const QueueState ready;
    QueueState off;
    off.serviceRunning = false;
    QueueState rejecting;
    rejecting.accepting = false;
    QueueState stopped;
    stopped.stopped = true;
    QueueState stoppedRejecting = stopped;
    stoppedRejecting.accepting = false;
    QueueState deleted;
    deleted.listed = false;
    const JobAnswer taken;
    // The first member says whether the service took the job, the second gives its reason. The
    // reason appears in the message for an untaken job, between the full-width brackets.
    const JobAnswer refused{false, QStringLiteral("Forbidden")};
    // What CUPS says of a job for a queue it no longer has.
    const JobAnswer noQueue{false, QStringLiteral("No such file or directory")};
    // The rows also settle which message wins. A queue both stopped and rejecting is told as
    // rejecting, since the job does not go in at all. A service that went down after the job was
    // refused is reported, but after the job was taken it is not. A deleted queue is told as gone,
    // even when the job had been taken.
    const struct {
        const char* what;
        QueueState before;
        JobAnswer job;
        QueueState after;
        QString toldBefore; // empty: the job goes out
        QString toldAfter;  // empty: nothing to tell
    } cases[] = {
        {"a ready queue", ready, taken, ready, {}, {}},
        {"the service down", off, taken, off, down, {}},
        {"a queue taking no jobs", rejecting, taken, rejecting, refusing, {}},
        {"a stopped queue taking no jobs", stoppedRejecting, taken, stoppedRejecting, refusing, {}},
        {"a stopped queue", stopped, taken, stopped, {}, held},
        {"a queue stopped as the job went in", ready, taken, stopped, {}, held},
        {"the service stopped while the dialog was open", ready, refused, off, {}, down},
        {"the queue closed while the dialog was open", ready, refused, rejecting, {}, refusing},
        {"the service said no", ready, refused, ready, {}, untaken},
        {"the queue deleted while the dialog was open", deleted, noQueue, deleted, gone, {}},
        {"the queue deleted as the job went in", ready, noQueue, deleted, {}, gone},
        {"the queue deleted once it had taken the job", ready, taken, deleted, {}, gone},
        {"the service stopped once it had taken the job", ready, taken, off, {}, {}},
    };
    const QString name = QStringLiteral("收据");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<db::Error> before = report::RefusalBefore(name, c.before);
        // No error is compared as an empty text, which is how the table writes "nothing to tell".
        EXPECT_EQ(before ? before->Description : QString(), c.toldBefore);
        if (before) EXPECT_EQ(before->Number, report::kPrinterError);
        // A job refused beforehand is never sent, so there is no outcome to ask about. In those
        // rows the job and the later state are not used.
        if (before) continue;
        const std::optional<db::Error> after = report::RefusalAfter(name, c.job, c.after);
        EXPECT_EQ(after ? after->Description : QString(), c.toldAfter);
        if (after) EXPECT_EQ(after->Number, report::kPrinterError);
    }
}

// A queue is known as the print service gives its attributes: CUPS gives each as text, the queue's state as
// the number IPP gives it ("3" idle, "4" printing, "5" stopped). Only a stopped queue holds the job; a
// queue the service no longer has is known as gone, whatever else.
TEST(PrintService, AQueueIsKnownFromTheAttributesAsTheServiceGivesThem) {
    // Gives one prepared answer for whatever queue is asked about, so that queueState of the base
    // class does the reading of the attributes.
    class OneQueue : public report::PrinterSystem {
    public:
        explicit OneQueue(report::QueueAnswer answer) : answer_(std::move(answer)) {}
        report::QueueAnswer askQueue(const QString&) const override { return answer_; }

    private:
        report::QueueAnswer answer_;
    };
    // The defaults describe a queue that is listed on a running service; the last two rows of the
    // table switch one of them off.
    const auto answer = [](QHash<QByteArray, QByteArray> options, bool listed = true, bool running = true) {
        report::QueueAnswer a;
        a.serviceRunning = running;
        a.listed = listed;
        a.options = std::move(options);
        return a;
    };
    // Missing attributes count in the queue's favour: with none given it is accepting and not
    // stopped. This also holds for the deleted queue and the service that is down, where the other
    // two flags carry the news.
    const struct {
        const char* what;
        report::QueueAnswer answer;
        bool running, listed, accepting, stopped;
    } cases[] = {
        {"idle", answer({{"printer-state", "3"}, {"printer-is-accepting-jobs", "true"}}), true, true, true,
         false},
        {"printing", answer({{"printer-state", "4"}, {"printer-is-accepting-jobs", "true"}}), true, true,
         true, false},
        {"stopped", answer({{"printer-state", "5"}, {"printer-is-accepting-jobs", "true"}}), true, true, true,
         true},
        {"stopped, taking no jobs", answer({{"printer-state", "5"}, {"printer-is-accepting-jobs", "false"}}),
         true, true, false, true},
        {"idle, taking no jobs", answer({{"printer-state", "3"}, {"printer-is-accepting-jobs", "false"}}),
         true, true, false, false},
        {"no attributes given", answer({}), true, true, true, false},
        {"deleted", answer({}, false), true, false, true, false},
        {"the service down", answer({}, true, false), false, true, true, false},
    };
    const QString name = QStringLiteral("收据");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        report::SetPrinterSystem(std::make_unique<OneQueue>(c.answer));
        const report::QueueState state = report::Printers().queueState(name);
        // This test has no fixture to clean up after it, so the printer system is put back at
        // once. The state was returned by value and stays valid.
        report::SetPrinterSystem(nullptr);
        EXPECT_EQ(state.serviceRunning, c.running);
        EXPECT_EQ(state.listed, c.listed);
        EXPECT_EQ(state.accepting, c.accepting);
        EXPECT_EQ(state.stopped, c.stopped);
        // A job the queue took is told held exactly when the queue is stopped.
        if (c.running && c.listed && c.accepting) {
            // A default JobAnswer means the job was taken, so the state of the queue alone decides
            // what is told.
            const std::optional<db::Error> after = report::RefusalAfter(name, report::JobAnswer{}, state);
            EXPECT_EQ(after ? after->Description : QString(),
                      c.stopped ? report::JobHeldError(name).Description : QString());
        }
    }
}

// The sheets' date of a stored time: the day of a date or time text, nothing for null, and a text that is no
// date either an error or, where the sheet keeps it, the text itself.
TEST(SheetDate, TheDayOfAStoredTimeOrWhatTheSheetDoesWithAnUndatedText) {
    struct Case {
        QVariant time;
        bool keep;
        QString printed;
    };
    // Blanks around a date are ignored, and a "T" may stand between day and time. A text kept as
    // it is keeps its blanks too: " 明天 " comes back with both. Null gives an empty text whether or
    // not undated texts are kept.
    const Case cases[] = {
        {QStringLiteral("2026-03-01 10:20:30"), false, QStringLiteral("2026-03-01")},
        {QStringLiteral(" 2026-12-31"), false, QStringLiteral("2026-12-31")},
        {QStringLiteral("2026-03-01T10:20:30"), true, QStringLiteral("2026-03-01")},
        {QVariant(), false, QString()},
        {QVariant(), true, QString()},
        {QString(), true, QString()},
        {QStringLiteral(" 明天 "), true, QStringLiteral(" 明天 ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetDate(c.time, c.keep), c.printed) << c.time.toString().toStdString();
    // Besides plain words, a day that the calendar lacks (30 February) and a date without
    // two-digit month and day are refused. Leaving out the second argument asks for the error.
    for (const char* undated : {"明天", "2026-02-30 08:00:00", "2026-3-1"}) {
        try {
            SheetDate(QString::fromUtf8(undated));
            ADD_FAILURE() << "no error for " << undated;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, 13) << undated;
        }
    }
}

} // namespace

namespace {

// On a full disk the setup keeps every old setting and says once why the new ones are not kept.
TEST_F(PrinterSetup, TheSetupCommandOnAFullDiskKeepsTheFileAndTellsTheUser) {
    writeIni("[Printer]\r\nDeviceName=Epson LQ-1600K\r\nOrientation=1\r\n");
    QFile file(app_.filePath(QStringLiteral("Example.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept, not the parsed values, so that even a change of layout or line ends
    // would show.
    const QByteArray before = file.readAll();
    file.close();
    std::vector<ui::Message> messages;
    // The hook writes into a local vector through a reference, so it has to be taken out before
    // the test ends. It answers OK in the user's place.
    auto oldBox = ui::SetMsgBoxHook([&](const ui::Message& m) {
        messages.push_back(m);
        return int(ui::AnswerOk);
    });
    auto oldDialog = report::Report::SetPrinterDialogHook([](report::Report& r) {
        r.Printer.DeviceName = QStringLiteral("Wide");
        r.Printer.Orientation = 2;
        return true;
    });
    {
        // The object lives only in this block, around the command. The hooks are restored and the
        // file is read back after it is gone.
        const testdisk::FullDisk disk(8);
        PrinterSetupCommand(nullptr);
    }
    report::Report::SetPrinterDialogHook(oldDialog);
    ui::SetMsgBoxHook(oldBox);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Example.ini must be the one file listed, so a failed save may not leave a half-written
    // companion beside it.
    EXPECT_EQ(QDir(app_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Example.ini")});
    // One message for the whole section, although several settings failed to be saved. ASSERT,
    // because the lines below read the first element.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("设置未能保存"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("释放磁盘空间"))) << messages[0].text.toStdString();
}

} // namespace
