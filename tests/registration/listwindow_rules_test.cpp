// The list-window rules on every engine: the filter by node and quick text, the date range, the delete.
#include "support/TestDb.h"

#include "database/Provision.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "registration/GlInfoRules.h"
#include "services/ListWindowRules.h"

#include <QRandomGenerator>
#include <functional>
#include <memory>
#include <vector>

using services::ListWindowRules;

namespace {

class ListWindowRulesTest : public testdb::ServerDbTest {
protected:
    void person(const QString& info, const QString& client, const QVariant& buyer,
                const QString& time = QStringLiteral("2026-03-01 10:00:00")) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_ao_info (Info_id, Client_id, Buyer, payout_time) VALUES (?, ?, ?, ?)"),
            {info, client, buyer, time});
    }
    QStringList shown(db::Recordset& rs) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("Info_id"));
        return out;
    }
    int count() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt(); }
    // Four people of three organisations, one with a quote and a "%" in the name.
    void people() {
        person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张三"));
        person(QStringLiteral("2"), QStringLiteral("0105"), QStringLiteral("张12"));
        person(QStringLiteral("12"), QStringLiteral("02"), QStringLiteral("李四"));
        person(QStringLiteral("3"), QStringLiteral("02"), QStringLiteral("王'%五"));
    }
    struct FilterCase {
        const char* node;
        const char* text;
        QStringList expected;
    };
    void expectFiltered(const ListWindowRules& rules, const std::vector<FilterCase>& cases) {
        auto rs = rules.OpenList(db::Condition());
        for (const FilterCase& c : cases) {
            rs->Requery();
            rs->SetFilter(rules.ListFilter(QString::fromUtf8(c.node), QString::fromUtf8(c.text)));
            EXPECT_EQ(shown(*rs), c.expected) << c.node << " / " << c.text;
        }
    }
};

TEST_P(ListWindowRulesTest, FilterByNodePrefixAndQuickTextAsTyped) {
    people();
    person(QStringLiteral("4"), QStringLiteral("02"), QVariant());
    expectFiltered(ListWindowRules(cn(), registration::GlInfoRules::Config()),
                   {
                       {"", "", {"1", "2", "12", "3", "4"}},  // nothing clicked yet: everyone
                       {"00", "12", {"2", "12"}},             // the root: number or name holds the text
                       {"01", "", {"1", "2"}},                // 01 also lists its 0105
                       {"01", "   ", {"1", "2"}},             // a blank text leaves the organisation alone
                       {"01", "张", {"1", "2"}},              // organisation and name
                       {"02", "张", {}},                      // a name of another organisation is not shown
                       {"", "'%", {"3"}},                     // a quote and a "%" are plain characters
                       {"0", "", {"1", "2", "12", "3", "4"}}, // a prefix of every code
                   });
}

TEST_P(ListWindowRulesTest, QuickTextMayBeTheBeginningOfAColumnInsteadOfAnyPart) {
    people();
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.quickMatch = services::TextMatch::BeginsWith;
    expectFiltered(ListWindowRules(cn(), config),
                   {
                       {"", "1", {"1", "12"}}, // "张12" holds "1" but does not begin with it
                       {"", "2", {"2"}},       // nor does "12" begin with "2"
                       {"", "张", {"1", "2"}}, // names that begin with the text
                       {"02", "1", {"12"}},    // with the organisation
                       {"", "三", {}},         // the end of a name is not its beginning
                       {"", "'%", {}},         // a quote and a "%" are plain characters
                       {"", "王'%", {"3"}},
                   });
}

TEST_P(ListWindowRulesTest, AWindowWithoutATreeOpensNoTree) {
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.treeClass.clear();
    EXPECT_EQ(ListWindowRules(cn(), config).OpenTree(), nullptr);
    EXPECT_NE(ListWindowRules(cn(), registration::GlInfoRules::Config()).OpenTree(), nullptr);
}

