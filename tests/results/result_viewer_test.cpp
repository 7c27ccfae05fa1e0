// The result viewer on every engine: the header lookup (one, none, failing), layouts that cannot be read, the
// item grid with its check states and scroll fill, the two small grids filled whole, the diagnosis and hazard
// lists, the other history, the one instance hidden by Esc on its last tab, the column setup, and the layouts
// saved when it is unloaded hidden.
#include "support/Dialogs.h"
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/db/Script.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckList.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "results/ResultPages.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using results::Frm_BGJbhbtjMan_ledger;
using results::ResultPages;
using shell::App;

namespace {

// Tests share the process-wide App() values and the viewer that Instance() hands out, so both are
// set up afresh and cleared around every test. Rows are written through record() and item(),
// loaded with Set_VSFGDataSource(), then read back through pages(); any message box lands in
// messages_ instead of on screen.
class ResultViewerTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // Cleared before the new values are set, so no connection or name from an earlier test is
        // left in App().
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().ManageName = QStringLiteral("示范");
        // Must be in place before the first Instance() call of a test, because the viewer reads
        // its grid layouts from here while it is built.
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // Every box is answered with OK at once; a real modal box would stop the run with nobody
        // there to close it. The hook replaced here is kept for TearDown.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        // The viewer goes first, while App() still holds its connections and a hook still answers
        // boxes; after the next two steps neither would be there for its destruction.
        delete Frm_BGJbhbtjMan_ledger::Instance();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // Stores an order and its check header. The order number ends each of the three texts, so
    // record "100" shows 总结100, 建议100 and 即往100, and a test can tell whose texts are on screen.
    // Ask_oper stays NULL.
    void record(const QString& out, const QString& check, const QString& buyer = QStringLiteral("张三")) {
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, payout_time) "
                                    "VALUES (?, ?, ?, '2026-03-01 08:00:00')"),
                     {out, out, buyer});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_ZJ, Check_JY, Check_JY1, "
                           "CheckValue_Caption, Check_oper, Ask_oper) VALUES (?, ?, ?, ?, ?, ?, ?, NULL)"),
            {check, out, QStringLiteral("总结") + out, QStringLiteral("建议") + out,
             QStringLiteral("即往") + out, QStringLiteral("合格"), QStringLiteral("主检")});
    }
    // Stores one result line. Name and value are built from the id (项目1000001, 值1000001), so a
    // cell shows which item it came from; yc and flag are variants so that a test can store NULL.
    void item(const QString& out, const QString& check, const QString& id, const QVariant& yc,
              const QVariant& flag = QStringLiteral("1")) {
        // The dictionary row is added only the first time an id is used; a later call with the
        // same id adds just its ledger line.
        if (cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckItem WHERE item_id = ?"), {id})
                .toInt() == 0)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_ch_CheckItem (item_id, item_name, Log_out) VALUES (?, ?, 1)"),
                {id, QStringLiteral("项目") + id});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, "
                           "check_flag, check_YC) VALUES (?, ?, ?, ?, ?, ?)"),
            {check, out, id, QStringLiteral("值") + id, flag, yc});
    }
    ResultPages& pages() { return *Frm_BGJbhbtjMan_ledger::Instance()->Pages(); }
    // An empty cell converts to 0, so state 0 accepts a box that is off as well as a cell that was
    // never written.
    static bool checked(grid::FlexGrid* g, int row, const char* key, int state) {
        return g->Cell(grid::flexcpChecked, row, g->ColIndex(QString::fromLatin1(key))).toInt() == state;
    }
    // Counts the data rows that carry a number. Rows() alone would not do, since the grid can have
    // rows that are not filled yet: 153 rows with 98 filled in the scroll test.
    static int filled(grid::FlexGrid* g) {
        int n = 0;
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, services::kNumberCol).isEmpty()) ++n;
        return n;
    }

    // Holds the settings database. As a member it is removed only after TearDown has cleared
    // App().
    QTemporaryDir dir_;
    // Boxes in the order they came up; empty at the end of a test means nothing was reported.
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(ResultViewerTest, OneHeaderRowShowsTheRecordAndNoneEmptiesEveryPage) {
    record(QStringLiteral("100"), QStringLiteral("9001"));
    item(QStringLiteral("100"), QStringLiteral("9001"), QStringLiteral("1000001"), QStringLiteral("1"));
    // Gives the record one line for GridDepStock, so that the later lookup of a missing number has
    // something to clear there too.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, item_name) "
                       "VALUES ('100', '9001', 'B1', '高血压')"));
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("示范检查结果显示"));
    EXPECT_EQ(w->Set_VSFGDataSource(QStringLiteral("100"), nullptr), 0);
    EXPECT_EQ(pages().CheckId(), QStringLiteral("9001"));
    EXPECT_EQ(pages().TxtCheck_ZJ()->toPlainText(), QStringLiteral("总结100"));
    EXPECT_EQ(pages().TxtCheck_JY()->toPlainText(), QStringLiteral("建议100"));
    EXPECT_EQ(pages().TxtCheck_JW()->toPlainText(), QStringLiteral("即往100"));
    EXPECT_EQ(pages().Txt_Check_Value()->Text(), QStringLiteral("合格"));
    EXPECT_EQ(pages().TxtCheck_Oper()->Text(), QStringLiteral("主检"));
    // The header stores NULL here, which must read as an empty box.
    EXPECT_EQ(pages().Cmb_Ask_oper()->Text(), QString());
    EXPECT_EQ(filled(pages().GridData()), 1);
    EXPECT_EQ(filled(pages().GridDepStock()), 1);

    // A number without a record empties every page instead of leaving the last examinee on screen.
    w->Set_VSFGDataSource(QStringLiteral("404"), nullptr);
    EXPECT_TRUE(pages().TxtCheck_ZJ()->toPlainText().isEmpty());
    EXPECT_TRUE(pages().Txt_Check_Value()->Text().isEmpty());
    EXPECT_EQ(filled(pages().GridData()), 0);
    EXPECT_EQ(filled(pages().GridDepStock()), 0);
    // Without a header there is no item recordset at all, rather than an empty one, so callers
    // have to test the pointer.
    EXPECT_EQ(pages().ItemRecordset(), nullptr);
    // A quote is a plain character of the number.
    w->Set_VSFGDataSource(QStringLiteral("1'0"), nullptr);
    // Covers both lookups above: a number without a record is an ordinary result, and a quote that
    // broke the statement would have brought up an error box.
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ResultViewerTest, ALoaderErrorShowsTheBoxAndGivesThePointerBack) {
    record(QStringLiteral("700"), QStringLiteral("9010"));
    // Only this view is removed, so the header is still found and its texts are shown before a
    // later loading step fails.
    cn().Execute(QStringLiteral("DROP VIEW fz_ch_view_checktable_ask_other_ledger"));
    Frm_BGJbhbtjMan_ledger::Instance()->Set_VSFGDataSource(QStringLiteral("700"), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！")));
    // Qt stacks override cursors, so a loader that left on an error without restoring its own
    // would leave the whole application with it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // What loaded before the failing step stays.
    EXPECT_EQ(pages().TxtCheck_ZJ()->toPlainText(), QStringLiteral("总结700"));
}

TEST_P(ResultViewerTest, AHeaderThatCannotBeReadEmptiesThePagesBeforeTheMessage) {
    record(QStringLiteral("110"), QStringLiteral("9011"));
    item(QStringLiteral("110"), QStringLiteral("9011"), QStringLiteral("1000001"), QStringLiteral("1"));
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    // A good load first, so the failing one has texts and a row to clear.
    w->Set_VSFGDataSource(QStringLiteral("110"), nullptr);
    ASSERT_EQ(filled(pages().GridData()), 1);
    // What the user sees while the message is up.
    QString summary = QStringLiteral("?");
    // Neither "?" nor -1 can come from emptied pages, so the checks below also fail if the hook
    // never runs.
    int rows = -1;
    // Takes the place of the fixture's hook and reads the pages while the box is still unanswered.
    // Reading them after the call would not show whether they were emptied before the message or
    // after it.
    ui::SetMsgBoxHook([&](const ui::Message& m) {
        messages_.push_back(m);
        summary = pages().TxtCheck_ZJ()->toPlainText();
        rows = filled(pages().GridData());
        return int(ui::AnswerOk);
    });
    // With the connection closed the header lookup itself fails, unlike the dropped view above,
    // where it succeeds.
    App().CnServer->Close();
    w->Set_VSFGDataSource(QStringLiteral("110"), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！")));
    EXPECT_TRUE(summary.isEmpty());
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(w->Header(), nullptr);
    EXPECT_EQ(pages().ItemRecordset(), nullptr);
}

TEST_P(ResultViewerTest, LayoutsThatCannotBeReadAreReportedAndTheViewerStillWorks) {
    record(QStringLiteral("120"), QStringLiteral("9012"));
    // Closed before the first Instance() call, so the layouts are already out of reach while the
    // viewer is being built.
    App().CnASysSetup->Close();
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    ASSERT_NE(w, nullptr);
    // One box in all, although three grids have a layout to read.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！")));
    w->Set_VSFGDataSource(QStringLiteral("120"), nullptr);
    EXPECT_EQ(pages().TxtCheck_ZJ()->toPlainText(), QStringLiteral("总结120"));
}

TEST_P(ResultViewerTest, TheColumnDialogReportsALayoutThatCannotBeReadAgain) {
    // Built while the settings database is still open, so its own layout read succeeds and the
    // boxes below come from the column dialog's run.
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    // The settings database goes away while the dialog is open.
    testdlg::WithDialog(
        QStringLiteral("Frm_GridSetup"), [w] { w->Pages()->CmdGridSetup_Click(); },
        [](QDialog* d) {
            App().CnASysSetup->Close();
            d->reject();
        });
    // The dialog reports its own failed save first; the layout read after it is reported, not thrown.
    ASSERT_FALSE(messages_.empty());
    // This prefix differs from the 错误！ of the loader's boxes, which tells the two reports apart.
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("显示错误！")));
    EXPECT_EQ(messages_.back().icon, ui::Icon::Critical);
}

