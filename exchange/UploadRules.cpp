#include "exchange/UploadRules.h"

#include "database/Upgrade.h"
#include "platform/db/Recordset.h"
#include "platform/http/SqlText.h"
#include "platform/ui/VbText.h"
#include "shell/Guard.h"

#include <QDateTime>
#include <utility>

namespace exchange {

namespace {

const QString kFailed = QStringLiteral("发生错误！");
const QString kNoReply = QStringLiteral("数据连接未成功!!");
const QString kResultsFailed = QStringLiteral("上传checktable_ledger错误！");
const QString kSentAgainWhole =
    QStringLiteral("本体检仍为未上传，下次上传时会先删除外部系统中的这份体检，再整份重传。");

// A quoted text value of a statement for the peer.
QString q(const QString& value) {
    return http::EscapeSqlText(value);
}

QString flag(const QString& local) {
    return local == u"0" ? QStringLiteral("0") : QStringLiteral("1");
}

// Result times travel as "yyyy-MM-dd HH:mm:ss"; a text that is no time goes as it stands.
QString timeText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    for (const char* form :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(form));
        if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return text;
}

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
    bool number;
};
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
    UploadKeys k;
    k.localOut = out.trimmed();
    k.localCheck = check.trimmed();
    k.remoteOut = QStringLiteral("TK_RE_") + k.localOut;
    k.remoteCheck = QStringLiteral("TK_CH_") + k.localCheck;
    k.infoId = info.trimmed();
    return k;
}

UploadRow::UploadRow(const QVariantHash& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        values_.insert(it.key().toLower(), it.value());
}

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
    if (type == QMetaType::Double || type == QMetaType::Float) return ui::NumberText(v);
    return v.toString();
}

void UploadRow::Set(const QString& field, const QVariant& value) {
    values_.insert(field.toLower(), value);
}

// --- statements ----------------------------------------------------------------------------------------

namespace UploadSql {

QString CutEscaped(const QString& text, int most) {
    QString s = http::EscapeSqlText(text);
    if (s.size() <= most) return s;
    s.truncate(most);
    if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    // An odd run of backslashes at the end would escape the closing quote.
    int run = 0;
    for (int i = s.size() - 1; i >= 0 && s[i] == u'\\'; --i)
        ++run;
    if (run % 2 == 1) s.chop(1);
    return s;
}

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

QString AskBzSelect() {
    return QStringLiteral("SELECT out_id, Check_id, item_id, item_name, Check_Date, Check_Unit, check_QY,   "
                          " up_oper_id, up_oper, up_date , log_out, Order_id, item_code "
                          "  "
                          " FROM fz_ch_view_checktable_ask_bz_ledger "
                          " where  log_out='0' and  Check_id = ? order by Order_id,item_id ");
}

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
    const QString memo = CutEscaped(r.Text(QStringLiteral("value_memo")), 50);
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
    const QStringList first = {k.remoteCheck,      k.remoteOut,     t("payout_office_id"), t("payout_office"),
                               t("Check_oper_id"), t("Check_oper"), t("payout_oper_id"),   t("payout_oper"),
                               t("payout_time"),   t("Check_ZJ"),   t("Check_JY1")};
    const QStringList second = {t("Ask_oper_id"), t("Ask_oper"), t("Ask_oper_id"), t("Ask_oper")};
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

QString ClaimStatement(bool timed) {
    if (!timed)
        return QStringLiteral(
            "UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2 WHERE Check_id = ? AND Sys_Synchronous = 0");
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2, Sys_Synchronous_Time = ? "
                          "WHERE Check_id = ? AND (Sys_Synchronous = 0 OR "
                          "(Sys_Synchronous = 2 AND Sys_Synchronous_Time < ?))");
}

QString RenewStatement() {
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous_Time = ? "
                          "WHERE Check_id = ? AND Sys_Synchronous = 2 AND Sys_Synchronous_Time = ?");
}

