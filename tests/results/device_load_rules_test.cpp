// The device import's list and download without a screen, on every server engine and with the device both
// a SQLite file and a PostgreSQL database: the bound date range and number filter, the first and the
// repeated download, two devices, a failure that leaves nothing, quotes stored as read, an examination
// without values, result entry's view showing the downloaded value, the numbers no order holds left out
// and told, a device that does not give what is read told in Chinese, and a desk's save that would hide a
// reading downloaded after its page was read refused.
#include "support/ClockSpan.h"
#include "support/CommitRelay.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "device_support.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckSaveRules.h"
#include "results/DeviceLoadRules.h"
#include "shell/Mdl_Main.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using results::DeviceLoadRules;
using Ticked = DeviceLoadRules::Ticked;

namespace {

// One device database of each kind the machine offers.
struct Device {
    std::unique_ptr<testdb::FreshDatabase> db;
    std::unique_ptr<db::Connection> cn;
};

std::vector<Device> devices(bool withView = true) {
    std::vector<Device> out;
    for (const std::string& engine : testdb::engines()) {
        Device d;
        d.db = std::make_unique<testdb::FreshDatabase>(engine);
        d.cn = d.db->connect();
        devicetest::createDevice(*d.cn, withView);
        out.push_back(std::move(d));
    }
    return out;
}

QStringList ids(db::Recordset& rs) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs.Text(QStringLiteral("check_id"));
    return out;
}

const DeviceLoadRules::Writer kFirst{QStringLiteral("6385"), QStringLiteral("系统管理员")};
const DeviceLoadRules::Writer kSecond{QStringLiteral("7001"), QStringLiteral("张护士")};

class DeviceLoadRulesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // The orders of the examinations the cases download.
        for (const char* id : {"1", "2", "3", "5", "6", "1001", "2601", "2701"})
            devicetest::order(cn(), QString::fromLatin1(id));
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        ServerDbTest::TearDown();
    }
    int count(const QString& table, const QString& device) {
        return cn()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE Device_id = ?"),
                    {device})
            .toInt();
    }
    // The stored values of one examination and device, "item=value/valueA" in item order.
    QStringList stored(const QString& check, const QString& device) {
        QStringList out;
        QSqlQuery q =
            cn().exec(QStringLiteral("SELECT item_id, item_name, item_value, item_valueA FROM "
                                     "fz_ch_Device_loadData_ledger WHERE Check_id = ? AND Device_id = ? "
                                     "ORDER BY item_id"),
                      {check, device});
        while (q.next())
            out << q.value(0).toString() + QStringLiteral(":") + q.value(1).toString() + QStringLiteral("=") +
                       q.value(2).toString() + QStringLiteral("/") + q.value(3).toString();
        return out;
    }
    bool load(db::Connection& device, const QString& id, const QList<Ticked>& rows,
              const DeviceLoadRules::Writer& w = kFirst, const QString& valuesSql = devicetest::kValuesSql) {
        stored_ = DeviceLoadRules::LoadDeviceData(nullptr, cn(), level_, device, id, valuesSql, rows, w);
        return stored_.has_value();
    }
    // The one message of a failed download.
    QString failure() {
        EXPECT_EQ(messages_.size(), 1u);
        return messages_.empty() ? QString() : messages_.back().text;
    }

    std::optional<DeviceLoadRules::Stored> stored_;

    quint8 level_ = 0;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(DeviceLoadRulesTest, TheListTakesBothEndsOfTheRangeAndTheTypedNumber) {
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        devicetest::exam(*d.cn, 1, QStringLiteral("前一天"), QStringLiteral("2026-03-01 23:59:59"));
        devicetest::exam(*d.cn, 2, QStringLiteral("第一天"), QStringLiteral("2026-03-02"));
        devicetest::exam(*d.cn, 3, QStringLiteral("第一天晚"), QStringLiteral("2026-03-02 18:00:00"));
        devicetest::exam(*d.cn, 4, QStringLiteral("最后一天"), QStringLiteral("2026-03-03 23:59:59"));
        devicetest::exam(*d.cn, 5, QStringLiteral("后一天"), QStringLiteral("2026-03-04"));
        devicetest::exam(*d.cn, -1, QStringLiteral("无号"), QStringLiteral("2026-03-02 08:00:00"));
        // The range 2026-03-02 to 2026-03-03: the day after the last day is the end, excluded.
        std::unique_ptr<db::Recordset> rs = DeviceLoadRules::OpenList(
            *d.cn, devicetest::kListSql, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-04"));
        rs->SetSort(QStringLiteral("check_Date"));
        EXPECT_EQ(ids(*rs), (QStringList{"2", "-1", "3", "4"}));
        struct Case {
            const char* typed;
            QStringList listed;
        };
        const Case cases[] = {{"", {"2", "-1", "3", "4"}},
                              {"  ", {"2", "-1", "3", "4"}},
                              {" 3 ", {"3"}},
                              {"7", {}},
                              {"abc", {}},
                              {"3' OR 1=1", {}},
                              {"-1", {"-1"}}};
        for (const Case& c : cases) {
            rs->SetFilter(DeviceLoadRules::ListFilter(QString::fromUtf8(c.typed)));
            EXPECT_EQ(ids(*rs), c.listed) << c.typed;
        }
    }
}

TEST_P(DeviceLoadRulesTest, TheDeviceRowsComeWithoutAPassword) {
    devicetest::deviceRow(cn(), 7, QStringLiteral("生化"), QStringLiteral("/x"), QStringLiteral("a.db"));
    std::unique_ptr<db::Recordset> rs = DeviceLoadRules::OpenDevices(cn());
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("ServerPassword")), -1);
    EXPECT_EQ(rs->FieldName(0), QStringLiteral("a_name"));
    EXPECT_EQ(rs->FieldName(1), QStringLiteral("a_id"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Text(QStringLiteral("SqlStringLedger")), devicetest::kValuesSql);
}

