// The examination report and its front page from the result entry window, on every engine, on the demo
// examination 2603: the preview with its fields, lines and PDF text, the number asked for and taken as typed,
// no report without examined lines, and the front page without the PDF tool.
#include "services/report_support.h"
#include "support/TestDb.h"

#include "database/Provision.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckReport.h"
#include "results/Frm_CheckJL.h"
#include "services/Frm_PrintShow.h"
#include "shell/Mdl_Main.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>

using results::CheckReport;
using results::Frm_CheckJL;
using shell::App;

namespace {

// Kept to the exact characters, CR LF included, because the tests compare the whole prompt.
const QString kPrompt = QStringLiteral("请输入体检单号\r\n体检收费单号可在中查找");

// Gives each test a demo database of its own, so a test may change or spoil examination 2603
// freely. Message box, input box and preview are all replaced by hooks, which lets a button click
// run to its end without a user and leaves the outcome in messages_, inputs_ and shown_.
class CheckReportTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        fresh_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Demo);
        App() = shell::ProcessValues();
        App().CnServer = fresh_->connect();
        // The demo dates its examination some days before the day it is made: here a known day.
        App().CnServer->Execute(
            QStringLiteral("UPDATE fz_med_out SET check_time = '2026-01-12' WHERE out_id = '2603'"));
        // The report shows this day in two forms, 2026-01-12 and 2026年01月12日, so the expected
        // texts below depend on it.
        App().CnServer->Execute(QStringLiteral(
            "UPDATE fz_ch_CheckTable SET payout_time = '2026-01-12 16:30:00' WHERE out_id = '2603'"));
        App().AppPath = dir_.path();
        App().ManageName = QStringLiteral("示范");
        App().SysManId = QStringLiteral("6385");
        // The report prints this as its print time, and the corporation values below appear in the
        // header of the report or on the front page. Changing one means changing the expected
        // texts too.
        App().ServerDateTime = QStringLiteral("2026-03-01 08:00:00");
        App().CorpName = QStringLiteral("康宁体检中心");
        App().CorpCaption = QStringLiteral("康宁");
        App().CorpTel = QStringLiteral("12345");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // The layouts are copied beneath the temporary application path, so a test can rewrite or
        // delete one without touching the source tree.
        QDir(dir_.path()).mkpath(QStringLiteral("AReport"));
        for (const QString& f : {QStringLiteral("体检报告.rpx"), QStringLiteral("体检报告首页.rpx")})
            QFile::copy(QStringLiteral(CHECK_SOURCE_DIR "/resources/files/AReport/") + f,
                        dir_.filePath(QStringLiteral("AReport/") + f));
        previousBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // Answers with whatever typed_ holds at that moment. An empty or blank text stands for a
        // cancelled box.
        previousInput_ = ui::SetInputBoxHook([this](const ui::Input& in) {
            inputs_.push_back(in);
            return typed_;
        });
        // Runs in place of showing the preview. What the tests need is copied into a Shown at
        // once, because they look at it after the click has returned.
        previousShow_ = services::Frm_PrintShow::SetShowHook([this](services::Frm_PrintShow& f) {
            Shown s;
            s.exportPdf = f.ExportPDF();
            s.exportName = f.ExportName();
            // Without a report the entry is still added, with its defaults, so the number of
            // entries is the number of previews opened.
            if (report::Report* r = f.ARV()->ReportSource()) {
                for (const auto& section : r->Sections())
                    for (const auto& c : section->Controls())
                        s.texts.insert(section->Name + u'/' + c->Name, c->Text);
                // A report without a recordset leaves rows at -1, which keeps it apart from one
                // bound to no rows, where rows is 0.
                if (db::Recordset* rs = r->Recordset()) {
                    s.rows = rs->RecordCount();
                    // A negative index means the record has no item_id column; the loop condition
                    // then ends it at once and items stays empty.
                    const int item = rs->FieldIndex(QStringLiteral("item_id"));
                    for (int i = 0; item >= 0 && i < rs->RecordCount(); ++i)
                        s.items << rs->cell(i, item).toString();
                }
                if (reporttest::havePdfToText()) {
                    const QString pdf = dir_.filePath(QStringLiteral("shown.pdf"));
                    r->ExportPdf(pdf);
                    s.pdf = reporttest::pdfText(pdf);
                    // Removed so that a later preview cannot be read from an old export.
                    QFile::remove(pdf);
                }
            }
            shown_.push_back(s);
        });
        // Created last, when the connection, the process values and the hooks are all in place.
        w_ = std::make_unique<Frm_CheckJL>(nullptr, shell::FrameTraits{});
    }
    // Goes backwards through SetUp: the window while its connection still stands, then the hooks,
    // which capture this fixture and must not outlive it, then App() with its connection, and the
    // database at the end.
    void TearDown() override {
        w_.reset();
        services::Frm_PrintShow::SetShowHook(previousShow_);
        ui::SetInputBoxHook(previousInput_);
        ui::SetMsgBoxHook(previousBox_);
        App() = shell::ProcessValues();
        fresh_.reset();
    }
    // Valid from SetUp until TearDown clears App(), since it dereferences the shared connection.
    db::Connection& cn() { return *App().CnServer; }
    void exec(const char* sql, const QVariantList& params = {}) {
        cn().Execute(QString::fromUtf8(sql), params);
    }
    // Presses the real button, so the test goes through the window's own wiring and not straight
    // to a handler.
    void click(const char* button) { w_->Button(QString::fromLatin1(button))->click(); }

    // What the preview window got: its PDF tool, the report's control texts by "section/control", the
    // bound lines and the text of the pages as a PDF.
    struct Shown {
        bool exportPdf = false;
        QString exportName;
        QMap<QString, QString> texts;
        int rows = -1;
        QStringList items;
        QString pdf;
    };

    std::unique_ptr<testdb::FreshDatabase> fresh_;
    QTemporaryDir dir_;
    std::vector<ui::Message> messages_;
    std::vector<ui::Input> inputs_;
    // Starts out empty, so a test that sets nothing behaves like a user who types nothing.
    QString typed_;
    std::vector<Shown> shown_;
    ui::MsgBoxHook previousBox_;
    ui::InputBoxHook previousInput_;
    services::Frm_PrintShow::ShowHook previousShow_;
    std::unique_ptr<Frm_CheckJL> w_;
};

