// The charging and refund windows driven offscreen on every engine: opened from their menu items, the
// look-up, the payment dialog, the posting and its messages, the print without a question, the shared grid
// layout; and the receipt print as built, on a grid and records of its own.
#include "support/CommitRelay.h"
#include "support/TestDb.h"

#include "cashier/CashierPosting.h"
#include "cashier/CashierState.h"
#include "cashier/CashierWindow.h"
#include "cashier/Frm_MedStockInvoiceOk.h"
#include "cashier/ReceiptPrint.h"
#include "cashier/RegisterWindows.h"
#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Report.h"
#include "platform/ui/FigureWidth.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "services/GridLayout.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using cashier::CashierWindow;
using shell::App;

namespace {

// Opens a lookup box's list with its arrow and clicks one of its rows, as a user picks.
void pickFromList(controls::KXComboBoxGridA* box, int row) {
    QTest::mouseClick(box->button(), Qt::LeftButton);
    ASSERT_TRUE(box->dropDown() && box->dropDown()->isVisible());
    QTableView* list = box->dropDown()->grid();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

class CashierWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        cashier::State() = cashier::CashierStateValues();
        App().CnServer = db_->connect();
        App().AppPath = QStringLiteral(CHECK_SOURCE_RESOURCES);
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("系统管理员");
        App().OfficeId = QStringLiteral("10000001");
        App().OfficeName = QStringLiteral("体检中心");
        App().ServerDateTime = QStringLiteral("2026-03-01 10:20:30");
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        previousMsg_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m.text);
            return int(ui::AnswerOk);
        });
        previousInput_ = ui::SetInputBoxHook([this](const ui::Input& in) {
            ++asked_;
            lastPrompt_ = in.prompt;
            return answer_;
        });
        previousOutput_ = cashier::ReceiptPrint::SetOutputHook([this](report::Report& rpt, bool preview) {
            printed_.push_back(
                {rpt.FindSection(QStringLiteral("PageHeader"))
                     ? rpt.FindSection(QStringLiteral("PageHeader"))->Find(QStringLiteral("收费单号"))->Text
                     : QString(),
                 preview});
        });
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name, input_id, py) VALUES "
                                    "('02', '单位结算', 'DW', 'DWJS')"));
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name, input_id, py) VALUES "
                                    "('01', '个人自费', 'GR', 'GRZF')"));
        order(QStringLiteral("12"), 3);
    }
    // Every payment dialog is answered 确定 at once; the count of dialogs shown.
    const int& payWithoutAsking() {
        paid_ = 0;
        cashier::Frm_MedStockInvoiceOk::SetShowHook([this](cashier::Frm_MedStockInvoiceOk& d) {
            ++paid_;
            d.ComOK_Click();
        });
        return paid_;
    }
    void TearDown() override {
        App().AppExiting = true;
        main_.reset();
        cashier::Frm_MedStockInvoiceOk::SetShowHook({});
        cashier::ReceiptPrint::SetOutputHook(previousOutput_);
        report::SetPrinterSystem(nullptr);
        ui::SetInputBoxHook(previousInput_);
        ui::SetMsgBoxHook(previousMsg_);
        App() = shell::ProcessValues();
        cashier::State() = cashier::CashierStateValues();
        ServerDbTest::TearDown();
    }
    void order(const QString& outId, int lines) {
        for (int i = 1; i <= lines; ++i)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, "
                               "gathering_price, in_unit, in_num) VALUES (?, ?, ?, 60, 50, '次', 1)"),
                {outId, QStringLiteral("I%1").arg(i), QStringLiteral("项目%1").arg(i)});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, Client_Name, CheckSex, NL, "
                           "remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                           "gathering_price_tot) VALUES (?, '7', '张三', '一厂', '男', 35, '备', ?, 0, 0, "
                           "?, ?)"),
            {outId, lines, 60 * lines, 50 * lines});
    }
    shell::Mdi_Main& main() {
        if (!main_) {
            cashier::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(cn(), *main_);
        }
        return *main_;
    }
    CashierWindow* open(const char* item, const char* name) {
        main().InvokeMenu(QString::fromUtf8(item));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main().SubWindowOf(QString::fromUtf8(name));
        return sub ? qobject_cast<CashierWindow*>(sub->widget()) : nullptr;
    }
    // Charges the order through the charging window, the payment dialog confirmed, and closes the window.
    void chargeInWindow(const QString& order) {
        cashier::Frm_MedStockInvoiceOk::SetShowHook(
            [](cashier::Frm_MedStockInvoiceOk& d) { d.ComOK_Click(); });
        CashierWindow* w = open("B1", "Frm_MedStockInvoice");
        ASSERT_NE(w, nullptr);
        type(w, order);
        w->CmdBmQuery_Click();
        w->CmdSave_Click();
        w->Unload();
    }
    static void type(CashierWindow* w, const QString& text) {
        qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(text);
    }
    static QString cell(CashierWindow* w, int row, const char* key) {
        return w->GridData()->TextMatrix(row, w->GridData()->ColIndex(QString::fromUtf8(key)));
    }
    int receipts() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_invoice")).toInt(); }

    QTemporaryDir settingsDir_;
    std::unique_ptr<shell::Mdi_Main> main_;
    QStringList messages_;
    int asked_ = 0;
    QString answer_;
    QString lastPrompt_;
    std::vector<std::pair<QString, bool>> printed_;
    ui::MsgBoxHook previousMsg_;
    ui::InputBoxHook previousInput_;
    cashier::ReceiptPrint::OutputHook previousOutput_;
    int paid_ = 0;
};

