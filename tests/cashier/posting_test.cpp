// The charge and refund postings on every engine: receipts and their states, negated money, the order's
// mark, failures that leave nothing, and two desks posting the same order or receipt at once.
#include "support/ClockSpan.h"
#include "support/CommitRelay.h"
#include "support/Interleaving.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "cashier/CashierPosting.h"
#include "cashier/InvoiceRules.h"
#include "database/Provision.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VbText.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

using cashier::CashierPosting;
using Status = CashierPosting::Status;

namespace {

const cashier::Writer kWriter{QStringLiteral("10000001"), QStringLiteral("体检中心"), QStringLiteral("6385"),
                              QStringLiteral("系统管理员")};

class PostingTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('01', '个人自费')"));
    }
    // An uncharged order of 张三 with its lines (item, retail, gathering); totals from the lines.
    void order(const QString& outId, const QList<std::tuple<QString, QString, QString>>& lines) {
        double retail = 0, gathering = 0;
        for (const auto& [item, r, g] : lines) {
            cn().Execute(
                QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name, item_spec, "
                               "buy_price, trade_price, retail_price, gathering_price, in_unit, in_num) "
                               "VALUES (?, ?, ?, '套餐', 1.5, 2.25, ?, ?, '次', 2)"),
                {outId, item, item + QStringLiteral("名"), r, g});
            retail += r.toDouble();
            gathering += g.toDouble();
        }
        cn().Execute(
            QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Buyer, DeliverymanId, Deliveryman, "
                           "remark, tot_count, buy_price_tot, trade_price_tot, retail_price_tot, "
                           "gathering_price_tot) VALUES (?, '77', '张三', 'D1', '李业务', '原备注', ?, ?, "
                           "?, ?, ?)"),
            {outId, lines.size(), 1.5 * lines.size(), 2.25 * lines.size(), retail, gathering});
    }
    CashierPosting::Outcome charge(const QString& outId, qint64 cents = 15000,
                                   const QString& remark = QStringLiteral("收费备注")) {
        return CashierPosting::Charge(cn(), level_, outId, QStringLiteral("01"), cents, remark, kWriter);
    }
    CashierPosting::Outcome refund(const QString& receipt, qint64 cents = 15000) {
        return CashierPosting::Refund(cn(), level_, receipt, cents, QStringLiteral("退费备注"), kWriter);
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return cn().Scalar(sql, params); }
    int counter() { return value(QStringLiteral("SELECT MAX_id FROM fz_ao_invoice_max_id")).toInt(); }
    int over(const QString& outId) {
        return value(QStringLiteral("SELECT Invoice_Over FROM fz_med_out WHERE out_id = ?"), {outId}).toInt();
    }
    QString state(int invoice) {
        return value(QStringLiteral("SELECT if_cancel FROM fz_ao_invoice WHERE Invoice_id = ?"), {invoice})
            .toString();
    }
    double header(const QString& column, int invoice) {
        return value(QStringLiteral("SELECT %1 FROM fz_ao_invoice WHERE Invoice_id = ?").arg(column),
                     {invoice})
            .toDouble();
    }
    QStringList items(int invoice) {
        db::Recordset rs;
        rs.Open(
            cn(),
            QStringLiteral("SELECT item_id FROM fz_ao_invoice_ledger WHERE Invoice_id = ? ORDER BY UserId"),
            {invoice});
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("item_id"));
        return out;
    }
    int rows(const QString& table) {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    void TearDown() override {
        shell::App().SysManId.clear();
        shell::App().SysManName.clear();
        ServerDbTest::TearDown();
    }

    quint8 level_ = 0;
};

// A charge at one desk and its refund at another: each is stamped with the server's time, read inside its
// posting (no desk's clock, which may lag), so the refund never reads as earlier than its charge.
TEST_P(PostingTest, AChargeAndItsRefundAtAnotherDeskAreStampedInTheOrderTheyWereStored) {
    order(QStringLiteral("12"), {{"A", "150", "150"}});
    const auto time = [&](int invoice) {
        return value(QStringLiteral("SELECT payout_time FROM fz_ao_invoice WHERE Invoice_id = ?"), {invoice})
            .toString();
    };
    const testdb::ClockSpan charged =
        testdb::clockAround(cn(), [&] { ASSERT_EQ(charge(QStringLiteral("12")).status, Status::Posted); });
    auto other = db_->connect();
    quint8 level = 0;
    const testdb::ClockSpan refunded = testdb::clockAround(*other, [&] {
        ASSERT_EQ(CashierPosting::Refund(*other, level, QStringLiteral("1"), 15000, {}, kWriter).status,
                  Status::Posted);
    });
    EXPECT_TRUE(charged.spans(time(1))) << time(1).toStdString();
    EXPECT_TRUE(refunded.spans(time(2))) << time(2).toStdString();
    EXPECT_LE(time(1), time(2));
}

// A charge that waits while another desk holds the receipt counter is stamped no earlier than that desk's
// work: it reads its time once it holds the counter, not before it waited.
TEST_P(PostingTest, AChargeThatWaitsForAnotherDesksReceiptCounterIsStampedAfterThatDesksWork) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one writer in at a time";
    order(QStringLiteral("13"), {{"A", "150", "150"}});
    // The other desk draws a receipt number and keeps its transaction open.
    const std::unique_ptr<db::Connection> other = db_->connect();
    other->BeginTrans();
    const qlonglong drawn =
        shell::GetNextId(*other, QStringLiteral("fz_ao_invoice_max_id"), QStringLiteral("MAX_id"))
            .toLongLong();
    interleave::Desk desk;
    desk.thread = std::thread([&] {
        try {
            const std::unique_ptr<db::Connection> own = db_->connect();
            desk.pid = own->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            quint8 level = 0;
            EXPECT_EQ(CashierPosting::Charge(*own, level, QStringLiteral("13"), QStringLiteral("01"), 15000,
                                             {}, kWriter)
                          .status,
                      Status::Posted);
        } catch (const db::Error& e) {
            desk.failure = e.Description;
        }
        desk.done = true;
    });
    // The charge waits for the counter.
    while (!desk.done &&
           !(desk.pid != 0 &&
             other->Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                           {qlonglong(desk.pid)})
                     .toLongLong() > 0))
        testdb::Pause();
    EXPECT_FALSE(desk.done) << "the charge went on while the counter was held";
    // The other desk stamps its work in a later second of the server's clock than any time the charge could
    // have read before it waited, then stores it.
    const QString waited = db::SaveTime(*other);
    QString stamped;
    do {
        testdb::Pause();
        stamped = db::SaveTime(*other);
    } while (stamped == waited);
    other->CommitTrans();
    desk.thread.join();
    EXPECT_FALSE(desk.failure) << desk.failure.value_or(QString()).toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT Invoice_id FROM fz_ao_invoice WHERE out_id = ?"), {QStringLiteral("13")})
            .toLongLong(),
        drawn + 1);
    const QString charged = value(QStringLiteral("SELECT payout_time FROM fz_ao_invoice WHERE out_id = ?"),
                                  {QStringLiteral("13")})
                                .toString();
    EXPECT_LE(stamped, charged) << "the waiting desk's charge reads as the earlier";
}

