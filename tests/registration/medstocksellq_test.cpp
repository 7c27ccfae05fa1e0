// The registration query on every engine: the day range at its edges, the tree and search filters, every
// row written, the viewer from a row with the search text kept, the Enter walk, and the window opened from
// its menu item; then that configuration as a member that chooses otherwise.
#include "support/DateRangeCheck.h"
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "database/Provision.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "registration/Frm_MedStockSellQ.h"
#include "registration/RegisterWindows.h"
#include "services/Frm_BGItmeShow.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "shell/Frm_about.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using registration::Frm_MedStockSellQ;
using shell::App;

namespace {

// The window with the viewer replaced by a probe.
class Probe : public Frm_MedStockSellQ {
public:
    // No parent and default frame traits: the window stands alone, without the main window. The
    // cases show it and then call Form_Load themselves.
    Probe() : Frm_MedStockSellQ(nullptr, {}) {}
    // The order numbers passed to the viewer, in the order of the calls.
    QStringList viewed;

protected:
    // Takes the place of the real viewer, which would hold the case in its own event loop until
    // closed.
    void ShowViewer(const QString& id) override { viewed << id; }
};

// A member with a check box of its own that narrows its own list, its own load dates and its own 添加, 打印,
// 导出 and 确定.
class Member : public services::ListWindow {
public:
    // The controls are added in the constructor, before the load, and their order here is their
    // order on the caption bar. Widths are in twips. Once added they have the caption bar as
    // parent, which then owns them; the members are plain pointers for the cases to use.
    explicit Member(services::ListWindowConfig config)
        : services::ListWindow(std::move(config), nullptr, {}) {
        barred = new QCheckBox(QStringLiteral("有条码"));
        barred->setObjectName(QStringLiteral("ChkBarred"));
        AddCaptionControl(barred, 1200);
        extra = new QPushButton(QStringLiteral("汇总"));
        AddCaptionControl(extra, 900);
    }
    QCheckBox* barred;
    QPushButton* extra;
    // The add, print and export handlers count and do nothing else, so no dialog opens. The
    // handler of 确定 counts and then passes on to the frame, because the list has to be opened
    // again.
    int added = 0;
    int printed = 0;
    int exported = 0;
    int oks = 0;
    void cmdAdd_Click() override { ++added; }
    void cmdPrint_Click() override { ++printed; }
    void CmdSaveXls_Click() override { ++exported; }
    void CmdOK_Click() override {
        ++oks;
        ListWindow::CmdOK_Click();
    }

protected:
    // Unticked, the frame's own list is opened. Ticked, the frame's statement becomes a subquery,
    // so the tree, the search and the dates still apply and the bar code narrows their result
    // further.
    std::unique_ptr<db::Recordset> OpenList() override {
        if (!barred->isChecked()) return ListWindow::OpenList();
        const services::ListWindowRules::Statement s = Rules().ListStatement(WhereText(), Range());
        auto rs = std::make_unique<db::Recordset>();
        // The extra value goes last because its placeholder stands after those of the inner
        // statement. The sorting is done outside, since SQL does not promise that the order of a
        // subquery survives. The percent sign is meant as a wildcard here, unlike one typed into
        // the search box.
        rs->Open(Rules().Connection(),
                 QStringLiteral("SELECT * FROM (%1) q WHERE bar_id LIKE ? ORDER BY out_id").arg(s.sql),
                 s.params + QVariantList{QStringLiteral("B%")});
        return rs;
    }
    // Replaces the single day taken from the server date by a range of a month, so a fresh load
    // already lists the February orders.
    Dates LoadDates() const override { return {QDate(2026, 2, 1), QDate(2026, 3, 1)}; }
};

class MedStockSellQTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // Fresh process values first, so nothing from an earlier case is left in the fields that
        // are not set below.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = dir_.path();
        App().SysManId = QStringLiteral("6385");
        App().ManageName = QStringLiteral("示范");
        // The server's date text may end in a blank.
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // 0105 lies below 01 by its prefix, so a click on 01 has to list the orders of both. Only
        // the first entry names its pair type; the others are converted to it.
        for (const auto& [id, name] : {std::pair{"01", "一厂"}, {"0105", "一厂车间"}, {"02", "二中"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                         {QString::fromUtf8(id), QString::fromUtf8(name)});
    }
    void TearDown() override {
        // The exit flag is set before the main window goes. Window and viewer are destroyed while
        // the connection still exists; resetting the process values then lets go of it, before the
        // base removes the database.
        App().AppExiting = true;
        main_.reset();
        delete services::Frm_BGItmeShow::Instance();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // The order number also serves as the person's number and the price is a fixed 100, so a case
    // gives only what it filters by. The time is passed as text to reach the exact second.
    void order(const QString& out, const QString& client, const QString& buyer, const QString& time,
               const QString& bar = {}) {
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Buyer, "
                                    "payout_time, retail_price_tot) VALUES (?, ?, ?, ?, ?, ?, 100)"),
                     {out, out, bar, client, buyer, time});
    }
    // Skips rows whose number cell is empty. A list padded with blank rows therefore comes back as
    // an empty list, not as a list of empty texts.
    static QStringList column(services::ListWindow* w, const char* key) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QString::fromUtf8(key));
        QStringList out;
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, services::kNumberCol).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    // Selects the node and then calls the click handler by hand, which opens the list again with
    // whatever the search box holds at that moment.
    static void pick(services::ListWindow* w, const QString& node) {
        w->TreItem()->SelectedItem(node);
        w->TreItem_NodeClick();
    }

    QTemporaryDir dir_;
    // Set in the menu case alone; the other cases use windows without a main window.
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(MedStockSellQTest, TheDayRangeAtItsEdgesAndAnEmptyRange) {
    // The first and the last second of 1 March belong to the range; midnight of 2 March is the
    // nearest moment outside it. The list further down must hold 1 and 2 but not 3.
    order(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("早"),
          QStringLiteral("2026-03-01 00:00:00"));
    order(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("晚"),
          QStringLiteral("2026-03-01 23:59:59"));
    order(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("明"),
          QStringLiteral("2026-03-02 00:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    // Both dates come from the server's date text, whose trailing blank must not spoil the
    // reading.
    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.DTPicker2()->date(), QDate(2026, 3, 1));
    testrange::ExpectDateRange(w.DTPicker1(), w.DTPicker2());
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2"}));
    EXPECT_EQ(w.GridData()->TextMatrix(3, services::kNumberCol), QStringLiteral(" 1"));
    // Read-only: only export, print and close show.
    for (const char* name : {"cmdAdd", "cmdEdit", "cmdDelete", "cmdUpdate", "cmdCancel", "cmdQuery"})
        EXPECT_TRUE(w.Button(QString::fromUtf8(name))->isHidden()) << name;
    for (const char* name : {"CmdSaveXls", "cmdPrint", "CmdExit"})
        EXPECT_FALSE(w.Button(QString::fromUtf8(name))->isHidden()) << name;
    // They stand from the strip's first place on, one place after another (the places of 添加 and 修改).
    const int first = w.Button(QStringLiteral("cmdAdd"))->x();
    const int step = w.Button(QStringLiteral("cmdEdit"))->x() - first;
    int place = first;
    for (const char* name : {"CmdSaveXls", "cmdPrint", "CmdExit"}) {
        EXPECT_EQ(w.Button(QString::fromUtf8(name))->x(), place) << name;
        place += step;
    }

    // First day after the last: seven empty rows, and the print does nothing.
    w.DTPicker1()->setDate(QDate(2026, 3, 2));
    w.CmdOK_Click();
    // Three head rows and seven blank ones.
    EXPECT_EQ(w.GridData()->Rows(), 10);
    EXPECT_TRUE(column(&w, "out_id").isEmpty());
    w.cmdPrint_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_P(MedStockSellQTest, TreeAndSearchFiltersTreatEveryCharacterAsText) {
    // The buyers are chosen to tell the searches apart: 12 occurs in a bar code, in an order
    // number and in a name, and two names hold a quote and a percent sign.
    order(QStringLiteral("11"), QStringLiteral("01"), QStringLiteral("张三"),
          QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("B12"));
    order(QStringLiteral("12"), QStringLiteral("0105"), QStringLiteral("李 12"),
          QStringLiteral("2026-03-01 09:00:00"));
    order(QStringLiteral("13"), QStringLiteral("02"), QStringLiteral("O'Neil"),
          QStringLiteral("2026-03-01 10:00:00"));
    order(QStringLiteral("14"), QStringLiteral("02"), QStringLiteral("百分%"),
          QStringLiteral("2026-03-01 11:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    struct Case {
        // An empty node leaves the last selection in place, so the order of the cases matters: the
        // quote and percent cases run with 00 still selected, which lists everything. Moving them
        // behind a case with node 01 would change their results.
        const char* node; // empty: no node clicked
        const char* text;
        QStringList listed;
    };
    // Blanks alone count as no search, but a blank before text is searched for. So 12 finds order
    // 11 by its bar code B12 as well as order 12, while blank and 12 finds only the name 李 12. As
    // wildcards, % would list all four orders and _ would list both of client 02.
    const Case cases[] = {
        {"", "", {"11", "12", "13", "14"}},
        {"00", "", {"11", "12", "13", "14"}},
        {"01", "", {"11", "12"}},
        {"01", "   ", {"11", "12"}},
        {"01", "12", {"11", "12"}},
        {"00", " 12", {"12"}},
        {"", "'", {"13"}},
        {"", "%", {"14"}},
        {"02", "_", {}},
    };
    for (const Case& c : cases) {
        if (*c.node) pick(&w, QString::fromUtf8(c.node));
        w.TxtItemId()->setText(QString::fromUtf8(c.text));
        w.CmdOK_Click();
        EXPECT_EQ(column(&w, "out_id"), c.listed) << c.node << " / '" << c.text << "'";
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_P(MedStockSellQTest, EveryRowWrittenAndAShorterRefillTakesTheLastRow) {
    // One transaction around the thousand inserts, so they are not committed one by one.
    cn().Execute(QStringLiteral("BEGIN"));
    // Numbers 1001 to 2000, odd i to client 01 and even i to client 02, which gives 500 orders to
    // each.
    for (int i = 1; i <= 1000; ++i)
        order(QString::number(1000 + i), i % 2 ? QStringLiteral("01") : QStringLiteral("02"),
              QStringLiteral("人%1").arg(i), QStringLiteral("2026-03-01 08:00:00"));
    cn().Execute(QStringLiteral("COMMIT"));
    Probe w;
    w.show();
    w.Form_Load();
    grid::FlexGrid* g = w.GridData();
    // 1000 orders and three head rows, so the last order, 2000, stands in row 1002.
    EXPECT_EQ(g->Rows(), 1003);
    EXPECT_EQ(g->TextMatrix(1002, g->ColIndex(QStringLiteral("out_id"))), QStringLiteral("2000"));
    // Row 900 exists in the full list but not in the filtered one of 500 + 3 = 503 rows. The
    // current row has to fall back to the last one, 502, instead of pointing past the end.
    g->SetRow(900);
    pick(&w, QStringLiteral("01"));
    EXPECT_EQ(g->Rows(), 503);
    EXPECT_EQ(g->Row(), 502);
}

TEST_P(MedStockSellQTest, ARowOpensTheViewerAndTheSearchTextStays) {
    order(QStringLiteral("21"), QStringLiteral("01"), QStringLiteral("张三"),
          QStringLiteral("2026-03-01 08:00:00"));
    order(QStringLiteral("22"), QStringLiteral("01"), QStringLiteral("张四"),
          QStringLiteral("2026-03-01 09:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    w.TxtItemId()->setText(QStringLiteral("张"));
    w.CmdOK_Click();
    grid::FlexGrid* g = w.GridData();
    // Row 4 is the second order, 22, opened by double click; row 3 is 21, opened by Enter. The
    // viewed list shows them in that order.
    g->SetRow(4);
    w.GridData_DblClick();
    int enter = 13;
    g->SetRow(3);
    emit g->KeyPress(&enter);
    EXPECT_EQ(w.viewed, (QStringList{"22", "21"}));
    EXPECT_EQ(w.SearchText(), QStringLiteral("张"));
    // A later tree click still filters by what the box shows.
    pick(&w, QStringLiteral("01"));
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"21", "22"}));
    // A row without a number: nothing opens and Enter is swallowed.
    g->SetRows(g->Rows() + 1);
    g->SetRow(g->Rows() - 1);
    w.GridData_DblClick();
    // Set again because the handler gets the key by pointer and may have changed it on the first
    // use.
    enter = 13;
    emit g->KeyPress(&enter);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(w.viewed.size(), 2);
}

TEST_P(MedStockSellQTest, EnterWalksTheEditableColumnsAndNothingIsEverEdited) {
    order(QStringLiteral("31"), QStringLiteral("01"), QStringLiteral("甲"),
          QStringLiteral("2026-03-01 08:00:00"));
    order(QStringLiteral("32"), QStringLiteral("01"), QStringLiteral("乙"),
          QStringLiteral("2026-03-01 09:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    grid::FlexGrid* g = w.GridData();
    EXPECT_EQ(g->Editable(), 0);
    const int buyer = g->ColIndex(QStringLiteral("Buyer"));
    const int tel = g->ColIndex(QStringLiteral("Tel"));
    const int vip = g->ColIndex(QStringLiteral("vip_id"));
    // The walk takes the columns' settings from the hidden meta row of the grid, so writing there
    // changes at run time which columns count as editable.
    auto meta = [&](int c, const char* m) { g->SetTextMatrix(services::kMetaRow, c, QString::fromUtf8(m)); };
    // Sends the release of Enter, on which the walk moves. The key needs a variable because the
    // signal passes it by pointer.
    auto release = [&] {
        int key = 13;
        emit g->KeyUp(&key, 0);
    };
    // No editable column: one row down, and nothing on the last row.
    g->SetRow(3);
    g->SetCol(buyer);
    release();
    EXPECT_EQ(g->Row(), 4);
    release();
    EXPECT_EQ(g->Row(), 4);
    // Editable Buyer and Tel, editable but hidden vip_id: Tel, then back to Buyer on the same row.
    meta(buyer, "0C20;1@0");
    meta(tel, "0C50;1@0");
    meta(vip, "0C20;1@0");
    g->SetRow(3);
    g->SetCol(buyer);
    release();
    // The cell moves from Buyer to Tel in the same row. The next release finds nothing further
    // right, as vip_id is hidden, and goes back to Buyer without leaving row 3.
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(3, tel));
    release();
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(3, buyer));
    // A check-box column keeps the cell.
    meta(tel, "0B0;1@0");
    g->SetCol(tel);
    release();
    EXPECT_EQ(g->Col(), tel);
    // Typing, clicking and moving open no editor and mark nothing.
    g->SetCol(buyer);
    int key = 'x';
    emit g->KeyPress(&key);
    emit g->Click();
    // Leaving row 3 after the key and the click is the moment when a begun edit would show, so
    // both rows are checked for a mark.
    g->SetRow(4);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->Editable(), 0);
    EXPECT_TRUE(g->TextMatrix(3, services::kMarkCol).isEmpty());
    EXPECT_TRUE(g->TextMatrix(4, services::kMarkCol).isEmpty());
}

TEST_P(MedStockSellQTest, OpensFromItsMenuAndADoubleClickShowsTheItemViewer) {
    // The order belongs to 0105, so it must still be listed after the click on 01 further down.
    order(QStringLiteral("41"), QStringLiteral("0105"), QStringLiteral("王五"),
          QStringLiteral("2026-03-01 08:00:00"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, "
                       "gathering_price, in_unit, in_num) VALUES ('41', '1001', '血常规', 10, 10, '次', 1)"));
    // The window classes are registered before the menu item is invoked, since the item opens its
    // window by name.
    registration::RegisterWindows(shell::WindowManager::Instance());
    main_ = std::make_unique<shell::Mdi_Main>();
    main_->show();
    QApplication::setActiveWindow(main_.get());
    shell::SetAllRight(cn(), *main_);
    main_->InvokeMenu(QStringLiteral("A55"));
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main_->SubWindowOf(QStringLiteral("Frm_MedStockSellQ"));
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<Frm_MedStockSellQ*>(sub->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("体检登记查询"));
    EXPECT_EQ(column(w, "Buyer"), QStringList{"王五"});
    pick(w, QStringLiteral("01"));
    w->CmdOK()->click();
    EXPECT_EQ(column(w, "Buyer"), QStringList{"王五"});
    w->GridData()->SetRow(3);
    // Stays 0 if the timer never runs inside the viewer, so the comparison below would fail.
    int rows = 0;
    // The double click does not return while the viewer is open. The timer is therefore started
    // before it and fires in the viewer's event loop, where it reads the rows and closes the
    // viewer with Escape.
    QTimer::singleShot(0, [&] {
        services::PickerWindow* viewer = services::Frm_BGItmeShow::Instance();
        rows = viewer->GridData()->Rows();
        QTest::keyClick(viewer, Qt::Key_Escape);
    });
    emit w->GridData()->DblClick();
    // Three head rows and the one ledger line inserted above.
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(MedStockSellQTest, TheDemoListsTodaysRegistrations) {
    // A database of its own on the same engine, because the demo data would not fit beside the
    // fixture's clients. The fixture's connection is replaced by one to it.
    testdb::FreshDatabase demo(GetParam());
    App().CnServer = demo.connect();
    database::createServerDatabase(*App().CnServer, true);
    // Today is the day the demo registered its latest orders on the server.
    App().ServerDate = App()
                           .CnServer->Scalar(QStringLiteral("SELECT MAX(payout_time) FROM fz_med_out"))
                           .toString()
                           .left(10) +
                       QStringLiteral(" ");
    Probe w;
    w.show();
    w.Form_Load();
    const QStringList today = column(&w, "out_id");
    // Looked for one by one, so further orders on that day do no harm; 1001 must be missing as one
    // of an earlier day.
    for (const char* out : {"1015", "1016", "1017", "1018", "1019", "1020"})
        EXPECT_TRUE(today.contains(QString::fromLatin1(out))) << out;
    EXPECT_FALSE(today.contains(QStringLiteral("1001")));
    pick(&w, QStringLiteral("01"));
    for (const QString& client : column(&w, "Client_id"))
        EXPECT_TRUE(client.startsWith(u"01")) << client.toStdString();
    EXPECT_TRUE(messages_.empty());
    // The connection is dropped here because the demo database is a local and goes at the end of
    // the case, before the fixture's teardown resets the process values.
    App().CnServer.reset();
}

// The registration query's configuration as a member that chooses otherwise: no tree or another tree,
// controls of its own on the caption bar, its own list and load dates, its own print and 确定.
class ListWindowMemberTest : public MedStockSellQTest {
protected:
    // For the range from 1 February to 1 March, order 11 lies on the first day, 21 on the last and
    // 22 one day behind it. Order 12 alone has no bar code.
    void SetUp() override {
        MedStockSellQTest::SetUp();
        order(QStringLiteral("11"), QStringLiteral("01"), QStringLiteral("张三"),
              QStringLiteral("2026-02-01 10:00:00"), QStringLiteral("B11"));
        order(QStringLiteral("12"), QStringLiteral("02"), QStringLiteral("李四"),
              QStringLiteral("2026-02-15 10:00:00"));
        order(QStringLiteral("21"), QStringLiteral("02"), QStringLiteral("王五"),
              QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("B21"));
        order(QStringLiteral("22"), QStringLiteral("01"), QStringLiteral("赵六"),
              QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("B22"));
    }
    // Starts from the query's own configuration, so a case changes just the part it is about.
    static services::ListWindowConfig config() { return Frm_MedStockSellQ::Config(); }
};

TEST_P(ListWindowMemberTest, WithoutATreeTheListFillsThePaneAndTheSearchAloneFilters) {
    services::ListWindowConfig c = config();
    // An empty class name means no tree is built at all, so TreItem() is null and pick() cannot be
    // used in this case.
    c.treeClass.clear();
    Member w(c);
    w.resize(900, 600);
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.TreItem(), nullptr);
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("TreItem")), nullptr);
    QWidget* pane = w.findChild<QWidget*>(QStringLiteral("cont_pa"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->x(), 0);
    EXPECT_EQ(pane->width(), w.cont_Presizer()->width());
    // The member's load dates, the last day whole.
    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 2, 1));
    EXPECT_EQ(w.DTPicker2()->date(), QDate(2026, 3, 1));
    // Order 21, at 10:00 on the last day, is listed and 22 on the following day is not: the
    // member's last day counts as a whole one too.
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"11", "12", "21"}));
    w.TxtItemId()->setText(QStringLiteral("李"));
    w.CmdOK_Click();
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"12"}));
    w.TxtItemId()->setText(QString());
    w.CmdOK_Click();
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"11", "12", "21"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ListWindowMemberTest, TheMembersControlsOwnListAndCommandsTakeTheFramesPlaces) {
    Member w(config());
    w.show();
    w.Form_Load();
    // The check box and the button follow 确定 on the caption bar, in the order added.
    EXPECT_EQ(w.barred->parentWidget(), w.Caption());
    EXPECT_EQ(w.extra->parentWidget(), w.Caption());
    // Compared by position rather than by fixed places, so the caption bar may be laid out
    // differently as long as 确定, check box and button follow one another.
    EXPECT_GT(w.barred->x(), w.CmdOK()->geometry().right());
    EXPECT_GT(w.extra->x(), w.barred->geometry().right());
    EXPECT_EQ(w.barred->width(), ui::px(1200));
    EXPECT_FALSE(w.barred->isHidden());
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"11", "12", "21"}));
    // Its own list, opened again by 确定 through its own handler.
    w.barred->setChecked(true);
    // The click runs the member's handler, which counts and calls the frame's; that one opens the
    // list through the member's OpenList, where the tick is read.
    w.CmdOK()->click();
    EXPECT_EQ(w.oks, 1);
    // Order 12 drops out for want of a bar code. Order 22 has one beginning with B but stays
    // outside, because the date range still holds inside the subquery.
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"11", "21"}));
    // The strip's buttons reach the member's own commands.
    for (const auto& [name, count] :
         {std::pair{"cmdAdd", &w.added}, {"cmdPrint", &w.printed}, {"CmdSaveXls", &w.exported}}) {
        // click() also works on a button that is not shown, as long as it is enabled, so the case
        // does not depend on which buttons the configuration displays.
        w.Button(QString::fromLatin1(name))->click();
        EXPECT_EQ(*count, 1) << name;
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ListWindowMemberTest, ATreeOfAnotherClassFiltersLikeTheDefaultOne) {
    services::ListWindowConfig c = config();
    c.treeClass = QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2");
    Member w(c);
    w.show();
    w.Form_Load();
    // Makes sure that the tree really is of the class asked for before its filter is tried.
    ASSERT_NE(qobject_cast<controls::KXTreeViewSp2*>(w.TreItem()), nullptr);
    w.TreItem()->SelectedItem(QStringLiteral("02"));
    w.TreItem_NodeClick();
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"12", "21"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ListWindowMemberTest, AnyMemberTakesTheCalendarsAlongWhenItCloses) {
    // Made on the heap because the window deletes itself on close; a local one would be destroyed
    // twice.
    auto* w = new Frm_MedStockSellQ(nullptr, {});
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->Form_Load();
    // Has no parent and is not opened by the window, so it can only go if the close looks for open
    // calendars.
    auto* calendar = new shell::Frm_DateShow();
    calendar->show();
    // A QPointer turns null when its object is destroyed, so the end of the calendar can be
    // checked without touching freed memory.
    QPointer<shell::Frm_DateShow> watch(calendar);
    w->CmdExit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    // Does nothing when the calendar is gone, as deleting null is harmless; after a failed check
    // it frees the one left over.
    delete watch.data();
}

} // namespace

CHECK_ON_ENGINES(MedStockSellQTest);
// The derived fixture is a suite of its own and needs its own instantiation. It runs its own cases
// and does not repeat those of MedStockSellQTest.
CHECK_ON_ENGINES(ListWindowMemberTest);
