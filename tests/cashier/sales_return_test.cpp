// The sales return on every engine: finding a sale and its lines by the number typed, the posting (stock
// back, lines and header negated, the payment's mark), failures that leave nothing, two desks returning
// onto one stock row, a desk whose user is gone, the cashier passing a return by, and the statements of the
// return's sheet.
#include "support/CommitRelay.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "cashier/CashierPosting.h"
#include "cashier/InvoiceRules.h"
#include "cashier/SalesReturnPosting.h"
#include "cashier/SalesReturnRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VbText.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <atomic>
#include <thread>

using cashier::SalesReturnPosting;
using cashier::SalesReturnRules;

namespace {

const SalesReturnPosting::Writer kWriter{QStringLiteral("6385"), QStringLiteral("系统管理员"),
                                         QStringLiteral("10000004")};

class SalesReturnTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')"));
        // Three stock rows (record, item, retail base, stock) and sale 12 of three lines drawn from them.
        const struct {
            int record;
            const char* item;
            double base;
            double stock;
        } stock[] = {{1, "Y1", 100, 40}, {2, "Y2", 10, 25}, {3, "Y3", 1, 100}};
        for (const auto& s : stock)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_med_dep_stock (record_id, depot_id, item_id, item_name, "
                               "item_spec, buy_st_price, trade_st_price, buy_price, trade_price, "
                               "retail_price, retail_unit, retail_base, stock_unit, useful_life, "
                               "apper_no, drug_factory, stock_num, office_num) VALUES (?, '01', ?, ?, "
                               "'规格', 0.5, 0.6, 5, 6, 8, '片', ?, '瓶', '2027-06-30', ?, '药厂', ?, ?)"),
                {s.record, QString::fromUtf8(s.item), QString::fromUtf8(s.item) + QStringLiteral("名"),
                 s.base, QStringLiteral("B%1").arg(s.record), s.stock, s.stock});
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, recipe_type, Client_id, Client_Name, "
                                    "tot_count, retail_price_tot) VALUES ('12', '01', '01', '甲厂', 6, 46)"));
        const struct {
            int record;
            const char* item;
            int sold;
            int price;
        } lines[] = {{1, "Y1", 3, 8}, {2, "Y2", 2, 5}, {3, "Y3", 1, 12}};
        for (const auto& l : lines)
            cn().Execute(QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, "
                                        "in_unit, retail_price, dep_record_id, apper_no) "
                                        "VALUES ('12', ?, ?, ?, '瓶', ?, ?, ?)"),
                         {QString::fromUtf8(l.item), QString::fromUtf8(l.item) + QStringLiteral("名"), l.sold,
                          l.price, QString::number(l.record), QStringLiteral("B%1").arg(l.record)});
        // A registration order: no stock record, no batch.
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, tot_count) VALUES ('13', 1)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, in_num, "
                                    "retail_price) VALUES ('13', 'I1', '血常规', 1, 20)"));
    }
    // The sale's three lines as the window holds them after the fetch, the quantities as given.
    QList<SalesReturnPosting::Line> lines(const QStringList& quantities = {"3", "2", "1"},
                                          const QStringList& prices = {"8", "5", "12"}) {
        QList<SalesReturnPosting::Line> out;
        const QStringList sold{"3", "2", "1"};
        for (int i = 0; i < 3; ++i)
            out << SalesReturnPosting::Line{i + 1, QString::number(i + 1), quantities.value(i),
                                            prices.value(i), sold.value(i)};
        return out;
    }
    QString post(const QList<SalesReturnPosting::Line>& l, const QString& payment = QStringLiteral("01")) {
        return SalesReturnPosting::Post(cn(), level_, l,
                                        {payment, QStringLiteral("01"), QStringLiteral("甲厂"),
                                         QStringLiteral("赵强"), QStringLiteral("刘平"),
                                         QStringLiteral("退")},
                                        kWriter);
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        return ui::NumberText(cn().Scalar(sql, params));
    }
    QString stock(int record) {
        return text(QStringLiteral("SELECT stock_num FROM fz_med_dep_stock WHERE record_id = ?"), {record}) +
               QStringLiteral("/") +
               text(QStringLiteral("SELECT office_num FROM fz_med_dep_stock WHERE record_id = ?"), {record});
    }
    int count(const QString& sql) { return cn().Scalar(sql).toInt(); }
    int counter() { return count(QStringLiteral("SELECT MAX_id FROM fz_med_out_max_id")); }
    quint8 level_ = 0;
};

