#pragma once

#include "shell/LoginRules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace shell {

// The login dialog "系统登录" and, in LogOut mode, the user switch "系统注销".
class frm_Login : public QDialog {
    Q_OBJECT
public:
    enum Mode { Login, LogOut };
    frm_Login(LoginHost& host, Mode mode, QWidget* parent = nullptr);

    // The dialog's load: user code, server clock, rights cleared. False when it failed, with the failure
    // told; the dialog is then not to be shown (a failed login load ends the program).
    bool Load();
    // The login command.
    void CmdLoginY_Click();
    // The cancel command.
    void RainButton2_Click();
    // Esc, the close box and 取消 all end here, each the dialog's cancel.
    void reject() override;

    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
    QString ClockShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void login();
    void tick();

    LoginHost& host_;
    Mode mode_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* clock_;
    QTimer* timer_;
    bool closingByCode_ = false;
};

} // namespace shell
