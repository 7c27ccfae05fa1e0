/*
 * Reads one examination from the database and turns it into the full report or its front page.
 * Print and FrontPage both settle the number through Number, fill a CheckReportData through Read
 * and hand the report to Frm_PrintShow. Print goes through Build, which lets failures out to the
 * caller, while FrontPage steps over failures of its layout and fields. The report is given the
 * recordsets by address, so both callers declare the data before the report and it is destroyed
 * after it.
 */
#include "results/CheckReport.h"

#include "platform/db/Error.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "results/Frm_CheckJL.h"
#include "services/Frm_PrintShow.h"
#include "services/PrinterSetup.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <exception>
#include <functional>

namespace results {

namespace {

const QString kReportLayout = QStringLiteral("体检报告.rpx");
const QString kFrontLayout = QStringLiteral("体检报告首页.rpx");

// The two telephone numbers as one text, "/" only between two numbers.
const QString kTelMoveTel =
    QStringLiteral("CASE WHEN TRIM(COALESCE(Tel, '')) <> '' AND TRIM(COALESCE(MoveTel, '')) <> '' "
                   "THEN TRIM(Tel) || '/' || TRIM(MoveTel) "
                   "ELSE TRIM(COALESCE(Tel, '')) || TRIM(COALESCE(MoveTel, '')) END AS telMovetel");

// 单位 on the report and its front page: the work unit, or, for one registered without it (a group's
// member), the client organisation.
const QString kUnit =
    QStringLiteral("CASE WHEN TRIM(COALESCE(gzdw, '')) <> '' THEN gzdw ELSE Client_Name END AS gzdw");

// Strings at this level are initialised in the order they are defined, so kTelMoveTel must stay
// above this one. The single placeholder takes the examination number.
const QString kHeaderRest =
    QStringLiteral("recipe_typeName, recipe_source, remark, Check_id, Check_Over, Check_ZJ, Check_jy, "
                   "check_time, payout_time, Tel, MoveTel, ") +
    kTelMoveTel +
    QStringLiteral(", Check_oper, Check_oper_id, payout_oper, payout_oper_id "
                   "FROM fz_Ch_view_OutCheckTable WHERE out_id = ?");

// The tip of a result line from its mark: high, low, abnormal, nothing when normal.
QString tip(const QString& mark) {
    // The marks are those CheckSaveRules::CheckYc makes: 1 abnormal, 2 high, 3 low, a later test
    // overriding an earlier one. A line flagged both abnormal and high is stored as 2 and shows
    // 偏高.
    if (mark == u"2") return QStringLiteral("偏高");
    if (mark == u"3") return QStringLiteral("偏低");
    if (mark == u"1") return QStringLiteral("异常");
    return {};
}

// Goes on past a failure, as the front page does while it fills its layout.
void passOver(const std::function<void()>& step) {
    // What the step did before it threw stays done; only the rest of that step is lost.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

QString CheckReport::LinesStatement() {
    // The placeholders bind the number first and the flag second. The Detail handler in Build
    // reads check_YC by name, so that column has to stay in the list.
    return QStringLiteral(
        "SELECT UserId, out_id, Check_id, item_id, item_value, check_flag, check_YC, class_id, item_office, "
        "item_office_name, User_id, item_name, custom_id, py, item_spec, item_type_id, item_type, "
        "retail_unit, "
        "value_max, value_min, value_m, max_info, min_info, small_unit, Check_oper_id, Check_oper, "
        "office_name_type, item_image_reduce FROM fz_ch_view_checkTable_Ledger_bg "
        "WHERE out_id = ? AND check_flag = ? ORDER BY item_office, item_type_id, User_Id, item_id");
}

QString CheckReport::HeaderStatement(bool frontPage) {
    // Both forms select the same columns and differ only in their order. Build fetches values by
    // name, so the order does not matter to it, but the gzdw alias that kUnit carries does.
    const QString first =
        frontPage ? QStringLiteral("SELECT UserId, out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, "
                                   "CheckSex, NL, ") +
                        kUnit + QStringLiteral(", ")
                  : QStringLiteral("SELECT UserId, out_id, bar_id, Info_id, Client_id, Client_Name, ") +
                        kUnit + QStringLiteral(", Buyer, CheckSex, NL, ");
    return first + kHeaderRest;
}

QString CheckReport::Number(QWidget* owner, const QString& outId) {
    // A given number goes back untouched; only a typed one is trimmed, so an entry of blanks comes
    // back empty and stops both callers.
    if (!outId.isEmpty()) return outId;
    const QString number = ui::InputBox(QStringLiteral("请输入体检单号\r\n体检收费单号可在中查找"),
                                        shell::CaptionOf(owner), QString(), owner)
                               .trimmed();
    // Bound as typed: a number that names no examination finds no row.
    return number;
}

// For a front page the lines stay unopened, so data read that way must not be passed to Build,
// which starts from the lines.
void CheckReport::Read(db::Connection& cn, const QString& number, CheckReportData& data, bool frontPage) {
    const QVariantList key{number};
    // Only the lines saved as examined are reported.
    if (!frontPage) data.lines.Open(cn, LinesStatement(), {number, QStringLiteral("1")});
    data.header.Open(cn, HeaderStatement(frontPage), key);
}

void CheckReport::Build(report::Report& rpt, CheckReportData& data) {
    const shell::ProcessValues& v = shell::App();
    // The layout is loaded first because the sections and controls filled below come from it.
    services::LoadReportLayout(rpt, kReportLayout);
    data.lines.MoveFirst();
    rpt.SetRecordset(&data.lines);
    const db::Recordset& h = data.header;
    // Print has checked only the lines, which come from another view, so the header can still be
    // empty here. Stopping now keeps the fields below from being read off a row that does not
    // exist.
    if (h.RecordCount() == 0)
        throw db::Error(3021, QStringLiteral("The examination has no order row."),
                        QStringLiteral("CheckReport"));
    data.header.MoveFirst();
    auto value = [&](const char* column) { return h.Value(QString::fromLatin1(column)); };
    auto text = [&](const char* column) { return report::DefaultText(value(column)); };
    // Every field named here must be in its section of the layout: a report never goes out half filled.
    auto field = [&](const char* section, const char* control) -> report::Control& {
        // Section names are converted as Latin-1 and must stay ASCII; the control names are
        // Chinese and need the UTF-8 conversion.
        return rpt.Sections(QString::fromLatin1(section)).Controls(QString::fromUtf8(control));
    };
    field("ReportHeader", "企业名称").Text = v.CorpName;
    field("ReportHeader", "档案号").Text = text("Info_id");
    field("ReportHeader", "体检号").Text = text("out_id");
    field("ReportHeader", "企业字号").Text = v.CorpCaption;
    field("ReportHeader", "日期").Text =
        report::FormatValue(value("check_time"), QStringLiteral("yyyy-MM-dd"));
    field("ReportHeader", "姓名").Text = text("Buyer");
    field("ReportHeader", "性别").Text = text("CheckSex");
    field("ReportHeader", "年龄").Text = text("NL");
    field("ReportHeader", "公司").Text = text("gzdw");
    field("ReportHeader", "条码号").Text = text("bar_id"); // the caption of a label
    field("ReportHeader", "电话").Text = text("telMovetel");
    field("ReportFooter", "操作员").Text = text("payout_oper");
    field("ReportFooter", "打印时间").Text = v.ServerDateTime;
    field("ReportHeader", "TxtCheck_ZJ").Text = text("Check_ZJ");
    field("ReportHeader", "TxtCheck_JY").Text = text("Check_jy");
    field("ReportHeader", "主检").Text = text("Check_oper");
    // Set to empty so that any text the layout holds for this control is not printed.
    field("ReportHeader", "专家签字").Text = QString();
    report::Control& reportDate = field("ReportFooter", "报告日期");
    // The date pattern comes from the layout's own control here, unlike the examination date
    // above, whose pattern is fixed in the code.
    reportDate.Text = report::FormatValue(value("payout_time"), reportDate.OutputFormat);
    // The handler can run after Build has returned and holds rpt by reference, so the report must
    // stay alive and in place until it is shown or printed. txtFlag is looked up with Find and may
    // be absent: such a layout prints without tips instead of failing.
    rpt.OnFormat(QStringLiteral("Detail"), [&rpt](report::Section& s) {
        if (report::Control* c = s.Find(QStringLiteral("txtFlag")))
            c->Text = tip(rpt.Value(QStringLiteral("check_YC")).toString().trimmed());
    });
}

void CheckReport::Print(QWidget* owner, const QString& outId, int mode) {
    const QString number = Number(owner, outId);
    if (number.isEmpty()) return;
    CheckReportData data;
    Read(*shell::App().CnServer, number, data);
    // Tested before Build, which needs at least one line; the user gets a message and no report is
    // made.
    if (data.lines.RecordCount() == 0) {
        ui::MsgBox(QStringLiteral("检查报告没有记录"), ui::Icon::Critical, QStringLiteral("打印提示"),
                   ui::Buttons::Ok, ui::AnswerOk, owner);
        return;
    }
    report::Report rpt;
    Build(rpt, data);
    if (mode == 1)
        services::Frm_PrintShow::ShowReport(rpt, owner, &number);
    else
        services::Frm_PrintShow::PrintReport(rpt);
}

void CheckReport::FrontPage(QWidget* owner, const QString& outId) {
    const QString number = Number(owner, outId);
    if (number.isEmpty()) return;
    CheckReportData data;
    Read(*shell::App().CnServer, number, data, true);
    const shell::ProcessValues& v = shell::App();
    report::Report rpt;
    // Each step is guarded on its own, so a layout without 企业名称 still gets its 企业电话 filled.
    passOver([&] { services::LoadReportLayout(rpt, kFrontLayout); });
    // The front page runs on the header row, since Read opened no lines for it.
    rpt.SetRecordset(&data.header);
    passOver([&] {
        rpt.Sections(QStringLiteral("Detail")).Controls(QStringLiteral("企业名称")).Text = v.CorpName;
    });
    passOver([&] {
        rpt.Sections(QStringLiteral("PageFooter")).Controls(QStringLiteral("企业电话")).Text = v.CorpTel;
    });
    services::Frm_PrintShow::ShowReport(rpt, owner);
}

// The report's tool buttons run this inside the window's error guard.
void Frm_CheckJL::PrintCheckReport(int mode) {
    // When mOut_id is empty, Number asks the user for one.
    CheckReport::Print(this, mOut_id, mode);
}

} // namespace results