namespace {
// A held claim ends by setting the mark to what the upload came to: 0 released, 1 sent.
QString EndClaimStatement(int mark, bool timed) {
    if (!timed)
        return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous = %1 WHERE Check_id = ? AND "
                              "Sys_Synchronous = 2")
            .arg(mark);
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous = %1, Sys_Synchronous_Time = NULL "
                          "WHERE Check_id = ? AND Sys_Synchronous = 2 AND Sys_Synchronous_Time = ?")
        .arg(mark);
}
} // namespace

QString ReleaseStatement(bool timed) {
    return EndClaimStatement(0, timed);
}

QString ReclaimStatement(bool timed, bool leftTimed) {
    if (!timed)
        return QStringLiteral(
            "UPDATE fz_ch_CheckTable SET Sys_Synchronous = 2 WHERE Check_id = ? AND Sys_Synchronous = 2");
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous_Time = ? WHERE Check_id = ? AND "
                          "Sys_Synchronous = 2 AND ") +
           (leftTimed ? QStringLiteral("Sys_Synchronous_Time = ?")
                      : QStringLiteral("Sys_Synchronous_Time IS NULL"));
}

QString MarkStatement(bool timed) {
    return EndClaimStatement(1, timed);
}

QString StampStatement() {
    return QStringLiteral("UPDATE fz_ch_CheckTable SET Sys_Synchronous_Time = ? "
                          "WHERE Check_id = ? AND Sys_Synchronous = 2 AND Sys_Synchronous_Time IS NULL");
}

QString MarkSelect() {
    return QStringLiteral("SELECT Sys_Synchronous FROM fz_ch_CheckTable WHERE Check_id = ?");
}

} // namespace UploadSql

// --- the steps -----------------------------------------------------------------------------------------

UploadRules::UploadRules(db::Connection& server, http::Cls_XmlHttp_Data& client)
    : server_(server), client_(client) {}

template <class F> bool UploadRules::guarded(QString& failure, F&& f) {
    try {
        return f();
    } catch (...) {
        const shell::TrappedError e = shell::CurrentError();
        failure =
            QStringLiteral("存储失败！") + QString::number(e.Number) + QStringLiteral("  ") + e.Description;
        return false;
    }
}

bool UploadRules::send(const QString& statement, bool insert, const QString& noReply, const QString& refused,
                       QString& failure) {
    if (stop_ && stop_()) {
        stopped_ = true;
        failure.clear();
        return false;
    }
    // The claim is renewed before a request once it is due, so that no live claim looks abandoned; one
    // taken back meanwhile ends the examination before it sends anything more.
    if (!renewDue()) {
        lost_ = true;
        failure.clear();
        return false;
    }
    client_.setCommandText(statement);
    const bool answered = insert ? client_.HttpOpenInsert() : client_.HttpOpenUpdate();
    using Fault = http::Cls_XmlHttp_Data::Fault;
    const Fault fault = client_.Http_Fault();
    if (!answered) {
        // A reply came that could not be read: the network is not to blame.
        failure = noReply + (fault == Fault::Unreadable ? QString() : kNoReply) + client_.Http_Fault_Text();
        if (fault == Fault::AnswerLost) {
            failure += kSentAgainWhole;
            answerLost_ = true;
        }
        waitedOut_ = client_.Http_Waited_Out();
        return false;
    }
    if (!client_.Http_Data_Info()) {
        failure = refused + (fault == Fault::UnknownStatus ? client_.Http_Fault_Text() + kSentAgainWhole
                                                           : client_.Http_Error_Info());
        return false;
    }
    return true;
}

