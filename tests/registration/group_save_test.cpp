// The group check and the group save on every engine, without a window: the check's warnings in their
// order with the row they concern, and the one transaction that writes one order per person.
#include "support/CommitRelay.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/TreePanelRules.h"
#include "organisation/UserConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "registration/GroupCheck.h"
#include "registration/GroupSave.h"
#include "registration/RegistrationSave.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

namespace {

using registration::DataCheck;
using registration::GroupOrder;
using registration::GroupPerson;
using registration::GroupSave;
using registration::RegistrationOrder;

class GroupSaveTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        exec(
            "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES ('1', '收费项目', '0')");
        exec(
            "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES ('10001', '一般', '1')");
        // The check type and clients the orders name.
        exec("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('01', '入职体检')");
        exec("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')");
        exec("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('02', '二中')");
        // The salesman the orders credit.
        exec("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES ('9001', '钱七')");
        item("1", "血常规", 3, 4, 20);
        item("10", "尿常规", 5, 6, 15);
        item("2", "胸透", 7, 8, 40);
        exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
             "check_marital, check_marital_id, NL, Gzdw, Tel, Remark) VALUES ('A1', '02', '二中', '王五', "
             "'男', '0', '未婚', '0', 50, '三厂', '555', '老客户')");
    }
    void exec(const char* sql, const QVariantList& params = {}) {
        cn().Execute(QString::fromUtf8(sql), params);
    }
    void item(const char* id, const char* name, double buy, double trade, double price) {
        exec("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, item_type, retail_unit, buy_price, "
             "trade_price, retail_price) VALUES ('10001', ?, ?, '一般检查', '次', ?, ?, ?)",
             {QString::fromUtf8(id), QString::fromUtf8(name), buy, trade, price});
    }
    QString scalar(const char* sql, const QVariantList& params = {}) {
        return cn().Scalar(QString::fromUtf8(sql), params).toString();
    }
    int count(const char* table) {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
    static GroupOrder group(const QStringList& codes = {QStringLiteral("1"), QStringLiteral("2")}) {
        GroupOrder g;
        g.checkType = QStringLiteral("01");
        g.packageCode = QStringLiteral("P1");
        g.clientId = QStringLiteral("01");
        g.clientName = QStringLiteral("一厂");
        g.deliveryman = QStringLiteral("钱七");
        g.deliverymanId = QStringLiteral("9001");
        g.checkDate = QStringLiteral("2026-03-02");
        g.totCount = QStringLiteral("2");
        g.retailTotal = QStringLiteral("60");
        g.gatheringTotal = QStringLiteral("54");
        g.specId = QStringLiteral("P1");
        g.specName = QStringLiteral("入职套餐");
        for (const QString& c : codes)
            g.lines << RegistrationOrder::Line{c,
                                               QStringLiteral("1"),
                                               QStringLiteral("30"),
                                               QStringLiteral("27"),
                                               QStringLiteral("入职套餐"),
                                               QStringLiteral("P1")};
        return g;
    }
    static QList<GroupPerson> threePersons() {
        GroupPerson known;
        known.infoId = QStringLiteral("A1");
        known.tel = QStringLiteral("666"); // a filled cell wins over the archive
        known.barId = QStringLiteral("B-7");
        GroupPerson fresh;
        fresh.buyer = QStringLiteral("李四");
        fresh.sexText = QStringLiteral("女");
        fresh.age = QStringLiteral("30");
        fresh.maritalText = QStringLiteral("已婚");
        fresh.gzdw = QStringLiteral("一厂");
        return {known, fresh, GroupPerson{}};
    }
    registration::RegistrationAudit audit() {
        return {QStringLiteral("10000001"), QStringLiteral("体检中心"), QStringLiteral("6385"),
                QStringLiteral("系统管理员")};
    }
    GroupSave::Saved save(const QList<GroupPerson>& persons, const GroupOrder& g) {
        return GroupSave::Save(cn(), persons, g, audit(), level_);
    }
    void TearDown() override {
        shell::App().SysManId.clear();
        shell::App().SysManName.clear();
        ServerDbTest::TearDown();
    }
    quint8 level_ = 0;
};

TEST_P(GroupSaveTest, CheckReportsTheFirstFaultAndItsRow) {
    auto person = [](const char* info, const char* name, const char* age, const char* sex,
                     const char* marital, const char* bar = "") {
        GroupPerson p;
        p.infoId = QString::fromUtf8(info);
        p.buyer = QString::fromUtf8(name);
        p.age = QString::fromUtf8(age);
        p.sexText = QString::fromUtf8(sex);
        p.maritalText = QString::fromUtf8(marital);
        p.barId = QString::fromUtf8(bar);
        return p;
    };
    const GroupPerson full = person("", "李四", "30", "女", "已婚");
    const GroupPerson empty;
    struct Case {
        const char* name;
        QString type, client;
        QList<GroupPerson> persons;
        QStringList items;
        QString mode = QStringLiteral("standard"), bar = QStringLiteral("0");
        QString message;
        int row = -1;
    };
    const QStringList items{QStringLiteral(""), QStringLiteral("1")};
    const QString unknown = QStringLiteral("您输入体检人员档案号，在档案表中无法查到!\t\r档案号：");
    const Case cases[] = {
        {"type first", "", "", {empty}, {}, "standard", "0", "请输入体检人员的体检类型!"},
        {"then the group", "01", "", {empty}, {}, "standard", "0", "请输入体检人员的体检团体!"},
        {"limit mode wants an archive number",
         "01",
         "01",
         {full, empty},
         items,
         "limit",
         "0",
         "请输入体检人员档案号!",
         0},
        {"unknown archive number, name filled",
         "01",
         "01",
         {full, person("Z9", "李四", "30", "女", "已婚")},
         items,
         "standard",
         "0",
         unknown + "Z9",
         1},
        {"each archive number looked up",
         "01",
         "01",
         {person("A1", "", "", "", ""), person("Z8", "", "", "", "")},
         items,
         "standard",
         "0",
         unknown + "Z8",
         1},
        {"known archive number alone",
         "01",
         "01",
         {person("A1", "", "", "", "")},
         items,
         "standard",
         "0",
         ""},
        {"age",
         "01",
         "01",
         {person("", "李四", "", "", "")},
         items,
         "standard",
         "0",
         "请输入体检人员年龄!",
         0},
        {"sex",
         "01",
         "01",
         {full, person("", "李四", "30", "", "")},
         items,
         "standard",
         "0",
         "请输入体检人员性别!",
         1},
        {"marital status",
         "01",
         "01",
         {person("", "李四", "30", "男", "")},
         items,
         "standard",
         "0",
         "请输入体检人员婚姻状态!",
         0},
        {"any sex text passes",
         "01",
         "01",
         {person("", "李四", "30", "未知", "x")},
         items,
         "standard",
         "0",
         ""},
        {"typed bar codes: an empty row",
         "01",
         "01",
         {person("", "李四", "30", "男", "未婚", "B1"), empty},
         items,
         "standard",
         "1",
         "请输入条码号!",
         1},
        {"typed bar codes: an archive row",
         "01",
         "01",
         {person("A1", "", "", "", "")},
         items,
         "standard",
         "1",
         "请输入条码号!",
         0},
        {"no person at all", "01", "01", {empty, empty}, items, "standard", "0", "请输入体检人员姓名!", 0},
        {"no item",
         "01",
         "01",
         {full, empty},
         {QStringLiteral(""), QStringLiteral(" ")},
         "standard",
         "0",
         "您没有登记体检收费项目！\n\r不能进行数据提交！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = DataCheck(cn(), c.persons, c.items, c.type, c.client, c.mode, c.bar);
        EXPECT_EQ(fault.message, c.message);
        EXPECT_EQ(fault.person, c.message.isEmpty() ? -1 : c.row);
    }
    // The archive number is bound: a quote in it is a number the archive lacks, not broken SQL.
    const auto quoted =
        DataCheck(cn(), {person("A1' OR '1'='1", "", "", "", "")}, items, QStringLiteral("01"),
                  QStringLiteral("01"), QStringLiteral("standard"), QStringLiteral("0"));
    EXPECT_EQ(quoted.message, unknown + "A1' OR '1'='1");
}

TEST_P(GroupSaveTest, TextsThatAreNoNumbersAreRefusedBeforeAnythingIsWritten) {
    // The check: a typed age that is no number, for a new person or beside an archive number, names its row.
    GroupPerson words = threePersons()[1];
    words.age = QStringLiteral("四十五");
    GroupPerson known;
    known.infoId = QStringLiteral("A1");
    known.age = QStringLiteral("nan");
    const QStringList items{QStringLiteral("1")};
    const struct {
        QList<GroupPerson> persons;
        QString message;
        int row;
    } ages[] = {
        {{threePersons()[1], words}, QStringLiteral("第2行体检人员年龄不是数字!\n\r年龄：四十五"), 1},
        {{known}, QStringLiteral("第1行体检人员年龄不是数字!\n\r年龄：nan"), 0},
    };
    for (const auto& a : ages) {
        const auto fault = DataCheck(cn(), a.persons, items, QStringLiteral("01"), QStringLiteral("01"),
                                     QStringLiteral("standard"), QStringLiteral("0"));
        EXPECT_EQ(fault.message, a.message);
        EXPECT_EQ(fault.person, a.row);
    }

    // The save: every number it reads, before a counter steps.
    auto withLine = [](const char* cell, const char* text) {
        GroupOrder g = group();
        g.lines[1].row = 2;
        QString& target = QLatin1String(cell) == u"quantity" ? g.lines[1].quantity
                          : QLatin1String(cell) == u"retail" ? g.lines[1].retailPrice
                                                             : g.lines[1].gatheringPrice;
        target = QString::fromUtf8(text);
        return g;
    };
    auto withTotal = [](QString GroupOrder::*total, const char* text) {
        GroupOrder g = group();
        g.*total = QString::fromUtf8(text);
        return g;
    };
    QList<GroupPerson> agedInWords = threePersons();
    agedInWords[1].age = QStringLiteral("四十五");
    const struct {
        const char* what;
        GroupOrder group;
        QList<GroupPerson> persons;
        const char* message;
    } refused[] = {
        {"quantity nan", withLine("quantity", "nan"), threePersons(), "第2行数量不是有效的数字：nan"},
        {"list price inf", withLine("retail", "inf"), threePersons(), "第2行定价不是有效的数字：inf"},
        {"charged price beyond a double", withLine("gathering", "1e309"), threePersons(),
         "第2行收费价不是有效的数字：1e309"},
        {"charged price -inf", withLine("gathering", "-inf"), threePersons(),
         "第2行收费价不是有效的数字：-inf"},
        {"count nan", withTotal(&GroupOrder::totCount, "nan"), threePersons(), "项目数量不是有效的数字：nan"},
        {"examination amount inf", withTotal(&GroupOrder::retailTotal, "inf"), threePersons(),
         "体检金额不是有效的数字：inf"},
        {"charged amount 1e309", withTotal(&GroupOrder::gatheringTotal, "1e309"), threePersons(),
         "收费金额不是有效的数字：1e309"},
        {"age in words", group(), agedInWords, "第2行年龄不是有效的数字：四十五"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        try {
            save(r.persons, r.group);
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, QString::fromUtf8(r.message));
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger"), 0);
        EXPECT_EQ(count("fz_ao_info"), 1);
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "0");
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), "0");
    }
    // A line without its grid number is named by its place among the lines.
    GroupOrder unnumbered = group();
    unnumbered.lines[1].quantity = QStringLiteral("nan");
    try {
        save(threePersons(), unnumbered);
        ADD_FAILURE() << "saved";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, QStringLiteral("第2行数量不是有效的数字：nan"));
    }
    // Blanks around a number are no fault.
    GroupOrder spaced = group();
    spaced.lines[0].quantity = QStringLiteral(" 1 ");
    spaced.gatheringTotal = QStringLiteral(" 54 ");
    EXPECT_EQ(save(threePersons(), spaced).outIds.size(), 2);
}

