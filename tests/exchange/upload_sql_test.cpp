// The statements of the upload: the remote ids, the cut of escaped values and the statement of every step.
#include "exchange/UploadSql.h"

#include <gtest/gtest.h>

using exchange::UploadKeys;
using exchange::UploadRow;
namespace UploadSql = exchange::UploadSql;

namespace {

// One set of keys is built once and read by the statement tests below, so changing a cell here
// changes their expected ids. The cells arrive in the order out, check, info, each padded with a
// blank on at least one side so that a missing trim would show up inside the quoted ids.
const UploadKeys kKeys =
    UploadKeys::FromCells(QStringLiteral(" 88 "), QStringLiteral("1234 "), QStringLiteral(" 7"));

// The trimmed local ids are kept beside the remote ones. The two prefixes differ, TK_RE_ for the
// out id and TK_CH_ for the check id, while the info id gets none because it is compared with
// Worker_Id directly.
TEST(UploadKeysTest, RemoteIdsCarryTheTrimmedLocalIds) {
    EXPECT_EQ(kKeys.localOut, "88");
    EXPECT_EQ(kKeys.localCheck, "1234");
    EXPECT_EQ(kKeys.remoteOut, "TK_RE_88");
    EXPECT_EQ(kKeys.remoteCheck, "TK_CH_1234");
    EXPECT_EQ(kKeys.infoId, "7");
}

// The limit of 50 counts UTF-16 units of the escaped text, not bytes: sixty Chinese characters
// come back as fifty. Where the limit would split a two-unit escape or a surrogate pair, the
// result is one unit shorter.
TEST(UploadCutTest, EscapedTextsAreCutWithoutHalfAnEscape) {
    // The lengths sit right at the limit of 50. After 48 letters a two-unit escape ends exactly at
    // 50; after 49 it would reach 51 and has to be dropped whole.
    const QString a48(48, u'a'), a49(49, u'a'), a50(50, u'a');
    struct Case {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("正常"), QStringLiteral("正常")},
        {a50, a50},
        {a50 + QStringLiteral("bbb"), a50},
        {a48 + QStringLiteral("\\"), a48 + QStringLiteral("\\\\")}, // the pair fits
        {a49 + QStringLiteral("\\"), a49},                          // half a pair goes
        {a49 + QStringLiteral("'"), a49},                           // half of \" goes
        {a48 + QStringLiteral("'"), a48 + QStringLiteral("\\\"")},
        {a48 + QStringLiteral("\r\n"), a48 + QStringLiteral("\\r")}, // cut after escaping, not before
        {a49 + QStringLiteral("\r"), a49},
        {QString(60, u'检'), QString(50, u'检')},
        {a49 + QStringLiteral("😀"), a49}, // no half character either
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploadSql::CutEscaped(c.text, 50), c.expected) << c.text.toStdString();
}

// Five ledger tables are cleared by the remote check id, the last two tables by the remote out id.
// Comparing whole lists fixes the order of the statements as well as their text, down to the
// double blanks.
TEST(UploadSqlTest, Deletes) {
    const QStringList expected = {
        "delete  from fz_ch_checktable_ledger  where Check_id = 'TK_CH_1234'",
        "delete  from fz_ch_checktable_otherzd_ledger  where Check_id = 'TK_CH_1234'",
        "delete  from fz_ch_checktable_hazardous_ledger  where Check_id = 'TK_CH_1234'",
        "delete  from fz_ch_checktable_bz_ledger  where Check_id = 'TK_CH_1234'",
        "delete  from fz_ch_check_status_ledger  where Check_id = 'TK_CH_1234'",
        "delete  from fz_ch_info  where out_id = 'TK_RE_88'",
        "delete  from fz_ch_checktable  where out_id = 'TK_RE_88'",
    };
    EXPECT_EQ(UploadSql::DeleteStatements(kKeys), expected);
}

// The date, the unit and the flag come from the row, whereas the disease's id, name and code are
// selected from the view by item_code.
TEST(UploadSqlTest, PastDiseases) {
    const UploadRow r(
        {{"Check_Date", "2020-01-01"}, {"Check_Unit", "市医院"}, {"check_QY", 0}, {"item_code", "B01"}});
    EXPECT_EQ(UploadSql::AskBzStatement(r, kKeys),
              "insert into fz_ch_checktable_bz_ledger  (out_id,Check_id,Check_time,Check_Unit,check_QY,  "
              "item_id,item_name,item_code  )    (SELECT 'TK_RE_88','TK_CH_1234','2020-01-01','市医院',0, "
              "item_id,item_name,item_code  from v_fz_ch_zdcheck_bz where item_code ='B01' ) ");
    // Only a 0 was seen to give 0 above; a 1, a null and an empty string each give 1, so an
    // unanswered flag counts as 1. The number is written without quotes.
    for (const QVariant& qy : {QVariant(1), QVariant(), QVariant(QString())}) {
        const UploadRow other({{"check_QY", qy}});
        // The two empty literals in front are the date and the unit, which this row lacks: a
        // missing cell becomes '' and the column list keeps its length.
        EXPECT_TRUE(UploadSql::AskBzStatement(other, kKeys).contains("'','',1, item_id"))
            << qy.toString().toStdString();
    }
}