TEST_P(CashierWindowTest, ChargeFromTheMenuThenPrintWithoutAQuestion) {
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("体检收费"));
    EXPECT_FALSE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(w->GridData()->Rows(), 25);
    EXPECT_EQ(cell(w, 24, "rid"), QStringLiteral("22"));
    // The first charge type in code order, its code held.
    EXPECT_EQ(w->Txt_InvoiceType()->Value(), QStringLiteral("个人自费"));
    EXPECT_EQ(w->Txt_InvoiceType()->Tag(), QStringLiteral("01"));

    type(w, QStringLiteral(" 12 "));
    w->CmdBmQuery_Click();
    EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(w->BoxText(QStringLiteral("Txt_Buyer")), QStringLiteral("张三"));
    EXPECT_EQ(w->BoxText(QStringLiteral("Txt_Invoice_sum")), QStringLiteral("150"));
    EXPECT_EQ(w->BoxText(QStringLiteral("Txt_xsje")), QStringLiteral("180"));
    EXPECT_EQ(w->GridData()->Rows(), 6);
    EXPECT_EQ(cell(w, 5, "Item_Id"), QStringLiteral("I3"));
    EXPECT_EQ(cell(w, 5, "rid"), QStringLiteral("3"));

    QString payer, due, change;
    cashier::Frm_MedStockInvoiceOk::SetShowHook([&](cashier::Frm_MedStockInvoiceOk& d) {
        payer = d.Txt_Buyer->text();
        due = d.Txt_Invoice_sum->Value();
        d.Txt_Invoice->setText(QStringLiteral("200"));
        d.Txt_Invoice_LostFocus();
        change = d.Txt_Invoice_zl->Value();
        d.ComOK_Click();
    });
    type(w, QStringLiteral("99")); // the found order is charged, whatever the box holds now
    w->CmdSave_Click();
    EXPECT_EQ(payer, QStringLiteral("12-张三"));
    EXPECT_EQ(due, QStringLiteral("150.00"));
    EXPECT_EQ(change, QStringLiteral("50.00"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("体检收费提交完成！\n\r体检收费单号为：1"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Invoice_type FROM fz_ao_invoice WHERE Invoice_id = 1")).toString(),
        QStringLiteral("01"));
    EXPECT_FALSE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(cell(w, 3, "Item_Id"), QString());
    EXPECT_EQ(cell(w, 3, "rid"), QStringLiteral("1"));
    EXPECT_EQ(w->BoxText(QStringLiteral("Txt_Buyer")), QStringLiteral("张三")); // kept until the next look-up

    w->Button(QStringLiteral("CmdPrint"))->click();
    EXPECT_EQ(asked_, 0);
    ASSERT_EQ(printed_.size(), 1);
    EXPECT_EQ(printed_[0], std::make_pair(QStringLiteral("1"), false));
    // Closing and reopening keeps the receipt: the preview asks nothing either.
    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    w->Button(QStringLiteral("CmdPrintShow"))->click();
    EXPECT_EQ(asked_, 0);
    ASSERT_EQ(printed_.size(), 2);
    EXPECT_EQ(printed_[1], std::make_pair(QStringLiteral("1"), true));
}

// The largest amount an order holds is shown whole in the amount boxes and the payment dialog, and charged
// to the cent on both engines (SQLite keeps it as a double).
TEST_P(CashierWindowTest, TheLargestAmountIsShownWholeAndChargedToTheCent) {
    const QString largest = QStringLiteral("99999999999.9999");
    cn().Execute(
        QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, retail_price, "
                       "gathering_price, in_unit, in_num) VALUES ('14', 'I1', '项目1', ?, ?, '次', 1)"),
        {largest, largest});
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, tot_count, buy_price_tot, "
                                "trade_price_tot, retail_price_tot, gathering_price_tot) VALUES ('14', '7', "
                                "'张三', 1, 0, 0, ?, ?)"),
                 {largest, largest});
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("14"));
    w->CmdBmQuery_Click();
    // A box shows its figure whole when it is as wide as the figure needs in its own font.
    const auto whole = [](QWidget* box, QLineEdit* input) {
        return box->width() >= ui::FigureWidth(*input, input->text());
    };
    for (const char* name : {"Txt_Invoice_sum", "Txt_xsje"}) {
        SCOPED_TRACE(name);
        QWidget* box = w->Ctl(QString::fromLatin1(name));
        auto* text = qobject_cast<controls::KXText*>(box);
        QLineEdit* input = text ? text->input() : qobject_cast<QLineEdit*>(box);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text(), largest);
        EXPECT_TRUE(whole(box, input));
    }
    QString due, change;
    bool shownWhole = false;
    cashier::Frm_MedStockInvoiceOk::SetShowHook([&](cashier::Frm_MedStockInvoiceOk& d) {
        due = d.Txt_Invoice_sum->Value();
        d.Txt_Invoice->setText(QStringLiteral("9999999999999999.99"));
        d.Txt_Invoice_LostFocus();
        change = d.Txt_Invoice_zl->Value();
        shownWhole = whole(d.Txt_Invoice_sum, d.Txt_Invoice_sum->input()) &&
                     whole(d.Txt_Invoice, d.Txt_Invoice->input()) &&
                     whole(d.Txt_Invoice_zl, d.Txt_Invoice_zl->input()) &&
                     d.ComCancel->geometry().right() < d.width();
        d.ComOK_Click();
    });
    w->CmdSave_Click();
    EXPECT_EQ(due, QStringLiteral("100000000000.00"));
    EXPECT_EQ(change, QStringLiteral("9999899999999999.99"));
    EXPECT_TRUE(shownWhole);
    ASSERT_EQ(receipts(), 1);
    EXPECT_EQ(ui::NumberText(cn().Scalar(QStringLiteral("SELECT Invoice_sum FROM fz_ao_invoice"))),
              QStringLiteral("100000000000"));
    EXPECT_EQ(ui::NumberText(cn().Scalar(QStringLiteral("SELECT gathering_price FROM fz_ao_invoice_ledger"))),
              QStringLiteral("100000000000"));
}

TEST_P(CashierWindowTest, CancelOrCloseBoxAfterAnEarlierConfirmPostsNothing) {
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    cashier::State().dialogResult = true; // left by an earlier use
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    cashier::Frm_MedStockInvoiceOk::SetShowHook([](cashier::Frm_MedStockInvoiceOk& d) { d.reject(); });
    w->CmdSave_Click();
    cashier::Frm_MedStockInvoiceOk::SetShowHook({});
    EXPECT_EQ(receipts(), 0);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
}

TEST_P(CashierWindowTest, LookUpsThatFindNothingEmptyTheWindowSilently) {
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    for (const char* typed : {"99", "", "12' OR '1'='1", "12; DELETE FROM fz_med_out"}) {
        type(w, QStringLiteral("12"));
        w->CmdBmQuery_Click();
        ASSERT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
        type(w, QString::fromUtf8(typed));
        w->CmdBmQuery_Click();
        EXPECT_FALSE(w->Button(QStringLiteral("CmdSave"))->isEnabled()) << typed;
        EXPECT_EQ(w->BoxText(QStringLiteral("Txt_Buyer")), QString()) << typed;
        EXPECT_EQ(cell(w, 3, "Item_Id"), QString()) << typed;
    }
    EXPECT_TRUE(messages_.isEmpty());
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("您没有确定体检号！\n\r不能进行数据提交！"));
}

