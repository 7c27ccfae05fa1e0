// The examination query offscreen on every engine: the day range at its edges and the tree and search
// filters, empty marks shown as cleared boxes, fills that never mark a row, the tree refusing a click while
// editing, Enter without a number left to the grid controller, and the window opened from its menu item:
// 修改, a tick, 保存, a reopen and a double click on a row.
#include "support/ClockSpan.h"
#include "support/DateRangeCheck.h"
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "results/Frm_CheckJLQ.h"
#include "results/RegisterWindows.h"
#include "results/ResultPages.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using results::Frm_CheckJLQ;
using shell::App;

namespace {

// The window with the viewer replaced by a probe.
class Probe : public Frm_CheckJLQ {
public:
    // Built without a parent and with default frame traits, so these tests run the window without
    // a main window around it.
    Probe() : Frm_CheckJLQ(nullptr, {}) {}
    QStringList viewed;

protected:
    // Keeps the id it was handed and opens nothing, so a test can compare which rows asked for the
    // viewer, in what order and how often.
    void ShowViewer(const QString& id) override { viewed << id; }
};

// Runs the window against the database of the current engine. The process values in App() are
// global, so SetUp fills them and TearDown clears them again; a test that changed them without
// this would carry over into the next one.
class CheckQueryWindowTest : public testdb::ServerDbTest {
protected:
    // The base SetUp comes first because db_ is used right after it. App() is emptied before its
    // values are set, so nothing is left from an earlier test.
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = dir_.path();
        App().SysManId = QStringLiteral("7001");
        App().SysManName = QStringLiteral("审核员");
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().ServerDateTime = QStringLiteral("2026-03-01 10:00:00");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // The hook keeps each message and answers Ok at once, so no box waits for a user and a
        // test can also assert that nothing was said.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // The reviewer logged in here is a user of this database.
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('7001', '审核员')"));
        // The code 0105 begins with 01, so picking node 01 must list the orders of both clients,
        // while picking 0105 leaves out those of 01 itself.
        for (const auto& [id, name] : {std::pair{"01", "一厂"}, {"0105", "一厂车间"}, {"02", "二中"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                         {QString::fromUtf8(id), QString::fromUtf8(name)});
    }
    // The main window and the viewer go while App() still holds the connection and the process
    // values; those are cleared afterwards, and the base takes its database down last. The hook
    // captures this fixture, so it must be put back before the fixture ends.
    void TearDown() override {
        App().AppExiting = true;
        main_.reset();
        delete results::Frm_BGJbhbtjMan_ledger::Instance();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // An order and its examination record created at time; marks Null unless given.
    void record(const QString& out, const QString& client, const QString& buyer, const QString& time,
                const QVariant& over = {}, const QVariant& review = {}) {
        // The keys derive from out: "2" gives order 2 with bar code B2, and below it examination
        // C2 with the summary 总结2. Tests search and compare by these derived texts.
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Buyer, "
                                    "payout_time) VALUES (?, ?, ?, ?, ?, ?)"),
                     {out, out, QStringLiteral("B") + out, client, buyer, time});
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_ZJ, "
                                    "Check_Over, Check_Review) VALUES (?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("C") + out, out, time, QStringLiteral("总结") + out, over, review});
    }
    // Reads the cells under key from the first data row down. Rows with an empty number cell are
    // padding and are skipped, so the result holds the listed records in grid order.
    static QStringList column(services::ListWindow* w, const char* key) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QString::fromUtf8(key));
        QStringList out;
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, services::kNumberCol).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    // Returns grid row numbers, not order numbers. The data begins at row 3, so a mark on the
    // second record comes back as "4".
    static QStringList marks(services::ListWindow* w) {
        grid::FlexGrid* g = w->GridData();
        QStringList out;
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, services::kMarkCol).isEmpty()) out << QString::number(r);
        return out;
    }
    // The handler takes no argument, so the node has to be selected before it is called.
    static void pick(services::ListWindow* w, const QString& node) {
        w->TreItem()->SelectedItem(node);
        w->TreItem_NodeClick();
    }
    // A click on the cell of the row and key, as the grid reports it.
    static void click(services::ListWindow* w, int row, const char* key) {
        // The Click signal carries no position, so the current row and column must be set before
        // it is emitted.
        grid::FlexGrid* g = w->GridData();
        g->SetRow(row);
        g->SetCol(g->ColIndex(QString::fromUtf8(key)));
        emit g->Click();
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text, while the order
    // number is bound. Reading the table instead of the grid shows what a save really wrote.
    QString stored(const QString& out, const char* column) {
        return cn()
            .Scalar(
                QStringLiteral("SELECT %1 FROM fz_ch_CheckTable WHERE out_id = ?").arg(QLatin1String(column)),
                {out})
            .toString();
    }

    QTemporaryDir dir_;
    // Filled in by the menu test alone; in the others it stays null and the reset in TearDown does
    // nothing.
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(CheckQueryWindowTest, TheDayRangeAtItsEdgesAndTheFiltersTakeEveryCharacterAsText) {
    // Orders 1 and 2 stand on the first and last second of 1 March and must be listed. Order 5, at
    // the midnight that ends the day, must not be.
    record(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("早"),
           QStringLiteral("2026-03-01 00:00:00"));
    record(QStringLiteral("2"), QStringLiteral("0105"), QStringLiteral("李 12"),
           QStringLiteral("2026-03-01 23:59:59"));
    // The quote here and the percent sign in the next order mean something in SQL, so the searches
    // below show that they are matched as plain characters.
    record(QStringLiteral("3"), QStringLiteral("02"), QStringLiteral("O'Neil"),
           QStringLiteral("2026-03-01 10:00:00"));
    record(QStringLiteral("4"), QStringLiteral("02"), QStringLiteral("百分%"),
           QStringLiteral("2026-03-01 11:00:00"));
    record(QStringLiteral("5"), QStringLiteral("01"), QStringLiteral("明"),
           QStringLiteral("2026-03-02 00:00:00"));
    Probe w;
    w.show();
    // Loading alone fills the list for the server's day; 确定 has not been pressed when the rows are
    // compared.
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("体检情况查询"));
    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.DTPicker2()->date(), QDate(2026, 3, 1));
    testrange::ExpectDateRange(w.DTPicker1(), w.DTPicker2());
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2", "3", "4"}));
    // isHidden reports whether the button itself was hidden, whatever the state of its parents, so
    // it tells which buttons the browsing state puts away.
    for (const char* name : {"cmdAdd", "cmdDelete", "cmdUpdate", "cmdCancel", "cmdQuery"})
        EXPECT_TRUE(w.Button(QString::fromUtf8(name))->isHidden()) << name;
    for (const char* name : {"cmdEdit", "CmdSaveXls", "cmdPrint", "CmdExit"})
        EXPECT_FALSE(w.Button(QString::fromUtf8(name))->isHidden()) << name;
    struct Case {
        const char* node; // empty: no node clicked
        const char* text;
        QStringList listed;
    };
    // The cases run in order and a picked node stays picked: the two with an empty node still
    // search under 00. Blanks alone filter nothing, since no buyer holds three of them and yet
    // both orders appear. As wildcards, "%" would list all four orders and "_" both orders of
    // client 02. "B2" finds order 2 by its bar code.
    const Case cases[] = {
        {"00", "", {"1", "2", "3", "4"}},
        {"01", "", {"1", "2"}},
        {"01", "   ", {"1", "2"}},
        {"00", " 12", {"2"}},
        {"", "'", {"3"}},
        {"", "%", {"4"}},
        {"02", "_", {}},
        {"0105", "B2", {"2"}},
    };
    for (const Case& c : cases) {
        if (*c.node) pick(&w, QString::fromUtf8(c.node));
        // The pick has already refilled the list with the previous case's text, so the new text is
        // set afterwards and 确定 reads the list again with both filters.
        w.TxtItemId()->setText(QString::fromUtf8(c.text));
        w.CmdOK_Click();
        EXPECT_EQ(column(&w, "out_id"), c.listed) << c.node << " / '" << c.text << "'";
    }
    // The next day alone: the record at its midnight; then an empty day shows seven empty rows.
    pick(&w, QStringLiteral("00"));
    w.TxtItemId()->setText(QString());
    w.DTPicker1()->setDate(QDate(2026, 3, 2));
    w.DTPicker2()->setDate(QDate(2026, 3, 2));
    w.CmdOK_Click();
    EXPECT_EQ(column(&w, "out_id"), QStringList{"5"});
    w.DTPicker1()->setDate(QDate(2026, 3, 3));
    w.DTPicker2()->setDate(QDate(2026, 3, 3));
    w.CmdOK_Click();
    // Three rows above the data and seven empty ones make 10.
    EXPECT_EQ(w.GridData()->Rows(), 10);
    EXPECT_TRUE(messages_.empty());
}