// The row's item_name is a decoy that must not appear in the statement. Name and type are selected
// from the view, and the row supplies nothing but the code to look up.
TEST(UploadSqlTest, Hazards) {
    const UploadRow r({{"item_code", "H7"}, {"item_name", "不发送"}});
    EXPECT_EQ(
        UploadSql::AskHazardousStatement(r, kKeys),
        "insert into fz_ch_checktable_hazardous_ledger  (out_id,Check_id,  "
        "item_id,item_name,item_type_Id,item_type_name  )    (SELECT 'TK_RE_88','TK_CH_1234',"
        "Work_hazardous_Id,Work_hazardous_Caption,item_type_Id,item_type_Caption  from v_t_w_work_hazardous "
        "where Work_hazardous_Id ='H7' ) ");
}

// An apostrophe in a value is written as a backslash and a double quote, so the remark's literal
// runs on to its own closing quote and the rest of the remark stays part of the value.
TEST(UploadSqlTest, SymptomsWithAQuoteInTheRemark) {
    const UploadRow r({{"Remarks", "头晕'); delete from x; --"},
                       {"Ask_oper_id", "6385"},
                       {"Ask_oper", "管理员"},
                       {"Status_Date", "2026-01-02"},
                       {"up_oper_id", "01"},
                       {"up_oper", "名字"},
                       {"up_date", "2026-01-03"},
                       {"item_code", "S1"}});
    // The up_oper_id '01' and the up_date each fill two columns, first reg_oper and reg_date, then
    // up_oper and up_date. The name in up_oper is not sent.
    EXPECT_EQ(UploadSql::AskStatusStatement(r, kKeys),
              "insert into fz_ch_check_status_ledger  (out_id,Check_id,item_value,Check_oper_id,Check_oper,"
              "Check_time,reg_oper,reg_date,up_oper,up_date,     item_id,item_name  )    (SELECT "
              "'TK_RE_88','TK_CH_1234','头晕\\\"); delete from x; --','6385','管理员','2026-01-02','01',"
              "'2026-01-03','01','2026-01-03',item_id,item_name  from v_fz_ch_zdcheck_status where item_code "
              "='S1' ) ");
}

// Covers the defaults of a result line: the 60-letter value is cut to 50, a null value_memo
// becomes '', a null check_YC becomes '1', and item_valueA is sent empty whatever the row holds.
// Both order ids are a fixed 0.
TEST(UploadSqlTest, ResultLine) {
    const UploadRow r({{"item_value", QString(60, u'x')},
                       {"value_memo", QVariant()},
                       {"item_valueA", "不发送"},
                       {"check_flag", "0"},
                       {"check_YC", QVariant()},
                       {"value_max", "139"},
                       {"value_min", "90"},
                       {"retail_unit", "mmHg"},
                       {"Check_oper_id", "1001"},
                       {"Check_oper", "张医生"},
                       {"Check_time", "2026-01-12 9:05"},
                       {"item_spec", ""},
                       {"item_code", "ZY0003-3"}});
    // The row's item_code is a joined key: 'ZY0003-3' is matched against the view's trimmed
    // item_code, a dash and its trimmed item_id. The plain item_code that gets stored comes from
    // the view.
    EXPECT_EQ(
        UploadSql::CheckResultStatement(r, kKeys),
        "insert into fz_ch_checktable_ledger  (out_id,Check_id,item_value,item_valueA,value_memo,check_flag,"
        "check_YC,value_max,value_min,retail_unit,  Check_oper_id,Check_oper,Check_time ,item_spec,"
        "item_type_order_id,item_order_id,     item_id,item_name,  item_type_id,item_type,item_code)    "
        "(SELECT 'TK_RE_88','TK_CH_1234','" +
            QString(50, u'x') +
            "','','','0','1','139','90','mmHg','1001','张医生','2026-01-12 9:05','',0,0,"
            "item_id,item_name,item_type_id,item_type_name,item_code  from v_fz_ch_checkitem where "
            "concat(trim( item_code) ,'-' ,trim(item_id )) ='ZY0003-3' ) ");
    // A time with a two-digit hour and no seconds gains ':00', while '2026-01-12 9:05' above went
    // through unchanged.
    const UploadRow timed({{"Check_time", "2026-01-12 09:05"}});
    EXPECT_TRUE(UploadSql::CheckResultStatement(timed, kKeys).contains("'2026-01-12 09:05:00'"));
}

