// The group statistics windows offscreen on every engine: the count report's load defaults, a count with
// the names picked through the client box and exported into a copy of the template, the missing template,
// and the disease charts drawn for a client, for another and for none.
#include "support/DateRangeCheck.h"
#include "support/TestDb.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "platform/chart/GridChart.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/CountReportWindow.h"
#include "reports/DiseaseChartWindow.h"
#include "reports/StatisticsBar.h"
#include "reports/statistics_fixture.h"
#include "shell/Mdl_Main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using shell::App;
using statistics::u8;

namespace {

// The windows take their connection, folder and date from the process-wide App() and show messages
// and files through global hooks. SetUp points all of these at the test's own database and
// temporary folder, and TearDown puts them back so that nothing carries over to the next test.
class StatisticsWindowsTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        statistics::Fill(cn());
        // Starting from default values keeps settings of an earlier test out of this one.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = dir_.path();
        // A fixed server date makes the windows' default dates predictable: a month back from it
        // is 28 February, and the day after it is 1 April.
        App().ServerDate = QStringLiteral("2025-03-31 ");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // The templates are copied below AppPath because one test deletes a template. The folder
        // has to exist first, as QFile::copy does not create it.
        QDir(dir_.path()).mkdir(u8("excel模板"));
        for (const char* file : {"疾病患病统计报表.xlsx", "疾病构成统计模板.xlsx", "疾病统计模板.xlsx"})
            QFile::copy(QStringLiteral(CHECK_SOURCE_RESOURCES) + u8("/excel模板/") + u8(file),
                        dir_.filePath(u8("excel模板/") + u8(file)));
        // The hook notes each message and answers OK at once, since a real modal box would stop
        // the test. The hook it replaces is kept for TearDown.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        QDir(dir_.path()).mkdir(QStringLiteral("copies"));
        xlsx::SetCopyFolder(dir_.filePath(QStringLiteral("copies")));
        // An exported file is only noted here, not opened in another program. Returning true
        // reports the opening as done.
        xlsx::SetOpener([this](const QUrl& url) {
            opened_ << url.toLocalFile();
            return true;
        });
    }
    // The opener and the message hook capture this object, so they must be gone before it is
    // destroyed. App() is reset before the base class tears down, so it no longer holds the server
    // connection by then.
    void TearDown() override {
        xlsx::SetCopyFolder({});
        xlsx::SetOpener({});
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // The client box left with a text, after the row of `chosen` was picked in its drop-down.
    static void pickClient(reports::StatisticsBar* bar, const char* text, const char* chosen = "") {
        // The box settles which client it stands for when it loses focus, and leaves the client's
        // code in its Tag. The signal is emitted by hand, as the box need not have had the focus
        // here. Without it the Tag would not follow the new text.
        controls::KXComboBoxGridA* box = bar->TxtItemId();
        box->setValueIndex(u8(chosen));
        box->setValue(u8(text));
        emit box->LostFocus();
    }
    static void march(reports::StatisticsBar* bar) {
        bar->DTPicker1()->setDate(QDate(2025, 3, 1));
        bar->DTPicker2()->setDate(QDate(2025, 3, 31));
    }
    static QStringList column(grid::FlexGrid* g, const char* key) {
        QStringList out;
        const int c = g->ColIndex(u8(key));
        // The first three rows belong to the grid's heading, so data starts at row 3 and a grid of
        // three rows holds no data.
        for (int r = 3; r < g->Rows(); ++r)
            out << g->TextMatrix(r, c);
        return out;
    }

    QTemporaryDir dir_;
    // The messages in the order they came. A test that expects no box checks that this is empty.
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
    QStringList opened_;
};

