// The sales-return window driven offscreen on every engine: opened by name, the sale fetched, a quantity
// lowered in the grid, the posting and its messages, the sheet printed and previewed without a question,
// the reprint; the refusals, the client filter and the client button.
#include "support/TestDb.h"

#include "cashier/CashierState.h"
#include "cashier/Frm_MedStockSellQuit.h"
#include "cashier/RegisterWindows.h"
#include "cashier/SalesReturnPrint.h"
#include "cashier/SalesReturnRules.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "services/InGridEditor.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using cashier::Frm_MedStockSellQuit;
using cashier::SalesReturnPrint;
using shell::App;

namespace {

// Fixture behind every test here. SetUp seeds clients, stock, sale 12 with three lines and order
// 13, then hooks the message box, the input box and the sheet output, so that no dialog waits for
// a user and each call is recorded in a vector or counter. A test opens the window with open(),
// drives it through fetch(), edit() and button clicks, and reads the outcome from the grid, the
// recorded vectors and the database. State shared by the process is reset both before and after
// each test.
class SalesReturnWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // Both state objects are shared by the whole process, so they start from default values
        // before the fields below are filled; otherwise a number left by an earlier test, such as
        // LastOutId, would change what printing does.
        App() = shell::ProcessValues();
        cashier::SalesReturnState() = cashier::SalesReturnStateValues();
        App().CnServer = db_->connect();
        App().AppPath = QStringLiteral(CHECK_SOURCE_RESOURCES);
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("系统管理员");
        App().OfficeId = QStringLiteral("10000004");
        App().OfficeName = QStringLiteral("前台");
        App().ServerDateTime = QStringLiteral("2026-03-05 09:30:00");
        App().ServerDate = QStringLiteral("2026-03-05 ");
        App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        // Text and title are pushed together, so messages_[i] and titles_[i] belong to the same
        // box. Each box gets the current answer_, which a test may change between clicks.
        previousMsg_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m.text);
            titles_.push_back(m.title);
            return answer_;
        });
        // The counter rises even when the typed answer is empty, so a test can tell a question
        // answered with nothing from no question at all.
        previousInput_ = ui::SetInputBoxHook([this](const ui::Input&) {
            ++asked_;
            return typed_;
        });
        previousOutput_ =
            SalesReturnPrint::SetOutputHook([this](report::Report& rpt, SalesReturnPrint::Output o) {
                outputs_.push_back(o);
                const auto find = [&rpt](const char* name) {
                    for (const auto& s : rpt.Sections())
                        if (report::Control* c = s->Find(QString::fromUtf8(name))) return c->Text;
                    return QStringLiteral("<none>");
                };
                // The braces fill Sheet by position, so this list must keep the order of its
                // fields: number, count, words, client, title, heading, total.
                sheets_.push_back({find("单号"), find("数量"), find("金额大写"), find("客户名称"),
                                   find("txtTitle"), find("txtHeading2"), find("lblTotal")});
                // Each output adds one entry to outputs_, sheets_, pages_ and multiLine_, so one
                // index describes the same sheet in all four.
                pages_.push_back(rpt.Pages().PageCount());
                bool multiLine = false;
                if (report::Section* detail = rpt.FindSection(QStringLiteral("Detail")))
                    for (const auto& c : detail->Controls())
                        multiLine = multiLine || (c->Type() == report::ControlType::Field && c->MultiLine);
                multiLine_.push_back(multiLine);
            });
        // The names and codes are chosen for the client filter: 甲 begins only 甲厂 although 乙甲厂
        // contains it, and 03 begins only 0301. The py value is bound twice, for input_id and for
        // py.
        for (const auto& [id, name, py] : {std::tuple{"01", "甲厂", "JC"}, std::tuple{"02", "乙甲厂", "YJC"},
                                           std::tuple{"0301", "丙店", "BD"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, "
                                        "linkaddr) VALUES (?, ?, ?, ?, '一路1号')"),
                         {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(py),
                          QString::fromUtf8(py)});
        // Record i holds item Yi of batch Bi with 10 in stock. The lines of sale 12 point back to
        // these records through dep_record_id, so a posted return shows as a rise above 10.
        for (int i = 1; i <= 3; ++i)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_med_dep_stock (record_id, item_id, item_name, retail_base, "
                               "stock_unit, apper_no, stock_num, office_num) VALUES (?, ?, ?, 1, '瓶', "
                               "?, 10, 10)"),
                {i, QStringLiteral("Y%1").arg(i), QStringLiteral("药%1").arg(i),
                 QStringLiteral("B%1").arg(i)});
        // The header must agree with the lines below: 3 + 2 + 1 = 6 pieces, and 3×8 + 2×5 + 1×12 =
        // 46.
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, tot_count, retail_price_tot) "
                                    "VALUES ('12', 6, 46)"));
        const int sold[] = {3, 2, 1}, price[] = {8, 5, 12};
        for (int i = 1; i <= 3; ++i)
            cn().Execute(QStringLiteral(
                             "INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, in_unit, "
                             "retail_price, dep_record_id, apper_no) VALUES ('12', ?, ?, ?, '瓶', ?, ?, ?)"),
                         {QStringLiteral("Y%1").arg(i), QStringLiteral("药%1").arg(i), sold[i - 1],
                          price[i - 1], QString::number(i), QStringLiteral("B%1").arg(i)});
        // A registration order: its lines carry no batch.
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, tot_count) VALUES ('13', 1)"));
        // Neither dep_record_id nor apper_no is given here; the test of the fill error depends on
        // that.
        cn().Execute(
            QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, in_unit, "
                           "retail_price) VALUES ('13', 'I1', '血常规', 1, '次', 20)"));
    }
    void TearDown() override {
        App().AppExiting = true;
        // The windows go while the hooks are still set, so a message raised during closing is
        // recorded and not shown. The hooks capture this fixture, so they must be put back before
        // it is destroyed.
        main_.reset();
        SalesReturnPrint::SetOutputHook(previousOutput_);
        ui::SetInputBoxHook(previousInput_);
        ui::SetMsgBoxHook(previousMsg_);
        App() = shell::ProcessValues();
        cashier::SalesReturnState() = cashier::SalesReturnStateValues();
        ServerDbTest::TearDown();
    }
    // Builds the main window on the first call of a test and reuses it afterwards. Only a window
    // that Load reports as newly created is wrapped in an MDI subwindow. The result is null when
    // the loaded window is of another class, which is why callers assert on it first.
    Frm_MedStockSellQuit* open() {
        if (!main_) {
            cashier::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            // Keyboard focus needs an active window, and the focus test relies on it.
            QApplication::setActiveWindow(main_.get());
        }
        bool created = false;
        shell::BusinessWindow* w = shell::WindowManager::Instance().Load(
            QStringLiteral("Frm_MedStockSellQuit"), main_.get(), &created);
        if (created) main_->mdiArea()->addSubWindow(w)->show();
        // Lets the pending show and layout events run before the caller looks at sizes or focus.
        QCoreApplication::processEvents();
        return qobject_cast<Frm_MedStockSellQuit*>(w);
    }
    // Setting the text alone fetches nothing; the click on the query button does. The cast is not
    // checked, so TGH_Thdh has to remain a QLineEdit.
    static void fetch(Frm_MedStockSellQuit* w, const QString& number) {
        qobject_cast<QLineEdit*>(w->Ctl(QStringLiteral("TGH_Thdh")))->setText(number);
        w->Button(QStringLiteral("CmdBmQuery"))->click();
    }
    static QString cell(Frm_MedStockSellQuit* w, int row, const char* key) {
        return w->GridData()->TextMatrix(row, w->GridData()->ColIndex(QString::fromUtf8(key)));
    }
    // Joins four boxes in a fixed order: sold quantity, sold amount, return quantity, return
    // amount. "6 46 4 30" thus means 6 sold for 46, of which 4 are returned for 30.
    static QString totals(Frm_MedStockSellQuit* w) {
        return QStringList{w->BoxText(QStringLiteral("Txt_xssl")), w->BoxText(QStringLiteral("Txt_xsje")),
                           w->BoxText(QStringLiteral("Txt_Tysl")), w->BoxText(QStringLiteral("Txt_Tyje"))}
            .join(u' ');
    }
    // Types a value into a return cell as the editor commits it: the change marks the row, the edit's end
    // computes.
    static void edit(Frm_MedStockSellQuit* w, int row, const char* key, const QString& text) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QString::fromUtf8(key));
        // Row and column are set first because moving the cursor is what opens the cell's editor;
        // the text can only go into an open editor. A failed ASSERT here leaves just this helper,
        // and the calling test runs on.
        g->SetRow(row);
        g->SetCol(c);
        ASSERT_TRUE(g->IsEditing()); // the cursor reaching an editable cell opens its editor
        g->SetEditText(text);
        // The change is reported by hand, after the text is in place and before the edit ends,
        // since the two steps do different work: this one marks the row, the next one computes.
        w->Editor()->ChangeEdit();
        g->FinishEditing(false);
    }
    // Returned as text, so a test compares with "11" and not with a number type that depends on
    // the database.
    QString stock(int record) {
        return ui::NumberText(cn().Scalar(
            QStringLiteral("SELECT stock_num FROM fz_med_dep_stock WHERE record_id = ?"), {record}));
    }
    // Counts the posted returns in the whole table, not those of one sale. The seeded orders set
    // no InOut_Tag, so a test that posts nothing expects 0.
    int returns() {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE InOut_Tag = 1")).toInt();
    }

    // The texts read from one sheet at the moment of output. The output hook fills it by position,
    // so a new field needs a matching entry there.
    struct Sheet {
        QString number, count, words, client, title, heading, total;
    };
    QTemporaryDir settingsDir_;
    std::unique_ptr<shell::Mdi_Main> main_;
    QStringList messages_, titles_;
    // Confirmations are accepted unless a test sets another answer before the click.
    int answer_ = ui::AnswerOk;
    int asked_ = 0;
    QString typed_;
    std::vector<SalesReturnPrint::Output> outputs_;
    std::vector<Sheet> sheets_;
    std::vector<int> pages_;
    std::vector<bool> multiLine_; // any detail field of the sheet left multi-line
    // What the three Set…Hook calls returned in SetUp, kept so that TearDown can put it back.
    ui::MsgBoxHook previousMsg_;
    ui::InputBoxHook previousInput_;
    SalesReturnPrint::OutputHook previousOutput_;
};