TEST_P(DeviceLoadRulesTest, AFirstAndARepeatedDownloadLeaveOneHeaderWithTheLastReading) {
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QStringLiteral("3") + QString::fromStdString(d.db->engine()).left(1);
        devicetest::value(*d.cn, 1001, QStringLiteral("10000005"), QStringLiteral("心率"),
                          QStringLiteral("72"));
        devicetest::value(*d.cn, 1001, QStringLiteral("10000002"), QStringLiteral("血压"),
                          QStringLiteral("120/80"), QStringLiteral("mmHg"));
        const QList<Ticked> first{{QStringLiteral("1001"), QStringLiteral("2026-03-02 08:00:00"),
                                   QStringLiteral("张三"), QStringLiteral("空腹"), QStringLiteral("王医生")},
                                  {QString(), QStringLiteral("2026-03-02"), QStringLiteral("无号"), {}, {}}};
        testdb::ClockSpan span;
        span.from = db::SaveTime(cn());
        ASSERT_TRUE(load(*d.cn, dev, first));
        span.to = db::SaveTime(cn());
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 1)
            << "a row without a number is skipped";
        EXPECT_EQ(stored(QStringLiteral("1001"), dev),
                  (QStringList{"10000002:血压=120/80/mmHg", "10000005:心率=72/"}));
        QSqlQuery h = cn().exec(QStringLiteral("SELECT check_Date, Check_Name, check_Other, check_Doctor, "
                                               "payout_oper_id, payout_oper, payout_time, poison_id FROM "
                                               "fz_ch_Device_LoadData WHERE Device_id = ?"),
                                {dev});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString(), "2026-03-02 08:00:00");
        EXPECT_EQ(h.value(1).toString(), "张三");
        EXPECT_EQ(h.value(2).toString(), "空腹");
        EXPECT_EQ(h.value(3).toString(), "王医生");
        EXPECT_EQ(h.value(4).toString(), "6385");
        EXPECT_EQ(h.value(5).toString(), "系统管理员");
        EXPECT_TRUE(span.spans(h.value(6).toString())); // the server's clock, read in the download
        EXPECT_EQ(h.value(7).toString(), "");
        EXPECT_FALSE(h.value(7).isNull());

        // The device measured again: the second download takes the new texts, user, time and values.
        d.cn->Execute(QStringLiteral("DELETE FROM dev_value"));
        devicetest::value(*d.cn, 1001, QStringLiteral("10000005"), QStringLiteral("心率"),
                          QStringLiteral("80"));
        const QList<Ticked> second{{QStringLiteral("1001"), QStringLiteral("2026-03-02 10:00:00"),
                                    QStringLiteral("张三丰"), QStringLiteral(""), QStringLiteral("陈医生")}};
        span.from = db::SaveTime(cn());
        ASSERT_TRUE(load(*d.cn, dev, second, kSecond));
        span.to = db::SaveTime(cn());
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 1);
        EXPECT_EQ(stored(QStringLiteral("1001"), dev), (QStringList{"10000005:心率=80/"}));
        h = cn().exec(
            QStringLiteral("SELECT Check_Name, check_Doctor, payout_oper_id, payout_oper, payout_time "
                           "FROM fz_ch_Device_LoadData WHERE Device_id = ?"),
            {dev});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString(), "张三丰");
        EXPECT_EQ(h.value(1).toString(), "陈医生");
        EXPECT_EQ(h.value(2).toString(), "7001");
        EXPECT_EQ(h.value(3).toString(), "张护士");
        EXPECT_TRUE(span.spans(h.value(4).toString()));
        EXPECT_TRUE(messages_.empty());
    }
}

// An examination downloaded before whose device view gives no values now keeps what the earlier download
// stored (header and values) and is named with those that came without values; the other examinations of
// the download are stored as usual.
TEST_P(DeviceLoadRulesTest, ARepeatedDownloadWithoutValuesKeepsTheEarlierReading) {
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QStringLiteral("r") + QString::fromStdString(d.db->engine()).left(1);
        devicetest::value(*d.cn, 1001, QStringLiteral("10000005"), QStringLiteral("心率"),
                          QStringLiteral("72"));
        // 3 was downloaded before without values.
        ASSERT_TRUE(load(*d.cn, dev,
                         {{QStringLiteral("1001"), {}, QStringLiteral("张三"), {}, {}},
                          {QStringLiteral("3"), {}, QStringLiteral("丙"), {}, {}}}));
        // The device's reading of 1001 is gone; 2601 is measured for the first time.
        d.cn->Execute(QStringLiteral("DELETE FROM dev_value"));
        devicetest::value(*d.cn, 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                          QStringLiteral("66"));
        const QList<Ticked> rows{{QStringLiteral("1001"), {}, QStringLiteral("张三丰"), {}, {}},
                                 {QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}},
                                 {QStringLiteral("3"), {}, QStringLiteral("丙丁"), {}, {}}};
        ASSERT_TRUE(load(*d.cn, dev, rows, kSecond));
        EXPECT_EQ(stored(QStringLiteral("1001"), dev), QStringList{QStringLiteral("10000005:心率=72/")});
        QSqlQuery h = cn().exec(QStringLiteral("SELECT Check_Name, payout_oper_id FROM fz_ch_Device_LoadData "
                                               "WHERE Check_id = '1001' AND Device_id = ?"),
                                {dev});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString(), "张三") << "the earlier header keeps its texts";
        EXPECT_EQ(h.value(1).toString(), "6385");
        EXPECT_EQ(stored(QStringLiteral("2601"), dev), QStringList{QStringLiteral("10000005:心率=66/")});
        EXPECT_EQ(stored_->stored, 1);
        EXPECT_EQ(stored_->empty, QStringList{QStringLiteral("3")}) << "no values before, none now";
        EXPECT_EQ(cn().Scalar(QStringLiteral(
                                  "SELECT Check_Name FROM fz_ch_Device_LoadData WHERE Check_id = '3' AND "
                                  "Device_id = ?"),
                              {dev})
                      .toString(),
                  "丙");
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 3);
        EXPECT_EQ(stored_->kept, QStringList{QStringLiteral("1001")});
        EXPECT_FALSE(stored_->Complete());
        EXPECT_TRUE(DeviceLoadRules::DoneText(*stored_).contains(
            QStringLiteral("下列体检号在设备中没有读到检查数值，结果录入中仍是上次下载的设备数据：1001。")));
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_P(DeviceLoadRulesTest, OneNumberFromTwoDevicesIsStoredTwiceApart) {
    std::vector<Device> ds = devices();
    ds.push_back(std::move(devices().front()));
    int n = 0;
    for (Device& d : ds) {
        const QString dev = QString::number(++n);
        devicetest::value(*d.cn, 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                          QString::number(60 + n));
        ASSERT_TRUE(load(*d.cn, dev, {{QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}}}));
    }
    for (int i = 1; i <= n; ++i)
        EXPECT_EQ(stored(QStringLiteral("2601"), QString::number(i)),
                  QStringList{QStringLiteral("10000005:心率=%1/").arg(60 + i)});
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_Device_LoadData WHERE Check_id = '2601'"))
            .toInt(),
        n);
}

TEST_P(DeviceLoadRulesTest, AFailureOnTheThirdRowLeavesNothing) {
    // The third examination was downloaded before; this device offers no view for a repeated reading.
    for (Device& d : devices(false)) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QStringLiteral("9");
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_Device_LoadData"));
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_Device_loadData_ledger"));
        for (int id : {1, 2, 3})
            devicetest::value(*d.cn, id, QStringLiteral("10000005"), QStringLiteral("心率"),
                              QStringLiteral("70"));
        ASSERT_TRUE(load(*d.cn, dev, {{QStringLiteral("3"), {}, {}, {}, {}}}));
        messages_.clear();
        const QList<Ticked> rows{{QStringLiteral("1"), {}, QStringLiteral("甲"), {}, {}},
                                 {QStringLiteral("2"), {}, QStringLiteral("乙"), {}, {}},
                                 {QStringLiteral("3"), {}, QStringLiteral("丙"), {}, {}}};
        EXPECT_FALSE(load(*d.cn, dev, rows, kSecond));
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(cn().TransLevel(), 0);
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 1);
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_loadData_ledger"), dev), 1);
        EXPECT_TRUE(stored(QStringLiteral("1"), dev).isEmpty());
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT payout_oper FROM fz_ch_Device_LoadData")).toString(),
                  "系统管理员")
            << "the earlier header keeps its texts";
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    }
}