TEST_P(ListWindowRulesTest, DateRangeTakesTheLastDayWholeAndNothingAfter) {
    person(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("甲"),
           QStringLiteral("2026-03-01 00:00:00"));
    person(QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("乙"),
           QStringLiteral("2026-03-01 23:59:59"));
    person(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("丙"),
           QStringLiteral("2026-03-02 00:00:00"));
    person(QStringLiteral("4"), QStringLiteral("01"), QStringLiteral("丁"),
           QStringLiteral("2026-02-28 23:59:59"));
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.dateRange = true;
    ListWindowRules rules(cn(), config);
    const ListWindowRules::Range day = ListWindowRules::DayRange(QDate(2026, 3, 1), QDate(2026, 3, 1));
    EXPECT_EQ(day.first, QStringLiteral("2026-03-01"));
    EXPECT_EQ(day.end, QStringLiteral("2026-03-02"));
    auto rs = rules.OpenList(db::Condition(), day);
    EXPECT_EQ(shown(*rs), (QStringList{"1", "2"}));
    // The first day after the last: an empty list, no error.
    rs = rules.OpenList(db::Condition(), ListWindowRules::DayRange(QDate(2026, 3, 2), QDate(2026, 3, 1)));
    EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_P(ListWindowRulesTest, DeleteTakesTheRowsByPositionAllOrNothing) {
    for (int i = 1; i <= 5; ++i)
        person(QString::number(i), QStringLiteral("01"), QStringLiteral("人%1").arg(i));
    ListWindowRules rules(cn(), registration::GlInfoRules::Config());
    auto rs = rules.OpenList(db::Condition());
    quint8 level = 0;
    // Positions past the records (blank rows below the list) are passed over.
    rules.DeleteRecords(*rs, {1, 3, 5, 6, 9}, level);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(count(), 2);

    // A delete that fails on its second row leaves the first one too.
    rs = rules.OpenList(db::Condition());
    rs->MoveFirst();
    const QVariant first = rs->Value(QStringLiteral("UserId"));
    db::Recordset keys;
    keys.OpenInMemory({{QStringLiteral("UserId"), QMetaType::QString}});
    keys.AppendRow({first.toString()});
    keys.AppendRow({QStringLiteral("x") + QChar(u'\0')});
    EXPECT_THROW(rules.DeleteRecords(keys, {1, 2}, level), db::Error);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(count(), 2);
}

TEST_P(ListWindowRulesTest, NamesOfTheConfigurationAreChecked) {
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.quickColumns << QStringLiteral("Buyer; DROP TABLE x");
    EXPECT_THROW(ListWindowRules(cn(), config), db::Error);
}

TEST_P(ListWindowRulesTest, AWindowOfItsOwnListNeedsNoTableAndOpensNone) {
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.table.clear();
    config.listColumns.clear();
    EXPECT_THROW(ListWindowRules(cn(), config), db::Error) << "a list window without a list";
    config.ownList = true;
    const ListWindowRules rules(cn(), config);
    EXPECT_THROW(rules.OpenList(db::Condition()), db::Error);
    EXPECT_NE(rules.OpenTree(), nullptr);
}

// What the archive lists for each node when it reads that node's persons alone: what the node's filter
// shows of the whole archive, and (but for a node of many letters) nothing more is read.
struct NodeCase {
    QString node;
    QStringList shown;
    bool readsMore = false; // the read may hold more rows than the node shows
};

// Persons of codes whose ranges touch: children, letters in either case, the character after "Z", the last
// code point, and a person without an organisation.
void nodePeople(db::Connection& cn) {
    const QString last = QString::fromUcs4(U"\U0010FFFF", 1);
    const QList<std::pair<QString, QVariant>> people = {
        {"1", "01"},     {"2", "0105"},  {"3", "02"},        {"4", "0"},
        {"5", "a1"},     {"6", "A1x"},   {"7", "a1Y"},       {"8", "0Z"},
        {"9", "0["},     {"10", "10"},   {"11", QVariant()}, {"12", "0" + last + "1"},
        {"13", "ABCDE"}, {"14", "abcd"}, {"15", "aBcD1"},    {"16", "B"}};
    for (const auto& [info, client] : people)
        cn.Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Client_id, Buyer) VALUES (?, ?, ?)"),
                   {info, client.isNull() ? QVariant(QMetaType(QMetaType::QString)) : client,
                    QStringLiteral("人") + info});
}

std::vector<NodeCase> nodeCases() {
    const QStringList everyone = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                  "9", "10", "11", "12", "13", "14", "15", "16"};
    return {
        {"", everyone},                              // nothing chosen yet
        {"00", everyone},                            // the root
        {"01", {"1", "2"}},                          // with its 0105
        {"0", {"1", "2", "3", "4", "8", "9", "12"}}, // a prefix of many
        {"03", {}},                                  // an organisation of none
        {"10", {"10"}},
        {"0Z", {"8"}},                                       // "0[" follows, and is not it
        {"A1", {"5", "6", "7"}},                             // letters in either case
        {"0" + QString::fromUcs4(U"\U0010FFFF", 1), {"12"}}, // no code point after the last
        {"ABCD", {"13", "14", "15"}, true},                  // many letters: one wider range
    };
}