TEST_P(PostingTest, ChargeRefundChargeAgain) {
    order(QStringLiteral("12"), {{"B", "100", "90"}, {"A", "50.5", "40.25"}, {"C", "30", "19.75"}});

    const auto first = charge(QStringLiteral(" 12 "), cashier::CentsOf(QStringLiteral("150")));
    ASSERT_EQ(first.status, Status::Posted);
    EXPECT_EQ(first.number, QStringLiteral("1"));
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(over(QStringLiteral("12")), 1);
    EXPECT_EQ(state(1), QStringLiteral("0"));
    EXPECT_EQ(items(1), (QStringList{"B", "A", "C"})); // the order's line order
    EXPECT_EQ(header(QStringLiteral("Invoice_sum"), 1), 150.0);
    EXPECT_EQ(header(QStringLiteral("retail_price_tot"), 1), 180.5);
    EXPECT_EQ(value(QStringLiteral("SELECT Invoice_typeName FROM fz_ao_view_invoice WHERE Invoice_id = 1"))
                  .toString(),
              QStringLiteral("个人自费"));
    EXPECT_EQ(value(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = 1")).toString(),
              QStringLiteral("收费备注"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT DeliverymanId FROM fz_ao_view_invoice WHERE Invoice_id = 1")).toString(),
        QStringLiteral("D1"));
    EXPECT_TRUE(
        value(QStringLiteral("SELECT Invoice_source FROM fz_ao_invoice WHERE Invoice_id = 1")).isNull());

    const auto back = refund(QStringLiteral("1"), cashier::CentsOf(QStringLiteral("150")));
    ASSERT_EQ(back.status, Status::Posted);
    EXPECT_EQ(back.number, QStringLiteral("2"));
    EXPECT_EQ(state(1), QStringLiteral("3"));
    EXPECT_EQ(state(2), QStringLiteral("1"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT Invoice_source FROM fz_ao_invoice WHERE Invoice_id = 2")).toString(),
        QStringLiteral("1"));
    EXPECT_EQ(over(QStringLiteral("12")), 0);
    EXPECT_EQ(items(2), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(header(QStringLiteral("tot_count"), 2), 3.0);
    EXPECT_EQ(header(QStringLiteral("Invoice_sum"), 2), -150.0);
    // A refund and its receipt sum to zero in every money column; quantities stay.
    for (const char* column : {"buy_price_tot", "trade_price_tot", "retail_price_tot", "Invoice_sum"})
        EXPECT_EQ(value(QStringLiteral("SELECT SUM(%1) FROM fz_ao_invoice WHERE Invoice_id IN (1, 2)")
                            .arg(QLatin1String(column)))
                      .toDouble(),
                  0.0)
            << column;
    for (const char* column : {"buy_price", "trade_price", "retail_price", "gathering_price"})
        EXPECT_EQ(value(QStringLiteral("SELECT SUM(%1) FROM fz_ao_invoice_ledger WHERE Invoice_id IN (1, 2)")
                            .arg(QLatin1String(column)))
                      .toDouble(),
                  0.0)
            << column;
    EXPECT_EQ(
        value(QStringLiteral("SELECT MIN(in_num) FROM fz_ao_invoice_ledger WHERE Invoice_id = 2")).toDouble(),
        2.0);

    const auto again = charge(QStringLiteral("12"));
    ASSERT_EQ(again.status, Status::Posted);
    EXPECT_EQ(again.number, QStringLiteral("3"));
    EXPECT_EQ(state(3), QStringLiteral("0"));
    EXPECT_EQ(over(QStringLiteral("12")), 1);
}

TEST_P(PostingTest, OrderWithoutLinesGivesAHeaderOnly) {
    order(QStringLiteral("5"), {});
    ASSERT_EQ(charge(QStringLiteral("5")).status, Status::Posted);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 1);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice_ledger")), 0);
}

TEST_P(PostingTest, FailuresLeaveNothingAndTheNextPostingGetsTheNumber) {
    order(QStringLiteral("1"), {{"A", "10", "10"}});
    order(QStringLiteral("2"), {{"A", "10", "10"}, {"B", "20", "20"}});
    ASSERT_EQ(charge(QStringLiteral("1")).status, Status::Posted);
    // A null total fails the header; a null line price fails the lines.
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET buy_price_tot = NULL WHERE out_id = '2'"));
    EXPECT_THROW(charge(QStringLiteral("2")), db::Error);
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET buy_price_tot = 3 WHERE out_id = '2'"));
    cn().Execute(QStringLiteral(
        "UPDATE fz_med_out_ledger SET gathering_price = NULL WHERE out_id = '2' AND item_id = 'B'"));
    EXPECT_THROW(charge(QStringLiteral("2")), db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 1);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice_ledger")), 1);
    EXPECT_EQ(over(QStringLiteral("2")), 0);
    cn().Execute(QStringLiteral("UPDATE fz_med_out_ledger SET gathering_price = 20 WHERE out_id = '2'"));
    EXPECT_EQ(charge(QStringLiteral("2")).number, QStringLiteral("2"));
}

TEST_P(PostingTest, NothingToPostChangesNothing) {
    order(QStringLiteral("1"), {{"A", "10", "10"}});
    ASSERT_EQ(charge(QStringLiteral("1")).status, Status::Posted);
    // A charged order is refused after the number was drawn: the counter is back.
    EXPECT_EQ(charge(QStringLiteral("1")).status, Status::AlreadyDone);
    for (const char* typed : {"", "99", "1' OR '1'='1", "1; DELETE FROM fz_ao_invoice"})
        EXPECT_EQ(charge(QString::fromUtf8(typed)).status, Status::NotFound) << typed;
    ASSERT_EQ(refund(QStringLiteral("1")).status, Status::Posted);
    EXPECT_EQ(refund(QStringLiteral("1")).status, Status::AlreadyDone); // refunded already ('3')
    EXPECT_EQ(refund(QStringLiteral("2")).status, Status::AlreadyDone); // a refund receipt ('1')
    for (const char* typed : {"", "99", "abc", "1.0", "1' OR '1'='1", "-1"})
        EXPECT_EQ(refund(QString::fromUtf8(typed)).status, Status::NotFound) << typed;
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 2);
    EXPECT_EQ(over(QStringLiteral("1")), 0);
}

TEST_P(PostingTest, LookUpsFindOnlyWhatCanBePosted) {
    order(QStringLiteral("1"), {{"A", "10", "10"}});
    order(QStringLiteral("2"), {{"A", "10", "10"}});
    ASSERT_EQ(charge(QStringLiteral("1")).status, Status::Posted);
    ASSERT_EQ(refund(QStringLiteral("1")).status, Status::Posted);
    ASSERT_EQ(charge(QStringLiteral("2")).status, Status::Posted); // receipt 3, state '0'
    struct Case {
        const char* typed;
        int orders;
        int receipts;
    };
    const Case cases[] = {
        {"1", 1, 0},   // order 1 open again; receipt 1 refunded ('3')
        {"2", 0, 0},   // order 2 charged; receipt 2 a refund ('1')
        {" 3 ", 0, 1}, // receipt 3
        {"", 0, 0},    {"99", 0, 0}, {"1' OR '1'='1", 0, 0}, {"3 OR 1=1", 0, 0}, {"abc", 0, 0},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(cashier::InvoiceRules::FindOrder(cn(), typed)->RecordCount(), c.orders) << c.typed;
        EXPECT_EQ(cashier::InvoiceRules::FindReceipt(cn(), typed)->RecordCount(), c.receipts) << c.typed;
    }
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 3);
    auto types = cashier::InvoiceRules::OpenInvoiceTypes(cn());
    EXPECT_EQ(types->FieldName(0), QStringLiteral("名称"));
    EXPECT_EQ(types->FieldName(1), QStringLiteral("编码"));
}

// List prices below a cent: the receipt's lines are in cents and add up to its amount and its totals, as
// the order's do before rounding; the refund mirrors them.
TEST_P(PostingTest, SubCentPricesGiveAReceiptEqualToTheSumOfItsLines) {
    struct Case {
        QStringList prices;
        QStringList lines; // as stored on the receipt
        const char* total;
    };
    const Case cases[] = {
        {{"1.005", "1.005", "1.005"}, {"1.01", "1.00", "1.01"}, "3.02"},
        {{"10.125"}, {"10.13"}, "10.13"},
        {{"1.005", "1.005", "1.005", "10.125"}, {"1.01", "1.00", "1.01", "10.12"}, "13.14"},
        {{"0.0049", "0.0049", "0.0049"}, {"0.00", "0.01", "0.00"}, "0.01"},
    };
    int receipt = 0;
    int orderNo = 100;
    for (const Case& c : cases) {
        const QString outId = QString::number(++orderNo);
        QList<std::tuple<QString, QString, QString>> lines;
        for (int i = 0; i < c.prices.size(); ++i)
            lines.append({QStringLiteral("I%1").arg(i), c.prices[i], c.prices[i]});
        order(outId, lines);
        // The window charges the amount it shows: the order's charged total.
        const QString shown = ui::NumberText(
            value(QStringLiteral("SELECT gathering_price_tot FROM fz_med_out WHERE out_id = ?"), {outId}));
        const auto charged = charge(outId, cashier::CentsOf(shown));
        ASSERT_EQ(charged.status, Status::Posted) << c.total;
        const int number = ++receipt;
        EXPECT_EQ(charged.number, QString::number(number));
        db::Recordset rs;
        rs.Open(cn(),
                QStringLiteral(
                    "SELECT retail_price, gathering_price FROM fz_ao_invoice_ledger WHERE Invoice_id = ? "
                    "ORDER BY UserId"),
                {number});
        QStringList retail, gathering;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            retail << QString::number(rs.Value(QStringLiteral("retail_price")).toDouble(), 'f', 2);
            gathering << QString::number(rs.Value(QStringLiteral("gathering_price")).toDouble(), 'f', 2);
        }
        EXPECT_EQ(retail, c.lines) << c.total;
        EXPECT_EQ(gathering, c.lines) << c.total;
        const double total = QString::fromUtf8(c.total).toDouble();
        EXPECT_DOUBLE_EQ(header(QStringLiteral("Invoice_sum"), number), total);
        EXPECT_DOUBLE_EQ(header(QStringLiteral("retail_price_tot"), number), total);
        // Every money column of the receipt, charge and refund, is the sum of its lines to the cent.
        ASSERT_EQ(refund(charged.number, cashier::CentsOf(shown)).status, Status::Posted);
        const int back = ++receipt;
        for (int id : {number, back})
            for (const auto& [tot, line] :
                 {std::pair{"Invoice_sum", "gathering_price"}, std::pair{"retail_price_tot", "retail_price"},
                  std::pair{"buy_price_tot", "buy_price"}, std::pair{"trade_price_tot", "trade_price"}}) {
                const qint64 totCents =
                    cashier::CentsOf(QString::number(header(QLatin1String(tot), id), 'f', 4));
                const qint64 sumCents = cashier::CentsOf(
                    QString::number(value(QStringLiteral("SELECT SUM(%1) FROM fz_ao_invoice_ledger WHERE "
                                                         "Invoice_id = ?")
                                              .arg(QLatin1String(line)),
                                          {id})
                                        .toDouble(),
                                    'f', 4));
                EXPECT_EQ(totCents, sumCents) << c.total << " " << tot << " of " << id;
                EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(%1) FROM fz_ao_invoice_ledger WHERE "
                                                      "Invoice_id = ?")
                                           .arg(QLatin1String(line)),
                                       {id})
                                     .toDouble(),
                                 double(sumCents) / 100)
                    << c.total << " " << line << " of " << id;
            }
    }
}