// Follows one report from the typed number to the printed page: first the controls and bound
// lines, then the text of the PDF.
TEST_P(CheckReportTest, ThePreviewOfTheDemoExaminationHoldsItsFieldsLinesAndPdfTool) {
    // The summary as the window stores it: lines apart by CR alone.
    exec("UPDATE fz_ch_CheckTable SET Check_ZJ = ? WHERE out_id = '2603'",
         {QStringLiteral("第一行结论\r第二行结论")});
    // The blanks around the number are dropped on the way: the export name below is plain 2603.
    typed_ = QStringLiteral(" 2603 ");
    click("CmdPrintShow");
    // Stops here if no preview came, since shown_[0] is read below, and prints the first message
    // as the likely cause.
    ASSERT_EQ(shown_.size(), 1u) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(inputs_.size(), 1u);
    EXPECT_EQ(inputs_[0].prompt, kPrompt);
    EXPECT_EQ(inputs_[0].title, QStringLiteral("检查结果录入"));
    EXPECT_TRUE(inputs_[0].defaultText.isEmpty());

    const Shown& s = shown_[0];
    EXPECT_TRUE(s.exportPdf);
    EXPECT_EQ(s.exportName, QStringLiteral("2603"));
    // The examined lines only, by department, item type and line.
    EXPECT_EQ(s.items, QStringList({"10000001", "10000002", "10000003", "10000004", "10000005", "10000006",
                                    "10000007"}));
    // Each key joins section and control name as the hook stored them. The telephone is two
    // columns joined by a slash, and the summary keeps its bare CR in the control.
    const std::pair<const char*, const char*> fields[] = {
        {"ReportHeader/企业名称", "康宁体检中心"},
        {"ReportHeader/档案号", "3"},
        {"ReportHeader/体检号", "2603"},
        {"ReportHeader/企业字号", "康宁"},
        {"ReportHeader/日期", "2026-01-12"},
        {"ReportHeader/姓名", "张勇"},
        {"ReportHeader/性别", "男"},
        {"ReportHeader/年龄", "45"},
        {"ReportHeader/公司", "市实验中学"},
        {"ReportHeader/条码号", "TJ2603"},
        {"ReportHeader/电话", "0571-8800123/13900000003"},
        {"ReportFooter/操作员", "系统管理员"},
        {"ReportFooter/打印时间", "2026-03-01 08:00:00"},
        {"ReportHeader/TxtCheck_ZJ", "第一行结论\r第二行结论"},
        {"ReportHeader/主检", "张医生"},
        {"ReportHeader/专家签字", ""},
        {"ReportFooter/报告日期", "2026年01月12日"},
    };
    for (const auto& [key, expected] : fields)
        EXPECT_EQ(s.texts.value(QString::fromUtf8(key)), QString::fromUtf8(expected)) << key;
    EXPECT_TRUE(s.texts.value(QStringLiteral("ReportHeader/TxtCheck_JY"))
                    .startsWith(QStringLiteral("【　高血压　】\n")));

    // Skips just the PDF part; the checks on the fields above have already run by then.
    if (!reporttest::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    // The parts are written without blanks because the squeezed text runs neighbouring cells
    // together: item, value, unit, range and verdict become 收缩压152mmHg90-139偏高.
    const QString flat = reporttest::squeezed(s.pdf);
    for (const char* part : {"张勇", "体检号：2603", "收缩压152mmHg90-139偏高", "血红蛋白115g/L120-160偏低",
                             "报告日期：2026年01月12日", "内科检查医生：张医生", "检验科检查医生：李护士"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(part))) << part << "\n" << s.pdf.toStdString();
    // The unexamined line is not printed; the summary's two lines stay two.
    EXPECT_FALSE(flat.contains(QStringLiteral("前列腺特异抗原")));
    // Goes line by line, because squeezing the whole text would join the two summary lines and
    // hide whether the CR broke them on the page.
    for (const QString& line : s.pdf.split(u'\n'))
        EXPECT_FALSE(reporttest::squeezed(line).contains(QStringLiteral("第一行结论第二行结论")))
            << line.toStdString();
}

// The number of the examinee on screen takes the place of the input box; typed_ is empty here, so
// asking would have led to no report.
TEST_P(CheckReportTest, WithAnExamineeOnScreenNoNumberIsAskedAndANullOperatorPrintsEmpty) {
    exec("UPDATE fz_ch_CheckTable SET payout_oper = NULL WHERE out_id = '2603'");
    w_->mOut_id = QStringLiteral("2603");
    click("CmdPrintShow");
    EXPECT_TRUE(inputs_.empty());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].texts.value(QStringLiteral("ReportFooter/操作员")), QString());
    EXPECT_EQ(shown_[0].texts.value(QStringLiteral("ReportHeader/姓名")), QStringLiteral("张勇"));
}

