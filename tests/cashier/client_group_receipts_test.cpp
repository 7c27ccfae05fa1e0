// The receipts by client group on every engine: the tree and text filters, the order with a receipt
// without client, the day range at its edges, a tree click that keeps dates, condition and text, the
// condition query as a state table within the date range, the export and the print with a subtotal per
// client group; the window opened from the main window.
#include "support/Dialogs.h"
#include "support/TestDb.h"

#include "cashier/Frm_CWInvoiceDwQ.h"
#include "cashier/ReceiptListPrint.h"
#include "cashier/RegisterWindows.h"
#include "controls/query/KXQuery.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Recordset.h"
#include "platform/db/Script.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/ClaOutput.h"
#include "services/Frm_BGItmeShow.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "services/PrinterSetup.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>

using cashier::Frm_CWInvoiceDwQ;
using services::kFirstDataRow;
using services::kNumberCol;
using shell::App;

namespace {

// Stands in for the machine's printers: no names, no default, orientation 0. The fixture installs
// it before each test, so a print gives the same result on a computer with printers as on one
// without.
class NoPrinters : public report::PrinterSystem {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};

// The window with the viewer replaced by a probe.
class Probe : public Frm_CWInvoiceDwQ {
public:
    // The window gets no parent and an empty second argument, so a test drives it directly,
    // without the main window.
    Probe() : Frm_CWInvoiceDwQ(nullptr, {}) {}
    // The ids asked for, in the order of the calls, so a test can check both which receipts were
    // opened and that nothing else was.
    QStringList viewed;

protected:
    // The base version is not called, so no dialog opens and the test goes on at once.
    void ShowViewer(const QString& id) override { viewed << id; }
};

// A row of the dialog: field, comparison and a text or a date.
struct Row {
    // The visible captions in UTF-8, not column names: the helper looks them up as text in the
    // dialog's boxes.
    const char* field;
    const char* comp;
    QString value;
    // A default QDate is invalid, and that decides which control gets filled: with a valid date
    // the date box is used and value is ignored, otherwise value is typed.
    QDate date = {};
};

// Every test starts from known process-wide state: App(), the message, print and save hooks and
// the printer system are set in SetUp and put back in TearDown. The hooks capture this fixture, so
// they must be gone before it is destroyed. Tests steer them through answer_ and saveAs_ and read
// what happened from messages_, shown_, pages_, offered_ and offeredNames_.
class ClientGroupTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        // Comes first because db_ of the base class is used two lines further on.
        ServerDbTest::SetUp();
        // Clears whatever an earlier test left in the shared values before the ones needed here
        // are filled in.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = QStringLiteral(CHECK_SOURCE_RESOURCES);
        App().SysManId = QStringLiteral("6385");
        // The text ends with a blank, and the date pickers must still come out as 1 March 2026;
        // the day range test checks that.
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().ServerDateTime = QStringLiteral("2026-03-01 10:20:30");
        App().CorpCaption = QStringLiteral("示范体检中心");
        App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        // No box appears: the text is recorded and answer_ is returned as the button pressed. A
        // box nobody expected therefore shows up as an extra entry in messages_ instead of
        // stopping the run.
        previousMsg_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m.text);
            return answer_;
        });
        report::SetPrinterSystem(std::make_unique<NoPrinters>());
        // Counts the print first and collects texts second, so a preview without a document still
        // raises shown_ but adds nothing to pages_. Pages of several prints in one test follow
        // each other in the same list.
        previousShow_ = services::Frm_PrintShow::SetShowHook([this](services::Frm_PrintShow& f) {
            ++shown_;
            const report::Document* doc = f.ARV()->Pages();
            if (!doc) return;
            for (int p = 0; p < doc->PageCount(); ++p)
                pages_ << doc->PageTexts(p);
        });
        // Answers with the path in saveAs_ and keeps the folder and name that were proposed, which
        // is how the export test sees that the last choice is remembered.
        previousSave_ = services::SetSaveDialogHook([this](const services::SaveDialogRequest& r) {
            offered_ << r.startDir;
            offeredNames_ << r.fileName;
            return saveAs_;
        });
        // 0105 begins with 01 and so belongs below it in the tree: choosing 01 must also list the
        // receipts of 0105. 02 is the unrelated group.
        for (const auto& [id, name] : {std::pair{"01", "一厂"}, {"0105", "一厂车间"}, {"02", "二中"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                         {QString::fromUtf8(id), QString::fromUtf8(name)});
    }
    void TearDown() override {
        // Set before the main window is destroyed, so that code reading it while the windows go
        // down sees a program that is ending.
        App().AppExiting = true;
        main_.reset();
        // The viewer is a single shared instance that the fixture does not own. It is deleted
        // while the connection in App() is still there; deleting a null pointer does nothing when
        // no test opened it.
        delete services::Frm_BGItmeShow::Instance();
        services::SetSaveDialogHook(previousSave_);
        services::Frm_PrintShow::SetShowHook(previousShow_);
        report::SetPrinterSystem(nullptr);
        ui::SetMsgBoxHook(previousMsg_);
        // Drops the connection and the settings database from the shared values before the base
        // class takes down its own part.
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // A receipt of an order (with the client when one is given); the amount is text, as typed.
    void receipt(int number, const QString& time, const QString& client, const QString& buyer,
                 const QString& sum, const QString& out = {}) {
        // Without an order id the number supplies one: receipt 1 belongs to order O1. Tests that
        // search by order id pass their own, such as X12.
        const QString order = out.isEmpty() ? QStringLiteral("O%1").arg(number) : out;
        // A missing client is stored as NULL in both id and name, not as empty text, so the list
        // has to cope with NULL when it sorts and filters. With a client the name is derived from
        // the id: 01 becomes 团体01.
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Client_id, Client_Name, Buyer) VALUES "
                                    "(?, ?, ?, ?)"),
                     {order, client.isEmpty() ? QVariant() : QVariant(client),
                      client.isEmpty() ? QVariant() : QVariant(QStringLiteral("团体") + client), buyer});
        // The amount goes into both the retail total and the receipt's sum, while the buying and
        // trade totals stay 0. That is why the print test expects figures such as "0 0 30.3 30.3".
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ao_invoice (Invoice_id, out_id, payout_oper_id, payout_oper, "
                           "payout_time, info_id, Buyer, tot_count, buy_price_tot, trade_price_tot, "
                           "retail_price_tot, Invoice_sum, if_cancel) "
                           "VALUES (?, ?, '100', '收款员', ?, '7', ?, 1, 0, 0, ?, ?, '0')"),
            {number, order, time, buyer, sum, sum});
    }
    // Returns one column of the listed receipts from top to bottom, so comparing it checks the
    // order as well as the content. Subtotal rows and rows without a row number are skipped, which
    // makes a list holding just the sum row come out empty.
    static QStringList column(services::ListWindow& w, const char* key = "Invoice_id") {
        grid::FlexGrid* g = w.GridData();
        const int c = g->ColIndex(QString::fromUtf8(key));
        QStringList out;
        for (int r = kFirstDataRow; r < g->Rows(); ++r)
            if (!g->IsSubtotal(r) && !g->TextMatrix(r, kNumberCol).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    // Selects the node and then runs the click handler itself, so the list is refreshed whether or
    // not a selection made in code raises a click.
    static void pick(services::ListWindow& w, const QString& node) {
        w.TreItem()->SelectedItem(node);
        w.TreItem_NodeClick();
    }
    // 查询 pressed; the dialog, when it opens, gets the rows and then OK, or is cancelled when there are
    // none.
    static void ask(services::ListWindow& w, const QList<Row>& rows, bool ok = true) {
        // The first function opens the dialog, the second works on it while it is open. Since
        // cmdQuery also ends a running condition, this helper is meant for the state in which the
        // button reads 查询.
        testdlg::WithDialog(
            QStringLiteral("Frm_QueryA"), [&w] { w.cmdQuery_Click(); },
            [&rows, ok](QDialog* d) {
                // The cast is unchecked and relies on the dialog name given above.
                auto* dialog = static_cast<shell::Frm_QueryA*>(d);
                controls::KXQuery* q = dialog->KXQuery1();
                for (int i = 0; i < rows.size(); ++i) {
                    const Row& r = rows.at(i);
                    // A caption missing from the box makes findText return -1, which leaves the
                    // box without a choice; a misspelt row then shows up as a wrong list later on,
                    // not as a failure here.
                    q->cont_field(i)->setCurrentIndex(q->cont_field(i)->findText(QString::fromUtf8(r.field)));
                    q->cont_comp(i)->setCurrentIndex(q->cont_comp(i)->findText(QString::fromUtf8(r.comp)));
                    if (r.date.isValid())
                        q->CONT_DATE(i)->setDate(r.date);
                    else
                        q->CONT_VALUE(i)->setText(r.value);
                    // The relation joins a row to the next one, so it is set only when another row
                    // follows; a single condition leaves it alone.
                    if (i + 1 < rows.size()) q->CONT_RELATION(i)->setCurrentIndex(0);
                }
                // The flag alone picks the button. With no rows and ok left at true, Command3 is
                // still pressed, and that is how a dialog with nothing filled in gets submitted.
                if (ok)
                    dialog->Command3_Click();
                else
                    dialog->Command4_Click();
            });
    }
    QToolButton* button(services::ListWindow& w, const char* name) {
        return w.Button(QString::fromUtf8(name));
    }
    // Built on first use, so tests that drive the window directly do not pay for it. The cashier
    // windows are registered before the main window is made, and the rights are applied once it is
    // shown. It lives until TearDown.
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

    // A fresh folder for each test, so settings saved by one test cannot reach the next.
    QTemporaryDir settingsDir_;
    std::unique_ptr<shell::Mdi_Main> main_;
    // Texts of the boxes in order of appearance. Tests clear it before a step whose boxes they
    // count.
    QStringList messages_;
    // The reply to every box. OK unless a test changes it, as the export test does to refuse
    // replacing a file.
    int answer_ = int(ui::AnswerOk);
    ui::MsgBoxHook previousMsg_;
    services::Frm_PrintShow::ShowHook previousShow_;
    services::SaveDialogHook previousSave_;
    // Full path handed back by the save dialog; it keeps its value between exports until a test
    // sets another.
    QString saveAs_;
    QStringList offered_;
    QStringList offeredNames_;
    // Raised for each preview, with or without pages, so 0 proves that no preview was opened.
    int shown_ = 0;
    // One entry per page, each holding the texts of that page.
    QList<QStringList> pages_;
};

// Checks tree node and search text alone and together. The search covers the buyer and the order
// id, and both filters must hold at once.
TEST_P(ClientGroupTest, TheTreeAndTextFilterTheList) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("1"));
    receipt(2, day, QStringLiteral("0105"), QStringLiteral("李 12"), QStringLiteral("2"));
    receipt(3, day, QStringLiteral("02"), QStringLiteral("O'Neil"), QStringLiteral("3"));
    // Matches 12 through its order id, not its buyer, and carries a percent sign that must be
    // searched for as a plain character.
    receipt(4, day, QStringLiteral("02"), QStringLiteral("百分%"), QStringLiteral("4"),
            QStringLiteral("X12"));
    // Has no client, so it appears under the root 00 and under no group.
    receipt(5, day, QString(), QStringLiteral("无团体"), QStringLiteral("5"));
    Probe w;
    w.show();
    w.Form_Load();
    struct Case {
        const char* node;
        const char* text;
        QStringList invoices;
    };
    // For node 01 with O' the list is empty: O'Neil is a client of 02, so text and node are
    // combined. Searching % finds receipt 4 alone; taken as a wildcard it would match all five.
    // Blanks alone do not filter.
    const Case cases[] = {
        {"00", "", {"5", "1", "2", "3", "4"}},
        {"01", "", {"1", "2"}},
        {"0105", "", {"2"}},
        {"", " 12", {"2"}}, // the blank takes part: X12 has none before 12
        {"", "12", {"2", "4"}},
        {"02", "12", {"4"}},
        {"01", "O'", {}},
        {"", "O'", {"3"}},
        {"", "%", {"4"}},
        {"", "   ", {"5", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + "|" + c.text);
        w.TxtItemId()->setText(QString::fromUtf8(c.text));
        // Takes over the new text while the previous case's node is still chosen. Only after the
        // pick below do both filters belong to this case, so the list is compared there.
        w.CmdOK_Click();
        pick(w, QString::fromUtf8(c.node));
        EXPECT_EQ(column(w), c.invoices);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// Adds a second client with the code 02. The tree can hold a code once, so loading reports the
// leftover client but must not stop before the list is filled.
TEST_P(ClientGroupTest, TwoClientsUnderOneCodeStillOpenTheList) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                 {QStringLiteral("02"), QStringLiteral("二中分校")});
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("1"));
    receipt(2, day, QStringLiteral("02"), QStringLiteral("李四"), QStringLiteral("2"));
    Probe w;
    w.show();
    w.Form_Load();
    // The user is told of the client the tree leaves out, and the list is there.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("以下数据未能加入列表！")))
        << messages_.front().toStdString();
    // Receipt 2 appears once although two clients carry its code; a list that multiplied rows by
    // client would show it twice.
    EXPECT_EQ(column(w), (QStringList{"1", "2"}));
    pick(w, QStringLiteral("02"));
    EXPECT_EQ(column(w), QStringList{"2"});
}