// A text longer than its receipt column is refused on every engine, before anything is written; one that
// fits is stored whole.
TEST_P(PostingTest, TextsLongerThanTheirColumnsAreRefusedNeverCut) {
    order(QStringLiteral("1"), {{"A", "10", "10"}});
    const QString fits(200, QChar(0x5907)); // 备 × 200
    const QString tooLong = fits + QStringLiteral("x");
    struct Case {
        const char* what;
        std::function<CashierPosting::Outcome()> post;
        const char* message;
    };
    cashier::Writer longOffice = kWriter;
    longOffice.officeName = QString(51, u'科');
    const Case cases[] = {
        {"remark",
         [&] {
             return CashierPosting::Charge(cn(), level_, QStringLiteral("1"), QStringLiteral("01"), 1000,
                                           tooLong, kWriter);
         },
         "备注超过 200 个字符，不能提交！"},
        {"charge type",
         [&] {
             return CashierPosting::Charge(cn(), level_, QStringLiteral("1"), QStringLiteral("0123456789012"),
                                           1000, {}, kWriter);
         },
         "收费类别超过 12 个字符，不能提交！"},
        {"office",
         [&] {
             return CashierPosting::Charge(cn(), level_, QStringLiteral("1"), QStringLiteral("01"), 1000, {},
                                           longOffice);
         },
         "科室超过 50 个字符，不能提交！"},
    };
    for (const Case& c : cases) {
        try {
            c.post();
            ADD_FAILURE() << c.what << " was posted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.message)) << c.what;
        }
    }
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 0);
    EXPECT_EQ(over(QStringLiteral("1")), 0);
    EXPECT_EQ(level_, 0);

    ASSERT_EQ(charge(QStringLiteral("1"), 1000, fits).status, Status::Posted);
    EXPECT_EQ(value(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = 1")).toString(),
              fits);
    try {
        CashierPosting::Refund(cn(), level_, QStringLiteral("1"), 1000, tooLong, kWriter);
        ADD_FAILURE() << "the refund was posted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, QStringLiteral("备注超过 200 个字符，不能提交！"));
    }
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(state(1), QStringLiteral("0"));
    ASSERT_EQ(CashierPosting::Refund(cn(), level_, QStringLiteral("1"), 1000, fits, kWriter).status,
              Status::Posted);
    EXPECT_EQ(value(QStringLiteral("SELECT remark FROM fz_ao_invoice WHERE Invoice_id = 2")).toString(),
              fits);
    order(QStringLiteral("2"), {{"A", "10", "10"}});
    EXPECT_EQ(cashier::CashierPosting::ChargeRefusal(cn(), QStringLiteral("2"), QStringLiteral("01"), 1000,
                                                     fits, kWriter),
              QString());
    EXPECT_EQ(cashier::CashierPosting::RefundRefusal(tooLong, kWriter),
              QStringLiteral("备注超过 200 个字符，不能提交！"));
}

