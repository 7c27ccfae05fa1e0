// The item viewer on every engine: an order's lines filled lazily, a second order replacing the first, the
// one instance hidden by Esc, and the viewer opened from a list window's row.
#include "support/Dialogs.h"
#include "support/TestDb.h"

#include "database/Provision.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "registration/GlInfoRules.h"
#include "services/Frm_BGItmeShow.h"
#include "services/ListWindow.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using services::Frm_BGItmeShow;
using services::PickerWindow;
using shell::App;

namespace {

// Runs the shared viewer against a fresh server database per test. SetUp fills the process values
// the windows read and catches message boxes, lines() writes an order's ledger rows, and the tests
// then load orders through Set_VSFGDataSource, directly or by a double click in OrderList. Because
// the viewer is one instance for the whole process, TearDown has to remove it before the
// connection it used goes away.
class ItemViewerTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().ManageName = QStringLiteral("示范");
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // The hook answers OK at once, so a message box cannot block the run, and keeps the
        // message for the tests to check.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    // Instance() makes a new viewer when none is left, so this delete also works after a test that
    // has already unloaded it.
    void TearDown() override {
        // The viewer outlives its uses; each test's database does not.
        delete Frm_BGItmeShow::Instance();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    void lines(const QString& out, int n, const QVariant& price = 12.5) {
        for (int i = 1; i <= n; ++i)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_type, "
                               "retail_price, gathering_price, in_unit, in_num) VALUES (?, ?, ?, '化验', ?, "
                               "10, '次', 1)"),
                {out, QStringLiteral("1%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("项目%1").arg(i),
                 price});
    }
    QTemporaryDir dir_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(ItemViewerTest, FillsLazilyAndASecondOrderReplacesTheFirst) {
    lines(QStringLiteral("1"), 150);
    lines(QStringLiteral("2"), 2);
    PickerWindow* v = Frm_BGItmeShow::Instance();
    grid::FlexGrid* g = v->GridData();
    // An order without lines returns 0 and leaves the grid at 10 rows.
    EXPECT_EQ(v->Set_VSFGDataSource(QStringLiteral("9"), nullptr), 0);
    EXPECT_EQ(g->Rows(), 10);
    EXPECT_EQ(v->Set_VSFGDataSource(QStringLiteral("1"), nullptr), 150);
    // Three header rows come before the data, so 150 lines make 153 rows, and row r shows line r -
    // 2.
    EXPECT_EQ(g->Rows(), 153);
    EXPECT_EQ(g->TextMatrix(100, 1), QStringLiteral(" 98"));
    EXPECT_EQ(g->TextMatrix(101, 1), QString());
    v->List()->GridData_AfterScroll(3, 2, 90, 2);
    EXPECT_EQ(g->TextMatrix(152, g->ColIndex(QStringLiteral("Item_Name"))), QStringLiteral("项目150"));
    // lines() leaves item_spec out of the insert, so the column is NULL and has to show as empty
    // text.
    EXPECT_EQ(g->TextMatrix(3, g->ColIndex(QStringLiteral("item_spec"))), QString());
    // A quote in the number is a value like any other.
    EXPECT_EQ(v->Set_VSFGDataSource(QStringLiteral("1' OR '1'='1"), nullptr), 0);
    EXPECT_EQ(v->Set_VSFGDataSource(QStringLiteral("2"), nullptr), 2);
    // Two lines plus the three header rows: nothing of the 150-line order may remain below them.
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("示范检查项目显示"));
    EXPECT_EQ(Frm_BGItmeShow::Instance(), v);
    EXPECT_TRUE(messages_.empty());
    // Unloaded with the other pop-ups.
    QPointer<PickerWindow> guard = v;
    shell::WindowManager::Instance().UnloadPopups();
    // No event loop runs here, so deferred deletes have to be sent by hand before the guard can be
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_P(ItemViewerTest, ANullPriceStopsTheFillWithTheMessage) {
    lines(QStringLiteral("1"), 2);
    // The empty QVariant is stored as a NULL price and gives order 1 a third line.
    lines(QStringLiteral("1"), 1, QVariant());
    PickerWindow* v = Frm_BGItmeShow::Instance();
    // The result counts the lines found, so it is 3 even though the fill breaks off.
    EXPECT_EQ(v->Set_VSFGDataSource(QStringLiteral("1"), nullptr), 3);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("显示错误！")));
    // What was written before the stop stays in the grid: row 4 still has its number 2.
    EXPECT_EQ(v->GridData()->TextMatrix(4, 1), QStringLiteral(" 2"));
}

