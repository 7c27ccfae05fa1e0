/*
 * Turns one examination's local data into SQL text for two databases. The selects run locally and
 * take their ids through ? placeholders, while the deletes and inserts go to the peer as finished
 * text with their values written between quotes. UploadKeys holds both sets of ids, a local record
 * becomes an UploadRow, and each insert builder combines such a row with the remote ids. Row
 * fields are found by name and a missing one reads as empty, so a select and the builder that
 * reads its rows have to change together. The functions keep no state between calls.
 */
#include "exchange/UploadSql.h"

#include "platform/db/Recordset.h"
#include "platform/http/SqlText.h"
#include "platform/ui/VbText.h"

#include <QDateTime>

namespace exchange {

namespace {

// A quoted text value of a statement for the peer.
QString q(const QString& value) {
    // Returns the escaped text without surrounding quotes; each caller writes the opening and
    // closing quote itself. Text that is already escaped must not come through here again.
    return http::EscapeSqlText(value);
}

// Only the exact text "0" gives 0. An empty text, which is also what a Null or a missing field
// reads as, gives 1. The result is one of two fixed literals, so callers may place it with or
// without quotes.
QString flag(const QString& local) {
    return local == u"0" ? QStringLiteral("0") : QStringLiteral("1");
}

// Result times travel as "yyyy-MM-dd HH:mm:ss"; a text that is no time goes as it stands.
QString timeText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // The forms are tried in this order and each must match the whole text. "2024-03-05 08:30"
    // fails the first two, fits the third and leaves as "2024-03-05 08:30:00"; a bare date gets
    // 00:00:00.
    for (const char* form :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(form));
        if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // The untrimmed text is returned here, for instance a time with fractions of a second, which
    // fits none of the forms. It is not escaped yet; the caller's joined() does that.
    return text;
}

// Builds the inside of a quoted list: a and b become a','b, and the caller supplies the first and
// the last quote. An empty list between those quotes would still count as one empty value, so the
// list length must match the columns it fills.
QString joined(const QStringList& values) {
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& v : values)
        quoted << q(v);
    return quoted.join(QStringLiteral("','"));
}

// The fifteen history items in the letters' order: name, value, unit and code columns of the local view.
struct OtherItem {
    const char* key;
    const char* valueColumn;
    // True when the value is passed through the number formatting before it is sent; the two
    // caption items are sent as the text they hold.
    bool number;
};
// The position decides the peer's column letter: yj_cc is a, yj_tj is b, and so on to js, which is
// o. Reordering or inserting an entry would put values under another item's letter without any SQL
// error. For ys and js only the value comes from a caption column; name, unit and code still come
// from item_name_ys, item_unit_ys, item_code_ys and their js counterparts.
const OtherItem kOtherItems[] = {
    {"yj_cc", "item_value_yj_cc", true},    {"yj_tj", "item_value_yj_tj", true},
    {"yj_zq", "item_value_yj_zq", true},    {"yj_jq", "item_value_yj_jq", true},
    {"sy_zns", "item_value_sy_zns", true},  {"sy_lc", "item_value_sy_lc", true},
    {"sy_zc", "item_value_sy_zc", true},    {"sy_yc", "item_value_sy_yc", true},
    {"sy_sc", "item_value_sy_sc", true},    {"ys_d", "item_value_ys_d", true},
    {"ys_y", "item_value_ys_y", true},      {"js_d", "item_value_js_d", true},
    {"js_y", "item_value_js_y", true},      {"ys", "item_value_ys_caption", false},
    {"js", "item_value_js_caption", false},
};

} // namespace

// --- keys and rows -------------------------------------------------------------------------------------

UploadKeys UploadKeys::FromCells(const QString& out, const QString& check, const QString& info) {
    // The cells are trimmed before the prefixes are added, so " 123 " and "123" both give
    // TK_CH_123. The deletes find the rows of an earlier upload only because the same cells give
    // the same remote ids each time. An empty cell is not refused here and yields the bare prefix.
    UploadKeys k;
    k.localOut = out.trimmed();
    k.localCheck = check.trimmed();
    k.remoteOut = QStringLiteral("TK_RE_") + k.localOut;
    k.remoteCheck = QStringLiteral("TK_CH_") + k.localCheck;
    k.infoId = info.trimmed();
    return k;
}