// The codes sort as text, so 0105 falls between 01 and 02. Database engines differ in where they
// place NULL, which is why the position of receipt 2 is checked on each of them.
TEST_P(ClientGroupTest, TheListIsOrderedByClientWithTheReceiptsWithoutClientFirst) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("02"), QStringLiteral("甲"), QStringLiteral("1"));
    receipt(2, day, QString(), QStringLiteral("乙"), QStringLiteral("2"));
    receipt(3, day, QStringLiteral("01"), QStringLiteral("丙"), QStringLiteral("3"));
    receipt(4, day, QStringLiteral("0105"), QStringLiteral("丁"), QStringLiteral("4"));
    receipt(5, day, QStringLiteral("01"), QStringLiteral("戊"), QStringLiteral("5"));
    Probe w;
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("财务查询-按体检团体"));
    // Receipts 3 and 5 share client 01 and keep the order in which they were entered; the
    // statement sorts by Client_id and then by UserId.
    EXPECT_EQ(column(w), (QStringList{"2", "3", "5", "4", "1"}));
    // The NULL client reads as empty text in the grid.
    EXPECT_EQ(column(w, "Client_id"), (QStringList{"", "01", "01", "0105", "02"}));
    EXPECT_EQ(column(w, "Client_Name"), (QStringList{"", "团体01", "团体01", "团体0105", "团体02"}));
    EXPECT_EQ(w.GridData()->RowHeightMin(), 315);
    EXPECT_EQ(w.GridData()->Editable(), 0);
}

