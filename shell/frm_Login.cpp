#include "shell/frm_Login.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/SelectAllOnFocus.h"
#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/Startup.h"
#include "shell/WindowLook.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace shell {

frm_Login::frm_Login(LoginHost& host, Mode mode, QWidget* parent)
    : QDialog(parent), host_(host), mode_(mode), text1_(new QLineEdit(this)), text2_(new QLineEdit(this)),
      ok_(new QPushButton(QStringLiteral("确定(&Y)"), this)),
      cancel_(new QPushButton(QStringLiteral("取消(&N)"), this)), clock_(new QLabel(this)),
      timer_(new QTimer(this)) {
    setObjectName(mode == Login ? QStringLiteral("frm_Login") : QStringLiteral("frm_LogOut"));
    setWindowTitle(mode == Login ? QStringLiteral("系统登录") : QStringLiteral("系统注销"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowIcon(BZIco());
    text1_->setObjectName(QStringLiteral("Text1"));
    text2_->setObjectName(QStringLiteral("Text2"));
    ui::MaskWithStars(text2_);
    ok_->setObjectName(QStringLiteral("CmdLoginY"));
    cancel_->setObjectName(QStringLiteral("RainButton2"));
    clock_->setObjectName(QStringLiteral("CONT_GETDATE"));
    QFont f(QStringLiteral("宋体"), 12);
    text1_->setFont(f);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    auto* title = new QLabel(windowTitle(), this);
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    auto* grid = new QGridLayout(this);
    grid->addWidget(title, 0, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("用户代码"), this), 1, 0);
    grid->addWidget(text1_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("用户密码"), this), 2, 0);
    grid->addWidget(text2_, 2, 1, 1, 2);
    grid->addWidget(ok_, 3, 1);
    grid->addWidget(cancel_, 3, 2);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("服务器时间:"), this));
    strip->addWidget(clock_, 1, mode == LogOut ? Qt::AlignCenter : Qt::AlignLeft);
    grid->addLayout(strip, 4, 0, 1, 3);
    FixedAndCentred(this, QSize(ui::TwipsToPixels(5550), ui::TwipsToPixels(3480)));

    for (QLineEdit* box : {text1_, text2_}) {
        ui::SelectAllOnFocus(box);
        box->installEventFilter(this);
    }
    connect(ok_, &QPushButton::clicked, this, &frm_Login::CmdLoginY_Click);
    connect(cancel_, &QPushButton::clicked, this, &frm_Login::RainButton2_Click);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &frm_Login::tick);
}

bool frm_Login::Load() {
    ProcessValues& v = App();
    try {
        text1_->setText(v.SysManId);
        // Whatever fails below, the user who was logged in leaves the main window.
        if (mode_ == LogOut) ClearLogin(host_);
        if (!v.CnServer)
            throw db::Error(db::ErrClosed, QStringLiteral("没有连接到数据库服务器。"),
                            QStringLiteral("frm_Login"));
        // The switch clears the rights before it reads the clock, the login after.
        if (mode_ == LogOut) ClearAllRight(*v.CnServer, host_);
        GetServerDate();
        clock_->setText(ClockText(v.ServerDateTime));
        if (mode_ == Login) ClearAllRight(*v.CnServer, host_);
    } catch (...) {
        // Told why, as the start-up's other failures are; a login that cannot load must not leave a main
        // window without a user, so the program ends.
        if (mode_ == Login) v.AppExiting = true;
        ui::MsgBox(CurrentErrorText(), ui::Icon::Critical, LoadErrorTitle(), ui::Buttons::Ok, ui::AnswerOk,
                   parentWidget());
        return false;
    }
    timer_->start();
    return true;
}

QString frm_Login::ClockShown() const {
    return clock_->text();
}

void frm_Login::tick() {
    // One source of time for every clock: the dialog's and the main window's ticks never add up.
    ProcessValues& v = App();
    v.ServerDateTime = ServerNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    clock_->setText(ClockText(v.ServerDateTime));
}

void frm_Login::CmdLoginY_Click() {
    // A value the database refuses is shown; the dialog stays for another try.
    Guarded(this, QStringLiteral("错误！"), [this] { login(); });
}

void frm_Login::login() {
    ProcessValues& v = App();
    if (mode_ == Login) v.AppExiting = false;
    const LoginResult r = CheckLogin(*v.CnServer, text1_->text(), text2_->text());
    if (!r.ok()) {
        ui::MsgBox(r.message, ui::Icon::None, r.title, ui::Buttons::Ok, ui::AnswerOk, this);
        QLineEdit* focus = r.focus == LoginResult::FocusCode ? text1_ : text2_;
        focus->setFocus();
        focus->selectAll();
        return;
    }
    try {
        ApplyLogin(*v.CnServer, r.user, mode_ == Login, host_);
    } catch (...) {
        // Half a login is none: no right and no name of the user stays.
        ClearLogin(host_);
        throw;
    }
    closingByCode_ = true;
    accept();
}

void frm_Login::RainButton2_Click() {
    reject();
}

void frm_Login::reject() {
    if (!closingByCode_) {
        // A cancelled login ends the program; a cancelled switch leaves the main window without rights.
        if (mode_ == Login) {
            ProcessValues& v = App();
            v.CnServer.reset();
            v.AppExiting = true;
        }
        closingByCode_ = true;
    }
    QDialog::reject();
}

void frm_Login::closeEvent(QCloseEvent* event) {
    // Closing the login through its close box ends the program, as cancelling does.
    if (!closingByCode_ && mode_ == Login) App().AppExiting = true;
    QDialog::closeEvent(event);
}

bool frm_Login::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (box == text1_)
                text2_->setFocus();
            else
                CmdLoginY_Click();
            return true;
        }
        // The caret at the start is also a selection that begins there: the user code stands selected
        // when the dialog opens, and Right must move on to the password rather than into the code, so that
        // the password typed next is never shown in the clear. The user switch keeps the login's keys.
        const bool atStart = box->hasSelectedText() ? box->selectionStart() == 0 : box->cursorPosition() == 0;
        if (atStart) {
            if (key->key() == Qt::Key_Right) {
                focusNextChild();
                return true;
            }
            if (key->key() == Qt::Key_Left) {
                focusPreviousChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