TEST_P(StatisticsWindowsTest, TheItemReportCountsWithNamesAndExportsThemIntoACopy) {
    reports::CountReportWindow w(reports::ItemCountConfig(), nullptr, {});
    w.show();
    EXPECT_EQ(w.windowTitle(), u8("团检检查项目统计报表"));
    EXPECT_NE(qobject_cast<controls::KXTreeView*>(w.TreItem()), nullptr);
    // A month back to tomorrow; no count at load, and nothing to export.
    EXPECT_EQ(w.Bar()->DTPicker1()->date(), QDate(2025, 2, 28));
    EXPECT_EQ(w.Bar()->DTPicker2()->date(), QDate(2025, 4, 1));
    // At load the bound is the very date the second box shows. A last day picked by hand gives the
    // day after it instead.
    EXPECT_EQ(w.Range().toBound, u8("2025-04-01"));
    EXPECT_EQ(w.GridData()->Rows(), 3);
    EXPECT_FALSE(w.ContShowName()->isChecked());
    EXPECT_TRUE(w.Bar()->TxtItemId()->Enabled());
    // With no data rows the export is silent: it opens no file and shows no message.
    w.CmdSaveXls_Click();
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(messages_.empty());

    // Enter in a date box moves on without changing the date.
    w.activateWindow();
    // Focus can only be checked in an active window, so the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Bar()->DTPicker1()->setFocus();
    QTest::keyClick(w.Bar()->DTPicker1(), Qt::Key_Return);
    EXPECT_FALSE(w.Bar()->DTPicker1()->hasFocus());
    EXPECT_TRUE(w.Bar()->DTPicker2()->hasFocus());
    EXPECT_EQ(w.Bar()->DTPicker1()->date(), QDate(2025, 2, 28));
    testrange::ExpectDateRange(w.Bar()->DTPicker1(), w.Bar()->DTPicker2());

    // The second client of one name, picked; "010" counts alone.
    march(w.Bar());
    pickClient(w.Bar(), "一厂", "010");
    EXPECT_EQ(w.Bar()->TxtItemId()->Tag(), u8("010"));
    // A partial name chooses nothing: every client is counted.
    pickClient(w.Bar(), "一");
    EXPECT_EQ(w.Bar()->TxtItemId()->Tag(), QString());
    // The full name typed without picking a row takes "01", although "010" bears the same name.
    pickClient(w.Bar(), "一厂");
    EXPECT_EQ(w.Bar()->TxtItemId()->Tag(), u8("01"));
    // The label beside the box ticks it, and unticks it again.
    QTest::mouseClick(w.LabShowName(), Qt::LeftButton);
    EXPECT_TRUE(w.ContShowName()->isChecked());
    QTest::mouseClick(w.LabShowName(), Qt::LeftButton);
    EXPECT_FALSE(w.ContShowName()->isChecked());
    // This third click leaves the box ticked, so the count that follows fetches the names.
    QTest::mouseClick(w.LabShowName(), Qt::LeftButton);
    w.CmdOK_Click();
    // The message text is read only when the assertion fails, so messages_[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(messages_.empty()) << messages_[0].text.toStdString();
    grid::FlexGrid* g = w.GridData();
    // The Tag is "01", and the count takes it as a prefix, so 李四 of client "010" is counted and
    // named along with 张三.
    EXPECT_EQ(column(g, "item_name"), (QStringList{u8("血压"), u8("外科检查")}));
    EXPECT_EQ(column(g, "item_Number"), (QStringList{u8("3"), u8("1")}));
    EXPECT_EQ(column(g, "check_name"), (QStringList{u8("张三、 李四、 张三、 "), u8("李四、 ")}));
    EXPECT_EQ(g->TextMatrix(3, 1), u8(" 1"));

    w.CmdSaveXls_Click();
    ASSERT_EQ(opened_.size(), 1);
    // The file that opens lies in the copy folder, not beside the template.
    EXPECT_EQ(QFileInfo(opened_[0]).absolutePath(), dir_.filePath(QStringLiteral("copies")));
    xlsx::SheetTemplate copy;
    ASSERT_TRUE(copy.Open(opened_[0]));
    // The box for names is ticked, so the sheet has the layout with one row per item. Each row
    // here has a department, so row 5 is already the first heading.
    EXPECT_EQ(copy.Text(4, 1), u8(" 2025检查项目统计报表"));
    EXPECT_EQ(copy.Text(5, 1), u8("内科"));
    EXPECT_EQ(copy.Text(6, 2), u8("血压"));
    EXPECT_EQ(copy.Value(6, 3), QVariant(3.0));
    EXPECT_EQ(copy.Text(6, 4), u8("张三、 李四、 张三、 "));
    EXPECT_EQ(copy.Text(7, 1), u8("外科"));
    EXPECT_EQ(copy.Text(8, 2), u8("外科检查"));
    xlsx::SheetTemplate original;
    ASSERT_TRUE(original.Open(dir_.filePath(u8("excel模板/疾病患病统计报表.xlsx"))));
    EXPECT_FALSE(original.Value(4, 1).isValid());

    // Without the template the export says so and writes nothing.
    QFile::remove(dir_.filePath(u8("excel模板/疾病患病统计报表.xlsx")));
    w.CmdSaveXls_Click();
    // This is the first message of the whole test, and the one opened file is still the earlier
    // export.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, u8("模板文件不存在"));
    EXPECT_EQ(messages_[0].title, u8("文件丢失信息"));
    EXPECT_EQ(opened_.size(), 1);
}

