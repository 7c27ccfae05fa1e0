// The archive list's save and the client list's save at the same moment on two desks: the archive's new
// persons name the clients 02 then 01 (and a sex and a marital status each), the client list changes 01 and
// 02. Every save holds the rows it names table by table in the registered order of the tables, each
// table's rows at once in its own order, before its first write: neither save waits on the other while the
// other waits on it, round after round, and both are stored. On SQLite a writer has the file to itself: the
// same saves run from two threads at once and simply go one after the other.
#include "support/HoldStatements.h"
#include "support/Interleaving.h"
#include "support/TestDb.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "registration/GlInfoRules.h"
#include "services/ListWindowRules.h"

#include <QSqlQuery>
#include <memory>
#include <optional>
#include <thread>

namespace {

using dictionaries::CodeListConfig;
using dictionaries::CodeListRules;
using registration::GlInfoRules;

constexpr qlonglong kGate = 4712;

class SaveHoldOrderTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        for (const char* code : {"01", "02"})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                         {QString::fromLatin1(code), QStringLiteral("厂") + QString::fromLatin1(code)});
        if (!db_->isPostgres()) return;
        // A desk told to pause (a session setting) waits on the gate once it has written `steps` rows of the
        // table the trigger watches: the archive desk at its second archive number drawn, after it named
        // client 02 (the first row's) and before it names client 01 (the second's), the client desk at its
        // first client row written.
        cn().Execute(QStringLiteral(
            "CREATE FUNCTION hold_test_pause() RETURNS trigger LANGUAGE plpgsql AS $$ "
            "DECLARE steps integer; BEGIN "
            "IF current_setting('hold_test.pause', true) = 'on' THEN "
            "steps := COALESCE(NULLIF(current_setting('hold_test.steps', true), ''), '0')::integer + 1; "
            "PERFORM set_config('hold_test.steps', steps::text, false); "
            "IF steps >= TG_ARGV[0]::integer THEN "
            "PERFORM set_config('hold_test.pause', 'off', false); "
            "PERFORM pg_advisory_xact_lock_shared(4712); END IF; END IF; RETURN NULL; END $$"));
        cn().Execute(
            QStringLiteral("CREATE TRIGGER hold_test_pause AFTER UPDATE ON fz_ao_info_max_id FOR EACH "
                           "ROW EXECUTE FUNCTION hold_test_pause('2')"));
        cn().Execute(
            QStringLiteral("CREATE TRIGGER hold_test_pause AFTER UPDATE ON fz_pb_client FOR EACH ROW "
                           "EXECUTE FUNCTION hold_test_pause('1')"));
    }
    QString scalar(const QString& sql, const QVariantList& params = {}) {
        return cn().Scalar(sql, params).toString();
    }

    static GlInfoRules::MarkedRow person(const QString& name, const char* client, const char* sex,
                                         const char* marital) {
        GlInfoRules::MarkedRow row;
        row.cells.insert(QStringLiteral("Buyer"), name);
        row.cells.insert(QStringLiteral("Client_id"), QString::fromLatin1(client));
        row.cells.insert(QStringLiteral("Client_Name"), QStringLiteral("厂") + QString::fromLatin1(client));
        row.cells.insert(QStringLiteral("check_gender_id"), QString::fromLatin1(sex));
        row.cells.insert(QStringLiteral("check_marital_id"), QString::fromLatin1(marital));
        return row;
    }
    // The archive list's save of new persons, in the grid's order, on a desk's own connection.
    static void saveArchive(db::Connection& cn, const QList<GlInfoRules::MarkedRow>& rows) {
        services::ListWindowRules rules(cn, GlInfoRules::Config());
        std::unique_ptr<db::Recordset> list = rules.OpenList(db::Condition());
        quint8 level = 0;
        GlInfoRules::Save(cn, *list, rows,
                          {QStringLiteral("10000001"), QStringLiteral("体检中心"), QStringLiteral("6385"),
                           QStringLiteral("系统管理员")},
                          level);
    }
    // The archive save of a round: 甲 of client 02 first, then 乙 of client 01.
    static void archiveRound(db::Connection& cn, int round) {
        saveArchive(cn, {person(QStringLiteral("甲%1").arg(round), "02", "1", "1"),
                         person(QStringLiteral("乙%1").arg(round), "01", "0", "0")});
    }
    // The client list's save, read and written back on a desk's own connection: clients 01 and 02, in
    // that order, each with the contact of the round.
    static void clientRound(db::Connection& cn, int round) {
        const CodeListConfig config = dictionaries::ClientConfig();
        const CodeListRules rules(cn, config);
        std::unique_ptr<db::Recordset> list = rules.OpenList({});
        QList<CodeListRules::MarkedRow> rows;
        QList<int> lengths;
        for (const CodeListConfig::WrittenColumn& w : config.writtenColumns)
            lengths << (w.rule == CodeListConfig::WrittenColumn::NumberCut ? 15
                        : w.name == u"factory_id"                          ? 12
                                                                           : 50);
        for (const char* code : {"01", "02"})
            for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
                if (list->Text(QStringLiteral("factory_id")) != QLatin1String(code)) continue;
                CodeListRules::MarkedRow row{list->Text(QStringLiteral("UserId")), {}};
                for (const CodeListConfig::WrittenColumn& w : config.writtenColumns)
                    row.cells << (w.name == u"linkman" ? QStringLiteral("联系人%1").arg(round)
                                                       : list->Text(w.name));
                rows << row;
            }
        quint8 level = 0;
        rules.SaveMarkedRows(*list, rows, lengths, {QStringLiteral("6385"), QStringLiteral("系统管理员")},
                             level);
    }
    // Both saves of the round are stored.
    void expectStored(int round) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT Client_id FROM fz_ao_info WHERE Buyer = ?"),
                         {QStringLiteral("甲%1").arg(round)}),
                  QStringLiteral("02"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Client_id FROM fz_ao_info WHERE Buyer = ?"),
                         {QStringLiteral("乙%1").arg(round)}),
                  QStringLiteral("01"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_client WHERE linkman = ?"),
                         {QStringLiteral("联系人%1").arg(round)}),
                  QStringLiteral("2"));
    }
};

