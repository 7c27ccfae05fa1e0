// The archive's save on every engine: numbers from the counter inside the transaction, cuts, the age, the
// department of a changed row, rows passed over, and a failed save that leaves nothing behind.
#include "support/ClockSpan.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "registration/GlInfoRules.h"
#include "services/BatchSave.h"
#include "services/ListWindowRules.h"

using registration::GlInfoRules;

namespace {

class GlInfoSaveTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        rules_ = std::make_unique<services::ListWindowRules>(cn(), GlInfoRules::Config());
    }
    std::unique_ptr<db::Recordset> list() { return rules_->OpenList(db::Condition()); }
    static GlInfoRules::MarkedRow row(const QString& key,
                                      std::initializer_list<std::pair<const char*, QString>> cells) {
        GlInfoRules::MarkedRow r;
        r.key = key;
        for (const auto& [name, value] : cells)
            r.cells.insert(QString::fromUtf8(name), value);
        return r;
    }
    void save(db::Recordset& rs, const QList<GlInfoRules::MarkedRow>& rows) {
        GlInfoRules::Save(cn(), rs, rows, audit_, level_);
    }
    QVariant value(const QString& column, const QString& where, const QVariantList& params) {
        return cn().Scalar(QStringLiteral("SELECT %1 FROM fz_ao_info WHERE %2").arg(column, where), params);
    }
    int counter() { return cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_ao_info_max_id")).toInt(); }
    int count() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ao_info")).toInt(); }

    std::unique_ptr<services::ListWindowRules> rules_;
    GlInfoRules::Audit audit_{QStringLiteral("10000001"), QStringLiteral("体检中心"), QStringLiteral("6385"),
                              QStringLiteral("系统管理员")};
    quint8 level_ = 0;
};

TEST_P(GlInfoSaveTest, NewRowsTakeConsecutiveNumbersCutsAndTheCreatorsDepartment) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')"));
    auto rs = list();
    const QString name25 = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五");
    const QString client60 = QString(60, QChar(u'厂'));
    save(*rs, {row({}, {{"Info_id", "999"},
                        {"Buyer", "张三"},
                        {"NL", "35岁"},
                        {"birth_date", "1980-05-12"},
                        {"Client_id", "01"}}),
               row({}, {{"Buyer", "   "}}), // no name: not stored
               row({}, {{"Buyer", name25}, {"NL", " "}, {"Client_Name", client60}})});
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(counter(), 2);
    // The typed number is not read: the counter gives it.
    EXPECT_EQ(value("Info_id", "Buyer = ?", {QStringLiteral("张三")}).toString(), QStringLiteral("1"));
    EXPECT_EQ(value("NL", "Info_id = ?", {QStringLiteral("1")}).toDouble(), 35.0);
    EXPECT_EQ(value("birth_date", "Info_id = ?", {QStringLiteral("1")}).toString(),
              QStringLiteral("1980-05-12"));
    EXPECT_EQ(value("payout_office_id", "Info_id = ?", {QStringLiteral("1")}).toString(),
              QStringLiteral("10000001"));
    EXPECT_EQ(value("payout_oper", "Info_id = ?", {QStringLiteral("1")}).toString(),
              QStringLiteral("系统管理员"));
    EXPECT_EQ(value("Buyer", "Info_id = ?", {QStringLiteral("2")}).toString(), name25.left(20));
    // A blank age is none.
    EXPECT_TRUE(value("NL", "Info_id = ?", {QStringLiteral("2")}).isNull());
    EXPECT_EQ(value("Client_Name", "Info_id = ?", {QStringLiteral("2")}).toString(), client60.left(50));
}