bool UploadRules::ledger(const QString& select, const QVariantList& params,
                         const std::function<QString(const UploadRow&)>& statement, const QString& prefix,
                         QString& failure) {
    return guarded(failure, [&] {
        db::Recordset rs;
        rs.Open(server_, select, params);
        // The rows are read first: nothing local stays open while the peer is asked.
        QList<UploadRow> rows;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            rows << UploadRow::FromRecord(rs);
        rs.Close();
        for (const UploadRow& row : rows)
            if (!send(statement(row), true, prefix, prefix, failure)) return false;
        return true;
    });
}

bool UploadRules::DeleteRemoteCheck(const UploadKeys& k, QString& failure) {
    static const QString kPrefixes[] = {kFailed,
                                        QStringLiteral("删除checktable_ledger错误！"),
                                        QStringLiteral("删除checktable_hazardous_ledger错误！"),
                                        QStringLiteral("删除checktable_bz_ledger错误！"),
                                        kFailed,
                                        kFailed,
                                        kFailed};
    return guarded(failure, [&] {
        const QStringList statements = UploadSql::DeleteStatements(k);
        for (int i = 0; i < statements.size(); ++i)
            if (!send(statements[i], false, kPrefixes[i], kPrefixes[i] + QStringLiteral("！"), failure))
                return false;
        return true;
    });
}

bool UploadRules::UploadAskOther(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskOtherSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskOtherStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadAskBz(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskBzSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskBzStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadAskHazardous(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskHazardousSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskHazardousStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadAskStatus(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::AskStatusSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::AskStatusStatement(r, k); }, kFailed, failure);
}

bool UploadRules::UploadCheckResults(const UploadKeys& k, QString& failure) {
    return ledger(
        UploadSql::CheckResultsSelect(), {k.localCheck},
        [&k](const UploadRow& r) { return UploadSql::CheckResultStatement(r, k); }, kResultsFailed, failure);
}

bool UploadRules::UploadCheckRecord(const UploadKeys& k, QString& failure) {
    return guarded(failure, [&] {
        db::Recordset rs;
        rs.Open(server_, UploadSql::CheckRecordSelect(), {k.localOut, k.localCheck});
        if (rs.RecordCount() == 0) return true;
        rs.MoveFirst();
        const UploadRow row = UploadRow::FromRecord(rs);
        rs.Close();
        if (!send(UploadSql::CheckRecordStatement(row, k), true, kFailed, kFailed, failure)) return false;
        return send(UploadSql::PersonStatement(row, k), true, kFailed, kFailed, failure);
    });
}

bool UploadRules::UploadExamination(const UploadKeys& k, QString& failure) {
    return DeleteRemoteCheck(k, failure) && UploadAskOther(k, failure) && UploadAskBz(k, failure) &&
           UploadAskHazardous(k, failure) && UploadAskStatus(k, failure) && UploadCheckResults(k, failure) &&
           UploadCheckRecord(k, failure);
}

// --- the walk ------------------------------------------------------------------------------------------

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
int claimRenewalMs = 60000;

QString lifetimeMinutes() {
    return QString::number(UploadRules::kClaimLifetimeSeconds / 60);
}

// The claims this program left behind: database and record → the time the claim carries ("" for none).
QHash<QString, QString>& leftClaims() {
    static QHash<QString, QString> claims;
    return claims;
}

// At most this many examination numbers are named in a message; the rest are counted.
constexpr int kNamedMost = 20;

QString named(const QStringList& ids) {
    if (ids.size() <= kNamedMost) return ids.join(QStringLiteral("、"));
    return ids.mid(0, kNamedMost).join(QStringLiteral("、")) + QStringLiteral(" 等 %1 份").arg(ids.size());
}

} // namespace

int UploadRules::SetClaimRenewalMs(int ms) {
    return std::exchange(claimRenewalMs, ms);
}

QString UploadRules::UnreleasedText(const QString& failure, bool timed) {
    if (!timed) return failure + QStringLiteral("；上传标记未能复原");
    return failure + QStringLiteral("；上传标记未能复原，") + lifetimeMinutes() +
           QStringLiteral("分钟后方可再上传");
}