// A quantity, price or total below zero is never stored, whichever window or desk hands it on: the group save
// and the one-person save refuse it, naming the line or total and its text, before a counter steps.
TEST_P(GroupSaveTest, APriceOrTotalBelowZeroIsRefusedNamingIt) {
    using Change = std::function<void(registration::OrderItems&)>;
    const struct {
        const char* what;
        Change change;
        const char* message;
    } cases[] = {
        {"a charged price", [](auto& o) { o.lines[1].gatheringPrice = QStringLiteral("-9.5"); },
         "第2行收费价小于零：-9.5"},
        {"a list price", [](auto& o) { o.lines[0].retailPrice = QStringLiteral(" -1 "); },
         "第1行定价小于零：-1"},
        {"a quantity", [](auto& o) { o.lines[1].quantity = QStringLiteral("-1"); }, "第2行数量小于零：-1"},
        {"the charged amount", [](auto& o) { o.gatheringTotal = QStringLiteral("-9.5"); },
         "收费金额小于零：-9.5"},
        {"the examination amount", [](auto& o) { o.retailTotal = QStringLiteral("-0.01"); },
         "体检金额小于零：-0.01"},
        {"the count", [](auto& o) { o.totCount = QStringLiteral("-2"); }, "项目数量小于零：-2"},
    };
    auto refusal = [](const std::function<void()>& save) {
        try {
            save();
        } catch (const db::Error& e) {
            return e.Description;
        }
        return QStringLiteral("saved");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GroupOrder g = group();
        c.change(g);
        EXPECT_EQ(refusal([&] { save(threePersons(), g); }), QString::fromUtf8(c.message));
        RegistrationOrder one;
        static_cast<registration::OrderItems&>(one) = g;
        one.buyer = QStringLiteral("李四");
        one.age = QStringLiteral("30");
        EXPECT_EQ(refusal([&] { registration::RegistrationSave::Save(cn(), one, audit(), false, level_); }),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger"), 0);
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "0");
        EXPECT_EQ(scalar("SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"), "0");
    }
    // Free of charge is no fault.
    GroupOrder free = group();
    for (auto& line : free.lines)
        line.gatheringPrice = QStringLiteral("0");
    free.lines[0].quantity = QStringLiteral("0");
    free.gatheringTotal = QStringLiteral("-0");
    EXPECT_EQ(save(threePersons(), free).outIds.size(), 2);
}

// Every amount and quantity is held to its NUMERIC(18, 4) column the same on both engines: rounded to four
// places where it fits, refused naming its box or line where it does not (SQLite would keep 1e99 as it
// stands, PostgreSQL would fail in English), by the group save and the one-person save alike.
TEST_P(GroupSaveTest, AmountsAreHeldToTheirColumnsOnEveryEngine) {
    using Change = std::function<void(registration::OrderItems&)>;
    const QString beyond =
        QStringLiteral("太大，超出了能存放的范围（最大 99999999999.9999）！\n\r请输入不大于 "
                       "99999999999.9999 的数。");
    const struct {
        const char* what;
        Change change;
        QString refusal;         // empty: stored
        const char* column = ""; // where the stored value is read back
        double stored = 0;
    } cases[] = {
        {"the charged amount", [](auto& o) { o.gatheringTotal = QStringLiteral("1e99"); },
         QStringLiteral("收费金额“1e99”") + beyond},
        {"a quantity", [](auto& o) { o.lines[1].quantity = QStringLiteral("1e300"); },
         QStringLiteral("第2行数量“1e300”") + beyond},
        {"a price just beyond",
         [](auto& o) { o.lines[0].retailPrice = QStringLiteral(" 99999999999.99995"); },
         QStringLiteral("第1行定价“99999999999.99995”") + beyond},
        // SQLite would keep it as 12345678901234.568, PostgreSQL as typed.
        {"a total of more digits than a double keeps",
         [](auto& o) { o.gatheringTotal = QStringLiteral("12345678901234.5678"); },
         QStringLiteral("收费金额“12345678901234.5678”") + beyond},
        {"a list price rounded half away from zero from its digits",
         [](auto& o) { o.lines[0].retailPrice = QStringLiteral("0.09255"); },
         {},
         "SELECT retail_price FROM fz_med_out_ledger WHERE item_id = '1'",
         0.0926},
        {"a charged price rounded half away from zero from its digits",
         [](auto& o) { o.lines[1].gatheringPrice = QStringLiteral("1.11475"); },
         {},
         "SELECT gathering_price FROM fz_med_out_ledger WHERE item_id = '2'",
         1.1148},
        {"a list price rounded",
         [](auto& o) { o.lines[0].retailPrice = QStringLiteral("0.123456"); },
         {},
         "SELECT retail_price FROM fz_med_out_ledger WHERE item_id = '1'",
         0.1235},
        {"a charged price rounded to nothing",
         [](auto& o) { o.lines[1].gatheringPrice = QStringLiteral(".00001"); },
         {},
         "SELECT gathering_price FROM fz_med_out_ledger WHERE item_id = '2'",
         0},
        {"a total rounded half away from zero",
         [](auto& o) { o.retailTotal = QStringLiteral("60.00005"); },
         {},
         "SELECT retail_price_tot FROM fz_med_out",
         60.0001},
        {"the greatest that fits",
         [](auto& o) { o.totCount = QStringLiteral("99999999999.9999"); },
         {},
         "SELECT tot_count FROM fz_med_out",
         99999999999.9999},
    };
    auto refusal = [](const std::function<void()>& save) {
        try {
            save();
        } catch (const db::Error& e) {
            return e.Description;
        }
        return QString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GroupOrder g = group();
        c.change(g);
        RegistrationOrder one;
        static_cast<registration::OrderItems&>(one) = g;
        one.buyer = QStringLiteral("李四");
        one.age = QStringLiteral("30");
        const std::function<void()> saves[] = {
            [&] { save({threePersons()[1]}, g); },
            [&] { registration::RegistrationSave::Save(cn(), one, audit(), false, level_); }};
        for (const auto& s : saves) {
            EXPECT_EQ(refusal(s), c.refusal);
            EXPECT_EQ(level_, 0);
            if (c.refusal.isEmpty()) {
                // Read back as stored: exactly the rounded value, not the typed one.
                EXPECT_EQ(cn().Scalar(QString::fromUtf8(c.column)).toDouble(), c.stored);
            } else {
                EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger"), 0);
            }
            exec("DELETE FROM fz_med_out_ledger");
            exec("DELETE FROM fz_med_out");
        }
    }
}

