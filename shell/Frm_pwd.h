#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// "密码设置": a user changes his own password (mode 0) or an administrator sets one (any other mode).
// One instance; a second SysManShow while it is open re-targets it.
class Frm_pwd : public QWidget {
    Q_OBJECT
public:
    static Frm_pwd* Instance();
    void SysManShow(const QString& vSysManId, const QString& vSysManName, int vPwdtype);
    void ComOK_Click();
    void Changepassword(const QString& oldpwd, const QString& newpwd);
    void Addpassword(const QString& pwd);

    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
    QLineEdit* Text3() const { return text3_; }
    QString UserCode() const { return userCode_; }
    int Mode() const { return mode_; }

private:
    explicit Frm_pwd(QWidget* parent = nullptr);
    // Runs a save; a failure rolls the server transactions back, is shown and gives false.
    bool store(const std::function<void()>& save);
    void saved();

    QString userCode_;
    int mode_ = 0;
    QLineEdit* name_;
    QLabel* label1_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
};

} // namespace shell