// Unlike the other business windows, the sales return lays its content out on no less than 9000 × 6000
// twips; a smaller window scrolls over it.
TEST_P(SalesReturnWindowTest, ContentKeepsItsOwnSmallerFloor) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QSize floor(ui::TwipsToPixels(9000), ui::TwipsToPixels(6000));
    // One size below the floor and one above it. At 6000 × 4000 the floor wins in both directions;
    // at 10500 × 7500 the viewport does.
    for (const QSize twips : {QSize(6000, 4000), QSize(10500, 7500)}) {
        main_->SubWindowOf(QStringLiteral("Frm_MedStockSellQuit"))
            ->resize(ui::TwipsToPixels(twips.width()), ui::TwipsToPixels(twips.height()));
        QCoreApplication::processEvents();
        // expandedTo takes the larger width and the larger height separately. The comparison uses
        // the viewport and not the window size, because the subwindow's frame takes part of the
        // room.
        EXPECT_EQ(w->cont_Presizer()->size(), floor.expandedTo(scroll->viewport()->size()))
            << twips.width() << " x " << twips.height();
    }
    // At 10500 × 7500 the content follows the window, below the other windows' 12000 × 9000.
    EXPECT_LT(w->cont_Presizer()->width(), ui::TwipsToPixels(12000));
    // Shows that the second size really grew the content; without it a content stuck at the floor
    // could go unnoticed.
    EXPECT_GT(w->cont_Presizer()->width(), floor.width());
}

