// Values held to the columns of the server database as its schema declares them: the declared types, the
// refusal of a text beyond its length or with a NUL, and ages.
#include "database/SchemaColumns.h"
#include "platform/db/Error.h"
#include "services/ColumnValues.h"

#include <gtest/gtest.h>

namespace {

TEST(SchemaColumnTest, TypesAreReadAsTheSchemaDeclaresThem) {
    const auto id = database::schemaColumn("FZ_AO_INFO", "info_id");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->type, "VARCHAR");
    EXPECT_EQ(id->length, 20);
    const auto age = database::schemaColumn("fz_ao_info", "NL");
    ASSERT_TRUE(age);
    EXPECT_EQ(age->type, "NUMERIC");
    EXPECT_EQ(age->precision, 10);
    EXPECT_EQ(age->scale, 2);
    EXPECT_EQ(database::schemaColumn("fz_ch_Device_loadData_ledger", "item_valueA")->length, 200);
    EXPECT_EQ(database::schemaColumn("fz_ao_info", "UserId")->length, 0);
    EXPECT_FALSE(database::schemaColumn("fz_ao_info", "no_such_column"));
    EXPECT_FALSE(database::schemaColumn("no_such_table", "Info_id"));
}

TEST(ColumnValuesTest, ATextIsHeldToItsColumnCountingCharactersAsTheEnginesDo) {
    const QString smile = QStringLiteral("😀");
    struct Case {
        const char* what;
        QString text;
        QString refusal; // the beginning of the refusal; empty: it fits
    };
    const QList<Case> cases = {
        {"empty", "", ""},
        {"two characters", "男女", ""},
        {"two beyond the plane in four units", smile + smile, ""},
        {"three", "X9Z", "某人的性别代码“X9Z”太长：最多 2 个字符，这里有 3 个。\n\r请改正。"},
        {"three beyond the plane", smile + smile + smile,
         "某人的性别代码“" + smile + smile + smile + "”太长"},
        {"blanks past the end", "12 ",
         "某人的性别代码“12 ”太长：最多 2 个字符，这里有 3 个（末尾有多余的空格）。"},
        {"a NUL", QStringLiteral("1") + QChar(u'\0'),
         "某人的性别代码中含有不允许的空字符(NUL)。\n\r请改正。"},
    };
    const services::ValueNaming name{QStringLiteral("某人的性别代码"), QStringLiteral("请改正。")};
    for (const Case& c : cases) {
        const QString refusal = services::TextRefusal("fz_ao_info", "check_gender_id", c.text, name);
        if (c.refusal.isEmpty())
            EXPECT_TRUE(refusal.isEmpty()) << c.what << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.startsWith(c.refusal)) << c.what << ": " << refusal.toStdString();
    }
    // A long text is shown by its first characters; blanks that alone overflow are told.
    const QString refusal = services::TextRefusal("fz_ao_info", "Info_id", QString(100, u'7'), name);
    EXPECT_TRUE(refusal.contains(QString(24, u'7') + QChar(0x2026) + "”")) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(QString(25, u'7')));
    EXPECT_TRUE(
        services::TextRefusal("fz_ao_info", "check_gender_id", "1  ", name).contains("末尾有多余的空格"));
    // A column without a length takes any text but a NUL.
    EXPECT_TRUE(services::TextRefusal("fz_ch_CheckKsTable", "Check_ZJ", QString(5000, u'x'), name).isEmpty());
    EXPECT_FALSE(services::TextRefusal("fz_ch_CheckKsTable", "Check_ZJ", QString(1, u'\0'), name).isEmpty());
    // HoldText throws the refusal; a column the schema lacks is the program's fault.
    try {
        services::HoldText("fz_ao_info", "check_gender_id", "X9Z", name);
        ADD_FAILURE() << "held";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrBadArgument);
        EXPECT_TRUE(e.Description.startsWith("某人的性别代码“X9Z”太长"));
    }
    EXPECT_NO_THROW(services::HoldText("fz_ao_info", "check_gender_id", "1", name));
    try {
        services::TextRefusal("fz_ao_info", "no_such_column", "1", name);
        ADD_FAILURE() << "no column";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrItemNotFound);
    }
}