TEST_P(StatisticsWindowsTest, TheDiseaseReportListsADiseaseUnderEachDepartment) {
    reports::CountReportWindow w(reports::DiseaseCountConfig(), nullptr, {});
    w.show();
    EXPECT_EQ(w.windowTitle(), u8("团检主要疾病患病统计报表-按病种"));
    // The two count reports use different tree controls: the item report a KXTreeView, this one a
    // KXTreeViewSp2.
    auto* tree = qobject_cast<controls::KXTreeViewSp2*>(w.TreItem());
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->Checkboxes());
    EXPECT_EQ(tree->Nodes().Count(), 3); // the class and its two diseases
    march(w.Bar());
    pickClient(w.Bar(), "一厂");
    w.CmdOK_Click();
    grid::FlexGrid* g = w.GridData();
    // D1 was recorded by both departments for examination 1, so it gets a row under each. The 外科
    // row counts only that department's own record.
    EXPECT_EQ(column(g, "office_name"), (QStringList{u8("内科"), u8("内科"), u8("外科")}));
    EXPECT_EQ(column(g, "item_name"), (QStringList{u8("高血压"), u8("脂肪肝"), u8("高血压")}));
    EXPECT_EQ(column(g, "item_Number"), (QStringList{u8("2"), u8("1"), u8("1")}));
    // The names were not asked for.
    EXPECT_EQ(column(g, "check_name"), (QStringList{QString(), QString(), QString()}));
    // A range that finds nothing shows seven empty rows.
    w.Bar()->DTPicker1()->setDate(QDate(2025, 4, 2));
    w.CmdOK_Click();
    EXPECT_EQ(g->Rows(), 10);
    w.CmdSaveXls_Click();
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_P(StatisticsWindowsTest, TheTreeFiltersNothingAndNamesComeOnlyForAChosenGroup) {
    struct Case {
        const reports::CountReportConfig* config;
        const char* node;
        QStringList items;
    };
    // Each node is a single item or disease. If the tree filtered the count, "1.A2" would leave
    // only 外科检查 in the list.
    const Case cases[] = {
        {&reports::ItemCountConfig(), "1.A2", {u8("血压"), u8("外科检查")}},
        {&reports::DiseaseCountConfig(), "1.D2", {u8("高血压"), u8("脂肪肝"), u8("高血压")}},
    };
    for (const Case& c : cases) {
        reports::CountReportWindow w(*c.config, nullptr, {});
        w.show();
        march(w.Bar());
        // No client group: every group is counted, and no row gets names.
        w.ContShowName()->setChecked(true);
        pickClient(w.Bar(), "");
        w.CmdOK_Click();
        ASSERT_TRUE(messages_.empty()) << messages_[0].text.toStdString();
        grid::FlexGrid* g = w.GridData();
        EXPECT_EQ(column(g, "item_name"), c.items) << c.config->windowName.toStdString();
        // The names box is ticked, yet the column holds one empty text per row, because names are
        // gathered only for a chosen client.
        EXPECT_EQ(column(g, "check_name"), QStringList(c.items.size(), QString()));
        // A node of the tree, clicked and then counted again: the list stays as it was.
        const QStringList counts = column(g, "item_Number");
        // The click is imitated by selecting the node by its key and emitting the signal. The list
        // is checked right after it and again after a new count, since either could have applied a
        // filter.
        w.TreItem()->SelectedItem(u8(c.node));
        emit w.TreItem()->NodeClick();
        EXPECT_EQ(column(g, "item_name"), c.items);
        w.CmdOK_Click();
        EXPECT_EQ(column(g, "item_name"), c.items);
        EXPECT_EQ(column(g, "item_Number"), counts);
        // A group chosen: its names come.
        pickClient(w.Bar(), "二中");
        w.CmdOK_Click();
        // 二中 is client "02", whose examination 4 has both an A2 line and a D2 record, so the two
        // reports each have 王五 to name.
        EXPECT_FALSE(column(g, "check_name").join(QString()).isEmpty());
    }
}