// The window opens with the focus in its first box, the sale number: digits typed at once land there, and
// Tab goes on from it to the boxes after it, not to a button of the bar.
TEST_P(SalesReturnWindowTest, OpensWithTheFocusInTheSaleNumber) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    auto* number = qobject_cast<QLineEdit*>(w->Ctl(QStringLiteral("TGH_Thdh")));
    ASSERT_TRUE(number);
    // The keys go to the main window's handle and not to the box, so they arrive in the box only
    // if it really has the focus.
    for (const char digit : {'1', '2'})
        QTest::keyClick(main_->windowHandle(), digit);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->Button(QStringLiteral("CmdBmQuery")));
}

TEST_P(SalesReturnWindowTest, FetchLowerAQuantitySubmitPrintPreviewAndReprint) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("销售退货登记"));
    // Rows 0 to 2 stand above the lines, so the first line is row 3 and rid is the row less 2: row
    // 24 shows 22.
    EXPECT_EQ(w->GridData()->Rows(), 25);
    EXPECT_EQ(cell(w, 24, "rid"), QStringLiteral("22"));
    EXPECT_EQ(w->Payments()->RecordCount(), 3);

    // The sale number is read by its value.
    fetch(w, QStringLiteral("0012"));
    EXPECT_EQ(cell(w, 5, "Item_Id"), QStringLiteral("Y3"));
    // Right after a fetch the whole sale is offered for return, so both pairs of totals are equal.
    EXPECT_EQ(totals(w), QStringLiteral("6 46 6 46"));
    fetch(w, QStringLiteral(" 12"));
    EXPECT_EQ(cashier::SalesReturnState().SaleOutId, QStringLiteral("12"));
    // Three rows above the lines plus the three lines of the sale; the empty rows of the opening
    // grid are gone.
    ASSERT_EQ(w->GridData()->Rows(), 6);
    EXPECT_EQ(cell(w, 3, "Item_Id"), QStringLiteral("Y1"));
    EXPECT_EQ(cell(w, 5, "rid"), QStringLiteral("3"));
    EXPECT_EQ(cell(w, 4, "dep_record_id"), QStringLiteral("2"));
    EXPECT_EQ(totals(w), QStringLiteral("6 46 6 46"));

    // Lowering the first line's quantity from 3 to 1 changes only the return totals.
    edit(w, 3, "input_number", QStringLiteral("1"));
    // One piece at a price of 8.
    EXPECT_EQ(cell(w, 3, "input_retail_st_je"), QStringLiteral("8"));
    // The return totals become 1 + 2 + 1 = 4 pieces and 8 + 10 + 12 = 30, while the sold pair
    // stays at 6 and 46.
    EXPECT_EQ(totals(w), QStringLiteral("6 46 4 30"));
    EXPECT_EQ(cell(w, 3, "input_number").isEmpty(), false);
    EXPECT_EQ(w->GridData()->TextMatrix(3, 0), QString()); // the mark taken away after computing
    // An amount typed gives the price.
    edit(w, 4, "input_retail_st_je", QStringLiteral("7"));
    // The line's quantity is 2, so an amount of 7 gives 7 / 2 = 3.5.
    EXPECT_EQ(cell(w, 4, "input_price"), QStringLiteral("3.5"));
    // Puts the price back to 5 and so the line's amount to 10. The total is 30 again, which the
    // amount in words on the sheet depends on further down.
    edit(w, 4, "input_price", QStringLiteral("5"));
    // Reaching the last line appends none.
    w->GridData()->SetRow(5);
    EXPECT_EQ(w->GridData()->Rows(), 6);

    w->Cont_OutMType()->setValueIndex(QStringLiteral("33"));
    w->TGH_Yxsdw()->setValue(QStringLiteral("甲厂"));
    w->TGH_Yxsdw()->setValueIndex(QStringLiteral("01"));
    w->Button(QStringLiteral("CmdSave"))->click();
    // The confirmation comes first, then the success message with the new number; the OK answer of
    // the hook lets the posting go on between them.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[0], QStringLiteral("您对销售的数量是否确定？\n\r确定将提交数据！"));
    const QString n = cashier::SalesReturnState().LastOutId;
    ASSERT_FALSE(n.isEmpty());
    EXPECT_EQ(messages_[1], QStringLiteral("退售提交完成！\n\r销售单号为：") + n);
    // Stock started at 10 for each record: 1 piece returned makes 11, and 2 pieces make 12.
    EXPECT_EQ(stock(1), QStringLiteral("11"));
    EXPECT_EQ(stock(2), QStringLiteral("12"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT money_in FROM fz_med_out WHERE out_id = ?"), {n}).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Client_Name FROM fz_med_out WHERE out_id = ?"), {n}).toString(),
        QStringLiteral("甲厂"));
    // The grid emptied, the header boxes kept.
    EXPECT_EQ(cell(w, 3, "Item_Id"), QString());
    EXPECT_EQ(totals(w), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(w->TGH_Yxsdw()->Value(), QStringLiteral("甲厂"));

    // The sheet of that return, without a question: printed, previewed; then the reprint.
    w->Button(QStringLiteral("cmdPrint"))->click();
    w->Button(QStringLiteral("CmdPrintShow"))->click();
    w->ReprintQuitSheet();
    EXPECT_EQ(asked_, 0);
    ASSERT_EQ(outputs_.size(), 3u);
    EXPECT_EQ(outputs_[0], SalesReturnPrint::Output::Print);
    EXPECT_EQ(outputs_[1], SalesReturnPrint::Output::Preview);
    EXPECT_EQ(outputs_[2], SalesReturnPrint::Output::Reprint);
    // The sheet's detail fields keep to one line, printed or previewed.
    EXPECT_FALSE(multiLine_[0]);
    EXPECT_FALSE(multiLine_[1]);
    EXPECT_EQ(sheets_[1].number, n);
    // Positive quantities on the sheet: 1 + 2 + 1 = 4, and the words below spell the 30 of the
    // return totals.
    EXPECT_EQ(sheets_[1].count, QStringLiteral("4"));
    EXPECT_EQ(sheets_[1].words, QStringLiteral("叁拾元整"));
    EXPECT_EQ(sheets_[1].client, QStringLiteral("甲厂"));
    EXPECT_GE(pages_[1], 1);
    EXPECT_EQ(sheets_[2].title, QStringLiteral("退售单"));
    EXPECT_TRUE(sheets_[2].heading.startsWith(QStringLiteral("销售单号:") + n))
        << sheets_[2].heading.toStdString();
    // On the reprint this label ends in blanks, with no figure after the caption.
    EXPECT_EQ(sheets_[2].total, QStringLiteral("合计:       "));
    // Still the two messages of the posting, so none of the three outputs raised one.
    EXPECT_TRUE(messages_.size() == 2) << messages_.join(u'|').toStdString();
}