TEST_P(GroupSaveTest, EveryPersonOneOrderInOneTransaction) {
    const GroupSave::Saved saved = save(threePersons(), group());
    ASSERT_EQ(saved.outIds, (QStringList{"1", "2"}));
    EXPECT_EQ(saved.LastOutId(), "2");
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count("fz_med_out"), 2);
    EXPECT_EQ(count("fz_med_out_ledger"), 4);
    EXPECT_EQ(count("fz_ao_info"), 2); // the archive row before and one new person

    // The known person: archive values in the empty cells only; the archive row unchanged.
    db::Recordset a;
    a.Open(cn(),
           QStringLiteral("SELECT Info_id, bar_id, vip_id, Buyer, CheckSex, check_gender_id, check_marital, "
                          "check_marital_id, Gzdw, Tel, recipe_type, reg_type, Client_id, Client_Name, "
                          "Deliveryman, DeliverymanId, check_time, tot_count, buy_price_tot, "
                          "trade_price_tot, retail_price_tot, gathering_price_tot, Spec_id, Spec_Name, "
                          "Invoice_Over FROM fz_med_out ORDER BY out_id"));
    ASSERT_EQ(a.RecordCount(), 2);
    a.MoveFirst();
    auto t = [&](const char* f) { return a.Text(QLatin1String(f)).trimmed(); };
    auto n = [&](const char* f) { return a.Value(QLatin1String(f)).toDouble(); };
    EXPECT_EQ(t("Info_id"), "A1");
    EXPECT_EQ(t("bar_id"), "B-7");
    EXPECT_EQ(t("vip_id"), "");
    EXPECT_EQ(t("Buyer"), "王五");
    EXPECT_EQ(t("CheckSex"), "男");
    EXPECT_EQ(t("check_gender_id"), "0");
    EXPECT_EQ(t("check_marital"), "未婚");
    EXPECT_EQ(t("check_marital_id"), "0");
    EXPECT_EQ(t("Gzdw"), "三厂");
    EXPECT_EQ(t("Tel"), "666");
    EXPECT_EQ(scalar("SELECT Tel FROM fz_ao_info WHERE Info_id = 'A1'"), "555");
    EXPECT_EQ(scalar("SELECT Client_id FROM fz_ao_info WHERE Info_id = 'A1'"), "02");
    // Both headers carry the window's values and totals, and their own purchase and trade sums.
    for (int i = 0; i < 2; ++i, a.MoveNext()) {
        EXPECT_EQ(t("recipe_type"), "01");
        EXPECT_EQ(t("reg_type"), "P1");
        EXPECT_EQ(t("Client_id"), "01");
        EXPECT_EQ(t("Client_Name"), "一厂");
        EXPECT_EQ(t("Deliveryman"), "钱七");
        EXPECT_EQ(t("DeliverymanId"), "9001");
        EXPECT_EQ(t("check_time"), "2026-03-02");
        EXPECT_EQ(n("tot_count"), 2);
        EXPECT_EQ(n("buy_price_tot"), 10);
        EXPECT_EQ(n("trade_price_tot"), 12);
        EXPECT_EQ(n("retail_price_tot"), 60);
        EXPECT_EQ(n("gathering_price_tot"), 54);
        EXPECT_EQ(t("Spec_id"), "P1");
        EXPECT_EQ(t("Spec_Name"), "入职套餐");
        EXPECT_EQ(a.Value(QStringLiteral("Invoice_Over")).toInt(), 0);
    }
    // The new person: an archive row with the codes of the code table, the bar code from the counter.
    a.MovePrevious();
    EXPECT_EQ(t("Info_id"), "1");
    EXPECT_EQ(t("bar_id"), "00000001");
    EXPECT_EQ(t("Buyer"), "李四");
    EXPECT_EQ(scalar("SELECT check_gender_id FROM fz_ao_info WHERE Info_id = '1'"), "1");
    EXPECT_EQ(scalar("SELECT check_marital_id FROM fz_ao_info WHERE Info_id = '1'"), "1");
    EXPECT_EQ(scalar("SELECT Client_Name FROM fz_ao_info WHERE Info_id = '1'"), "一厂");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out_ledger WHERE out_id = '2' AND spec_id = 'P1' AND "
                     "gathering_price = 27"),
              "2");
}

// A group larger than one statement takes: every person's order, archive row and lines land once, in grid
// order and line order, with the numbers each counter steps through.
// A group whose commit answer is lost is told as unsettled with its last order's number, and the engine
// tells whether it was stored: another desk's group drawing the same numbers after one not stored is not
// taken for it, nor does another desk's change of a stored one make it unstored.
TEST_P(GroupSaveTest, AGroupWhoseCommitAnswerIsLostNamesItsLastOrder) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(db_->serverHost(), db_->serverPort());
    const std::unique_ptr<db::Connection> desk = db_->connectThrough(relay.port());
    const struct {
        const char* what;
        testdb::CommitRelay::Drop drop;
        bool stored;
        const char* last;
    } cases[] = {{"not stored", testdb::CommitRelay::Drop::BeforeServer, false, "2"},
                 {"stored", testdb::CommitRelay::Drop::AfterServer, true, "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        relay.dropNextCommit(c.drop);
        try {
            GroupSave::Save(*desk, threePersons(), group(), audit(), level_);
            ADD_FAILURE() << "the commit was answered";
        } catch (const shell::CommitUnsettled& lost) {
            EXPECT_EQ(lost.number, QString::fromUtf8(c.last));
            quint8 other = 0;
            if (c.stored)
                exec("UPDATE fz_med_out SET Buyer = 'another desk'");
            else
                GroupSave::Save(cn(), threePersons(), group(), audit(), other);
            EXPECT_EQ(shell::Settled(lost.Commit),
                      c.stored ? db::CommitOutcome::Stored : db::CommitOutcome::NotStored);
            EXPECT_EQ(count("fz_med_out"), 2);
            exec("DELETE FROM fz_med_out");
        }
        EXPECT_EQ(level_, 0);
    }
}

TEST_P(GroupSaveTest, ALargeGroupIsSavedWholeAcrossStatements) {
    constexpr int kPersons = 150;
    QList<GroupPerson> persons;
    for (int i = 1; i <= kPersons; ++i) {
        GroupPerson p;
        p.buyer = QStringLiteral("人%1").arg(i);
        p.age = QString::number(20 + i % 40);
        persons << p;
    }
    persons[9].infoId = QStringLiteral("A1"); // one known person among them
    persons[9].buyer.clear();
    const GroupSave::Saved saved =
        save(persons, group({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("10")}));
    ASSERT_EQ(saved.outIds.size(), kPersons);
    EXPECT_EQ(saved.outIds.first(), "1");
    EXPECT_EQ(saved.LastOutId(), QString::number(kPersons));
    EXPECT_EQ(count("fz_med_out"), kPersons);
    EXPECT_EQ(count("fz_med_out_ledger"), 3 * kPersons);
    EXPECT_EQ(count("fz_ao_info"), kPersons); // the known person's row and one for each new person
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), QString::number(kPersons - 1));
    // Each order in grid order: its person, its archive number and bar code, its three lines in line order.
    QStringList wrong;
    db::Recordset h;
    h.Open(cn(), QStringLiteral("SELECT out_id, Info_id, bar_id, Buyer FROM fz_med_out ORDER BY UserId"));
    int newPerson = 0;
    for (int i = 0; !h.Eof(); h.MoveNext(), ++i) {
        const bool known = i == 9;
        if (!known) ++newPerson;
        const QString expected =
            QStringLiteral("%1|%2|%3|%4")
                .arg(QString::number(i + 1), known ? QStringLiteral("A1") : QString::number(newPerson),
                     QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')),
                     known ? QStringLiteral("王五") : QStringLiteral("人%1").arg(i + 1));
        const QString got =
            QStringLiteral("%1|%2|%3|%4")
                .arg(h.Text(QStringLiteral("out_id")), h.Text(QStringLiteral("Info_id")),
                     h.Text(QStringLiteral("bar_id")).trimmed(), h.Text(QStringLiteral("Buyer")));
        if (got != expected) wrong << got + QStringLiteral(" for ") + expected;
    }
    QStringList lines;
    db::Recordset l;
    l.Open(cn(), QStringLiteral("SELECT out_id, item_id FROM fz_med_out_ledger ORDER BY UserId"));
    for (; !l.Eof(); l.MoveNext())
        lines << l.Text(QStringLiteral("out_id")) + u':' + l.Text(QStringLiteral("item_id"));
    QStringList expectedLines;
    for (int i = 1; i <= kPersons; ++i)
        for (const char* item : {"2", "1", "10"})
            expectedLines << QString::number(i) + u':' + QLatin1String(item);
    EXPECT_EQ(wrong, QStringList());
    EXPECT_EQ(lines, expectedLines);
}