// A session whose user another desk deleted since the login adds or changes no archive row.
TEST_P(GlInfoSaveTest, ASessionWhoseUserWasDeletedStoresNoArchiveRow) {
    cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer) VALUES ('7', '旧名')"));
    auto rs = list();
    const QString key = value("UserId", "Info_id = ?", {QStringLiteral("7")}).toString();
    testsession::LogIn801(cn());
    testsession::Delete801(*db_->connect());
    testsession::ExpectRefusedAsDeleted([&] {
        save(*rs, {row({}, {{"Buyer", "张三"}}), row(key, {{"Info_id", "7"}, {"Buyer", "新名"}})});
    });
    shell::App().SysManId.clear();
    shell::App().SysManName.clear();
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(value("Buyer", "Info_id = ?", {QStringLiteral("7")}).toString(), QStringLiteral("旧名"));
}

TEST_P(GlInfoSaveTest, ChangedRowKeepsItsDepartmentAndAGoneRowIsPassedOver) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer, payout_office_id, payout_office, "
                       "payout_oper_id, payout_oper, payout_time) VALUES ('7', '李四', '20000002', '门诊', "
                       "'1', '旧', '2025-01-01 08:00:00')"));
    auto rs = list();
    rs->MoveFirst();
    const QString key = rs->Text(QStringLiteral("UserId"));
    const testdb::ClockSpan span = testdb::clockAround(cn(), [&] {
        save(*rs, {row(QStringLiteral("424242"), {{"Info_id", "8"}, {"Buyer", "不在"}}),
                   row(key, {{"Info_id", "A7"}, {"Buyer", "李四四"}, {"NL", "40"}})});
    });
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(value("Info_id", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("A7"));
    EXPECT_EQ(value("Buyer", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("李四四"));
    EXPECT_EQ(value("payout_office_id", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("20000002"));
    EXPECT_EQ(value("payout_office", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("门诊"));
    EXPECT_EQ(value("payout_oper_id", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("6385"));
    // The server's time, read inside the save.
    EXPECT_TRUE(span.spans(value("payout_time", "UserId = ?", {key.toInt()}).toString()));
}

// The grid writes the archive number back as it shows it: a changed one is refused while orders name the old
// one, as a delete is, and nothing of the save stays; blanks alone are no change.
TEST_P(GlInfoSaveTest, AChangedArchiveNumberIsRefusedWhileOrdersNameTheOldOne) {
    cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer) VALUES ('7', '李四')"));
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id) VALUES ('T1', '7')"));
    auto rs = list();
    rs->MoveFirst();
    const QString key = rs->Text(QStringLiteral("UserId"));
    try {
        save(*rs, {row(key, {{"Info_id", "A7"}, {"Buyer", "李四四"}})});
        ADD_FAILURE() << "saved";
    } catch (const services::Refused& e) {
        EXPECT_EQ(e.Description, QStringLiteral("“李四四”已有体检记录（1张体检单），编码“7”不能改为“A7”。"));
    }
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(value("Info_id", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("7"));
    EXPECT_EQ(value("Buyer", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("李四"));

    save(*rs, {row(key, {{"Info_id", " 7 "}, {"Buyer", "李四四"}})});
    EXPECT_EQ(value("Info_id", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("7"));
    EXPECT_EQ(value("Buyer", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("李四四"));

    cn().Execute(QStringLiteral("DELETE FROM fz_med_out"));
    rs = list();
    save(*rs, {row(key, {{"Info_id", "A7"}, {"Buyer", "李四四"}})});
    EXPECT_EQ(value("Info_id", "UserId = ?", {key.toInt()}).toString(), QStringLiteral("A7"));
}

TEST_P(GlInfoSaveTest, AFailedSaveStoresNothingAndUsesUpNoNumber) {
    auto rs = list();
    // The second row holds a character no statement may carry: the write fails there.
    EXPECT_THROW(
        save(*rs, {row({}, {{"Buyer", "甲"}}), row({}, {{"Buyer", QStringLiteral("乙") + QChar(u'\0')}}),
                   row({}, {{"Buyer", "丙"}})}),
        db::Error);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(counter(), 0);
    // Nothing stays pending: the next save writes one row once and takes the first number.
    save(*rs, {row({}, {{"Buyer", "丁"}})});
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(value("Info_id", "Buyer = ?", {QStringLiteral("丁")}).toString(), QStringLiteral("1"));
}

// An age is the number its cell begins with, held to its column; a text is held to its column after its cut.
// A refusal names the row as the grid numbers it and the field, and nothing of the save stays.
TEST_P(GlInfoSaveTest, AValueItsColumnCannotTakeIsRefusedNamingItsRowAndField) {
    cn().Execute(QStringLiteral("INSERT INTO fz_ao_info (Info_id, Buyer, NL) VALUES ('7', '李四', 40)"));
    const QString key = list()->Text(QStringLiteral("UserId"));
    const QString nul = QStringLiteral("乙") + QChar(u'\0');
    const struct {
        const char* what;
        GlInfoRules::MarkedRow bad; // the grid's second row, after a new row that would be stored
        QString refusal;
    } cases[] = {
        {"an age in words", row({}, {{"Buyer", "乙"}, {"NL", "四十"}}),
         QStringLiteral("第2行年龄“四十”不是数字！\n\r请输入数字，如 30 或 12.5。")},
        {"an age beginning with a word", row({}, {{"Buyer", "乙"}, {"NL", "岁35"}}),
         QStringLiteral("第2行年龄“岁35”不是数字！")},
        {"an age below zero", row({}, {{"Buyer", "乙"}, {"NL", "-5"}}),
         QStringLiteral("第2行年龄小于零（-5）！")},
        {"an age beyond its column", row({}, {{"Buyer", "乙"}, {"NL", "123456789012"}}),
         QStringLiteral("第2行年龄“123456789012”太大")},
        {"a NUL in a name", row({}, {{"Buyer", nul}}),
         QStringLiteral("第2行姓名中含有不允许的空字符(NUL)。\n\r请在表格中改正这一格后再保存。")},
        {"a NUL in an address", row({}, {{"Buyer", "乙"}, {"DZ", nul}}),
         QStringLiteral("第2行地址中含有不允许的空字符(NUL)。")},
        {"a NUL in a changed archive number",
         row(key, {{"Info_id", QStringLiteral("7") + QChar(u'\0')}, {"Buyer", "李四"}}),
         QStringLiteral("第2行档案号中含有不允许的空字符(NUL)。")},
        {"a word for a changed row's age", row(key, {{"Info_id", "7"}, {"Buyer", "李四"}, {"NL", "四十"}}),
         QStringLiteral("第2行年龄“四十”不是数字！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = list();
        GlInfoRules::MarkedRow first = row({}, {{"Buyer", "甲"}, {"NL", "30"}});
        first.gridRow = 3;
        GlInfoRules::MarkedRow bad = c.bad;
        bad.gridRow = 4;
        try {
            save(*rs, {first, bad});
            ADD_FAILURE() << "saved";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(c.refusal)) << e.Description.toStdString();
        }
        EXPECT_EQ(level_, 0);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(value("NL", "Info_id = ?", {QStringLiteral("7")}).toDouble(), 40.0);
    }
    // Held, an age keeps the number its cell begins with at the column's scale; a blank one is none, also
    // in a changed row.
    auto rs = list();
    save(*rs, {row({}, {{"Buyer", "甲"}, {"NL", "35岁"}}), row({}, {{"Buyer", "乙"}, {"NL", "12.345"}}),
               row(key, {{"Info_id", "7"}, {"Buyer", "李四"}, {"NL", ""}})});
    EXPECT_EQ(value("NL", "Buyer = ?", {QStringLiteral("甲")}).toDouble(), 35.0);
    EXPECT_DOUBLE_EQ(value("NL", "Buyer = ?", {QStringLiteral("乙")}).toDouble(), 12.35);
    EXPECT_TRUE(value("NL", "Info_id = ?", {QStringLiteral("7")}).isNull());
}

CHECK_ON_ENGINES(GlInfoSaveTest);

} // namespace