// The day runs from midnight, included, to the next midnight, excluded. Receipts 1 and 2 sit on
// the first and last second of 1 March, 3 and 4 one second outside on either side.
TEST_P(ClientGroupTest, TheDayRangeAtItsEdges) {
    receipt(1, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("01"), QStringLiteral("甲"),
            QStringLiteral("1"));
    receipt(2, QStringLiteral("2026-03-01 23:59:59"), QStringLiteral("01"), QStringLiteral("乙"),
            QStringLiteral("2"));
    receipt(3, QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("01"), QStringLiteral("丙"),
            QStringLiteral("3"));
    receipt(4, QStringLiteral("2026-02-28 23:59:59"), QStringLiteral("01"), QStringLiteral("丁"),
            QStringLiteral("4"));
    Probe w;
    w.show();
    w.Form_Load();
    // Both pickers show the server's day; the list holds that day.
    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.DTPicker2()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(column(w), (QStringList{"1", "2"}));
    // Changing a picker is followed by 确定 before the list is read. Now midnight of 2 March is
    // inside, so receipt 3 joins; receipt 4 of 28 February stays out.
    w.DTPicker2()->setDate(QDate(2026, 3, 2));
    w.CmdOK_Click();
    EXPECT_EQ(column(w), (QStringList{"1", "2", "3"}));
    // No check of the range: a first day after the last lists nothing, with the sum row.
    w.DTPicker1()->setDate(QDate(2026, 3, 3));
    w.CmdOK_Click();
    // The helper skips the sum row, so empty here means no receipts, not an empty grid.
    EXPECT_TRUE(column(w).isEmpty());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// The caption of the button is the state: 查询 when no condition is active, 停止 while one is. Each
// step checks caption and list together, and the order of the steps matters because dates and tree
// node carry over from one to the next.
TEST_P(ClientGroupTest, TheConditionQueryNarrowsTheRangeAsAStateTable) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("01"), QStringLiteral("甲"),
            QStringLiteral("1"));
    receipt(2, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("02"), QStringLiteral("乙"),
            QStringLiteral("2"));
    receipt(3, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("01"), QStringLiteral("丙"),
            QStringLiteral("3"));
    receipt(4, QStringLiteral("2026-02-27 10:00:00"), QStringLiteral("01"), QStringLiteral("丁"),
            QStringLiteral("4"));
    Probe w;
    w.show();
    w.Form_Load();
    QToolButton* query = button(w, "cmdQuery");
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->isHidden());
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    // The receipts of 1 March, the day the pickers start with; 3 and 4 lie outside until the dates
    // are widened.
    const QStringList all = {"1", "2"};
    // Cancelled, closed, blanks only: nothing changes.
    ask(w, {{"团体编号", "等于", QStringLiteral("01")}}, false);
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    // Closes the dialog as a window, without either of its buttons; it must count as cancelled.
    testdlg::WithDialog(
        QStringLiteral("Frm_QueryA"), [&w] { w.cmdQuery_Click(); }, [](QDialog* d) { d->close(); });
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    // Accepted with nothing filled in: no condition arises, so the button must not change to 停止.
    ask(w, {});
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(w.WhereText().isEmpty());
    EXPECT_EQ(column(w), all);
    // Accepted: within the range, kept by 确定 with new dates and by a tree click.
    ask(w, {{"团体编号", "等于", QStringLiteral("01")}});
    EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
    EXPECT_EQ(column(w), (QStringList{"1"}));
    // With February and March in range, receipts 3 and 4 join, while receipt 2 stays out because
    // the condition still asks for client 01.
    w.DTPicker1()->setDate(QDate(2026, 2, 1));
    w.DTPicker2()->setDate(QDate(2026, 3, 31));
    w.CmdOK_Click();
    EXPECT_EQ(column(w), (QStringList{"1", "3", "4"}));
    pick(w, QStringLiteral("01"));
    EXPECT_EQ(column(w), (QStringList{"1", "3", "4"}));
    // 停止: the range alone.
    query->click();
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(w.WhereText().isEmpty());
    // Receipt 2 is still missing although the condition is gone, because node 01 remains chosen.
    // Going to the root below brings it back.
    EXPECT_EQ(column(w), (QStringList{"1", "3", "4"}));
    pick(w, QStringLiteral("00"));
    EXPECT_EQ(column(w), (QStringList{"1", "3", "4", "2"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();

    // Rejected by the server: the box, the condition not kept, and the next 确定 works.
    QFile schema(QStringLiteral(":/database/schema/30_cashier.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(schema.readAll());
    // The view's own statement is cut out of the schema so that it can be dropped and then created
    // again exactly as it was.
    const qsizetype from = text.indexOf(QStringLiteral("CREATE VIEW fz_cw_view_invoice_ywy"));
    ASSERT_GE(from, 0);
    // Runs from the start of the statement through its first semicolon, hence the + 1. This holds
    // as long as the view's text has no semicolon inside.
    const QString view = text.mid(from, text.indexOf(u';', from) - from + 1);
    // Without the view the list statement fails on the server, which gives a rejected query
    // without needing a malformed condition.
    cn().Execute(QStringLiteral("DROP VIEW fz_cw_view_invoice_ywy"));
    ask(w, {{"团体编号", "等于", QStringLiteral("01")}});
    // Restored before the checks, since a failing ASSERT leaves the test at once and the 确定
    // further down needs the view.
    db::runScript(cn(), view);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("错误！")));
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(w.WhereText().isEmpty());
    messages_.clear();
    w.CmdOK_Click();
    // The dates and the root node survive the failed query; only the condition was given up.
    EXPECT_EQ(column(w), (QStringList{"1", "3", "4", "2"}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// Each case runs one condition over February and March and compares the list, sorted by client as
// usual. The values include a quote, dates and numbers typed as text.
TEST_P(ClientGroupTest, ConditionsOnDatesTextsAndQuotesAreBound) {
    receipt(1, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("01"), QStringLiteral("甲"),
            QStringLiteral("1"), QStringLiteral("A100"));
    receipt(2, QStringLiteral("2026-03-01 23:59:59"), QStringLiteral("02"), QStringLiteral("O'Neil"),
            QStringLiteral("2"), QStringLiteral("B200"));
    // Number 13 instead of 3 lets the test tell 相似 from 等于: looking for 1 finds 1 and 13, while 13
    // finds itself alone.
    receipt(13, QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("01"), QStringLiteral("丙"),
            QStringLiteral("3"), QStringLiteral("A130"));
    receipt(4, QStringLiteral("2026-02-28 23:59:59"), QStringLiteral("01"), QStringLiteral("丁"),
            QStringLiteral("4"), QStringLiteral("A400"));
    Probe w;
    w.show();
    w.Form_Load();
    w.DTPicker1()->setDate(QDate(2026, 2, 1));
    w.DTPicker2()->setDate(QDate(2026, 3, 31));
    w.CmdOK_Click();
    struct Case {
        Row row;
        QStringList invoices;
    };
    // A date that 等于 1 March means the whole day, so both 00:00:00 and 23:59:59 match. The order
    // id a1 finds A100 and A130, so letter case does not count. An amount 大于 2 leaves out the
    // receipt of exactly 2.
    const Case cases[] = {
        {{"日期", "大于或等于", {}, QDate(2026, 3, 1)}, {"1", "13", "2"}},
        {{"日期", "小于", {}, QDate(2026, 3, 1)}, {"4"}},
        {{"日期", "等于", {}, QDate(2026, 3, 1)}, {"1", "2"}},
        {{"收据号", "相似", QStringLiteral("1")}, {"1", "13"}},
        {{"收据号", "等于", QStringLiteral("13")}, {"13"}},
        {{"体检单号", "相似", QStringLiteral("a1")}, {"1", "13"}},
        {{"姓名", "等于", QStringLiteral("O'Neil")}, {"2"}},
        {{"所属团体", "相似", QStringLiteral("团体0")}, {"1", "13", "4", "2"}},
        {{"收款金额", "大于", QStringLiteral("2")}, {"13", "4"}},
    };
    QToolButton* query = button(w, "cmdQuery");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.field) + c.row.comp + c.row.value.toStdString());
        ask(w, {c.row});
        EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
        EXPECT_EQ(column(w), c.invoices);
        // Ends the condition so that the next round's press opens the dialog again instead of
        // stopping this one.
        query->click();
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// Opening a receipt, by double click or Enter, must leave the list and search text untouched, so
// that a later tree click still filters by the text.
TEST_P(ClientGroupTest, TheViewerKeepsTheListAndTheText) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("1"));
    receipt(2, day, QStringLiteral("02"), QStringLiteral("张四"), QStringLiteral("2"));
    Probe w;
    w.show();
    w.Form_Load();
    w.TxtItemId()->setText(QStringLiteral("张"));
    w.CmdOK_Click();
    grid::FlexGrid* g = w.GridData();
    ASSERT_EQ(column(w), (QStringList{"1", "2"}));
    // Finds a row by its order id, since row numbers depend on the sorting. Gives -1 when the
    // order is not listed.
    const auto rowOf = [g](const char* out) {
        for (int r = kFirstDataRow; r < g->Rows(); ++r)
            if (g->TextMatrix(r, g->ColIndex(QStringLiteral("out_id"))) == QLatin1String(out)) return r;
        return -1;
    };
    g->SetRow(rowOf("O2"));
    w.GridData_DblClick();
    // The key travels by pointer, so the handler can change it: 13 is Enter, and 0 afterwards
    // means the key was consumed.
    int enter = 13;
    g->SetRow(rowOf("O1"));
    emit g->KeyPress(&enter);
    EXPECT_EQ(w.viewed, (QStringList{"O2", "O1"}));
    EXPECT_EQ(w.SearchText(), QStringLiteral("张"));
    // The sum row names nothing: nothing opens and Enter is swallowed.
    for (int r = kFirstDataRow; r < g->Rows(); ++r)
        if (g->IsSubtotal(r)) g->SetRow(r);
    w.GridData_DblClick();
    // Set again because the handler may have changed it during the first press.
    enter = 13;
    emit g->KeyPress(&enter);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(w.viewed.size(), 2);
    pick(w, QStringLiteral("02"));
    // Both buyers contain 张, so the tree node alone decides here.
    EXPECT_EQ(column(w), (QStringList{"2"}));
}

// Covers the separator chosen from the file name, the proposed folder and name, a refused
// replacement and a filtered export. The steps build on each other: the refusal needs the file
// left by the last case.
TEST_P(ClientGroupTest, TheExportWritesTheListedReceipts) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("1.5"));
    receipt(2, day, QStringLiteral("02"), QStringLiteral("李四"), QStringLiteral("2"));
    Probe w;
    w.show();
    w.Form_Load();
    QTemporaryDir out;
    // An unreadable file gives empty text, so a missing export fails on the line count.
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    struct Case {
        const char* name;
        bool tabs;
    };
    // Tabs are used only for the ending .xls in small letters; a.XLS and a name without an ending
    // are written without them.
    const Case cases[] = {{"a.xls", true}, {"a.XLS", false}, {"a", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        saveAs_ = out.path() + u'/' + QString::fromUtf8(c.name);
        button(w, "CmdSaveXls")->click();
        // Comparing the whole list also proves that no question about replacing came up for a new
        // file.
        ASSERT_EQ(messages_, QStringList{QStringLiteral("保存完成！")});
        const QStringList lines = read(saveAs_).split(u'\n', Qt::SkipEmptyParts);
        // Two receipts give two lines: neither a heading nor the sum row is written.
        ASSERT_EQ(lines.size(), 2);
        // From the third column: out_id first, not the row number or the key.
        EXPECT_TRUE(lines.front().trimmed().startsWith(QStringLiteral("O1"))) << lines.front().toStdString();
        EXPECT_EQ(lines.front().contains(u'\t'), c.tabs);
    }
    // The folder and the name of the last export are offered again; the first export offers no name.
    EXPECT_EQ(offered_.back(), out.path());
    // Each dialog proposes the name chosen in the one before, so the third offers a.XLS and the
    // last name, a, is not in the list yet.
    EXPECT_EQ(offeredNames_, (QStringList{QString(), QStringLiteral("a.xls"), QStringLiteral("a.XLS")}));
    // Replace refused: the file stays.
    const QString before = read(saveAs_);
    // Narrows the list first, so that writing the file in spite of the refusal would change its
    // content and be noticed.
    pick(w, QStringLiteral("02"));
    answer_ = int(ui::AnswerCancel);
    messages_.clear();
    button(w, "CmdSaveXls")->click();
    // One box, the question itself; a message about a finished export would make it two.
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(read(saveAs_), before);
    // A filtered list: only its receipts.
    answer_ = int(ui::AnswerOk);
    saveAs_ = out.path() + QStringLiteral("/b.xls");
    button(w, "CmdSaveXls")->click();
    const QStringList lines = read(saveAs_).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("O2")));
}