TEST_P(GroupSaveTest, AFailureLeavesNothing) {
    // The header of the first person fails on its total; an unknown item code fails before any order.
    GroupOrder g = group();
    g.gatheringTotal = QStringLiteral("abc");
    EXPECT_THROW(save(threePersons(), g), db::Error);
    // What the user is told names the value and what to do.
    auto refusal = [&](const QList<GroupPerson>& persons, const GroupOrder& order) {
        try {
            save(persons, order);
        } catch (const db::Error& e) {
            return e.Description;
        }
        return QStringLiteral("saved");
    };
    EXPECT_EQ(refusal(threePersons(), group({QStringLiteral("1"), QStringLiteral("99")})),
              QStringLiteral("收费项目中没有编码为“99”的项目，它可能已被删除或改了编码！\n请删除这一行，"
                             "用[编码查询]重新选择项目后再提交。"));
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count("fz_med_out"), 0);
    EXPECT_EQ(count("fz_med_out_ledger"), 0);
    EXPECT_EQ(count("fz_ao_info"), 1);
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "0");
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), "0");
    EXPECT_EQ(scalar("SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"), "0");
    // A refused value in the second person's statements (the statements prepared once for the group) takes
    // the first person's order back too.
    QList<GroupPerson> nul = threePersons();
    nul[1].gzdw = QStringLiteral("一") + QChar(u'\0') + QStringLiteral("厂");
    EXPECT_THROW(save(nul, group()), db::Error);
    EXPECT_EQ(count("fz_med_out"), 0);
    EXPECT_EQ(count("fz_med_out_ledger"), 0);
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "0");
    // A bar counter that outgrew its length ends the save instead of writing orders without a bar code.
    // It names the last number stored, which the rollback leaves standing, and how many were wanted.
    exec("UPDATE fz_pb_Table_MaxId SET MAX_ID = 99, MAX_Length = 2 WHERE Table_Name = 'fz_med_out_barId'");
    EXPECT_EQ(
        refusal(threePersons(), group()),
        QStringLiteral("条码号已编到99，再编1个就超出了条码号的长度（2位），不能再生成条码号！\n请由系统"
                       "管理员加长条码号的位数，或在人员表格的[条码号]列中填写条码号后再提交。"));
    EXPECT_EQ(count("fz_med_out"), 0);
    EXPECT_EQ(scalar("SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"), "99");
    // Two bar codes wanted where one more fits.
    exec("UPDATE fz_pb_Table_MaxId SET MAX_ID = 98 WHERE Table_Name = 'fz_med_out_barId'");
    QList<GroupPerson> twoFresh = threePersons();
    twoFresh[0].barId.clear();
    EXPECT_EQ(
        refusal(twoFresh, group()),
        QStringLiteral("条码号已编到98，再编2个就超出了条码号的长度（2位），不能再生成条码号！\n请由系统"
                       "管理员加长条码号的位数，或在人员表格的[条码号]列中填写条码号后再提交。"));
    EXPECT_EQ(count("fz_med_out"), 0);
    EXPECT_EQ(scalar("SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"), "98");
}

// A bar code typed in one row is passed over by the draw for another row of the same group, though it is
// not stored yet when the numbers are drawn: no two orders share a bar code.
TEST_P(GroupSaveTest, ABarCodeTypedInTheGroupIsNotDrawnForAnotherRow) {
    QList<GroupPerson> persons = threePersons();
    persons[0].barId = QStringLiteral("00000001"); // what the counter gives next
    save(persons, group());
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT bar_id) FROM fz_med_out"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out WHERE bar_id = '00000002'"), "1");
    EXPECT_EQ(scalar("SELECT MAX_ID FROM fz_pb_Table_MaxId WHERE Table_Name = 'fz_med_out_barId'"), "2");
}

TEST_P(GroupSaveTest, AnUnknownAgeStaysUnknown) {
    // An archive row that keeps no age.
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
         "check_marital, check_marital_id) VALUES ('A2', '02', '二中', '赵六', '女', '1', '已婚', '1')");
    auto known = [](const char* info, const char* age) {
        GroupPerson p;
        p.infoId = QString::fromUtf8(info);
        p.age = QString::fromUtf8(age);
        return p;
    };
    const struct {
        const char* what;
        GroupPerson person;
        QVariant age; // invalid: NULL
    } cases[] = {
        {"the archive's age", known("A1", ""), 50},
        {"no age in the archive", known("A2", ""), QVariant()},
        {"a typed age beside it", known("A2", "33"), 33},
    };
    QList<GroupPerson> persons;
    for (const auto& c : cases)
        persons << c.person;
    const GroupSave::Saved saved = save(persons, group());
    ASSERT_EQ(saved.outIds.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < saved.outIds.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        db::Recordset h;
        h.Open(cn(), QStringLiteral("SELECT NL FROM fz_med_out WHERE out_id = ?"), {saved.outIds.at(i)});
        ASSERT_EQ(h.RecordCount(), 1);
        EXPECT_EQ(h.IsNull(QStringLiteral("NL")), cases[i].age.isNull());
        if (!cases[i].age.isNull()) {
            EXPECT_EQ(h.Value(QStringLiteral("NL")).toDouble(), cases[i].age.toDouble());
        }
    }
    // The archive row is left as it was.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_ao_info WHERE Info_id = 'A2' AND NL IS NULL"), "1");
}

// An age is held to its column NUMERIC(10, 2) and never below zero, the same on both engines: the check
// names the row, the save refuses it before anything is written, and a third place is rounded away.
TEST_P(GroupSaveTest, AnAgeIsHeldToItsColumnNamingItsRow) {
    const QStringList items{QStringLiteral("1")};
    const struct {
        const char* age;
        const char* refusal;
    } refused[] = {
        {"-5", "第2行体检人员年龄小于零（-5）！"},
        {"1e9", "第2行体检人员年龄“1e9”太大，超出了能存放的范围（最大 99999999.99）！"},
        {"1e300", "第2行体检人员年龄“1e300”太大"},
        {"123456789012", "第2行体检人员年龄“123456789012”太大"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.age);
        QList<GroupPerson> persons = threePersons();
        persons[1].age = QString::fromUtf8(r.age);
        const auto fault = DataCheck(cn(), persons, items, QStringLiteral("01"), QStringLiteral("01"),
                                     QStringLiteral("standard"), QStringLiteral("0"));
        EXPECT_TRUE(fault.message.startsWith(QString::fromUtf8(r.refusal))) << fault.message.toStdString();
        EXPECT_EQ(fault.person, 1);
        try {
            save(persons, group());
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QStringLiteral("第2行年龄"))) << e.Description.toStdString();
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out"), 0);
        EXPECT_EQ(count("fz_ao_info"), 1);
    }
    QList<GroupPerson> persons = threePersons();
    persons[1].age = QStringLiteral("12.345");
    EXPECT_TRUE(DataCheck(cn(), persons, items, QStringLiteral("01"), QStringLiteral("01"),
                          QStringLiteral("standard"), QStringLiteral("0"))
                    .message.isEmpty());
    const GroupSave::Saved saved = save(persons, group());
    ASSERT_EQ(saved.outIds.size(), 2);
    EXPECT_DOUBLE_EQ(
        cn().Scalar(QStringLiteral("SELECT NL FROM fz_med_out WHERE out_id = ?"), {saved.outIds.at(1)})
            .toDouble(),
        12.35);
    EXPECT_DOUBLE_EQ(cn().Scalar(QStringLiteral("SELECT NL FROM fz_ao_info WHERE Buyer = '李四'")).toDouble(),
                     12.35);
}

// Every text a person's row or the group writes is held to its column, the same on both engines (SQLite would
// keep a 300-character name, PostgreSQL refuse the whole group in English): the check names the row and the
// field, the save refuses before anything is written. Characters outside the basic plane count one each.
TEST_P(GroupSaveTest, ATextItsColumnCannotTakeIsRefusedNamingTheRowAndField) {
    const QStringList items{QStringLiteral("1")};
    const QString nul = QStringLiteral("一") + QChar(u'\0') + QStringLiteral("厂");
    const QString todo = QStringLiteral("\n\r请在人员表格中改正这一格后再提交。");
    auto cell = [](QString GroupPerson::*member, const QString& text) {
        return [=](GroupPerson& p) { p.*member = text; };
    };
    const struct {
        const char* what;
        std::function<void(GroupPerson&)> change;
        QString refusal;
    } cases[] = {
        {"a name of 300 characters", cell(&GroupPerson::buyer, QString(300, u'张')),
         QStringLiteral("第2行姓名“") + QString(24, u'张') + QChar(0x2026) +
             QStringLiteral("”太长：最多 20 个字符，这里有 300 个。") + todo},
        {"a NUL in the work unit", cell(&GroupPerson::gzdw, nul),
         QStringLiteral("第2行工作单位中含有不允许的空字符(NUL)。") + todo},
        {"a remark of 201 characters", cell(&GroupPerson::remark, QString(201, u'x')),
         QStringLiteral("第2行备注“") + QString(24, u'x') + QChar(0x2026) +
             QStringLiteral("”太长：最多 200 个字符，这里有 201 个。") + todo},
        {"an identity card number of 21", cell(&GroupPerson::sfzNo, QString(21, u'1')),
         QStringLiteral("第2行身份证“") + QString(21, u'1') +
             QStringLiteral("”太长：最多 20 个字符，这里有 21 个。") + todo},
        {"a telephone of 51", cell(&GroupPerson::tel, QString(51, u'5')), QStringLiteral("第2行电话“")},
        {"a mobile telephone of 51", cell(&GroupPerson::moveTel, QString(51, u'5')),
         QStringLiteral("第2行移动电话“")},
        {"an address of 51", cell(&GroupPerson::dz, QString(51, u'路')), QStringLiteral("第2行地址“")},
        {"a sex text of 5", cell(&GroupPerson::sexText, QStringLiteral("男男男男男")),
         QStringLiteral("第2行性别“")},
        {"a typed bar code of 21", cell(&GroupPerson::barId, QString(21, u'9')),
         QStringLiteral("第2行条码号“")},
        {"blanks past the end count", cell(&GroupPerson::buyer, QStringLiteral("李四") + QString(19, u' ')),
         QStringLiteral("第2行姓名“")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<GroupPerson> persons = threePersons();
        c.change(persons[1]);
        const auto fault = DataCheck(cn(), persons, items, QStringLiteral("01"), QStringLiteral("01"),
                                     QStringLiteral("standard"), QStringLiteral("0"));
        EXPECT_TRUE(fault.message.startsWith(c.refusal)) << fault.message.toStdString();
        EXPECT_EQ(fault.person, 1);
        try {
            save(persons, group());
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, fault.message);
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger"), 0);
        EXPECT_EQ(count("fz_ao_info"), 1);
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "0");
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), "0");
    }
    // A row beside an archive number writes no archive row but its order: held to the order's columns.
    QList<GroupPerson> known = threePersons();
    known[0].buyer = QString(21, u'王');
    try {
        save(known, group());
        ADD_FAILURE() << "saved";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("第1行姓名“"))) << e.Description.toStdString();
    }
    // What the group shares is named as its box, not by a row.
    GroupOrder g = group();
    g.clientName = QString(51, u'厂');
    try {
        save(threePersons(), g);
        ADD_FAILURE() << "saved";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("体检团体“"))) << e.Description.toStdString();
    }
    EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger"), 0);
    // Twenty characters outside the basic plane fit a name of twenty, whole on both engines.
    QString wide;
    for (int i = 0; i < 20; ++i)
        wide += QString::fromUcs4(U"\U00020000");
    QList<GroupPerson> persons = threePersons();
    persons[1].buyer = wide;
    EXPECT_TRUE(DataCheck(cn(), persons, items, QStringLiteral("01"), QStringLiteral("01"),
                          QStringLiteral("standard"), QStringLiteral("0"))
                    .message.isEmpty());
    ASSERT_EQ(save(persons, group()).outIds.size(), 2);
    EXPECT_EQ(scalar("SELECT Buyer FROM fz_ao_info WHERE Info_id <> 'A1'"), wide);
}