TEST_P(SalesReturnTest, FetchFindsExactlyOneSaleByTheValueOfItsWholeNumber) {
    const struct {
        const char* typed;
        int headers;
        int lines;
    } cases[] = {
        {"12", 1, 3},        {" 12 ", 1, 3},
        {"0012", 1, 3},      {" 012", 1, 3},
        {"12a", 0, 0},       {"1'2", 0, 0},
        {"12 or 1=1", 0, 0}, {"", 0, 0},
        {"99", 0, 0},        {"13", 1, 1},
        {"00013", 1, 1},     {"0", 0, 0},
        {"-12", 0, 0},       {"12' OR '1'='1", 0, 0},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(SalesReturnRules::FindSale(cn(), typed)->RecordCount(), c.headers) << c.typed;
        EXPECT_EQ(SalesReturnRules::OpenSaleLines(cn(), typed)->RecordCount(), c.lines) << c.typed;
    }
    auto rs = SalesReturnRules::OpenSaleLines(cn(), QStringLiteral("12"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Text(QStringLiteral("item_id")), QStringLiteral("Y1"));
    EXPECT_EQ(ui::NumberText(rs->Value(QStringLiteral("retail_st_je"))), QStringLiteral("24"));
    EXPECT_EQ(rs->Text(QStringLiteral("apper_no")), QStringLiteral("B1"));
    EXPECT_EQ(rs->Text(QStringLiteral("dep_record_id")), QStringLiteral("1"));
    EXPECT_EQ(rs->Text(QStringLiteral("stdd_name")), QStringLiteral("现金"));
    // A registration order's line has no batch: the window's fill stops on it.
    auto reg = SalesReturnRules::OpenSaleLines(cn(), QStringLiteral("13"));
    reg->MoveFirst();
    EXPECT_TRUE(reg->IsNull(QStringLiteral("apper_no")));
    EXPECT_TRUE(reg->IsNull(QStringLiteral("dep_record_id")));
    // A posted return is no sale: its number finds nothing to return again.
    const QString returned = post(lines());
    EXPECT_EQ(SalesReturnRules::FindSale(cn(), returned)->RecordCount(), 0);
    EXPECT_EQ(SalesReturnRules::OpenSaleLines(cn(), returned)->RecordCount(), 0);
    EXPECT_EQ(SalesReturnRules::FindSale(cn(), QStringLiteral("12"))->RecordCount(), 1);
    // The payment types and clients the window lists.
    EXPECT_EQ(SalesReturnRules::OpenPaymentTypes(cn())->RecordCount(), 3);
    EXPECT_GE(SalesReturnRules::OpenClients(cn())->FieldIndex(QStringLiteral("拼音码")), 0);
}

TEST_P(SalesReturnTest, PostingPutsStockBackAndWritesTheReturnNegated) {
    const int before = counter();
    const QString n = post(lines({"1", "2", "0.5"}, {"8", "5", "12"}), QStringLiteral("33"));
    EXPECT_EQ(n, QString::number(before + 1));
    EXPECT_EQ(stock(1), QStringLiteral("41/41"));
    EXPECT_EQ(stock(2), QStringLiteral("27/27"));
    EXPECT_EQ(stock(3), QStringLiteral("100.5/100.5"));
    db::Recordset l;
    l.Open(cn(),
           QStringLiteral("SELECT in_num, retail_price, retail_st_price, bill_id, dep_record_id, item_id, "
                          "in_unit, apper_no, med_factory, Useful_life, buy_st_price FROM fz_med_out_ledger "
                          "WHERE out_id = ? ORDER BY UserId"),
           {n});
    ASSERT_EQ(l.RecordCount(), 3);
    l.MoveFirst();
    EXPECT_EQ(ui::NumberText(l.Value(QStringLiteral("in_num"))), QStringLiteral("-1"));
    EXPECT_EQ(ui::NumberText(l.Value(QStringLiteral("retail_st_price"))), QStringLiteral("800"));
    EXPECT_EQ(l.Text(QStringLiteral("bill_id")), n);
    EXPECT_EQ(l.Text(QStringLiteral("item_id")), QStringLiteral("Y1"));
    EXPECT_EQ(l.Text(QStringLiteral("in_unit")), QStringLiteral("瓶"));
    EXPECT_EQ(l.Text(QStringLiteral("apper_no")), QStringLiteral("B1"));
    EXPECT_EQ(l.Text(QStringLiteral("med_factory")), QStringLiteral("药厂"));
    EXPECT_EQ(l.Text(QStringLiteral("Useful_life")), QStringLiteral("2027-06-30"));
    EXPECT_EQ(ui::NumberText(l.Value(QStringLiteral("buy_st_price"))), QStringLiteral("0.5"));
    // The header: a return, on account, with minus the returned lines' totals (not the sale's 6 and 46).
    db::Recordset h;
    h.Open(
        cn(),
        QStringLiteral("SELECT InOut_Tag, money_in, recipe_type, tot_count, retail_price_tot, Client_Name, "
                       "payout_oper FROM fz_med_out WHERE out_id = ?"),
        {n});
    ASSERT_EQ(h.RecordCount(), 1);
    h.MoveFirst();
    EXPECT_EQ(h.Value(QStringLiteral("InOut_Tag")).toInt(), 1);
    EXPECT_EQ(h.Text(QStringLiteral("money_in")), QStringLiteral("0"));
    EXPECT_EQ(h.Text(QStringLiteral("recipe_type")), QStringLiteral("33"));
    EXPECT_EQ(ui::NumberText(h.Value(QStringLiteral("tot_count"))), QStringLiteral("-3.5"));
    EXPECT_EQ(ui::NumberText(h.Value(QStringLiteral("retail_price_tot"))), QStringLiteral("-24"));
    EXPECT_EQ(h.Text(QStringLiteral("payout_oper")), QStringLiteral("系统管理员"));
    // Any other payment type is paid out; the same sale can be returned again.
    const QString again = post(lines(), QStringLiteral("01"));
    EXPECT_EQ(text(QStringLiteral("SELECT money_in FROM fz_med_out WHERE out_id = ?"), {again}),
              QStringLiteral("1"));
    EXPECT_EQ(stock(1), QStringLiteral("44/44"));
    // Rows without a stock record are passed over.
    auto partly = lines();
    partly[1].depRecordId = QStringLiteral("  ");
    const QString third = post(partly);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_ledger WHERE out_id = '%1'").arg(third)),
              2);
    EXPECT_EQ(level_, 0);
}