QString UploadRules::HeldText(bool timed) {
    if (!timed) return QStringLiteral("上传标记为“正在上传”：另一次上传正在进行，或已中断而未复原");
    return QStringLiteral("上传标记为“正在上传”：另一次上传正在进行；若已中断，") + lifetimeMinutes() +
           QStringLiteral("分钟后可再上传");
}

QString UploadRules::CompletionText(const Counts& c) {
    QString text = c.stopped    ? QStringLiteral("体检信息[上传]因窗口关闭而中止！")
                   : c.timedOut ? QStringLiteral("体检信息[上传]因外部系统没有回复而中止！")
                                : QStringLiteral("体检信息[上传]完成！");
    text += QStringLiteral("\r\n上传：%1  失败：%2  跳过：%3").arg(c.sent).arg(c.failed).arg(c.skipped);
    if (c.timedOut) {
        text += QStringLiteral("  未尝试：%1").arg(c.notTriedIds.size());
        text += QStringLiteral("\r\n外部系统在 %1 秒内没有回复，上传已停止")
                    .arg((http::Cls_MsXmlhttp::ReplyLimitMs() + 999) / 1000);
        if (!c.notTriedIds.isEmpty())
            text += QStringLiteral("，其余 %1 份体检未尝试上传：").arg(c.notTriedIds.size()) +
                    named(c.notTriedIds);
        text += QStringLiteral("。请确认外部系统恢复正常后再点[上传]。");
    }
    if (!c.lostIds.isEmpty())
        text += QStringLiteral("\r\n%1 份体检（%2）发出后外部系统未回复便断开了连接，仍为未上传；"
                               "下次上传时会先删除外部系统中的这些体检，再整份重传。")
                    .arg(c.lostIds.size())
                    .arg(named(c.lostIds));
    if (c.stopped) {
        if (!c.sentIds.isEmpty()) text += QStringLiteral("\r\n已上传：") + named(c.sentIds);
        if (!c.unsentIds.isEmpty()) text += QStringLiteral("\r\n未上传：") + named(c.unsentIds);
    }
    if (c.unreleased > 0) {
        text += (c.stopped ? QStringLiteral("\r\n其中 %1 条未上传的体检未能复原上传标记")
                           : QStringLiteral("\r\n其中 %1 条上传失败的体检未能复原上传标记"))
                    .arg(c.unreleased);
        text += c.untimed ? QStringLiteral("。")
                          : QStringLiteral("，%1 分钟后方可再上传。").arg(lifetimeMinutes());
    }
    // Without the claim's time nothing ages: the user learns once what undoes a claim left behind.
    if (c.untimed && (c.unreleased > 0 || c.held > 0))
        text += QStringLiteral(
                    "\r\n本数据库的体检记录缺少上传时间列（Sys_Synchronous_Time），中断的上传不会自动复原："
                    "请系统管理员以数据库所有者的账号登录一次本系统以补上此列，此后中断的上传 %1 "
                    "分钟后可再上传；或将这些体检的上传标记 Sys_Synchronous 由 2 改回 0。")
                    .arg(lifetimeMinutes());
    return text;
}

void UploadRules::ForgetLeftClaims() {
    leftClaims().clear();
}

bool UploadRules::ClaimTimes(db::Connection& server) {
    const QString table = QStringLiteral("fz_ch_CheckTable"), column = QStringLiteral("Sys_Synchronous_Time");
    // Added where the database was made or checked, by an earlier walk, or by another desk; else here.
    if (database::HasColumn(server, table, column)) return true;
    return !database::AddMissingColumns(server).contains(table + u'.' + column);
}

QString UploadRules::leftKey(const UploadKeys& k) const {
    const db::ConnectParams& p = server_.params();
    return p.serverType + u'|' + p.dataSource + u'|' + p.dataName + u'|' + k.localCheck;
}