TEST_P(SalesReturnWindowTest, FetchesThatFindNoSaleClearAndABadLineShowsTheFillError) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    // A posted return of sale 12: its number is no sale.
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, InOut_Tag, tot_count, retail_price_tot) "
                                "VALUES ('14', 1, -3, -24)"));
    // Returned quantities are stored negative: -3 at a price of 8 agrees with the header's -3 and
    // -24.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, in_unit, "
                       "retail_price, dep_record_id, apper_no) VALUES ('14', 'Y1', '药1', -3, '瓶', 8, "
                       "'1', 'B1')"));
    // Each value follows a good fetch of sale 12, so an empty grid proves that it was cleared and
    // not merely never filled. The values cover an unknown number, text that is no whole number,
    // an empty box and the number of a return.
    for (const char* typed : {"99", "12a", "1'2", "12 or 1=1", "", "14"}) {
        fetch(w, QStringLiteral("12"));
        fetch(w, QString::fromUtf8(typed));
        EXPECT_EQ(cashier::SalesReturnState().SaleOutId, QString()) << typed;
        EXPECT_EQ(cell(w, 3, "Item_Id"), QString()) << typed;
        // The row number goes too, unlike in the freshly opened grid, where even empty rows are
        // numbered.
        EXPECT_EQ(cell(w, 3, "rid"), QString()) << typed;
        EXPECT_EQ(totals(w), QStringLiteral("0 0 0 0")) << typed;
    }
    // None of the six fetches that found nothing showed a message; only the broken line below
    // does.
    EXPECT_TRUE(messages_.isEmpty());
    fetch(w, QStringLiteral("13"));
    ASSERT_EQ(messages_.size(), 1);
    // Only the beginning is compared, since the text of the error itself follows it.
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("显示错误！\n\r"))) << messages_[0].toStdString();
}