TEST_P(ResultViewerTest, CheckStatesFollowTheStoredFlagsAndTheStoredValueIsShown) {
    record(QStringLiteral("200"), QStringLiteral("9002"));
    struct Case {
        QVariant yc;
        QVariant flag;
        // states of check_YC, check_YC_h, check_YC_l, check_flag (0 also for an unwritten cell)
        std::array<int, 4> states;
    };
    const QVariant null;
    // Stored 1 ticks check_YC alone, 2 adds check_YC_h and 3 adds check_YC_l; 0, Null and the
    // unknown 7 tick none of the three. The flag is passed on as the state itself, so a stored 2
    // gives state 2.
    const Case cases[] = {
        {QStringLiteral("0"), QStringLiteral("0"), {0, 0, 0, 0}},
        {QStringLiteral("1"), QStringLiteral("1"), {1, 0, 0, 1}},
        {QStringLiteral("2"), QStringLiteral("2"), {1, 1, 0, 2}},
        {QStringLiteral("3"), null, {1, 0, 1, 0}},
        {null, QStringLiteral("1"), {0, 0, 0, 1}},
        {QStringLiteral("7"), QStringLiteral("1"), {0, 0, 0, 1}},
    };
    int n = 0;
    // The counter is padded to two digits, giving 1000001 to 1000006. The ids therefore sort in
    // the order of the cases, which the comparison of row 3 + i with cases[i] relies on.
    for (const Case& c : cases)
        item(QStringLiteral("200"), QStringLiteral("9002"),
             QStringLiteral("10000%1").arg(++n, 2, 10, QChar(u'0')), c.yc, c.flag);
    // A device value never replaces the stored one.
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id, payout_time) "
                                "VALUES ('D1', '200', '2026-03-01 09:00:00')"));
    // The device rows carry the order number 200 in Check_id, not the check number 9002, and are
    // still matched to the item, as D_item_value shows below.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, item_id, item_value) "
                       "VALUES ('D1', '200', '1000001', '设备值')"));
    Frm_BGJbhbtjMan_ledger::Instance()->Set_VSFGDataSource(QStringLiteral("200"), nullptr);
    grid::FlexGrid* g = pages().GridData();
    ASSERT_EQ(filled(g), 6);
    for (int i = 0; i < 6; ++i) {
        // Data starts at row 3, below the fixed rows.
        const int row = 3 + i;
        const auto& s = cases[i].states;
        EXPECT_TRUE(checked(g, row, "check_YC", s[0])) << i;
        EXPECT_TRUE(checked(g, row, "check_YC_h", s[1])) << i;
        EXPECT_TRUE(checked(g, row, "check_YC_l", s[2])) << i;
        EXPECT_TRUE(checked(g, row, "check_flag", s[3])) << i;
    }
    EXPECT_EQ(g->TextMatrix(3, g->ColIndex(QStringLiteral("item_value"))), QStringLiteral("值1000001"));
    EXPECT_EQ(g->TextMatrix(3, g->ColIndex(QStringLiteral("Item_Name"))), QStringLiteral("项目1000001"));
    // Sets the cursor on item 1000001 instead of relying on where the fill left it. The device
    // value is in the recordset beside the stored one, while the grid cell above shows only the
    // stored one.
    pages().ItemRecordset()->MoveFirst();
    EXPECT_EQ(pages().ItemRecordset()->Text(QStringLiteral("D_item_value")), QStringLiteral("设备值"));
    // The static checks of the mapping, Null and odd values included.
    EXPECT_FALSE(ResultPages::CheckYcStates(QVariant()).has_value());
    // An empty text counts as no value, just like Null: no states come back, which is different
    // from three states of 0.
    EXPECT_FALSE(ResultPages::CheckYcStates(QStringLiteral("")).has_value());
    EXPECT_FALSE(ResultPages::CheckState(QVariant()).has_value());
    EXPECT_EQ(ResultPages::CheckState(2), 2);
}

