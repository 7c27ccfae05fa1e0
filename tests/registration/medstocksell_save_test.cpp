// The registration save and the two sheets on every engine: the checks in their order, the one transaction
// with its counters, the clearing after a save, and the sheets built from the saved order.
#include "registration/medstocksell_support.h"
#include "support/ClockSpan.h"
#include "support/CommitRelay.h"

#include "database/SchemaColumns.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "registration/RegistrationPrints.h"
#include "registration/RegistrationSave.h"
#include "services/Frm_PrintShow.h"
#include "services/ListFrame.h"

#include <QFile>
#include <QTest>
#include <deque>

namespace {

using namespace medstocksell;

// Drives the registration window as a user would and checks what a save and the two sheets leave
// behind in the database, the message boxes and the window. The hooks set before a test put the
// boxes' answers and the shown sheets into members: a test queues answers_, clicks, then reads
// messages_ and shown_. Most tests fill a fresh window with person() and pick(), in that order,
// spoil or arrange one thing and then save. The parameterised tests run on the engines, and the
// last test compares column widths in the schema alone.
class MedStockSellSaveTest : public SignedInTest {
protected:
    // The base set-up runs first, and the company's texts are put in after it. GuideSheet expects
    // some of them back word for word: 康宁 as the 企业字号, 12345 as the telephone and 谢谢光临 in the
    // footer. A change here has to be followed there.
    void SetUp() override {
        SignedInTest::SetUp();
        App().CorpName = QStringLiteral("康宁体检中心");
        App().CorpCaption = QStringLiteral("康宁");
        App().CorpAddress = QStringLiteral("东街1号");
        App().CorpTel = QStringLiteral("12345");
        App().UserCorpInfo = QStringLiteral("谢谢光临");
        copySheetLayouts(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/"));
        // Stands in for the user at each message box. The message is recorded first, then the
        // oldest queued answer is given; with the queue empty the box's own default answer is
        // taken. So a test queues Ok for the amount question, whose default is Cancel, and can
        // leave the closing "stored" message to its default.
        ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            if (answers_.empty()) return int(m.defaultAnswer);
            const ui::Answer a = answers_.front();
            answers_.pop_front();
            return int(a);
        });
        // Takes a snapshot where a sheet would come up. A form without a report still adds an
        // empty entry, so the size of shown_ counts the sheets shown and not just those with a
        // report. The hook set before is kept for TearDown.
        previousShow_ = services::Frm_PrintShow::SetShowHook([this](services::Frm_PrintShow& f) {
            report::Report* r = f.ARV()->ReportSource();
            shown_.push_back(r ? snapshot(*r) : Shown{});
        });
    }
    // The hooks are set through static or free functions and would outlast the test. The show hook
    // points into this fixture object, so the former one is put back before the object goes. The
    // input hook is emptied, as GuideSheet sets one that refers to a local variable.
    void TearDown() override {
        services::Frm_PrintShow::SetShowHook(previousShow_);
        ui::SetInputBoxHook({});
        MedStockSellTest::TearDown();
    }
    // What a shown report held: each control's text by "section/control", its pages, its first column and
    // the check type of each line.
    struct Shown {
        // Two controls of one name in one section share a key, and the later text replaces the
        // earlier. Looking up a key that is not there gives an empty string, the same as a control
        // that prints nothing.
        QMap<QString, QString> texts;
        int pages = 0;
        // One entry for each record, as item_sp/item_name, for instance 化验/丁. It stays empty when
        // the report's records have no item_sp field.
        QStringList groups;
        QStringList sections;
        // One entry for each record, as item_type_id/item_type, for instance 02/实验室检查, in the
        // order of the report's records.
        QStringList types;
    };
    // Copies everything by value, so that a test can look at a sheet after the show has returned,
    // whatever has become of the report by then.
    static Shown snapshot(report::Report& r) {
        Shown s;
        for (const auto& section : r.Sections())
            s.sections << section->Name;
        for (const auto& section : r.Sections())
            for (const auto& c : section->Controls())
                s.texts.insert(section->Name + u'/' + c->Name, c->Text);
        s.pages = int(r.Pages().PageCount());
        db::Recordset* rs = r.Recordset();
        // FieldIndex gives a negative number for a field the records do not have. Both loops are
        // guarded by it, as the sheets differ in their fields and a cell cannot be read at such an
        // index.
        if (rs && rs->FieldIndex(QStringLiteral("item_sp")) >= 0)
            for (int i = 0; i < rs->RecordCount(); ++i)
                s.groups << rs->cell(i, rs->FieldIndex(QStringLiteral("item_sp"))).toString() + u'/' +
                                rs->cell(i, rs->FieldIndex(QStringLiteral("item_name"))).toString();
        if (rs && rs->FieldIndex(QStringLiteral("item_type")) >= 0)
            for (int i = 0; i < rs->RecordCount(); ++i)
                s.types << rs->cell(i, rs->FieldIndex(QStringLiteral("item_type_id"))).toString() + u'/' +
                               rs->cell(i, rs->FieldIndex(QStringLiteral("item_type"))).toString();
        return s;
    }
    // A complete person, check type and the given lines in the window.
    void person(Frm_MedStockSell* w, const QString& name = QStringLiteral("孙一")) {
        // Fills in all that the save asks for, so that a test can spoil a single value and know
        // which check speaks. The names must be rows of the lists: a save with them stores 女 as
        // sex code 1, 已婚 as marital code 1, 入职 as 02, 一厂 as client 01 and 钱七 as salesman 9001.
        w->Text(QStringLiteral("Txt_Buyer"))->setText(name);
        w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("35"));
        w->Combo(QStringLiteral("Txt_CheckSex"))->setText(QStringLiteral("女"));
        w->Combo(QStringLiteral("Cmb_check_maritalA"))->setTextUnChange(QStringLiteral("已婚"));
        w->Combo(QStringLiteral("Txt_CheckType"))->setText(QStringLiteral("入职"));
        w->Combo(QStringLiteral("TGH_Yxsdw"))->setText(QStringLiteral("一厂"));
        w->Combo(QStringLiteral("Txt_Deliveryman"))->setText(QStringLiteral("钱七"));
        w->Text(QStringLiteral("Txt_Remark"))->setText(QStringLiteral("空腹"));
    }
    // Puts one fee item on the first free line. The search starts at row 3, the first line of
    // items, and stops at an empty Item_Id; a full grid grows by one row. The row is made current
    // before the picker's row is handed over, so the item goes to that line. Two picks on a new
    // window fill rows 3 and 4, which is why other tests change the second line at row 4.
    void pick(Frm_MedStockSell* w, const QString& code, const QString& price) {
        grid::FlexGrid* g = w->GridData();
        int row = 3;
        while (row < g->Rows() && !g->TextMatrix(row, g->ColIndex(QStringLiteral("Item_Id"))).isEmpty())
            ++row;
        if (row >= g->Rows()) g->SetRows(row + 1);
        g->SetRow(row);
        auto picker = pickerRow(code, price);
        w->Items()->GridDataValue(picker.get());
    }
    // The table's name is put into the statement itself, as a bound value cannot stand for a name.
    // The callers pass literals.
    int count(const char* table) {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Reads the last number drawn from a counter table. It is compared as text: "0" while nothing
    // has been drawn, "1" after the first save, and still "0" after a save that was refused or
    // undone.
    QString counter(const char* table) {
        return cn().Scalar(QStringLiteral("SELECT MAX_id FROM %1").arg(QLatin1String(table))).toString();
    }
    // The recorded texts in the order shown, so that one comparison with a list checks the
    // wording, the order and the absence of further messages.
    QStringList texts() const {
        QStringList out;
        for (const ui::Message& m : messages_)
            out << m.text;
        return out;
    }
    // The focus may sit in an inner part of a box, so a descendant counts as well as the box
    // itself. The window's own focusWidget() is asked, which Qt keeps even while the window is not
    // the active one, as in an offscreen run. No focus at all gives false.
    static bool focusIn(QWidget* box, Frm_MedStockSell* w) {
        QWidget* f = w->focusWidget();
        return f && (f == box || box->isAncestorOf(f));
    }

    // Taken from the front, one for each message box. Answers left over stay queued, so a test
    // assigns the whole queue anew before its next click rather than adding to it.
    std::deque<ui::Answer> answers_;
    // One entry for each sheet shown, oldest first. Adding an entry can move the others, so a
    // reference into it is good only until the next sheet is printed.
    std::vector<Shown> shown_;
    services::Frm_PrintShow::ShowHook previousShow_;
};

// --- checks -----------------------------------------------------------------------------------------