QString UploadRules::serverTime() {
    return server_.Scalar(QStringLiteral("SELECT ") + server_.dialect().utcNowText()).toString();
}

bool UploadRules::claim(const UploadKeys& k) {
    lost_ = false;
    claimed_.clear();
    if (leftClaims().contains(leftKey(k))) return reclaim(k);
    if (!timed_) {
        if (server_.Execute(UploadSql::ClaimStatement(false), {k.localCheck}) != 1) return false;
        claimed_ = k.localCheck;
        return true;
    }
    const QString now = serverTime();
    QDateTime t = QDateTime::fromString(now, kTimeFormat);
    t.setTimeSpec(Qt::UTC);
    if (!t.isValid())
        throw db::Error(db::ErrCommand, QStringLiteral("服务器时间“%1”无法识别。").arg(now),
                        QStringLiteral("UploadRules"));
    const QString abandoned = t.addSecs(-kClaimLifetimeSeconds).toString(kTimeFormat);
    if (server_.Execute(UploadSql::ClaimStatement(true), {now, k.localCheck, abandoned}) != 1) return false;
    claimed_ = k.localCheck;
    claimTime_ = now;
    renewed_.start();
    return true;
}

bool UploadRules::reclaim(const UploadKeys& k) {
    const QString left = leftClaims().take(leftKey(k));
    int taken = 0;
    QString now;
    if (!timed_) {
        taken = server_.Execute(UploadSql::ReclaimStatement(false, false), {k.localCheck});
    } else {
        now = serverTime();
        QVariantList params{now, k.localCheck};
        if (!left.isEmpty()) params << left;
        taken = server_.Execute(UploadSql::ReclaimStatement(true, !left.isEmpty()), params);
    }
    // Taken over by another desk since, or undone by hand: the record is claimed as any other.
    if (taken != 1) return claim(k);
    claimed_ = k.localCheck;
    claimTime_ = now;
    renewed_.start();
    return true;
}

bool UploadRules::renewDue() {
    if (!timed_ || claimed_.isEmpty() || renewed_.elapsed() < claimRenewalMs) return true;
    const QString now = serverTime();
    if (server_.Execute(UploadSql::RenewStatement(), {now, claimed_, claimTime_}) != 1) return false;
    claimTime_ = now;
    renewed_.start();
    return true;
}

bool UploadRules::release(const UploadKeys& k) noexcept {
    // The examination goes back to unsent, for the next upload of any desk. A claim taken back by another
    // desk is no longer this walk's and stays as it is.
    claimed_.clear();
    try {
        if (timed_)
            server_.Execute(UploadSql::ReleaseStatement(true), {k.localCheck, claimTime_});
        else
            server_.Execute(UploadSql::ReleaseStatement(false), {k.localCheck});
        return true;
    } catch (...) {
        // This program's next walk takes it back at once.
        try {
            leftClaims().insert(leftKey(k), timed_ ? claimTime_ : QString());
        } catch (...) {
        }
        return false;
    }
}

bool UploadRules::Qualifies(const QString& sysSynchronous, const QString& infoId,
                            const QString& checkReview) {
    bool sysNumber = false, reviewNumber = false;
    const double sys = sysSynchronous.trimmed().toDouble(&sysNumber);
    const double review = checkReview.trimmed().toDouble(&reviewNumber);
    return sysNumber && (sys == 0 || sys == 2) && !infoId.trimmed().isEmpty() && reviewNumber && review != 0;
}