TEST_P(ItemViewerTest, ColumnDialogLeavesTheHeaderRowsAndDownFocusesTheGrid) {
    lines(QStringLiteral("1"), 2);
    PickerWindow* v = Frm_BGItmeShow::Instance();
    EXPECT_EQ(v->Set_VSFGDataSource(QStringLiteral("1"), nullptr), 2);
    // The user closes the column dialog once it shows.
    testdlg::WithDialog(QStringLiteral("Frm_GridSetup"), [v] { v->List()->CmdGridSetup()->click(); });
    // The two lines had made 5 rows. After the dialog the header rows alone are left, and the
    // order is not loaded again.
    EXPECT_EQ(v->GridData()->Rows(), 3);
    EXPECT_TRUE(messages_.empty());

    v->show();
    v->Command9()->setFocus();
    QTest::keyClick(v->Command9(), Qt::Key_Down);
    EXPECT_EQ(v->focusWidget(), v->GridData());
    // A viewer: no quick box to type into, no close or minimise box.
    QTest::keyClick(v->GridData(), Qt::Key_A);
    EXPECT_EQ(v->focusWidget(), v->GridData());
    // isVisibleTo asks whether the box itself is hidden, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(v->TxtItemId()->isVisibleTo(v));
    EXPECT_TRUE(v->TxtItemId()->text().isEmpty());
    EXPECT_FALSE(v->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint));
    v->hide();
}

// A list window with the viewer on its rows' order numbers.
class OrderList : public services::ListWindow {
public:
    OrderList() : ListWindow(config(), nullptr, {}) {}

private:
    // Static because it runs while the base class is still being constructed, before there is an
    // OrderList to call it on.
    static services::ListWindowConfig config() {
        services::ListWindowConfig c = registration::GlInfoRules::Config();
        c.table = QStringLiteral("fz_med_out");
        c.listColumns = {QStringLiteral("UserId"),  QStringLiteral("out_id"),
                         QStringLiteral("Info_id"), QStringLiteral("Client_id"),
                         QStringLiteral("Buyer"),   QStringLiteral("payout_time")};
        c.dateRange = true;
        // A double click hands this column's value to the viewer as the order number. The test's
        // row has 7 in both Info_id and out_id, so the ledger lines of order 7 are found.
        c.viewerColumn = QStringLiteral("Info_id");
        c.editing = services::ListWindowConfig::Editing::None;
        return c;
    }
};

TEST_P(ItemViewerTest, OpensModallyFromAListRowAndEscHidesTheSameInstance) {
    lines(QStringLiteral("7"), 3);
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Client_id, Buyer, payout_time) "
                                "VALUES ('7', '7', '01', '张三', '2026-03-01 09:00:00')"));
    OrderList w;
    w.show();
    w.Form_Load();
    grid::FlexGrid* g = w.GridData();
    g->SetRow(3);
    PickerWindow* seen = nullptr;
    int rows = 0;
    // Queued before the double click because GridData_DblClick does not return while the modal
    // viewer is open. The lambda runs inside the viewer's event loop, reads the row count there
    // and ends the loop with Esc.
    QTimer::singleShot(0, [&] {
        seen = Frm_BGItmeShow::Instance();
        rows = seen->GridData()->Rows();
        QTest::keyClick(seen, Qt::Key_Escape);
    });
    w.GridData_DblClick();
    ASSERT_NE(seen, nullptr);
    // Three lines below three header rows.
    EXPECT_EQ(rows, 6);
    EXPECT_FALSE(seen->isVisible());
    // The order number is still kept after the viewer has been hidden.
    EXPECT_EQ(seen->KeptText(), QStringLiteral("7"));
    // "确定(&Y)" does nothing.
    seen->show();
    seen->Command10()->click();
    EXPECT_TRUE(seen->isVisible());
    seen->Command9()->click();
    EXPECT_FALSE(seen->isVisible());
    // Command9 hides the viewer without deleting it, so the pointer taken inside the modal loop is
    // still the current instance.
    EXPECT_EQ(Frm_BGItmeShow::Instance(), seen);
}

CHECK_ON_ENGINES(ItemViewerTest);

} // namespace