TEST_P(MedStockSellSaveTest, ChecksInTheirOrder) {
    // Each case starts from a window that would pass, spoils it and states the exact messages that
    // must follow. The order of the checks shows in the cases that meet two of them: a changed
    // date with a missing bar code, and an empty grid behind the amount question.
    const QString amount = QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！");
    const QString date = QStringLiteral("您对体检日期是否确定？\n\r");
    struct Case {
        const char* what;
        // Run after the window is filled and the focus is placed, just before the save, so it has
        // the last word on what the save sees.
        std::function<void(Frm_MedStockSell*)> change;
        std::deque<ui::Answer> answers;
        // The full list expected, questions included. A check that spoke too early, or a second
        // message after a refusal, makes the lists differ.
        QStringList messages;
        const char* focus; // the box that takes the focus, if any
        // Compared with the last message only: Question where the user's Cancel ended the save,
        // Warning where a check did.
        ui::Icon lastIcon;
    };
    // Makes a change that sets one text box. The returned function holds copies of the two
    // pointers, which stay good because string literals live as long as the program.
    auto setText = [](const char* box, const char* value) {
        return [=](Frm_MedStockSell* w) { w->Text(QLatin1String(box))->setText(QString::fromUtf8(value)); };
    };
    // A case with an empty queue of answers lets each box take its default. That is enough for the
    // warnings, and it is the point of the amount case, where the default itself must end the
    // save.
    const std::vector<Case> cases = {
        {"limit mode without a look-up",
         [](Frm_MedStockSell*) { App().UserMode = QStringLiteral("limit"); },
         {},
         {QStringLiteral("请输入体检人员档案号!")},
         "Txt_InfoId",
         ui::Icon::Warning},
        {"no name",
         setText("Txt_Buyer", "  "),
         {},
         {QStringLiteral("请输入体检人员姓名!")},
         "Txt_Buyer",
         ui::Icon::Warning},
        {"no age",
         setText("Txt_NL", ""),
         {},
         {QStringLiteral("请输入体检人员年龄!")},
         "Txt_NL",
         ui::Icon::Warning},
        {"no sex",
         [](Frm_MedStockSell* w) { w->Combo(QStringLiteral("Txt_CheckSex"))->setText(QString()); },
         {},
         {QStringLiteral("请输入体检人员性别!")},
         "Txt_CheckSex",
         ui::Icon::Warning},
        {"no marital status",
         [](Frm_MedStockSell* w) {
             w->Combo(QStringLiteral("Cmb_check_maritalA"))->setTextUnChange(QString());
         },
         {},
         {QStringLiteral("请输入体检人员婚姻状态!")},
         "Cmb_check_maritalA",
         ui::Icon::Warning},
        {"a check type typed over",
         [](Frm_MedStockSell* w) {
             // 入 is the beginning of 入职, the type person() had chosen. The box is not empty, yet
             // the save asks for the check type: a text left half typed over a chosen row does not
             // pass for that row.
             w->Combo(QStringLiteral("Txt_CheckType"))->setText(QStringLiteral("入"));
         },
         {},
         {QStringLiteral("请输入体检人员的体检类型!")},
         nullptr,
         ui::Icon::Warning},
        {"another date, cancelled",
         [](Frm_MedStockSell* w) { w->CheckDate()->setDate(QDate(2026, 3, 2)); },
         {ui::AnswerCancel},
         {date},
         nullptr,
         ui::Icon::Question},
        {"the date question comes before the bar code",
         [](Frm_MedStockSell* w) {
             // Two things are wrong at once here: the date differs from the 2026-03-01 the tests
             // run under, and the setting asks for a typed bar code while the box is empty. The
             // date question must come first, and Ok to it must lead to the bar code warning and
             // not to the amount question.
             w->CheckDate()->setDate(QDate(2026, 3, 2));
             App().MedOutBarId = QStringLiteral("1");
         },
         {ui::AnswerOk},
         {date, QStringLiteral("请输入条码号!")},
         "Txt_BarId",
         ui::Icon::Warning},
        {"the amount question, cancelled by its default",
         [](Frm_MedStockSell*) {},
         {},
         {amount},
         nullptr,
         ui::Icon::Question},
        {"no lines: the amount question first",
         [](Frm_MedStockSell* w) { w->Items()->CmdGridClear_Click(); },
         {ui::AnswerOk},
         {amount, QStringLiteral("您没有登记体检收费项目！\n\r不能进行数据提交！")},
         nullptr,
         ui::Icon::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // App() outlives a case. Without these two resets the limit mode of the first case and the
        // bar code setting of a later one would reach the cases after them, and another check
        // would speak.
        App().UserMode = QStringLiteral("standard");
        App().MedOutBarId.clear();
        // The old window is dropped so that window() gives a new one; its lines, typed texts and
        // order number would otherwise carry over into this case.
        window_.reset();
        Frm_MedStockSell* w = window();
        person(w);
        pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
        // The focus is put on a box that no check names. A focus found afterwards in the expected
        // box was therefore moved there by the save, and was not there from the filling.
        w->Text(QStringLiteral("Txt_Remark"))->setFocus();
        c.change(w);
        // Anything said while the window was being filled is dropped, so that the comparison
        // covers the save alone.
        messages_.clear();
        answers_ = c.answers;
        w->CmdSave_Click();
        EXPECT_EQ(texts(), c.messages);
        if (!messages_.empty()) {
            EXPECT_EQ(messages_.back().icon, c.lastIcon);
            EXPECT_EQ(messages_.back().title, w->windowTitle());
        }
        if (c.focus) {
            EXPECT_TRUE(focusIn(w->findChild<QWidget*>(QLatin1String(c.focus)), w));
        }
        // Whatever the reason, a save that stops at a check leaves no order in the table and no
        // order number in the window.
        EXPECT_EQ(count("fz_med_out"), 0);
        EXPECT_EQ(w->vOutId, QString());
    }
    // Both questions with their default buttons.
    window_.reset();
    person(window());
    pick(window(), QStringLiteral("10000001"), QStringLiteral("100"));
    window()->CheckDate()->setDate(QDate(2026, 3, 2));
    messages_.clear();
    // The two answers are the same as the defaults, but are given outright so that both questions
    // appear whatever their defaults are; the defaults are then read from the recorded messages.
    answers_ = {ui::AnswerOk, ui::AnswerCancel};
    window()->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2u);
    // The date question defaults to Ok and the amount question to Cancel, so pressing Enter twice
    // does not store an order.
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerOk);
    EXPECT_EQ(messages_[1].defaultAnswer, ui::AnswerCancel);
    EXPECT_EQ(messages_[1].buttons, ui::Buttons::OkCancel);
}

// --- the save ---------------------------------------------------------------------------------------

