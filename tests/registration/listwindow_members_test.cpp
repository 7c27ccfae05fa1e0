// What a member of the list-window family may choose on every engine: no tree or another tree, controls of
// its own on the caption bar, its own list and load dates, its own print and 确定, and the calendars that
// go with any member when it closes.
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "registration/Frm_MedStockSellQ.h"
#include "services/ListFrame.h"
#include "shell/Frm_about.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using shell::App;

namespace {

// A member with a check box of its own that narrows its own list, its own load dates and its own print and
// 确定.
class Member : public services::ListWindow {
public:
    // The controls are created without a parent; AddCaptionControl puts them on the caption bar,
    // which then owns them. OpenList reads the check box, so the list may be opened only once this
    // constructor has finished, which is why the tests call Form_Load separately.
    explicit Member(services::ListWindowConfig config)
        : services::ListWindow(std::move(config), nullptr, {}) {
        dear = new QCheckBox(QStringLiteral("百元以上"));
        dear->setObjectName(QStringLiteral("ChkDear"));
        // The width is in twips, 1440 to the inch: 1200 is 80 pixels at 96 dpi.
        AddCaptionControl(dear, 1200);
        extra = new QPushButton(QStringLiteral("汇总"));
        AddCaptionControl(extra, 900);
    }
    QCheckBox* dear;
    QPushButton* extra;
    int printed = 0;
    int oks = 0;
    void cmdPrint_Click() override { ++printed; }
    // Counts the call and then lets the frame run its search. Without the base call the list would
    // not be opened again and a changed check box would have no effect.
    void CmdOK_Click() override {
        ++oks;
        ListWindow::CmdOK_Click();
    }

protected:
    // With the box clear this is the frame's own list. With it ticked, the frame's statement
    // becomes a subquery, so its conditions and date range still hold and the price limit is added
    // outside. A price of exactly 100, or a NULL one, is left out.
    std::unique_ptr<db::Recordset> OpenList() override {
        if (!dear->isChecked()) return ListWindow::OpenList();
        const services::ListWindowRules::Statement s = Rules().ListStatement(WhereText(), Range());
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(Rules().Connection(),
                 QStringLiteral("SELECT * FROM (%1) q WHERE retail_price_tot > ? ORDER BY out_id").arg(s.sql),
                 s.params + QVariantList{100});
        // The parameters are bound by position: those of the inner statement come first, and the
        // 100 for the outer marker has to be last.
        return rs;
    }
    // Both days belong to the range, so an order at 10:00 on 1 March is listed and one on 2 March
    // is not.
    Dates LoadDates() const override { return {QDate(2026, 2, 1), QDate(2026, 3, 1)}; }
};

// Fixture with two organisations and four orders placed around the edges of Member's load dates
// and price limit. Each test changes one choice of the configuration or uses one override, loads
// the window with Form_Load and compares the order numbers that listed() reads from the grid.
class ListWindowMembersTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = dir_.path();
        App().SysManId = QStringLiteral("6385");
        App().ServerDate = QStringLiteral("2026-03-01");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        for (const auto& [id, name] : {std::pair{"01", "一厂"}, {"02", "二中"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                         {QString::fromUtf8(id), QString::fromUtf8(name)});
        // Orders 11 and 21 lie on the first and last day of the range, 12 lies between them, and
        // 22 is one day too late. At 500, order 22 would pass the price limit, so it shows up if
        // the dearer list ever loses the date range.
        order(QStringLiteral("11"), QStringLiteral("01"), QStringLiteral("张三"),
              QStringLiteral("2026-02-01"), 50);
        order(QStringLiteral("12"), QStringLiteral("02"), QStringLiteral("李四"),
              QStringLiteral("2026-02-15"), 300);
        order(QStringLiteral("21"), QStringLiteral("02"), QStringLiteral("王五"),
              QStringLiteral("2026-03-01"), 150);
        order(QStringLiteral("22"), QStringLiteral("01"), QStringLiteral("赵六"),
              QStringLiteral("2026-03-02"), 500);
    }
    // The process values hold the server connection, so they are cleared before the base class
    // takes the database down.
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // The one number serves as both out_id and Info_id. The time of 10:00 makes the last day count
    // only if the range runs to the end of that day.
    void order(const QString& out, const QString& client, const QString& buyer, const QString& day,
               int price) {
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Client_id, Buyer, payout_time, "
                                    "retail_price_tot) VALUES (?, ?, ?, ?, ?, ?)"),
                     {out, out, client, buyer, day + QStringLiteral(" 10:00:00"), price});
    }
    // Reads the order numbers in grid order. Rows without a row number are blank filler below the
    // records and are skipped.
    static QStringList listed(services::ListWindow& w) {
        grid::FlexGrid* g = w.GridData();
        const int c = g->ColIndex(QStringLiteral("out_id"));
        QStringList out;
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, services::kNumberCol).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    // Starts from a real window's configuration, so a test changes just the setting it is about.
    static services::ListWindowConfig config() { return registration::Frm_MedStockSellQ::Config(); }

    QTemporaryDir dir_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(ListWindowMembersTest, WithoutATreeTheListFillsThePaneAndTheSearchAloneFilters) {
    services::ListWindowConfig c = config();
    // An empty class name means no tree: TreItem() is then null and the list pane starts at the
    // left edge with the full width.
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
    EXPECT_EQ(listed(w), (QStringList{"11", "12", "21"}));
    w.TxtItemId()->setText(QStringLiteral("李"));
    w.CmdOK_Click();
    // The text matches the buyer 李四 of order 12; emptying the box brings all three orders back.
    EXPECT_EQ(listed(w), (QStringList{"12"}));
    w.TxtItemId()->setText(QString());
    w.CmdOK_Click();
    EXPECT_EQ(listed(w), (QStringList{"11", "12", "21"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ListWindowMembersTest, TheMembersControlsOwnListAndCommandsTakeTheFramesPlaces) {
    Member w(config());
    w.show();
    w.Form_Load();
    // The check box and the button follow 确定 on the caption bar, in the order added.
    EXPECT_EQ(w.dear->parentWidget(), w.Caption());
    EXPECT_EQ(w.extra->parentWidget(), w.Caption());
    EXPECT_GT(w.dear->x(), w.CmdOK()->geometry().right());
    EXPECT_GT(w.extra->x(), w.dear->geometry().right());
    EXPECT_EQ(w.dear->width(), ui::px(1200));
    EXPECT_FALSE(w.dear->isHidden());
    EXPECT_EQ(listed(w), (QStringList{"11", "12", "21"}));
    // Its own list, opened again by 确定 through its own handler.
    w.dear->setChecked(true);
    // The list is opened again by this click, which also shows that the button reaches the
    // override and not just the frame's handler.
    w.CmdOK()->click();
    EXPECT_EQ(w.oks, 1);
    // Order 11 costs 50 and drops out; 12 at 300 and 21 at 150 stay.
    EXPECT_EQ(listed(w), (QStringList{"12", "21"}));
    // The strip's 打印 reaches the member's print.
    w.Button(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(w.printed, 1);
    // The override replaces the frame's print completely, so no dialog may be left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ListWindowMembersTest, ATreeOfAnotherClassFiltersLikeTheDefaultOne) {
    services::ListWindowConfig c = config();
    c.treeClass = QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2");
    Member w(c);
    w.show();
    w.Form_Load();
    ASSERT_NE(qobject_cast<controls::KXTreeViewSp2*>(w.TreItem()), nullptr);
    w.TreItem()->SelectedItem(QStringLiteral("02"));
    // The handler is called directly after the node is chosen. Organisation 02 has orders 12 and
    // 21.
    w.TreItem_NodeClick();
    EXPECT_EQ(listed(w), (QStringList{"12", "21"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ListWindowMembersTest, AnyMemberTakesTheCalendarsAlongWhenItCloses) {
    // On the heap because WA_DeleteOnClose makes the window delete itself when it closes; w must
    // not be used after CmdExit_Click.
    auto* w = new registration::Frm_MedStockSellQ(nullptr, {});
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->Form_Load();
    // The calendar has no parent, so Qt's ownership would not remove it with the window; closing
    // the window has to do that.
    auto* calendar = new shell::Frm_DateShow();
    calendar->show();
    QPointer<shell::Frm_DateShow> watch(calendar);
    w->CmdExit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    // Does nothing when the calendar is already gone. If the check above failed, this keeps the
    // calendar from staying open into later tests.
    delete watch.data();
}

// The cases are parameterised by engine and run only through this instantiation, so a new TEST_P
// of this fixture needs no registration of its own.
CHECK_ON_ENGINES(ListWindowMembersTest);

} // namespace
