// The receipt lists by day, by operator and by salesman on every engine: the day range at its edges, exact
// collector and salesman codes, the lookup lists, exact sums of a refund pair, the viewer, the column
// dialog's repeated query, the receipt list print, the salesman picker's sequences and the save; the
// windows opened from the main window.
#include "support/TestDb.h"

#include "cashier/Frm_CWInvoiceCzyQ.h"
#include "cashier/Frm_CWInvoiceYwyQ.h"
#include "cashier/Frm_MedStockInvoiceQ.h"
#include "cashier/ReceiptListPrint.h"
#include "cashier/ReceiptQueryRules.h"
#include "cashier/RegisterWindows.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "database/Provision.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/VbFormat.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/DecimalSum.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_BGItmeShow.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/ListGrid.h"
#include "services/LookupCombo.h"
#include "services/PrinterSetup.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>

using cashier::ReceiptListPrint;
using cashier::ReceiptQueryRules;
using services::kFirstDataRow;
using services::kMarkCol;
using services::kNumberCol;
using shell::App;

namespace {

// The preview code gets its printer data from here during the tests, so the outcome does not
// depend on the printers installed on the machine. SetUp installs it and TearDown passes nullptr
// in its place.
class NoPrinters : public report::PrinterSystem {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};

// The receipt query with the viewer replaced by a probe.
class Probe : public cashier::Frm_MedStockInvoiceQ {
public:
    Probe() : cashier::Frm_MedStockInvoiceQ(nullptr, {}) {}
    QStringList viewed;

protected:
    // Only records the id it is handed, so a test can see both whether the viewer would open and
    // for which order, without a real viewer window.
    void ShowViewer(const QString& id) override { viewed << id; }
};

// Filled by the hook set in SetUp. The totals and pages are appended on each preview, so a test
// that compares them in full must print only once.
struct Shown {
    int times = 0;
    std::vector<QStringList> pages;
    QString date;
    QStringList totals;
};

class ReceiptQueryTest : public testdb::ServerDbTest {
protected:
    // The base fixture runs first because db_ must exist before a connection is taken from it.
    // App() is then replaced as a whole, so nothing from an earlier test stays in the process-wide
    // values.
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = QStringLiteral(CHECK_SOURCE_RESOURCES);
        App().SysManId = QStringLiteral("6385");
        // The date carries a trailing blank here, and the date pickers are still expected to show
        // 2026-03-01 and the day after it.
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().ServerDateTime = QStringLiteral("2026-03-01 10:20:30");
        App().CorpCaption = QStringLiteral("示范体检中心");
        // The settings live in this fixture's own temporary directory, so a column layout stored
        // by one test cannot change the grid of the next.
        App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        // Answers OK to each message and keeps its text. Tests compare messages_ with what they
        // expect, or require it to be empty and print the collected texts on failure. The lambda
        // holds this, so TearDown must put the previous hook back before the fixture is destroyed.
        previousMsg_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m.text);
            return int(ui::AnswerOk);
        });
        report::SetPrinterSystem(std::make_unique<NoPrinters>());
        // Copies what the tests need out of the preview while the form is at hand. Nothing keeps a
        // pointer to the report or its pages, so the form may go away afterwards.
        previousShow_ = services::Frm_PrintShow::SetShowHook([this](services::Frm_PrintShow& f) {
            ++shown_.times;
            const report::Report* rpt = f.ARV()->ReportSource();
            const report::Document* doc = f.ARV()->Pages();
            if (rpt) {
                shown_.date =
                    rpt->Sections(QStringLiteral("PageHeader")).Controls(QStringLiteral("日期")).Text;
                // The totals are taken in the order the footer holds its controls, and the refund
                // test compares them in that order.
                for (const auto& c : rpt->Sections(QStringLiteral("ReportFooter")).Controls())
                    if (c->Summary == report::SummaryType::GrandTotal) shown_.totals << c->Text;
            }
            // A preview without pages has still been counted and may have given its date and
            // totals. Only the page texts are left out.
            if (!doc) return;
            for (int p = 0; p < doc->PageCount(); ++p)
                shown_.pages.push_back(doc->PageTexts(p));
        });
        // The codes overlap on purpose: 01 is part of 101, and 10 is part of 100, 101 and 010. A
        // search by prefix, by substring or by numeric value would therefore return the wrong
        // people or receipts, where an exact match returns one.
        const std::pair<const char*, const char*> people[] = {
            {"100", "收费员甲"}, {"01", "业务员王"}, {"101", "业务员李"}, {"010", "业务员赵"}};
        for (const auto& [code, name] : people)
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py) "
                                        "VALUES (?, ?, '10002', '', '')"),
                         {QString::fromUtf8(code), QString::fromUtf8(name)});
        // The code 1001 begins with 100, the collector used in most tests, so a prefix match on
        // the collector would show up as extra receipts.
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py) VALUES "
                                    "('1001', '张医生', '10002', 'ZYS', 'ZYS')"));
    }
    // The order matters. The windows go while the connection and process values they use still
    // exist, then the hooks that hold this are restored, and only then is App() emptied and the
    // database fixture taken down.
    void TearDown() override {
        App().AppExiting = true;
        main_.reset();
        delete services::Frm_BGItmeShow::Instance();
        services::Frm_PrintShow::SetShowHook(previousShow_);
        report::SetPrinterSystem(nullptr);
        ui::SetMsgBoxHook(previousMsg_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // A receipt (and its order, with the client when one is given); the amount is text, as typed.
    void receipt(int number, const QString& time, const QString& oper, const QString& salesId,
                 const QString& sales, const QString& sum, const QString& client = {}) {
        // The order id is derived from the receipt number, so receipt 7 belongs to order O7. The
        // viewer test relies on this to tell the two ids apart.
        const QString out = QStringLiteral("O%1").arg(number);
        // An empty client is bound as Null in both the code and the name, which gives the tests an
        // order without a client.
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Client_id, Client_Name, Buyer) VALUES "
                                    "(?, ?, ?, '张三')"),
                     {out, client.isEmpty() ? QVariant() : QVariant(client),
                      client.isEmpty() ? QVariant() : QVariant(QStringLiteral("团体") + client)});
        // A null salesId or sales is stored as Null, while an empty but non-null string would be
        // stored as an empty text. The sum goes into both retail_price_tot and Invoice_sum, and
        // the buy and trade totals stay 0, so exactly two of the four money columns carry the
        // amount.
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ao_invoice (Invoice_id, out_id, payout_oper_id, payout_oper, "
                           "payout_time, info_id, Buyer, DeliverymanId, Deliveryman, tot_count, "
                           "buy_price_tot, trade_price_tot, retail_price_tot, Invoice_sum, if_cancel) "
                           "VALUES (?, ?, ?, ?, ?, '7', '张三', ?, ?, 1, 0, 0, ?, ?, '0')"),
            {number, out, oper, QStringLiteral("收款员") + oper, time,
             salesId.isNull() ? QVariant() : QVariant(salesId), sales.isNull() ? QVariant() : QVariant(sales),
             sum, sum});
    }
    // Returns only real receipts. The sum row is skipped by its subtotal flag and the padding rows
    // by their empty number cell, so an empty result means no receipts even though the grid still
    // has rows.
    static QStringList column(services::ListWindow& w, const char* key) {
        grid::FlexGrid* g = w.GridData();
        const int c = g->ColIndex(QString::fromUtf8(key));
        QStringList out;
        for (int r = kFirstDataRow; r < g->Rows(); ++r)
            if (!g->IsSubtotal(r) && !g->TextMatrix(r, kNumberCol).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    // Looks the row up by the receipt number instead of assuming a position, since the order of
    // rows belongs to the query. It returns -1 when the receipt is not listed.
    static int rowOf(services::ListWindow& w, const QString& invoice) {
        grid::FlexGrid* g = w.GridData();
        const int c = g->ColIndex(QStringLiteral("Invoice_id"));
        for (int r = kFirstDataRow; r < g->Rows(); ++r)
            if (g->TextMatrix(r, c) == invoice) return r;
        return -1;
    }
    // The result is -1 when the grid has no subtotal row, so comparing it with kFirstDataRow
    // doubles as the check that the sum row is there.
    static int sumRow(services::ListWindow& w) {
        for (int r = kFirstDataRow; r < w.GridData()->Rows(); ++r)
            if (w.GridData()->IsSubtotal(r)) return r;
        return -1;
    }
    static QString cell(services::ListWindow& w, int row, const char* key) {
        return w.GridData()->TextMatrix(row, w.GridData()->ColIndex(QString::fromUtf8(key)));
    }
    // 确定 with the box's code as its tag.
    static void query(cashier::ReceiptQueryWindow& w, const QString& code) {
        // The code in the tag takes effect only through the OK click that follows, and an empty
        // tag lists everyone again.
        w.FilterBox()->setTag(code);
        w.CmdOK_Click();
    }
    // Reads the table, not the grid, to show what a save really wrote. Rows come in receipt order,
    // so with receipts 1 to 3 the first entry is receipt 1. Null arrives as an empty string, which
    // compares equal to "". The column name is put into the SQL text because a name cannot be
    // bound as a parameter.
    QStringList stored(const char* column) {
        db::Recordset rs;
        rs.Open(
            cn(),
            QStringLiteral("SELECT %1 FROM fz_ao_invoice ORDER BY Invoice_id").arg(QLatin1String(column)));
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Value(0).toString();
        return out;
    }
    // Builds the main window on first use and hands back the same one afterwards, so tests that do
    // not need it pay nothing. The window classes are registered before it is made, and the rights
    // are applied to the finished window.
    shell::Mdi_Main& main() {
        if (!main_) {
            cashier::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            // A widget can hold the keyboard focus only in the active window, and the date picker
            // test checks exactly that.
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(cn(), *main_);
        }
        return *main_;
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<shell::Mdi_Main> main_;
    QStringList messages_;
    // The hooks found at SetUp are kept so that TearDown can put them back for the tests that
    // follow.
    ui::MsgBoxHook previousMsg_;
    services::Frm_PrintShow::ShowHook previousShow_;
    Shown shown_;
};

TEST_P(ReceiptQueryTest, TheDayRangeAtItsEdgesAndTheNextDayShown) {
    // The four times sit one second or less around the borders: the first and the last second of 1
    // March, midnight of 2 March, and the last second of February. An end compared with the wrong
    // operator moves one of them in or out.
    receipt(1, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("10"));
    receipt(2, QStringLiteral("2026-03-01 23:59:59"), QStringLiteral("100"), {}, {}, QStringLiteral("20"));
    receipt(3, QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("30"));
    receipt(4, QStringLiteral("2026-02-28 23:59:59"), QStringLiteral("100"), {}, {}, QStringLiteral("40"));
    Probe w;
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("收费查询"));
    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.DTPicker2()->date(), QDate(2026, 3, 2));
    // Right after loading, the list covers only 1 March although the second picker already shows 2
    // March. Receipt 3 joins only once the pickers are applied by the OK click.
    EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1", "2"}));
    // 确定 as shown: the server's day and the next.
    w.CmdOK_Click();
    // The last day counts in full, so the query must run up to midnight of 3 March. Receipt 4
    // stays out because it lies a second before the first day.
    EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1", "2", "3"}));
    // First day after the last: seven empty rows and the sum row.
    w.DTPicker1()->setDate(QDate(2026, 3, 3));
    // The range is now 3 March to 2 March. It is accepted without a message and simply finds
    // nothing.
    w.CmdOK_Click();
    EXPECT_TRUE(column(w, "Invoice_id").isEmpty());
    EXPECT_GE(sumRow(w), kFirstDataRow);
    // No tool strip: the commands are the frame's.
    EXPECT_TRUE(w.Cont_ToolsBar()->isHidden());
    ASSERT_NE(w.FrameButton(QStringLiteral("CmdPrint")), nullptr);
    EXPECT_EQ(w.FrameButton(QStringLiteral("CmdPrint"))->text(), QStringLiteral("打印(&P)"));
    EXPECT_EQ(w.FrameButton(QStringLiteral("Comexit"))->text(), QStringLiteral("退出(&E)"));
    // This list has no save button. The list by salesman does, and the reassignment tests press
    // it.
    EXPECT_EQ(w.FrameButton(QStringLiteral("CmdSave")), nullptr);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_P(ReceiptQueryTest, CollectorAndSalesmanCodesMatchExactly) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("100"), QStringLiteral("01"), QStringLiteral("业务员王"),
            QStringLiteral("1"));
    receipt(2, day, QStringLiteral("1001"), QStringLiteral("101"), QStringLiteral("业务员李"),
            QStringLiteral("2"));
    receipt(3, day, QStringLiteral("10"), QStringLiteral("010"), QStringLiteral("业务员赵"),
            QStringLiteral("3"));
    // A receipt without a salesman must still be found by its collector, and must still appear
    // when no salesman is chosen.
    receipt(4, day, QStringLiteral("100"), QString(), QString(), QStringLiteral("4"));
    {
        Probe w;
        w.show();
        w.Form_Load();
        // Receipts 2 and 3 were taken by 1001 and 10. Both share digits with 100, and neither may
        // be listed.
        query(w, QStringLiteral("100"));
        EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1", "4"}));
        // No collector has the code 1, though each of the codes contains it, so the right answer
        // is an empty list.
        query(w, QStringLiteral("1"));
        EXPECT_TRUE(column(w, "Invoice_id").isEmpty());
        query(w, QString());
        EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1", "2", "3", "4"}));
    }
    {
        cashier::Frm_CWInvoiceCzyQ w(nullptr, {});
        w.show();
        w.Form_Load();
        // The same exact match in the window by operator. The salesman's name is read as well, to
        // show that the row carries its own salesman beside the collector it was found by.
        query(w, QStringLiteral("1001"));
        EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"2"}));
        EXPECT_EQ(column(w, "Deliveryman"), (QStringList{"业务员李"}));
    }
    cashier::Frm_CWInvoiceYwyQ w(nullptr, {});
    w.show();
    w.Form_Load();
    // The same FilterBox accessor leads to a different field in this window: here the code is
    // matched against the salesman, so the calls to query below filter by DeliverymanId.
    EXPECT_EQ(w.FilterBox()->objectName(), QStringLiteral("Txt_Deliveryman"));
    // Receipts 2 and 3 belong to 101 and 010, which contain 01 or equal it with one more digit,
    // and must stay out.
    query(w, QStringLiteral("01"));
    EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1"}));
    query(w, QString());
    // Receipt 4 has Null as its salesman. It is listed here only because an empty code sets no
    // condition at all; comparing the column with an empty text would drop it.
    EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_P(ReceiptQueryTest, LookupsTakeOnlyAnExactCode) {
    auto collectors = ReceiptQueryRules::OpenCollectors(cn());
    auto salesmen = ReceiptQueryRules::OpenSalesmen(cn());
    // The tag is the code expected once the box is left. It is empty when the text is not a
    // complete code, which includes a person's full name.
    struct Case {
        db::Recordset* list;
        const char* text;
        const char* tag;
    };
    // The last case has a quote in its text. A filter built from it must escape the quote, or the
    // expression would break instead of finding nobody.
    const Case cases[] = {
        {collectors.get(), "100", "100"}, {collectors.get(), "1001", "1001"},
        {collectors.get(), "10", ""},     {collectors.get(), "收费员甲", ""},
        {collectors.get(), "", ""},       {salesmen.get(), "01", "01"},
        {salesmen.get(), "010", "010"},   {salesmen.get(), "1", ""},
        {salesmen.get(), "业务员王", ""}, {salesmen.get(), "O'1", ""},
    };
    for (const Case& c : cases) {
        // The two calls follow the real order of events: typing narrows the list first, then
        // leaving the box looks for the code in that same list. The list is shared by several
        // cases, so each run also starts from the filter left by the one before.
        services::LookupCombo::OnChange(*c.list, QString::fromUtf8(c.text),
                                        services::LookupCombo::Change::FilteringWithReset);
        EXPECT_EQ(
            services::LookupCombo::OnLostFocus(*c.list, services::LookupCombo::LostFocus::SearchCodeByText,
                                               QString(), QString::fromUtf8(c.text), QStringLiteral("x")),
            QString::fromUtf8(c.tag))
            << c.text;
    }
    // The staff names by exact code, whatever the list's filter.
    salesmen->SetFilter(services::TextFilter(services::LookupCombo::Columns(), QStringLiteral("李")));
    // The list is narrowed to names with 李 at this point, which hides 业务员赵. Finding the name
    // anyway proves that the lookup does not depend on the visible rows.
    EXPECT_EQ(ReceiptQueryRules::StaffName(*salesmen, QStringLiteral("010")), QStringLiteral("业务员赵"));
    // 10 is part of both 101 and 010 but is nobody's code, so there is no name, which is different
    // from an empty name.
    EXPECT_EQ(ReceiptQueryRules::StaffName(*salesmen, QStringLiteral("10")), std::nullopt);
}

