#pragma once

#include "platform/db/Connection.h"
#include "shell/Mdl_RightSet.h"

#include <QString>

namespace shell {

// The main window as login sees it: its right-controlled items and its status bar panels.
class LoginHost : public RightsHost {
public:
    // Panels: "Datetime", "SysManName", "PrformKS", "Corporation".
    virtual void SetStatusPanel(const QString& panel, const QString& text) = 0;
};

struct LoginUser {
    QString drId, drName, officeId, officeName, drSortId, drSortName;
};

struct LoginResult {
    enum Outcome { LoggedIn, EmptyCode, Refused };
    enum Focus { FocusCode, FocusPassword };
    Outcome outcome = Refused;
    Focus focus = FocusCode;
    QString message;
    QString title;
    LoginUser user;
    bool ok() const { return outcome == LoggedIn; }
};

// Checks a user code and password as the login and user-switch dialogs do; reads only, changes nothing.
LoginResult CheckLogin(db::Connection& cn, const QString& code, const QString& password);
// Takes a checked user in: the organisation record as stored now, process values, status bar, rights; a
// login (not a switch) also remembers the code in the settings file.
void ApplyLogin(db::Connection& cn, const LoginUser& user, bool rememberInIni, LoginHost& host);
// Takes the user off the main window without asking the server: the items the rights catalogue named at its
// last reading disabled, and no user named in the status bar. The main window is never left usable, or naming
// a user, without a login.
void ClearLogin(LoginHost& host);
// ServerDateTime as the dialogs' clock shows it: "2012年04月05日 09:07:03".
QString ClockText(const QString& serverDateTime, bool withSeconds = true);

} // namespace shell