// A charge without a type, of an amount below zero, or of an order holding a price or total below zero
// (whatever window or desk left it so) is refused, naming it, before anything is written; the order stays
// uncharged and the counter unstepped.
TEST_P(PostingTest, AChargeWithoutATypeOrBelowZeroIsRefused) {
    struct Case {
        const char* what;
        const char* sql; // what left the order so; order 5's lines are B then A
        const char* type;
        qint64 cents;
        const char* message;
    };
    const Case cases[] = {
        {"no type", nullptr, "", 3000, "收费类别为空！\n\r请从下拉列表中选择收费类别。"},
        {"a blank type", nullptr, "  ", 3000, "收费类别为空！\n\r请从下拉列表中选择收费类别。"},
        {"an amount below zero", nullptr, "01", -950, "收费金额小于零（-9.50），不能提交！"},
        {"a line's charged price", "UPDATE fz_med_out_ledger SET gathering_price = -9.5 WHERE item_id = 'A'",
         "01", 3000, "体检单5第2行“A名”的收费价小于零（-9.5），不能提交！"},
        {"a line's list price", "UPDATE fz_med_out_ledger SET retail_price = -0.01 WHERE item_id = 'B'", "01",
         3000, "体检单5第1行“B名”的定价小于零（-0.01），不能提交！"},
        {"a line's cost", "UPDATE fz_med_out_ledger SET buy_price = -1 WHERE item_id = 'A'", "01", 3000,
         "体检单5第2行“A名”的成本小于零（-1），不能提交！"},
        {"a line's quantity", "UPDATE fz_med_out_ledger SET in_num = -1 WHERE item_id = 'A'", "01", 3000,
         "体检单5第2行“A名”的数量小于零（-1），不能提交！"},
        {"the charged total", "UPDATE fz_med_out SET gathering_price_tot = -9.5", "01", 3000,
         "体检单5的收费金额小于零（-9.5），不能提交！"},
        {"the list total", "UPDATE fz_med_out SET retail_price_tot = -9.5", "01", 3000,
         "体检单5的体检金额小于零（-9.5），不能提交！"},
        {"the limited total", "UPDATE fz_med_out SET trade_price_tot = -2", "01", 3000,
         "体检单5的限价合计小于零（-2），不能提交！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cn().Execute(QStringLiteral("DELETE FROM fz_med_out_ledger"));
        cn().Execute(QStringLiteral("DELETE FROM fz_med_out"));
        order(QStringLiteral("5"), {{"B", "20", "20"}, {"A", "10", "10"}});
        if (c.sql) cn().Execute(QString::fromUtf8(c.sql));
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(CashierPosting::ChargeRefusal(cn(), QStringLiteral(" 5 "), type, c.cents, {}, kWriter),
                  QString::fromUtf8(c.message));
        try {
            CashierPosting::Charge(cn(), level_, QStringLiteral("5"), type, c.cents, {}, kWriter);
            ADD_FAILURE() << "posted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 0);
        EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice_ledger")), 0);
        EXPECT_EQ(over(QStringLiteral("5")), 0);
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(level_, 0);
    }
    // A return keeps its negative quantities and amounts: nothing of it is refused, and it is never charged.
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET InOut_Tag = 1"));
    cn().Execute(QStringLiteral("UPDATE fz_med_out_ledger SET in_num = -1, gathering_price = -10"));
    EXPECT_EQ(CashierPosting::ChargeRefusal(cn(), QStringLiteral("5"), QStringLiteral("01"), 0, {}, kWriter),
              QString());
    EXPECT_EQ(CashierPosting::Charge(cn(), level_, QStringLiteral("5"), QStringLiteral("01"), 0, {}, kWriter)
                  .status,
              Status::AlreadyDone);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 0);
    // Nothing below zero: charged, a price and a quantity of 0 included.
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET InOut_Tag = 0, trade_price_tot = 0"));
    cn().Execute(QStringLiteral("UPDATE fz_med_out_ledger SET in_num = 0, gathering_price = 0"));
    EXPECT_EQ(CashierPosting::ChargeRefusal(cn(), QStringLiteral("5"), QStringLiteral("01"), 0, {}, kWriter),
              QString());
    EXPECT_EQ(CashierPosting::Charge(cn(), level_, QStringLiteral("5"), QStringLiteral("01"), 0, {}, kWriter)
                  .status,
              Status::Posted);
}

// A charge type another desk deleted or recoded since the cashier's list was read is refused, inside the
// posting, naming the type and telling the cashier to pick again; a type is compared as stored, so a code
// with a blank the row lacks is no type, and a type stored with a blank posts whole and is named on the
// receipt.
TEST_P(PostingTest, AChargeTypeNoRowHoldsIsRefusedAndAStoredTypeIsPostedWhole) {
    order(QStringLiteral("5"), {{"A", "10", "10"}});
    const auto stale = [](const char* code) {
        return QStringLiteral(
                   "收费类别“%1”已不在收费类别列表中，它可能已被删除或改了编码！\n\r请重新选择收费类别。")
            .arg(QString::fromUtf8(code));
    };
    for (const char* type : {"02", "01 "}) {
        SCOPED_TRACE(type);
        const QString code = QString::fromUtf8(type);
        try {
            CashierPosting::ChargeRefusal(cn(), QStringLiteral("5"), code, 1000, {}, kWriter);
            ADD_FAILURE() << "the refusal let it pass";
        } catch (const services::StalePick& e) {
            EXPECT_EQ(e.Description, stale(type));
        }
        try {
            CashierPosting::Charge(cn(), level_, QStringLiteral("5"), code, 1000, {}, kWriter);
            ADD_FAILURE() << "posted";
        } catch (const services::StalePick& e) {
            EXPECT_EQ(e.Description, stale(type));
        }
        EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 0);
        EXPECT_EQ(over(QStringLiteral("5")), 0);
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(level_, 0);
    }
    // Named as the cashier picked it where the box showed a name beside the code.
    try {
        CashierPosting::Charge(cn(), level_, QStringLiteral("5"), QStringLiteral("02"), 1000, {}, kWriter,
                               QStringLiteral("个人自费"));
        ADD_FAILURE() << "posted";
    } catch (const services::StalePick& e) {
        EXPECT_EQ(e.Description, stale("个人自费（02）"));
    }
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_InvoiceType (a_id, a_name) VALUES ('03 ', '单位结算')"));
    ASSERT_EQ(
        CashierPosting::Charge(cn(), level_, QStringLiteral("5"), QStringLiteral("03 "), 1000, {}, kWriter)
            .status,
        Status::Posted);
    EXPECT_EQ(value(QStringLiteral("SELECT Invoice_typeName FROM fz_ao_view_invoice WHERE Invoice_id = 1"))
                  .toString(),
              QStringLiteral("单位结算"));
}