TEST(DecimalSumTest, AddsDecimalTextExactly) {
    struct Case {
        QStringList texts;
        double sum;
    };
    // The fourth case shows what the text may hold: a leading blank and a thousands comma are
    // accepted, and abc adds nothing, so 1000.50 - 0.5 gives 1000. The last one mixes an exponent
    // with a fraction: 1000 + 0.25.
    const Case cases[] = {
        {{"0.3", "-0.1", "-0.2"}, 0},         {{"0.1", "0.2"}, 0.3},      {{"123.45", "-123.45"}, 0},
        {{" 1,000.50", "-0.5", "abc"}, 1000}, {{"1e3", "0.25"}, 1000.25},
    };
    for (const Case& c : cases) {
        ui::DecimalSum s;
        for (const QString& t : c.texts)
            s.Add(t);
        // Compared with EXPECT_EQ and not with a tolerance, because an almost right sum is exactly
        // what must not pass.
        EXPECT_EQ(s.Value(), c.sum) << c.texts.join(u' ').toStdString();
        // Negative zero compares equal to zero, so the line above would not notice it. The sign is
        // checked on its own because a -0 would be visible in a formatted amount.
        EXPECT_FALSE(std::signbit(s.Value())) << c.texts.join(u' ').toStdString();
    }
    ui::DecimalSum d;
    // The overload for doubles must reach zero too. Plain binary addition of these three values
    // does not, so it cannot just add them as they come.
    for (double v : {0.3, -0.1, -0.2})
        d.Add(v);
    EXPECT_EQ(d.Value(), 0.0);
}