TEST_P(MedStockSellSaveTest, ANewPersonWithTwoItems) {
    exec("UPDATE fz_pb_itemmain SET buy_price = 10, trade_price = 12 WHERE item_id = '10000001'");
    exec("UPDATE fz_pb_itemmain SET buy_price = 15, trade_price = 18 WHERE item_id = '10000002'");
    Frm_MedStockSell* w = window();
    person(w);
    pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
    pick(w, QStringLiteral("10000002"), QStringLiteral("50"));
    // Row 4 is the second picked line. The cell is written directly, without going through an
    // editor, and the save must read it from the grid: the ledger then holds 2 as in_num.
    w->GridData()->SetTextMatrix(4, w->GridData()->ColIndex(QStringLiteral("input_number")),
                                 QStringLiteral("2"));
    // One answer is enough: the examination date was left alone, so the date question is not
    // asked, and the closing message takes its default.
    answers_ = {ui::AnswerOk};
    const testdb::ClockSpan span = testdb::clockAround(cn(), [&] { w->CmdSave_Click(); });
    // The size is asserted before messages_[1] is read. When the save failed there may be another
    // text or none, and the joined texts say which.
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_EQ(messages_[1].text, QStringLiteral("体检登记提交完成！\n\r登记单号为：1"));
    EXPECT_EQ(messages_[1].icon, ui::Icon::Information);
    // The number stays in the window after the boxes are cleared. The sheets go by it, so an order
    // can be printed right after its save.
    EXPECT_EQ(w->vOutId, QStringLiteral("1"));
    EXPECT_EQ(count("fz_ao_info"), 1);
    EXPECT_EQ(count("fz_med_out_ledger"), 2);
    db::Recordset h;
    h.Open(cn(), QStringLiteral("SELECT * FROM fz_med_out WHERE out_id = ?"), {QStringLiteral("1")});
    ASSERT_EQ(h.RecordCount(), 1);
    // Nothing was looked up for this person, so the save also registers the person in fz_ao_info,
    // draws the number 1 for it and writes that number into the order. The bar code is drawn as
    // well and filled with zeros to eight digits.
    EXPECT_EQ(h.Text(QStringLiteral("Info_id")), QStringLiteral("1"));
    EXPECT_EQ(h.Text(QStringLiteral("bar_id")), QStringLiteral("00000001"));
    EXPECT_EQ(h.Text(QStringLiteral("recipe_type")), QStringLiteral("02"));
    EXPECT_EQ(h.Text(QStringLiteral("Client_id")), QStringLiteral("01"));
    EXPECT_EQ(h.Text(QStringLiteral("DeliverymanId")), QStringLiteral("9001"));
    EXPECT_EQ(h.Text(QStringLiteral("check_gender_id")), QStringLiteral("1"));
    EXPECT_EQ(h.Text(QStringLiteral("check_marital_id")), QStringLiteral("1"));
    EXPECT_EQ(h.Text(QStringLiteral("check_time")), QStringLiteral("2026-03-01"));
    // The server's time, read inside the save, not the window's one-minute clock.
    EXPECT_TRUE(span.spans(h.Text(QStringLiteral("payout_time"))))
        << h.Text(QStringLiteral("payout_time")).toStdString();
    EXPECT_EQ(h.Value(QStringLiteral("tot_count")).toDouble(), 3);
    EXPECT_EQ(h.Value(QStringLiteral("buy_price_tot")).toDouble(), 25);
    EXPECT_EQ(h.Value(QStringLiteral("trade_price_tot")).toDouble(), 30);
    EXPECT_EQ(h.Value(QStringLiteral("retail_price_tot")).toDouble(), 150);
    EXPECT_EQ(h.Value(QStringLiteral("gathering_price_tot")).toDouble(), 150);
    EXPECT_EQ(h.Value(QStringLiteral("NL")).toDouble(), 35);
    EXPECT_EQ(h.Value(QStringLiteral("Invoice_Over")).toInt(), 0);
    db::Recordset l;
    // Sorted by UserId the lines come back in the order they were picked, so the first record is
    // 10000001 and the next one the line with quantity 2.
    l.Open(cn(), QStringLiteral(
                     "SELECT item_id, item_name, in_num, in_unit FROM fz_med_out_ledger ORDER BY UserId"));
    EXPECT_EQ(l.Text(QStringLiteral("item_id")), QStringLiteral("10000001"));
    EXPECT_EQ(l.Text(QStringLiteral("item_name")), QStringLiteral("甲"));
    l.MoveNext();
    EXPECT_EQ(l.Value(QStringLiteral("in_num")).toDouble(), 2);
    // Both counters moved by exactly one, for one order and one person. The failure tests below
    // check the other half of this: without a stored order both stay at 0.
    EXPECT_EQ(counter("fz_med_out_max_id"), QStringLiteral("1"));
    EXPECT_EQ(counter("fz_ao_info_max_id"), QStringLiteral("1"));
    // The window is cleared for the next person; the sex keeps its code, not its text.
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QString());
    EXPECT_TRUE(w->Text(QStringLiteral("Txt_Buyer"))->Enabled());
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckType"))->Value(), QStringLiteral("入职"));
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Remark"))->Value(), QStringLiteral("空腹"));
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckSex"))->Value(), QString());
    EXPECT_EQ(w->GridData()->TextMatrix(3, w->GridData()->ColIndex(QStringLiteral("Item_Id"))), QString());
    messages_.clear();
    // Only the name and the age are typed again. Marital status and check type raise no question,
    // while the emptied sex does, so the next person cannot be stored with the sex of the one
    // before.
    w->Text(QStringLiteral("Txt_Buyer"))->setText(QStringLiteral("孙二"));
    w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("30"));
    w->CmdSave_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请输入体检人员性别!")});
}

// A save whose commit answer is lost is no failure until the data says so: once the server answers the
// window looks for its order and goes on as after a save (the number told, the form cleared), or tells it
// failed and keeps the form to save again; while the server is out of reach it says it cannot tell, under no
// failed save's heading, and saves nothing again. The person is registered once, whatever way it went.
TEST_P(MedStockSellSaveTest, ASaveWhoseCommitAnswerIsLostIsLookedForOnceTheServerAnswers) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    // The relay stands between the window and the server and can cut the connection at a commit.
    // The application's connection is replaced before window() is called, so the window works
    // through the relay from its start.
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    const QString question = QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！");
    Frm_MedStockSell* w = window();
    // Both the person and the line are entered anew for each order, since a stored order clears
    // the name, the sex and the grid.
    const auto fill = [&](const char* name) {
        person(w, QString::fromUtf8(name));
        pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
    };
    // Checks that the form still holds what was sent: the name, and the fee item on the first
    // line.
    const auto kept = [&](const char* name) {
        EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QString::fromUtf8(name));
        EXPECT_EQ(cell(3, "Item_Id"), QStringLiteral("10000001"));
    };
    // Compares the messages and empties them, so that each step of this long test accounts for its
    // own messages.
    const auto told = [&](const QStringList& expected) {
        EXPECT_EQ(texts(), expected);
        messages_.clear();
    };

    // Lost before the server had it: told as failed, the form kept; the next 提交 stores it.
    fill("孙一");
    relay.dropNextCommit(testdb::CommitRelay::Drop::BeforeServer);
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    // Makes sure that the connection was really cut at the commit. Without it the following checks
    // would be judging an ordinary save.
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！\n\r3709  ")))
        << messages_[1].text.toStdString();
    EXPECT_TRUE(messages_[1].text.contains(QStringLiteral("这次提交没有存入")));
    messages_.clear();
    EXPECT_EQ(count("fz_med_out"), 0);
    kept("孙一");
    // The failed save was settled as not stored, so this is a new submission: the amount question
    // comes again and needs its Ok. The order gets number 1, the lost attempt having used up none.
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    told({question, QStringLiteral("体检登记提交完成！\n\r登记单号为：1")});

    // Stored, the server out of reach at once: it cannot tell, and says so until the server answers; then
    // the order stored is told as after a save, and nothing is stored twice.
    fill("孙二");
    // The second argument keeps the server out of reach after the cut, until
    // refuseConnections(false) below. The order is already stored, but the window has no means of
    // finding that out.
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer, true);
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_EQ(messages_[1].icon, ui::Icon::Warning);
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("与数据库服务器的连接在存入时断开了")))
        << messages_[1].text.toStdString();
    EXPECT_TRUE(messages_[1].text.contains(QStringLiteral("不能确定这次提交是否已经存入")));
    EXPECT_FALSE(messages_[1].text.contains(QStringLiteral("存储失败")));
    messages_.clear();
    kept("孙二");
    // No answer is queued, and the amount question must not appear: while an order is unsettled, a
    // click on 提交 looks for that order before anything else. One message is expected, saying that
    // the server still cannot be reached.
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("现在还连不上数据库服务器")));
    EXPECT_FALSE(messages_[0].text.contains(QStringLiteral("存储失败")));
    messages_.clear();
    relay.refuseConnections(false);
    // The same button now finds the order and reports number 2. Again there is no amount question,
    // which shows that the order was found and not sent a second time.
    w->CmdSave_Click();
    told({QStringLiteral("体检登记提交完成！\n\r登记单号为：2")});
    EXPECT_EQ(w->vOutId, QStringLiteral("2"));
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QString());
    EXPECT_EQ(cell(3, "Item_Id"), QString());

    // Stored, and the server answers at once: it goes on as after a save.
    fill("孙三");
    // Without the second argument the server can be reached again at once, so one click covers it
    // all: the question, the lost answer, the look for the order and the closing message.
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer);
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    told({question, QStringLiteral("体检登记提交完成！\n\r登记单号为：3")});
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QString());

    // Three orders, three persons and three different names after five clicks that sent or looked
    // for an order and one that found no server. A repeated store would raise the first two
    // counts; an order stored under another's name would lower the third.
    EXPECT_EQ(count("fz_med_out"), 3);
    EXPECT_EQ(count("fz_ao_info"), 3);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(DISTINCT Buyer) FROM fz_med_out")).toInt(), 3);
}