UploadRules::Counts UploadRules::GridDataUpload(const UploadGrid& grid, const std::function<bool()>& stop) {
    constexpr int kFirstDataRow = 3;
    const QString kMark = QStringLiteral("Sys_Synchronous"), kError = QStringLiteral("Error_Synchronous");
    Counts counts;
    stop_ = stop;
    stopped_ = false;
    claimed_.clear();
    timed_ = ClaimTimes(server_);
    counts.untimed = !timed_;
    auto keys = [&grid](int row) {
        return UploadKeys::FromCells(grid.cell(row, QStringLiteral("out_id")),
                                     grid.cell(row, QStringLiteral("Check_id")),
                                     grid.cell(row, QStringLiteral("Info_id")));
    };
    auto qualifies = [&](int row, const UploadKeys& k) {
        return Qualifies(grid.cell(row, kMark), k.infoId, grid.cell(row, QStringLiteral("Check_Review")));
    };
    // An examination is named by its number, or its record number where the row lacks one.
    auto named = [](const UploadKeys& k) { return k.localOut.isEmpty() ? k.localCheck : k.localOut; };
    const int rows = grid.rows();
    for (int row = kFirstDataRow; row < rows; ++row) {
        if (row >= grid.rows()) break;
        const UploadKeys k = keys(row);
        if (!qualifies(row, k)) {
            if (!k.localCheck.isEmpty()) ++counts.skipped;
            continue;
        }
        // Another desk may have sent it or be sending it since the list was read: it is sent by whoever
        // claims it first, and this row shows what the other desk left.
        if (!claim(k)) {
            const QString mark = server_.Scalar(UploadSql::MarkSelect(), {k.localCheck}).toString();
            grid.setCell(row, kMark, mark);
            if (mark == u"2") {
                // A claim without a time was made by a client that kept none: it ages from now on.
                if (timed_) server_.Execute(UploadSql::StampStatement(), {serverTime(), k.localCheck});
                grid.setCell(row, kError, HeldText(timed_));
                ++counts.held;
            }
            ++counts.skipped;
            continue;
        }
        grid.setCurrent(row);
        QString failure;
        bool sent = false;
        answerLost_ = false;
        waitedOut_ = false;
        try {
            sent = UploadExamination(k, failure) && !stopped_;
            // Marked only under the claim this walk holds: one taken back is the other desk's to mark.
            if (sent && timed_) {
                sent = server_.Execute(UploadSql::MarkStatement(true), {k.localCheck, claimTime_}) == 1;
                lost_ = lost_ || !sent;
            } else if (sent) {
                server_.Execute(UploadSql::MarkStatement(false), {k.localCheck});
            }
        } catch (...) {
            if (!release(k)) grid.setCell(row, kError, UnreleasedText(QStringLiteral("存储失败！"), timed_));
            throw;
        }
        if (lost_) failure = QStringLiteral("上传中断过久，已由其他工作站接手上传");
        const bool unreleased = !sent && !lost_ && !release(k);
        claimed_.clear();
        if (unreleased) ++counts.unreleased;
        if (stopped_) {
            // The examination cut short and every one not reached are named to the user, whose window
            // and rows go.
            counts.stopped = true;
            counts.unsentIds << named(k);
            for (int later = row + 1; later < grid.rows(); ++later)
                if (const UploadKeys rest = keys(later); qualifies(later, rest))
                    counts.unsentIds << named(rest);
            break;
        }
        if (!sent) {
            if (unreleased) failure = UnreleasedText(failure, timed_);
            grid.setCell(row, kError, failure);
            ++counts.failed;
            counts.unsentIds << named(k);
            if (answerLost_) counts.lostIds << named(k);
            if (waitedOut_) {
                // A service that does not answer would cost the whole wait for every examination left: the
                // walk stops, and the rest are told as not tried.
                counts.timedOut = true;
                for (int later = row + 1; later < grid.rows(); ++later)
                    if (const UploadKeys rest = keys(later); qualifies(later, rest))
                        counts.notTriedIds << named(rest);
                counts.unsentIds << counts.notTriedIds;
                break;
            }
            continue;
        }
        grid.setCell(row, kMark, QStringLiteral("1"));
        grid.setCell(row, kError, QString());
        ++counts.sent;
        counts.sentIds << named(k);
    }
    stop_ = {};
    return counts;
}

} // namespace exchange