TEST_P(ReceiptQueryTest, ARefundPairSumsToZeroInTheGridAndTheReport) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    // Added as doubles these leave -2.8e-17.
    receipt(1, day, QStringLiteral("100"), {}, {}, QStringLiteral("0.3"));
    receipt(2, day, QStringLiteral("100"), {}, {}, QStringLiteral("-0.1"));
    receipt(3, day, QStringLiteral("100"), {}, {}, QStringLiteral("-0.2"));
    Probe w;
    w.show();
    w.Form_Load();
    const int s = sumRow(w);
    ASSERT_GE(s, kFirstDataRow);
    // The expected text comes from the formatter itself, so the check is on the value being zero
    // and not on how the format writes a zero.
    EXPECT_EQ(cell(w, s, "Invoice_sum"), grid::VbFormatNumber(0, QStringLiteral("0.##")));
    // A tiny negative remainder could round to zero and still keep its minus sign, which is the
    // visible trace of an inexact sum.
    EXPECT_FALSE(cell(w, s, "Invoice_sum").startsWith(u'-'));
    EXPECT_EQ(cell(w, s, "RId"), QStringLiteral("合计"));
    w.cmdPrint_Click();
    ASSERT_EQ(shown_.times, 1) << messages_.join(u'|').toStdString();
    // The report footer follows the last detail row, so its caption is looked for on the last
    // page.
    EXPECT_TRUE(shown_.pages.back().join(u'\n').contains(QStringLiteral("合计:")));
    // buy, trade, retail and the receipt's amount: the two filled ones total 0.
    EXPECT_EQ(shown_.totals, (QStringList{"0", "0", "0", "0"}));
}

TEST_P(ReceiptQueryTest, TheViewerOpensOnAReceiptOnly) {
    receipt(7, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("5"));
    Probe w;
    w.show();
    w.Form_Load();
    grid::FlexGrid& g = *w.GridData();
    // The sum row has no receipt behind it, so a double click there must not open anything.
    g.SetRow(sumRow(w));
    w.GridData_DblClick();
    g.SetRow(g.Rows() - 1); // an empty row
    w.GridData_DblClick();
    EXPECT_TRUE(w.viewed.isEmpty());
    // The code is put into the box without pressing OK. It must neither change which receipt opens
    // nor become part of the list's search, which the last check confirms.
    w.FilterBox()->setTag(QStringLiteral("100"));
    g.SetRow(rowOf(w, QStringLiteral("7")));
    w.GridData_DblClick();
    // The viewer is handed the order's id O7, not the receipt number 7 that was used to find the
    // row.
    EXPECT_EQ(w.viewed, (QStringList{"O7"}));
    // The chosen collector stays the list's.
    EXPECT_EQ(w.SearchText(), QString());
}

TEST_P(ReceiptQueryTest, TheColumnDialogQueriesTheListShownNotThePickers) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("5"));
    receipt(2, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("1001"), {}, {}, QStringLiteral("6"));
    receipt(3, QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("7"));
    Probe w;
    w.show();
    w.Form_Load();
    query(w, QStringLiteral("100"));
    // From here the controls no longer agree with the list: the last day is later and the
    // collector is cleared, but OK is not pressed.
    w.DTPicker2()->setDate(QDate(2026, 3, 9));
    w.FilterBox()->setTag(QString());
    w.DataOpen(); // what the column dialog runs once it closes
    // Receipt 2 would appear if the cleared collector were taken, and receipt 3 if the new last
    // day were. Only receipt 1 matches the query that was last confirmed.
    EXPECT_EQ(column(w, "Invoice_id"), (QStringList{"1"}));
}