TEST_P(DeviceLoadRulesTest, QuotesAreStoredAsReadAndAnExaminationWithoutValuesGetsItsHeader) {
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QString::fromStdString(d.db->engine()).left(2);
        devicetest::value(*d.cn, 5, QStringLiteral("I'1"), QStringLiteral("O'Brien"),
                          QStringLiteral("5' 3\""), QStringLiteral("'; DROP TABLE x; --"));
        const QList<Ticked> rows{
            {QStringLiteral("5"), QStringLiteral("2026-03-02"), QStringLiteral("O'Neil"),
             QStringLiteral("it's"), QStringLiteral("D'Arcy")},
            {QStringLiteral("6"), QStringLiteral("2026-03-02"), QStringLiteral("空"), {}, {}}};
        ASSERT_TRUE(load(*d.cn, dev, rows));
        EXPECT_EQ(stored(QStringLiteral("5"), dev),
                  QStringList{QStringLiteral("I'1:O'Brien=5' 3\"/'; DROP TABLE x; --")});
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT Check_Name FROM fz_ch_Device_LoadData WHERE Check_id = '5' "
                                       "AND Device_id = ?"),
                        {dev})
                .toString(),
            "O'Neil");
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 2);
        EXPECT_TRUE(stored(QStringLiteral("6"), dev).isEmpty());
        EXPECT_EQ(stored_->stored, 1) << "a header without values is not counted as stored";
        EXPECT_EQ(stored_->empty, QStringList{QStringLiteral("6")});
    }
}

// A download of more examinations than one statement takes: headers and values go several to a statement,
// and what is stored and told is what each examination alone would give, across the boundary: new and
// repeated examinations mixed, numbers no order holds, a number ticked twice, quotes, and examinations
// without values, new or keeping an earlier reading.
TEST_P(DeviceLoadRulesTest, ADownloadAcrossStatementsStoresAndTellsAsEachExaminationAlone) {
    Device d = std::move(devices().front());
    const QString dev = QStringLiteral("8");
    const int n = cn().dialect().rowsPerStatement(1) + 2;
    const auto number = [](int i) { return QString::number(5000 + i); };
    const auto ordered = [](int i) { return i % 7 != 3; };
    const auto before = [&](int i) { return i % 3 == 0 && ordered(i); };
    const auto hadValues = [](int i) { return i % 5 != 0; };
    const auto hasValues = [](int i) { return i % 11 != 5; };
    QList<QVariantList> orders;
    for (int i = 0; i < n; ++i)
        if (ordered(i)) orders << QVariantList{number(i), QStringLiteral("受检者")};
    cn().InsertRows(QStringLiteral("fz_med_out"), {QStringLiteral("out_id"), QStringLiteral("Buyer")},
                    orders);
    const QStringList valueColumns{QStringLiteral("Check_id"), QStringLiteral("Item_Id"),
                                   QStringLiteral("Item_Name"), QStringLiteral("item_value"),
                                   QStringLiteral("item_valuea")};
    const auto deviceValues = [&](const std::function<QList<QVariantList>(int)>& of) {
        d.cn->Execute(QStringLiteral("DELETE FROM dev_value"));
        QList<QVariantList> rows;
        for (int i = 0; i < n; ++i)
            rows += of(i);
        d.cn->InsertRows(QStringLiteral("dev_value"), valueColumns, rows);
    };
    const auto ticked = [&](const QString& prefix, const std::function<bool(int)>& which) {
        QList<Ticked> rows;
        for (int i = 0; i < n; ++i)
            if (which(i))
                rows.push_back({number(i), QStringLiteral("2026-03-02"), prefix + number(i),
                                QStringLiteral("它's"), QStringLiteral("王医生")});
        return rows;
    };
    // The earlier download: every third examination, some of them without values.
    deviceValues([&](int i) {
        QList<QVariantList> rows;
        if (i % 3 == 0 && hadValues(i))
            rows << QVariantList{5000 + i, QStringLiteral("I1"), QStringLiteral("旧"), QStringLiteral("old"),
                                 QStringLiteral("")};
        return rows;
    });
    ASSERT_TRUE(load(*d.cn, dev, ticked(QStringLiteral("旧"), [](int i) { return i % 3 == 0; })));
    // The device measured again: two values each, with quotes, save for a few examinations.
    deviceValues([&](int i) {
        QList<QVariantList> rows;
        if (hasValues(i))
            rows << QVariantList{5000 + i, QStringLiteral("I2"), QStringLiteral("O'Brien"),
                                 QStringLiteral("5' 3\"") + number(i), QStringLiteral("'; --")}
                 << QVariantList{5000 + i, QStringLiteral("I1"), QStringLiteral("心率"), number(i),
                                 QStringLiteral("")};
        return rows;
    });
    QList<Ticked> all = ticked(QStringLiteral("新"), [](int) { return true; });
    all.insert(n / 2, all.front()); // ticked twice
    all.insert(1, {QStringLiteral(""), {}, QStringLiteral("无号"), {}, {}});
    messages_.clear();
    ASSERT_TRUE(load(*d.cn, dev, all, kSecond));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(level_, 0);

    DeviceLoadRules::Stored told;
    QStringList headers, values;
    for (int i = 0; i < n; ++i) {
        if (!ordered(i)) {
            told.unordered << number(i);
            continue;
        }
        const bool replaced = hasValues(i);
        const bool earlier = before(i) && hadValues(i);
        if (!hasValues(i))
            (before(i) ? (earlier ? told.kept : told.empty) : told.empty) << number(i);
        else
            ++told.stored;
        const bool taken = replaced || !before(i);
        headers << number(i) + (taken ? QStringLiteral(":新") : QStringLiteral(":旧")) + number(i) +
                       (taken ? QStringLiteral("/7001") : QStringLiteral("/6385"));
        if (replaced) {
            values << number(i) + QStringLiteral(":I1=") + number(i) + u'/';
            values << number(i) + QStringLiteral(":I2=5' 3\"") + number(i) + QStringLiteral("/'; --");
        } else if (earlier)
            values << number(i) + QStringLiteral(":I1=old/");
    }
    EXPECT_EQ(stored_->stored, told.stored);
    EXPECT_EQ(stored_->unordered, told.unordered);
    EXPECT_EQ(stored_->empty, told.empty);
    EXPECT_EQ(stored_->kept, told.kept);
    QStringList readHeaders, readValues;
    QSqlQuery h =
        cn().exec(QStringLiteral("SELECT Check_id, Check_Name, payout_oper_id FROM fz_ch_Device_LoadData "
                                 "WHERE Device_id = ? ORDER BY Check_id"),
                  {dev});
    while (h.next())
        readHeaders << h.value(0).toString() + u':' + h.value(1).toString() + u'/' + h.value(2).toString();
    EXPECT_EQ(readHeaders, headers);
    QSqlQuery v =
        cn().exec(QStringLiteral("SELECT Check_id, item_id, item_value, item_valueA FROM "
                                 "fz_ch_Device_loadData_ledger WHERE Device_id = ? ORDER BY Check_id, "
                                 "item_id"),
                  {dev});
    while (v.next())
        readValues << v.value(0).toString() + u':' + v.value(1).toString() + u'=' + v.value(2).toString() +
                          u'/' + v.value(3).toString();
    EXPECT_EQ(readValues, values);
    // The values of this download are numbered in the order ticked and read.
    QStringList numbered;
    QSqlQuery o = cn().exec(QStringLiteral("SELECT Check_id, item_id FROM fz_ch_Device_loadData_ledger WHERE "
                                           "Device_id = ? AND item_value <> 'old' ORDER BY UserId"),
                            {dev});
    while (o.next())
        numbered << o.value(0).toString() + u':' + o.value(1).toString();
    QStringList inOrder;
    for (int i = 0; i < n; ++i)
        if (ordered(i) && hasValues(i))
            inOrder << number(i) + QStringLiteral(":I2") << number(i) + QStringLiteral(":I1");
    EXPECT_EQ(numbered, inOrder);
}