// A line counts as examined while its check_flag is '1'. Turning those of 2603 to '2' leaves the
// examination in place but without a line to print.
TEST_P(CheckReportTest, NoExaminedLineGivesNoReport) {
    // Not opened yet; opened with nothing examined; no such number. The print command says the same.
    exec("UPDATE fz_ch_checkTable_Ledger SET check_flag = '2' WHERE out_id = '2603' AND check_flag = '1'");
    for (const char* number : {"2602", "2603", "99"})
        for (const char* button : {"CmdPrintShow", "CmdPrint"}) {
            // Cleared for each press, so the count of one below belongs to this number and this
            // button.
            messages_.clear();
            typed_ = QString::fromLatin1(number);
            click(button);
            ASSERT_EQ(messages_.size(), 1u) << number << button;
            EXPECT_EQ(messages_[0].text, QStringLiteral("检查报告没有记录"));
            EXPECT_EQ(messages_[0].title, QStringLiteral("打印提示"));
            EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        }
    EXPECT_TRUE(shown_.empty());
}

// Outer blanks are dropped, as the preview test shows, but nothing else is tidied: "26 03" keeps
// its inner blank and the full-width digits are not turned into 2603.
TEST_P(CheckReportTest, ATypedNumberIsTakenAsItStandsAndOneThatNamesNoExaminationFindsNoRow) {
    // Cancel or nothing typed: silence.
    for (const char* button : {"CmdPrintShow", "CmdPrint", "CmdPrintSY"}) {
        typed_ = QStringLiteral("  ");
        click(button);
    }
    // One prompt for each of the three buttons: the number is asked for first, and the blank
    // answer then ends the command.
    EXPECT_EQ(inputs_.size(), 3u);
    for (const ui::Input& in : inputs_)
        EXPECT_EQ(in.prompt, kPrompt);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(shown_.empty());
    // Not digits: bound as typed, so no examination matches. The report says it has no lines; the front page
    // previews an empty record.
    for (const char* typed : {"2603' OR '1'='1", "26 03", "2603;", "-2603", "２６０３", "abc",
                              "123456789012345678901234567890"}) {
        SCOPED_TRACE(typed);
        typed_ = QString::fromUtf8(typed);
        for (const char* button : {"CmdPrintShow", "CmdPrint"}) {
            messages_.clear();
            click(button);
            ASSERT_EQ(messages_.size(), 1u) << button;
            EXPECT_EQ(messages_[0].text, QStringLiteral("检查报告没有记录"));
            EXPECT_EQ(messages_[0].title, QStringLiteral("打印提示"));
            EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        }
        // Checked before the front page is asked for, so the one preview counted below can come
        // from that button alone.
        EXPECT_TRUE(shown_.empty());
        messages_.clear();
        click("CmdPrintSY");
        EXPECT_TRUE(messages_.empty());
        ASSERT_EQ(shown_.size(), 1u);
        // 0 and not -1: the front page did get a recordset, and it holds no row for this number.
        EXPECT_EQ(shown_[0].rows, 0);
        EXPECT_FALSE(shown_[0].exportPdf);
        shown_.clear();
    }
}