// Round after round the two saves overlap, one paused in the middle while the other runs until it waits on
// it: the archive save after it drew the first person's number and before the second's (holding, in the
// old per-row holds, client 02 but not yet 01), or the client save after its first client row. The desk
// that comes second waits for the first, which then finishes; nobody is refused as a deadlock and both
// saves are stored.
TEST_P(SaveHoldOrderTest, TheArchiveAndTheClientListSavedAtOnceBothStoreRoundAfterRound) {
    constexpr int kRounds = 30;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        interleave::Desk archive, clients;
        const auto archiveWork = [round](db::Connection& cn) { archiveRound(cn, round); };
        const auto clientWork = [round](db::Connection& cn) { clientRound(cn, round); };
        if (db_->isPostgres()) {
            interleave::Desks desks([this] { return db_->connect(); }, QStringLiteral("hold_test.pause"),
                                    kGate);
            if (round % 2 == 1)
                desks.atOnce(archive, archiveWork, clients, clientWork);
            else
                desks.atOnce(clients, clientWork, archive, archiveWork);
            EXPECT_TRUE(desks.firstPaused()) << "the first desk pauses inside its save";
        } else {
            // One writer at a time: the second waits on the file until the first has committed.
            const auto run = [this](interleave::Desk& desk, const interleave::Work& work) {
                desk.thread = std::thread([this, &desk, work] {
                    try {
                        work(*db_->connect());
                    } catch (const db::Error& e) {
                        desk.failure = e.Description;
                    }
                    desk.done = true;
                });
            };
            run(archive, archiveWork);
            run(clients, clientWork);
            archive.thread.join();
            clients.thread.join();
        }
        EXPECT_EQ(archive.failure, std::nullopt);
        EXPECT_EQ(clients.failure, std::nullopt);
        expectStored(round);
        if (HasFailure()) break;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt(), 2 * kRounds);
}

// The archive list's save holds the clients, sexes and marital statuses its rows name, and its own stored
// rows, each table once, in the registered order of the tables, before its first write (the first archive
// number drawn), whatever order the grid's rows name them in.
TEST_P(SaveHoldOrderTest, TheArchiveSaveHoldsItsCodesInTheTablesOrderWhateverTheGridsOrder) {
    cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer, Client_id, check_gender_id, "
                                "check_marital_id) VALUES ('A1', '旧人', '01', '0', '0')"));
    const QString stored = scalar(QStringLiteral("SELECT UserId FROM fz_ao_info WHERE Info_id = 'A1'"));
    const auto changed = [&](const char* client, const char* sex, const char* marital) {
        GlInfoRules::MarkedRow row = person(QStringLiteral("旧人"), client, sex, marital);
        row.key = stored;
        row.cells.insert(QStringLiteral("Info_id"), QStringLiteral("A1"));
        return row;
    };
    const bool own = db_->isPostgres(); // SQLite holds no rows of the save's own
    const QStringList all{"fz_pb_client", "fz_Pb_CheckSex", "fz_pb_check_marital"};
    const struct {
        const char* grid;
        QList<GlInfoRules::MarkedRow> rows;
        QStringList holds; // before the first write, in order
    } cases[] = {
        {"client 02 then 01", {person("甲", "02", "1", "1"), person("乙", "01", "0", "0")}, all},
        {"client 01 then 02", {person("丙", "01", "0", "1"), person("丁", "02", "1", "0")}, all},
        {"marital status alone, then client alone",
         {person("戊", "", "", "1"), person("己", "02", "", "")},
         {"fz_pb_client", "fz_pb_check_marital"}},
        {"a stored person moved to client 02 before a new one",
         {changed("02", "0", "0"), person("庚", "", "1", "")},
         own ? QStringList{"fz_pb_client", "fz_ao_info", "fz_Pb_CheckSex"}
             : QStringList{"fz_pb_client", "fz_Pb_CheckSex"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        const holdstatements::Sent sent = holdstatements::SentBy(cn(), [&] { saveArchive(cn(), c.rows); });
        QStringList expected;
        for (const QString& table : c.holds)
            expected << table.toLower();
        EXPECT_EQ(sent.holdsBeforeFirstWrite(), expected);
        EXPECT_TRUE(holdstatements::InTableOrder(sent.holds()));
        for (const QString& table : sent.holdsAfterFirstWrite())
            EXPECT_EQ(table, QStringLiteral("fz_ao_info")) << "only the archive's own rows are held again";
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Client_id FROM fz_ao_info WHERE Info_id = 'A1'")),
              QStringLiteral("02"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")), QStringLiteral("8"));
}

CHECK_ON_ENGINES(SaveHoldOrderTest);

} // namespace