TEST_P(ResultViewerTest, ItemsFillLazilyAndTheSmallGridsWhole) {
    record(QStringLiteral("300"), QStringLiteral("9003"));
    // One transaction around more than five hundred inserts spares a commit for each of them.
    cn().Execute(QStringLiteral("BEGIN"));
    // Padded to six digits, the ids run from 2000001 to 2000150, so text order and number order
    // agree.
    for (int i = 1; i <= 150; ++i)
        item(QStringLiteral("300"), QStringLiteral("9003"), QStringLiteral("2%1").arg(i, 6, 10, QChar(u'0')),
             QStringLiteral("0"));
    for (int i = 1; i <= 120; ++i) {
        // The remainder gives 1, 2, 0, 1 and so on, so the first two lines hold states 1 and 2.
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, "
                                    "item_name, check_QY) VALUES ('300', '9003', ?, ?, ?)"),
                     {QStringLiteral("B%1").arg(i), QStringLiteral("病%1").arg(i), i % 3});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id, "
                           "item_name, log_out) VALUES ('300', '9003', ?, ?, ?)"),
            {QStringLiteral("S%1").arg(i), QStringLiteral("症%1").arg(i), i > 100 ? 1 : 0});
    }
    cn().Execute(QStringLiteral("COMMIT"));
    Frm_BGJbhbtjMan_ledger::Instance()->Set_VSFGDataSource(QStringLiteral("300"), nullptr);
    grid::FlexGrid* g = pages().GridData();
    // The grid gets its full height at once, 3 fixed rows plus 150 items, though only part of it
    // is filled; the scroll range is right from the start.
    EXPECT_EQ(g->Rows(), 153);
    // Counted from row 3, 98 numbered rows reach down to row 100.
    EXPECT_EQ(filled(g), 98);
    // The signal is emitted by hand because no window is on screen to scroll. Reaching row 110
    // fills the rest: row 140 gets number 138 (140 - 3 + 1) and the last row, 152, gets the 150th
    // item.
    emit g->AfterScroll(3, 2, 110, 2);
    EXPECT_EQ(g->TextMatrix(140, services::kNumberCol), QStringLiteral("138"));
    EXPECT_EQ(g->TextMatrix(152, g->ColIndex(QStringLiteral("Item_Id"))), QStringLiteral("2000150"));
    grid::FlexGrid* dep = pages().GridDepStock();
    // 120 is more than the 98 rows the item grid fills on opening, so a fill that waited for
    // scrolling would show here as a lower count.
    EXPECT_EQ(filled(dep), 120);
    EXPECT_EQ(dep->TextMatrix(122, dep->ColIndex(QStringLiteral("Check_Ask_Bz"))), QStringLiteral("病120"));
    EXPECT_TRUE(checked(dep, 3, "check_QY", 1));
    // Row 4 holds B2 with state 2. Sorting the codes as text would put B10 there, whose state is
    // 1, so this check fixes the order of the lines as well.
    EXPECT_TRUE(checked(dep, 4, "check_QY", 2));
    // The twenty logged-out lines are missing.
    EXPECT_EQ(filled(pages().Grid_Ask_Status()), 100);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ResultViewerTest, DiagnosesHazardsAndTheOtherHistory) {
    record(QStringLiteral("400"), QStringLiteral("9004"));
    record(QStringLiteral("401"), QStringLiteral("9005"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkBz (item_id, item_name) VALUES ('D1', '脂肪肝')"));
    // Department 02 is stored first, yet the lists below expect 01 D1, 01 D9, 02 D1, so the order
    // of entry is not enough to pass. D9 has no dictionary row.
    for (const auto& [office, disease] : {std::pair{"02", "D1"}, {"01", "D1"}, {"01", "D9"}})
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, "
                           "item_id) VALUES ('9004', '400', ?, ?)"),
            {QString::fromLatin1(office), QString::fromLatin1(disease)});
    // H2 is logged out and must not be listed.
    for (const auto& [code, name, out] : {std::tuple{"H1", "粉尘", 0}, {"H2", "噪声", 1}, {"H3", "苯", 0}})
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, "
                           "item_name, log_out) VALUES ('400', '9004', ?, ?, ?)"),
            {QString::fromLatin1(code), QString::fromUtf8(name), out});
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_ch_zdcheck_other_ys_type (item_type_id, item_type) VALUES ('1', '吸烟')"));
    // Only two columns vary between calls: children appears in box 4 as it is, while smoke is a
    // code that box 9 shows by its dictionary name, 1 as 吸烟. The fixed 13 and 10 go to boxes 0 and
    // 10.
    auto history = [&](int children, const QString& smoke) {
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, "
                                    "item_value_yj_cc, item_value_sy_zns, item_value_ys, item_value_ys_d) "
                                    "VALUES ('400', '9004', 13, ?, ?, 10)"),
                     {children, smoke});
    };
    history(1, QStringLiteral("1"));
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    w->Set_VSFGDataSource(QStringLiteral("400"), nullptr);
    // By department, the one diagnosed twice listed twice; a code the dictionary lacks keeps its place.
    EXPECT_EQ(pages().ListCheckZjBz()->Names(), (QStringList{"脂肪肝", "", "脂肪肝"}));
    EXPECT_EQ(pages().ListCheckZjBz()->Codes(), (QStringList{"D1", "D9", "D1"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages().ListCheckZjBz()->Ticked(i));
    EXPECT_EQ(pages().List_ask_hazardous()->Names(), (QStringList{"粉尘", "苯"}));
    EXPECT_EQ(pages().List_ask_hazardous()->Codes(), (QStringList{"H1", "H3"}));
    // Read-only here: a tick shows but takes no click.
    results::CheckListModel& hazards = *pages().List_ask_hazardous()->Model();
    EXPECT_FALSE(hazards.flags(hazards.index(0)).testFlag(Qt::ItemIsUserCheckable));
    // Code can call setData without looking at the flags, so the model has to turn the change down
    // itself.
    EXPECT_FALSE(hazards.setData(hazards.index(0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(pages().List_ask_hazardous()->Ticked(0));
    // Held by reference across the later loads, so the same fifteen boxes must be refilled each
    // time and not built anew.
    const QList<controls::KXText*>& boxes = pages().OtherBoxes();
    ASSERT_EQ(boxes.size(), 15);
    EXPECT_EQ(boxes[0]->Text(), QStringLiteral("13"));
    EXPECT_EQ(boxes[4]->Text(), QStringLiteral("1"));
    EXPECT_EQ(boxes[9]->Text(), QStringLiteral("吸烟"));
    EXPECT_EQ(boxes[10]->Text(), QStringLiteral("10"));
    // One row per record: a replaced row is what the next opening shows.
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_other_ledger WHERE out_id = ?"),
                 {QStringLiteral("400")});
    history(2, QString());
    // The same order number once more: the viewer has to read the database again, not keep what it
    // showed for 400.
    w->Set_VSFGDataSource(QStringLiteral("400"), nullptr);
    EXPECT_EQ(boxes[4]->Text(), QStringLiteral("2"));
    EXPECT_EQ(boxes[9]->Text(), QString());
    // None: every box emptied after the earlier fill, and the lists empty.
    w->Set_VSFGDataSource(QStringLiteral("401"), nullptr);
    for (controls::KXText* b : boxes)
        EXPECT_TRUE(b->Text().isEmpty());
    EXPECT_EQ(pages().ListCheckZjBz()->Count(), 0);
    EXPECT_EQ(pages().List_ask_hazardous()->Count(), 0);
}

TEST_P(ResultViewerTest, EscHidesOnTheLastTabAndTheNextOrderOpensThere) {
    record(QStringLiteral("500"), QStringLiteral("9006"), QStringLiteral("甲"));
    record(QStringLiteral("501"), QStringLiteral("9007"), QStringLiteral("乙"));
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    EXPECT_EQ(w->Set_VSFGDataSource(QStringLiteral("500"), nullptr), 0);
    bool down = false;
    // ShowModal() blocks until the viewer is hidden, so everything done while it is open is queued
    // first and runs inside its event loop. The captured locals outlive that loop.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(w->Pages()->currentIndex(), 0);
        w->Pages()->setCurrentIndex(2);
        QTest::keyClick(w->Pages()->TxtCheck_JW(), Qt::Key_Down);
        // Asks the window for its own focus child, which Qt tracks even while the window is not
        // the active one. It is read before Esc hides the viewer.
        down = w->focusWidget() == w->Pages()->GridData();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    w->ShowModal();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(down);
    EXPECT_EQ(w->Set_VSFGDataSource(QStringLiteral("501"), nullptr), 0);
    // Esc hides the viewer and does not destroy it; the tab checked at the end can last only
    // because the same object is used again.
    EXPECT_EQ(Frm_BGJbhbtjMan_ledger::Instance(), w);
    EXPECT_EQ(w->Pages()->TxtCheck_ZJ()->toPlainText(), QStringLiteral("总结501"));
    int tab = -1;
    QTimer::singleShot(0, [&] {
        tab = w->Pages()->currentIndex();
        // This button is the other way out: its click ends the second ShowModal().
        w->Command9()->click();
    });
    w->ShowModal();
    // Tab 2 was current when Esc was pressed, and loading order 501 must not have set it back to
    // 0.
    EXPECT_EQ(tab, 2);
}

TEST_P(ResultViewerTest, ColumnSetupGivesTwentyFiveNumberedRows) {
    record(QStringLiteral("600"), QStringLiteral("9008"));
    item(QStringLiteral("600"), QStringLiteral("9008"), QStringLiteral("1000001"), QStringLiteral("0"));
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    w->Set_VSFGDataSource(QStringLiteral("600"), nullptr);
    testdlg::WithDialog(QStringLiteral("Frm_GridSetup"), [w] { w->Pages()->CmdGridSetup_Click(); });
    grid::FlexGrid* g = w->Pages()->GridData();
    // The row count includes the three fixed rows, which leaves 22 numbered ones: row 3 is 1 and
    // row 24 is 22 (24 - 3 + 1).
    EXPECT_EQ(g->Rows(), 25);
    const int rid = g->ColIndex(QStringLiteral("rid"));
    EXPECT_EQ(g->TextMatrix(3, rid), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(24, rid), QStringLiteral("22"));
    // The row keeps its number, but the item loaded before the dialog is no longer in it.
    EXPECT_TRUE(g->TextMatrix(3, g->ColIndex(QStringLiteral("Item_Id"))).isEmpty());
}

TEST_P(ResultViewerTest, UnloadedWhileHiddenItSavesItsThreeLayouts) {
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    const char* grids[] = {"GridData", "GridDepStock", "Grid_Ask_Status"};
    EXPECT_EQ(w->Pages()->Grid_Ask_Status()->Rows(), 4);
    for (int i = 0; i < 3; ++i) {
        // Found by object name, the same name the saved layout is looked up by under frmcont.
        auto* g = w->findChild<grid::FlexGrid*>(QString::fromLatin1(grids[i]));
        ASSERT_NE(g, nullptr);
        // Each grid gets its own width, 3000 to 3002, so a layout saved under the wrong grid's
        // name would be noticed.
        g->SetColWidth(2, 3000 + i);
    }
    // A QPointer turns null when its object is destroyed, so it can be tested safely after the
    // unload.
    QPointer<Frm_BGJbhbtjMan_ledger> alive(w);
    shell::WindowManager::Instance().UnloadPopups();
    // No event loop runs here, so a deletion posted with deleteLater is carried out by this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Column 2 is stored as userid for the item grid and as sysid for the two small ones.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(App()
                      .CnASysSetup
                      ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = "
                                              "'Frm_BGJbhbtjMan_ledger' AND frmcont = ? AND FiledName = ?"),
                               {QString::fromLatin1(grids[i]),
                                i == 0 ? QStringLiteral("userid") : QStringLiteral("sysid")})
                      .toInt(),
                  3000 + i)
            << grids[i];
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ResultViewerTest, TheDemoExaminationShowsOnEveryPage) {
    testdb::FreshDatabase demo(GetParam());
    // From here the viewer reads this test's own database instead of the fixture's.
    App().CnServer = demo.connect();
    database::createServerDatabase(*App().CnServer, true);
    Frm_BGJbhbtjMan_ledger* w = Frm_BGJbhbtjMan_ledger::Instance();
    w->Set_VSFGDataSource(QStringLiteral("1015"), nullptr);
    EXPECT_EQ(pages().CheckId(), QStringLiteral("1"));
    EXPECT_EQ(filled(pages().GridData()), 8);
    EXPECT_EQ(pages().ListCheckZjBz()->Count(), 3);
    EXPECT_EQ(pages().List_ask_hazardous()->Codes(), QStringList{"01"});
    EXPECT_EQ(filled(pages().GridDepStock()), 2);
    EXPECT_EQ(filled(pages().Grid_Ask_Status()), 2);
    EXPECT_EQ(pages().OtherBoxes().at(9)->Text(), QStringLiteral("吸烟"));
    EXPECT_EQ(pages().Txt_Check_Value()->Text(), QStringLiteral("基本健康"));
    EXPECT_TRUE(messages_.empty());
    // The local demo database ends with this body, before TearDown clears App(), so its connection
    // has to be let go here.
    App().CnServer.reset();
}

} // namespace

// TEST_P bodies run only once their suite is instantiated; the parameter given here is the engine
// that GetParam() returns.
CHECK_ON_ENGINES(ResultViewerTest);