TEST_P(SalesReturnWindowTest, NothingPostedWithoutAFirstLineOrWhenCancelled) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    w->Button(QStringLiteral("CmdSave"))->click();
    // A single message: with no line to return the refusal comes before the confirmation is asked.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("您没有登记退售！\n\r不能进行数据提交！"));
    fetch(w, QStringLiteral("12"));
    answer_ = ui::AnswerCancel;
    w->Button(QStringLiteral("CmdSave"))->click();
    // The cancelled confirmation left no return behind and no number for a later print to pick up.
    EXPECT_EQ(returns(), 0);
    EXPECT_TRUE(cashier::SalesReturnState().LastOutId.isEmpty());
    // A quantity above the sold one fails the posting naming the row; the window stays as it was.
    answer_ = ui::AnswerOk;
    // Row 4 is the second line, of which 2 were sold, so 5 is too many.
    edit(w, 4, "input_number", QStringLiteral("5"));
    messages_.clear();
    w->Button(QStringLiteral("CmdSave"))->click();
    // The confirmation is still asked first; the quantity is refused only during the posting.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].startsWith(QStringLiteral("存储失败！\n\r"))) << messages_[1].toStdString();
    EXPECT_TRUE(messages_[1].contains(QStringLiteral("第 2 行"))) << messages_[1].toStdString();
    EXPECT_EQ(returns(), 0);
    EXPECT_EQ(cell(w, 4, "input_number"), QStringLiteral("5"));
    EXPECT_TRUE(cashier::SalesReturnState().LastOutId.isEmpty());
    // A failed posting must not leave a transaction open, or later work on the same connection
    // would run inside it.
    EXPECT_EQ(App().TransLevel, 0);
}

