// Writers of the person archive at the same moment on two desks: the worker download with a group
// registration, with another download and with the archive list's save. Each holds the archive rows in one
// order, so one waits for the other and neither is refused as a deadlock.
#include "support/Interleaving.h"
#include "support/TestDb.h"

#include "exchange/WorkerDownloadRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "registration/GlInfoRules.h"
#include "registration/GroupSave.h"
#include "services/ListWindowRules.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

using exchange::WorkerDownloadRules;

constexpr qlonglong kGate = 4711;

class ArchiveWritersTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one writer in at a time";
        exec(
            "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES ('10001', '一般', '1')");
        exec("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, item_type, retail_unit, buy_price, "
             "trade_price, retail_price) VALUES ('10001', '1', '血常规', '一般检查', '次', 3, 4, 20)");
        exec("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职体检')");
        exec("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')");
        exec("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('9001', '钱七')");
        // W2 is stored before W1: the archive list, read in the order rows were stored, lists W2 first.
        for (const char* id : {"W2", "W1"})
            exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
                 "check_marital, check_marital_id, NL) VALUES (?, '01', '一厂', ?, '男', '0', '未婚', '0', "
                 "40)",
                 {QString::fromUtf8(id), QStringLiteral("旧") + QString::fromUtf8(id)});
        // A writer on a connection told to pause waits, after its first archive row, until the gate opens.
        exec("CREATE FUNCTION pause_after_first_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "IF current_setting('archive_test.pause', true) = 'on' THEN "
             "PERFORM set_config('archive_test.pause', 'off', false); "
             "PERFORM pg_advisory_xact_lock_shared(4711); END IF; RETURN NULL; END $$");
        exec("CREATE TRIGGER pause_after_first_row AFTER INSERT OR UPDATE ON fz_ao_info FOR EACH ROW "
             "EXECUTE FUNCTION pause_after_first_row()");
    }
    void exec(const char* sql, const QVariantList& params = {}) {
        cn().Execute(QString::fromUtf8(sql), params);
    }
    QString scalar(const char* sql, const QVariantList& params = {}) {
        return cn().Scalar(QString::fromUtf8(sql), params).toString();
    }

    static WorkerDownloadRules::Row worker(const QString& id, const QString& name) {
        return {{"Info_id", id},
                {"Buyer", name},
                {"CheckSex_Id", "1"},
                {"CheckSex", "男"},
                {"NL", "35"},
                {"birth_date", "1990-01-02"},
                {"SFZNo", "ID" + id},
                {"MoveTel", "139"},
                {"marital_status_id", "1"},
                {"marital_status", "已婚"},
                {"Remark", ""},
                {"Work_Departments", "铸造车间"}};
    }
    // The download of the workers as the other system lists them, into client 01.
    static void download(db::Connection& cn, const QList<WorkerDownloadRules::Row>& rows) {
        quint8 level = 0;
        WorkerDownloadRules(cn).WorkerInfoSave(rows, "01", "一厂", 200,
                                               {"10000004", "前台", "6385", "系统管理员"}, level);
    }
    // The group registration of the archived persons, one order each.
    static void group(db::Connection& cn, const QStringList& ids) {
        registration::GroupOrder g;
        g.checkType = QStringLiteral("01");
        g.clientId = QStringLiteral("01");
        g.clientName = QStringLiteral("一厂");
        g.deliveryman = QStringLiteral("钱七");
        g.deliverymanId = QStringLiteral("9001");
        g.checkDate = QStringLiteral("2026-03-02");
        g.totCount = QStringLiteral("1");
        g.retailTotal = QStringLiteral("20");
        g.gatheringTotal = QStringLiteral("20");
        g.lines << registration::RegistrationOrder::Line{
            QStringLiteral("1"),  QStringLiteral("1"), QStringLiteral("20"),
            QStringLiteral("20"), QString(),           QString()};
        QList<registration::GroupPerson> persons;
        for (const QString& id : ids) {
            registration::GroupPerson p;
            p.infoId = id;
            persons << p;
        }
        quint8 level = 0;
        registration::GroupSave::Save(cn, persons, g,
                                      {QStringLiteral("10000001"), QStringLiteral("体检中心"),
                                       QStringLiteral("6385"), QStringLiteral("系统管理员")},
                                      level);
    }

    using Desk = interleave::Desk;
    void atOnce(Desk& first, interleave::Work firstWork, Desk& second, interleave::Work secondWork) {
        interleave::Desks desks([this] { return db_->connect(); }, QStringLiteral("archive_test.pause"),
                                kGate);
        desks.atOnce(first, std::move(firstWork), second, std::move(secondWork));
        EXPECT_TRUE(desks.firstPaused()) << "the first desk pauses after its first row";
    }
};