// First prints through the window and reads the page texts, then builds a report directly to look
// at its controls, which the texts cannot show.
TEST_P(ClientGroupTest, ThePrintSubtotalsEachClientGroup) {
    const QString day = QStringLiteral("2026-03-01 09:00:00");
    receipt(1, day, QStringLiteral("01"), QStringLiteral("甲"), QStringLiteral("10.1"));
    receipt(2, day, QStringLiteral("01"), QStringLiteral("乙"), QStringLiteral("20.2"));
    receipt(3, day, QStringLiteral("02"), QStringLiteral("丙"), QStringLiteral("5.5"));
    // A negative amount has to lower its group's subtotal: 5.5 - 0.3 = 5.2.
    receipt(4, day, QStringLiteral("02"), QStringLiteral("丁"), QStringLiteral("-0.3"));
    Probe w;
    w.show();
    w.Form_Load();
    button(w, "cmdPrint")->click();
    ASSERT_EQ(shown_, 1) << messages_.join(u'|').toStdString();
    const QStringList texts = pages_.front();
    // After each "小计:" the subtotals of retail and the receipt's amount (the two filled): exact.
    QStringList subtotals;
    // The four texts after the label are the buying, trade, retail and receipt sums. They are
    // joined so that one comparison covers the values and their order.
    for (int i = 0; i < texts.size(); ++i)
        if (texts.at(i) == u"小计:") subtotals << texts.mid(i + 1, 4).join(u' ');
    // 10.1 + 20.2 must print as 30.3. Such amounts have no exact binary form, so adding them as
    // floating point numbers could leave a tail of digits.
    EXPECT_EQ(subtotals, (QStringList{"0 0 30.3 30.3", "0 0 5.2 5.2"}));
    // The search compares whole texts, so the seven blanks behind the label are part of the match;
    // without them it would return -1.
    const int total = int(texts.indexOf(QStringLiteral("合计:") + QString(7, u' ')));
    ASSERT_GE(total, 0) << texts.join(u'|').toStdString();
    // The sum of both groups: 30.3 + 5.2 = 35.5.
    EXPECT_EQ(texts.mid(total + 1, 4).join(u' '), QStringLiteral("0 0 35.5 35.5"));
    // The heading names the last day itself, not the following midnight that bounds the query.
    EXPECT_TRUE(texts.contains(QStringLiteral("2026-03-01 至 2026-03-01")));
    EXPECT_TRUE(texts.contains(QStringLiteral("团体02")));

    // The built report: subtotals beside totals only where the sum flag is 1, rules above and below a row.
    grid::FlexGrid& g = *w.GridData();
    const int trade = g.ColIndex(QStringLiteral("trade_price_tot"));
    // Changes the trade column's layout text so that it no longer asks for a sum. The column must
    // then vanish from subtotals and totals alike, as the key lists below show.
    g.SetTextMatrix(services::kMetaRow, trade, QStringLiteral("1N;1@2"));
    report::Report rpt;
    // The layout is loaded first, because Build adds its controls to sections that must already
    // exist, GroupFooter1 among them.
    services::LoadReportLayout(rpt, Frm_CWInvoiceDwQ::LayoutFile());
    cashier::ReceiptListPrint::Build(rpt, g, *w.RstList(), QStringLiteral("2026-03-01"),
                                     QStringLiteral("2026-03-02"),
                                     {.subtotalSection = QStringLiteral("GroupFooter1"), .ruleAbove = true});
    QStringList subKeys, totalKeys;
    for (const auto& c : rpt.Sections(QStringLiteral("GroupFooter1")).Controls())
        if (c->Summary == report::SummaryType::SubTotal) {
            subKeys << c->DataField;
            EXPECT_TRUE(c->SummaryGroup.isEmpty());
            EXPECT_EQ(c->Align, report::Alignment::Right);
            EXPECT_TRUE(c->OutputFormat.isEmpty());
            EXPECT_EQ(c->Top, 100);
        }
    for (const auto& c : rpt.Sections(QStringLiteral("ReportFooter")).Controls())
        if (c->Summary == report::SummaryType::GrandTotal) totalKeys << c->DataField;
    EXPECT_EQ(subKeys, (QStringList{"buy_price_tot", "retail_price_tot", "Invoice_sum"}));
    // Both lists follow the same columns in the same order, so each subtotal has its grand total.
    EXPECT_EQ(subKeys, totalKeys);
    const report::Section& detail = rpt.Sections(QStringLiteral("Detail"));
    const report::Control* top = detail.Find(QStringLiteral("ListRuleRowTop"));
    const report::Control* bottom = detail.Find(QStringLiteral("ListRuleRowBottom"));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->Y1, 0);
    EXPECT_EQ(top->Y2, 0);
    // The lower rule is tied to the height of the section, so it sits on the row's bottom edge
    // whatever that height is.
    EXPECT_EQ(bottom->Y1, detail.Height);
    EXPECT_EQ(top->X2, bottom->X2);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// A failed print must end in one error box and no preview. The window is loaded with the real