TEST_P(CashierWindowTest, RefundThenChargeAgainAndAWidthSharedWithTheChargingWindow) {
    chargeInWindow(QStringLiteral("12"));
    ASSERT_FALSE(HasFatalFailure());

    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Button(QStringLiteral("CmdPrint")), nullptr);
    EXPECT_TRUE(r->Ctl(QStringLiteral("Txt_InvoiceType"))->isHidden());
    EXPECT_EQ(r->Ctl(QStringLiteral("Lab_Txt_DjNo"))->property("text").toString(),
              QStringLiteral("收据号："));
    type(r, QStringLiteral("1"));
    r->CmdBmQuery_Click();
    EXPECT_EQ(r->BoxText(QStringLiteral("Txt_Invoice_Q")), QStringLiteral("150"));
    EXPECT_EQ(cell(r, 5, "Item_Id"), QStringLiteral("I3"));
    qobject_cast<controls::KXText*>(r->Ctl(QStringLiteral("Txt_bz")))->setText(QStringLiteral("退"));
    const int col = r->GridData()->ColIndex(QStringLiteral("Item_Name"));
    r->GridData()->SetColWidth(col, 3333);
    r->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：2"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Invoice_sum FROM fz_ao_invoice WHERE Invoice_id = 2")).toDouble(),
        -150.0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = 2")).toString(),
              QStringLiteral("退"));
    // The refunded receipt is not found again.
    r->CmdBmQuery_Click();
    EXPECT_FALSE(r->Button(QStringLiteral("CmdSave"))->isEnabled());
    r->Unload();

    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GridData()->ColWidth(w->GridData()->ColIndex(QStringLiteral("Item_Name"))), 3333);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    w->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("体检收费提交完成！\n\r体检收费单号为：3"));
}

// Texts with points are shown and stored as they stand; only number boxes are formatted as numbers.
TEST_P(CashierWindowTest, RemarksAndNamesWithPointsGoThroughChargeAndRefundAsTyped) {
    cashier::Frm_MedStockInvoiceOk::SetShowHook([](cashier::Frm_MedStockInvoiceOk& d) { d.ComOK_Click(); });
    const char* const remarks[] = {"入职体检 3.5折 共100", "复查2024.10.20", "  留空格 1.50  "};
    int receipt = 0;
    for (const char* typed : remarks) {
        const QString remark = QString::fromUtf8(typed);
        cn().Execute(QStringLiteral("UPDATE fz_med_out SET remark = ? WHERE out_id = '12'"), {remark});
        cn().Execute(
            QStringLiteral("UPDATE fz_med_out_ledger SET item_name = ?, item_spec = ? WHERE out_id = "
                           "'12' AND item_id = 'I1'"),
            {QStringLiteral("乙肝五项2.0"), QStringLiteral("1.50")});
        CashierWindow* w = open("B1", "Frm_MedStockInvoice");
        ASSERT_NE(w, nullptr);
        type(w, QStringLiteral("12"));
        w->CmdBmQuery_Click();
        EXPECT_EQ(w->BoxText(QStringLiteral("Txt_bz")), remark);
        EXPECT_EQ(w->BoxText(QStringLiteral("Txt_NL")), QStringLiteral("35"));
        EXPECT_EQ(cell(w, 3, "Item_Name"), QStringLiteral("乙肝五项2.0"));
        EXPECT_EQ(cell(w, 3, "item_spec"), QStringLiteral("1.50"));
        EXPECT_EQ(cell(w, 3, "gathering_price"), QStringLiteral("50"));
        w->CmdSave_Click();
        const int charged = ++receipt;
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = ?"), {charged})
                .toString(),
            remark);
        w->Unload();

        CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
        ASSERT_NE(r, nullptr);
        type(r, QString::number(charged));
        r->CmdBmQuery_Click();
        EXPECT_EQ(r->BoxText(QStringLiteral("Txt_bz")), remark);
        EXPECT_EQ(cell(r, 3, "Item_Name"), QStringLiteral("乙肝五项2.0"));
        r->CmdSave_Click();
        const int refunded = ++receipt;
        EXPECT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：%1").arg(refunded));
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = ?"), {refunded})
                .toString(),
            remark);
        r->Unload();
    }
}

// A remark the receipt cannot hold whole is refused with a message; the receipt stays found to try again.
TEST_P(CashierWindowTest, ARefundRemarkLongerThanItsColumnIsRefused) {
    chargeInWindow(QStringLiteral("12"));
    ASSERT_FALSE(HasFatalFailure());
    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    type(r, QStringLiteral("1"));
    r->CmdBmQuery_Click();
    r->SetBoxText(QStringLiteral("Txt_bz"), QString(201, u'退'));
    r->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("备注超过 200 个字符，不能提交！"));
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_invoice_max_id")).toInt(), 1);
    EXPECT_TRUE(r->Button(QStringLiteral("CmdSave"))->isEnabled());
    r->SetBoxText(QStringLiteral("Txt_bz"), QString(200, u'退'));
    r->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：2"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = 2")).toString(),
              QString(200, u'退'));
}

// Both windows keep their grid in the same layout rows: closing them together saves both without a conflict,
// and each keeps what it changed.
TEST_P(CashierWindowTest, BothWindowsOfOneLayoutSaveItWhenAllWindowsClose) {
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    w->GridData()->SetColWidth(w->GridData()->ColIndex(QStringLiteral("Item_Name")), 2222);
    r->GridData()->SetColWidth(r->GridData()->ColIndex(QStringLiteral("in_unit")), 1111);
    main().InvokeMenu(QStringLiteral("Menu_QBW"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_MedStockInvoice")), nullptr);

    w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GridData()->ColWidth(w->GridData()->ColIndex(QStringLiteral("Item_Name"))), 2222);
    EXPECT_EQ(w->GridData()->ColWidth(w->GridData()->ColIndex(QStringLiteral("in_unit"))), 1111);
}

// The charging window prints its own last charge: a refund posted meanwhile is never that receipt, and the
// receipt names its charge type, not the type's code.
TEST_P(CashierWindowTest, ARefundIsNeverTheLastReceiptAndTheReceiptNamesItsChargeType) {
    cashier::Frm_MedStockInvoiceOk::SetShowHook([](cashier::Frm_MedStockInvoiceOk& d) { d.ComOK_Click(); });
    QStringList types;
    cashier::ReceiptPrint::SetOutputHook([&](report::Report& rpt, bool preview) {
        const report::Section* header = rpt.FindSection(QStringLiteral("PageHeader"));
        ASSERT_NE(header, nullptr);
        printed_.push_back({header->Find(QStringLiteral("收费单号"))->Text, preview});
        types << header->Find(QStringLiteral("收费类型"))->Text;
    });
    order(QStringLiteral("13"), 1);

    // Another desk charged order 13; its refund here leaves the charging window nothing to print unasked.
    quint8 level = 0;
    ASSERT_EQ(
        cashier::CashierPosting::Charge(cn(), level, QStringLiteral("13"), QStringLiteral("02"), 5000, {}, {})
            .number,
        QStringLiteral("1"));
    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    type(r, QStringLiteral("1"));
    r->CmdBmQuery_Click();
    r->CmdSave_Click();
    ASSERT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：2"));
    EXPECT_EQ(cashier::State().LastInvoiceId, QString());
    r->Unload();
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    answer_ = QStringLiteral("1");
    w->Button(QStringLiteral("CmdPrint"))->click();
    EXPECT_EQ(asked_, 1);

    // After a charge of the window, a refund of another receipt does not replace it.
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    w->CmdSave_Click(); // receipt 3, type 01
    ASSERT_EQ(messages_.last(), QStringLiteral("体检收费提交完成！\n\r体检收费单号为：3"));
    w->Unload();
    r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    type(r, QStringLiteral("3"));
    r->CmdBmQuery_Click();
    r->CmdSave_Click();
    ASSERT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：4"));
    r->Unload();
    w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    w->Button(QStringLiteral("CmdPrint"))->click();
    w->Button(QStringLiteral("CmdPrintShow"))->click();
    EXPECT_EQ(asked_, 1);
    ASSERT_EQ(printed_.size(), 3u);
    EXPECT_EQ(printed_[0], std::make_pair(QStringLiteral("1"), false));
    EXPECT_EQ(printed_[1], std::make_pair(QStringLiteral("3"), false));
    EXPECT_EQ(printed_[2], std::make_pair(QStringLiteral("3"), true));
    EXPECT_EQ(types, (QStringList{QStringLiteral("单位结算"), QStringLiteral("个人自费"),
                                  QStringLiteral("个人自费")}));
}

TEST_P(CashierWindowTest, PrintAsksOnlyWithoutAReceiptAndRefusesANumberThatIsNotWhole) {
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    answer_.clear();
    w->CmdPrint_Click(false);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(lastPrompt_,
              QStringLiteral("请输入体检收费单号\r\n体检收费单号可在菜单->[收费登记]->[收费查询]中查找"));
    answer_ = QStringLiteral("42"); // no such receipt
    w->CmdPrint_Click(false);
    EXPECT_TRUE(messages_.isEmpty());
    answer_ = QStringLiteral("1' OR '1'='1");
    w->CmdPrint_Click(true);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("错误！\n\r")));
    EXPECT_TRUE(messages_[0].endsWith(QStringLiteral(
        "收费单号“1' OR '1'='1”无效，没有打印！\n\r收费单号只由数字组成（最多 18 位），请重新输入。")))
        << messages_[0].toStdString();
    EXPECT_TRUE(printed_.empty());
}