// While an order's answer is unsettled the window holds it as sent: no box, grid line or item command takes
// an edit (a fee item added meanwhile would be cleared by a stored settlement, or go unsaved by one not
// stored); only 提交 and 退出 stay, and each settles first. Closing while it cannot be told keeps the window;
// once the server answers, closing tells the stored order's number and closes without asking about unsaved
// work. The order is stored once, as sent.
TEST_P(MedStockSellSaveTest, AnOrderUnsettledIsHeldAsSentUntilItIsSettled) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    App().CnServer = db_->connectThrough(relay.port());
    Frm_MedStockSell* w = window();
    person(w, QStringLiteral("孙二"));
    pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
    // The server keeps the commit, the answer is lost and new connections are refused. This is the
    // state in which the window cannot tell whether its order is stored.
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer, true);
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[1].text.contains(QStringLiteral("不能确定这次提交是否已经存入")));
    // One of each kind is tried: a text box, a list box, the grid and the buttons that add or
    // remove lines. The name of the widget is given on failure, as the loop would not say which
    // one it was.
    for (QWidget* held : std::initializer_list<QWidget*>{
             w->Text(QStringLiteral("Txt_Buyer")), w->Combo(QStringLiteral("Txt_CheckSex")), w->GridData(),
             w->Button(QStringLiteral("CmdBmQuery")), w->Button(QStringLiteral("CmdRowDel")),
             w->Button(QStringLiteral("CmdGridClear"))})
        EXPECT_FALSE(held->isEnabled()) << held->objectName().toStdString();
    QWidget* strip = w->Cont_ToolsBar();
    // These two stay usable because they are the ways out of the state: both look for the order
    // first. Printing is held back with the rest.
    EXPECT_TRUE(services::StripButton(strip, QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_TRUE(services::StripButton(strip, QStringLiteral("Comexit"))->isEnabled());
    EXPECT_FALSE(services::StripButton(strip, QStringLiteral("CmdPrint"))->isEnabled());

    messages_.clear();
    // Closing tries to settle the order first. The server is still out of reach, so Unload
    // refuses, warns once and leaves the boxes filled and disabled.
    EXPECT_FALSE(w->Unload());
    ASSERT_EQ(messages_.size(), 1u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("仍不能确定上次提交是否已经存入")));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QStringLiteral("孙二"));
    EXPECT_FALSE(w->Text(QStringLiteral("Txt_Buyer"))->isEnabled());

    relay.refuseConnections(false);
    messages_.clear();
    // Now the order is found. The single message is its number; a question about unsaved work
    // would show up as a second text. The counts below confirm one order with one line.
    EXPECT_TRUE(w->Unload());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("体检登记提交完成！\n\r登记单号为：1")});
    EXPECT_EQ(count("fz_med_out"), 1);
    EXPECT_EQ(count("fz_med_out_ledger"), 1);
}

// In limit mode an order is taken only for a person from the archive. The first save is refused
// for want of a look-up although the boxes are complete; after the look-up of person 20 the same
// window saves. That person exists already, so no second record is made and the person counter
// stays at 0.
TEST_P(MedStockSellSaveTest, ALookedUpPersonAndTheLimitMode) {
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, check_gender_id, CheckSex, "
         "check_marital_id, check_marital, NL) VALUES ('20', '02', '二中', '王十一', '0', '男', '0', '未婚', "
         "30)");
    App().UserMode = QStringLiteral("limit");
    Frm_MedStockSell* w = window();
    person(w);
    pick(w, QStringLiteral("10000003"), QStringLiteral("30"));
    w->CmdSave_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请输入体检人员档案号!")});
    w->Text(QStringLiteral("Txt_InfoId"))->setText(QStringLiteral("20"));
    // The look-up replaces what person() had typed. The order is therefore stored for 二中, the
    // client in the archive, and not for 一厂.
    w->CmdInfoId_Click();
    // Drops the refusal checked above together with anything the look-up says, so that the two
    // messages counted next belong to the second save.
    messages_.clear();
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_EQ(count("fz_ao_info"), 1);
    EXPECT_EQ(counter("fz_ao_info_max_id"), QStringLiteral("0"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Info_id FROM fz_med_out")).toString(), QStringLiteral("20"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Client_Name FROM fz_med_out")).toString(),
              QStringLiteral("二中"));
}

// Only the setting "1" makes the typed bar code count; with "0" or an empty setting the code is
// drawn from the counter and the typed one is passed over.
TEST_P(MedStockSellSaveTest, TypedAndDrawnBarCodes) {
    struct Case {
        const char* setting;
        const char* typed;
        const char* written;
    };
    // The second case expects 00000001 and not 00000002: the first order, stored with its typed
    // code, drew no number from the bar code counter.
    const Case cases[] = {{"1", "T-77", "T-77"}, {"0", "T-78", "00000001"}, {"", "T-79", "00000002"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        App().MedOutBarId = QString::fromUtf8(c.setting);
        window_.reset();
        Frm_MedStockSell* w = window();
        person(w);
        pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
        // The blank in front shows that a typed code is trimmed before it is stored: " T-77" is
        // written as T-77.
        w->Text(QStringLiteral("Txt_BarId"))->setText(QStringLiteral(" ") + QString::fromUtf8(c.typed));
        answers_ = {ui::AnswerOk};
        w->CmdSave_Click();
        // The database is kept from case to case, so the orders are numbered 1, 2 and 3, and n
        // finds the order of this case.
        ++n;
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT bar_id FROM fz_med_out WHERE out_id = ?"),
                              {QString::number(n)})
                      .toString(),
                  QString::fromUtf8(c.written));
    }
}

// Each case gets past the checks and the amount question and then fails during the store. Orders,
// lines, persons and the two counters must be as before, the window must have no order number, and
// the person must still be in the boxes for another try.
TEST_P(MedStockSellSaveTest, AFailureLeavesNothing) {
    exec("UPDATE fz_pb_Table_MaxId SET MAX_ID = 7 WHERE Table_Name = 'fz_med_out_barId'");
    struct Case {
        const char* what;
        std::function<void(Frm_MedStockSell*)> change;
        // Where this stays null, the test checks only that the message begins with the heading of
        // a failed save, and leaves the rest of the text open.
        const char* told = nullptr; // what the box says after its phrase, where it matters here
        // A pick no listed row holds is told alone, as a warning: the user picks again.
        bool stale = false;
    };
    const Case cases[] = {
        {"a line names no fee item",
         [this](Frm_MedStockSell* w) { pick(w, QStringLiteral("19999999"), QStringLiteral("5")); },
         "收费项目中没有编码为“19999999”的项目，它可能已被删除或改了编码！\n请删除这一行，用[编码查询]"
         "重新选择项目后再提交。",
         true},
        {"a quantity that is no number",
         [](Frm_MedStockSell* w) {
             // The second line is spoiled, not the first, so the save meets a good line before the
             // bad one.
             w->GridData()->SetTextMatrix(4, w->GridData()->ColIndex(QStringLiteral("input_number")),
                                          QStringLiteral("x"));
         }},
        {"an empty total",
         [](Frm_MedStockSell* w) { w->Plain(QStringLiteral("Txt_xsje"))->setText(QString()); }},
        {"the bar code counter outgrew its length",
         [this](Frm_MedStockSell*) {
             // 99999999 is the largest number of eight digits; the next would need nine. The save
             // has to refuse, neither cutting the number short nor starting again from the
             // beginning.
             exec("UPDATE fz_pb_Table_MaxId SET MAX_ID = 99999999 WHERE Table_Name = 'fz_med_out_barId'");
         },
         "-2147217887  条码号已编到99999999，再编1个就超出了条码号的长度（8位），不能再生成条码号！\n请由"
         "系统管理员加长条码号的位数后再提交。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window_.reset();
        Frm_MedStockSell* w = window();
        person(w);
        pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
        pick(w, QStringLiteral("10000002"), QStringLiteral("50"));
        c.change(w);
        messages_.clear();
        answers_ = {ui::AnswerOk};
        w->CmdSave_Click();
        // The first message is the amount question, answered with Ok, and the second is the
        // failure. Both are needed before messages_[1] can be read.
        ASSERT_EQ(messages_.size(), 2u);
        // A fee item that no longer exists is something the user can put right, so its message is
        // compared whole, without the heading of a failed save, and as a warning. The others carry
        // that heading and the critical icon.
        if (c.stale) {
            EXPECT_EQ(messages_[1].text, QString::fromUtf8(c.told));
            EXPECT_EQ(messages_[1].icon, ui::Icon::Warning);
        } else {
            EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！\n\r")))
                << messages_[1].text.toStdString();
            if (c.told) {
                EXPECT_EQ(messages_[1].text, QStringLiteral("存储失败！\n\r") + QString::fromUtf8(c.told));
            }
            EXPECT_EQ(messages_[1].icon, ui::Icon::Critical);
        }
        // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
        EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger") + count("fz_ao_info"), 0);
        EXPECT_EQ(counter("fz_med_out_max_id"), QStringLiteral("0"));
        EXPECT_EQ(counter("fz_ao_info_max_id"), QStringLiteral("0"));
        EXPECT_EQ(w->vOutId, QString());
        // The failed save must have closed its transaction. At any other level the next statements
        // would still be running inside it.
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QStringLiteral("孙一"));
        // The last case moves this counter to its limit; putting it back after each case keeps the
        // cases independent of their order.
        exec("UPDATE fz_pb_Table_MaxId SET MAX_ID = 7 WHERE Table_Name = 'fz_med_out_barId'");
    }
}