TEST_P(ReceiptQueryTest, ThePrintPoursTheListIntoTheLayout) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("12.5"));
    receipt(2, QStringLiteral("2026-03-02 09:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("7.25"));
    Probe w;
    w.show();
    w.Form_Load();
    // Both receipts are needed for the total, so the range is widened past 2 March before
    // printing.
    w.DTPicker2()->setDate(QDate(2026, 3, 30));
    w.CmdOK_Click();
    w.cmdPrint_Click();
    ASSERT_EQ(shown_.times, 1) << messages_.join(u'|').toStdString();
    // The last day included, not the exclusive end.
    EXPECT_EQ(shown_.date, QStringLiteral("2026-03-01 至 2026-03-30"));
    // The texts checked come from different sources: the caption and the print time from App(),
    // the column captions and amounts from the list, and 19.75 as the sum of 12.5 and 7.25. The
    // amounts are printed with two decimals although they were entered with fewer.
    const QString text = shown_.pages.front().join(u'\n');
    for (const char* s :
         {"示范体检中心", "2026-03-01 10:20:30", "序号", "收款金额", "12.50", "7.25", "19.75"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The hidden key prints nothing.
    EXPECT_FALSE(text.contains(QStringLiteral("编号")));

    // The built report: captions, fields, totals and rules where the grid puts them.
    db::Recordset& rs = *w.RstList();
    report::Report rpt;
    services::LoadReportLayout(rpt, QStringLiteral("收费查询.rpx"));
    const double H = rpt.Sections(QStringLiteral("PageHeader")).Height;
    // Build is called again on a freshly loaded layout because the hook gives no access to the
    // positions. The end passed in is exclusive, so 31 March stands for a list up to 30 March.
    const ReceiptListPrint::Built b = ReceiptListPrint::Build(
        rpt, *w.GridData(), rs, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    const grid::FlexGrid& g = *w.GridData();
    // x is the left edge of the next column. The row number comes first, then each column takes
    // its grid width plus 30, and its text starts 30 to the right of that edge. After the last
    // column x is the width of the whole table.
    double x = g.ColWidth(kNumberCol) + 30;
    for (const auto& c : b.columns) {
        EXPECT_EQ(c.left, x + 30) << c.key.toStdString();
        EXPECT_EQ(c.width, g.ColWidth(c.col));
        x += c.width + 30;
    }
    EXPECT_EQ(b.tableWidth, x);
    // The header grows by 375 to make room for the row of column captions below what the layout
    // already holds.
    EXPECT_EQ(rpt.Sections(QStringLiteral("PageHeader")).Height, H + 375);
    const report::Section& footer = rpt.Sections(QStringLiteral("ReportFooter"));
    int totals = 0;
    // The comparison counts as 0 or 1, so this adds up the controls that show a grand total.
    for (const auto& c : footer.Controls())
        totals += c->Summary == report::SummaryType::GrandTotal;
    EXPECT_EQ(totals, 4);
    EXPECT_NE(rpt.FindSection(QStringLiteral("ReportHeader")), nullptr);
    EXPECT_TRUE(messages_.isEmpty());
}

// Which columns print and total: the digit after ";" prints (any but 0), only a "1" after "@" totals, and a
// column narrower than 200 twips or hidden prints nothing.
TEST(ReceiptListPrintTest, TheMetaCellsChooseTheColumnsAndTotals) {
    grid::FlexGrid g;
    // Three fixed rows hold the key, meta and caption texts, which leaves one data row.
    g.SetRows(4);
    g.SetCols(8);
    g.SetFixedRows(3);
    struct Col {
        const char* key;
        const char* meta;
        int width;
        bool hidden;
    };
    // RId prints its digit yet is not among the built columns, since the row number is drawn
    // separately. Of the rest, a prints and totals, b has 0 after the semicolon and is dropped
    // despite its total flag, c prints without a total because its flag is 2, d is only 150 wide,
    // and e is hidden.
    const Col cols[] = {{"", "", 300, true},          {"RId", "1C;1@0", 600, false},
                        {"a", "1N;1@1", 1000, false}, {"b", "1C;0@1", 1000, false},
                        {"c", "1N;2@2", 1200, false}, {"d", "1C;1@1", 150, false},
                        {"e", "1C;1@1", 1000, true},  {"f", "1C", 900, false}};
    for (int c = 0; c < 8; ++c) {
        g.SetTextMatrix(services::kKeyRow, c, QString::fromUtf8(cols[c].key));
        g.SetTextMatrix(services::kMetaRow, c, QString::fromUtf8(cols[c].meta));
        g.SetTextMatrix(services::kCaptionRow, c, QString::fromUtf8(cols[c].key).toUpper());
        g.SetColWidth(c, cols[c].width);
        g.SetColHidden(c, cols[c].hidden);
    }
    g.SetColFormat(2, QStringLiteral("0.00"));
    db::Recordset rs;
    // The recordset has fields only for the columns that end up printed and holds no rows, as
    // Build is checked here for the layout and not for data.
    rs.OpenInMemory({{QStringLiteral("a")}, {QStringLiteral("c")}, {QStringLiteral("f")}});
    report::Report rpt;
    // A small layout made by hand with the named controls used here: three fields in the page
    // header and the row number field in the detail. No report footer is added, although one is
    // read further down, so it has to come from Build.
    rpt.AddSection(report::SectionType::PageHeader, QStringLiteral("PageHeader")).Height = 1000;
    for (const char* name : {"企业字号", "日期", "打印时间"})
        rpt.Sections(QStringLiteral("PageHeader")).AddField(QString::fromUtf8(name));
    rpt.AddSection(report::SectionType::Detail, QStringLiteral("Detail")).Height = 360;
    rpt.Sections(QStringLiteral("Detail")).AddField(QStringLiteral("Txt_UserId"));
    const auto b =
        ReceiptListPrint::Build(rpt, g, rs, QStringLiteral("2026-04-01"), QStringLiteral("2026-05-01"));
    QStringList keys;
    for (const auto& c : b.columns)
        keys << c.key + (c.sum ? QStringLiteral("+") : QString());
    // "f" has neither ";" nor "@": its first character, the read-only flag 1, reads as both flags.
    EXPECT_EQ(keys, (QStringList{"a+", "c", "f+"}));
    // The row number takes 600 + 30, and the text of the first column starts another 30 to the
    // right, at 660.
    EXPECT_EQ(b.columns.front().left, 600 + 30 + 30);
    // Only printed columns take up width: 630 for the row number, then 1030, 1230 and 930,
    // together 3820. The dropped columns b, d and e leave no gap.
    EXPECT_EQ(b.tableWidth, 600 + 30 + 1000 + 30 + 1200 + 30 + 900 + 30);
    const report::Section& header = rpt.Sections(QStringLiteral("PageHeader"));
    EXPECT_EQ(header.Height, 1375);
    // The exclusive end 1 May becomes 30 April in the heading, so the step back by a day has to
    // cross the month.
    EXPECT_EQ(header.Controls(QStringLiteral("日期")).Text, QStringLiteral("2026-04-01 至 2026-04-30"));
    const report::Section& detail = rpt.Sections(QStringLiteral("Detail"));
    // The number in a control's name is the grid column, not the place among the printed columns:
    // a is column 2, c is column 4 and f is column 7.
    const report::Control& a = detail.Controls(QStringLiteral("ListField2"));
    // The letter in the meta cell decides the alignment: a is marked N and goes to the right, f is
    // marked C and goes to the left.
    EXPECT_EQ(a.Align, report::Alignment::Right);
    EXPECT_EQ(a.OutputFormat, QStringLiteral("0.00"));
    EXPECT_EQ(detail.Controls(QStringLiteral("ListField7")).Align, report::Alignment::Left);
    int headerLines = 0, detailLines = 0;
    for (const auto& c : header.Controls())
        headerLines += c->Type() == report::ControlType::Line;
    for (const auto& c : detail.Controls())
        detailLines += c->Type() == report::ControlType::Line;
    // A rule before the row number and each column, and the closing ones.
    EXPECT_EQ(headerLines, 1 + 3 + 3);
    // One rule for the row number, three for the printed columns and two closing ones. The header
    // has three closing rules, one more than the detail.
    EXPECT_EQ(detailLines, 1 + 3 + 2);
    const report::Control* total =
        rpt.Sections(QStringLiteral("ReportFooter")).Find(QStringLiteral("ListTotal2"));
    ASSERT_NE(total, nullptr);
    // The total does not take over the column's format 0.00, although the detail field above does.
    EXPECT_TRUE(total->OutputFormat.isEmpty());
    // Column c is printed but its flag is 2, so it must not get a total.
    EXPECT_EQ(rpt.Sections(QStringLiteral("ReportFooter")).Find(QStringLiteral("ListTotal4")), nullptr);
}

TEST_P(ReceiptQueryTest, AMissingLayoutSectionOrControlShowsTheErrorAndNoPreview) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("100"), {}, {}, QStringLiteral("5"));
    Probe w;
    w.show();
    w.Form_Load();
    // The broken layouts are written to a temporary program directory and AppPath is pointed
    // there, so the real layout file is only read. The window is loaded before the switch.
    QTemporaryDir app;
    QDir(app.path()).mkdir(QStringLiteral("AReport"));
    App().AppPath = app.path();
    const QString full = QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/AReport/收费查询.rpx");
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString layout = QString::fromUtf8(f.readAll());
    struct Case {
        const char* what;
        QString text; // empty: no layout file
    };
    // Each case renames exactly one thing in an otherwise complete layout, so a failure points to
    // that section or control. Renaming works like removing, as the lookup goes by name.
    const Case cases[] = {
        {"no layout", QString()},
        {"no print time",
         QString(layout).replace(QStringLiteral("name=\"打印时间\""), QStringLiteral("name=\"x\""))},
        {"no row number", QString(layout).replace(QStringLiteral("Txt_UserId"), QStringLiteral("Txt_Other"))},
        {"no detail",
         QString(layout).replace(QStringLiteral("name=\"Detail\""), QStringLiteral("name=\"D\""))},
    };
    for (const Case& c : cases) {
        const QString path = app.path() + QStringLiteral("/AReport/收费查询.rpx");
        // The file of the case before must go, or the case without a layout could find an old one.
        QFile::remove(path);
        if (!c.text.isEmpty()) {
            // The file object lives only inside this block, so it is flushed and closed before the
            // print below reads the file.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.text.toUtf8());
        }
        // Cleared for each case so that exactly one message can be required of each print. The
        // preview count is not cleared, as it has to stay 0 throughout.
        messages_.clear();
        w.cmdPrint_Click();
        EXPECT_EQ(shown_.times, 0) << c.what;
        ASSERT_EQ(messages_.size(), 1) << c.what;
        EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("错误！"))) << c.what;
    }
}