TEST_P(DeviceLoadRulesTest, NothingTickedCommitsAnEmptyDownload) {
    Device d = std::move(devices().front());
    EXPECT_TRUE(load(*d.cn, QStringLiteral("1"), {}));
    EXPECT_EQ(level_, 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(DeviceLoadRulesTest, OneHeaderPerExaminationAndDeviceEvenFromTwoWorkstations) {
    const QString insert =
        QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id) VALUES (?, ?)");
    cn().Execute(insert, {QStringLiteral("1"), QStringLiteral("1001")});
    EXPECT_THROW(cn().Execute(insert, {QStringLiteral("1"), QStringLiteral("1001")}), db::Error);
    cn().Execute(insert, {QStringLiteral("2"), QStringLiteral("1001")});
}

TEST_P(DeviceLoadRulesTest, ResultEntryShowsTheDownloadedValue) {
    Device d = std::move(devices().front());
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, "
                                "check_flag) VALUES ('C1', '2701', '10000005', '', '0')"));
    devicetest::value(*d.cn, 2701, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("66"),
                      QStringLiteral("次/分"));
    ASSERT_TRUE(
        load(*d.cn, QStringLiteral("1"), {{QStringLiteral("2701"), {}, QStringLiteral("某人"), {}, {}}}));
    QSqlQuery q = cn().exec(QStringLiteral("SELECT D_item_value, D_item_valueA FROM "
                                           "fz_ch_view_CheckTable_Ledger_Device WHERE out_id = '2701'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "66");
    EXPECT_EQ(q.value(1).toString(), "次/分");
}

// A download and a desk on one line: the desk's page, read before a download brought a reading, is refused
// the save that would hide it; read again, its value is stored, and a later download leaves the line the
// desk has done as the desk saved it. The download holds the examination record as a desk's save does.
TEST_P(DeviceLoadRulesTest, ADeskSaveNeverHidesAReadingDownloadedAfterItsPageWasRead) {
    using Save = results::CheckSaveRules;
    Device d = std::move(devices().front());
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id) VALUES ('K1')"));
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_Over) VALUES ('C1', '2701', '0')"));
    const QVariant heart = cn().Scalar(QStringLiteral(
        "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) VALUES ('C1', '2701', "
        "'10000005') RETURNING UserId"));
    auto line = [&](const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_view_CheckTable_Ledger_Device WHERE UserId = ?")
                        .arg(QLatin1String(column)),
                    {heart})
            .toString();
    };
    // The desk's save of the line with what its page read of it; the refusal's text, empty when stored.
    auto desk = [&](const QString& value, const QString& memo, const Save::LineRead& read) {
        Save::KsSave s;
        s.outId = QStringLiteral("2701"), s.checkId = QStringLiteral("C1"), s.officeId = QStringLiteral("K1");
        s.operId = QStringLiteral("D1"), s.operName = QStringLiteral("医生");
        s.lines = {
            {heart, QStringLiteral("10000005"), value, memo, 1, 0, 0, 0, QStringLiteral("心率"), read}};
        try {
            quint8 level = 0;
            shell::InTransaction(cn(), level, [&] { Save::SaveKsResult(cn(), s, {}); });
        } catch (const Save::Changed& e) {
            return e.Text();
        }
        return QString();
    };
    const QList<Ticked> rows{{QStringLiteral("2701"), {}, QStringLiteral("某人"), {}, {}}};

    // Read empty; a download brings 66; the desk's 72 would hide it unseen.
    devicetest::value(*d.cn, 2701, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("66"));
    ASSERT_TRUE(load(*d.cn, QStringLiteral("1"), rows));
    EXPECT_TRUE(
        desk(QStringLiteral("72"), {}, {})
            .startsWith(QStringLiteral("检查项目“心率”的结果在本页读出之后又从设备下载了新的数据，这次保存"
                                       "没有存入任何数据。")));
    EXPECT_TRUE(line("item_value").isEmpty());
    EXPECT_EQ(line("D_item_value"), u"66");

    // Read again with the reading shown: stored, done.
    EXPECT_TRUE(desk(QStringLiteral("72"), {}, {{}, {}, {}, {}, QStringLiteral("66")}).isEmpty());
    EXPECT_EQ(line("item_value"), u"72");
    EXPECT_EQ(line("check_flag"), u"1");

    // The device measures again: the download stores its reading and leaves the desk's line as saved, and a
    // page that read the line done saves over it without regard to the reading.
    d.cn->Execute(QStringLiteral("DELETE FROM dev_value"));
    devicetest::value(*d.cn, 2701, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("80"));
    ASSERT_TRUE(load(*d.cn, QStringLiteral("1"), rows));
    EXPECT_EQ(line("D_item_value"), u"80");
    EXPECT_EQ(line("item_value"), u"72");
    EXPECT_EQ(line("check_flag"), u"1");
    const Save::LineRead done{
        QStringLiteral("72"), {}, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("66")};
    EXPECT_TRUE(desk(QStringLiteral("72"), QStringLiteral("复查"), done).isEmpty());
    EXPECT_EQ(line("value_memo"), u"复查");

    // Until its commit a download holds the record a desk's save takes first.
    if (db_->isPostgres()) {
        cn().BeginTrans();
        ASSERT_TRUE(load(*d.cn, QStringLiteral("1"), rows));
        EXPECT_THROW(db_->connect()->Execute(QStringLiteral(
                         "SELECT out_id FROM fz_ch_CheckTable WHERE out_id = '2701' FOR UPDATE NOWAIT")),
                     db::Error);
        cn().RollbackTrans();
    }
}

TEST_P(DeviceLoadRulesTest, ANumberNoOrderHoldsIsNotStoredAndIsTold) {
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QString::fromStdString(d.db->engine()).left(3);
        for (int id : {2601, 9101, 9102})
            devicetest::value(*d.cn, id, QStringLiteral("10000005"), QStringLiteral("心率"),
                              QString::number(id % 100));
        const QList<Ticked> rows{{QStringLiteral("9102"), {}, QStringLiteral("孙敏"), {}, {}},
                                 {QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}},
                                 {QStringLiteral("9101"), {}, QStringLiteral("刘洋"), {}, {}},
                                 {QStringLiteral("9102"), {}, QStringLiteral("孙敏"), {}, {}},
                                 {QStringLiteral("2601 "), {}, QStringLiteral("空格"), {}, {}},
                                 {QString(), {}, QStringLiteral("无号"), {}, {}}};
        ASSERT_TRUE(load(*d.cn, dev, rows));
        EXPECT_EQ(stored_->stored, 1) << "2601 with a blank after it is the same examination, read once";
        EXPECT_EQ(stored_->unordered, (QStringList{"9102", "9101"})) << "each once, in the grid's order";
        EXPECT_TRUE(stored_->empty.isEmpty());
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 1);
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_loadData_ledger"), dev), 1);
        EXPECT_EQ(stored(QStringLiteral("2601"), dev), QStringList{QStringLiteral("10000005:心率=1/")});
        EXPECT_EQ(
            DeviceLoadRules::DoneText(*stored_),
            QStringLiteral("数据下载完成，已存入 1 个体检号的检查数据。\n\r下列体检号没有体检登记，它们的"
                           "检查数据没有存入：9102、9101。\n\r请在设备上核对这些体检号；体检登记"
                           "之后再下载它们的检查数据。"));
    }
    // An order registered later under one of those numbers is offered no other person's reading.
    devicetest::order(cn(), QStringLiteral("9101"));
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, "
                                "check_flag) VALUES ('C9', '9101', '10000005', '', '0')"));
    EXPECT_TRUE(cn().Scalar(QStringLiteral("SELECT D_item_value FROM fz_ch_view_CheckTable_Ledger_Device "
                                           "WHERE out_id = '9101'"))
                    .isNull());
}