TEST_P(SalesReturnTest, FailuresLeaveNothing) {
    const struct {
        const char* why;
        QStringList quantities;
        QStringList prices;
        QString record;
        QString sold; // the first line's sold quantity as the grid holds it, when not 3
    } cases[] = {
        {"above the sold quantity", {"4", "2", "1"}, {"8", "5", "12"}, {}},
        {"empty quantity", {"3", "", "1"}, {"8", "5", "12"}, {}},
        {"quantity not a number", {"3", "2x", "1"}, {"8", "5", "12"}, {}},
        {"price not a number", {"3", "2", "1"}, {"8", "abc", "12"}, {}},
        {"empty price", {"3", "2", "1"}, {"8", "5", ""}, {}},
        {"stock record not whole", {"3", "2", "1"}, {"8", "5", "12"}, QStringLiteral("2a")},
        {"stock row gone", {"3", "2", "1"}, {"8", "5", "12"}, QStringLiteral("77")},
        {"sold quantity of a return's line", {"3", "2", "1"}, {"8", "5", "12"}, {}, QStringLiteral("-3")},
        {"sold quantity empty", {"3", "2", "1"}, {"8", "5", "12"}, {}, QStringLiteral(" ")},
        {"sold quantity not a number", {"3", "2", "1"}, {"8", "5", "12"}, {}, QStringLiteral("x")},
    };
    const int before = counter();
    for (const auto& c : cases) {
        auto l = lines(c.quantities, c.prices);
        if (!c.record.isEmpty()) l[2].depRecordId = c.record;
        if (!c.sold.isEmpty()) l[0].sold = c.sold;
        try {
            post(l);
            ADD_FAILURE() << c.why;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.contains(QStringLiteral("第 "))) << c.why;
        }
        EXPECT_EQ(counter(), before) << c.why;
        EXPECT_EQ(stock(1), QStringLiteral("40/40")) << c.why;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE InOut_Tag = 1")), 0) << c.why;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_ledger WHERE bill_id IS NOT NULL")),
                  0)
            << c.why;
        EXPECT_EQ(level_, 0) << c.why;
    }
}