UploadRow::UploadRow(const QVariantHash& values) {
    // Names that differ only in case fall together, and the one the hash yields last stays; its
    // order is not defined, so callers should not pass such pairs.
    for (auto it = values.begin(); it != values.end(); ++it)
        values_.insert(it.key().toLower(), it.value());
}

// Reads the record the set stands on and does not move it; stepping through the rows is the
// caller's part. Like-named fields do occur: CheckRecordSelect lists Check_id twice.
UploadRow UploadRow::FromRecord(const db::Recordset& rs) {
    UploadRow r;
    // The first of two like-named fields wins, as a lookup by name finds it.
    for (int i = rs.FieldCount() - 1; i >= 0; --i)
        r.values_.insert(rs.FieldName(i).toLower(), rs.Value(i));
    return r;
}

QString UploadRow::Text(const QString& field) const {
    const QVariant v = values_.value(field.toLower());
    if (v.isNull()) return {};
    const int type = v.typeId();
    // Floating values take the interface's number formatting, because QVariant's own text can use
    // an exponent, such as 1e-05 for 0.00001.
    if (type == QMetaType::Double || type == QMetaType::Float) return ui::NumberText(v);
    return v.toString();
}

void UploadRow::Set(const QString& field, const QVariant& value) {
    // Replaces a value stored under any spelling of the name, so a field set as "Check_Time" is
    // what Text("check_time") then returns.
    values_.insert(field.toLower(), value);
}

// --- statements ----------------------------------------------------------------------------------------