// The one examinee's save holds its boxes by the same path: named by the box, refused before anything is
// written; the bar code box is held only where bar codes are typed, as only there it is written.
TEST_P(GroupSaveTest, TheOneExamineesSaveHoldsItsTextsAndAgeAlike) {
    auto one = [](const std::function<void(RegistrationOrder&)>& change) {
        RegistrationOrder o;
        static_cast<registration::OrderItems&>(o) = group();
        o.buyer = QStringLiteral("李四");
        o.age = QStringLiteral("30");
        o.sexText = QStringLiteral("女");
        o.sexCode = QStringLiteral("1");
        change(o);
        return o;
    };
    const struct {
        const char* what;
        RegistrationOrder order;
        bool typedBarCode;
        QString refusal; // empty: stored
    } cases[] = {
        {"a name of 300 characters", one([](RegistrationOrder& o) { o.buyer = QString(300, u'张'); }), false,
         QStringLiteral("姓名“") + QString(24, u'张') + QChar(0x2026) +
             QStringLiteral("”太长：最多 20 个字符，这里有 300 个。\n\r请改正后再提交。")},
        {"a NUL in the remark",
         one([](RegistrationOrder& o) { o.remark = QStringLiteral("空") + QChar(u'\0'); }), false,
         QStringLiteral("备注中含有不允许的空字符(NUL)。\n\r请改正后再提交。")},
        {"a salesman's name of 51", one([](RegistrationOrder& o) { o.deliveryman = QString(51, u'钱'); }),
         false, QStringLiteral("业务员“")},
        {"a typed bar code of 21", one([](RegistrationOrder& o) { o.barCode = QString(21, u'9'); }), true,
         QStringLiteral("条码号“")},
        {"the bar code box's text where codes are drawn",
         one([](RegistrationOrder& o) { o.barCode = QString(21, u'9'); }), false, QString()},
        {"an age in words", one([](RegistrationOrder& o) { o.age = QStringLiteral("四十"); }), false,
         QStringLiteral("年龄不是有效的数字：四十")},
        {"a blank age", one([](RegistrationOrder& o) { o.age.clear(); }), false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            registration::RegistrationSave::Save(cn(), c.order, audit(), c.typedBarCode, level_);
            EXPECT_TRUE(c.refusal.isEmpty()) << "saved";
        } catch (const db::Error& e) {
            EXPECT_FALSE(c.refusal.isEmpty());
            EXPECT_TRUE(e.Description.startsWith(c.refusal)) << e.Description.toStdString();
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out"), c.refusal.isEmpty() ? 1 : 0);
        EXPECT_EQ(count("fz_ao_info"), c.refusal.isEmpty() ? 2 : 1);
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), c.refusal.isEmpty() ? "1" : "0");
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out WHERE bar_id = ?", {c.order.barCode}), "0");
        }
        exec("DELETE FROM fz_med_out_ledger");
        exec("DELETE FROM fz_med_out");
        exec("DELETE FROM fz_ao_info WHERE Info_id <> 'A1'");
        exec("UPDATE fz_med_out_max_id SET MAX_id = 0");
    }
    // The blank age is stored as none.
    registration::RegistrationSave::Save(cn(), one([](RegistrationOrder& o) { o.age = QStringLiteral(" "); }),
                                         audit(), false, level_);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out WHERE NL IS NULL"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_ao_info WHERE NL IS NULL"), "1");
}

TEST_P(GroupSaveTest, LinesByExactCodeAndCellsAsTyped) {
    GroupPerson p;
    p.buyer = QStringLiteral("O'B'); DELETE --");
    p.sexText = QStringLiteral("男'");
    p.age = QStringLiteral("40");
    p.maritalText = QStringLiteral("未婚");
    p.dz = QStringLiteral("'; DROP TABLE fz_ao_info; --");
    const GroupSave::Saved saved = save({p}, group({QStringLiteral("1")}));
    ASSERT_EQ(saved.outIds.size(), 1);
    // Code "1" is line "1", never "10" whose code begins with it.
    EXPECT_EQ(scalar("SELECT item_id FROM fz_med_out_ledger"), "1");
    EXPECT_EQ(scalar("SELECT item_name FROM fz_med_out_ledger"), "血常规");
    EXPECT_EQ(scalar("SELECT Buyer FROM fz_med_out"), p.buyer);
    EXPECT_EQ(scalar("SELECT DZ FROM fz_ao_info WHERE Info_id = '1'"), p.dz);
    // A sex text outside the table keeps its text and gets no code.
    EXPECT_EQ(scalar("SELECT CheckSex FROM fz_med_out"), "男'");
    EXPECT_EQ(scalar("SELECT check_gender_id FROM fz_med_out"), "");
    EXPECT_EQ(GroupSave::SexCode(QStringLiteral("女")), "1");
    EXPECT_EQ(GroupSave::MaritalCode(QStringLiteral("未婚")), "0");
    EXPECT_EQ(GroupSave::MaritalCode(QStringLiteral("离异")), "");
}

TEST_P(GroupSaveTest, AFeeItemAddedInTheGridWithEmptyTextsIsRegistered) {
    // Added in the fee item dictionary's grid, its text cells left empty.
    const dictionaries::TreePanelConfig fees = dictionaries::FeeItemDictionaryConfig();
    const dictionaries::ListStatement list = dictionaries::MakeListStatement(fees, {}, cn().dialect());
    db::Recordset rs;
    rs.Open(cn(), list.sql, list.values, db::Recordset::LockBatchOptimistic, fees.baseTable, fees.keyColumn);
    dictionaries::TreePanelRules::MarkedRow added;
    for (const char* key : {"custom_id", "item_office", "item_spec", "item_type", "retail_unit", "Item_memo"})
        added.cells.insert(QString::fromLatin1(key).toLower(), QString());
    added.cells.insert(QStringLiteral("item_name"), QStringLiteral("肝功能"));
    added.cells.insert(QStringLiteral("item_id"), QStringLiteral("3"));
    added.cells.insert(QStringLiteral("retail_price"), QStringLiteral("30"));
    dictionaries::TreePanelRules::SaveRows(cn(), rs, fees.writes, {added}, QStringLiteral("10001"),
                                           {QStringLiteral("6385"), QStringLiteral("2026-03-01 09:00:00")},
                                           level_);
    // An item stored before without any unit.
    exec("UPDATE fz_pb_itemmain SET retail_unit = NULL WHERE item_id = '2'");
    const GroupOrder g = group({QStringLiteral("3"), QStringLiteral("2")});
    GroupPerson p;
    p.buyer = QStringLiteral("李四");
    p.sexText = QStringLiteral("女");
    p.age = QStringLiteral("30");
    p.maritalText = QStringLiteral("已婚");
    // 团队体检, then 体检登记 with the same lines.
    ASSERT_EQ(save({p}, g).outIds.size(), 1);
    RegistrationOrder one;
    one.buyer = p.buyer;
    one.age = p.age;
    one.sexText = p.sexText;
    one.sexCode = QStringLiteral("1");
    one.checkType = g.checkType;
    one.clientId = g.clientId;
    one.clientName = g.clientName;
    one.checkDate = g.checkDate;
    one.totCount = g.totCount;
    one.retailTotal = g.retailTotal;
    one.gatheringTotal = g.gatheringTotal;
    one.lines = g.lines;
    registration::RegistrationSave::Save(cn(), one, audit(), false, level_);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count("fz_med_out"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out_ledger WHERE in_unit = ?", {db::EmptyText}), "4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out_ledger WHERE item_name = '肝功能'"), "2");
}

TEST_P(GroupSaveTest, TwoDesksSavingAtOnceGetDistinctNumbers) {
    std::string error;
    QStringList second;
    QThread* t = QThread::create([&] {
        try {
            auto other = db_->connect();
            quint8 level = 0;
            GroupPerson p;
            p.buyer = QStringLiteral("赵六");
            p.sexText = QStringLiteral("男");
            p.age = QStringLiteral("20");
            p.maritalText = QStringLiteral("未婚");
            second = GroupSave::Save(*other, {p, p}, group(), audit(), level).outIds;
        } catch (const db::Error& e) {
            error = e.Description.toStdString();
        }
    });
    t->start();
    const QStringList first = save(threePersons(), group()).outIds;
    t->wait();
    delete t;
    ASSERT_EQ(error, "");
    QStringList all = first + second;
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 4);
    EXPECT_EQ(count("fz_med_out"), 4);
}