// A header text beyond its column is refused the same on both engines, naming the box, before anything is
// stored; a text at its column's length, counted in characters, is stored.
TEST_P(SalesReturnTest, AHeaderTextBeyondItsColumnIsRefusedNamingTheBox) {
    const QString name51(51, QChar(u'厂')), buyer21(21, QChar(u'购')), approver51(51, QChar(u'批')),
        remark201(201, QChar(u'备'));
    const struct {
        QString clientName, buyer, deliveryman, remark;
        const char* named; // empty: stored
    } cases[] = {
        {name51, {}, {}, {}, "退售单的客户"},
        {{}, buyer21, {}, {}, "退售单的购货员"},
        {{}, {}, approver51, {}, "退售单的批准员"},
        {{}, {}, {}, remark201, "退售单的备注"},
        {{}, QStringLiteral("购") + QChar(0) + QStringLiteral("货"), {}, {}, "退售单的购货员"},
        {name51.left(50), buyer21.left(19) + QStringLiteral("😀"), approver51.left(50), remark201.left(200),
         ""},
    };
    const int before = counter();
    for (const auto& c : cases) {
        const bool stored = QString::fromUtf8(c.named).isEmpty();
        SCOPED_TRACE(c.named);
        const auto post = [&] {
            return SalesReturnPosting::Post(
                cn(), level_, lines(),
                {QStringLiteral("01"), QString(), c.clientName, c.buyer, c.deliveryman, c.remark}, kWriter);
        };
        if (stored) {
            const QString number = post();
            EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Buyer FROM fz_med_out WHERE out_id = ?"), {number})
                          .toString(),
                      c.buyer);
            continue;
        }
        try {
            post();
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QString::fromUtf8(c.named))) << e.Description.toStdString();
            EXPECT_TRUE(e.Description.endsWith(QStringLiteral("请改短后再提交。")))
                << e.Description.toStdString();
        }
        EXPECT_EQ(counter(), before);
        EXPECT_EQ(stock(1), QStringLiteral("40/40"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE InOut_Tag = 1")), 0);
        EXPECT_EQ(level_, 0);
    }
}