// An order that holds an amount a receipt cannot take as the same figure on both engines (written before
// amounts were held to their columns, or a price that reaches the limit once rounded to cents) is refused
// naming its line, or the order where its header holds it, in the cashier's words, rather than failing on
// the receipt's column or posting another figure; nothing is written.
TEST_P(PostingTest, AnOrderAmountBeyondAReceiptIsRefusedNamingItsLineOrTheOrder) {
    struct Case {
        const char* what;
        const char* sql;
        const char* named;       // the refusal's start
        const char* greatest;    // the limit it names
        bool sqliteOnly = false; // PostgreSQL holds the order's own column to it
    };
    const char* const cents = "9999999999999.99";
    const char* const count = "99999999999.9999";
    const Case cases[] = {
        {"a charged price that rounds beyond",
         "UPDATE fz_med_out_ledger SET gathering_price = 9999999999999.996 WHERE item_id = 'A'",
         "体检单5第2行“A名”的收费价（", cents},
        {"a charged price of more digits than a double keeps",
         "UPDATE fz_med_out_ledger SET gathering_price = 12345678901234.56 WHERE item_id = 'A'",
         "体检单5第2行“A名”的收费价（", cents},
        {"a quantity stored beyond", "UPDATE fz_med_out_ledger SET in_num = 1e300 WHERE item_id = 'B'",
         "体检单5第1行“B名”的数量（1e+300）", count, true},
        {"a list price stored beyond", "UPDATE fz_med_out_ledger SET retail_price = 1e99 WHERE item_id = 'A'",
         "体检单5第2行“A名”的定价（1e+99）", cents, true},
        // The header is checked as its lines are.
        {"the count stored beyond", "UPDATE fz_med_out SET tot_count = 1e300", "体检单5的项目数量（1e+300）",
         count, true},
        {"the count beyond what both engines keep", "UPDATE fz_med_out SET tot_count = 123456789012.5",
         "体检单5的项目数量（123456789012.5）", count},
        {"the list total stored beyond", "UPDATE fz_med_out SET retail_price_tot = 1e99",
         "体检单5的体检金额（1e+99）", cents, true},
        {"the list total beyond what both engines keep",
         "UPDATE fz_med_out SET retail_price_tot = 12345678901234.5678", "体检单5的体检金额（", cents},
        {"the cost total", "UPDATE fz_med_out SET buy_price_tot = 10000000000000", "体检单5的成本合计（",
         cents},
        {"the limited total", "UPDATE fz_med_out SET trade_price_tot = 9999999999999.999",
         "体检单5的限价合计（", cents},
        {"the charged total", "UPDATE fz_med_out SET gathering_price_tot = 99999999999999.99",
         "体检单5的收费金额（", cents},
    };
    for (const Case& c : cases) {
        if (c.sqliteOnly && db_->isPostgres()) continue;
        SCOPED_TRACE(c.what);
        cn().Execute(QStringLiteral("DELETE FROM fz_med_out_ledger"));
        cn().Execute(QStringLiteral("DELETE FROM fz_med_out"));
        order(QStringLiteral("5"), {{"B", "20", "20"}, {"A", "10", "10"}});
        cn().Execute(QString::fromUtf8(c.sql));
        try {
            CashierPosting::Charge(cn(), level_, QStringLiteral("5"), QStringLiteral("01"), 3000, {},
                                   kWriter);
            ADD_FAILURE() << "posted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QString::fromUtf8(c.named))) << e.Description.toStdString();
            EXPECT_TRUE(
                e.Description.endsWith(QStringLiteral("）超出了收据能存放的范围（最大 %1），不能提交！")
                                           .arg(QLatin1String(c.greatest))))
                << e.Description.toStdString();
        }
        EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")) + rows(QStringLiteral("fz_ao_invoice_ledger")), 0);
        EXPECT_EQ(over(QStringLiteral("5")), 0);
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(level_, 0);
    }
}