// An amount beyond what a receipt holds, typed as the amount to charge or as the amount received, is told
// by its value; the posting takes nothing.
TEST_P(CashierWindowTest, AnAmountTooLargeIsToldByItsValue) {
    const QString tooLarge = QStringLiteral("12345678901234567");
    const QString told = QStringLiteral("金额“%1”太大，不能计算！\n\r请输入整数部分不超过 16 位的金额。");
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    w->SetBoxText(QStringLiteral("Txt_Invoice_sum"), tooLarge + QStringLiteral(".5"));
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("存储失败！\n\r"))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].endsWith(told.arg(tooLarge + QStringLiteral(".5"))))
        << messages_[0].toStdString();
    EXPECT_EQ(receipts(), 0);

    cashier::Frm_MedStockInvoiceOk d;
    d.ShowBuyer(QStringLiteral("12-张三"), 15000);
    d.Txt_Invoice->setText(tooLarge);
    d.Txt_Invoice_LostFocus();
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].startsWith(QStringLiteral("错误！\n\r"))) << messages_[1].toStdString();
    EXPECT_TRUE(messages_[1].endsWith(told.arg(tooLarge))) << messages_[1].toStdString();
    // Sixteen whole digits are an amount.
    d.Txt_Invoice->setText(QStringLiteral("9999999999999999.99"));
    d.Txt_Invoice_LostFocus();
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_EQ(d.Txt_Invoice_zl->Value(), QStringLiteral("9999999999999849.99"));
}

// 打印 where no printer is installed says so in Chinese and where to set one up.
TEST_P(CashierWindowTest, PrintWithoutAPrinterSaysNoPrinterWasFound) {
    struct NoPrinters : report::PrinterSystem {
        QStringList printerNames() const override { return {}; }
        QString defaultPrinterName() const override { return {}; }
    };
    report::SetPrinterSystem(std::make_unique<NoPrinters>());
    cashier::Frm_MedStockInvoiceOk::SetShowHook([](cashier::Frm_MedStockInvoiceOk& d) { d.ComOK_Click(); });
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    w->CmdSave_Click();
    ASSERT_EQ(receipts(), 1);
    cashier::ReceiptPrint::SetOutputHook({});
    messages_.clear();
    w->Button(QStringLiteral("CmdPrint"))->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0],
              QStringLiteral("错误！\n\r482  找不到打印机，没有打印！\n\r这台电脑上没有可用的打印机。请先安"
                             "装打印机，再在“系统设置 → 打印机设置”中选定它。"));
}

TEST_P(CashierWindowTest, TheItemsHintIsTitledAsAHintOnTheGridsAndTheReceipt) {
    // The fee item's hint (无, 空腹) travels as the line's unit: no sheet calls it 单位.
    for (const auto& [form, key] :
         {std::pair{"Frm_MedStockInvoice", "in_unit"}, std::pair{"Frm_MedStockSell", "stock_unit"},
          std::pair{"Frm_CheckGroup", "stock_unit"}})
        EXPECT_EQ(App()
                      .CnASysSetup
                      ->Scalar(QStringLiteral("SELECT GridCaption FROM TabFieldSetup WHERE FrmName = ? AND "
                                              "frmcont = 'GridData' AND FiledName = ?"),
                               {QString::fromLatin1(form), QString::fromLatin1(key)})
                      .toString(),
                  QStringLiteral("提示"))
            << form;
    report::Report rpt;
    rpt.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/AReport/收费登记单.rpx"));
    EXPECT_EQ(rpt.Sections(QStringLiteral("PageHeader")).Controls(QStringLiteral("hdUnit")).Text,
              QStringLiteral("提示"));
}

TEST_P(CashierWindowTest, AMissingReceiptLayoutIsPassedOverAndTheReceiptStillPrints) {
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    cashier::Frm_MedStockInvoiceOk::SetShowHook([](cashier::Frm_MedStockInvoiceOk& d) {
        d.Txt_Invoice->setText(QStringLiteral("200"));
        d.Txt_Invoice_LostFocus();
        d.ComOK_Click();
    });
    w->CmdSave_Click();
    ASSERT_EQ(receipts(), 1);
    messages_.clear();
    const QTemporaryDir empty;
    App().AppPath = empty.path();
    w->Button(QStringLiteral("CmdPrint"))->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
    ASSERT_EQ(printed_.size(), 1u);
    EXPECT_FALSE(printed_[0].second);
}