// A desk whose user another desk deleted since the login returns nothing: refused inside the posting's
// transaction, saying why and what to do, with the stock and the counter as they were.
TEST_P(SalesReturnTest, ASessionWhoseUserWasDeletedReturnsNothing) {
    testsession::LogIn801(cn());
    testsession::Delete801(cn());
    const int before = counter();
    testsession::ExpectRefusedAsDeleted([&] { post(lines()); });
    shell::App().SysManId.clear();
    shell::App().SysManName.clear();
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(stock(1), QStringLiteral("40/40"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE InOut_Tag = 1")), 0);
    EXPECT_EQ(level_, 0);
}

TEST_P(SalesReturnTest, TwoDesksReturningOntoOneStockRowBothCount) {
    std::vector<std::thread> desks;
    std::vector<QString> numbers(2);
    for (int i = 0; i < 2; ++i)
        desks.emplace_back([&, i] {
            auto cn = db_->connect();
            quint8 level = 0;
            QList<SalesReturnPosting::Line> one{
                {1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("3")}};
            for (int attempt = 0; attempt < 20 && numbers[size_t(i)].isEmpty(); ++attempt) {
                try {
                    numbers[size_t(i)] = SalesReturnPosting::Post(*cn, level, one, {}, kWriter);
                } catch (...) {
                    // A busy engine refuses the second writer; the desk tries again, as a user would.
                }
            }
        });
    for (auto& d : desks)
        d.join();
    EXPECT_FALSE(numbers[0].isEmpty());
    EXPECT_FALSE(numbers[1].isEmpty());
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_EQ(stock(1), QStringLiteral("42/42"));
}

// A return that waits on a stock row another desk holds has not stepped the order counter yet: another desk
// draws an order number meanwhile without waiting, and the return is stored once the row is let go.
TEST_P(SalesReturnTest, AReturnWaitingOnAHeldStockRowLeavesTheOrderCounterFree) {
    if (!db_->isPostgres()) GTEST_SKIP() << "needs a server's lock table";
    const std::unique_ptr<db::Connection> holder = db_->connect();
    holder->BeginTrans();
    holder->Execute(QStringLiteral("UPDATE fz_med_dep_stock SET stock_num = stock_num WHERE record_id = ?"),
                    {3});
    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    QString number, failure;
    std::thread desk([&] {
        try {
            const std::unique_ptr<db::Connection> own = db_->connect();
            pid = own->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            quint8 level = 0;
            number = SalesReturnPosting::Post(*own, level, lines(), {}, kWriter);
        } catch (const db::Error& e) {
            failure = e.Description;
        }
        done = true;
    });
    while (!done &&
           !(pid != 0 && cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND "
                                                    "NOT granted"),
                                     {qlonglong(pid)})
                                 .toLongLong() > 0))
        testdb::Pause();
    EXPECT_FALSE(done) << "the return went on while the stock row was held";
    const std::unique_ptr<db::Connection> other = db_->connect();
    other->BeginTrans();
    EXPECT_NO_THROW(shell::GetNextId(*other, QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id")));
    other->RollbackTrans();
    holder->RollbackTrans();
    desk.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(counter(), number.toInt());
}

// A return whose commit answer is lost is told as unsettled with its return order's number, and the engine
// tells whether it was stored: the stock is put back once either way.
TEST_P(SalesReturnTest, AReturnWhoseCommitAnswerIsLostNamesItsOrder) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const std::unique_ptr<db::Connection> desk = db_->connectThrough(relay.port());
    const struct {
        const char* what;
        testdb::CommitRelay::Drop drop;
        bool stored;
        const char* stock;
    } cases[] = {{"not stored", testdb::CommitRelay::Drop::BeforeServer, false, "40"},
                 {"stored", testdb::CommitRelay::Drop::AfterServer, true, "43"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        relay.dropNextCommit(c.drop);
        try {
            SalesReturnPosting::Post(
                *desk, level_, lines(),
                {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("甲厂"), {}, {}, {}}, kWriter);
            ADD_FAILURE() << "the commit was answered";
        } catch (const shell::CommitUnsettled& lost) {
            EXPECT_EQ(lost.number, QStringLiteral("1"));
            EXPECT_EQ(shell::Settled(lost.Commit),
                      c.stored ? db::CommitOutcome::Stored : db::CommitOutcome::NotStored);
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(text(QStringLiteral("SELECT stock_num FROM fz_med_dep_stock WHERE record_id = 1")),
                  QString::fromUtf8(c.stock));
    }
}

TEST_P(SalesReturnTest, TheCashierPassesAReturnBy) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('01', '个人自费')"));
    const QString n = post(lines());
    EXPECT_EQ(cashier::InvoiceRules::FindOrder(cn(), n)->RecordCount(), 0);
    const cashier::Writer w{QStringLiteral("1"), QStringLiteral("科"), QStringLiteral("6385"),
                            QStringLiteral("人")};
    const auto outcome = cashier::CashierPosting::Charge(cn(), level_, n, QStringLiteral("01"), 100, {}, w);
    EXPECT_NE(outcome.status, cashier::CashierPosting::Status::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fz_ao_invoice")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Invoice_Over FROM fz_med_out WHERE out_id = '%1'").arg(n)), 0);
    // The sale itself is still charged as before.
    EXPECT_EQ(cashier::InvoiceRules::FindOrder(cn(), QStringLiteral("12"))->RecordCount(), 1);
}