// The largest amounts an order holds are charged to the cent and read back as the same figures on both
// engines (SQLite keeps them as doubles); a charged sum beyond what both keep alike is refused.
TEST_P(PostingTest, TheLargestAmountsAreChargedToTheCentOnBothEngines) {
    order(QStringLiteral("6"),
          {{"A", "12345678901.2345", "12345678901.2345"}, {"B", "87654321098.7654", "87654321098.7654"}});
    try {
        charge(QStringLiteral("6"), 1'000'000'000'000'000);
        ADD_FAILURE() << "posted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description,
                  QStringLiteral("收费金额“10000000000000.00”太大，超出了能存放的范围（最大 "
                                 "9999999999999.99）！\n\r请输入不大于 9999999999999.99 的数。"));
    }
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 0);
    const CashierPosting::Outcome posted = charge(QStringLiteral("6"), 10'000'000'000'000);
    ASSERT_EQ(posted.status, Status::Posted);
    const auto stored = [&](const char* sql) {
        return ui::NumberText(value(QString::fromUtf8(sql), {posted.number.toLongLong()}));
    };
    EXPECT_EQ(stored("SELECT Invoice_sum FROM fz_ao_invoice WHERE Invoice_id = ?"),
              QStringLiteral("100000000000"));
    EXPECT_EQ(stored("SELECT retail_price_tot FROM fz_ao_invoice WHERE Invoice_id = ?"),
              QStringLiteral("100000000000"));
    // Each line takes the cents its running total gains: they add up to the receipt's total.
    EXPECT_EQ(
        stored("SELECT gathering_price FROM fz_ao_invoice_ledger WHERE Invoice_id = ? AND item_id = 'A'"),
        QStringLiteral("12345678901.23"));
    EXPECT_EQ(
        stored("SELECT gathering_price FROM fz_ao_invoice_ledger WHERE Invoice_id = ? AND item_id = 'B'"),
        QStringLiteral("87654321098.77"));
}

// A charge type another desk is deleting when the posting comes to it is never stored on a receipt: the
// posting waits on the type's row (PostgreSQL's lock table tells) before it steps the receipt counter, which
// another desk steps meanwhile without waiting, and finds the type gone once the delete is committed. SQLite
// lets no test see the posting wait, so it cannot show the order of the two there.
TEST_P(PostingTest, AChargeTypeDeletedWhileThePostingWaitsOnItIsRefusedAndHoldsNoCounter) {
    if (!db_->isPostgres()) GTEST_SKIP() << "needs a server's lock table";
    order(QStringLiteral("5"), {{"A", "10", "10"}});
    ASSERT_EQ(cn().BeginTrans(), 1);
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_InvoiceType WHERE a_id = ?"), {QStringLiteral("01")});
    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    QString refusal;
    Status status = Status::NotFound;
    std::thread other([&] {
        auto cn2 = db_->connect();
        pid = cn2->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        quint8 level = 0;
        try {
            status = CashierPosting::Charge(*cn2, level, QStringLiteral("5"), QStringLiteral("01"), 1000, {},
                                            kWriter)
                         .status;
        } catch (const services::StalePick& e) {
            refusal = e.Description;
        }
        done = true;
    });
    const auto waiting = [&] {
        return pid != 0 &&
               cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                           {qlonglong(pid)})
                       .toLongLong() > 0;
    };
    while (!done && !waiting())
        testdb::Pause();
    EXPECT_FALSE(done) << "the posting went on while the type was being deleted";
    // The counter is free while the posting waits.
    const std::unique_ptr<db::Connection> third = db_->connect();
    third->BeginTrans();
    EXPECT_EQ(shell::GetNextId(*third, QStringLiteral("fz_ao_invoice_max_id"), QStringLiteral("MAX_id")),
              QStringLiteral("1"));
    third->RollbackTrans();
    cn().CommitTrans();
    other.join();
    EXPECT_EQ(refusal, QStringLiteral("收费类别“01”已不在收费类别列表中，它可能已被删除或改了编码！\n\r请重新"
                                      "选择收费类别。"));
    EXPECT_NE(status, Status::Posted);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 0);
    EXPECT_EQ(over(QStringLiteral("5")), 0);
    EXPECT_EQ(counter(), 0);
}