// The download lists W2 before W1, the group holds W1 before W2: the group waits for the download and then
// registers both persons, who keep what the download stored.
TEST_P(ArchiveWritersTest, ADownloadAndAGroupOfTheSameWorkersAtOnceBothStore) {
    Desk downloading, grouping;
    atOnce(
        downloading,
        [](db::Connection& cn) {
            download(cn, {worker("W2", "赵二"), worker("W1", "赵一")});
        },
        grouping,
        [](db::Connection& cn) {
            group(cn, {QStringLiteral("W1"), QStringLiteral("W2")});
        });
    EXPECT_EQ(downloading.failure, std::nullopt);
    EXPECT_EQ(grouping.failure, std::nullopt);
    EXPECT_EQ(scalar("SELECT Buyer FROM fz_ao_info WHERE Info_id = 'W1'"), QStringLiteral("赵一"));
    EXPECT_EQ(scalar("SELECT Buyer FROM fz_ao_info WHERE Info_id = 'W2'"), QStringLiteral("赵二"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out WHERE Info_id IN ('W1', 'W2')"), "2");
    EXPECT_EQ(scalar("SELECT string_agg(Buyer, ',' ORDER BY Info_id) FROM fz_med_out"),
              QStringLiteral("赵一,赵二"));
}

// Two downloads whose lists overlap in another order, a worker new to the archive among them: the second
// waits for the first and then stores over it; the new worker is one archive row.
TEST_P(ArchiveWritersTest, TwoDownloadsOfOverlappingListsAtOnceBothStore) {
    const int before = scalar("SELECT COUNT(*) FROM fz_ao_info").toInt();
    Desk first, second;
    atOnce(
        first,
        [](db::Connection& cn) {
            download(cn, {worker("W2", "甲二"), worker("N1", "甲新"), worker("W1", "甲一")});
        },
        second,
        [](db::Connection& cn) {
            download(cn, {worker("W1", "乙一"), worker("N1", "乙新"), worker("W2", "乙二")});
        });
    EXPECT_EQ(first.failure, std::nullopt);
    EXPECT_EQ(second.failure, std::nullopt);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_ao_info").toInt(), before + 1);
    EXPECT_EQ(scalar("SELECT string_agg(Info_id || '=' || Buyer, ',' ORDER BY Info_id) FROM fz_ao_info"),
              QStringLiteral("N1=乙新,W1=乙一,W2=乙二"));
}

// The archive list's save of W2 and W1, in the list's order, while a download holds W1: the save waits for
// the download and is then told that another desk changed the rows, which it compares with what it read;
// the download is stored and nobody is refused as a deadlock.
TEST_P(ArchiveWritersTest, TheArchiveListsSaveWaitsForADownloadOfTheSameWorkers) {
    using registration::GlInfoRules;
    Desk downloading, saving;
    QString listed; // the archive numbers in the list's order
    atOnce(
        downloading,
        [](db::Connection& cn) {
            download(cn, {worker("W2", "赵二"), worker("W1", "赵一")});
        },
        saving,
        [&](db::Connection& cn) {
            // The list is read and written back on the saving desk's connection; every person's address
            // is changed.
            services::ListWindowRules rules(cn, GlInfoRules::Config());
            std::unique_ptr<db::Recordset> list = rules.OpenList(db::Condition());
            QList<GlInfoRules::MarkedRow> marked;
            for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
                GlInfoRules::MarkedRow row;
                row.key = list->Text(QStringLiteral("UserId"));
                for (const GlInfoRules::Column& c : GlInfoRules::WrittenColumns())
                    row.cells.insert(QLatin1String(c.name), list->Text(QLatin1String(c.name)));
                row.cells.insert(QStringLiteral("Info_id"), list->Text(QStringLiteral("Info_id")));
                row.cells.insert(QStringLiteral("DZ"), QStringLiteral("新住址"));
                marked << row;
                listed += list->Text(QStringLiteral("Info_id"));
            }
            quint8 level = 0;
            GlInfoRules::Save(cn, *list, marked,
                              {QStringLiteral("10000001"), QStringLiteral("体检中心"), QStringLiteral("6385"),
                               QStringLiteral("系统管理员")},
                              level);
        });
    EXPECT_EQ(listed, QStringLiteral("W2W1"));
    EXPECT_EQ(downloading.failure, std::nullopt);
    ASSERT_TRUE(saving.failure.has_value());
    EXPECT_TRUE(saving.failure->contains(db::RowChangedText())) << saving.failure->toStdString();
    EXPECT_EQ(scalar("SELECT string_agg(Buyer, ',' ORDER BY Info_id) FROM fz_ao_info"),
              QStringLiteral("赵一,赵二"));
}

// The archive list's delete of W2 and W1, listed in the order they were stored, while a download holds W1:
// the delete holds the persons by archive number too, so it waits for the download without holding W2, and
// then deletes both; nobody is refused as a deadlock.
TEST_P(ArchiveWritersTest, TheArchiveListsDeleteWaitsForADownloadOfTheSameWorkers) {
    using registration::GlInfoRules;
    Desk downloading, deleting;
    QString listed;
    atOnce(
        downloading,
        [](db::Connection& cn) {
            download(cn, {worker("W2", "赵二"), worker("W1", "赵一")});
        },
        deleting,
        [&](db::Connection& cn) {
            services::ListWindowRules rules(cn, GlInfoRules::Config());
            std::unique_ptr<db::Recordset> list = rules.OpenList(db::Condition());
            QList<int> positions;
            for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
                positions << list->AbsolutePosition();
                listed += list->Text(QStringLiteral("Info_id"));
            }
            quint8 level = 0;
            rules.DeleteRecords(*list, positions, level);
        });
    EXPECT_EQ(listed, QStringLiteral("W2W1"));
    EXPECT_EQ(downloading.failure, std::nullopt);
    EXPECT_EQ(deleting.failure, std::nullopt);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_ao_info WHERE Info_id IN ('W1', 'W2')"), "0");
}

CHECK_ON_ENGINES(ArchiveWritersTest);

} // namespace