// The salesman picker over the grid of the list by salesman.
class ReassignmentTest : public ReceiptQueryTest {
protected:
    // The receipts are written before the window loads, because the window reads its list in
    // Form_Load.
    void SetUp() override {
        ReceiptQueryTest::SetUp();
        // A salesman whose code fills the column: a longer code picked is stored cut to it.
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, dr_sort_id, input_id, py) VALUES "
                                    "('0123456789AB', '一二三四五六七八九十甲乙', '10002', '', '')"));
        const QString day = QStringLiteral("2026-03-01 09:00:00");
        // The three rows cover three starting points: receipt 1 has salesman 01, receipt 2 has
        // none, and receipt 3 has 101. Receipt 2 also has a client with the code 01, the same text
        // as a salesman's code.
        receipt(1, day, QStringLiteral("100"), QStringLiteral("01"), QStringLiteral("业务员王"),
                QStringLiteral("1"));
        receipt(2, day, QStringLiteral("100"), QString(), QString(), QStringLiteral("2"),
                QStringLiteral("01"));
        receipt(3, day, QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("业务员李"),
                QStringLiteral("3"));
        w_ = std::make_unique<cashier::Frm_CWInvoiceYwyQ>(nullptr, shell::FrameTraits{});
        w_->show();
        w_->Form_Load();
    }
    void TearDown() override {
        // The window goes first because the base TearDown empties the process values and closes
        // the database it works with.
        w_.reset();
        ReceiptQueryTest::TearDown();
    }
    // The picker opened over the salesman cell of the receipt.
    controls::KXComboBoxGridA* open(const char* invoice) {
        // The cursor first steps out of the salesman column, so entering it again is a real change
        // of cell even when the same receipt was open before. The row is set before the column,
        // which brings the picker up on the wanted row only.
        grid::FlexGrid& g = *w_->GridData();
        g.SetCol(kNumberCol);
        g.SetRow(rowOf(*w_, QString::fromUtf8(invoice)));
        g.SetCol(g.ColIndex(QStringLiteral("Deliveryman")));
        controls::KXComboBoxGridA* p = w_->Cont_Deliveryman();
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(p->isVisible());
        return p;
    }
    // Finds the row anew at each call, so the check does not depend on a row number remembered
    // from earlier.
    QString at(const char* invoice, const char* key) {
        return cell(*w_, rowOf(*w_, QString::fromUtf8(invoice)), key);
    }
    std::unique_ptr<cashier::Frm_CWInvoiceYwyQ> w_;
};