// Another desk deletes the order while a download of its number runs: the download holds the order, so it
// waits for that commit and then leaves the reading out, naming the number, instead of storing it under an
// order that is gone. On PostgreSQL the deleting desk commits only once the download waits on its lock; on
// SQLite the download waits on the write lock.
TEST_P(DeviceLoadRulesTest, AnOrderDeletedDuringTheDownloadLeavesItsReadingOut) {
    testdb::FreshDatabase deviceDb("sqlite");
    devicetest::createDevice(*deviceDb.connect());
    devicetest::value(*deviceDb.connect(), 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                      QStringLiteral("72"));
    ASSERT_EQ(cn().BeginTrans(), 1);
    cn().Execute(QStringLiteral("DELETE FROM fz_med_out WHERE out_id = '2601'"));
    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    DeviceLoadRules::Stored result;
    std::thread other([&] {
        auto server = db_->connect();
        auto device = deviceDb.connect();
        if (db_->isPostgres()) pid = server->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        quint8 level = 0;
        result =
            DeviceLoadRules::Store(*server, level, *device, QStringLiteral("1"), devicetest::kValuesSql,
                                   {{QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}}}, kFirst);
        done = true;
    });
    while (db_->isPostgres() && !done &&
           !(pid != 0 &&
             cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                         {qlonglong(pid)})
                     .toLongLong() > 0))
        testdb::Pause();
    cn().CommitTrans();
    other.join();
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(result.unordered, QStringList{QStringLiteral("2601")});
    EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), QStringLiteral("1")), 0);
}

// A session whose user another desk deleted since the login stores no reading.
TEST_P(DeviceLoadRulesTest, ASessionWhoseUserWasDeletedStoresNoReading) {
    testdb::FreshDatabase deviceDb("sqlite");
    devicetest::createDevice(*deviceDb.connect());
    devicetest::value(*deviceDb.connect(), 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                      QStringLiteral("72"));
    testsession::LogIn801(cn());
    testsession::Delete801(*db_->connect());
    auto device = deviceDb.connect();
    testsession::ExpectRefusedAsDeleted([&] {
        DeviceLoadRules::Store(cn(), level_, *device, QStringLiteral("1"), devicetest::kValuesSql,
                               {{QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}}}, kFirst);
    });
    shell::App().SysManId.clear();
    shell::App().SysManName.clear();
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), QStringLiteral("1")), 0);
    EXPECT_EQ(count(QStringLiteral("fz_ch_Device_loadData_ledger"), QStringLiteral("1")), 0);
}

TEST_P(DeviceLoadRulesTest, TheDoneTextSaysWhatWasLeftOut) {
    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many << QString::number(9000 + i);
    struct Case {
        DeviceLoadRules::Stored stored;
        QString text;
    };
    const QString advice = QStringLiteral("\n\r请在设备上核对这些体检号；体检登记之后再下载它们的检查数据。");
    const QString empty =
        QStringLiteral("下列体检号在设备中没有读到检查数值，结果录入中没有它们的设备数据：%1。\n\r请在设备上"
                       "核对这些体检号的检查已经完成并保存，再下载一次。");
    const Case cases[] = {
        {{0, {}}, QStringLiteral("数据下载完成")},
        {{3, {}}, QStringLiteral("数据下载完成")},
        {{0, {QStringLiteral("9101")}},
         QStringLiteral("下列体检号没有体检登记，它们的检查数据没有存入：9101。") + advice},
        {{2, many},
         QStringLiteral(
             "数据下载完成，已存入 2 个体检号的检查数据。\n\r下列体检号没有体检登记，它们的检查数据"
             "没有存入：") +
             many.mid(0, 20).join(QStringLiteral("、")) + QStringLiteral(" 等 25 个。") + advice},
        {{0, {}, {QStringLiteral("2601")}}, empty.arg(QStringLiteral("2601"))},
        {{3, {}, {QStringLiteral("2601"), QStringLiteral("2602")}},
         QStringLiteral("数据下载完成，已存入 3 个体检号的检查数据。\n\r") +
             empty.arg(QStringLiteral("2601、2602"))},
        {{0, {}, {}, {QStringLiteral("1001")}},
         QStringLiteral("下列体检号在设备中没有读到检查数值，结果录入中仍是上次下载的设备数据：1001。\n\r请在"
                        "设备上核对这些体检号的检查已经完成并保存，再下载一次。")},
        {{1, {}, {QStringLiteral("2601")}, {QStringLiteral("1001")}},
         QStringLiteral(
             "数据下载完成，已存入 1 个体检号的检查数据。\n\r下列体检号在设备中没有读到检查数值，"
             "结果录入中没有它们的设备数据：2601。\n\r下列体检号在设备中没有读到检查数值，结果录入中"
             "仍是上次下载的设备数据：1001。\n\r请在设备上核对这些体检号的检查已经完成并保存，"
             "再下载一次。")},
        {{1, {QStringLiteral("9101")}, {QStringLiteral("2601")}},
         QStringLiteral(
             "数据下载完成，已存入 1 个体检号的检查数据。\n\r下列体检号没有体检登记，它们的检查数据"
             "没有存入：9101。") +
             advice + QStringLiteral("\n\r") + empty.arg(QStringLiteral("2601"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceLoadRules::DoneText(c.stored), c.text) << c.stored.stored;
}

TEST_P(DeviceLoadRulesTest, ADeviceThatDoesNotGiveWhatIsReadIsToldInChinese) {
    const QString mismatch = QStringLiteral("设备的数据库或它的设置与程序读取的不一致");
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        devicetest::value(*d.cn, 1001, QStringLiteral("10000005"), QStringLiteral("心率"),
                          QStringLiteral("72"));
        // The list: a table or a column the device lacks.
        d.cn->Execute(QStringLiteral("CREATE TABLE old_check (check_id INTEGER, check_Name VARCHAR(50), "
                                     "check_Date VARCHAR(19), check_Other VARCHAR(100))"));
        for (const char* sql :
             {"SELECT check_id, check_Name, check_Date, check_Doctor, check_Other FROM nope",
              "SELECT check_id, check_Name, check_Date, check_Doctor, check_Other FROM old_check"}) {
            try {
                DeviceLoadRules::OpenList(*d.cn, QString::fromLatin1(sql), QStringLiteral("2026-03-01"),
                                          QStringLiteral("2026-03-02"));
                ADD_FAILURE() << sql;
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.Description.startsWith(mismatch + QStringLiteral("，读不出检查列表。")))
                    << e.Description.toStdString();
                EXPECT_TRUE(e.Description.contains(QStringLiteral("check_Doctor、check_Other")));
                EXPECT_GT(e.Description.indexOf(u'\n', e.Description.indexOf(QStringLiteral("这几列。"))), 0)
                    << "the engine's reason follows";
            }
        }
        // A values statement without a column the download reads: nothing stored, the number named.
        messages_.clear();
        const QList<Ticked> rows{{QStringLiteral("1001"), {}, QStringLiteral("张三"), {}, {}}};
        EXPECT_FALSE(load(*d.cn, QStringLiteral("8"), rows, kFirst,
                          QStringLiteral("SELECT Check_id, Item_Id, Item_Name, item_value FROM dev_value")));
        QString text = failure();
        EXPECT_TRUE(text.startsWith(QStringLiteral("存储失败！\n\r")));
        EXPECT_TRUE(
            text.contains(mismatch + QStringLiteral("，读不出体检号 1001 的检查数值，本次下载没有存入。")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\n查询结果中没有“item_valuea”这一栏，这次操作没有完成。请检查查询语句的设置，"
                           "或与系统管理员联系。")));
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), QStringLiteral("8")), 0);
        EXPECT_EQ(level_, 0);
    }
    // A repeated download from a device without the view names the view.
    for (Device& d : devices(false)) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QStringLiteral("v") + QString::fromStdString(d.db->engine()).left(1);
        const QList<Ticked> rows{{QStringLiteral("1001"), {}, QStringLiteral("张三"), {}, {}}};
        ASSERT_TRUE(load(*d.cn, dev, rows));
        messages_.clear();
        EXPECT_FALSE(load(*d.cn, dev, rows));
        const QString text = failure();
        EXPECT_TRUE(text.contains(QStringLiteral("读不出体检号 1001 再次下载的检查数值")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("View_check_ledger")));
    }
}