namespace UploadSql {

// The limit counts UTF-16 units of the escaped text, escapes included, so fewer typed characters
// may fit than `most` says. The result can be shorter than the limit, and it goes into the
// statement as it is, because a second escaping would alter it and could make it longer again.
QString CutEscaped(const QString& text, int most) {
    QString s = http::EscapeSqlText(text);
    if (s.size() <= most) return s;
    s.truncate(most);
    // A high surrogate at the end has lost its second half to the cut, and half a character cannot
    // be encoded for sending.
    if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    // An odd run of backslashes at the end would escape the closing quote.
    int run = 0;
    for (int i = s.size() - 1; i >= 0 && s[i] == u'\\'; --i)
        ++run;
    // Three trailing backslashes are one escaped pair and one left open, so one is dropped and two
    // remain. Two are a complete pair and stay.
    if (run % 2 == 1) s.chop(1);
    return s;
}

// The five detail tables are cleared by the examination's id, the last two by the order's id,
// which reaches every row of that order. These are the same seven tables the insert builders below
// fill, so an examination sent in part before can be sent again from the start.
QStringList DeleteStatements(const UploadKeys& k) {
    const QString check = q(k.remoteCheck);
    const QString out = q(k.remoteOut);
    return {
        QStringLiteral("delete  from fz_ch_checktable_ledger  where Check_id = '") + check + u'\'',
        QStringLiteral("delete  from fz_ch_checktable_otherzd_ledger  where Check_id = '") + check + u'\'',
        QStringLiteral("delete  from fz_ch_checktable_hazardous_ledger  where Check_id = '") + check + u'\'',
        QStringLiteral("delete  from fz_ch_checktable_bz_ledger  where Check_id = '") + check + u'\'',
        QStringLiteral("delete  from fz_ch_check_status_ledger  where Check_id = '") + check + u'\'',
        QStringLiteral("delete  from fz_ch_info  where out_id = '") + out + u'\'',
        QStringLiteral("delete  from fz_ch_checktable  where out_id = '") + out + u'\'',
    };
}

// AskOtherStatement builds the field names it reads from the keys in kOtherItems, so each name,
// value, unit and code column must be listed here. One left out would travel as an empty text
// instead of raising an error.
QString AskOtherSelect() {
    return QStringLiteral("SELECT out_id, Check_id,  item_value_yj_cc, item_value_yj_jq, item_value_yj_zq, "
                          "item_value_yj_tj, item_value_sy_zns, item_value_sy_lc, item_value_sy_zc,  ") +
           QStringLiteral(" item_value_sy_sc, item_value_sy_yc, item_value_ys, item_value_ys_d, "
                          "item_value_ys_y, item_value_js, item_value_js_d, item_value_js_y, ") +
           QStringLiteral(" item_value_js_caption, item_value_ys_caption, ") +
           QStringLiteral("  item_name_yj_cc, item_code_yj_cc, item_name_yj_jq, item_code_yj_jq, "
                          "item_name_yj_zq,item_code_yj_zq, item_name_yj_tj, item_code_yj_tj,  ") +
           QStringLiteral(" item_name_sy_zns, item_code_sy_zns, item_name_sy_lc, item_code_sy_lc, "
                          "item_name_sy_zc, item_code_sy_zc, item_name_sy_sc, item_code_sy_sc, "
                          "item_name_sy_yc, item_code_sy_yc,  ") +
           QStringLiteral(" item_name_ys, item_code_ys, item_name_ys_d,item_code_ys_d, item_name_ys_y, "
                          "item_code_ys_y,  ") +
           QStringLiteral(" item_name_js, item_code_js, item_name_js_d, item_code_js_d, "
                          "item_name_js_y,item_code_js_y,") +
           QStringLiteral(" item_unit_yj_cc, item_unit_yj_jq,item_unit_yj_zq, item_unit_yj_tj, "
                          "item_unit_sy_zns, item_unit_sy_lc, item_unit_sy_zc, item_unit_sy_sc, "
                          "item_unit_sy_yc, item_unit_ys,item_unit_ys_d , item_unit_ys_y, item_unit_js, "
                          "item_unit_js_d, item_unit_js_y ") +
           QStringLiteral(" FROM fz_ch_view_checktable_ask_other_ledger ") +
           QStringLiteral(" where    Check_id = ?  ");
}

// Of each row the insert uses only the date, the unit, check_QY and item_code. The item's id and
// name come from the peer's own list, found by that code.
QString AskBzSelect() {
    return QStringLiteral("SELECT out_id, Check_id, item_id, item_name, Check_Date, Check_Unit, check_QY,   "
                          " up_oper_id, up_oper, up_date , log_out, Order_id, item_code "
                          "  "
                          " FROM fz_ch_view_checktable_ask_bz_ledger "
                          " where  log_out='0' and  Check_id = ? order by Order_id,item_id ");
}

// Only item_code of each row reaches the insert, where it is matched against Work_hazardous_Id in
// the peer's list.
QString AskHazardousSelect() {
    return QStringLiteral("SELECT out_id, Check_id, item_id, item_name, Ask_oper_id ,Ask_oper,  "
                          " up_oper_id, up_oper, up_date , log_out, Order_id, item_code "
                          "  "
                          " FROM fz_ch_view_checktable_ask_hazardous_ledger "
                          " where  log_out='0' and  Check_id = ? order by Order_id,item_id ");
}

QString AskStatusSelect() {
    return QStringLiteral("SELECT item_id, item_name, Status_Date, Remarks,Ask_oper_id ,Ask_oper,  "
                          " up_oper_id, up_oper, up_date , log_out, Order_id, item_code "
                          "  "
                          " FROM fz_ch_view_checktable_ask_status_ledger "
                          " where  log_out='0' and  Check_id = ? order by Order_id,item_id ");
}

// Rows with an empty or Null item_code are left out, since the insert finds the peer's item by
// that code, and the inner join drops items without an entry in the second view. The log_out
// filter asks for '1' here, where the three filtered ask selects ask for '0'.
QString CheckResultsSelect() {
    return QStringLiteral("SELECT UserId, out_id, Check_id, a.item_code, a.item_id,item_name,  item_value "
                          ",value_memo ,"
                          "item_valueA, check_flag, check_YC, class_id, "
                          "item_office, User_id, custom_id, py, item_spec, item_type_id, item_type,"
                          "retail_unit,  value_max, value_min, max_info, "
                          "min_info, small_unit, "
                          " Check_oper_id,Check_oper,Check_time "
                          "FROM fz_ch_view_checkTable_Ledger_BG  as a Inner Join "
                          "fz_ch_view_CheckItem_itemCode_unique as b ON a.Item_Id = b.Item_Id "
                          " where   Check_id = ? and a.item_code <>'' and log_out='1' order by "
                          "class_id,user_id,a.item_id");
}

// The order number is bound first and the record number second. The columns cover what both
// CheckRecordStatement and PersonStatement read, so removing one must be checked against both;
// Check_TypeName exists only through its alias.
QString CheckRecordSelect() {
    return QStringLiteral(
        "SELECT UserId, out_id,Check_id,  Info_id,payout_office_id, payout_office, Client_id, "
        "Client_Name, Buyer, CheckSex,check_gender_id,"
        " check_marital_id , check_marital, NL, "
        "recipe_typeName as Check_TypeName,Check_TypeCode,recipe_source,remark,  "
        "Check_id,Check_Over,CheckValue_code,CheckValue_Caption,"
        "Check_ZJ,Check_jy,Check_JY1,Check_oper,Check_oper_id,payout_oper_id,payout_oper,"
        "payout_time,Ask_oper_id,Ask_oper,check_time "
        " FROM fz_Ch_view_OutCheckTable  "
        " where  out_id = ? AND Check_id = ? ");
}

// Fifteen items with four values each make 60 values, and the two ids bring the insert to 62. The
// values are gathered as name, value, unit, code, which has to stay the order of the column list
// built below.
QString AskOtherStatement(const UploadRow& r, const UploadKeys& k) {
    QStringList values;
    for (const OtherItem& item : kOtherItems) {
        const QString key = QLatin1String(item.key);
        values << r.Text(QStringLiteral("item_name_") + key);
        const QString value = QLatin1String(item.valueColumn);
        values << (item.number ? ui::NumberText(QVariant(r.Text(value))) : r.Text(value));
        values << r.Text(QStringLiteral("item_unit_") + key) << r.Text(QStringLiteral("item_code_") + key);
    }
    QString columns;
    const char letters[] = "abcdefghijklmn";
    // Seven passes name two letters each, a to n. The letter o is added after the loop because its
    // group ends the column list and must not be followed by a comma.
    for (int i = 0; i < 14; i += 2) {
        const QChar a = QLatin1Char(letters[i]), b = QLatin1Char(letters[i + 1]);
        columns += QStringLiteral(" item_name_%1,item_value_%1,Check_Unit_%1,item_code_%1,item_name_%2,"
                                  "item_value_%2,Check_Unit_%2,item_code_%2, ")
                       .arg(a)
                       .arg(b);
    }
    return QStringLiteral("insert into fz_ch_checktable_otherzd_ledger (out_id,Check_id, ") + columns +
           QStringLiteral(" item_name_o,item_value_o,Check_Unit_o,item_code_o) VALUES ") +
           QStringLiteral("   (  '") + q(k.remoteOut) + QStringLiteral("','") + q(k.remoteCheck) +
           QStringLiteral("','") + joined(values) + QStringLiteral("') ");
}

// The insert selects from the peer's item list, with this row's values as constants beside the
// item's id, name and code. A code the peer does not know therefore inserts no row and raises no
// SQL error, and a code listed twice there inserts two.
QString AskBzStatement(const UploadRow& r, const UploadKeys& k) {
    return QStringLiteral("insert into fz_ch_checktable_bz_ledger ") +
           QStringLiteral(" (out_id,Check_id,Check_time,Check_Unit,check_QY, ") +
           QStringLiteral(" item_id,item_name,item_code ") + QStringLiteral(" ) ") +
           QStringLiteral("   (SELECT '") + q(k.remoteOut) + QStringLiteral("','") + q(k.remoteCheck) +
           QStringLiteral("','") + q(r.Text(QStringLiteral("Check_Date"))) + QStringLiteral("','") +
           q(r.Text(QStringLiteral("Check_Unit"))) + QStringLiteral("',") +
           flag(r.Text(QStringLiteral("check_QY"))) + QStringLiteral(",") +
           QStringLiteral(" item_id,item_name,item_code ") +
           QStringLiteral(" from v_fz_ch_zdcheck_bz where item_code ='") +
           q(r.Text(QStringLiteral("item_code"))) + QStringLiteral("' ) ");
}

// Columns are filled by position: Work_hazardous_Id goes into item_id and Work_hazardous_Caption
// into item_name. As with the other inserts that select from a peer list, an unknown code adds
// nothing.
QString AskHazardousStatement(const UploadRow& r, const UploadKeys& k) {
    return QStringLiteral("insert into fz_ch_checktable_hazardous_ledger ") +
           QStringLiteral(" (out_id,Check_id, ") +
           QStringLiteral(" item_id,item_name,item_type_Id,item_type_name ") + QStringLiteral(" ) ") +
           QStringLiteral("   (SELECT '") + q(k.remoteOut) + QStringLiteral("','") + q(k.remoteCheck) +
           QStringLiteral("',") +
           QStringLiteral("Work_hazardous_Id,Work_hazardous_Caption,item_type_Id,item_type_Caption ") +
           QStringLiteral(" from v_t_w_work_hazardous where Work_hazardous_Id ='") +
           q(r.Text(QStringLiteral("item_code"))) + QStringLiteral("' ) ");
}

QString AskStatusStatement(const UploadRow& r, const UploadKeys& k) {
    // These ten values answer the first ten columns in order. The asking operator fills the
    // Check_oper pair and Status_Date fills Check_time, while up_oper_id and up_date are listed
    // twice because they fill both the reg and the up columns.
    const QStringList values = {k.remoteOut,
                                k.remoteCheck,
                                r.Text(QStringLiteral("Remarks")),
                                r.Text(QStringLiteral("Ask_oper_id")),
                                r.Text(QStringLiteral("Ask_oper")),
                                r.Text(QStringLiteral("Status_Date")),
                                r.Text(QStringLiteral("up_oper_id")),
                                r.Text(QStringLiteral("up_date")),
                                r.Text(QStringLiteral("up_oper_id")),
                                r.Text(QStringLiteral("up_date"))};
    return QStringLiteral("insert into fz_ch_check_status_ledger ") +
           QStringLiteral(
               " (out_id,Check_id,item_value,Check_oper_id,Check_oper,Check_time,reg_oper,reg_date,"
               "up_oper,up_date,    ") +
           QStringLiteral(" item_id,item_name ") + QStringLiteral(" ) ") + QStringLiteral("   (SELECT '") +
           joined(values) + QStringLiteral("',") + QStringLiteral("item_id,item_name ") +
           QStringLiteral(" from v_fz_ch_zdcheck_status where item_code ='") +
           q(r.Text(QStringLiteral("item_code"))) + QStringLiteral("' ) ");
}

QString CheckResultStatement(const UploadRow& r, const UploadKeys& k) {
    // The value and the memo are cut after escaping: the peer's column takes 50 characters.
    const QString value = CutEscaped(r.Text(QStringLiteral("item_value")), 50);
    // The local memo goes into the peer's item_valueA, and value_memo is sent empty. Both cut
    // texts are added to the statement directly instead of through joined(), which would escape
    // them a second time.
    const QString memo = CutEscaped(r.Text(QStringLiteral("value_memo")), 50);
    // The local item_code has to hold the peer's code and id joined by a dash: code GLU with id 12
    // is found only by "GLU-12". The peer's two parts are trimmed before joining, the local text
    // is not. The two order columns are sent as 0, and the last five columns come from the peer's
    // item.
    return QStringLiteral("insert into fz_ch_checktable_ledger ") +
           QStringLiteral(" (out_id,Check_id,item_value,item_valueA,value_memo,check_flag,check_YC,value_max,"
                          "value_min,retail_unit, ") +
           QStringLiteral(
               " Check_oper_id,Check_oper,Check_time ,item_spec,item_type_order_id,item_order_id,    ") +
           QStringLiteral(" item_id,item_name, ") + QStringLiteral(" item_type_id,item_type,item_code) ") +
           QStringLiteral("   (SELECT '") + q(k.remoteOut) + QStringLiteral("','") + q(k.remoteCheck) +
           QStringLiteral("','") + value + QStringLiteral("','") + memo + QStringLiteral("','','") +
           flag(r.Text(QStringLiteral("check_flag"))) + QStringLiteral("','") +
           flag(r.Text(QStringLiteral("check_YC"))) + QStringLiteral("','") +
           joined({r.Text(QStringLiteral("value_max")), r.Text(QStringLiteral("value_min")),
                   r.Text(QStringLiteral("retail_unit")), r.Text(QStringLiteral("Check_oper_id")),
                   r.Text(QStringLiteral("Check_oper")), timeText(r.Text(QStringLiteral("Check_time"))),
                   r.Text(QStringLiteral("item_spec"))}) +
           QStringLiteral("',0,0,") +
           QStringLiteral("item_id,item_name,item_type_id,item_type_name,item_code ") +
           QStringLiteral(" from v_fz_ch_checkitem where concat(trim( item_code) ,'-' ,trim(item_id )) ='") +
           q(r.Text(QStringLiteral("item_code"))) + QStringLiteral("' ) ");
}

QString CheckRecordStatement(const UploadRow& r, const UploadKeys& k) {
    auto t = [&r](const char* field) { return r.Text(QLatin1String(field)); };
    // The values are split into three lists because unquoted numbers stand between them: 0,0 for
    // Check_Over and Sys_Synchronous after the first, and 1 for fh_Over after the second. Here the
    // examination's id comes before the order's id, the reverse of the ledger inserts.
    const QStringList first = {k.remoteCheck,      k.remoteOut,     t("payout_office_id"), t("payout_office"),
                               t("Check_oper_id"), t("Check_oper"), t("payout_oper_id"),   t("payout_oper"),
                               t("payout_time"),   t("Check_ZJ"),   t("Check_JY1")};
    // The asking operator is sent twice, for the status and the jw columns.
    const QStringList second = {t("Ask_oper_id"), t("Ask_oper"), t("Ask_oper_id"), t("Ask_oper")};
    // The checking operator also fills the fh columns, with payout_time as their time, and
    // CheckValue_code goes into CheckValue_id.
    const QStringList third = {t("Check_oper_id"), t("Check_oper"), t("payout_time"), t("CheckValue_code"),
                               t("CheckValue_Caption")};
    return QStringLiteral("INSERT fz_ch_checktable ( ") +
           QStringLiteral(" Check_id,out_id,payout_office_id,payout_office,Check_oper_id,Check_oper,"
                          "payout_oper_id,payout_oper,payout_time,") +
           QStringLiteral("  Check_ZJ,Check_JY1,Check_Over,Sys_Synchronous,status_oper_id,status_oper,") +
           QStringLiteral(" jw_oper_id,jw_oper,fh_Over,fh_oper_id,fh_oper,fh_oper_time,CheckValue_id,"
                          "CheckValue_Caption) ") +
           QStringLiteral(" VALUES ('") + joined(first) + QStringLiteral("',0,0,'") + joined(second) +
           QStringLiteral("',1,'") + joined(third) + QStringLiteral("')");
}

// The first eleven columns come from the local record, the other ten from the peer's own worker
// row, found by the archive number in k.infoId. Info_id receives that row's User_Id, not the
// number searched for. When the peer has no such worker the select is empty and no person row is
// inserted. Both lists are matched by position, so a column added to one needs its partner in the
// other.
QString PersonStatement(const UploadRow& r, const UploadKeys& k) {
    auto t = [&r](const char* field) { return r.Text(QLatin1String(field)); };
    return QStringLiteral("INSERT fz_ch_info ( ") +
           QStringLiteral(
               " out_id,receipt_id, recipe_type, payout_oper_id, payout_oper, payout_time,check_time,") +
           QStringLiteral(" NL,CheckSex,  Marital_Status_Id, Marital_Status_Caption,  ") +
           QStringLiteral(
               " Info_id,Client_id,Client_Name, Buyer, Gzdw, SFZNo, MoveTel,  birth, Work_Types_Id, "
               "Work_Types_Caption) ") +
           QStringLiteral(" SELECT '") +
           joined({k.remoteOut, t("Check_TypeCode"), t("Check_TypeName"), t("payout_oper_id"),
                   t("payout_oper"), t("payout_time"), t("check_time")}) +
           QStringLiteral("',") + QStringLiteral("'") +
           joined({t("NL"), t("CheckSex"), t("check_marital_id"), t("check_marital")}) +
           QStringLiteral(
               "',User_Id,Work_Departments_id,Work_Departments_Caption,Worker_Name,Work_Plant_Caption,"
               "card_number,MobilePhone,") +
           QStringLiteral(" birth, Work_Types_Id, Work_Types_Caption from v_t_w_worker where Worker_Id ='") +
           q(k.infoId) + QStringLiteral("'");
}

} // namespace UploadSql

} // namespace exchange