TEST_P(ReassignmentTest, PickerSequencesLeaveAWholePairOrNone) {
    controls::KXComboBoxGridA* p = open("2");
    EXPECT_EQ(p->objectName(), QStringLiteral("Cont_Deliveryman"));
    // Opening and leaving without typing changes nothing.
    w_->Cont_Deliveryman_LostFocus();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(at("2", "Deliveryman"), QString());
    EXPECT_EQ(at("2", "DeliverymanId"), QString());
    // An untouched row has no mark, so a save passes over it.
    EXPECT_EQ(w_->GridData()->TextMatrix(rowOf(*w_, QStringLiteral("2")), kMarkCol), QString());

    // One visit to the cell: what is typed or chosen, what the two cells show while the picker is
    // open, and what they show after it is left. An empty typed text is different from nullptr,
    // since clearing the box is an edit too.
    struct Step {
        const char* typed; // nullptr: a row chosen in the list
        const char* pickedName;
        const char* pickedCode;
        const char* nameTyped; // the cells while typing
        const char* codeTyped;
        const char* name; // the cells once left
        const char* code;
    };
    // The steps run on the same row and build on each other. 李 fits one name and gives 101 at
    // once, and the full name follows on leaving. 业务 fits several and takes the first, 01. xyz
    // fits nobody, so both cells end empty. In the last step the code 010 is still the one picked
    // before, until leaving clears the pair.
    const Step steps[] = {
        {"李", "", "", "李", "101", "业务员李", "101"},
        {"业务", "", "", "业务", "01", "业务员王", "01"},
        {"xyz", "", "", "xyz", "", "", ""},
        {nullptr, "业务员赵", "010", "业务员赵", "010", "业务员赵", "010"},
        {"", "", "", "", "010", "", ""},
    };
    for (const Step& s : steps) {
        p = open("2");
        if (s.typed) {
            p->setText(QString::fromUtf8(s.typed));
        } else {
            // A choice in the list is replayed in its parts: the name, then the code, then the
            // click that takes both into the cells.
            p->setTextUnChange(QString::fromUtf8(s.pickedName));
            p->setValueIndex(QString::fromUtf8(s.pickedCode));
            p->Click();
        }
        EXPECT_EQ(at("2", "Deliveryman"), QString::fromUtf8(s.nameTyped)) << s.nameTyped;
        EXPECT_EQ(at("2", "DeliverymanId"), QString::fromUtf8(s.codeTyped)) << s.nameTyped;
        w_->Cont_Deliveryman_LostFocus();
        EXPECT_EQ(at("2", "Deliveryman"), QString::fromUtf8(s.name)) << s.nameTyped;
        EXPECT_EQ(at("2", "DeliverymanId"), QString::fromUtf8(s.code)) << s.nameTyped;
        // The mark is set after each kind of edit, including those that empty the cells, because
        // removing a salesman has to be saved as well.
        EXPECT_EQ(w_->GridData()->TextMatrix(rowOf(*w_, QStringLiteral("2")), kMarkCol), QStringLiteral("-"))
            << s.nameTyped;
    }
    // A scroll hides the picker first.
    p = open("1");
    // Called directly with changed row positions in place of moving a scroll bar. The picker lies
    // over one cell and would otherwise stay behind when the rows move.
    w_->List().GridData_AfterScroll(3, 0, 4, 0);
    EXPECT_FALSE(p->isVisible());
    // No editor on the sum row.
    grid::FlexGrid& g = *w_->GridData();
    g.SetRow(sumRow(*w_));
    // Moving into the salesman column is what opens the picker on a receipt, so this is the move
    // that must have no effect on the sum row.
    g.SetCol(g.ColIndex(QStringLiteral("Deliveryman")));
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(w_->Editor()->CellEditable());
    // Nor on a read-only column.
    g.SetRow(rowOf(*w_, QStringLiteral("1")));
    // The code can be changed only together with the name, through the picker, so its own column
    // offers no editor.
    g.SetCol(g.ColIndex(QStringLiteral("DeliverymanId")));
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_P(ReassignmentTest, ATypedNameIsSettledHoweverThePickerIsLeft) {
    grid::FlexGrid& g = *w_->GridData();
    // Each entry is another way of leaving the picker with a half-typed name in the cell. All of
    // them must end in the same complete pair.
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"scroll", [&] { w_->List().GridData_AfterScroll(3, 0, 4, 0); }},
        {"scroll, then the focus goes",
         [&] {
             // Here the picker is settled twice, once by the scroll and once by the lost focus.
             // The second time must leave the pair as the first one made it.
             w_->List().GridData_AfterScroll(3, 0, 4, 0);
             w_->Cont_Deliveryman_LostFocus();
         }},
        {"cursor moved", [&] { g.SetCol(g.ColIndex(QStringLiteral("DeliverymanId"))); }},
        {"saved by its access key", [&] { w_->CmdSave_Click(); }},
    };
    for (const auto& way : ways) {
        controls::KXComboBoxGridA* p = open("2");
        p->setText(QStringLiteral("业务"));
        // Confirms that the cell really holds the unfinished text before it is left. Without this
        // the checks below could pass on a name completed earlier.
        ASSERT_EQ(at("2", "Deliveryman"), QStringLiteral("业务")) << way.how;
        way.leave();
        EXPECT_EQ(at("2", "Deliveryman"), QStringLiteral("业务员王")) << way.how;
        EXPECT_EQ(at("2", "DeliverymanId"), QStringLiteral("01")) << way.how;
        // For the last way this is a second save of the same row, which must again pass without a
        // message.
        w_->CmdSave_Click();
        EXPECT_EQ(stored("Deliveryman"), (QStringList{"业务员王", "业务员王", "业务员李"})) << way.how;
        EXPECT_EQ(stored("DeliverymanId"), (QStringList{"01", "01", "101"})) << way.how;
        // Back to none for the next way.
        p = open("2");
        // A name that fits nobody empties the pair on leaving, and saving it puts receipt 2 back
        // to no salesman. Each way thus starts from the same stored state.
        p->setText(QStringLiteral("xyz"));
        w_->Cont_Deliveryman_LostFocus();
        w_->CmdSave_Click();
        EXPECT_EQ(stored("Deliveryman"), (QStringList{"业务员王", "", "业务员李"})) << way.how;
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_P(ReassignmentTest, TheSaveWritesTheMarkedRowsInOneTransaction) {
    controls::KXComboBoxGridA* p = open("1");
    // Name and code are 13 characters long, one more than is stored. Cut to 12 they match the
    // person added in SetUp.
    p->setTextUnChange(QStringLiteral("一二三四五六七八九十甲乙丙"));
    p->setValueIndex(QStringLiteral("0123456789ABC"));
    p->Click();
    w_->Cont_Deliveryman_LostFocus();
    p = open("2");
    p->setText(QStringLiteral("赵"));
    w_->Cont_Deliveryman_LostFocus();
    // Pressed through the frame's button here, while other tests call CmdSave_Click directly, so
    // the connection between the two is covered as well.
    w_->FrameButton(QStringLiteral("CmdSave"))->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
    EXPECT_EQ(stored("Deliveryman"), (QStringList{"一二三四五六七八九十甲乙", "业务员赵", "业务员李"}));
    EXPECT_EQ(stored("DeliverymanId"), (QStringList{"0123456789AB", "010", "101"}));
    // Silent, marks kept, no refill; a second press writes the same again.
    EXPECT_EQ(w_->GridData()->TextMatrix(rowOf(*w_, QStringLiteral("1")), kMarkCol), QStringLiteral("-"));
    // Works only if the first save has also renewed the values that the next one compares with the
    // database. Otherwise the rows just written would look as if someone else had changed them.
    w_->CmdSave_Click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
    EXPECT_EQ(stored("DeliverymanId"), (QStringList{"0123456789AB", "010", "101"}));

    // Another workstation changes receipt 3 meanwhile: the whole save fails and names it.
    p = open("3");
    p->setText(QStringLiteral("王"));
    w_->Cont_Deliveryman_LostFocus();
    p = open("1");
    p->setText(QStringLiteral("李"));
    w_->Cont_Deliveryman_LostFocus();
    // A second connection plays the other workstation. The window's list still has the old name of
    // receipt 3, which is how the save can notice the change.
    auto other = db_->connect();
    other->Execute(QStringLiteral("UPDATE fz_ao_invoice SET Deliveryman = '别人' WHERE Invoice_id = 3"));
    w_->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("存储失败！")))
        << messages_.front().toStdString();
    EXPECT_TRUE(messages_.front().contains(QStringLiteral("3"))) << messages_.front().toStdString();
    // Receipt 1 had no conflict and still keeps its earlier name. This shows that rows written
    // before the failing one are rolled back with it.
    EXPECT_EQ(stored("Deliveryman"), (QStringList{"一二三四五六七八九十甲乙", "业务员赵", "别人"}));
    // A failed save must close its transaction and bring the level back to 0, or later saves would
    // count from a wrong level.
    EXPECT_EQ(App().TransLevel, 0);
    // Cells and marks kept for another try.
    EXPECT_EQ(at("1", "Deliveryman"), QStringLiteral("业务员李"));
    EXPECT_EQ(w_->GridData()->TextMatrix(rowOf(*w_, QStringLiteral("3")), kMarkCol), QStringLiteral("-"));
}

