/*
 * Changes or sets a user's password in a single reusable window. SysManShow must come first: it
 * names the user and picks the mode, where 0 asks for the old password and any other value does
 * not. ComOK_Click checks the new password and its repetition, then goes to Changepassword or
 * Addpassword. Both write through store(), which guards the database work, and both finish in
 * saved(), which reports success and closes the window.
 */
#include "shell/Frm_pwd.h"

#include "platform/ui/Banner.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/SelectAllOnFocus.h"
#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/PasswordVerifier.h"
#include "shell/WindowLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace shell {

namespace {
// The object name is set so that the box can be found from outside, and the masking is applied
// here so that the three boxes cannot differ in it.
QLineEdit* passwordBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    ui::MaskWithStars(box);
    return box;
}
} // namespace

Frm_pwd* Frm_pwd::Instance() {
    // The pointer turns null when the window is closed and deleted, so the next call builds a new
    // one. While the window is open, callers share it, and SysManShow turns it over to the user
    // named last.
    static QPointer<Frm_pwd> instance;
    if (!instance) instance = new Frm_pwd;
    return instance;
}

// These flags leave a title bar without a close button, so the cancel button is the visible way
// out.
Frm_pwd::Frm_pwd(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), name_(new QLineEdit(this)),
      label1_(new QLabel(QStringLiteral("原 密 码"), this)), text1_(passwordBox(this, "Text1")),
      text2_(passwordBox(this, "Text2")), text3_(passwordBox(this, "Text3")) {
    setObjectName(QStringLiteral("Frm_pwd"));
    setWindowTitle(QStringLiteral("密码设置"));
    setWindowIcon(BZIco());
    setAttribute(Qt::WA_DeleteOnClose);
    name_->setObjectName(QStringLiteral("TxtDrName"));
    name_->setReadOnly(true);
    QWidget* banner = ui::Banner(QStringLiteral("用户密码设置"),
                                 QStringLiteral("用户密码更换需要输入正确的原码密码！"), this);

    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("ComOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(banner, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("当前用户"), this), 1, 0);
    grid->addWidget(name_, 1, 1, 1, 2);
    grid->addWidget(label1_, 2, 0);
    grid->addWidget(text1_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("新 密 码"), this), 3, 0);
    grid->addWidget(text2_, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("密码确认"), this), 4, 0);
    grid->addWidget(text3_, 4, 1, 1, 2);
    grid->addWidget(ok, 5, 1);
    grid->addWidget(cancel, 5, 2);
    resize(ui::TwipsToPixels(6945), ui::TwipsToPixels(4185));
    CentreOnScreen(this);
    connect(ok, &QPushButton::clicked, this, &Frm_pwd::ComOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    for (QLineEdit* box : {text1_, text2_, text3_})
        ui::SelectAllOnFocus(box);
}

// Sets up everything ComOK_Click relies on. The boxes are cleared because Instance() may return a
// window that is still open, with something typed for another user.
void Frm_pwd::SysManShow(const QString& vSysManId, const QString& vSysManName, int vPwdtype) {
    userCode_ = vSysManId;
    mode_ = vPwdtype;
    name_->setText(vSysManName);
    // With the old password's label and box hidden, the layout closes the gap and the new password
    // comes directly under the user name.
    label1_->setVisible(vPwdtype == 0);
    text1_->setVisible(vPwdtype == 0);
    for (QLineEdit* box : {text1_, text2_, text3_})
        box->clear();
    // The first box the user types into, never the read-only user name: a password typed at once is kept.
    (vPwdtype == 0 ? text1_ : text2_)->setFocus(Qt::OtherFocusReason);
}

void Frm_pwd::ComOK_Click() {
    // Compared before anything else, in both modes. Two empty boxes count as equal, which is why
    // an empty password needs its own check below.
    if (text3_->text() != text2_->text()) {
        ui::MsgBox(QStringLiteral("两次密码输入不同,无法完成操作,请重试!"), ui::Icon::None,
                   QStringLiteral("系统提示"), ui::Buttons::Ok, ui::AnswerOk, this);
        text2_->setFocus();
        return;
    }
    // A user's own password is never changed to none; the administrator's set mode may still clear one.
    if (mode_ == 0 && text2_->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("新密码不能为空,无法更改密码!\n\r请输入新密码并再次确认后重试。"),
                   ui::Icon::None, QStringLiteral("系统提示"), ui::Buttons::Ok, ui::AnswerOk, this);
        text2_->setFocus();
        return;
    }
    if (mode_ == 0)
        Changepassword(text1_->text(), text2_->text());
    else
        Addpassword(text2_->text());
}

// Both ways of saving share this guard and its message. False means the work failed and the caller
// must not report success; the window stays open with what was typed.
bool Frm_pwd::store(const std::function<void()>& save) {
    return Guarded(this, {QStringLiteral("数据存储失败！"), ServerTransactions()}, save);
}

void Frm_pwd::Changepassword(const QString& oldpwd, const QString& newpwd) {
    // Two outcomes are kept apart: store() returning false means the database work failed, while
    // right staying false after a good store() means the old password did not match.
    bool right = false;
    if (!store([&] { right = ChangePassword(*App().CnServer, userCode_, oldpwd, newpwd); })) return;
    if (!right) {
        ui::MsgBox(QStringLiteral("原密码输入错误,无法更改密码!"), ui::Icon::Critical,
                   QStringLiteral("系统提示"), ui::Buttons::Ok, ui::AnswerOk, this);
        text1_->setFocus();
        return;
    }
    saved();
}

// Asks for no old password, so it is reached only in the set mode, where that box is hidden. An
// empty pwd may arrive here.
void Frm_pwd::Addpassword(const QString& pwd) {
    if (store([&] { SetPassword(*App().CnServer, userCode_, pwd); })) saved();
}

void Frm_pwd::saved() {
    ui::MsgBox(QStringLiteral("密码设置成功!"), ui::Icon::Information, QStringLiteral("系统提示"),
               ui::Buttons::Ok, ui::AnswerOk, this);
    // Closing also deletes the window, so the typed passwords do not stay behind in its boxes for
    // the next use.
    close();
}

} // namespace shell