// Two groups of refusals. An age is checked before the amount question: one message, and the focus
// goes to its box. Prices, quantities and totals are read after the question was answered with Ok,
// so their message comes second, under the heading of a failed save, and names the line or the
// amount. Neither group may write a row or move a counter.
TEST_P(MedStockSellSaveTest, TextsThatAreNoNumbersAreRefusedBeforeAnythingIsWritten) {
    const QString amount = QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！");
    // Writes a text straight into a cell of row 4, the second picked line. The messages count the
    // lines from 1 and call it 第2行.
    auto cellOfLine2 = [](const char* key, const char* text) {
        return [=](Frm_MedStockSell* w) {
            w->GridData()->SetTextMatrix(4, w->GridData()->ColIndex(QLatin1String(key)),
                                         QString::fromUtf8(text));
        };
    };
    // Words, nan, inf and 1e309 each test a different way to be no usable number: some readers of
    // numbers accept nan and inf, and 1e309 has the form of a number but is larger than a double
    // can hold, about 1.8e308.
    const struct {
        const char* what;
        std::function<void(Frm_MedStockSell*)> change;
        QStringList messages;
        const char* focus;
    } cases[] = {
        {"an age in words",
         [](Frm_MedStockSell* w) { w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("四十五")); },
         {QStringLiteral("体检人员年龄不是数字!\n\r年龄：四十五")},
         "Txt_NL"},
        {"an age nan",
         [](Frm_MedStockSell* w) { w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("nan")); },
         {QStringLiteral("体检人员年龄不是数字!\n\r年龄：nan")},
         "Txt_NL"},
        {"an age below zero",
         [](Frm_MedStockSell* w) { w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("-5")); },
         {QStringLiteral("体检人员年龄小于零（-5）！\n\r请输入不小于零的数。")},
         "Txt_NL"},
        {"an age beyond its column",
         [](Frm_MedStockSell* w) { w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("1e9")); },
         {QStringLiteral("体检人员年龄“1e9”太大，超出了能存放的范围（最大 99999999.99）！\n\r请输入不大于 "
                         "99999999.99 的数。")},
         "Txt_NL"},
        {"a quantity nan",
         cellOfLine2("input_number", "nan"),
         {amount, QStringLiteral("存储失败！\n\r13  第2行数量不是有效的数字：nan")},
         nullptr},
        {"a list price inf",
         cellOfLine2("retail_price", "inf"),
         {amount, QStringLiteral("存储失败！\n\r13  第2行定价不是有效的数字：inf")},
         nullptr},
        {"a charged price beyond a double",
         cellOfLine2("gathering_price", "1e309"),
         {amount, QStringLiteral("存储失败！\n\r13  第2行收费价不是有效的数字：1e309")},
         nullptr},
        {"a charged amount nan",
         [](Frm_MedStockSell* w) { w->Text(QStringLiteral("Txt_xfje"))->setText(QStringLiteral("nan")); },
         {amount, QStringLiteral("存储失败！\n\r13  收费金额不是有效的数字：nan")},
         nullptr},
        {"an examination amount inf",
         [](Frm_MedStockSell* w) { w->Plain(QStringLiteral("Txt_xsje"))->setText(QStringLiteral("inf")); },
         {amount, QStringLiteral("存储失败！\n\r13  体检金额不是有效的数字：inf")},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window_.reset();
        Frm_MedStockSell* w = window();
        person(w);
        pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
        pick(w, QStringLiteral("10000002"), QStringLiteral("50"));
        // As in the tests of the checks, the focus starts in a box no message names, so finding it
        // in the age box shows that the save moved it.
        w->Text(QStringLiteral("Txt_Remark"))->setFocus();
        c.change(w);
        messages_.clear();
        answers_ = {ui::AnswerOk};
        w->CmdSave_Click();
        EXPECT_EQ(texts(), c.messages);
        if (c.focus) {
            EXPECT_TRUE(focusIn(w->findChild<QWidget*>(QLatin1String(c.focus)), w));
        }
        EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger") + count("fz_ao_info"), 0);
        EXPECT_EQ(counter("fz_med_out_max_id"), QStringLiteral("0"));
        EXPECT_EQ(counter("fz_ao_info_max_id"), QStringLiteral("0"));
        EXPECT_EQ(w->vOutId, QString());
        EXPECT_EQ(App().TransLevel, 0);
    }
}

// A text its column cannot take (a NUL pasted into a box) is told by 提交 before any question, naming the
// box, and nothing is written on either engine; the boxes' limits keep their texts within their columns.
TEST_P(MedStockSellSaveTest, ATextItsColumnCannotTakeIsToldBeforeAnyQuestion) {
    Frm_MedStockSell* w = window();
    person(w);
    pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
    // The NUL is put between two characters, so the text is neither empty nor blank. Code that
    // took it for the end of the text would see 一 and let it pass.
    w->Text(QStringLiteral("Txt_Gzdw"))->setText(QStringLiteral("一") + QChar(u'\0') + QStringLiteral("厂"));
    messages_.clear();
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    // An Ok is queued, but the amount question does not come up: the one message is the refusal.
    // The queue is therefore set anew before the second save.
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("工作单位中含有不允许的空字符(NUL)。\n\r请改正后再提交。")});
    EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger") + count("fz_ao_info"), 0);
    EXPECT_EQ(counter("fz_med_out_max_id"), QStringLiteral("0"));
    EXPECT_EQ(App().TransLevel, 0);
    // Corrected, the same order is stored.
    w->Text(QStringLiteral("Txt_Gzdw"))->setText(QStringLiteral("一厂"));
    messages_.clear();
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    EXPECT_EQ(count("fz_med_out"), 1);
}

// An amount typed beyond what its column holds is refused by 提交 in the user's words, naming the box, the
// limit and what to type; nothing is written on either engine (SQLite would keep 1e99 as typed, PostgreSQL
// fail in English).
TEST_P(MedStockSellSaveTest, AnAmountBeyondItsColumnIsRefusedNamingItsBox) {
    Frm_MedStockSell* w = window();
    person(w);
    pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
    pick(w, QStringLiteral("10000002"), QStringLiteral("50"));
    // Works on the inner editor with key strokes instead of setting the box's value, so the text
    // takes the way of a user's typing through whatever limits the box has.
    QLineEdit* charged = w->Text(QStringLiteral("Txt_xfje"))->input();
    charged->setFocus();
    charged->selectAll();
    QTest::keyClicks(charged, QStringLiteral("1e99"));
    // Makes sure that the box took 1e99 as typed. If it had kept characters out, the refusal
    // expected below would be about another text.
    ASSERT_EQ(charged->text(), QStringLiteral("1e99"));
    // Leaves the box before saving, as a user going on to the next field would, so that its
    // editing is finished.
    w->Text(QStringLiteral("Txt_Remark"))->setFocus();
    messages_.clear();
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    EXPECT_EQ(
        texts(),
        (QStringList{QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！"),
                     QStringLiteral("存储失败！\n\r-2147217887  收费金额“1e99”太大，超出了能存放的范围（最"
                                    "大 99999999999.9999）！\n\r请输入不大于 "
                                    "99999999999.9999 的数。")}));
    EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger") + count("fz_ao_info"), 0);
    EXPECT_EQ(counter("fz_med_out_max_id"), QStringLiteral("0"));
    EXPECT_EQ(w->vOutId, QString());
    EXPECT_EQ(App().TransLevel, 0);
    // Corrected, the same order is stored.
    charged->setText(QStringLiteral("150"));
    messages_.clear();
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    EXPECT_EQ(count("fz_med_out"), 1);
}

