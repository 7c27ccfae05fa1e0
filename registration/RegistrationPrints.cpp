/*
 * Prints two sheets for one registration order: the guide sheet, previewed or sent straight to the
 * printer, and the application sheet, which is previewed. Both take the same path: OrderNumber
 * settles which order is meant, open reads its lines and header, load fetches the layout, the
 * lines become the report's recordset, and header fields and process-wide values are written into
 * named controls before Run. Everything happens inside shell::Guarded, so errors thrown on the way
 * end there. The database connection and the company data come from shell::App().
 */
#include "registration/RegistrationPrints.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_PrintShow.h"
#include "services/PrinterSetup.h"
#include "services/numer_to.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/OrderNumber.h"

#include <QDate>
#include <functional>

namespace registration {

namespace {

// Shared middle of both line statements. It ends in a comma, so whatever is appended must go on
// with another column.
const QString kLinesColumns = QStringLiteral(
    "buy_price, trade_price, retail_price, gathering_price,in_unit as stock_unit, in_num as input_number, "
    "receipt_id, recipe_type, kef_op,"
    "acct_receivable, acct_fact, pt_id, pt_name, pt_type, reg_type, dr_precribe_id,"
    "dr_precribe, office_prescribe_id, office_prescribe, charge_oper_id, charge_oper,"
    "charge_time, recipe_source, payout_office_id, payout_office, payout_oper_id,");

// Ends with the condition on out_id, so a statement can add only further "and" conditions or an
// order by. The three amounts are worked out per line: a retail_price of 12.5 with an in_num of 2
// gives a retail_je of 25.
const QString kLinesTail = QStringLiteral(
    "dep_record_id, retail_unit, retail_base,  Client_id, Client_Name, Buyer,Deliveryman , remark,"
    "buy_price * in_num AS buy_st_je,"
    " trade_price * in_num AS trade_st_je, retail_price * in_num AS retail_je "
    "From fz_med_view_out_ledger_query  where out_id = ?");

// The order's lines and header, read for one sheet; false when there is nothing to print.
struct Order {
    db::Recordset lines;
    db::Recordset header;
    // An order without a header row gives empty text here and a null value below, so the sheet can
    // still be filled from its lines alone.
    QString text(const QString& column) const {
        return header.RecordCount() > 0 && !header.Eof() ? header.Text(column) : QString();
    }
    QVariant value(const QString& column) const {
        return header.RecordCount() > 0 && !header.Eof() ? header.Value(column) : QVariant();
    }
};

// The values in `more` are bound after the order number, so their placeholders must come after the
// one for out_id in the statement. The result depends on the lines only: a missing header does not
// stop the print.
bool open(Order& o, const QString& number, const QString& linesStatement, const QVariantList& more = {}) {
    const QVariantList key{number};
    db::Connection& cn = *shell::App().CnServer;
    o.lines.Open(cn, linesStatement, key + more);
    o.header.Open(cn, RegistrationPrints::HeaderStatement(), key);
    if (o.lines.RecordCount() == 0) return false;
    // The report reads this recordset itself, so it has to stand on the first line when handed
    // over.
    o.lines.MoveFirst();
    if (o.header.RecordCount() > 0) o.header.MoveFirst();
    return true;
}

// The person in the header's controls of a section; `suffix` "A" for the footer's copy.
void putPerson(report::Report& rpt, const QString& section, const Order& o, const QString& number,
               const QString& suffix) {
    const shell::ProcessValues& v = shell::App();
    services::SetControlText(rpt, section, QStringLiteral("档案号") + suffix,
                             o.text(QStringLiteral("Info_id")));
    services::SetControlText(rpt, section, QStringLiteral("体检号") + suffix, number);
    // The bar code is written only for the copy without a suffix; the footer's copy has no such
    // control filled.
    if (suffix.isEmpty())
        services::SetControlText(rpt, section, QStringLiteral("条码号"), o.text(QStringLiteral("bar_id")));
    services::SetControlText(rpt, section, QStringLiteral("企业字号") + suffix, v.CorpCaption);
    services::SetControlText(rpt, section, QStringLiteral("日期") + suffix,
                             services::SheetDate(o.text(QStringLiteral("payout_time")), true));
    services::SetControlText(rpt, section, QStringLiteral("姓名") + suffix, o.text(QStringLiteral("buyer")));
    services::SetControlText(rpt, section, QStringLiteral("性别") + suffix,
                             o.text(QStringLiteral("CheckSex")));
    services::SetControlText(rpt, section, QStringLiteral("年龄") + suffix, o.text(QStringLiteral("Nl")));
    services::SetControlText(rpt, section, QStringLiteral("团体名称") + suffix,
                             o.text(QStringLiteral("Client_Name")));
    services::SetControlText(rpt, section, QStringLiteral("体检类型") + suffix,
                             o.text(QStringLiteral("recipe_typeName")));
}

// The layout, when it can be had: without it the sheet still goes out with what the report holds.
void load(report::Report& rpt, const QString& fileName) {
    // Only db::Error is swallowed; any other exception leaves through the caller.
    try {
        services::LoadReportLayout(rpt, fileName);
    } catch (const db::Error&) {
    }
}

} // namespace

// Differs from the application sheet's statement in selecting class_memo, leaving out item_sp and
// taking the order's lines without a further filter.
QString RegistrationPrints::GuideLinesStatement() {
    return QStringLiteral(
               "SELECT UserId,out_id,recipe_id, depot_id, item_id, item_name, item_spec, item_type_id, "
               "item_type,") +
           kLinesColumns +
           QStringLiteral(
               "payout_oper, payout_time, custom_id, py, class_id, class_name,class_memo,  record_id,") +
           kLinesTail + QStringLiteral(" order by userid ");
}

// Takes a second bound value, compared with item_sp. Lines whose item_sp is NULL drop out as well,
// since a comparison with NULL is never true in SQL. Sorting by item_sp first keeps lines with the
// same value next to each other, and userid orders them within it.
QString RegistrationPrints::ApplicationLinesStatement() {
    return QStringLiteral("SELECT UserId,out_id,recipe_id, depot_id, item_id, item_name, item_spec, "
                          "item_sp,item_type_id, item_type,") +
           kLinesColumns +
           QStringLiteral("payout_oper, payout_time, custom_id, py, class_id, class_name,  record_id,") +
           kLinesTail + QStringLiteral(" and item_sp <> ? order by item_sp,userid ");
}

QString RegistrationPrints::HeaderStatement() {
    return QStringLiteral(
        "Select out_id,Info_id,bar_id,recipe_type, Client_id,Client_Name,Buyer,Deliveryman, "
        "dr_precribe_id,dr_precribe,office_prescribe_id,tot_count,retail_price_tot,"
        "gathering_price_tot,payout_office_id,payout_oper_id,payout_oper,payout_time,check_time,"
        "remark,CheckSex,nl,recipe_type,recipe_typeName From fz_med_view_out_query where out_id = ? ");
}

// Asks for a number only when outId is empty; one made of blanks is not asked for again. A
// cancelled or blank entry gives a Number with an empty `bound`, which both print methods take as
// the sign to stop quietly. Text such as "12a" throws instead, so the user's mistake is not
// mistaken for a cancel.
RegistrationPrints::Number RegistrationPrints::OrderNumber(QWidget* owner, const QString& outId) {
    QString typed = outId;
    if (typed.isEmpty())
        typed = ui::InputBox(
            QStringLiteral("请输入体检单号!\r\n体检登记单号可在菜单->[检前登记]->[登记查询]中查找"),
            shell::CaptionOf(owner), QString(), owner);
    if (typed.trimmed().isEmpty()) return {};
    // The number is compared as a number: anything but digits is refused before a statement runs, and
    // orders are found by the number's value; the sheet shows it as it was typed.
    const std::optional<QString> number = shell::OrderNumber(typed, shell::NumberMatch::ByValue);
    if (!number)
        throw db::Error(13,
                        QStringLiteral("体检单号“%1”不是数字，找不到这张登记单！\n请输入只含数字的体检单号"
                                       "（可在菜单->[检前登记]->[登记查询]中查找）。")
                            .arg(typed.trimmed()),
                        QStringLiteral("RegistrationPrints"));
    // `shown` keeps the typed text for the sheet, while `bound` is what the queries receive.
    return {typed, *number};
}

void RegistrationPrints::PrintGuideSheet(QWidget* owner, const QString& outId, int flag) {
    shell::Guarded(owner, QStringLiteral("错误！"), [&] {
        const Number number = OrderNumber(owner, outId);
        if (number.bound.isEmpty()) return;
        // Declared before the report, which keeps a pointer to o.lines: locals are destroyed in
        // reverse order, so the report goes first.
        Order o;
        if (!open(o, number.bound, GuideLinesStatement())) return;
        const shell::ProcessValues& v = shell::App();
        report::Report rpt;
        load(rpt, QStringLiteral("体检导检单.rpx"));
        rpt.SetRecordset(&o.lines);
        // The layout may have failed to load or may lack this section; it is then added, so the
        // report has one either way.
        if (!rpt.FindSection(QStringLiteral("ReportHeader")))
            rpt.AddSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader")).Height = 370;
        const QString page = QStringLiteral("PageHeader"), foot = QStringLiteral("ReportFooter");
        putPerson(rpt, page, o, number.shown, QString());
        services::SetControlText(rpt, foot, QStringLiteral("企业名称"), v.CorpName);
        services::SetControlText(rpt, foot, QStringLiteral("企业地址"), v.CorpAddress);
        services::SetControlText(rpt, foot, QStringLiteral("企业电话"), v.CorpTel);
        services::SetControlText(rpt, foot, QStringLiteral("业务员"), o.text(QStringLiteral("Deliveryman")));
        services::SetControlText(rpt, foot, QStringLiteral("操作员"), o.text(QStringLiteral("payout_oper")));
        services::SetControlText(rpt, foot, QStringLiteral("打印时间"), v.ServerDateTime);
        services::SetControlText(rpt, foot, QStringLiteral("TxtRemark"), o.text(QStringLiteral("remark")));
        // Second copy of the person's data in the footer, under control names ending in "A", such
        // as 姓名A.
        putPerson(rpt, foot, o, number.shown, QStringLiteral("A"));
        services::SetControlText(rpt, foot, QStringLiteral("操作员A"), o.text(QStringLiteral("payout_oper")));
        services::SetControlText(rpt, foot, QStringLiteral("打印时间A"), v.ServerDateTime);
        const QVariant charged = o.value(QStringLiteral("gathering_price_tot"));
        // No total spells no amount: the layout's text stays.
        if (!charged.isNull())
            services::SetControlText(rpt, foot, QStringLiteral("金额大写"),
                                     services::numer_to(charged.toDouble()));
        services::SetControlAmount(rpt, foot, QStringLiteral("金额小写"), charged);
        services::SetControlAmount(rpt, foot, QStringLiteral("体检金额"),
                                   o.value(QStringLiteral("retail_price_tot")));
        services::SetControlAmount(rpt, foot, QStringLiteral("收费金额"), charged);
        // Needs the server date as yyyy-MM-dd; with any other form the date is invalid and the
        // control is left alone, as it is for years before 2007.
        const QDate today = QDate::fromString(v.ServerDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (today.isValid() && today.year() >= 2007)
            services::SetControlText(rpt, foot, QStringLiteral("UserCorpInfo"), v.UserCorpInfo);
        services::ApplyPrinterSetup(rpt);
        rpt.Run();
        // Only 1 opens the preview; any other flag prints at once.
        if (flag == 1) {
            services::Frm_PrintShow preview(owner);
            preview.ARV()->SetReport(&rpt);
            // The viewer holds the address of a local report. The modal call returns only after
            // the preview closes, so the report and its lines outlive it; a modeless window would
            // be left with dangling pointers.
            preview.ShowModal();
        } else {
            rpt.Print();
        }
    });
}

// Has no direct printing branch: the sheet ends in the preview. silentWhenNone drops only the
// message about missing lines; a number that is refused still throws.
void RegistrationPrints::PrintApplicationSheet(QWidget* owner, const QString& outId, bool silentWhenNone) {
    shell::Guarded(owner, QStringLiteral("错误！"), [&] {
        const Number number = OrderNumber(owner, outId);
        if (number.bound.isEmpty()) return;
        Order o;
        // The extra value fills the item_sp placeholder. An unknown order number and an order
        // without matching lines both end up in this branch.
        if (!open(o, number.bound, ApplicationLinesStatement(), {db::EmptyText})) {
            if (silentWhenNone) return;
            ui::MsgBox(QStringLiteral("没有申请化验检查的项目"), ui::Icon::Information,
                       shell::CaptionOf(owner), ui::Buttons::Ok, ui::AnswerOk, owner);
            return;
        }
        const shell::ProcessValues& v = shell::App();
        report::Report rpt;
        load(rpt, QStringLiteral("检查申请单.rpx"));
        rpt.SetRecordset(&o.lines);
        const QString head = QStringLiteral("GroupHeader1");
        // The person goes into the group header rather than the page header, and no "A" copy is
        // written on this sheet.
        putPerson(rpt, head, o, number.shown, QString());
        services::SetControlText(rpt, QStringLiteral("GroupFooter1"), QStringLiteral("业务员"),
                                 o.text(QStringLiteral("Deliveryman")));
        services::SetControlText(rpt, QStringLiteral("GroupFooter1"), QStringLiteral("打印时间"),
                                 v.ServerDateTime);
        rpt.Run();
        services::Frm_PrintShow preview(owner);
        preview.ARV()->SetReport(&rpt);
        preview.ShowModal();
    });
}

} // namespace registration