// resources, and only then is the path pointed at a temporary folder where the layout can be
// missing or damaged.
TEST_P(ClientGroupTest, APrintThatCannotBeBuiltShowsTheErrorAndAnEmptyListNothing) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("01"), QStringLiteral("甲"),
            QStringLiteral("5"));
    Probe w;
    w.show();
    w.Form_Load();
    QTemporaryDir app;
    QDir(app.path()).mkdir(QStringLiteral("AReport"));
    // Works after the window has loaded because the layout is looked up when printing, not kept
    // from the start.
    App().AppPath = app.path();
    QFile f(QStringLiteral(CHECK_SOURCE_RESOURCES) + QStringLiteral("/AReport/财务查询按团体.rpx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString layout = QString::fromUtf8(f.readAll());
    struct Case {
        const char* what;
        QString text; // empty: no layout file
    };
    // The second case renames the group footer, so the file still loads but the section the
    // subtotals go into cannot be found.
    const Case cases[] = {
        {"no layout", QString()},
        {"no group footer",
         QString(layout).replace(QStringLiteral("name=\"GroupFooter1\""), QStringLiteral("name=\"GF\""))},
    };
    const QString path = app.path() + QStringLiteral("/AReport/财务查询按团体.rpx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (!c.text.isEmpty()) {
            // Declared inside the block so that its destructor closes and flushes the file before
            // the print reads it.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.text.toUtf8());
        }
        messages_.clear();
        w.cmdPrint_Click();
        EXPECT_EQ(shown_, 0);
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("错误！")));
    }
    // An empty list: nothing at all.
    messages_.clear();
    // The one receipt belongs to 01, so 02 lists nothing. The damaged layout is still in place, so
    // silence here also shows that the empty list is noticed before any report is built.
    pick(w, QStringLiteral("02"));
    w.cmdPrint_Click();
    EXPECT_EQ(shown_, 0);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