// The count reports and the charts: 导出 and 关闭 stand 855 twips wide at 120 and 960, side by side; the
// charts' hidden 查询 and 打印 keep their places further on.
// Tab goes from the tree through the bar's conditions and 确定 to the list they fill, in every statistics
// window: the dates, the client, 确定, 显示姓名 where the window has it, then the list.
TEST_P(StatisticsWindowsTest, TabTakesTheConditionsBeforeTheList) {
    reports::CountReportWindow items(reports::ItemCountConfig(), nullptr, {});
    reports::CountReportWindow diseases(reports::DiseaseCountConfig(), nullptr, {});
    reports::DiseaseChartWindow pie(reports::CompositionChartConfig(), nullptr, {});
    reports::DiseaseChartWindow bars(reports::PrevalenceChartConfig(), nullptr, {});
    // The casts give the braced list one pointer type. The windows are of two classes, and the
    // list's type could not be deduced from both.
    for (reports::StatisticsWindow* w :
         {static_cast<reports::StatisticsWindow*>(&items), static_cast<reports::StatisticsWindow*>(&diseases),
          static_cast<reports::StatisticsWindow*>(&pie), static_cast<reports::StatisticsWindow*>(&bars)}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        reports::StatisticsBar* bar = w->Bar();
        // For the client it is the inner input that takes the focus, not the box around it.
        QList<QWidget*> order{bar->DTPicker1(), bar->DTPicker2(), bar->TxtItemId()->input(), bar->CmdOK()};
        // Only the count reports have the names box, so the cast leaves it out of the order for
        // the charts.
        if (auto* count = dynamic_cast<reports::CountReportWindow*>(w)) order << count->ContShowName();
        order << w->findChild<grid::FlexGrid*>(QStringLiteral("GridData"));
        w->TreItem()->SetFocus();
        // Each Tab goes to whichever widget has the focus at that moment, so one wrong stop also
        // shifts the checks after it.
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // The window is hidden so that the next one can become the active window.
        w->hide();
    }
}

TEST_P(StatisticsWindowsTest, TheStripsButtonsStandAsDesigned) {
    reports::CountReportWindow items(reports::ItemCountConfig(), nullptr, {});
    reports::CountReportWindow diseases(reports::DiseaseCountConfig(), nullptr, {});
    reports::DiseaseChartWindow chart(reports::PrevalenceChartConfig(), nullptr, {});
    struct Place {
        const char* name;
        int left;
    };
    // Positions are in twips. Neighbouring buttons start 840 twips apart, in the visible pair (120
    // and 960) as in the hidden one (3600 and 4440).
    const Place shared[] = {{"CmdSaveXls", 120}, {"CmdExit", 960}};
    const Place hidden[] = {{"cmdQuery", 3600}, {"cmdPrint", 4440}};
    const auto expect = [](const reports::StatisticsWindow& w, const Place& p) {
        const QAbstractButton* b = w.Button(QLatin1String(p.name));
        // A failed ASSERT leaves only this lambda, so the remaining buttons are still checked.
        ASSERT_NE(b, nullptr) << p.name;
        EXPECT_EQ(b->geometry(), QRect(ui::px(p.left), ui::px(60), ui::px(855), ui::px(540)))
            << w.windowTitle().toStdString() << " " << p.name;
    };
    for (const reports::StatisticsWindow* w :
         {static_cast<reports::StatisticsWindow*>(&items), static_cast<reports::StatisticsWindow*>(&diseases),
          static_cast<reports::StatisticsWindow*>(&chart)})
        for (const Place& p : shared)
            expect(*w, p);
    // These two are not visible, but they keep their geometry, so it can be checked all the same.
    for (const Place& p : hidden)
        expect(chart, p);
}