TEST_P(DeviceLoadRulesTest, AFileThatIsNoDatabaseIsToldAsTheDevicesDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    db::Connection device;
    device.Open(db::ConnectParams::sqliteFile(path));
    try {
        DeviceLoadRules::OpenList(device, devicetest::kListSql, QStringLiteral("2026-03-01"),
                                  QStringLiteral("2026-03-02"));
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("设备的数据库或它的设置与程序读取的不一致")))
            << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("file is not a database")));
    }
}

TEST_P(DeviceLoadRulesTest, AFailureTheSettingsCannotCauseIsNotToldAsAMismatch) {
    enum Told { Mismatch, NoAnswer, Busy };
    struct Case {
        int number;
        const char* native;
        Told told;
        bool reasonShown; // a wait given up or a file fault is told in Chinese alone
    };
    const Case cases[] = {
        {1, "1", Mismatch, true},                       // no such table or column
        {26, "26", Mismatch, true},                     // not a database
        {db::ErrCommand, "42P01", Mismatch, true},      // undefined table
        {db::ErrCommand, "42703", Mismatch, true},      // undefined column
        {db::ErrItemNotFound, "", Mismatch, true},      // a field the statement does not give
        {db::ErrCommand, "08006", NoAnswer, true},      // connection lost
        {db::ErrCommand, "57014", NoAnswer, false},     // cancelled by the time-out
        {5, "5", Busy, false},                          // busy
        {10, "778", NoAnswer, false},                   // a file that cannot be read or written
        {14, "14", Mismatch, false},                    // a file that cannot be opened
        {db::ErrClosed, "", NoAnswer, true},            // the device connection closed
        {db::ErrServerUnreachable, "", NoAnswer, true}, // not reached
    };
    for (const Case& c : cases) {
        const db::Error told = DeviceLoadRules::DeviceText(
            db::Error(c.number, QStringLiteral("reason"), QStringLiteral("x"), QString::fromLatin1(c.native)),
            DeviceLoadRules::Reading::Values, QStringLiteral("1001"));
        EXPECT_EQ(told.Description.startsWith(QStringLiteral("设备的数据库或它的设置与程序读取的不一致")),
                  c.told == Mismatch)
            << c.native << " " << c.number;
        EXPECT_EQ(told.Description.contains(QStringLiteral("没有正常应答")), c.told == NoAnswer) << c.native;
        EXPECT_EQ(told.Description.startsWith(QStringLiteral("设备的数据库正被设备的程序占用（锁定）")),
                  c.told == Busy)
            << c.native;
        EXPECT_EQ(told.Description.contains(QStringLiteral("reason")), c.reasonShown) << c.native;
        EXPECT_EQ(told.Description.contains(QStringLiteral("数据库文件")),
                  QByteArray(c.native) == "778" || QByteArray(c.native) == "14")
            << c.native;
        EXPECT_EQ(told.Number, c.number);
    }
}

// The connection to a device database lost while the download reads it, the device out of reach since, is
// told as a lost connection to the device with what became of the download (nothing stored) and what to do,
// never as settings that do not match nor in words about the server.
TEST_P(DeviceLoadRulesTest, ADeviceConnectionLostDuringTheDownloadIsToldAsSuchAndNothingIsStored) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a device file has no connection to lose";
    testdb::FreshDatabase deviceDb("postgres");
    devicetest::createDevice(*deviceDb.connect());
    devicetest::value(*deviceDb.connect(), 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                      QStringLiteral("72"));
    // The device reached through a relay that refuses it from the loss on, as a device gone from the network.
    testdb::CommitRelay relay(deviceDb.serverHost(), deviceDb.serverPort());
    std::unique_ptr<db::Connection> device = deviceDb.connectThrough(relay.port());
    device->Scalar(QStringLiteral("SELECT COUNT(*) FROM dev_value"));
    relay.refuseConnections(true);
    deviceDb.endConnection(*device);
    EXPECT_FALSE(
        load(*device, QStringLiteral("1"), {{QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}}}));
    const QString told = failure();
    EXPECT_TRUE(
        told.contains(QStringLiteral("读取设备中体检号 2601 的检查数值时与设备的数据库的连接断开了，"
                                     "本次下载的数据都没有存入。\n\r请检查网络是否连通、设备的数据库是否"
                                     "在运行")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("不一致"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("服务器"))) << told.toStdString();
    EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), QStringLiteral("1")), 0);
    EXPECT_EQ(count(QStringLiteral("fz_ch_Device_loadData_ledger"), QStringLiteral("1")), 0);
    EXPECT_EQ(level_, 0);
}

// The device is read before the server's transaction opens, so that no server transaction waits on a device
// (the server ends a session idle in its transaction for long). The device's statement records what the
// server's session was doing while the device was read.
TEST_P(DeviceLoadRulesTest, TheDeviceIsReadBeforeTheServersTransactionOpens) {
    if (!db_->isPostgres())
        GTEST_SKIP() << "a device sees the server's sessions on one PostgreSQL server alone";
    testdb::FreshDatabase deviceDb("postgres");
    devicetest::createDevice(*deviceDb.connect());
    devicetest::value(*deviceDb.connect(), 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                      QStringLiteral("72"));
    const qlonglong server = cn().Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    const QString values = QStringLiteral("SELECT Check_id, Item_Id, Item_Name, (SELECT state FROM "
                                          "pg_stat_activity WHERE pid = %1) AS item_value, item_valuea "
                                          "FROM dev_value")
                               .arg(server);
    std::unique_ptr<db::Connection> device = deviceDb.connect();
    ASSERT_TRUE(load(*device, QStringLiteral("1"),
                     {{QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}}}, kFirst, values))
        << failure().toStdString();
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_Device_loadData_ledger WHERE Check_id = ?"),
                    {QStringLiteral("2601")})
            .toString(),
        QStringLiteral("idle"));
}