TEST_P(CashierWindowTest, ToolButtonPickedTypeFailedPostingFrozenColumnsAndSizing) {
    main().ToolButton(QStringLiteral("Cmdb5"))->click();
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_MedStockInvoice"));
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<CashierWindow*>(sub->widget());
    ASSERT_NE(w, nullptr);

    // A null total fails the posting: nothing stays, the order stays shown and 提交 enabled.
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET buy_price_tot = NULL WHERE out_id = '12'"));
    cashier::Frm_MedStockInvoiceOk::SetShowHook([](cashier::Frm_MedStockInvoiceOk& d) { d.ComOK_Click(); });
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("存储失败！\n\r")));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(cashier::State().LastInvoiceId, QString());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_invoice_max_id")).toInt(), 0);
    EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(cell(w, 3, "Item_Id"), QStringLiteral("I1"));
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET buy_price_tot = 0 WHERE out_id = '12'"));

    // The second type picked in the box's drop-down, then 提交 given by its access key with the focus still
    // in the box: the type shown is the one posted, though the focus never left the box.
    controls::KXComboBoxGridA* types = w->Txt_InvoiceType();
    ASSERT_EQ(types->Value(), QStringLiteral("个人自费"));
    types->input()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), types->input());
    pickFromList(types, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(types->Value(), QStringLiteral("单位结算"));
    ASSERT_EQ(QApplication::focusWidget(), types->input());
    messages_.clear();
    QTest::keyClick(types->input(), Qt::Key_Y, Qt::AltModifier);
    // The button clicks when its pressed look has been shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.isEmpty(); }));
    EXPECT_EQ(messages_.last(), QStringLiteral("体检收费提交完成！\n\r体检收费单号为：1"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Invoice_type FROM fz_ao_invoice WHERE Invoice_id = 1")).toString(),
        QStringLiteral("02"));
    EXPECT_EQ(types->Tag(), QStringLiteral("02"));
    // A second desk that had the order shown is refused and goes back to no order.
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = 0 WHERE out_id = '12'"));
    w->CmdBmQuery_Click();
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = 1 WHERE out_id = '12'"));
    w->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("该体检单已收费，不能重复收费！"));
    EXPECT_FALSE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(receipts(), 1);

    grid::FlexGrid* g = w->GridData();
    g->SetCol(4);
    w->List()->ChkFrozen()->click();
    EXPECT_EQ(g->FrozenCols(), 3);
    w->List()->ChkFrozen()->click();
    EXPECT_EQ(g->FrozenCols(), 0);

    QWidget* content = w->cont_Presizer();
    content->resize(ui::TwipsToPixels(15000), ui::TwipsToPixels(10000));
    EXPECT_EQ(g->width(), content->width() - ui::TwipsToPixels(15));
    EXPECT_EQ(g->height(), content->height() - ui::TwipsToPixels(2640));
    // A strip wider than 9000 twips puts its buttons against its right edge.
    auto* strip = w->findChild<QWidget*>(QStringLiteral("Picture2"));
    auto* buttons = w->findChild<QWidget*>(QStringLiteral("Fram_cmd"));
    ASSERT_TRUE(strip && buttons);
    strip->resize(ui::TwipsToPixels(14000), strip->height());
    EXPECT_EQ(buttons->geometry().right() + 1, strip->width());
}

// 提交 with a 收费类别 text that names no listed type is refused, naming the box, by its access key from the
// box and by a click alike: no payment is taken, nothing is posted and the focus goes back to the box. A
// listed name typed whole posts its code on either path.
TEST_P(CashierWindowTest, ATypeTextThatNamesNoListedTypeIsRefused) {
    order(QStringLiteral("13"), 1);
    const int& paid = payWithoutAsking();
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    controls::KXComboBoxGridA* types = w->Txt_InvoiceType();
    QLineEdit* box = types->input();
    // As a user types: the box entered (its text selected), then keys or a committed input-method text.
    const auto retype = [&](const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(box, &typed);
    };
    const auto pickThenBackspace = [&] {
        box->setFocus(Qt::TabFocusReason);
        pickFromList(types, 1);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(types->Value(), QStringLiteral("单位结算"));
        // The offscreen platform hands the activation back to no window when the list closes; a screen
        // gives it back to the main window, the focus still in the box.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&main());
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
    };
    enum class Path { AccessKey, Click };
    const auto submit = [&](Path path) {
        messages_.clear();
        if (path == Path::Click) {
            QTest::mouseClick(w->Button(QStringLiteral("CmdSave")), Qt::LeftButton);
            return;
        }
        QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier);
        // The button clicks when its pressed look has been shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.isEmpty(); }));
    };
    const QString advice = QStringLiteral("\n\r请从下拉列表中选择收费类别。");
    const struct {
        const char* what;
        std::function<void()> edit;
        const char* shown;
        QString told;
    } cases[] = {
        {"a short code typed and not picked", [&] { retype(QStringLiteral("DW")); }, "DW",
         QStringLiteral("收费类别“DW”不在收费类别列表中！") + advice},
        {"part of a name", [&] { retype(QStringLiteral("单位")); }, "单位",
         QStringLiteral("收费类别“单位”不在收费类别列表中！") + advice},
        {"a pick edited by one Backspace", pickThenBackspace, "单位结",
         QStringLiteral("收费类别“单位结”不在收费类别列表中！") + advice},
        {"the emptied box", [&] { retype({}); }, "", QStringLiteral("收费类别为空！") + advice},
    };
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    for (const auto& c : cases)
        for (const Path path : {Path::AccessKey, Path::Click}) {
            SCOPED_TRACE(std::string(c.what) + (path == Path::Click ? ", clicked" : ", by the access key"));
            c.edit();
            ASSERT_EQ(types->Value(), QString::fromUtf8(c.shown));
            submit(path);
            EXPECT_EQ(messages_, QStringList{c.told});
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(paid, 0);
            EXPECT_EQ(receipts(), 0);
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_invoice_max_id")).toInt(), 0);
            EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
        }

    // A listed name typed whole, never picked: its code, by the access key and by a click.
    retype(QStringLiteral("单位结算"));
    submit(Path::AccessKey);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("体检收费提交完成！\n\r体检收费单号为：1")});
    type(w, QStringLiteral("13"));
    w->CmdBmQuery_Click();
    retype(QStringLiteral("个人自费"));
    submit(Path::Click);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("体检收费提交完成！\n\r体检收费单号为：2")});
    EXPECT_EQ(paid, 2);
    db::Recordset posted;
    posted.Open(cn(), QStringLiteral("SELECT Invoice_type FROM fz_ao_invoice ORDER BY Invoice_id"));
    QStringList codes;
    for (posted.MoveFirst(); !posted.Eof(); posted.MoveNext())
        codes << posted.Text(QStringLiteral("Invoice_type"));
    EXPECT_EQ(codes, (QStringList{"02", "01"}));
}