// A posting that waits on a row another desk holds (the order it charges, the receipt it refunds) has not
// stepped the receipt counter yet: another cashier draws a number meanwhile without waiting, and the posting
// is stored once the row is let go.
TEST_P(PostingTest, APostingWaitingOnAHeldRowLeavesTheReceiptCounterFree) {
    if (!db_->isPostgres()) GTEST_SKIP() << "needs a server's lock table";
    order(QStringLiteral("31"), {{"A", "150", "150"}});
    order(QStringLiteral("32"), {{"A", "150", "150"}});
    ASSERT_EQ(charge(QStringLiteral("32")).status, Status::Posted);
    const struct {
        const char* what;
        const char* hold; // the other desk's write of the row
        QString key;
        std::function<CashierPosting::Outcome(db::Connection&, quint8&)> post;
    } cases[] = {
        {"charge", "UPDATE fz_med_out SET remark = remark WHERE out_id = ?", QStringLiteral("31"),
         [](db::Connection& c, quint8& level) {
             return CashierPosting::Charge(c, level, QStringLiteral("31"), QStringLiteral("01"), 15000, {},
                                           kWriter);
         }},
        {"refund", "UPDATE fz_ao_invoice SET remark = remark WHERE Invoice_id = CAST(? AS BIGINT)",
         QStringLiteral("1"),
         [](db::Connection& c, quint8& level) {
             return CashierPosting::Refund(c, level, QStringLiteral("1"), 15000, {}, kWriter);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<db::Connection> holder = db_->connect();
        holder->BeginTrans();
        holder->Execute(QString::fromLatin1(c.hold), {c.key});
        interleave::Desk desk;
        Status status = Status::NotFound;
        desk.thread = std::thread([&] {
            try {
                const std::unique_ptr<db::Connection> own = db_->connect();
                desk.pid = own->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                quint8 level = 0;
                status = c.post(*own, level).status;
            } catch (const db::Error& e) {
                desk.failure = e.Description;
            }
            desk.done = true;
        });
        interleave::UntilWaiting(cn(), desk);
        EXPECT_FALSE(desk.done) << "the posting went on while the row was held";
        const std::unique_ptr<db::Connection> cashier = db_->connect();
        cashier->BeginTrans();
        EXPECT_NO_THROW(
            shell::GetNextId(*cashier, QStringLiteral("fz_ao_invoice_max_id"), QStringLiteral("MAX_id")));
        cashier->RollbackTrans();
        holder->RollbackTrans();
        desk.thread.join();
        EXPECT_FALSE(desk.failure) << desk.failure.value_or(QString()).toStdString();
        EXPECT_EQ(status, Status::Posted);
    }
    EXPECT_EQ(over(QStringLiteral("31")), 1);
    EXPECT_EQ(state(1), cashier::kReceiptRefunded);
}

// A cashier whose network dies while its charge waits on an order another desk holds keeps no other cashier
// waiting: the charge holds its order before it steps the receipt counter, so its session, left behind at the
// server and still waiting, holds no counter. Another cashier's charge of another order is stored meanwhile,
// well inside a generous limit of its own.
TEST_P(PostingTest, ACashierCutOffWhileItsChargeWaitsHoldsNoOtherCashier) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no session at a server";
    order(QStringLiteral("21"), {{"A", "150", "150"}});
    order(QStringLiteral("22"), {{"A", "150", "150"}});
    const std::unique_ptr<db::Connection> holder = db_->connect();
    holder->BeginTrans();
    holder->Execute(QStringLiteral("UPDATE fz_med_out SET remark = remark WHERE out_id = ?"),
                    {QStringLiteral("21")});
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const std::unique_ptr<db::Connection> cut = db_->connectThrough(relay.port());
    // The cashier's session waits as long as the old desk's did, so that only the order of its steps keeps
    // the counter free.
    cut->Execute(QStringLiteral("SET lock_timeout = 0"));
    const qlonglong cutPid = cut->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    relay.cutAfter("UPDATE fz_med_out");
    quint8 cutLevel = 0;
    EXPECT_THROW(CashierPosting::Charge(*cut, cutLevel, QStringLiteral("21"), QStringLiteral("01"), 15000, {},
                                        kWriter),
                 db::Error);
    // Its session, left behind, waits on the order.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return value(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                         {cutPid})
                       .toInt() > 0;
        },
        30000));
    db::ConnectParams params = cn().params();
    params.commandTimeout = 15;
    db::Connection other;
    other.Open(params);
    quint8 level = 0;
    const CashierPosting::Outcome stored =
        CashierPosting::Charge(other, level, QStringLiteral("22"), QStringLiteral("01"), 15000, {}, kWriter);
    EXPECT_EQ(stored.status, Status::Posted);
    EXPECT_EQ(stored.number, QStringLiteral("1"));
    holder->RollbackTrans();
    // The left-behind session ends itself; its charge is never stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.deadSessions() == 0; }, 120000));
    EXPECT_EQ(over(QStringLiteral("21")), 0);
    EXPECT_EQ(over(QStringLiteral("22")), 1);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 1);
}