QStringList infoIds(db::Recordset& rs) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs.Text(QStringLiteral("Info_id"));
    return out;
}

void expectNodesRead(db::Connection& cn) {
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.nodeRead = true;
    const ListWindowRules rules(cn, config);
    for (const NodeCase& c : nodeCases()) {
        auto rs = rules.OpenList(db::Condition(), {}, c.node);
        const QStringList read = infoIds(*rs);
        rs->SetFilter(rules.ListFilter(c.node, QString()));
        EXPECT_EQ(infoIds(*rs), c.shown) << c.node.toStdString();
        if (!c.readsMore) {
            EXPECT_EQ(read, c.shown) << c.node.toStdString();
        }
    }
}

TEST_P(ListWindowRulesTest, ANodeReadsItsOwnPersonsAndShowsWhatItsFilterShows) {
    nodePeople(cn());
    expectNodesRead(cn());
}

// A database made with a linguistic order ("a" before "B") is read the same: the range is compared by code
// point there too.
TEST_P(ListWindowRulesTest, ANodeReadsTheSameOnADatabaseOfALinguisticOrder) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database orders text by code point";
    const QString name =
        QStringLiteral("check_icu_%1")
            .arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 12, 16, QLatin1Char('0'));
    try {
        cn().Execute(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                           "ICU_LOCALE 'en'")
                .arg(name));
    } catch (const db::Error& e) {
        GTEST_SKIP() << "the server makes no database of an ICU order: " << e.Description.toStdString();
    }
    // Dropped however the case ends.
    const std::unique_ptr<void, std::function<void(void*)>> drop(this, [&](void*) {
        cn().Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    });
    db::ConnectParams p = db::ConnectParams::fromConnInfo(qEnvironmentVariable("CHECK_TEST_PG"));
    p.dataName = name;
    db::Connection icu;
    icu.Open(p);
    ASSERT_EQ(icu.Scalar(QStringLiteral("SELECT CASE WHEN 'a' < 'B' THEN 1 ELSE 0 END")).toInt(), 1);
    database::createServerDatabase(icu);
    nodePeople(icu);
    expectNodesRead(icu);
    icu.Close();
}

// The node's read goes through the index on the client code, on every engine: PostgreSQL counts the scans of
// the index within the transaction that reads, SQLite tells the plan.
TEST_P(ListWindowRulesTest, TheNodesReadIsServedByTheClientCodeIndex) {
    nodePeople(cn());
    services::ListWindowConfig config = registration::GlInfoRules::Config();
    config.nodeRead = true;
    const ListWindowRules rules(cn(), config);
    // Only whether the index can serve it: the few rows here would be read whole otherwise.
    if (db_->isPostgres()) cn().Execute(QStringLiteral("SET enable_seqscan = off"));
    for (const QString& node : {QStringLiteral("01"), QStringLiteral("A1")}) {
        if (db_->isPostgres()) {
            db::Transaction tx(cn());
            const QString scans =
                QStringLiteral("SELECT pg_stat_get_xact_numscans(CAST('ix_ao_info_client_id' AS REGCLASS))");
            const int before = cn().Scalar(scans).toInt();
            EXPECT_FALSE(infoIds(*rules.OpenList(db::Condition(), {}, node)).isEmpty());
            EXPECT_GT(cn().Scalar(scans).toInt(), before) << node.toStdString();
            continue;
        }
        const ListWindowRules::Statement s = rules.ListStatement(db::Condition(), {}, node);
        auto plan = db::Recordset::Opened(cn(), QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        QString text;
        for (plan->MoveFirst(); !plan->Eof(); plan->MoveNext())
            text += plan->Text(QStringLiteral("detail")) + u'\n';
        EXPECT_TRUE(text.contains(QStringLiteral("ix_ao_info_client_id"))) << node.toStdString() << "\n"
                                                                           << text.toStdString();
    }
}

CHECK_ON_ENGINES(ListWindowRulesTest);

} // namespace