TEST_P(CheckReportTest, AMissingLayoutOrFieldStopsTheReport) {
    typed_ = QStringLiteral("2603");
    // A field the layout lacks.
    QFile f(dir_.filePath(QStringLiteral("AReport/体检报告.rpx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString layout = QString::fromUtf8(f.readAll());
    f.close();
    // Renames one control in the layout. The report looks its fields up by name, so filling 主检 now
    // fails.
    layout.replace(QStringLiteral("name=\"主检\""), QStringLiteral("name=\"主检医生\""));
    // Truncated, so the changed text replaces the layout completely.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(layout.toUtf8());
    f.close();
    click("CmdPrintShow");
    ASSERT_EQ(messages_.size(), 1u);
    // Just the start is compared, up to the number that tells the two failures apart: 3265 for the
    // missing field, 75 further down for the missing file.
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r3265  ")))
        << messages_[0].text.toStdString();
    // No layout at all.
    QFile::remove(dir_.filePath(QStringLiteral("AReport/体检报告.rpx")));
    // Emptied so that messages_[0] below is the message of the second attempt.
    messages_.clear();
    click("CmdPrintShow");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r75  ")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(shown_.empty());
}

// Unlike the report, the front page opens whatever it finds: with a row, without one, and without
// its layout file.
TEST_P(CheckReportTest, TheFrontPageIsPreviewedWithoutThePdfTool) {
    typed_ = QStringLiteral("2603");
    click("CmdPrintSY");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(inputs_.size(), 1u);
    EXPECT_FALSE(shown_[0].exportPdf);
    EXPECT_TRUE(shown_[0].exportName.isEmpty());
    EXPECT_EQ(shown_[0].rows, 1);
    EXPECT_EQ(shown_[0].texts.value(QStringLiteral("Detail/企业名称")), QStringLiteral("康宁体检中心"));
    EXPECT_EQ(shown_[0].texts.value(QStringLiteral("PageFooter/企业电话")), QStringLiteral("12345"));
    // A condition and not a skip, because the steps after it do not need the PDF text and must
    // still run.
    if (reporttest::havePdfToText()) {
        const QString flat = reporttest::squeezed(shown_[0].pdf);
        EXPECT_TRUE(flat.contains(QStringLiteral("张勇"))) << shown_[0].pdf.toStdString();
        EXPECT_TRUE(flat.contains(QStringLiteral("2026-01-12")));
    }
    // A number of no order still opens the preview, over no row.
    typed_ = QStringLiteral("99");
    click("CmdPrintSY");
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].rows, 0);
    // Its layout's failures are passed over: without the file the preview still opens.
    QFile::remove(dir_.filePath(QStringLiteral("AReport/体检报告首页.rpx")));
    typed_ = QStringLiteral("2603");
    click("CmdPrintSY");
    // Counts this preview alone, without looking into it, since no layout was there to load.
    EXPECT_EQ(shown_.size(), 3u);
    EXPECT_TRUE(messages_.empty());
}

// Calls Read directly, so no window or layout plays a part. The columns are QVariant so that Null
// and empty text can be told apart going in. Both must count as no number, and so must a lone
// blank: " " with "139 " gives "139", without slash or trailing blank.
TEST_P(CheckReportTest, TheTwoTelephonesAreJoinedOnlyBetweenTwoNumbers) {
    const struct {
        QVariant tel, move;
        const char* joined;
    } cases[] = {
        {QStringLiteral("0571-1"), QStringLiteral("139"), "0571-1/139"},
        {QStringLiteral("0571-1"), QStringLiteral(""), "0571-1"},
        {QStringLiteral("0571-1"), QVariant(), "0571-1"},
        {QStringLiteral(""), QStringLiteral("139"), "139"},
        {QVariant(), QStringLiteral("139"), "139"},
        {QStringLiteral(" "), QStringLiteral("139 "), "139"},
        {QVariant(), QVariant(), ""},
    };
    for (const auto& c : cases) {
        exec("UPDATE fz_med_out SET Tel = ?, MoveTel = ? WHERE out_id = '2603'", {c.tel, c.move});
        // A new object for each case, so no row of the case before can be counted.
        results::CheckReportData data;
        CheckReport::Read(cn(), QStringLiteral("2603"), data);
        ASSERT_EQ(data.header.RecordCount(), 1);
        EXPECT_EQ(data.header.Text(QStringLiteral("telMovetel")), QString::fromUtf8(c.joined))
            << c.tel.toString().toStdString() << "|" << c.move.toString().toStdString();
        // The telephones belong to the header; the seven examined lines must come out whatever
        // they hold.
        EXPECT_EQ(data.lines.RecordCount(), 7);
    }
}

// Gzdw wins when it holds more than blanks; otherwise Client_Name is taken, and two Nulls give an
// empty text.
TEST_P(CheckReportTest, TheUnitIsTheWorkUnitElseTheClientOrganisation) {
    const struct {
        QVariant gzdw, client;
        const char* unit;
    } cases[] = {
        {QStringLiteral("机械厂铸造车间"), QStringLiteral("市第一机械厂"), "机械厂铸造车间"},
        {QStringLiteral(""), QStringLiteral("市第一机械厂"), "市第一机械厂"},
        {QStringLiteral("  "), QStringLiteral("市第一机械厂"), "市第一机械厂"},
        {QVariant(), QStringLiteral("市第一机械厂"), "市第一机械厂"},
        {QVariant(), QVariant(), ""},
    };
    for (const auto& c : cases) {
        exec("UPDATE fz_med_out SET Gzdw = ?, Client_Name = ? WHERE out_id = '2603'", {c.gzdw, c.client});
        // The report and the front page are read in different modes, and both must follow the same
        // rule.
        for (const bool frontPage : {false, true}) {
            results::CheckReportData data;
            CheckReport::Read(cn(), QStringLiteral("2603"), data, frontPage);
            ASSERT_EQ(data.header.RecordCount(), 1);
            data.header.MoveFirst();
            EXPECT_EQ(data.header.Text(QStringLiteral("gzdw")), QString::fromUtf8(c.unit))
                << c.gzdw.toString().toStdString() << "|" << frontPage;
        }
    }
    // The report's 单位 shows it.
    typed_ = QStringLiteral("2603");
    // The last case left both columns Null, so this preview prints an empty unit. Once Client_Name
    // is set, the next one prints that name.
    click("CmdPrintShow");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].texts.value(QStringLiteral("ReportHeader/公司")), QString());
    exec("UPDATE fz_med_out SET Client_Name = '市第一机械厂' WHERE out_id = '2603'");
    click("CmdPrintShow");
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].texts.value(QStringLiteral("ReportHeader/公司")), QStringLiteral("市第一机械厂"));
}

} // namespace

// TEST_P merely defines the tests; they run once they are given the engines here, and GetParam()
// in SetUp receives the engine.
CHECK_ON_ENGINES(CheckReportTest);