TEST_P(MedStockSellSaveTest, ADiscountedPriceOnAHalfCentGoesToTheEvenCent) {
    // 12.3 at 95 is 11.685, 12.1 at 95 is 11.495 and 1.1 at 95 is 1.045: halves go to the even cent, 11.68,
    // 11.50 and 1.04, also where the product of the binary numbers lies just above the half; 10.01 at 95 is
    // 9.5095, past the half, 9.51.
    item("10000005", "戊", 12.3);
    item("10000006", "己", 12.1);
    item("10000007", "庚", 1.1);
    // A package of its own for the four items, so that they are added through the package as well
    // as recalculated afterwards. The list price of each is copied from the fee item.
    exec("INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py) VALUES ('04', '半分', '04', "
         "'BF')");
    for (const char* i : {"10000004", "10000005", "10000006", "10000007"})
        exec("INSERT INTO fz_pb_itemSpec_ledger (Spec_Id, item_id, retail_price) "
             "SELECT '04', item_id, retail_price FROM fz_pb_itemmain WHERE item_id = ?",
             {i});
    Frm_MedStockSell* w = window();
    person(w);
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    // Added at the discount shown, and again when the discount is typed.
    zk->setText(QStringLiteral("95"));
    package(QStringLiteral("04"));
    const QStringList charged{"9.51", "11.68", "11.5", "1.04"};
    EXPECT_EQ(column("gathering_price").mid(0, 4), charged);
    // Going to 100 and back to 95 shows that the discount is worked out from the list price. Taken
    // from the price already charged, 9.51 would become 9.03 the second time.
    zk->setText(QStringLiteral("100"));
    zk->setText(QStringLiteral("95"));
    EXPECT_EQ(column("gathering_price").mid(0, 4), charged);
    // Four items, the list total 10.01 + 12.3 + 12.1 + 1.1 = 35.51, and the charged total 9.51 +
    // 11.68 + 11.5 + 1.04 = 33.73. The second adds the rounded prices; 95 per cent of 35.51 would
    // come to 33.7345.
    EXPECT_EQ(totals(), (QStringList{"4", "35.51", "33.73"}));
    // Stored as charged, the lines and the total alike.
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(count("fz_med_out"), 1) << texts().join(u'|').toStdString();
    db::Recordset l;
    // Sorted by item_id the lines follow the order 10000004 to 10000007, the same as the expected
    // prices in the loop.
    l.Open(cn(), QStringLiteral("SELECT item_id, gathering_price FROM fz_med_out_ledger ORDER BY item_id"));
    ASSERT_EQ(l.RecordCount(), 4);
    for (double expected : {9.51, 11.68, 11.5, 1.04}) {
        EXPECT_DOUBLE_EQ(l.Value(QStringLiteral("gathering_price")).toDouble(), expected)
            << l.Text(QStringLiteral("item_id")).toStdString();
        l.MoveNext();
    }
    EXPECT_DOUBLE_EQ(cn().Scalar(QStringLiteral("SELECT gathering_price_tot FROM fz_med_out")).toDouble(),
                     33.73);
}

// The short code 1000004 is the beginning of 10000042. A search that compared beginnings, or went
// on from the row found for the line before, could give the short code the long one's name. The
// long code is picked first so that such a mix-up would show on the second line.
TEST_P(MedStockSellSaveTest, EachCodeFindsItsOwnItem) {
    exec("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, retail_unit, buy_price, trade_price, "
         "retail_price) VALUES ('10001', '1000004', '短码', '次', 1, 1, 1)");
    exec("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, retail_unit, buy_price, trade_price, "
         "retail_price) VALUES ('10001', '10000042', '长码', '次', 2, 2, 2)");
    Frm_MedStockSell* w = window();
    person(w);
    pick(w, QStringLiteral("10000042"), QStringLiteral("2"));
    pick(w, QStringLiteral("1000004"), QStringLiteral("1"));
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    db::Recordset l;
    l.Open(cn(), QStringLiteral("SELECT item_id, item_name FROM fz_med_out_ledger ORDER BY UserId"));
    ASSERT_EQ(l.RecordCount(), 2);
    EXPECT_EQ(l.Text(QStringLiteral("item_name")), QStringLiteral("长码"));
    l.MoveNext();
    EXPECT_EQ(l.Text(QStringLiteral("item_id")), QStringLiteral("1000004"));
    EXPECT_EQ(l.Text(QStringLiteral("item_name")), QStringLiteral("短码"));
}

TEST_P(MedStockSellSaveTest, TheCodesSavedAreThoseOfTheRowsPickedOrLookedUp) {
    // A second salesman and a second package under names the list already holds; the archive names the
    // person's client as it was called before it was renamed.
    exec("INSERT INTO fz_pb_dr (dr_id, dr_name, input_id, py) VALUES ('9002', '钱七', 'QQ2', 'QQ')");
    exec("INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py) VALUES ('04', '一项', '04', "
         "'YX')");
    exec("INSERT INTO fz_pb_itemSpec_ledger (Spec_Id, item_id, retail_price) VALUES ('04', '10000003', 30)");
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, check_gender_id, CheckSex, "
         "check_marital_id, check_marital, NL) VALUES ('20', '02', '二中', '王十一', '0', '男', '0', '未婚', "
         "30)");
    // The archive still says 二中, and the client list no longer has that name. A code searched by
    // name would not be found; the order must take 02 from the archive's record, with the name
    // kept there.
    exec("UPDATE fz_pb_client SET factory_name = '第二中学' WHERE factory_id = '02'");
    Frm_MedStockSell* w = window();
    person(w);
    w->Text(QStringLiteral("Txt_InfoId"))->setText(QStringLiteral("20"));
    w->CmdInfoId_Click();
    choose(w, "Txt_Deliveryman", QStringLiteral("9002"));
    // A package name typed in full over an earlier pick, never picked: 加入 adds that package.
    choose(w, "Txtitem_spec", QStringLiteral("01"));
    w->Combo(QStringLiteral("Txtitem_spec"))->setText(QStringLiteral("四项"));
    // Leaving the box is what matches the typed name with the list. 四项 is package 03, while 01 was
    // the earlier pick, and the next line shows that 03 has taken its place.
    w->Lookup(QStringLiteral("Txtitem_spec"))->LostFocus();
    w->CmdItem_Spec_Click();
    EXPECT_EQ(w->Items()->vSpecId, QStringLiteral("03"));
    EXPECT_EQ(column("Item_Id").mid(0, 4),
              (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"), QStringLiteral("10000003"),
                           QStringLiteral("10000004")}));
    package(QStringLiteral("04"));
    // Package 04 holds just 10000003. It now stands on the first line, where 10000001 of the
    // package before had been.
    EXPECT_EQ(column("Item_Id").first(), QStringLiteral("10000003"));
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    db::Recordset h;
    h.Open(cn(), QStringLiteral("SELECT * FROM fz_med_out"));
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.Text(QStringLiteral("Deliveryman")), QStringLiteral("钱七"));
    EXPECT_EQ(h.Text(QStringLiteral("DeliverymanId")), QStringLiteral("9002"));
    // Both fields follow the package added last, 04, and not the 03 or 01 chosen before it.
    EXPECT_EQ(h.Text(QStringLiteral("reg_type")), QStringLiteral("04"));
    EXPECT_EQ(h.Text(QStringLiteral("Spec_id")), QStringLiteral("04"));
    EXPECT_EQ(h.Text(QStringLiteral("Client_Name")), QStringLiteral("二中"));
    EXPECT_EQ(h.Text(QStringLiteral("Client_id")), QStringLiteral("02"));
    // The sex and marital codes are those of the looked-up person, 0 and 0. Person() had set 女 and
    // 已婚, each with code 1, so a value left over from the boxes would be seen.
    EXPECT_EQ(h.Text(QStringLiteral("check_gender_id")), QStringLiteral("0"));
    EXPECT_EQ(h.Text(QStringLiteral("check_marital_id")), QStringLiteral("0"));
}