// A device text beyond its column of the server's device tables, or with a NUL, is refused the same on both
// server engines before anything is stored, naming the examination and the field.
TEST_P(DeviceLoadRulesTest, AValueBeyondItsColumnIsRefusedNamingTheExaminationAndField) {
    Device d = std::move(devices().front()); // SQLite: the device keeps texts of any length
    ASSERT_EQ(d.db->engine(), "sqlite");
    const QString dev = QStringLiteral("7");
    devicetest::order(cn(), QStringLiteral("4"));
    devicetest::value(*d.cn, 1, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("70"));
    devicetest::value(*d.cn, 2, QStringLiteral("10000006"), QStringLiteral("收缩压"), QString(500, u'9'));
    devicetest::value(*d.cn, 3, QStringLiteral("10000007"), QString(51, u'名'), QStringLiteral("1"));
    // A NUL the device holds (no bound value carries one).
    d.cn->Execute(
        QStringLiteral("INSERT INTO dev_value VALUES (4, '10000008', '舒张压', '8' || char(0) || '0', '')"));
    const Ticked fine{QStringLiteral("1"), QStringLiteral("2026-03-02"), QStringLiteral("甲"), {}, {}};
    struct Case {
        const char* what;
        Ticked row;
        QStringList named;
    };
    const QList<Case> cases = {
        {"a value of 500",
         {QStringLiteral("2"), {}, QStringLiteral("乙"), {}, {}},
         {"体检号 2 项目 10000006 的结果", "最多 200 个字符，这里有 500 个", "在设备上改正"}},
        {"an item name of 51",
         {QStringLiteral("3"), {}, QStringLiteral("丙"), {}, {}},
         {"体检号 3 项目 10000007 的项目名称", "最多 50 个字符"}},
        {"a NUL in a value",
         {QStringLiteral("4"), {}, QStringLiteral("丁"), {}, {}},
         {"体检号 4 项目 10000008 的结果中含有不允许的空字符"}},
        {"a note of 101",
         {QStringLiteral("5"), {}, QStringLiteral("戊"), QString(101, u'x'), {}},
         {"体检号 5 的其他", "最多 100 个字符"}},
        {"a number of 21",
         {QString(21, u'1'), {}, QStringLiteral("己"), {}, {}},
         {"体检号", "最多 20 个字符"}},
    };
    for (const Case& c : cases) {
        messages_.clear();
        EXPECT_FALSE(load(*d.cn, dev, {fine, c.row})) << c.what;
        EXPECT_EQ(level_, 0) << c.what;
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 0) << c.what;
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_loadData_ledger"), dev), 0) << c.what;
        ASSERT_EQ(messages_.size(), 1u) << c.what;
        for (const QString& n : c.named)
            EXPECT_TRUE(messages_[0].text.contains(n)) << c.what << ": " << messages_[0].text.toStdString();
        EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("没有存入任何检查"))) << c.what;
    }
    // 200 characters beyond the basic plane fill the column as both engines count them.
    const QString full = QString(200, u'x').replace(u'x', QStringLiteral("😀"));
    devicetest::value(*d.cn, 6, QStringLiteral("10000009"), QStringLiteral("备注"), full);
    messages_.clear();
    ASSERT_TRUE(load(*d.cn, dev, {fine, {QStringLiteral("6"), {}, QStringLiteral("庚"), {}, {}}}));
    EXPECT_EQ(stored(QStringLiteral("6"), dev), QStringList{QStringLiteral("10000009:备注=") + full + u'/'});
}

// A device keeps its examination number in a column of its own choosing: a text with blanks after the
// number, a fixed-width text, a whole number, a real, or on SQLite no type at all. The number is taken
// without its blanks, the device's values are found by it as a number, on a first and a repeated download,
// and header and values are stored under the number the order holds; a neighbouring number is not read.
TEST_P(DeviceLoadRulesTest, ANumberIsFoundWhateverColumnTheDeviceKeepsItIn) {
    struct Case {
        const char* engine;
        const char* type;   // the device's column type of Check_id
        const char* stored; // the number as the device keeps it, a literal of the device's SQL
        const char* grid;   // the number as the device's list gives it
    };
    const Case cases[] = {
        {"sqlite", "TEXT", "'2601 '", "2601 "},
        {"sqlite", "CHAR(10)", "'2601      '", "2601      "},
        {"sqlite", "VARCHAR(10)", "'2601'", "2601"},
        {"sqlite", "INTEGER", "2601", "2601"},
        {"sqlite", "REAL", "2601.0", "2601"},
        {"sqlite", "NUMERIC", "'2601'", "2601"},
        {"sqlite", "", "2601.0", "2601"},   // no type: a real
        {"sqlite", "", "'2601 '", "2601 "}, // no type: a text with a blank
        {"sqlite", "", "2601", " 2601"},    // no type: a whole number
        {"postgres", "TEXT", "'2601 '", "2601 "},
        {"postgres", "VARCHAR(10)", "'2601  '", "2601  "},
        {"postgres", "CHAR(10)", "'2601'", "2601      "},
        {"postgres", "INTEGER", "2601", "2601"},
        {"postgres", "BIGINT", "2601", "2601"},
        {"postgres", "NUMERIC(10,1)", "2601.0", "2601"},
        {"postgres", "DOUBLE PRECISION", "2601", "2601"},
        {"postgres", "REAL", "2601", "2601 "},
    };
    std::map<std::string, Device> byEngine;
    for (const std::string& engine : testdb::engines()) {
        Device d;
        d.db = std::make_unique<testdb::FreshDatabase>(engine);
        d.cn = d.db->connect();
        byEngine[engine] = std::move(d);
    }
    int n = 0;
    for (const Case& c : cases) {
        const auto it = byEngine.find(c.engine);
        if (it == byEngine.end()) continue;
        db::Connection& device = *it->second.cn;
        const QString what = QString::fromUtf8(c.engine) + u' ' + QString::fromUtf8(c.type) + u' ' +
                             QString::fromUtf8(c.stored);
        SCOPED_TRACE(what.toStdString());
        device.Execute(QStringLiteral("DROP VIEW IF EXISTS View_check_ledger"));
        device.Execute(QStringLiteral("DROP TABLE IF EXISTS dev_value"));
        device.Execute(
            QStringLiteral("CREATE TABLE dev_value (Check_id %1, Item_Id VARCHAR(20), "
                           "Item_Name VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))")
                .arg(QString::fromUtf8(c.type)));
        device.Execute(QStringLiteral("CREATE VIEW View_check_ledger AS SELECT Check_id, Item_Id, Item_Name, "
                                      "item_value, item_valuea FROM dev_value"));
        device.Execute(QStringLiteral("INSERT INTO dev_value VALUES (%1, '10000005', '心率', '72', '次/分')")
                           .arg(QString::fromUtf8(c.stored)));
        device.Execute(QStringLiteral("INSERT INTO dev_value VALUES (2602, '10000005', '心率', '99', '')"));
        const QString dev = QString::number(++n);
        const QList<Ticked> rows{{QString::fromUtf8(c.grid), {}, QStringLiteral("李强"), {}, {}}};
        ASSERT_TRUE(load(device, dev, rows))
            << (messages_.empty() ? "" : messages_.back().text.toStdString());
        EXPECT_EQ(stored_->stored, 1);
        EXPECT_TRUE(stored_->unordered.isEmpty());
        EXPECT_TRUE(stored_->empty.isEmpty());
        EXPECT_EQ(DeviceLoadRules::DoneText(*stored_), QStringLiteral("数据下载完成"));
        EXPECT_EQ(stored(QStringLiteral("2601"), dev), QStringList{QStringLiteral("10000005:心率=72/次/分")});
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT Check_id FROM fz_ch_Device_LoadData WHERE Device_id = ?"),
                        {dev})
                .toString(),
            QStringLiteral("2601"));
        // Downloaded again: the view is read by the number the same way.
        ASSERT_TRUE(load(device, dev, rows, kSecond));
        EXPECT_EQ(stored_->stored, 1);
        EXPECT_EQ(stored(QStringLiteral("2601"), dev), QStringList{QStringLiteral("10000005:心率=72/次/分")});
        EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), dev), 1);
    }
    EXPECT_GE(n, 9);
    // Result entry is offered the value of the number kept as a real.
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, "
                                "check_flag) VALUES ('C1', '2601', '10000005', '', '0')"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT D_item_value FROM fz_ch_view_CheckTable_Ledger_Device "
                                         "WHERE out_id = '2601'"))
                  .toString(),
              QStringLiteral("72"));
    EXPECT_TRUE(messages_.empty());
}