// Two desks that both looked the order (or receipt) up post it at the same moment: one receipt, one refusal.
// A cashier whose user another desk deleted since the login neither charges nor refunds: refused inside the
// posting's transaction, saying why and what to do, with nothing posted and no number drawn.
TEST_P(PostingTest, ASessionWhoseUserWasDeletedPostsNothing) {
    testsession::LogIn801(cn());
    order(QStringLiteral("101"), {{"A", "100", "100"}});
    order(QStringLiteral("102"), {{"A", "100", "100"}});
    ASSERT_EQ(charge(QStringLiteral("101")).status, Status::Posted);
    testsession::Delete801(cn());
    const std::pair<const char*, std::function<void()>> postings[] = {
        {"charge", [&] { charge(QStringLiteral("102")); }},
        {"refund", [&] { refund(QStringLiteral("1")); }},
    };
    for (const auto& [what, post] : postings) {
        SCOPED_TRACE(what);
        testsession::ExpectRefusedAsDeleted([&] { post(); });
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 1);
        EXPECT_EQ(counter(), 1);
        EXPECT_EQ(over(QStringLiteral("102")), 0);
        EXPECT_EQ(state(1), QStringLiteral("0"));
    }
}

TEST_P(PostingTest, TwoDesksAtOnce) {
    order(QStringLiteral("1"), {{"A", "10", "10"}, {"B", "20", "20"}});
    auto run = [this](const std::function<CashierPosting::Outcome(db::Connection&, quint8&)>& post) {
        std::vector<Status> results(2);
        std::vector<std::thread> desks;
        for (int i = 0; i < 2; ++i)
            desks.emplace_back([&, i] {
                auto cn = db_->connect();
                quint8 level = 0;
                try {
                    results[size_t(i)] = post(*cn, level).status;
                } catch (...) {
                    results[size_t(i)] = Status::NotFound;
                }
            });
        for (auto& d : desks)
            d.join();
        return std::count(results.begin(), results.end(), Status::Posted) == 1 &&
               std::count(results.begin(), results.end(), Status::AlreadyDone) == 1;
    };
    EXPECT_TRUE(run([](db::Connection& cn, quint8& level) {
        return CashierPosting::Charge(cn, level, QStringLiteral("1"), QStringLiteral("01"), 3000, {},
                                      kWriter);
    }));
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 1);
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice_ledger")), 2);
    EXPECT_TRUE(run([](db::Connection& cn, quint8& level) {
        return CashierPosting::Refund(cn, level, QStringLiteral("1"), 3000, {}, kWriter);
    }));
    EXPECT_EQ(rows(QStringLiteral("fz_ao_invoice")), 2);
    EXPECT_EQ(counter(), 2);
}

CHECK_ON_ENGINES(PostingTest);

// The demo data: its orders of today are found, charged, refunded and charged again; its charged order is not
// found and its receipt is.
class DemoPostingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoPostingTest, DemoOrderChargedRefundedAndChargedAgain) {
    testdb::FreshDatabase fresh(GetParam());
    auto cn = fresh.connect();
    database::createServerDatabase(*cn, true);
    EXPECT_EQ(cashier::InvoiceRules::FindOrder(*cn, QStringLiteral("105"))->RecordCount(), 0);
    EXPECT_EQ(cashier::InvoiceRules::FindReceipt(*cn, QStringLiteral("1"))->RecordCount(), 1);
    auto order = cashier::InvoiceRules::FindOrder(*cn, QStringLiteral("103"));
    ASSERT_EQ(order->RecordCount(), 1);
    order->MoveFirst();
    EXPECT_EQ(ui::NumberText(order->Value(QStringLiteral("gathering_price_tot"))), QStringLiteral("166.5"));
    EXPECT_EQ(cashier::InvoiceRules::OpenOrderLines(*cn, QStringLiteral("103"))->RecordCount(), 5);
    quint8 level = 0;
    // The receipt counter stands past the demo's own receipts: the new ones follow the greatest.
    const qlonglong greatest =
        cn->Scalar(QStringLiteral("SELECT MAX(Invoice_id) FROM fz_ao_invoice")).toLongLong();
    const auto charged = CashierPosting::Charge(*cn, level, QStringLiteral("103"), QStringLiteral("01"),
                                                16650, QString(), kWriter);
    ASSERT_EQ(charged.status, Status::Posted);
    EXPECT_EQ(charged.number, QString::number(greatest + 1));
    ASSERT_EQ(CashierPosting::Refund(*cn, level, charged.number, 16650, QString(), kWriter).status,
              Status::Posted);
    EXPECT_EQ(CashierPosting::Charge(*cn, level, QStringLiteral("103"), QStringLiteral("01"), 16650,
                                     QString(), kWriter)
                  .number,
              QString::number(greatest + 3));
    // Every demo order has its totals, also those written without them.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE tot_count IS NULL OR "
                                        "buy_price_tot IS NULL OR gathering_price_tot IS NULL"))
                  .toInt(),
              0);
}

CHECK_ON_ENGINES(DemoPostingTest);

// The amount typed into a box and the change the payment dialog shows, in cents.
TEST(CashierMoney, AmountsAndChange) {
    struct Case {
        const char* typed;
        qint64 cents;
        const char* shown;
    };
    const Case cases[] = {
        {"150", 15000, "150.00"},   {"120.005", 12001, "120.01"}, {"-120.005", -12001, "-120.01"},
        {"1,200", 100, "1.00"},     {"abc", 0, "0.00"},           {"", 0, "0.00"},
        {" 1 2.5x", 1250, "12.50"}, {"0.004", 0, "0.00"},         {"19.999", 2000, "20.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cashier::CentsOf(QString::fromUtf8(c.typed)), c.cents) << c.typed;
        EXPECT_EQ(cashier::CentsText(cashier::CentsOf(QString::fromUtf8(c.typed))),
                  QString::fromUtf8(c.shown))
            << c.typed;
    }
    // Received 200 and 100 on 150 due.
    EXPECT_EQ(cashier::CentsText(cashier::CentsOf(QStringLiteral("200")) - 15000), QStringLiteral("50.00"));
    EXPECT_EQ(cashier::CentsText(cashier::CentsOf(QStringLiteral("100")) - 15000), QStringLiteral("-50.00"));
    EXPECT_EQ(ui::NumberText(QVariant(QStringLiteral("150.00"))), QStringLiteral("150"));
    EXPECT_EQ(ui::NumberText(QVariant(120.5)), QStringLiteral("120.5"));
    EXPECT_EQ(ui::NumberText(QVariant(qlonglong(-7))), QStringLiteral("-7"));
}

} // namespace