// A name cut to the column is cut at whole characters: a character outside the basic plane at the cut is
// kept whole, never left as half a pair.
TEST_P(ReassignmentTest, ANameIsCutAtWholeCharacters) {
    controls::KXComboBoxGridA* p = open("1");
    // The emoji is the twelfth character but takes two UTF-16 units, the twelfth and the
    // thirteenth. Cutting at 12 units would split it, while cutting at 12 characters keeps it and
    // drops only 乙.
    p->setTextUnChange(QStringLiteral("一二三四五六七八九十甲😀乙"));
    p->setValueIndex(QStringLiteral("0123456789AB"));
    p->Click();
    w_->Cont_Deliveryman_LostFocus();
    w_->CmdSave_Click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
    // value(0) gives an empty string for an empty list, so a missing row fails the comparison
    // instead of ending the test program.
    EXPECT_EQ(stored("Deliveryman").value(0), QStringLiteral("一二三四五六七八九十甲😀"));
}

TEST_P(ReassignmentTest, AMarkedRowIsFoundByItsKeyWhateverItsNumber) {
    grid::FlexGrid& g = *w_->GridData();
    const int r = rowOf(*w_, QStringLiteral("3"));
    g.SetTextMatrix(r, kNumberCol, QStringLiteral(" 1")); // the place of receipt 1
    // The cells are set by hand, without the picker, so that SaveSalesmen is tested alone with a
    // mark, a code and a name it has to trust from the grid.
    g.SetTextMatrix(r, kMarkCol, QStringLiteral("-"));
    g.SetTextMatrix(r, g.ColIndex(QStringLiteral("DeliverymanId")), QStringLiteral("010"));
    g.SetTextMatrix(r, g.ColIndex(QStringLiteral("Deliveryman")), QStringLiteral("业务员赵"));
    // No value means that all rows are looked at, and a list limits the save to the rows in it.
    // Both must write receipt 3 and leave receipt 1 alone, although the changed number points to
    // it.
    const std::optional<QList<int>> choices[] = {std::nullopt, QList<int>{r}};
    for (const auto& rows : choices) {
        ReceiptQueryRules::SaveSalesmen(*App().CnServer, *w_->RstList(), g, App().TransLevel, rows);
        EXPECT_EQ(stored("DeliverymanId"), (QStringList{"01", "", "010"}));
        EXPECT_EQ(stored("Deliveryman"), (QStringList{"业务员王", "", "业务员赵"}));
    }
    // Rows outside those given are not looked at.
    g.SetTextMatrix(r, g.ColIndex(QStringLiteral("Deliveryman")), QStringLiteral("业务员王"));
    // An empty list is not the same as no list: nothing is saved, even though the row is still
    // marked and its name has just changed.
    ReceiptQueryRules::SaveSalesmen(*App().CnServer, *w_->RstList(), g, App().TransLevel, QList<int>{});
    EXPECT_EQ(stored("Deliveryman"), (QStringList{"业务员王", "", "业务员赵"}));
}

TEST_P(ReassignmentTest, ANameWrittenAloneStillFailsOnACodeChangedMeanwhile) {
    // The same member under a new name: only the name cell changes.
    controls::KXComboBoxGridA* p = open("3");
    p->setTextUnChange(QStringLiteral("李新"));
    p->setValueIndex(QStringLiteral("101"));
    // The code stays 101, so the name is the only value that differs from what was read.
    p->Click();
    auto other = db_->connect();
    // The other desk changes just the code, a column this save has no need to write. The save must
    // compare it anyway, or receipt 3 would end up with the new name beside the code of someone
    // else.
    other->Execute(QStringLiteral("UPDATE fz_ao_invoice SET DeliverymanId = '01' WHERE Invoice_id = 3"));
    w_->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("存储失败！")))
        << messages_.front().toStdString();
    EXPECT_EQ(stored("Deliveryman"), (QStringList{"业务员王", "", "业务员李"}));
    // 01 is the other desk's value. The refused save neither overwrites it nor puts 101 back.
    EXPECT_EQ(stored("DeliverymanId"), (QStringList{"01", "", "01"}));
}

// A salesman another desk deleted or recoded since the picker's list was read: the save is refused naming
// the pick, nothing is written and the rows stay marked; a receipt keeping its salesman holds nothing anew.
TEST_P(ReassignmentTest, ASalesmanGoneSinceThePickIsRefusedNamingIt) {
    controls::KXComboBoxGridA* p = open("2");
    p->setText(QStringLiteral("赵"));
    w_->Cont_Deliveryman_LostFocus();
    auto other = db_->connect();
    // Deleted after the pick was settled, so the picker's list and the grid still know 010 and
    // only a look into the database during the save can tell.
    other->Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '010'"));
    w_->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    // The full text is compared because it has to give both the name and the code of the pick, so
    // the user knows which choice to change.
    EXPECT_EQ(messages_.front(),
              QStringLiteral("业务员“业务员赵（010）”已不在业务员列表中，它可能已被删除或改了编码！"
                             "\n\r请重新选择业务员。"));
    EXPECT_EQ(stored("DeliverymanId"), (QStringList{"01", "", "101"}));
    EXPECT_EQ(w_->GridData()->TextMatrix(rowOf(*w_, QStringLiteral("2")), kMarkCol), QStringLiteral("-"));
    // A receipt whose salesman is no longer listed still takes a new name for it.
    other->Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '101'"));
    grid::FlexGrid& g = *w_->GridData();
    const int r = rowOf(*w_, QStringLiteral("3"));
    // Only the name changes and the code stays 101, so no salesman is newly assigned and the
    // missing person does not matter.
    g.SetTextMatrix(r, kMarkCol, QStringLiteral("-"));
    g.SetTextMatrix(r, g.ColIndex(QStringLiteral("Deliveryman")), QStringLiteral("李"));
    // The save is limited to receipt 3. Row 2 is still marked with the deleted 010 and would have
    // the whole save refused again.
    ReceiptQueryRules::SaveSalesmen(*App().CnServer, *w_->RstList(), g, App().TransLevel, QList<int>{r});
    EXPECT_EQ(stored("Deliveryman"), (QStringList{"业务员王", "", "李"}));
}

// The desk's user deleted at another desk since the login: the salesman save stores nothing more under it.
TEST_P(ReassignmentTest, ASessionUserGoneSinceTheLoginSavesNothing) {
    controls::KXComboBoxGridA* p = open("2");
    p->setText(QStringLiteral("赵"));
    w_->Cont_Deliveryman_LostFocus();
    auto other = db_->connect();
    // 6385 is the user SetUp put into App() as logged in. The salesman picked, 010, still exists,
    // so the refusal can only come from the user.
    other->Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '6385'"));
    w_->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("当前登录的用户")) &&
                messages_.front().contains(QStringLiteral("6385）”已被删除，这次没有保存任何数据")))
        << messages_.front().toStdString();
    EXPECT_EQ(stored("DeliverymanId"), (QStringList{"01", "", "101"}));
    EXPECT_EQ(w_->GridData()->TextMatrix(rowOf(*w_, QStringLiteral("2")), kMarkCol), QStringLiteral("-"));
}