// A writer of many rows finds each column once: the check against it refuses exactly what the look-up by
// name refuses, in the same words, and asks for the value's name only to refuse it.
TEST(ColumnValuesTest, AColumnFoundOnceRefusesAsTheLookUpDoesAndNamesOnlyWhatItRefuses) {
    const QString smile = QStringLiteral("😀");
    const QChar nul(u'\0');
    const services::ColumnOf gender("FZ_AO_INFO", "Check_Gender_Id");
    EXPECT_EQ(gender.length(), 2);
    const services::ValueNaming name{QStringLiteral("某人的性别代码"), QStringLiteral("请改正。")};
    const QList<QString> texts = {"",
                                  "男女",
                                  smile + smile,
                                  "X9Z",
                                  smile + "1",
                                  smile + smile + smile,
                                  "12 ",
                                  QString("1") + nul,
                                  QString(nul),
                                  smile + nul,
                                  "123456789",
                                  QString(2, nul)};
    for (const QString& text : texts) {
        const QString expected = services::TextRefusal("fz_ao_info", "check_gender_id", text, name);
        int named = 0;
        const auto naming = [&] {
            ++named;
            return name;
        };
        EXPECT_EQ(services::TextRefusal(gender, text, naming), expected) << text.toStdString();
        EXPECT_EQ(named, expected.isEmpty() ? 0 : 1) << text.toStdString();
        EXPECT_EQ(gender.Takes(text), expected.isEmpty()) << text.toStdString();
        EXPECT_EQ(services::TextRefusal(gender, text, name), expected) << text.toStdString();
    }
    // A column without a length: any text but a NUL, never named.
    const services::ColumnOf unbounded("fz_ch_CheckKsTable", "Check_ZJ");
    bool named = false;
    const auto naming = [&] {
        named = true;
        return name;
    };
    EXPECT_TRUE(services::TextRefusal(unbounded, QString(5000, u'x'), naming).isEmpty());
    EXPECT_FALSE(named);
    EXPECT_TRUE(services::TextRefusal(unbounded, QString(5000, u'x') + nul, naming).contains("空字符"));
    EXPECT_TRUE(named);
    // HoldText throws the refusal; finding a column the schema lacks is the program's fault.
    try {
        services::HoldText(gender, "X9Z", [&] { return name; });
        ADD_FAILURE() << "held";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrBadArgument);
        EXPECT_TRUE(e.Description.startsWith("某人的性别代码“X9Z”太长：最多 2 个字符，这里有 3 个。"));
    }
    EXPECT_NO_THROW(services::HoldText(gender, "1", [&]() -> services::ValueNaming { throw 1; }));
    try {
        services::ColumnOf("fz_ao_info", "no_such_column");
        ADD_FAILURE() << "no column";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrItemNotFound);
    }
}

TEST(ColumnValuesTest, AnAgeIsHeldToNumeric10Comma2AndNeverBelowZero) {
    using services::AgeText;
    struct Case {
        QString text;
        AgeText read;
        QString held;    // the stored text; empty with no refusal: no age (NULL)
        QString refusal; // a part of the refusal
    };
    const QList<Case> cases = {
        {"35", AgeText::Whole, "35.00", ""},
        {" 12.345 ", AgeText::Whole, "12.35", ""},
        {"0", AgeText::Whole, "0.00", ""},
        {"99999999.99", AgeText::Whole, "99999999.99", ""},
        {"", AgeText::Whole, "", ""},
        {"   ", AgeText::Leading, "", ""},
        {"35岁", AgeText::Leading, "35.00", ""},
        {"35岁", AgeText::Whole, "", "第2行年龄“35岁”不是数字"},
        {"四十", AgeText::Leading, "", "第2行年龄“四十”不是数字"},
        {"四十", AgeText::Whole, "", "不是数字"},
        {"-5", AgeText::Whole, "", "第2行年龄小于零（-5）"},
        {"-30", AgeText::Leading, "", "小于零"},
        {"1e9", AgeText::Whole, "", "太大"},
        {"1e300", AgeText::Whole, "", "太大"},
        {"123456789012", AgeText::Leading, "", "太大"},
        {"100000000", AgeText::Whole, "", "最大 99999999.99"},
    };
    for (const Case& c : cases) {
        const services::HeldAmount h = services::HoldAge(c.text, QStringLiteral("第2行年龄"), c.read);
        EXPECT_EQ(h.text, c.held) << c.text.toStdString();
        if (c.refusal.isEmpty())
            EXPECT_TRUE(h.held()) << c.text.toStdString() << ": " << h.refusal.toStdString();
        else
            EXPECT_TRUE(h.refusal.contains(c.refusal))
                << c.text.toStdString() << ": " << h.refusal.toStdString();
    }
}

} // namespace