TEST_P(StatisticsWindowsTest, TheChartsDrawOnePointPerDiseaseOfTheClientAndNoneLeftOver) {
    {
        reports::DiseaseChartWindow w(reports::PrevalenceChartConfig(), nullptr, {});
        w.show();
        chart::GridChart* c = w.TmTjChart();
        // Before the first count the title has no year. CmdOK_Click puts it in front, taken from
        // the range's bound.
        EXPECT_EQ(c->TitleText(), u8("主要疾病患病统计图"));
        EXPECT_FALSE(w.Button(QStringLiteral("cmdQuery"))->isVisible());
        EXPECT_FALSE(w.Button(QStringLiteral("cmdPrint"))->isVisible());
        march(w.Bar());
        // The chart takes the client exactly, so "010" gives only the D2 record of examination 3.
        pickClient(w.Bar(), "一厂", "010");
        w.CmdOK_Click();
        EXPECT_EQ(c->TitleText(), u8(" 2025主要疾病患病统计图"));
        ASSERT_EQ(c->RowCount(), 1);
        EXPECT_EQ(c->RowLabelAt(1), u8("脂肪肝"));
        EXPECT_EQ(c->Value(1, 1), 1.0);
        // This chart holds the diseases as rows and has one column, labelled with the title.
        EXPECT_EQ(c->ColumnLabelAt(1), u8(" 2025主要疾病患病统计图"));
        EXPECT_EQ(c->DrawnLabels(), (QStringList{u8("脂肪肝")}));

        pickClient(w.Bar(), "一厂");
        w.CmdOK_Click();
        // The new count replaces the old points. If it added to them, 脂肪肝 of client "010" would
        // still be there and make two rows.
        ASSERT_EQ(c->RowCount(), 1);
        EXPECT_EQ(c->RowLabelAt(1), u8("高血压"));
        EXPECT_EQ(c->Value(1, 1), 3.0); // two departments' records make one point

        w.CmdSaveXls_Click();
        ASSERT_EQ(opened_.size(), 1);
        xlsx::SheetTemplate copy;
        ASSERT_TRUE(copy.Open(opened_[0]));
        EXPECT_EQ(copy.Text(20, 2), u8(" 2025主要疾病患病统计图"));
        EXPECT_EQ(copy.Text(21, 1), u8("高血压"));
        EXPECT_EQ(copy.Value(21, 2), QVariant(3.0));

        // No client: an empty chart keeping its title.
        pickClient(w.Bar(), "");
        w.CmdOK_Click();
        EXPECT_EQ(c->RowCount(), 0);
        EXPECT_EQ(c->DrawnPoints(), 0);
        EXPECT_EQ(c->TitleText(), u8(" 2025主要疾病患病统计图"));
        // An empty chart is not exported, so the number of opened files stays at 1.
        w.CmdSaveXls_Click();
        EXPECT_EQ(opened_.size(), 1);
    }
    {
        reports::DiseaseChartWindow w(reports::CompositionChartConfig(), nullptr, {});
        w.show();
        chart::GridChart* c = w.TmTjChart();
        EXPECT_EQ(c->ChartKind(), chart::GridChart::Kind::Pie);
        w.Bar()->DTPicker1()->setDate(QDate(2025, 1, 1));
        // The day after 31 December 2025 is 1 January 2026, and the title takes its year from that
        // bound, hence " 2026".
        w.Bar()->DTPicker2()->setDate(QDate(2025, 12, 31));
        pickClient(w.Bar(), "二中");
        w.CmdOK_Click();
        EXPECT_EQ(c->TitleText(), u8(" 2026主要疾病构成情况统计图"));
        EXPECT_EQ(c->RowCount(), 1);
        // The pie is laid out the other way round from the bars: one row, with a column for each
        // disease. Client "02" has one disease record, so there is one column and one drawn point.
        ASSERT_EQ(c->ColumnCount(), 1);
        EXPECT_EQ(c->ColumnLabelAt(1), u8("脂肪肝"));
        EXPECT_EQ(c->DrawnPoints(), 1);
        ASSERT_TRUE(messages_.empty());
    }
}

CHECK_ON_ENGINES(StatisticsWindowsTest);

} // namespace