// Runs the real window instead of the probe, opened through its menu key, and presses the actual
// buttons, so their connections are tested as well as the handlers.
TEST_P(ClientGroupTest, TheWindowOpensFromTheMainWindowAndWorks) {
    receipt(1, QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("01"), QStringLiteral("张三"),
            QStringLiteral("5"));
    receipt(2, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("02"), QStringLiteral("李四"),
            QStringLiteral("6"));
    main().InvokeMenu(QStringLiteral("Med_CWInvoiceDwQ"));
    // Lets pending events run, so that the window is in place before it is looked up.
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_CWInvoiceDwQ"));
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<Frm_CWInvoiceDwQ*>(sub->widget());
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("财务查询-按体检团体"));
    EXPECT_EQ(column(*w), (QStringList{"1", "2"}));
    EXPECT_TRUE(main().ToolBandVisible());
    // Shown one after another from the strip's first place, with no gap before them.
    const int first = button(*w, "cmdAdd")->x();
    // The width of one place, taken from two neighbouring buttons. The visible buttons must then
    // stand at first, first + step, first + 2 * step and so on, starting where cmdAdd has its
    // place.
    const int step = button(*w, "cmdEdit")->x() - first;
    int place = first;
    for (const char* name : {"CmdSaveXls", "cmdQuery", "cmdPrint", "CmdExit"}) {
        EXPECT_FALSE(button(*w, name)->isHidden()) << name;
        EXPECT_EQ(button(*w, name)->x(), place) << name;
        place += step;
    }
    EXPECT_EQ(button(*w, "CmdExit")->text(), QStringLiteral("关闭(&Z)"));
    pick(*w, QStringLiteral("01"));
    EXPECT_EQ(column(*w), (QStringList{"1"}));
    pick(*w, QStringLiteral("00"));
    w->TxtItemId()->setText(QStringLiteral("李"));
    w->CmdOK()->click();
    EXPECT_EQ(column(*w), (QStringList{"2"}));
    // Clears the search before the condition is tried; otherwise 李 would hide the receipt of 张三.
    w->TxtItemId()->setText(QString());
    w->CmdOK()->click();
    ask(*w, {{"姓名", "等于", QStringLiteral("张三")}});
    EXPECT_EQ(column(*w), (QStringList{"1"}));
    button(*w, "cmdQuery")->click();
    EXPECT_EQ(column(*w), (QStringList{"1", "2"}));
    QTemporaryDir out;
    saveAs_ = out.path() + QStringLiteral("/a.xls");
    button(*w, "CmdSaveXls")->click();
    EXPECT_TRUE(QFile::exists(saveAs_));
    button(*w, "cmdPrint")->click();
    EXPECT_EQ(shown_, 1);
    // Covers everything since the window was opened: the export's message is the only box, so
    // neither the queries nor the print reported anything.
    EXPECT_EQ(messages_, QStringList{QStringLiteral("保存完成！")});
    // The viewer of the order of a receipt.
    grid::FlexGrid& g = *w->GridData();
    for (int r = kFirstDataRow; r < g.Rows(); ++r)
        if (g.TextMatrix(r, g.ColIndex(QStringLiteral("out_id"))) == u"O2") g.SetRow(r);
    QString viewer;
    testdlg::WithDialog(
        QStringLiteral("Frm_BGItmeShow"), [w] { w->GridData_DblClick(); },
        [&viewer](QDialog* d) {
            viewer = d->windowTitle();
            d->reject();
        });
    // The title is filled in only if the dialog really opened, so empty text means the double
    // click had no effect.
    EXPECT_FALSE(viewer.isEmpty());
    EXPECT_EQ(column(*w), (QStringList{"1", "2"}));
    button(*w, "CmdExit")->click();
    // Closing may finish through the event loop, so events run before the main window is asked
    // whether the window is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CWInvoiceDwQ")), nullptr);
}