// Another desk deletes or recodes the type the box shows after the window read its list: 提交 is refused
// before the payment, or inside the posting when it happens while the payment dialog is open; either way
// the cashier is told to pick again, the box is emptied and its list read again, and nothing is posted.
// A posting whose commit answer is lost is no failure until the data says so. While the server is out of
// reach the window says it cannot tell, under no failed save's heading, and takes no payment again; once the
// server answers it looks for its receipt: stored, it shows the receipt's number as after any posting; not
// stored, it is told as failed and the receipt can be posted again, once.
TEST_P(CashierWindowTest, APostingWhoseCommitAnswerIsLostIsLookedForOnceTheServerAnswers) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    const int& paid = payWithoutAsking();
    const auto unsettled = [&](const char* fragment) {
        ASSERT_FALSE(messages_.isEmpty());
        EXPECT_TRUE(messages_.last().contains(QString::fromUtf8(fragment))) << messages_.last().toStdString();
        EXPECT_FALSE(messages_.last().contains(QStringLiteral("存储失败"))) << messages_.last().toStdString();
    };
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer, true);
    w->CmdSave_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 1);
    unsettled("不能确定这次提交是否已经存入");
    EXPECT_EQ(receipts(), 1);
    EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(cashier::State().LastInvoiceId, QString());
    // The sheet is held as it was posted: no other order is looked up over it, no line changed.
    for (const char* held : {"Txt_DjNo", "CmdBmQuery", "CmdGridClear"})
        EXPECT_FALSE(w->Ctl(QString::fromLatin1(held))->isEnabled()) << held;
    EXPECT_FALSE(w->GridData()->isEnabled());
    EXPECT_TRUE(w->Button(QStringLiteral("Comexit"))->isEnabled());
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2);
    unsettled("仍不能确定上次提交是否已经存入");
    EXPECT_EQ(paid, 1);
    // Closing while it cannot be told keeps the window and its sheet.
    EXPECT_FALSE(w->Unload());
    ASSERT_EQ(messages_.size(), 3);
    unsettled("仍不能确定上次提交是否已经存入");
    EXPECT_FALSE(cell(w, 3, "Item_Id").isEmpty());
    messages_.removeLast();

    relay.refuseConnections(false);
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 3);
    EXPECT_TRUE(w->Ctl(QStringLiteral("Txt_DjNo"))->isEnabled());
    EXPECT_EQ(messages_.last(), QStringLiteral("体检收费提交完成！\n\r体检收费单号为：1"));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(cashier::State().LastInvoiceId, QStringLiteral("1"));
    EXPECT_FALSE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(cell(w, 3, "Item_Id"), QString());

    // The refund lost before the server had it: told as failed, the receipt kept to refund again.
    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    type(r, QStringLiteral("1"));
    r->CmdBmQuery_Click();
    relay.dropNextCommit(testdb::CommitRelay::Drop::BeforeServer);
    r->CmdSave_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 4);
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("存储失败！\n\r3709  ")))
        << messages_.last().toStdString();
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("这次提交没有存入")))
        << messages_.last().toStdString();
    EXPECT_EQ(receipts(), 1);
    EXPECT_TRUE(r->Button(QStringLiteral("CmdSave"))->isEnabled());
    r->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 5);
    EXPECT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：2"));
    EXPECT_EQ(receipts(), 2);

    // An order charged at another desk since it was looked up: refused before any payment is taken.
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    ASSERT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET Invoice_Over = 1 WHERE out_id = '12'"));
    w->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("该体检单已收费，不能重复收费！"));
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
}

// A posting whose answer could not be told at first and is then found not stored gives the sheet back to
// edit, as the message says; a refund found stored later is told by the refund receipt's own number, not by
// the number of the charge receipt it refunds.
TEST_P(CashierWindowTest, APostingSettledLaterFreesTheSheetAndIsToldByItsOwnReceipt) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    const int& paid = payWithoutAsking();
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    const auto held = [&](CashierWindow* window) {
        QStringList out;
        for (const char* name : {"Txt_DjNo", "CmdBmQuery", "CmdGridClear"})
            if (!window->Ctl(QString::fromLatin1(name))->isEnabled()) out << QString::fromLatin1(name);
        if (!window->GridData()->isEnabled()) out << QStringLiteral("grid");
        return out;
    };
    // 提交 with its commit's answer lost and the server away: told that it cannot tell.
    const auto loseCommit = [&](CashierWindow* window, testdb::CommitRelay::Drop drop) {
        relay.dropNextCommit(drop, true);
        messages_.clear();
        window->CmdSave_Click();
        ASSERT_TRUE(relay.dropped());
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_.last().contains(QStringLiteral("不能确定这次提交是否已经存入")));
    };
    ASSERT_NO_FATAL_FAILURE(loseCommit(w, testdb::CommitRelay::Drop::BeforeServer));
    EXPECT_EQ(held(w).size(), 4);

    relay.refuseConnections(false);
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("存储失败！\n\r3709  ")));
    EXPECT_TRUE(messages_.last().contains(
        QStringLiteral("上次提交没有存入。\n窗口中的内容都还留着，请核对后再提交一次。")))
        << messages_.last().toStdString();
    EXPECT_EQ(held(w), QStringList());
    EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(receipts(), 0);
    w->CmdSave_Click();
    EXPECT_EQ(messages_.last(), QStringLiteral("体检收费提交完成！\n\r体检收费单号为：1"));
    EXPECT_EQ(paid, 2);

    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    type(r, QStringLiteral("1"));
    r->CmdBmQuery_Click();
    ASSERT_NO_FATAL_FAILURE(loseCommit(r, testdb::CommitRelay::Drop::AfterServer));
    EXPECT_EQ(receipts(), 2);
    relay.refuseConnections(false);
    r->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_.last(), QStringLiteral("体检退费提交完成！\n\r体检退费单号为：2"));
    EXPECT_EQ(held(r), QStringList());
}

TEST_P(CashierWindowTest, ATypeAnotherDeskTookAwayIsPickedAgainFromTheListAsItIsNow) {
    std::function<void()> whilePaying;
    int paid = 0;
    cashier::Frm_MedStockInvoiceOk::SetShowHook([&](cashier::Frm_MedStockInvoiceOk& d) {
        ++paid;
        if (whilePaying) whilePaying();
        d.ComOK_Click();
    });
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    controls::KXComboBoxGridA* types = w->Txt_InvoiceType();
    ASSERT_EQ(types->Value(), QStringLiteral("个人自费"));
    // The type is named as the cashier picked it, with its code.
    const auto told = [](const char* code) {
        return QStringLiteral("收费类别“个人自费（%"
                              "1）”已不在收费类别列表中，它可能已被删除或改了编码！\n\r请重新选择收费类别。")
            .arg(QString::fromUtf8(code));
    };
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    // Recoded before 提交: refused before any payment.
    cn().Execute(QStringLiteral("UPDATE fz_pb_InvoiceType SET a_id = '09' WHERE a_id = '01'"));
    messages_.clear();
    QTest::mouseClick(w->Button(QStringLiteral("CmdSave")), Qt::LeftButton);
    EXPECT_EQ(messages_, QStringList{told("01")});
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(types->Value(), QString());
    EXPECT_EQ(QApplication::focusWidget(), types->input());
    // The list read again holds the new code.
    pickFromList(types, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(types->Value(), QStringLiteral("个人自费"));
    // Deleted while the payment dialog is open: refused inside the posting.
    whilePaying = [&] { cn().Execute(QStringLiteral("DELETE FROM fz_pb_InvoiceType WHERE a_id = '09'")); };
    messages_.clear();
    QTest::mouseClick(w->Button(QStringLiteral("CmdSave")), Qt::LeftButton);
    EXPECT_EQ(messages_, QStringList{told("09")});
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Invoice_Over FROM fz_med_out WHERE out_id = '12'")).toInt(),
              0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_invoice_max_id")).toInt(), 0);
    EXPECT_EQ(types->Value(), QString());
    // What is listed now is charged.
    whilePaying = nullptr;
    pickFromList(types, 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(types->Value(), QStringLiteral("单位结算"));
    messages_.clear();
    QTest::mouseClick(w->Button(QStringLiteral("CmdSave")), Qt::LeftButton);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("体检收费提交完成！\n\r体检收费单号为：1")});
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Invoice_type FROM fz_ao_invoice")).toString(), "02");
}