// Order 1 has Null in both marks and order 2 has '1' in both, neither with a reviewer.
TEST_P(CheckQueryWindowTest, EmptyMarksShowAsClearedBoxesAndNoFillMarksARow) {
    record(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("甲"),
           QStringLiteral("2026-03-01 08:00:00"));
    record(QStringLiteral("2"), QStringLiteral("02"), QStringLiteral("乙"),
           QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("1"), QStringLiteral("1"));
    Probe w;
    w.show();
    w.Form_Load();
    // A Null mark must read "0", which the box column shows as cleared, while the Null reviewer
    // further down stays an empty text.
    EXPECT_EQ(column(&w, "Check_Over"), (QStringList{"0", "1"}));
    EXPECT_EQ(column(&w, "Check_Review"), (QStringList{"0", "1"}));
    EXPECT_EQ(column(&w, "Review_Oper"), (QStringList{"", ""}));
    EXPECT_TRUE(marks(&w).isEmpty());

    w.cmdEdit_Click();
    ASSERT_TRUE(w.EditFlag());
    EXPECT_FALSE(w.Button(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_TRUE(w.Button(QStringLiteral("cmdEdit"))->isHidden());
    // Row 3 holds order 1. The click turns its "0" into "1" in the grid and marks the row; nothing
    // is stored yet.
    click(&w, 3, "Check_Over");
    EXPECT_EQ(marks(&w), QStringList{"3"});
    // 确定 and the column refill read the list again, drop the marks and stay in editing.
    w.CmdOK_Click();
    EXPECT_TRUE(marks(&w).isEmpty());
    EXPECT_TRUE(w.EditFlag());
    // The unsaved tick is gone because the refill took the stored value again.
    EXPECT_EQ(column(&w, "Check_Over"), (QStringList{"0", "1"}));
    // The columns are set up anew first and the list is read into them after that.
    w.GridColShow();
    w.DataOpen();
    EXPECT_TRUE(marks(&w).isEmpty());
    EXPECT_TRUE(w.EditFlag());
    w.cmdCancel_Click();
    EXPECT_FALSE(w.EditFlag());
    EXPECT_TRUE(marks(&w).isEmpty());
    // Browsing, a click toggles nothing.
    click(&w, 3, "Check_Over");
    EXPECT_EQ(column(&w, "Check_Over"), (QStringList{"0", "1"}));
    EXPECT_TRUE(marks(&w).isEmpty());
}

// Changing the node would refill the list and lose unsaved ticks, so the tree answers with a
// message during editing.
TEST_P(CheckQueryWindowTest, TheTreeRefusesAClickWhileEditingAndAnEmptyListStartsNoEditing) {
    record(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("甲"),
           QStringLiteral("2026-03-01 08:00:00"));
    record(QStringLiteral("2"), QStringLiteral("02"), QStringLiteral("乙"),
           QStringLiteral("2026-03-01 09:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    w.cmdEdit_Click();
    click(&w, 4, "Check_Over");
    pick(&w, QStringLiteral("01"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("编辑操作中，请点[保存]或[取消]\n\r再点击切换!!"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    EXPECT_EQ(messages_[0].title, w.windowTitle());
    // Had node 01 been applied, order 2 would have left the list. Both orders and the mark on row
    // 4 are still there.
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2"}));
    EXPECT_EQ(marks(&w), QStringList{"4"});
    w.cmdCancel_Click();
    pick(&w, QStringLiteral("01"));
    EXPECT_EQ(column(&w, "out_id"), QStringList{"1"});
    EXPECT_EQ(messages_.size(), 1u);

    // No order lies on 1 April, so the list is empty. 修改 then leaves the window browsing, and the
    // count of one message, left from the refused click, shows that it does so silently.
    w.DTPicker1()->setDate(QDate(2026, 4, 1));
    w.DTPicker2()->setDate(QDate(2026, 4, 1));
    w.CmdOK_Click();
    w.cmdEdit_Click();
    EXPECT_FALSE(w.EditFlag());
    EXPECT_TRUE(w.Button(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_P(CheckQueryWindowTest, EnterOpensTheViewerOnANumberAndOtherwiseReachesTheController) {
    record(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("甲"),
           QStringLiteral("2026-03-01 08:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    grid::FlexGrid* g = w.GridData();
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("Buyer")));
    // The key travels by pointer so that a handler can set it to 0, which tells whoever comes next
    // that it was taken.
    int enter = 13;
    emit g->KeyPress(&enter);
    emit g->DblClick();
    EXPECT_EQ(w.viewed, (QStringList{"1", "1"}));
    // A row without a number: the Enter goes on to the controller, which swallows it while browsing; its
    // key-up walk takes the cell to the next editable column.
    g->SetRows(g->Rows() + 1);
    // This is the row just appended, which no fill has given a number.
    g->SetRow(g->Rows() - 1);
    g->SetCol(g->ColIndex(QStringLiteral("Buyer")));
    // Set again because the earlier key press may have cleared it; the key-up below has its own
    // variable for the same reason.
    enter = 13;
    emit g->KeyPress(&enter);
    emit g->DblClick();
    EXPECT_EQ(w.viewed.size(), 2);
    EXPECT_EQ(enter, 0);
    int up = 13;
    emit g->KeyUp(&up, 0);
    EXPECT_EQ(g->Col(), g->ColIndex(QStringLiteral("Check_Over")));
}

// While editing, the grid controller could also take Enter to open a cell editor, so the viewer
// has to come first and use up the key.
TEST_P(CheckQueryWindowTest, EnterOnANumberOpensTheViewerWhileEditingToo) {
    record(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("甲"),
           QStringLiteral("2026-03-01 08:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    grid::FlexGrid* g = w.GridData();
    g->SetRow(3);
    w.cmdEdit_Click();
    ASSERT_TRUE(w.EditFlag());
    // An editor that 修改 may have opened is closed here. Otherwise the IsEditing check at the end
    // would not speak for the Enter alone.
    if (g->IsEditing()) g->FinishEditing(true);
    // 修改 moves the current cell, so the row and column are set again before the key is sent.
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("Buyer")));
    int enter = 13;
    emit g->KeyPress(&enter);
    EXPECT_EQ(w.viewed, QStringList{"1"});
    EXPECT_EQ(enter, 0); // taken by the viewer: the controller opens no editor after it
    EXPECT_FALSE(g->IsEditing());
    EXPECT_TRUE(w.EditFlag());
}

// Uses the real window inside the main window, not the probe, so the buttons, the save and the
// viewer all run as they do for a user.
TEST_P(CheckQueryWindowTest, OpenedFromItsMenuTheReviewIsSavedReopenedAndARowOpensTheViewer) {
    record(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("甲"),
           QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("0"), QStringLiteral("0"));
    record(QStringLiteral("2"), QStringLiteral("02"), QStringLiteral("乙"),
           QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("1"), QStringLiteral("1"));
    // An earlier reviewer on order 2 makes it visible whether reopening overwrites that name.
    cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Review_Oper = '旧审核' WHERE out_id = '2'"));
    // The windows are registered before the menu item is invoked, and the rights are applied once
    // the main window exists, since they are set on it.
    results::RegisterWindows(shell::WindowManager::Instance());
    main_ = std::make_unique<shell::Mdi_Main>();
    main_->show();
    QApplication::setActiveWindow(main_.get());
    shell::SetAllRight(cn(), *main_);
    main_->InvokeMenu(QStringLiteral("Med_CheckJLQ"));
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main_->SubWindowOf(QStringLiteral("Frm_CheckJLQ"));
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<Frm_CheckJLQ*>(sub->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("体检情况查询"));
    EXPECT_EQ(column(w, "Buyer"), (QStringList{"甲", "乙"}));

    // 修改 goes to the first editable cell; a tick on the first row's finished box and 保存.
    w->Button(QStringLiteral("cmdEdit"))->click();
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), g->ColIndex(QStringLiteral("Check_Over")));
    click(w, 3, "Check_Over");
    click(w, 4, "Check_Over"); // the second row reopened
    EXPECT_EQ(marks(w), (QStringList{"3", "4"}));
    // The review time is taken during the save and cannot be known beforehand, so the click runs
    // inside a measured span and the stored time must fall within it.
    const testdb::ClockSpan span =
        testdb::clockAround(cn(), [&] { w->Button(QStringLiteral("cmdUpdate"))->click(); });
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(w->EditFlag());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdEdit"))->isHidden());
    EXPECT_EQ(stored(QStringLiteral("1"), "Check_Over"), QStringLiteral("1"));
    // Finishing an examination does not review it: this mark stays as it was while the reviewer
    // and time are filled in.
    EXPECT_EQ(stored(QStringLiteral("1"), "Check_Review"), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("1"), "Review_Oper"), QStringLiteral("审核员"));
    EXPECT_TRUE(span.spans(stored(QStringLiteral("1"), "Check_Review_time")));
    // Reopening reaches further than the box clicked: Check_Review falls from '1' to '0' as well,
    // while the name of the earlier reviewer is kept.
    EXPECT_EQ(stored(QStringLiteral("2"), "Check_Over"), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("2"), "Check_Review"), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("2"), "Review_Oper"), QStringLiteral("旧审核"));
    EXPECT_EQ(column(w, "Check_Over"), (QStringList{"1", "0"}));
    EXPECT_EQ(column(w, "Review_Oper"), (QStringList{"审核员", "旧审核"}));
    EXPECT_TRUE(marks(w).isEmpty());

    // A save over a row another workstation changed fails whole and stays in editing with its marks.
    w->Button(QStringLiteral("cmdEdit"))->click();
    click(w, 3, "Check_Review");
    click(w, 4, "Check_Over");
    // Written past the window, after its list was read, so the grid still holds '0' for a mark
    // that is now '1' in the table.
    cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_Review = '1' WHERE out_id = '2'"));
    w->Button(QStringLiteral("cmdUpdate"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral(" 2 ")));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(messages_[0].title, w->windowTitle());
    EXPECT_TRUE(w->EditFlag());
    EXPECT_EQ(marks(w), (QStringList{"3", "4"}));
    // Order 1 had no conflict, yet its change is missing too, because the rows are saved together
    // or not at all.
    EXPECT_EQ(stored(QStringLiteral("1"), "Check_Review"), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("2"), "Check_Over"), QStringLiteral("0"));
    // The failed save must leave no transaction open, or later work on this connection would run
    // inside it.
    EXPECT_EQ(App().TransLevel, 0);
    w->Button(QStringLiteral("cmdCancel"))->click();

    // A double click on a row shows its examination in the result viewer.
    g->SetRow(3);
    QString shown;
    // Queued before the double click because the viewer holds control until it is closed. The
    // timer fires in the viewer's event loop, reads the summary and sends Escape; that lets the
    // emit return with shown already filled.
    QTimer::singleShot(0, [&] {
        auto* viewer = results::Frm_BGJbhbtjMan_ledger::Instance();
        shown = viewer->Pages()->TxtCheck_ZJ()->toPlainText();
        QTest::keyClick(viewer, Qt::Key_Escape);
    });
    emit g->DblClick();
    EXPECT_EQ(shown, QStringLiteral("总结1"));
}

CHECK_ON_ENGINES(CheckQueryWindowTest);

} // namespace