// A condition holds within the date range only for a window that says so; the others replace the range.
TEST_P(ClientGroupTest, AConditionNarrowsTheRangeOnlyWhereConfigured) {
    // A copy of the window's settings; the flag is switched on it further down without touching
    // the window's own.
    services::ListWindowConfig c = Frm_CWInvoiceDwQ::Config();
    // The condition's SQL, its bound values and its readable text. The values are kept apart from
    // the SQL, so the order of the parameters matters.
    const db::Condition where{QStringLiteral("Client_id = ?"), {QStringLiteral("01")}, QStringLiteral("x")};
    const services::ListWindowRules::Range range{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")};
    {
        services::ListWindowRules rules(cn(), c);
        const auto s = rules.ListStatement(where, range);
        EXPECT_TRUE(s.sql.contains(QStringLiteral("WHERE payout_time >= ? AND payout_time < ? AND (")))
            << s.sql.toStdString();
        EXPECT_TRUE(s.sql.endsWith(QStringLiteral("ORDER BY Client_id, UserId"))) << s.sql.toStdString();
        // The placeholders are filled by position: the dates stand first in the statement, so they
        // must come before the condition's value.
        EXPECT_EQ(s.params, (QVariantList{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"),
                                          QStringLiteral("01")}));
        // Without a condition the two dates are the only parameters.
        EXPECT_EQ(rules.ListStatement({}, range).params.size(), 2);
    }
    c.conditionNarrowsRange = false;
    // Created anew after the flag was changed, so it surely works with the changed settings.
    services::ListWindowRules rules(cn(), c);
    const auto s = rules.ListStatement(where, range);
    EXPECT_FALSE(s.sql.contains(QStringLiteral(">= ?"))) << s.sql.toStdString();
    // The dates must leave the parameters together with their placeholders, or the value of
    // Client_id would be bound to the wrong place.
    EXPECT_EQ(s.params, QVariantList{QStringLiteral("01")});
}

// Parameterized tests run only through an instantiation, so this line is what makes the tests
// above execute.
CHECK_ON_ENGINES(ClientGroupTest);

} // namespace