// Two desks draw archive numbers at the same moment: the second reads the counter only once the first has
// ended, and draws past its number. The first desk's transaction stays open while the second draws on its
// own connection in a thread; on PostgreSQL the first commits only once the second waits on one of its
// locks, on SQLite the second waits on the write lock from its start.
TEST_P(GroupSaveTest, TwoDesksDrawingArchiveNumbersAtOnceGetDistinctNumbers) {
    using registration::RegistrationSave;
    ASSERT_EQ(cn().BeginTrans(), 1);
    const QStringList first = RegistrationSave::NewArchiveIds(cn(), 1);
    std::atomic<qlonglong> pid = 0;
    std::atomic<bool> done = false;
    QStringList second;
    std::string error;
    std::thread desk([&] {
        try {
            auto other = db_->connect();
            if (db_->isPostgres())
                pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            other->BeginTrans();
            second = RegistrationSave::NewArchiveIds(*other, 2);
            other->CommitTrans();
        } catch (const db::Error& e) {
            error = e.Description.toStdString();
        }
        done = true;
    });
    if (db_->isPostgres()) {
        // The second desk waits on a lock of the first (or, reading without it, has finished).
        while (!done && !(pid != 0 && scalar("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted",
                                             {qlonglong(pid)}) != "0"))
            testdb::Pause();
    }
    cn().CommitTrans();
    desk.join();
    ASSERT_EQ(error, "");
    EXPECT_EQ(first, QStringList{QStringLiteral("1")});
    EXPECT_EQ(second, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), "3");
}

// A worker download stores the other system's numbers as archive numbers. A new person, alone or in a
// group, gets a number no archive row holds: the counter steps past the downloaded ones, which stay as
// they were.
TEST_P(GroupSaveTest, NewArchiveNumbersStepPastNumbersArchiveRowsHold) {
    for (const char* id : {"1", "2", "4", "5"})
        exec("INSERT INTO fz_ao_info (Info_id, Buyer, CheckSex, check_gender_id) VALUES (?, ?, '男', '1')",
             {QString::fromUtf8(id), QStringLiteral("工人") + QString::fromUtf8(id)});
    const QString downloaded = QStringLiteral(
        "SELECT Info_id || '/' || Buyer || '/' || check_gender_id FROM fz_ao_info WHERE Buyer LIKE '工人%' "
        "ORDER BY Info_id");
    auto rows = [&] {
        QStringList out;
        db::Recordset r;
        r.Open(cn(), downloaded);
        for (r.MoveFirst(); !r.Eof(); r.MoveNext())
            out << r.Value(0).toString();
        return out;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 4);

    RegistrationOrder one;
    static_cast<registration::OrderItems&>(one) = group();
    one.buyer = QStringLiteral("李四");
    one.age = QStringLiteral("30");
    one.sexText = QStringLiteral("女");
    one.sexCode = QStringLiteral("1");
    one.maritalText = QStringLiteral("已婚");
    one.maritalCode = QStringLiteral("1");
    EXPECT_EQ(registration::RegistrationSave::Save(cn(), one, audit(), false, level_).infoId, "3");
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), "3");

    GroupPerson fresh = threePersons()[1];
    GroupPerson other = fresh;
    other.buyer = QStringLiteral("周八");
    save({fresh, threePersons()[0], other}, group());
    EXPECT_EQ(scalar("SELECT Info_id FROM fz_med_out WHERE out_id = '2'"), "6");
    EXPECT_EQ(scalar("SELECT Info_id FROM fz_med_out WHERE out_id = '3'"), "A1");
    EXPECT_EQ(scalar("SELECT Info_id FROM fz_med_out WHERE out_id = '4'"), "7");
    EXPECT_EQ(scalar("SELECT Buyer FROM fz_ao_info WHERE Info_id = '7'"), "周八");
    EXPECT_EQ(scalar("SELECT MAX_id FROM fz_ao_info_max_id"), "7");
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(count("fz_ao_info"), 8);
}

// A downloaded person holds the other system's codes (男 "1", 女 "2"). A group row that takes its sex or
// marital status from the archive takes the list's row the archived name says; a value no row fits is told
// with its row before anything is asked, and the save refuses it too: nobody is stored with a sex the archive
// does not give.
TEST_P(GroupSaveTest, ArchivedSexAndMaritalStatusAreTheListsRowsTheirNamesSay) {
    for (const auto& [id, sex, sexCode, marital, maritalCode] : {std::tuple{"D1", "男", "1", "已婚", "1"},
                                                                 {"D2", "女", "2", "已婚", ""},
                                                                 {"D3", "未知", "9", "未婚", "0"}})
        exec("INSERT INTO fz_ao_info (Info_id, Buyer, CheckSex, check_gender_id, check_marital, "
             "check_marital_id, NL) VALUES (?, '工人', ?, ?, ?, ?, 30)",
             {QString::fromUtf8(id), QString::fromUtf8(sex), QString::fromUtf8(sexCode),
              QString::fromUtf8(marital), QString::fromUtf8(maritalCode)});
    auto archived = [](const char* id, const char* sex = "") {
        GroupPerson p;
        p.infoId = QString::fromUtf8(id);
        p.sexText = QString::fromUtf8(sex);
        return p;
    };
    auto check = [&](const QList<GroupPerson>& persons) {
        return DataCheck(cn(), persons, {QStringLiteral("1")}, QStringLiteral("01"), QStringLiteral("01"),
                         QStringLiteral("standard"), QStringLiteral("0"));
    };
    const QString unlisted = QStringLiteral(
        "档案中的性别“未知”（编码“9”）不是性别列表中的一项，没有带入。\n请选择体检人员的性别。");
    const registration::GroupCheckFault fault = check({archived("D1"), archived("D3"), archived("D2")});
    EXPECT_EQ(fault.message, QStringLiteral("第2行：") + unlisted);
    EXPECT_EQ(fault.person, 1);
    try {
        save({archived("D1"), archived("D3")}, group());
        ADD_FAILURE() << "saved";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, QStringLiteral("第2行：") + unlisted);
    }
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count("fz_med_out"), 0);

    // The sex typed in the row wins over the archive's.
    const QList<GroupPerson> persons{archived("D1"), archived("D3", "女"), archived("D2")};
    EXPECT_EQ(check(persons).message, QString());
    save(persons, group());
    db::Recordset h;
    h.Open(cn(), QStringLiteral("SELECT Info_id, CheckSex, check_gender_id, check_marital, check_marital_id "
                                "FROM fz_med_out ORDER BY out_id"));
    QStringList rows;
    for (h.MoveFirst(); !h.Eof(); h.MoveNext()) {
        QStringList r;
        for (int i = 0; i < 5; ++i)
            r << h.Value(i).toString().trimmed();
        rows << r.join(u'/');
    }
    EXPECT_EQ(rows, (QStringList{"D1/男/0/已婚/1", "D3/女/1/未婚/0", "D2/女/1/已婚/1"}));
    EXPECT_EQ(scalar("SELECT check_gender_id FROM fz_ao_info WHERE Info_id = 'D2'"), "2");
}