// A number that is no number is compared with the device's text without its blanks, and never as the
// number 0; on a device that keeps numbers in a numeric column it finds nothing and is told so.
TEST_P(DeviceLoadRulesTest, ANumberThatIsNoNumberIsComparedAsText) {
    devicetest::order(cn(), QStringLiteral("A7"));
    for (Device& d : devices()) {
        SCOPED_TRACE(d.db->engine());
        const QString dev = QStringLiteral("t") + QString::fromStdString(d.db->engine()).left(1);
        // The devices' Check_id is a whole number: no value is read for A7, nor that of number 0.
        devicetest::value(*d.cn, 0, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("1"));
        ASSERT_TRUE(load(*d.cn, dev, {{QStringLiteral("A7"), {}, QStringLiteral("甲"), {}, {}}}));
        EXPECT_EQ(stored_->stored, 0);
        EXPECT_EQ(stored_->empty, QStringList{QStringLiteral("A7")});
        EXPECT_TRUE(stored(QStringLiteral("A7"), dev).isEmpty());
        // A device keeping its numbers as text, with blanks after them.
        d.cn->Execute(
            QStringLiteral("CREATE TABLE dev_text (Check_id VARCHAR(10), Item_Id VARCHAR(20), "
                           "Item_Name VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))"));
        d.cn->Execute(QStringLiteral("INSERT INTO dev_text VALUES ('A7  ', '10000005', '心率', '70', '')"));
        d.cn->Execute(QStringLiteral("INSERT INTO dev_text VALUES ('0', '10000005', '心率', '1', '')"));
        cn().Execute(QStringLiteral("DELETE FROM fz_ch_Device_LoadData"));
        ASSERT_TRUE(load(
            *d.cn, dev, {{QStringLiteral("A7  "), {}, QStringLiteral("甲"), {}, {}}}, kFirst,
            QStringLiteral("SELECT Check_id, Item_Id, Item_Name, item_value, item_valuea FROM dev_text")));
        EXPECT_EQ(stored_->stored, 1);
        EXPECT_EQ(stored(QStringLiteral("A7"), dev), QStringList{QStringLiteral("10000005:心率=70/")});
    }
}

// A number longer than a whole number of 64 bits holds is never taken for its neighbour, whether the device
// keeps it as a text or as a number.
TEST_P(DeviceLoadRulesTest, ALongNumberIsNeverTakenForItsNeighbour) {
    const QString number = QStringLiteral("12345678901234567890");
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer) VALUES (?, ?)"),
                 {number, QStringLiteral("受检者")});
    for (Device& d : devices()) {
        for (const char* type : {"VARCHAR(20)", "NUMERIC(20,0)"}) {
            if (d.db->engine() == "sqlite" && *type == 'N') continue; // SQLite keeps it as a double
            SCOPED_TRACE(d.db->engine() + " " + type);
            d.cn->Execute(QStringLiteral("DROP TABLE IF EXISTS dev_long"));
            d.cn->Execute(QStringLiteral("CREATE TABLE dev_long (Check_id %1, Item_Id VARCHAR(20), Item_Name "
                                         "VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))")
                              .arg(QLatin1String(type)));
            // As doubles the two numbers are one.
            d.cn->Execute(QStringLiteral(
                "INSERT INTO dev_long VALUES ('12345678901234567890', '1', '心率', '70', '')"));
            d.cn->Execute(QStringLiteral(
                "INSERT INTO dev_long VALUES ('12345678901234567891', '1', '心率', '99', '')"));
            cn().Execute(QStringLiteral("DELETE FROM fz_ch_Device_LoadData"));
            cn().Execute(QStringLiteral("DELETE FROM fz_ch_Device_loadData_ledger"));
            ASSERT_TRUE(load(*d.cn, QStringLiteral("5"), {{number, {}, QStringLiteral("甲"), {}, {}}}, kFirst,
                             QStringLiteral("SELECT Check_id, Item_Id, Item_Name, item_value, item_valuea "
                                            "FROM dev_long")));
            EXPECT_EQ(stored(number, QStringLiteral("5")), QStringList{QStringLiteral("1:心率=70/")});
        }
    }
}

// A device whose own program holds its database locked is told so, in Chinese alone: never as another
// workstation changing the same data, and nothing is stored.
TEST_P(DeviceLoadRulesTest, ADeviceLockedByItsOwnProgramIsToldAsSuch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.db"));
    db::ConnectParams p = db::ConnectParams::sqliteFile(path);
    p.createIfMissing = true;
    db::Connection program; // the device's own program, writing
    program.Open(p);
    devicetest::createDevice(program);
    devicetest::value(program, 2601, QStringLiteral("10000005"), QStringLiteral("心率"),
                      QStringLiteral("72"));
    program.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
    p.createIfMissing = false;
    p.readOnly = true;
    p.commandTimeout = 1; // how long the device's lock is waited for
    db::Connection device;
    device.Open(p);
    const QString locked = QStringLiteral("设备的数据库正被设备的程序占用（锁定）");
    try {
        DeviceLoadRules::OpenList(device, devicetest::kListSql, QStringLiteral("2026-03-01"),
                                  QStringLiteral("2026-03-02"));
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.startsWith(locked + QStringLiteral("，列表没有读出。")))
            << e.Description.toStdString();
        EXPECT_FALSE(e.Description.contains(QStringLiteral("另一台工作站")));
        EXPECT_FALSE(e.Description.contains(QStringLiteral("database is locked")));
    }
    EXPECT_FALSE(
        load(device, QStringLiteral("1"), {{QStringLiteral("2601"), {}, QStringLiteral("李强"), {}, {}}}));
    const QString text = failure();
    EXPECT_TRUE(text.contains(locked + QStringLiteral("，读不出体检号 2601 的检查数值")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("另一台工作站")));
    EXPECT_EQ(count(QStringLiteral("fz_ch_Device_LoadData"), QStringLiteral("1")), 0);
    program.Execute(QStringLiteral("ROLLBACK"));
}

CHECK_ON_ENGINES(DeviceLoadRulesTest);

} // namespace