TEST_P(SalesReturnTest, SheetStatementsReadOnlyReturnsWithTheirSignsReversed) {
    const QString n = post(lines({"1", "2", "1"}));
    auto header = SalesReturnRules::FindReturnHeader(cn(), n);
    ASSERT_EQ(header->RecordCount(), 1);
    header->MoveFirst();
    EXPECT_EQ(ui::NumberText(header->Value(QStringLiteral("tot_count"))), QStringLiteral("4"));
    EXPECT_EQ(ui::NumberText(header->Value(QStringLiteral("retail_price_tot"))), QStringLiteral("30"));
    EXPECT_EQ(SalesReturnRules::FindReturnHeader(cn(), QStringLiteral("12"))->RecordCount(), 0);
    EXPECT_EQ(SalesReturnRules::FindAnyHeader(cn(), QStringLiteral("12"))->RecordCount(), 1);
    // A number with leading zeros is that return.
    EXPECT_EQ(SalesReturnRules::FindReturnHeader(cn(), QStringLiteral("00") + n)->RecordCount(), 1);
    EXPECT_EQ(SalesReturnRules::FindAnyHeader(cn(), QStringLiteral("0012"))->RecordCount(), 1);
    EXPECT_EQ(SalesReturnRules::OpenReturnLines(cn(), QStringLiteral("0") + n, false)->RecordCount(), 3);
    auto printed = SalesReturnRules::OpenReturnLines(cn(), QStringLiteral(" %1 ").arg(n), true);
    ASSERT_EQ(printed->RecordCount(), 3);
    EXPECT_GE(printed->FieldIndex(QStringLiteral("check_time")), 0);
    printed->MoveFirst();
    EXPECT_EQ(ui::NumberText(printed->Value(QStringLiteral("input_number"))), QStringLiteral("1"));
    EXPECT_EQ(ui::NumberText(printed->Value(QStringLiteral("input_retail_st_je"))), QStringLiteral("8"));
    EXPECT_LT(SalesReturnRules::OpenReturnLines(cn(), n, false)->FieldIndex(QStringLiteral("check_time")), 0);
    EXPECT_EQ(SalesReturnRules::FindClient(cn(), QStringLiteral("none"))->RecordCount(), 0);
    for (const char* typed : {"12a", "1 2", "1;DROP", ""})
        EXPECT_THROW(SalesReturnRules::FindReturnHeader(cn(), QString::fromUtf8(typed)), db::Error) << typed;
}

CHECK_ON_ENGINES(SalesReturnTest);

// A sheet's number is read by its value; any other text is refused in words the user reads, naming it.
TEST(SalesReturnNumbers, ASheetNumberIsReadByItsValueAndAnyOtherTextIsRefusedByName) {
    const struct {
        const char* typed;
        const char* number; // nullptr: refused
    } cases[] = {{"21", "21"},     {" 0021 ", "21"}, {"0", "0"},       {"12a", nullptr},
                 {"1 2", nullptr}, {"-3", nullptr},  {"2.5", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        if (c.number) {
            EXPECT_EQ(SalesReturnRules::ReturnNumber(typed), QString::fromUtf8(c.number)) << c.typed;
            continue;
        }
        try {
            SalesReturnRules::ReturnNumber(typed);
            ADD_FAILURE() << c.typed;
        } catch (const db::Error& e) {
            EXPECT_EQ(
                e.Description,
                QStringLiteral("单号“%1”无效，没有打印！\n\r单号只由数字组成（最多 18 位），请重新输入。")
                    .arg(typed))
                << c.typed;
        }
    }
}

TEST(SalesReturnNumbers, DecimalTextsAsThePostingTakesThem) {
    const struct {
        const char* text;
        qint64 units; // -1: refused
    } cases[] = {{"3", 30000},       {" 0.5 ", 5000}, {"2.33333333333333", 23333},
                 {"1.00005", 10001}, {"", -1},        {"abc", -1},
                 {"2x", -1},         {"-1", -1},      {".", -1},
                 {"1.2.3", -1},      {"007", 70000},  {"1 2", -1}};
    for (const auto& c : cases) {
        const auto v = SalesReturnPosting::TenThousandths(QString::fromUtf8(c.text));
        EXPECT_EQ(v.value_or(-1), c.units) << c.text;
    }
}

} // namespace