// The check reads the archive rows of a whole group a statement's worth of numbers at a time: a group past
// that many numbers, numbers typed twice, numbers the archive lacks on either side of the boundary and
// numbers with quotes or blanks are told as a number of its own would be, and the first fault in row order
// wins whatever the archive holds after it.
TEST_P(GroupSaveTest, TheArchiveOfALargeGroupIsReadAsEachNumberAlone) {
    const int per = cn().dialect().rowsPerStatement(1);
    const int many = per + 2;
    QList<QVariantList> archive;
    for (int i = 0; i < many; ++i)
        archive << QVariantList{QStringLiteral("N%1").arg(i), QStringLiteral("工人%1").arg(i),
                                QStringLiteral("男"),         QStringLiteral("0"),
                                QStringLiteral("未婚"),       QStringLiteral("0")};
    archive << QVariantList{QStringLiteral("O'Brien"), QStringLiteral("欧"),   QStringLiteral("女"),
                            QStringLiteral("1"),       QStringLiteral("已婚"), QStringLiteral("1")}
            << QVariantList{QStringLiteral("T1 "), QStringLiteral("尾空"), QStringLiteral("男"),
                            QStringLiteral("0"),   QStringLiteral("未婚"), QStringLiteral("0")}
            << QVariantList{QStringLiteral("U1"), QStringLiteral("未知"), QStringLiteral("未知"),
                            QStringLiteral("9"),  QStringLiteral("未婚"), QStringLiteral("0")};
    cn().InsertRows(QStringLiteral("fz_ao_info"),
                    {QStringLiteral("Info_id"), QStringLiteral("Buyer"), QStringLiteral("CheckSex"),
                     QStringLiteral("check_gender_id"), QStringLiteral("check_marital"),
                     QStringLiteral("check_marital_id")},
                    archive);
    auto numbered = [](const QString& id) {
        GroupPerson p;
        p.infoId = id;
        return p;
    };
    // Every number of the archive twice, the second time after the boundary.
    QList<GroupPerson> whole;
    for (int i = 0; i < many; ++i)
        whole << numbered(QStringLiteral("N%1").arg(i));
    whole << numbered(QStringLiteral("O'Brien"));
    whole += QList<GroupPerson>(whole);
    const int last = int(whole.size()) - 1;
    auto with = [&](int at, const GroupPerson& p) {
        QList<GroupPerson> persons = whole;
        persons.insert(at, p);
        return persons;
    };
    GroupPerson words = numbered(QStringLiteral("N1"));
    words.age = QStringLiteral("四十");
    GroupPerson tooLong = numbered(QStringLiteral("N2"));
    tooLong.buyer = QString(21, u'王');
    const QString unknown = QStringLiteral("您输入体检人员档案号，在档案表中无法查到!\t\r档案号：");
    const QString unlisted = QStringLiteral(
        "档案中的性别“未知”（编码“9”）不是性别列表中的一项，没有带入。\n请选择体检人员的性别。");
    const struct {
        const char* what;
        QList<GroupPerson> persons;
        QString mode;
        QString message;
        int row;
    } cases[] = {
        {"every number found, twice", whole, QStringLiteral("standard"), QString(), -1},
        {"a number the archive lacks after the boundary",
         with(per + 1, numbered(QStringLiteral("N-missing"))), QStringLiteral("standard"),
         unknown + QStringLiteral("N-missing"), per + 1},
        {"a number the archive lacks last", with(last + 1, numbered(QStringLiteral("X"))),
         QStringLiteral("standard"), unknown + QStringLiteral("X"), last + 1},
        {"a quote after the stored one", with(per + 1, numbered(QStringLiteral("O'Brien' OR '1'='1"))),
         QStringLiteral("standard"), unknown + QStringLiteral("O'Brien' OR '1'='1"), per + 1},
        {"a number found only with its blank", with(3, numbered(QStringLiteral("T1"))),
         QStringLiteral("standard"), unknown + QStringLiteral("T1"), 3},
        {"a number in another case", with(3, numbered(QStringLiteral("n5"))), QStringLiteral("standard"),
         unknown + QStringLiteral("n5"), 3},
        {"the archive's sex no listed row after the boundary", with(per + 1, numbered(QStringLiteral("U1"))),
         QStringLiteral("standard"), QStringLiteral("第%1行：").arg(per + 2) + unlisted, per + 1},
        {"an age before a missing number",
         QList{numbered(QStringLiteral("N0")), numbered(QStringLiteral("N1")), words,
               numbered(QStringLiteral("X"))},
         QStringLiteral("standard"), QStringLiteral("第3行体检人员年龄不是数字!\n\r年龄：四十"), 2},
        {"a missing number before a text too long",
         QList{numbered(QStringLiteral("N0")), numbered(QStringLiteral("X")), tooLong},
         QStringLiteral("standard"), unknown + QStringLiteral("X"), 1},
        {"a text too long before a missing number",
         QList{numbered(QStringLiteral("N0")), tooLong, numbered(QStringLiteral("X"))},
         QStringLiteral("standard"), QStringLiteral("第2行姓名“"), 1},
        {"a missing number before a row without one",
         QList{numbered(QStringLiteral("N0")), numbered(QStringLiteral("X")), GroupPerson{}},
         QStringLiteral("limit"), unknown + QStringLiteral("X"), 1},
        {"a row without a number before a missing one",
         QList{numbered(QStringLiteral("N0")), GroupPerson{}, numbered(QStringLiteral("X"))},
         QStringLiteral("limit"), QStringLiteral("请输入体检人员档案号!"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fault = DataCheck(cn(), c.persons, {QStringLiteral("1")}, QStringLiteral("01"),
                                     QStringLiteral("01"), c.mode, QStringLiteral("0"));
        EXPECT_TRUE(c.message.isEmpty() ? fault.message.isEmpty() : fault.message.startsWith(c.message))
            << fault.message.toStdString();
        EXPECT_EQ(fault.person, c.row);
    }
}

// An order names only rows its lists hold, compared as stored: a check type, client, sex, marital status,
// archive number, salesman or fee item deleted or recoded at another desk since the window read its list
// refuses the one-person and the group save, naming the box to pick again, before anything is written.
TEST_P(GroupSaveTest, ACodeNoListedRowHoldsIsRefusedNamingItsBox) {
    const auto stale = [](const char* box, const char* code) {
        return QStringLiteral("%1“%2”已不在%1列表中，它可能已被删除或改了编码！\n\r请重新选择%1。")
            .arg(QString::fromUtf8(box), QString::fromUtf8(code));
    };
    const QString feeItem = QStringLiteral(
        "收费项目中没有编码为“7”的项目，它可能已被删除或改了编码！\n请删除这一行，用[编码查询]重"
        "新选择项目后再提交。");
    const QString archive =
        QStringLiteral("档案中没有档案号为“Z9”的人员，它可能已被删除！\n请重新查找体检人员后再提交。");
    const struct Case {
        const char* what;
        std::function<void(RegistrationOrder&)> change;
        QString message;
        bool group = true; // the group save names it too
    } cases[] = {
        {"a check type deleted",
         [](RegistrationOrder& o) {
             o.checkType = QStringLiteral("05");
             o.checkTypeName = QStringLiteral("复查");
         },
         stale("体检类型", "复查（05）")},
        {"a check type with a blank the row lacks",
         [](RegistrationOrder& o) { o.checkType = QStringLiteral("01 "); }, stale("体检类型", "01 ")},
        {"a client", [](RegistrationOrder& o) { o.clientId = QStringLiteral("09"); },
         stale("体检团体", "一厂（09）")},
        {"a fee item", [](RegistrationOrder& o) { o.lines[1].itemId = QStringLiteral("7"); }, feeItem},
        {"a sex", [](RegistrationOrder& o) { o.sexCode = QStringLiteral("7"); }, stale("性别", "7"), false},
        {"a sex with the name its box showed",
         [](RegistrationOrder& o) {
             o.sexCode = QStringLiteral("7");
             o.sexText = QStringLiteral("男");
         },
         stale("性别", "男（7）"), false},
        {"a marital status", [](RegistrationOrder& o) { o.maritalCode = QStringLiteral("7"); },
         stale("婚姻状况", "7"), false},
        {"an archive number", [](RegistrationOrder& o) { o.infoId = QStringLiteral("Z9"); }, archive, false},
        // A salesman deleted at another desk (the stored 9999 of a stale pick).
        {"a salesman",
         [](RegistrationOrder& o) {
             o.deliverymanId = QStringLiteral("9999");
             o.deliveryman = QStringLiteral("孙八");
         },
         stale("业务员", "孙八（9999）")},
    };
    const GroupOrder base = group();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistrationOrder one;
        static_cast<registration::OrderItems&>(one) = base;
        one.buyer = QStringLiteral("李四");
        one.age = QStringLiteral("30");
        one.sexCode = QStringLiteral("1");
        one.maritalCode = QStringLiteral("1");
        c.change(one);
        QList<QString> messages;
        try {
            registration::RegistrationSave::Save(cn(), one, audit(), false, level_);
            ADD_FAILURE() << "saved";
        } catch (const services::StalePick& e) {
            messages << e.Description;
        }
        if (c.group) {
            GroupOrder g;
            static_cast<registration::OrderItems&>(g) = one;
            try {
                save(threePersons(), g);
                ADD_FAILURE() << "the group saved";
            } catch (const services::StalePick& e) {
                messages << e.Description;
            }
        }
        EXPECT_EQ(messages, QList<QString>(c.group ? 2 : 1, c.message));
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out") + count("fz_med_out_ledger"), 0);
        EXPECT_EQ(count("fz_ao_info"), 1);
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "0");
    }
    // A person of the group whose sex has left the list since, named as the grid showed it.
    exec("DELETE FROM fz_Pb_CheckSex WHERE a_id = '1'");
    try {
        save(threePersons(), group());
        ADD_FAILURE() << "saved";
    } catch (const services::StalePick& e) {
        EXPECT_EQ(e.Description, stale("性别", "女（1）"));
    }
    EXPECT_EQ(count("fz_med_out"), 0);
}