TEST_P(SalesReturnWindowTest, SheetAsksForAWholeNumberBeforeAnyPosting) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    // Nothing has been posted in this test, so LastOutId is empty and each print call has to ask
    // for a number. An empty answer ends the call silently.
    typed_ = QString();
    w->CmdPrint_Click(true);
    typed_ = QStringLiteral("12 or 1=1");
    w->CmdPrint_Click(true);
    typed_ = QStringLiteral("12"); // a sale, no return: nothing, no message
    w->CmdPrint_Click(false);
    EXPECT_EQ(asked_, 3);
    EXPECT_TRUE(outputs_.empty());
    // Three questions but one message: only the malformed number is reported, while the empty
    // answer and the sale number end quietly.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("错误！\n\r")));
    EXPECT_TRUE(messages_[0].endsWith(
        QStringLiteral("单号“12 or 1=1”无效，没有打印！\n\r单号只由数字组成（最多 18 位），请重新输入。")))
        << messages_[0].toStdString();
    // The reprint prints any order under its title, the sale's quantities negated.
    w->ReprintQuitSheet();
    // typed_ still holds "12", the number for which the return sheet above printed nothing.
    ASSERT_EQ(outputs_.size(), 1u);
    EXPECT_EQ(sheets_[0].title, QStringLiteral("退售单"));
}

TEST_P(SalesReturnWindowTest, ClientBoxOffersClientsByBeginningAndTheButtonNeedsTheRight) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    // Fetched once and read again after every change: typing into the box narrows this same
    // recordset.
    db::Recordset* clients = w->Clients();
    w->TGH_Yxsdw()->setValue(QStringLiteral("甲"));
    EXPECT_EQ(clients->RecordCount(), 1);
    // Lower case letters find the client entered as YJC.
    w->TGH_Yxsdw()->setValue(QStringLiteral("yj"));
    EXPECT_EQ(clients->RecordCount(), 1);
    w->TGH_Yxsdw()->setValue(QStringLiteral("03"));
    EXPECT_EQ(clients->RecordCount(), 1);
    w->TGH_Yxsdw()->setValue(QStringLiteral("  "));
    // Blanks alone count as no filter, so all three clients are back.
    EXPECT_EQ(clients->RecordCount(), 3);
    // The button takes the user's right from the enabled state of this menu item, so switching the
    // item is enough to grant it or take it away.
    QAction* item = main_->MenuItem(QStringLiteral("med_dict_Client"));
    ASSERT_NE(item, nullptr);
    item->setEnabled(true);
    w->Button(QStringLiteral("CmdYxsdw"))->click();
    EXPECT_TRUE(messages_.isEmpty());
    item->setEnabled(false);
    w->Button(QStringLiteral("CmdYxsdw"))->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("您没有管理这个功能的权限\r\n请与系统管理联系"));
    EXPECT_EQ(titles_[0], QStringLiteral("澄榆信息管理系统"));
}