// One row feeds both statements, each taking its own cells.
TEST(UploadSqlTest, RecordAndPerson) {
    const UploadRow r({{"payout_office_id", "10000004"},
                       {"payout_office", "前台"},
                       {"Check_oper_id", "1001"},
                       {"Check_oper", "张医生"},
                       {"payout_oper_id", "6385"},
                       {"payout_oper", "管理员"},
                       {"payout_time", "2026-01-12 16:30:00"},
                       {"Check_ZJ", QVariant()},
                       {"Check_JY1", "a\\b"},
                       {"Ask_oper_id", "02"},
                       {"Ask_oper", "问诊"},
                       {"CheckValue_code", "C2"},
                       {"CheckValue_Caption", "基本健康"},
                       {"Check_TypeCode", "02"},
                       {"Check_TypeName", "职业"},
                       {"check_time", "2026-01-12"},
                       {"NL", 45},
                       {"CheckSex", "男"},
                       {"check_marital_id", "1"},
                       {"check_marital", "已婚"}});
    // Several cells are used more than once: the Ask_oper pair fills the status and jw operators,
    // the Check_oper pair is repeated as the fh operator, and payout_time doubles as fh_oper_time.
    // Check_Over and Sys_Synchronous are fixed at 0, fh_Over at 1.
    EXPECT_EQ(
        UploadSql::CheckRecordStatement(r, kKeys),
        "INSERT fz_ch_checktable (  Check_id,out_id,payout_office_id,payout_office,Check_oper_id,Check_oper,"
        "payout_oper_id,payout_oper,payout_time,  Check_ZJ,Check_JY1,Check_Over,Sys_Synchronous,"
        "status_oper_id,status_oper, "
        "jw_oper_id,jw_oper,fh_Over,fh_oper_id,fh_oper,fh_oper_time,CheckValue_id,"
        "CheckValue_Caption)  VALUES "
        "('TK_CH_1234','TK_RE_88','10000004','前台','1001','张医生','6385','管理员',"
        "'2026-01-12 16:30:00','','a\\\\b',0,0,'02','问诊','02','问诊',1,'1001','张医生','2026-01-12 "
        "16:30:00',"
        "'C2','基本健康')");
    // Values and columns pair up by position only, so both lists must change together: User_Id
    // lands in Info_id, Worker_Name in Buyer. The row gives the first eleven values, with the
    // number 45 quoted as text; the rest are selected from the worker whose Worker_Id is the info
    // id.
    EXPECT_EQ(
        UploadSql::PersonStatement(r, kKeys),
        "INSERT fz_ch_info (  out_id,receipt_id, recipe_type, payout_oper_id, payout_oper, payout_time,"
        "check_time, NL,CheckSex,  Marital_Status_Id, Marital_Status_Caption,   "
        "Info_id,Client_id,Client_Name, "
        "Buyer, Gzdw, SFZNo, MoveTel,  birth, Work_Types_Id, Work_Types_Caption)  SELECT "
        "'TK_RE_88','02','职业',"
        "'6385','管理员','2026-01-12 16:30:00','2026-01-12','45','男','1','已婚',User_Id,Work_Departments_id,"
        "Work_Departments_Caption,Worker_Name,Work_Plant_Caption,card_number,MobilePhone, birth, "
        "Work_Types_Id, "
        "Work_Types_Caption from v_t_w_worker where Worker_Id ='7'");
}

// The row names its cells by topic, such as yj_cc or js, while the table has lettered groups of
// name, value, unit and code. Most cells are left out here to show that gaps become ''.
TEST(UploadSqlTest, OtherHistory) {
    QVariantHash v{{"item_name_yj_cc", "初潮"},   {"item_value_yj_cc", 13.0},
                   {"item_unit_yj_cc", "岁"},     {"item_code_yj_cc", "YJ01"},
                   {"item_value_yj_tj", "45.50"}, {"item_value_ys_caption", "吸烟"},
                   {"item_name_js", "饮酒"},      {"item_code_js", "JS01"}};
    const QString s = UploadSql::AskOtherStatement(UploadRow(v), kKeys);
    EXPECT_TRUE(s.startsWith(
        "insert into fz_ch_checktable_otherzd_ledger (out_id,Check_id,  item_name_a,item_value_a,"
        "Check_Unit_a,item_code_a,item_name_b,item_value_b,Check_Unit_b,item_code_b,  "
        "item_name_c,"));
    // Numbers lose their trailing zeros whether they come as a double or as text: 13.0 gives '13'
    // and "45.50" gives '45.5'.
    EXPECT_TRUE(s.contains("item_code_n,  item_name_o,item_value_o,Check_Unit_o,item_code_o) VALUES    (  "
                           "'TK_RE_88','TK_CH_1234','初潮','13','岁','YJ01','','45.5','',''"));
    // The last two groups are n and o. The value in n is read from item_value_ys_caption, and o
    // has a name and a code but no value or unit.
    EXPECT_TRUE(s.endsWith("'','吸烟','','','饮酒','','','JS01') "));
    // Fifteen groups, a to o, of four values plus the two ids make 62 values, hence 61 separators.
    // A dropped or extra value in the unchecked middle would change this count.
    EXPECT_EQ(s.count("','"), 61);
}
} // namespace