// A downloaded person holds the other system's codes (男 "1", 女 "2"). Taken from the archive, the sex and
// the marital status are the list's rows their names say; a value no row fits, or a code without a name,
// leaves its box empty with one word to the user, and the save then asks for it: nobody is stored with a sex
// the archive does not give.
TEST_P(MedStockSellSaveTest, ArchivedSexAndMaritalStatusAreTheListsRowsTheirNamesSay) {
    const QString noName = QStringLiteral(
        "档案中的性别只有编码“1”，没有名称，无法确定它是性别列表中的哪一项，没有带入。\n请选择体检"
        "人员的性别。");
    const QString neither = QStringLiteral(
        "档案中的性别“未知”（编码“9”）不是性别列表中的一项，没有带入。\n请选择体检人员的性别。\n档案中的婚姻"
        "状况“离异”（编码“3”）不是婚姻状况列表中的一项，没有带入。\n请选择体检人员的婚姻状况。");
    const struct Case {
        // What the archive holds: names and codes as another system wrote them. For 9002 the name
        // has a blank in front and the code 2, and the list's row for it is 女 with code 1: the
        // name decides, after trimming, and not the code.
        const char *id, *sex, *sexCode, *marital, *maritalCode;
        // What the boxes must show after the look-up, and the list's code behind the sex. Empty
        // strings mean that nothing was taken over.
        const char *shownSex, *shownSexCode, *shownMarital;
        QString message;
        const char* focus;   // the box the message leaves the focus in
        const char* refusal; // what the save then says; nullptr: it saves
    } cases[] = {
        {"9001", "男", "1", "已婚", "1", "男", "0", "已婚", {}, nullptr, nullptr},
        {"9002", " 女", "2", "未婚", "", "女", "1", "未婚", {}, nullptr, nullptr},
        {"21", "男", "0", "未婚", "0", "男", "0", "未婚", {}, nullptr, nullptr},
        {"9003", "", "1", "已婚", "1", "", "", "已婚", noName, "Txt_CheckSex", "请输入体检人员性别!"},
        {"9004", "未知", "9", "离异", "3", "", "", "", neither, "Txt_CheckSex", "请输入体检人员性别!"},
    };
    for (const Case& c : cases)
        exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
             "check_marital, check_marital_id, NL) VALUES (?, '01', '一厂', '工人', ?, ?, ?, ?, 30)",
             {QString::fromUtf8(c.id), QString::fromUtf8(c.sex), QString::fromUtf8(c.sexCode),
              QString::fromUtf8(c.marital), QString::fromUtf8(c.maritalCode)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        window_.reset();
        Frm_MedStockSell* w = window();
        // Fills in 女 and 已婚 before the look-up. For the last two cases the sex must then be empty,
        // so the look-up has to clear a box it cannot fill, and may not leave the former person's
        // value standing.
        person(w);
        pick(w, QStringLiteral("10000003"), QStringLiteral("30"));
        messages_.clear();
        w->Text(QStringLiteral("Txt_InfoId"))->setText(QString::fromUtf8(c.id));
        w->CmdInfoId_Click();
        EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckSex"))->Value(), QString::fromUtf8(c.shownSex));
        EXPECT_EQ(w->Lookup(QStringLiteral("Txt_CheckSex"))->Code(), QString::fromUtf8(c.shownSexCode));
        EXPECT_EQ(w->Combo(QStringLiteral("Cmb_check_maritalA"))->Value(), QString::fromUtf8(c.shownMarital));
        // An empty expected message means silence: an archive value that fits a row is taken over
        // without a word. Where both values fail, as for 9004, one message covers the two and the
        // focus goes to the sex, the first of them.
        if (c.message.isEmpty()) {
            EXPECT_EQ(texts(), QStringList());
        } else {
            EXPECT_EQ(texts(), QStringList{c.message});
            EXPECT_EQ(messages_.back().icon, ui::Icon::Warning);
            EXPECT_TRUE(focusIn(w->findChild<QWidget*>(QLatin1String(c.focus)), w));
        }
        messages_.clear();
        // Serves the cases that save. In the refused ones the sex is asked for before any
        // question, so the answer is left unused and replaced in the next round.
        answers_ = {ui::AnswerOk};
        w->CmdSave_Click();
        const QString stored =
            cn().Scalar(QStringLiteral("SELECT check_gender_id FROM fz_med_out WHERE Info_id = ?"),
                        {QString::fromUtf8(c.id)})
                .toString();
        // The order is looked for by this person's number. No row gives an empty text, so the
        // comparison with an empty string says that nothing was stored.
        if (c.refusal) {
            EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(stored, QString());
        } else {
            EXPECT_EQ(stored, QString::fromUtf8(c.shownSexCode));
        }
    }
    // The archive keeps what the download stored.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT check_gender_id FROM fz_ao_info WHERE Info_id = '9002'"))
                  .toString(),
              QStringLiteral("2"));
}

// --- the sheets -------------------------------------------------------------------------------------