// Row delete empties the selected rows and numbers every row again; the totals follow.
TEST_P(SalesReturnWindowTest, RowDeleteEmptiesTheSelectedRowsAndRecomputes) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    fetch(w, QStringLiteral("12"));
    grid::FlexGrid* g = w->GridData();
    // Row and RowSel are the two ends of the selection, so rows 4 and 5 are deleted, the second
    // and third lines.
    g->SetRow(4);
    g->SetRowSel(5);
    w->Button(QStringLiteral("CmdRowDel"))->click();
    // The emptied rows stay in the grid, so the row count does not fall.
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_EQ(cell(w, 3, "Item_Id"), QStringLiteral("Y1"));
    EXPECT_EQ(cell(w, 4, "Item_Id"), QString());
    EXPECT_EQ(cell(w, 5, "dep_record_id"), QString());
    EXPECT_EQ(cell(w, 5, "rid"), QStringLiteral("3"));
    // Both pairs drop to the first line alone, 3 pieces and 3×8 = 24. A lowered quantity, in
    // contrast, leaves the sold pair untouched.
    EXPECT_EQ(totals(w), QStringLiteral("3 24 3 24"));
    // Only the first line is posted.
    w->Button(QStringLiteral("CmdSave"))->click();
    const QString n = cashier::SalesReturnState().LastOutId;
    // The two emptied rows write no ledger line.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_ledger WHERE out_id = ?"), {n}).toInt(),
        1);
}

// A layout that lacks one of the sheet's named controls fails the sheet instead of printing it half-filled.
TEST_P(SalesReturnWindowTest, ALayoutWithoutANamedControlFailsTheSheet) {
    Frm_MedStockSellQuit* w = open();
    ASSERT_NE(w, nullptr);
    fetch(w, QStringLiteral("12"));
    // A real return is posted first, because Fill takes its header and lines from the database.
    w->Button(QStringLiteral("CmdSave"))->click();
    const QString n = cashier::SalesReturnState().LastOutId;
    ASSERT_FALSE(n.isEmpty());
    auto header = cashier::SalesReturnRules::FindReturnHeader(cn(), n);
    auto lines = cashier::SalesReturnRules::OpenReturnLines(cn(), n, true);
    auto client = cashier::SalesReturnRules::FindClient(cn(), QString());
    header->MoveFirst();
    report::Report rpt;
    rpt.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/AReport/销售退货单.rpx"));
    // The untouched layout must pass, so that the failure further down can only come from the
    // renamed control.
    EXPECT_NO_THROW(SalesReturnPrint::Fill(rpt, *w->GridData(), *lines, *header, *client, n));
    // The captions stand in the band added under the page header's 1900 twips.
    EXPECT_EQ(rpt.Sections(QStringLiteral("PageHeader")).Height, 1900 + 375);
    // The detail band takes its height from grid row 2, the row just above the first line.
    EXPECT_EQ(rpt.Sections(QStringLiteral("Detail")).Height, w->GridData()->RowHeight(2));
    // A second report is loaded because Fill has already changed the first one, for instance the
    // height of its page header.
    report::Report lacking;
    lacking.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/AReport/销售退货单.rpx"));
    // Controls are looked up by name, so renaming one has the same effect as a layout that lacks
    // it.
    lacking.Sections(QStringLiteral("ReportFooter")).Controls(QStringLiteral("购货员")).Name =
        QStringLiteral("x");
    EXPECT_THROW(SalesReturnPrint::Fill(lacking, *w->GridData(), *lines, *header, *client, n), db::Error);
}

// A TEST_P body runs only once its suite is instantiated; this line does that for the engines.
CHECK_ON_ENGINES(SalesReturnWindowTest);

} // namespace
