// An amount held to its NUMERIC column: rounded half away from zero from the digits typed, never through a
// double, and within what both engines store as the same figure.
#include "services/ColumnAmount.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/ui/VbText.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using services::AmountSign;
using services::HoldAmount;
using services::HoldLeadingAmount;
using services::kAmountColumn;
using services::kReceiptSumColumn;
using services::NumericColumn;

namespace {

const QString kWhat = QStringLiteral("定价");

QString beyond(const QString& shown, const QString& greatest) {
    return QStringLiteral("定价“%1”太大，超出了能存放的范围（最大 %2）！\n\r请输入不大于 %2 的数。")
        .arg(shown, greatest);
}

// A double would give 0.0925 and 1.1147 here: 0.09255 and 1.11475 lie just below their halves in binary.
TEST(ColumnAmount, HalvesRoundAwayFromZeroFromTheDigits) {
    const struct {
        const char* typed;
        const char* held;
    } cases[] = {
        {"0.09255", "0.0926"},    {"1.11475", "1.1148"},
        {"-0.09255", "-0.0926"},  {"-1.11475", "-1.1148"},
        {"2.00005", "2.0001"},    {"0.00004", "0.0000"},
        {" 1.11475 ", "1.1148"},  {"9.255e-2", "0.0926"},
        {"1.11474999", "1.1147"}, {"99999999999.99994", "99999999999.9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        const QString held = QString::fromLatin1(c.held);
        EXPECT_EQ(HoldAmount(typed, kAmountColumn, kWhat).text, held);
        EXPECT_EQ(HoldLeadingAmount(typed, kAmountColumn, kWhat).text, held);
        // A grid cell with a unit after its number.
        EXPECT_EQ(HoldLeadingAmount(typed.trimmed() + QStringLiteral("元"), kAmountColumn, kWhat).text, held);
    }
    // A value already read is rounded from its shortest decimal text, as typed.
    EXPECT_EQ(HoldAmount(0.09255, kAmountColumn, kWhat).text, QStringLiteral("0.0926"));
    EXPECT_EQ(HoldAmount(1.11475, kAmountColumn, kWhat).text, QStringLiteral("1.1148"));
    EXPECT_EQ(HoldAmount(-1.11475, kAmountColumn, kWhat).text, QStringLiteral("-1.1148"));
    EXPECT_EQ(HoldAmount(QStringLiteral("1.115"), NumericColumn{10, 2}, kWhat).text, QStringLiteral("1.12"));
}

// A column of more digits than a double keeps holds values of at most 15 digits, and names that greatest.
TEST(ColumnAmount, TheRangeIsWhatBothEnginesStoreAlike) {
    EXPECT_EQ(services::ColumnLimit(kAmountColumn), QStringLiteral("99999999999.9999"));
    EXPECT_EQ(services::ColumnLimit(kReceiptSumColumn), QStringLiteral("9999999999999.99"));
    EXPECT_EQ(services::ColumnLimit(NumericColumn{10, 2}), QStringLiteral("99999999.99"));
    const QString greatest = QStringLiteral("99999999999.9999");
    const struct {
        const char* typed;
        NumericColumn column;
        QString held; // empty: refused
        QString refusal;
    } cases[] = {
        {"99999999999.9999", kAmountColumn, greatest, {}},
        {"-99999999999.9999", kAmountColumn, QStringLiteral("-99999999999.9999"), {}},
        {"100000000000", kAmountColumn, {}, beyond(QStringLiteral("100000000000"), greatest)},
        {"99999999999.99995", kAmountColumn, {}, beyond(QStringLiteral("99999999999.99995"), greatest)},
        {"12345678901234.5678", kAmountColumn, {}, beyond(QStringLiteral("12345678901234.5678"), greatest)},
        {"-100000000000",
         kAmountColumn,
         {},
         QStringLiteral(
             "定价“-100000000000”太小，超出了能存放的范围（最小 -%1）！\n\r请输入不小于 -%1 的数。")
             .arg(greatest)},
        {"9999999999999.99", kReceiptSumColumn, QStringLiteral("9999999999999.99"), {}},
        {"9999999999999.995",
         kReceiptSumColumn,
         {},
         beyond(QStringLiteral("9999999999999.995"), QStringLiteral("9999999999999.99"))},
        {"12345678901234.56",
         kReceiptSumColumn,
         {},
         beyond(QStringLiteral("12345678901234.56"), QStringLiteral("9999999999999.99"))},
        {"99999999.99", NumericColumn{10, 2}, QStringLiteral("99999999.99"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const services::HeldAmount h = HoldAmount(QString::fromLatin1(c.typed), c.column, kWhat);
        EXPECT_EQ(h.text, c.held);
        EXPECT_EQ(h.refusal, c.refusal);
    }
    // A value read from a column is held alike; one that no longer fits is refused, never stored cut.
    EXPECT_FALSE(HoldAmount(12345678901234.56, kAmountColumn, kWhat).held());
    EXPECT_EQ(HoldAmount(99999999999.9999, kAmountColumn, kWhat).text, greatest);
    try {
        services::StoredAmount(QStringLiteral("1e15"), kAmountColumn, kWhat, AmountSign::NotNegative);
        ADD_FAILURE() << "stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, beyond(QStringLiteral("1e15"), greatest));
    }
}

class ColumnAmountStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db_ = std::make_unique<testdb::FreshDatabase>(GetParam());
        cn_ = db_->connect();
        cn().Execute(cn().dialect().translateScript(QStringLiteral(
            "CREATE TABLE ca_amount (UserId IDENTITY, price NUMERIC(18, 4), total NUMERIC(18, 2))")));
    }
    db::Connection& cn() { return *cn_; }
    // A stored value to `scale` places as it reads back: a double (SQLite) or a decimal text (PostgreSQL).
    static QString read(const QVariant& v, int scale) {
        const bool binary = v.typeId() == QMetaType::Double;
        const std::optional<qint64> units =
            ui::ReadDecimal(binary ? QString::number(v.toDouble(), 'f', scale) : v.toString(), scale);
        return units ? ui::DecimalText(*units, scale) : QStringLiteral("?");
    }

    std::unique_ptr<testdb::FreshDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
};

// Every value held to its column is read back as the same figure on both engines, to the column's scale.
TEST_P(ColumnAmountStoreTest, HeldValuesReadBackAsTheSameFigure) {
    const char* prices[] = {"99999999999.9999", "-99999999999.9999", "12345678901.2345",
                            "0.09255",          "1.11475",           "98765432109.8765"};
    const char* totals[] = {"9999999999999.99", "-9999999999999.99", "1234567890123.45", "0.005",
                            "100000000000"};
    for (const char* p : prices) {
        SCOPED_TRACE(p);
        const QString held = services::StoredAmount(QString::fromLatin1(p), kAmountColumn, kWhat);
        cn().Execute(QStringLiteral("DELETE FROM ca_amount"));
        cn().Execute(QStringLiteral("INSERT INTO ca_amount (price) VALUES (?)"), {held});
        EXPECT_EQ(read(cn().Scalar(QStringLiteral("SELECT price FROM ca_amount")), 4), held);
    }
    for (const char* t : totals) {
        SCOPED_TRACE(t);
        const QString held = services::StoredAmount(QString::fromLatin1(t), kReceiptSumColumn, kWhat);
        cn().Execute(QStringLiteral("DELETE FROM ca_amount"));
        cn().Execute(QStringLiteral("INSERT INTO ca_amount (total) VALUES (?)"), {held});
        EXPECT_EQ(read(cn().Scalar(QStringLiteral("SELECT total FROM ca_amount")), 2), held);
    }
}

CHECK_ON_ENGINES(ColumnAmountStoreTest);

} // namespace