TEST_P(MedStockSellSaveTest, GuideSheet) {
    // This item is left without an application type. The guide sheet must still count it: its 45
    // is part of the 162 checked below.
    exec("UPDATE fz_pb_itemmain SET item_Spec = '' WHERE item_id = '10000002'");
    Frm_MedStockSell* w = window();
    // Before any save the number is asked for; an empty answer ends silently.
    QString prompt;
    // Takes the prompt for the comparison and gives an empty answer. It refers to the local
    // variable prompt, so it may be called only while this test runs; the next hook replaces it.
    ui::SetInputBoxHook([&](const ui::Input& in) {
        prompt = in.prompt;
        return QString();
    });
    w->PrintGuideSheet(1);
    EXPECT_EQ(prompt,
              QStringLiteral("请输入体检单号!\r\n体检登记单号可在菜单->[检前登记]->[登记查询]中查找"));
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(messages_.empty());
    // A typed number that is not one is refused before any statement, in words naming it.
    ui::SetInputBoxHook([](const ui::Input&) { return QStringLiteral("1 or 1=1"); });
    w->PrintGuideSheet(1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("错误！\n\r13  体检单号“1 or 1=1”不是数字，找不到这张登记单！\n请输入只含数字的"
                             "体检单号（可在菜单->[检前登记]->[登记查询]中查找）。"));
    // A number without lines prints nothing.
    ui::SetInputBoxHook([](const ui::Input&) { return QStringLiteral(" 99 "); });
    // Blanks around the number are accepted: " 99 " is not refused as 1 or 1=1 was. There is just
    // no such order, and neither a sheet nor a message follows.
    messages_.clear();
    w->PrintGuideSheet(1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(messages_.empty());

    person(w);
    // The discount is set before the package is added, so its lines of 100, 50 and 30 come in at
    // 90, 45 and 27.
    w->Combo(QStringLiteral("Txt_ZK"))->setText(QStringLiteral("90"));
    package(QStringLiteral("01"));
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(w->vOutId, QStringLiteral("1"));
    // The check type's name is gone and the operator unknown: both print empty.
    exec("DELETE FROM fz_Pb_CheckType WHERE a_id = '02'");
    exec("UPDATE fz_med_out SET payout_oper = NULL");
    messages_.clear();
    w->PrintGuideSheet(1);
    ASSERT_EQ(shown_.size(), 1u) << texts().join(u'|').toStdString();
    // A reference into shown_, read in full before the next sheet is printed, since a further
    // entry may move the ones already there.
    const Shown& s = shown_.back();
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/体检号")), QStringLiteral("1"));
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/档案号")), QStringLiteral("1"));
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/条码号")), QStringLiteral("00000001"));
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/姓名")), QStringLiteral("孙一"));
    // The day the order was stored, by the server's clock.
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/日期")),
              cn().Scalar(QStringLiteral("SELECT payout_time FROM fz_med_out WHERE out_id = '1'"))
                  .toString()
                  .left(10));
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/企业字号")), QStringLiteral("康宁"));
    EXPECT_EQ(s.texts.value(QStringLiteral("PageHeader/体检类型")), QString());
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/体检类型A")), QString());
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/姓名A")), QStringLiteral("孙一"));
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/业务员")), QStringLiteral("钱七"));
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/操作员")), QString());
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/操作员A")), QString());
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/TxtRemark")), QStringLiteral("空腹"));
    // The time of printing is the fixed time the tests run under, while the 日期 above comes from
    // the payout_time stored with the order. The two need not fall on the same day.
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/打印时间")), QStringLiteral("2026-03-01 10:20:30"));
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/企业电话")), QStringLiteral("12345"));
    // Charged 90 + 45 + 27 of a list total of 180.
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/金额大写")), QStringLiteral("壹佰陆拾贰元整"));
    // The charged total in figures, 162.00, belongs to the same amount spelled out in words above;
    // 180.00 further down is the list total before the discount.
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/金额小写")), QStringLiteral("162.00"));
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/收费金额")), QStringLiteral("162.00"));
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/体检金额")), QStringLiteral("180.00"));
    EXPECT_EQ(s.texts.value(QStringLiteral("ReportFooter/UserCorpInfo")), QStringLiteral("谢谢光临"));
    EXPECT_EQ(s.sections.first(), QStringLiteral("ReportHeader"));
    EXPECT_GE(s.pages, 1);
    EXPECT_TRUE(messages_.empty());
    // A typed number finds its order by value and is printed as typed; no charged total spells no amount.
    w->vOutId.clear();
    ui::SetInputBoxHook([](const ui::Input&) { return QStringLiteral(" 001"); });
    exec("UPDATE fz_med_out SET gathering_price_tot = NULL");
    w->PrintGuideSheet(1);
    ASSERT_EQ(shown_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_EQ(shown_.back().texts.value(QStringLiteral("PageHeader/体检号")), QStringLiteral(" 001"));
    EXPECT_EQ(shown_.back().texts.value(QStringLiteral("ReportFooter/体检号A")), QStringLiteral(" 001"));
    EXPECT_EQ(shown_.back().texts.value(QStringLiteral("PageHeader/姓名")), QStringLiteral("孙一"));
    EXPECT_EQ(shown_.back().texts.value(QStringLiteral("ReportFooter/金额大写")), QString());
    EXPECT_EQ(shown_.back().texts.value(QStringLiteral("ReportFooter/收费金额")), QString());
    EXPECT_TRUE(messages_.empty());
    // Before 2007 the footer keeps the layout's text.
    App().ServerDate = QStringLiteral("2006-12-31 ");
    // The blank at the end of the date belongs to the test: the comparison with the year must work
    // for a date text that is longer than the day.
    w->PrintGuideSheet(1);
    EXPECT_EQ(shown_.back().texts.value(QStringLiteral("ReportFooter/UserCorpInfo")), QString());
    // Without its layout the sheet still goes out, with what the report holds, and nothing is said.
    QFile::remove(dir_.filePath(QStringLiteral("AReport/体检导检单.rpx")));
    // The number of sheets is noted first, so that the next check asks for one more, whatever was
    // printed above.
    const size_t before = shown_.size();
    messages_.clear();
    w->PrintGuideSheet(1);
    ASSERT_EQ(shown_.size(), before + 1);
    EXPECT_EQ(shown_.back().sections, QStringList{QStringLiteral("ReportHeader")});
    EXPECT_TRUE(shown_.back().texts.isEmpty());
    EXPECT_GE(shown_.back().pages, 1);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// The data are laid out so that grouping, order and omission can be told apart: 10000001 is 影像,
// 10000003 and 10000004 are 化验, and 10000002 has no application type. The sheet must hold three of
// the four registered lines.
TEST_P(MedStockSellSaveTest, ApplicationSheet) {
    exec("UPDATE fz_pb_itemmain SET item_Spec = '影像' WHERE item_id = '10000001'");
    exec("UPDATE fz_pb_itemmain SET item_Spec = '' WHERE item_id = '10000002'");
    exec("UPDATE fz_pb_itemmain SET item_Spec = '化验' WHERE item_id IN ('10000003', '10000004')");
    exec("UPDATE fz_pb_itemmain SET item_type_id = '03', item_type = '影像检查' WHERE item_id = '10000001'");
    exec("UPDATE fz_pb_itemmain SET item_type_id = '02', item_type = '实验室检查' WHERE item_id <> "
         "'10000001'");
    Frm_MedStockSell* w = window();
    person(w);
    // Picked out of code order, 10000004 first. Within 化验 the sheet must then show 丁 before 丙;
    // sorted by code it would be the other way round.
    pick(w, QStringLiteral("10000004"), QStringLiteral("10.01"));
    pick(w, QStringLiteral("10000001"), QStringLiteral("100"));
    pick(w, QStringLiteral("10000002"), QStringLiteral("50"));
    pick(w, QStringLiteral("10000003"), QStringLiteral("30"));
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(w->vOutId, QStringLiteral("1"));
    messages_.clear();
    w->CmdSQ_Click();
    ASSERT_EQ(shown_.size(), 1u) << texts().join(u'|').toStdString();
    const Shown& s = shown_.back();
    // By application type, then in the order registered; the line without one is left out.
    EXPECT_EQ(s.groups, (QStringList{"化验/丁", "化验/丙", "影像/甲"}));
    // The lines are stored without a check type: each shows its fee item's.
    EXPECT_EQ(s.types, (QStringList{"02/实验室检查", "02/实验室检查", "03/影像检查"}));
    // Two application types, two pages, though there are three lines: the two 化验 items share one.
    EXPECT_EQ(s.pages, 2);
    EXPECT_EQ(s.texts.value(QStringLiteral("GroupHeader1/条码号")), QStringLiteral("00000001"));
    EXPECT_EQ(s.texts.value(QStringLiteral("GroupHeader1/体检类型")), QStringLiteral("入职"));
    EXPECT_EQ(s.texts.value(QStringLiteral("GroupFooter1/业务员")), QStringLiteral("钱七"));
    EXPECT_EQ(s.texts.value(QStringLiteral("GroupFooter1/打印时间")), QStringLiteral("2026-03-01 10:20:30"));
    EXPECT_TRUE(messages_.empty());
    // A line that holds a check type of its own keeps it.
    exec("UPDATE fz_med_out_ledger SET item_type_id = '09', item_type = '复查' WHERE item_id = '10000003'");
    w->CmdSQ_Click();
    ASSERT_EQ(shown_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_EQ(shown_.back().types, (QStringList{"02/实验室检查", "09/复查", "03/影像检查"}));
    // Takes the second sheet off again. The size of 1 checked at the end then says that the two
    // calls below have shown none.
    shown_.pop_back();
    // An order without such lines, and a number of no order, only say so.
    exec("UPDATE fz_pb_itemmain SET item_Spec = ''");
    w->CmdSQ_Click();
    // A number no order has. It is set directly, so the sheet is asked for without a save, and the
    // answer must be the same message as for an order without such lines.
    w->vOutId = QStringLiteral("77");
    w->CmdSQ_Click();
    EXPECT_EQ(texts(), (QStringList{"没有申请化验检查的项目", "没有申请化验检查的项目"}));
    EXPECT_EQ(messages_.back().icon, ui::Icon::Information);
    EXPECT_EQ(shown_.size(), 1u);
}

// The way a user goes: open from the menu, choose a package, save, preview both sheets, leave.
// Where the other tests call the handlers themselves, this one clicks the buttons, so a button
// that is not connected to its handler shows up here.
TEST_P(MedStockSellSaveTest, OffscreenRegisterThenPreviewBothSheets) {
    auto* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    // Lets the events from opening the window run before it is filled.
    QCoreApplication::processEvents();
    person(w);
    controls::KXComboBoxGridA* spec = w->Combo(QStringLiteral("Txtitem_spec"));
    // Sets the chosen code and the shown text apart, as a pick from the list leaves them, and then
    // leaves the box. The order stored below must hold both, 01 and 三项.
    spec->setValueIndex(QStringLiteral("01"));
    spec->setTextUnChange(QStringLiteral("三项"));
    w->Lookup(QStringLiteral("Txtitem_spec"))->LostFocus();
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    answers_ = {ui::AnswerOk};
    w->Tool(QStringLiteral("CmdSave"))->click();
    EXPECT_EQ(w->vOutId, QStringLiteral("1"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Spec_Name FROM fz_med_out")).toString(),
              QStringLiteral("三项"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT reg_type FROM fz_med_out")).toString(),
              QStringLiteral("01"));
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    w->Tool(QStringLiteral("CmdSQ"))->click();
    ASSERT_EQ(shown_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_EQ(shown_[0].texts.value(QStringLiteral("PageHeader/姓名")), QStringLiteral("孙一"));
    // The package's three items all appear, as no test data here has taken their application types
    // away.
    EXPECT_EQ(shown_[1].groups.size(), 3);
    w->Tool(QStringLiteral("Comexit"))->click();
    QCoreApplication::processEvents();
    shell::WindowManager::Instance().UnloadPopups();
    // Objects released with deleteLater() are not destroyed by processEvents(). Sending the
    // deferred deletions here gets rid of the closed windows inside the test, before its fixture
    // is taken down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tests above are parameterised by engine and need this line to run; a test added to the
// fixture with TEST_P is covered without further steps.
CHECK_ON_ENGINES(MedStockSellSaveTest);

// The texts of a line come from the fee item and the package, whose dictionaries hold them to their own
// columns, and the grid's cells for them are not typed in: a line column at least as wide as its source never
// overflows, so the lines need no hold of their own while this holds.
TEST(RegistrationLineColumns, EachIsAsWideAsTheColumnItsTextComesFrom) {
    // Pairs each text column of a line with the column its text is taken from. The line's spec_id
    // appears twice because it must be wide enough for both package tables. A new text in the
    // ledger needs its pair here.
    const struct {
        const char* line;
        const char* table;
        const char* source;
    } cases[] = {
        {"item_id", "fz_pb_itemmain", "item_id"},      {"item_name", "fz_pb_itemmain", "item_name"},
        {"in_unit", "fz_pb_itemmain", "retail_unit"},  {"item_spec", "fz_pb_itemSpec", "Item_type"},
        {"spec_id", "fz_pb_itemSpec", "Item_type_id"}, {"spec_id", "fz_pb_itemSpec_ledger", "Spec_id"},
    };
    for (const auto& c : cases) {
        const auto line =
            database::schemaColumn(QStringLiteral("fz_med_out_ledger"), QString::fromUtf8(c.line));
        const auto source = database::schemaColumn(QString::fromUtf8(c.table), QString::fromUtf8(c.source));
        // Both columns must be found in the schema, so a renamed or misspelt one fails here by
        // name and its length is not read.
        ASSERT_TRUE(line && source) << c.line << " | " << c.table << "." << c.source;
        // A source length of 0 would let the next comparison pass for a line column of any width,
        // so the source must state a real limit first.
        EXPECT_GT(source->length, 0) << c.table << "." << c.source;
        EXPECT_GE(line->length, source->length) << c.line << " | " << c.table << "." << c.source;
    }
}

} // namespace
