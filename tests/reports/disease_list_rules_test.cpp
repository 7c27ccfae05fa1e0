// The by-person disease list's disease column without its window on every engine: names grouped by
// examination in department then disease order, a disease two departments recorded named twice, the client
// prefix as plain text, no client condition without a node, and the period's edges.
#include "support/TestDb.h"

#include "disease_list_support.h"
#include "reports/DiseaseListRules.h"

using reports::DiseaseListRules;

namespace {

// The base SetUp has to come first, since fill() writes its rows through cn().
class DiseaseListRulesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        diseasetest::fill(cn());
    }
};

TEST_P(DiseaseListRulesTest, NamesGroupedByExaminationForTheClientPrefixAndThePeriod) {
    using diseasetest::kFour;
    using diseasetest::kOne;
    using diseasetest::kTwo;
    struct Case {
        const char* prefix;
        QHash<QString, QString> names;
    };
    // The client id is matched from its start: "01" takes clients 01 and 010, "010" only the
    // second. Examination 4 has no client, so it appears only where no client condition applies,
    // for "" and for the root node "00". As wildcards, "0%" and "_1" would find clients 01 and
    // 010.
    const Case cases[] = {
        {"", {{"1", kOne}, {"2", kTwo}, {"4", kFour}}},
        {"00", {{"1", kOne}, {"2", kTwo}, {"4", kFour}}},
        {"01", {{"1", kOne}, {"2", kTwo}}},
        {"010", {{"2", kTwo}}},
        {"02", {}},
        {"0%", {}},
        {"_1", {}},
        {"'", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiseaseListRules::Names(cn(), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"),
                                          QString::fromUtf8(c.prefix)),
                  c.names)
            << c.prefix;
}

TEST_P(DiseaseListRulesTest, ThePeriodTakesItsFirstDayAndStopsBeforeItsEndBound) {
    const auto names = [&](const char* first, const char* end) {
        return DiseaseListRules::Names(cn(), QString::fromUtf8(first), QString::fromUtf8(end), QString())
            .keys();
    };
    // The keys come from a hash in no fixed order, so they are sorted before comparing.
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(sorted(names("2026-03-01", "2026-03-02")), (QStringList{"1", "2", "4"}));
    // Examination 5 was recorded at 2026-03-02 00:00:00, so it belongs to the period that starts
    // there and not to the one that ends there. Examination 6 has no disease and therefore never
    // has a key.
    EXPECT_EQ(sorted(names("2026-03-02", "2026-03-03")), QStringList{"5"});
    EXPECT_EQ(sorted(names("2026-03-01", "2026-03-03")), (QStringList{"1", "2", "4", "5"}));
    EXPECT_TRUE(names("2026-02-01", "2026-03-01").isEmpty());
}

TEST_P(DiseaseListRulesTest, TheStatementBindsThePeriodAndThePrefix) {
    const DiseaseListRules::Statement s = DiseaseListRules::Read(
        cn().dialect(), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"), QStringLiteral("0'1%"));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("0'1")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("2026")));
    // The typed percent sign is escaped and a bare one follows for the prefix match, so 0'1% is
    // bound as 0'1\%%.
    EXPECT_EQ(s.params, (QVariantList{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"),
                                      QStringLiteral("0'1\\%%")}));
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral("ORDER BY item_office, item_id")));
    // The root node "00" adds no client condition, which leaves the two dates as the only
    // parameters.
    EXPECT_EQ(
        DiseaseListRules::Read(cn().dialect(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("00"))
            .params.size(),
        2);
}

CHECK_ON_ENGINES(DiseaseListRulesTest);

} // namespace