// A desk whose user another desk deleted since the login registers nothing more, one person or a group:
// refused inside the save's transaction, saying why and what to do.
TEST_P(GroupSaveTest, ASessionWhoseUserWasDeletedRegistersNothing) {
    testsession::LogIn801(cn());
    RegistrationOrder one;
    static_cast<registration::OrderItems&>(one) = group();
    one.buyer = QStringLiteral("李四");
    registration::RegistrationSave::Save(cn(), one, audit(), false, level_);
    ASSERT_EQ(count("fz_med_out"), 1);
    testsession::Delete801(cn());
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"one person", [&] { registration::RegistrationSave::Save(cn(), one, audit(), false, level_); }},
        {"group", [&] { save(threePersons(), group()); }},
    };
    for (const auto& [what, write] : saves) {
        SCOPED_TRACE(what);
        testsession::ExpectRefusedAsDeleted([&] { write(); });
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count("fz_med_out"), 1);
        EXPECT_EQ(scalar("SELECT MAX_id FROM fz_med_out_max_id"), "1");
    }
}

// Another desk deletes or recodes the check type an order names at the same moment as the order is written.
// The order's transaction holds the type: a delete waits for its commit and then counts the order as a use;
// a delete or recode that came first makes the order wait for it and then refuses the order. Either way no
// order names a type no row holds. The first desk's transaction stays open while the other's runs in a
// thread; on PostgreSQL it ends only once the other waits on it, on SQLite the other waits on the write lock.
TEST_P(GroupSaveTest, AnOrderAndADeleteOfItsTypeAtOnceLeaveNoOrderWithoutItsType) {
    using dictionaries::CodeListRules;
    exec("INSERT INTO fz_Pb_CheckType (a_id, a_name) VALUES ('03', '复查')");
    const QVariant key = cn().Scalar(QStringLiteral("SELECT UserId FROM fz_Pb_CheckType WHERE a_id = '03'"));
    GroupOrder g = group();
    g.checkType = QStringLiteral("03");
    GroupPerson p = threePersons()[1];
    const auto other = [&](const std::function<void(db::Connection&)>& work, std::atomic<qlonglong>& pid,
                           std::atomic<bool>& done) {
        return std::thread([&, work] {
            auto cn2 = db_->connect();
            if (db_->isPostgres()) pid = cn2->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            work(*cn2);
            done = true;
        });
    };
    // Holds the first desk until the other waits on one of its locks (or has finished without waiting).
    const auto untilWaiting = [&](std::atomic<qlonglong>& pid, std::atomic<bool>& done) {
        if (!db_->isPostgres()) return;
        const auto waiting = [&] {
            return pid != 0 && cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND "
                                                          "NOT granted"),
                                           {qlonglong(pid)})
                                       .toLongLong() > 0;
        };
        while (!done && !waiting())
            testdb::Pause();
    };

    {
        SCOPED_TRACE("the order first, the delete waits and is refused");
        ASSERT_EQ(cn().BeginTrans(), 1);
        save({p}, g);
        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        bool refused = false;
        std::thread t = other(
            [&](db::Connection& cn2) {
                quint8 level = 0;
                try {
                    CodeListRules(cn2, dictionaries::CheckTypeConfig()).DeleteKeys({key}, level);
                } catch (const services::Refused&) {
                    refused = true;
                }
            },
            pid, done);
        untilWaiting(pid, done);
        cn().CommitTrans();
        t.join();
        EXPECT_TRUE(refused);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_Pb_CheckType WHERE a_id = '03'"), "1");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out WHERE recipe_type = '03'"), "1");
        exec("DELETE FROM fz_med_out");
    }
    const struct {
        const char* what;
        std::function<void(db::Connection&, quint8&)> change;
    } firsts[] = {
        {"deleted",
         [&](db::Connection& c, quint8& level) {
             CodeListRules(c, dictionaries::CheckTypeConfig()).DeleteKeys({key}, level);
         }},
        {"recoded",
         [](db::Connection& c, quint8&) {
             c.Execute(QStringLiteral("UPDATE fz_Pb_CheckType SET a_id = '09' WHERE a_id = '03'"));
         }},
    };
    for (const auto& first : firsts) {
        SCOPED_TRACE(std::string("the type ") + first.what + " first, the order waits and is refused");
        exec("DELETE FROM fz_Pb_CheckType WHERE a_id IN ('03', '09')");
        exec("INSERT INTO fz_Pb_CheckType (UserId, a_id, a_name) VALUES (?, '03', '复查')", {key});
        ASSERT_EQ(cn().BeginTrans(), 1);
        first.change(cn(), level_);
        std::atomic<qlonglong> pid = 0;
        std::atomic<bool> done = false;
        QString refusal;
        std::thread t = other(
            [&](db::Connection& cn2) {
                quint8 level = 0;
                try {
                    GroupSave::Save(cn2, {p}, g, audit(), level);
                } catch (const services::StalePick& e) {
                    refusal = e.Description;
                }
            },
            pid, done);
        untilWaiting(pid, done);
        cn().CommitTrans();
        t.join();
        EXPECT_EQ(refusal,
                  QStringLiteral("体检类型“03”已不在体检类型列表中，它可能已被删除或改了编码！\n\r请重"
                                 "新选择体检类型。"));
        EXPECT_EQ(count("fz_med_out"), 0);
    }
}

// A desk registers while an administrator deletes, in one go, the desk's own user and the salesman the
// order credits. The save holds the two rows in the order the delete holds them, so whichever comes first the
// other waits for it, and neither waits on the other in a cycle: the order is saved and the delete, waiting,
// then finds the salesman credited and deletes nothing. The save is kept between its holds by a check type
// this desk holds; the delete starts then (the salesman marked first) and this desk lets go once it waits.
// A file database lets one desk write at a time: nothing there holds rows one by one.
TEST_P(GroupSaveTest, ARegistrationAndADeleteOfItsUserAndSalesmanAtOnceNeverWaitInACycle) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a file database lets one desk write at a time";
    // One person or a group, with the user's code after the salesman's or before it.
    const struct {
        const char* user;
        bool group;
        const char* refused;
    } cases[] = {
        {"9101", false, "“钱七”已有体检记录（1张体检单），不能删除。\n\r所选的2条记录都没有删除。"},
        {"801", false, "“钱七”已有体检记录（1张体检单），不能删除。\n\r所选的2条记录都没有删除。"},
        {"9101", true, "“钱七”已有体检记录（2张体检单），不能删除。\n\r所选的2条记录都没有删除。"},
    };
    for (const auto& [user, inGroup, refused] : cases) {
        SCOPED_TRACE(std::string(user) + (inGroup ? " group" : " one person"));
        exec("INSERT INTO fz_pb_dr (dr_id, dr_name) VALUES (?, '前台甲')", {QString::fromUtf8(user)});
        shell::App().SysManId = QString::fromUtf8(user);
        shell::App().SysManName = QStringLiteral("前台甲");
        const QStringList marked{
            scalar("SELECT UserId FROM fz_pb_dr WHERE dr_id = '9001'"),
            scalar("SELECT UserId FROM fz_pb_dr WHERE dr_id = ?", {QString::fromUtf8(user)})};
        RegistrationOrder one;
        static_cast<registration::OrderItems&>(one) = group();
        one.buyer = QStringLiteral("李四");
        const registration::RegistrationAudit stamps = audit();

        ASSERT_EQ(cn().BeginTrans(), 1);
        cn().Scalar(QStringLiteral("SELECT a_id FROM fz_Pb_CheckType WHERE a_id = '01'") +
                    cn().dialect().forUpdate());
        struct Desk {
            std::atomic<qlonglong> pid = 0;
            std::atomic<bool> done = false;
            QString outcome;
        } registering, deleting;
        const auto run = [&](Desk& desk, std::function<QString(db::Connection&)> work) {
            return std::thread([&desk, work, this] {
                auto other = db_->connect();
                desk.pid = other->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                try {
                    desk.outcome = work(*other);
                } catch (const db::Error& e) {
                    desk.outcome = e.Description;
                }
                desk.done = true;
            });
        };
        // Until the desk waits on a lock (or has finished without waiting).
        const auto untilWaiting = [&](Desk& desk) {
            while (
                !desk.done &&
                !(desk.pid != 0 &&
                  cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                              {qlonglong(desk.pid)})
                          .toLongLong() > 0))
                testdb::Pause();
        };
        std::thread save = run(registering, [&](db::Connection& c) {
            quint8 level = 0;
            if (inGroup)
                GroupSave::Save(c, threePersons(), group(), stamps, level);
            else
                registration::RegistrationSave::Save(c, one, stamps, false, level);
            return QStringLiteral("saved");
        });
        untilWaiting(registering);
        std::thread remove = run(deleting, [&](db::Connection& c) {
            quint8 level = 0;
            return QString::number(dictionaries::TreePanelRules::DeleteKeys(
                c, organisation::ManageUserConfig(false).writes, marked, level));
        });
        untilWaiting(deleting);
        cn().CommitTrans();
        save.join();
        remove.join();
        EXPECT_EQ(registering.outcome, "saved");
        EXPECT_EQ(deleting.outcome, QString::fromUtf8(refused));
        EXPECT_EQ(
            scalar("SELECT COUNT(*) FROM fz_pb_dr WHERE dr_id IN ('9001', ?)", {QString::fromUtf8(user)}),
            "2");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_med_out WHERE DeliverymanId = '9001'"),
                  inGroup ? "2" : "1");
        exec("DELETE FROM fz_med_out_ledger");
        exec("DELETE FROM fz_med_out");
        exec("DELETE FROM fz_pb_dr WHERE dr_id = ?", {QString::fromUtf8(user)});
    }
}

CHECK_ON_ENGINES(GroupSaveTest);

} // namespace