// An order left with a price below zero (here written straight into the database, as another desk might
// have left it) is refused before any payment is taken.
TEST_P(CashierWindowTest, AnOrderWithAPriceBelowZeroIsNotCharged) {
    const int& paid = payWithoutAsking();
    cn().Execute(QStringLiteral("UPDATE fz_med_out_ledger SET gathering_price = -9.5 WHERE item_id = 'I2'"));
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET gathering_price_tot = -9.5"));
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    w->CmdSave_Click();
    EXPECT_EQ(messages_,
              QStringList{QStringLiteral("体检单12第2行“项目2”的收费价小于零（-9.5），不能提交！")});
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(receipts(), 0);
    EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
}

// A 收费金额 typed below zero is refused before the payment dialog opens, by a click on 提交 and by its
// access key with the focus still in the box alike: no money is taken for a receipt that is never posted.
TEST_P(CashierWindowTest, AnAmountTypedBelowZeroIsRefusedBeforeThePayment) {
    const int& paid = payWithoutAsking();
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    auto* amount =
        w->Ctl(QStringLiteral("Txt_Invoice_sum"))->findChild<QLineEdit*>(QStringLiteral("TxtInput"));
    ASSERT_NE(amount, nullptr);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "by the access key" : "clicked");
        amount->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), amount);
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("-5"));
        ASSERT_EQ(w->BoxText(QStringLiteral("Txt_Invoice_sum")), QStringLiteral("-5"));
        messages_.clear();
        if (byKey) {
            QTest::keyClick(amount, Qt::Key_Y, Qt::AltModifier);
            // The button clicks when its pressed look has been shown.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.isEmpty(); }));
        } else {
            QTest::mouseClick(w->Button(QStringLiteral("CmdSave")), Qt::LeftButton);
        }
        EXPECT_EQ(messages_, QStringList{QStringLiteral("收费金额小于零（-5.00），不能提交！")});
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(receipts(), 0);
        EXPECT_TRUE(w->Button(QStringLiteral("CmdSave"))->isEnabled());
    }
}

CHECK_ON_ENGINES(CashierWindowTest);

TEST(PaymentDialog, FixedEnterMovesToConfirmAndShowsTheChange) {
    cashier::Frm_MedStockInvoiceOk d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("收款登记"));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    cashier::State().dialogResult = true;
    d.ShowBuyer(QStringLiteral("12-张三"), 15000);
    EXPECT_FALSE(cashier::Frm_MedStockInvoiceOk::OkCancer());
    EXPECT_EQ(d.Txt_Buyer->text(), QStringLiteral("12-张三"));
    EXPECT_EQ(d.Txt_Invoice_sum->Value(), QStringLiteral("150.00"));
    d.show();
    QApplication::setActiveWindow(&d);
    d.Txt_Invoice->setFocus();
    d.Txt_Invoice->setText(QStringLiteral("100"));
    QLineEdit* input = d.Txt_Invoice->findChild<QLineEdit*>();
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_Return);
    QCoreApplication::processEvents(); // the box moves on as a queued Tab
    EXPECT_EQ(QApplication::focusWidget(), d.ComOK);
    EXPECT_EQ(d.Txt_Invoice_zl->Value(), QStringLiteral("-50.00"));
    QTest::keyClick(d.ComOK, Qt::Key_Return);
    EXPECT_TRUE(cashier::Frm_MedStockInvoiceOk::OkCancer());
    cashier::State() = cashier::CashierStateValues();
}

// Every text box of both windows and of the payment dialog paints the window background under its text,
// read-only or not, before and after a look-up.
TEST_P(CashierWindowTest, BoxesPaintTheWindowBackgroundUnderTheirText) {
    const QColor background = ui::OleColorToQColor(ui::vbWindowBackground);
    const auto check = [&](QWidget* window, const char* what) {
        const QList<controls::KXText*> boxes = window->findChildren<controls::KXText*>();
        ASSERT_FALSE(boxes.isEmpty()) << what;
        for (controls::KXText* box : boxes) {
            QLineEdit* input = box->input();
            // The box the window opens in paints its focus colour.
            if (input->hasFocus()) continue;
            const QPalette::ColorGroup group = input->isEnabled() ? QPalette::Inactive : QPalette::Disabled;
            EXPECT_EQ(input->palette().color(group, QPalette::Base).name(), background.name())
                << what << " " << box->objectName().toStdString();
            EXPECT_NE(input->palette().color(group, QPalette::Text).name(), background.name())
                << what << " " << box->objectName().toStdString();
        }
    };
    CashierWindow* w = open("B1", "Frm_MedStockInvoice");
    ASSERT_NE(w, nullptr);
    check(w, "charging");
    type(w, QStringLiteral("12"));
    w->CmdBmQuery_Click();
    EXPECT_EQ(w->BoxText(QStringLiteral("Txt_Invoice_sum")), QStringLiteral("150"));
    check(w, "charging after the look-up");
    CashierWindow* r = open("Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit");
    ASSERT_NE(r, nullptr);
    check(r, "refund");
    cashier::Frm_MedStockInvoiceOk d;
    d.ShowBuyer(QStringLiteral("12-张三"), 15000);
    check(&d, "payment dialog");
}

// --- the receipt as built ---------------------------------------------------------------------------------

class ReceiptBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        App() = shell::ProcessValues();
        App().CorpName = QStringLiteral("健康体检中心");
        App().UserCorpInfo = QStringLiteral("谢谢惠顾");
        App().ServerDate = QStringLiteral("2007-01-01 ");
        App().PrintFontSize = QStringLiteral("10");
        // The grid as the layout lays it out: column 1 the row number, then the keyed columns.
        // Columns 0 and 1 would print by their flags and widths; they never do.
        const char* const keys[] = {"rid",       "Item_Id",      "Item_Name", "item_spec",
                                    "in_number", "retail_price", "missing",   "gathering_price"};
        const char* const metas[] = {"1C;1@0", "1C;1@0", "1C;1@0", "1C;1@0",
                                     "1N;0@0", "1N;1@0", "1C;1@0", "1N;1@0"};
        const int widths[] = {500, 1200, 199, 200, 600, 1000, 800, 1000};
        grid_.SetCols(9);
        grid_.SetRows(3);
        for (int i = 0; i < 8; ++i) {
            const int c = i + 1;
            grid_.SetTextMatrix(0, c, QString::fromUtf8(keys[i]));
            grid_.SetColKey(c, QString::fromUtf8(keys[i]));
            grid_.SetTextMatrix(1, c, QString::fromUtf8(metas[i]));
            grid_.SetColWidth(c, widths[i]);
        }
        grid_.SetColWidth(0, 300);
        grid_.SetTextMatrix(1, 0, QStringLiteral("1C;1@0"));
        grid_.SetColFormat(6, QStringLiteral("0.00"));
        grid_.SetColHidden(8, true);
        lines_.OpenInMemory({{QStringLiteral("UserId"), QMetaType::Int},
                             {QStringLiteral("item_id")},
                             {QStringLiteral("item_name")},
                             {QStringLiteral("item_spec")},
                             {QStringLiteral("retail_price"), QMetaType::Double}});
        lines_.AppendRow({1, QStringLiteral("I1"), QStringLiteral("血常规"), QString(), -20.0});
        header_.OpenInMemory({{QStringLiteral("Buyer")},
                              {QStringLiteral("info_id")},
                              {QStringLiteral("out_id")},
                              {QStringLiteral("payout_time")},
                              {QStringLiteral("payout_oper")},
                              {QStringLiteral("Invoice_typeName")},
                              {QStringLiteral("remark")},
                              {QStringLiteral("Invoice_sum"), QMetaType::Double}});
        header_.AppendRow({QStringLiteral("张三"), QVariant(), QStringLiteral("12"),
                           QStringLiteral("2026-03-01 10:20:30"), QVariant(), QVariant(),
                           QStringLiteral("退费"), -1234.5});
        header_.MoveFirst();
    }
    void TearDown() override { App() = shell::ProcessValues(); }
    void load(report::Report& rpt) {
        rpt.LoadLayout(QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/AReport/收费登记单.rpx"));
    }
    static QString text(report::Report& rpt, const char* section, const char* name) {
        return rpt.Sections(QString::fromUtf8(section)).Controls(QString::fromUtf8(name)).Text;
    }
    static std::vector<report::Control*> added(report::Report& rpt, report::ControlType type) {
        std::vector<report::Control*> out;
        for (const auto& c : rpt.Sections(QStringLiteral("Detail")).Controls())
            if (c->Type() == type) out.push_back(c.get());
        return out;
    }

    grid::FlexGrid grid_;
    db::Recordset lines_;
    db::Recordset header_;
};

TEST_F(ReceiptBuildTest, ColumnsRulesAlignmentAndTheRefundsAmounts) {
    report::Report rpt;
    load(rpt);
    cashier::ReceiptPrint::Fill(rpt, grid_, lines_, header_, QStringLiteral("2"), true);
    // Printed: Item_Id (1200), item_spec (200), retail_price (1000), missing (800); not the row number, the
    // 199-wide name, the flag-0 quantity, the hidden price.
    const auto fields = added(rpt, report::ControlType::Field);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0]->DataField, QStringLiteral("Item_Id"));
    EXPECT_EQ(fields[1]->DataField, QStringLiteral("item_spec"));
    EXPECT_EQ(fields[2]->DataField, QStringLiteral("retail_price"));
    EXPECT_EQ(fields[3]->DataField, QString()); // no field of the lines: prints empty
    EXPECT_EQ(fields[0]->Left, 30);
    EXPECT_EQ(fields[1]->Left, 1260);
    EXPECT_EQ(fields[2]->Left, 1490);
    EXPECT_EQ(fields[2]->Align, report::Alignment::Right);
    EXPECT_EQ(fields[2]->OutputFormat, QStringLiteral("0.00"));
    EXPECT_EQ(fields[0]->Align, report::Alignment::Left);
    EXPECT_FALSE(fields[0]->MultiLine);
    EXPECT_EQ(fields[0]->FontSize, 10);
    const auto lines = added(rpt, report::ControlType::Line);
    ASSERT_EQ(lines.size(), 6u); // four left rules, the bottom and the right one
    EXPECT_EQ(lines[4]->X2, 1230 + 230 + 1030 + 830);
    EXPECT_EQ(lines[5]->X1, 3320);
    EXPECT_EQ(lines[5]->Y2, rpt.Sections(QStringLiteral("Detail")).Height);

    EXPECT_EQ(text(rpt, "PageHeader", "收费单号"), QStringLiteral("2"));
    EXPECT_EQ(text(rpt, "PageHeader", "日期"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(text(rpt, "PageHeader", "档案号"), QString()); // null: as the layout has it
    EXPECT_EQ(text(rpt, "ReportFooter", "金额"), QStringLiteral("-1,234.50"));
    EXPECT_EQ(text(rpt, "ReportFooter", "金额小写"), QStringLiteral("-1,234.50"));
    EXPECT_TRUE(text(rpt, "ReportFooter", "金额大写").startsWith(QStringLiteral("负壹仟贰佰叁拾肆元伍角")));
    EXPECT_EQ(text(rpt, "ReportFooter", "UserCorpInfo"), QStringLiteral("谢谢惠顾"));
    EXPECT_EQ(text(rpt, "ReportFooter", "企业名称"), QStringLiteral("健康体检中心"));
    rpt.Run(); // the report runs with the column whose key is no field
    EXPECT_GE(rpt.Pages().PageCount(), 1);
}

TEST_F(ReceiptBuildTest, PreviewKeepsMultiLineAnd2006KeepsTheLayoutsFooter) {
    App().ServerDate = QStringLiteral("2006-12-31 ");
    report::Report rpt;
    load(rpt);
    cashier::ReceiptPrint::Fill(rpt, grid_, lines_, header_, QStringLiteral("2"), false);
    EXPECT_TRUE(added(rpt, report::ControlType::Field)[0]->MultiLine);
    EXPECT_EQ(text(rpt, "ReportFooter", "UserCorpInfo"), QString());
}

TEST_F(ReceiptBuildTest, ALayoutWithoutTheNameOrAnySectionStillBuilds) {
    report::Report rpt;
    rpt.AddSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"))
        .AddField(QStringLiteral("体检号"));
    rpt.AddSection(report::SectionType::Detail, QStringLiteral("Detail"));
    cashier::ReceiptPrint::Fill(rpt, grid_, lines_, header_, QStringLiteral("2"), true);
    EXPECT_EQ(text(rpt, "PageHeader", "体检号"), QStringLiteral("12"));
    EXPECT_EQ(added(rpt, report::ControlType::Field).size(), 4u);
    report::Report empty;
    cashier::ReceiptPrint::Fill(empty, grid_, lines_, header_, QStringLiteral("2"), true);
    EXPECT_NE(empty.FindSection(QStringLiteral("ReportHeader")), nullptr);
}

} // namespace