TEST_P(ReceiptQueryTest, TheWindowsOpenFromTheMainWindow) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("100"), QStringLiteral("01"),
            QStringLiteral("业务员王"), QStringLiteral("5"));
    main().ToolButton(QStringLiteral("Cmdb3"))->click();
    // Opening a window leaves work for the event loop, so the events are run before the window is
    // looked up and again before its list is read.
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_MedStockInvoiceQ"));
    ASSERT_NE(sub, nullptr);
    // The cast checks that the name registered for the button leads to the right class, not just
    // to some window.
    auto* q = qobject_cast<cashier::Frm_MedStockInvoiceQ*>(sub->widget());
    ASSERT_NE(q, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(column(*q, "Invoice_id"), (QStringList{"1"}));

    // 按业务员查询: pick, 提交, reopen.
    main().InvokeMenu(QStringLiteral("Med_CWInvoiceQ"));
    QCoreApplication::processEvents();
    sub = main().SubWindowOf(QStringLiteral("Frm_CWInvoiceYwyQ"));
    ASSERT_NE(sub, nullptr);
    auto* y = qobject_cast<cashier::Frm_CWInvoiceYwyQ*>(sub->widget());
    ASSERT_NE(y, nullptr);
    QCoreApplication::processEvents();
    grid::FlexGrid& g = *y->GridData();
    g.SetRow(rowOf(*y, QStringLiteral("1")));
    g.SetCol(g.ColIndex(QStringLiteral("Deliveryman")));
    controls::KXComboBoxGridA* p = y->Cont_Deliveryman();
    // Stops here if the picker is missing, since the steps below would otherwise save nothing and
    // fail far from the cause.
    ASSERT_TRUE(p->isVisible());
    p->setTextUnChange(QStringLiteral("业务员赵"));
    p->setValueIndex(QStringLiteral("010"));
    p->Click();
    y->FrameButton(QStringLiteral("CmdSave"))->click();
    y->FrameButton(QStringLiteral("Comexit"))->click();
    // A closed window is deleted through a deferred event, which processEvents does not deliver at
    // this point. Sending it here removes the old window, so the menu below opens a new one that
    // reads its list from the database. The pointers y, g and p must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main().InvokeMenu(QStringLiteral("Med_CWInvoiceQ"));
    QCoreApplication::processEvents();
    sub = main().SubWindowOf(QStringLiteral("Frm_CWInvoiceYwyQ"));
    ASSERT_NE(sub, nullptr);
    y = qobject_cast<cashier::Frm_CWInvoiceYwyQ*>(sub->widget());
    ASSERT_NE(y, nullptr);
    QCoreApplication::processEvents();
    // Seen in a new window, the pair can only come from the table, so this covers the whole way
    // from the picker to the stored receipt.
    EXPECT_EQ(column(*y, "Deliveryman"), (QStringList{"业务员赵"}));
    EXPECT_EQ(column(*y, "DeliverymanId"), (QStringList{"010"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_P(ReceiptQueryTest, EnterInTheDatePickersMovesOnAsTab) {
    for (const char* name : {"Frm_MedStockInvoiceQ", "Frm_CWInvoiceCzyQ", "Frm_CWInvoiceYwyQ"}) {
        // Load reports through this flag whether the window is new. Only a new one is placed into
        // the main window's area, as one that is already there needs no second frame.
        bool created = false;
        shell::BusinessWindow* b =
            shell::WindowManager::Instance().Load(QString::fromLatin1(name), &main(), &created);
        if (created) main().mdiArea()->addSubWindow(b)->show();
        QCoreApplication::processEvents();
        auto* w = qobject_cast<cashier::ReceiptQueryWindow*>(b);
        ASSERT_NE(w, nullptr) << name;
        QDateEdit* first = w->DTPicker1();
        QDateEdit* last = w->DTPicker2();
        const QDate firstDay = first->date(), lastDay = last->date();
        first->setFocus(Qt::OtherFocusReason);
        // Without the focus on the first picker the key press would prove nothing, so the test
        // stops here if it could not be set.
        ASSERT_TRUE(first->hasFocus()) << name;
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_TRUE(last->hasFocus()) << name;
        // Return and the Enter of the number pad are two different keys in Qt, and the second also
        // carries the keypad modifier. One picker is tested with each.
        QTest::keyClick(last, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(last->hasFocus()) << name;
        // The key only moves on. A date edit could also take it as input, so both dates are
        // compared with what they were before.
        EXPECT_EQ(first->date(), firstDay) << name;
        EXPECT_EQ(last->date(), lastDay) << name;
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// The demo: forty receipts over ten days, several of today, a refund pair, clients and none.
class DemoReceiptsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoReceiptsTest, TheDemoListsTodaysReceiptsByCollectorAndSalesman) {
    // Each run makes its own database and fills it with the demo data, apart from the other
    // fixture and its hand-made receipts.
    testdb::FreshDatabase demo(GetParam());
    auto cn = demo.connect();
    database::createServerDatabase(*cn, true);
    // The last day is read from the data and not from the clock, so a run that passes midnight
    // after the data was made still uses the right day.
    const QString today =
        cn->Scalar(QStringLiteral("SELECT MAX(payout_time) FROM fz_ao_invoice")).toString().left(10);
    const QDate day = QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(day.isValid());
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_invoice WHERE payout_time >= ?"),
                         {day.addDays(-9).toString(QStringLiteral("yyyy-MM-dd"))})
                  .toInt(),
              43);
    // Runs the same rules as the windows but without any window. The range's end is exclusive, so
    // the day after the last one is passed. The code is applied as a filter on the opened list,
    // and an empty code leaves all rows in.
    const auto list = [&](ReceiptQueryRules::Member m, const QString& first, const QString& code) {
        services::ListWindowRules rules(*cn, ReceiptQueryRules::Config(m));
        auto rs = rules.OpenList({}, services::ListWindowRules::Range{
                                         first, day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))});
        rs->SetFilter(rules.ListFilter(QString(), code));
        return rs;
    };
    auto all = list(ReceiptQueryRules::Member::Receipts, today, QString());
    EXPECT_GE(all->RecordCount(), 7);
    ui::DecimalSum refunds;
    int none = 0;
    // Covers ten days, nine back and the last one itself, with no collector chosen.
    auto year = list(ReceiptQueryRules::Member::ByOperator,
                     day.addDays(-9).toString(QStringLiteral("yyyy-MM-dd")), QString());
    for (year->MoveFirst(); !year->Eof(); year->MoveNext()) {
        // Takes both halves of a refund pair, since each has a value other than 0 in if_cancel.
        // Adding them as decimal text must give exactly zero.
        if (year->Text(QStringLiteral("if_cancel")) != u"0")
            refunds.Add(year->Value(QStringLiteral("Invoice_sum")).toString());
        // A receipt without a client has an empty code, never Null.
        EXPECT_FALSE(year->IsNull(QStringLiteral("Client_id")));
        none += year->Text(QStringLiteral("Client_id")).isEmpty();
    }
    EXPECT_EQ(refunds.Value(), 0.0);
    EXPECT_GE(none, 10);
    auto collector = list(ReceiptQueryRules::Member::ByOperator,
                          day.addDays(-9).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("100"));
    // Checked before the loop, because a loop over no rows would pass without comparing anything.
    EXPECT_GT(collector->RecordCount(), 0);
    for (collector->MoveFirst(); !collector->Eof(); collector->MoveNext())
        EXPECT_EQ(collector->Text(QStringLiteral("payout_oper_id")), QStringLiteral("100"));
    auto salesman = list(ReceiptQueryRules::Member::BySalesman,
                         day.addDays(-9).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("01"));
    EXPECT_GT(salesman->RecordCount(), 0);
    for (salesman->MoveFirst(); !salesman->Eof(); salesman->MoveNext())
        EXPECT_EQ(salesman->Text(QStringLiteral("DeliverymanId")), QStringLiteral("01"));
}

// A parameterized test runs only once its fixture is instantiated. ReassignmentTest needs its own
// line as well, although it derives from ReceiptQueryTest.
CHECK_ON_ENGINES(DemoReceiptsTest);
CHECK_ON_ENGINES(ReceiptQueryTest);
CHECK_ON_ENGINES(ReassignmentTest);

} // namespace
