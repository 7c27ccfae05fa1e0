/*
 * Decides whether a user code and password may enter, then puts the accepted user in place.
 * CheckLogin only reads and returns a LoginResult; its user part is what ApplyLogin takes to fill
 * the process-wide values, the status panels and the menu rights. ClearLogin empties the user's
 * panels and withdraws the rights without needing a connection.
 */
#include "shell/LoginRules.h"

#include "platform/db/Recordset.h"
#include "shell/LoginCorpRules.h"
#include "shell/Mdl_Main.h"
#include "shell/PasswordVerifier.h"

#include <QDateTime>

namespace shell {

namespace {
// Every refusal carries the same text, so the message does not tell a wrong password from a
// blocked user; only the focus differs.
LoginResult refuse(LoginResult::Focus focus) {
    LoginResult r;
    r.outcome = LoginResult::Refused;
    r.focus = focus;
    r.message = QStringLiteral("您无权登陆系统，请与系统管理员联系！");
    r.title = QStringLiteral("系统提示");
    return r;
}
} // namespace

// Text not in the exact yyyy-MM-dd HH:mm:ss form parses to an invalid time and gives an empty
// string. Without seconds, 2012-04-05 09:07:03 becomes 2012年04月05日 09:07.
QString ClockText(const QString& serverDateTime, bool withSeconds) {
    const QDateTime t = QDateTime::fromString(serverDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.toString(withSeconds ? QStringLiteral("yyyy年MM月dd日 HH:mm:ss")
                                  : QStringLiteral("yyyy年MM月dd日 HH:mm"));
}

LoginResult CheckLogin(db::Connection& cn, const QString& code, const QString& password) {
    if (code.isEmpty()) {
        LoginResult r;
        r.outcome = LoginResult::EmptyCode;
        r.focus = LoginResult::FocusCode;
        r.message = QStringLiteral("请输入用户代码！");
        r.title = QStringLiteral("操作提示");
        return r;
    }
    PasswordVerifier verifier;
    verifier.SetConnection(&cn);
    if (!verifier.VerifyPassword(code, password)) return refuse(LoginResult::FocusPassword);

    db::Recordset rs;
    rs.Open(cn, QStringLiteral("SELECT dr_sort_id, if_use FROM fz_pb_dr WHERE dr_id = ?"), {code});
    // An if_use of 1 blocks the user even when the password was right. A missing row passes here
    // and is left to the view query below.
    if (!rs.Eof() && rs.Text(QStringLiteral("if_use")).trimmed() == u"1")
        return refuse(LoginResult::FocusCode);

    rs.Open(cn,
            QStringLiteral(
                "SELECT UserId, dr_id, dr_name, office_id, office_name, py, input_id, wb, dr_no, back_dr_no, "
                "dr_sort_id, dr_sort_name, dr_tech_level_id, dr_tech_level_name, if_poison_right, if_use, "
                "dr_right, UserDate, UserExponent, UserManage, UserManageName "
                "FROM fz_pb_view_dr_sort WHERE dr_id = ? ORDER BY dr_sort_id, dr_id"),
            {code});
    if (rs.Eof()) return refuse(LoginResult::FocusPassword); // a user the view does not know is no user

    LoginResult r;
    r.outcome = LoginResult::LoggedIn;
    r.user.drId = rs.Text(QStringLiteral("dr_id"));
    r.user.drName = rs.Text(QStringLiteral("dr_name"));
    r.user.officeId = rs.Text(QStringLiteral("office_id"));
    r.user.officeName = rs.Text(QStringLiteral("office_name"));
    r.user.drSortId = rs.Text(QStringLiteral("dr_sort_id"));
    r.user.drSortName = rs.Text(QStringLiteral("dr_sort_name")).trimmed();
    return r;
}

void ClearLogin(LoginHost& host) {
    for (const char* panel : {"SysManName", "PrformKS", "Corporation"})
        host.SetStatusPanel(QLatin1String(panel), QString());
    ClearKnownRights(host);
}

void ApplyLogin(db::Connection& cn, const LoginUser& user, bool rememberInIni, LoginHost& host) {
    ProcessValues& v = App();
    // What the desk prints from now on is the record as stored now, another desk's change since included.
    LoadCorpLogin(cn);
    host.SetStatusPanel(QStringLiteral("Datetime"), ClockText(v.ServerDateTime, false));
    v.SysManId = user.drId;
    // The settings file gets the trimmed code, while SysManId keeps it as the database returned
    // it.
    if (rememberInIni) WriteIni(QStringLiteral("SysManId"), user.drId.trimmed());
    v.SysManName = user.drName;
    v.OfficeId = user.officeId;
    v.OfficeName = user.officeName;
    v.DrSortId = user.drSortId;
    v.DrSortName = user.drSortName;
    host.SetStatusPanel(QStringLiteral("PrformKS"), QStringLiteral("科室名：") + v.OfficeName);
    host.SetStatusPanel(QStringLiteral("SysManName"), QStringLiteral("操作员：") + user.drName.trimmed());
    host.SetStatusPanel(QStringLiteral("Corporation"), QStringLiteral("区域：") + v.DrSortName);
    // Rights come last because they are looked up by the SysManId set above: a code among the
    // administrators takes the full-rights branch, any other its own rights.
    if (AdministratorCodes(cn).contains(v.SysManId))
        SetAllRight(cn, host);
    else
        SetUserRight(cn, host, v.SysManId);
}

} // namespace shell
