/*
 * Builds a fixed-size dialog in which the connection settings of one data source are edited, tried
 * out and saved. ShowText lays down a baseline row in shown_, so it has to run before the dialog
 * is shown. typed() combines that baseline with the boxes into a candidate row; the test button
 * only tries it, the confirm button tries it and then saves it against the baseline. When the save
 * finds the stored row changed meanwhile, readAgain merges the boxes and moves the baseline, and
 * the dialog stays open for another attempt.
 */
#include "services/Frm_Device_Connect.h"

#include "platform/db/ChangedColumns.h"
#include "platform/http/Cls_XmlDoc.h"
#include "platform/ui/Banner.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "services/DeviceConnectRules.h"
#include "shell/Guard.h"
#include "shell/UnsettledSave.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace services {

namespace {

// A function-local static holds one hook for all dialogs of this class. It is returned by
// reference so that SetShowHook can replace it and ShowModal can call it.
Frm_Device_Connect::ShowHook& showHook() {
    static Frm_Device_Connect::ShowHook hook;
    return hook;
}

} // namespace

// The connection is kept by reference and must outlive the dialog. The widgets are freed through
// their Qt parents.
Frm_Device_Connect::Frm_Device_Connect(db::Connection& server, const QString& appPath, QWidget* parent)
    : QDialog(parent), server_(server), appPath_(appPath) {
    setObjectName(QStringLiteral("Frm_Device_Connect"));
    setWindowTitle(QStringLiteral("检查设备连接"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("BZIco"), ui::StandardIcon(this, QStyle::SP_ComputerIcon)));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::px(8625), ui::px(5310));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(
        ui::Banner(QStringLiteral("数据库服务器连接错误！"),
                   QStringLiteral("请输入远程数据库服务器的计算机名称,如不能正常进入请检查远程通讯"
                                  "计算机网络或与计算机管理员联系。"),
                   this));
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    outer->addLayout(body, 1);

    auto* frame1 = new QGroupBox(QStringLiteral("远程服务器数据库信息"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame1);
    // Adds one row to the form: the label in column 0, the edit over columns 1 and 2. The event
    // filter is what lets eventFilter show a hint when the box gets the focus.
    auto box = [&](const char* name, const QString& label, int row) {
        auto* edit = new QLineEdit(frame1);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(label, frame1), row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        edit->installEventFilter(this);
        return edit;
    };
    TxtServerName_ = box("TxtServerName", QStringLiteral("服务器名称"), 0);
    TxtServerData_ = box("TxtServerData", QStringLiteral("数据库名称"), 1);
    TxtUserName_ = box("TxtUserName", QStringLiteral("数据库用户"), 2);
    TxtPassword_ = box("TxtPassword", QStringLiteral("用户密码"), 3);
    ui::MaskWithStars(TxtPassword_);
    // An account without a password: an empty box would keep the stored one.
    ChkClearPassword_ = new QCheckBox(QStringLiteral("清除密码"), frame1);
    ChkClearPassword_->setObjectName(QStringLiteral("ChkClearPassword"));
    grid->addWidget(ChkClearPassword_, 4, 1, 1, 2);
    // Toggling in either direction empties the password box. While ticked, the box is also
    // disabled, so a typed password and the wish to clear it cannot stand side by side; after
    // unticking, the empty box again means the stored password.
    connect(ChkClearPassword_, &QCheckBox::toggled, this, [this](bool clear) {
        TxtPassword_->clear();
        TxtPassword_->setEnabled(!clear);
    });
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, frame1);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
        // would then press one of them. With this off, Enter starts neither a test nor a save.
        b->setAutoDefault(false);
        // Without tracking, Qt sends MouseMove only while a mouse button is held down; eventFilter
        // uses plain moves to show the hint.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        buttons->addWidget(b);
        return b;
    };
    CmdConnect_ = button("CmdConnect", QStringLiteral("测试连接(&J)"));
    CmdOK_ = button("CmdOK", QStringLiteral("&Y 确定"));
    CmdCancel_ = button("CmdCancel", QStringLiteral("&N 退出"));
    grid->addLayout(buttons, 5, 0, 1, 3);
    body->addWidget(frame1, 3);

    auto* frame2 = new QGroupBox(QStringLiteral("操作说明"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QVBoxLayout(frame2);
    Lab_Saye_ = new QLabel(frame2);
    Lab_Saye_->setObjectName(QStringLiteral("Lab_Saye"));
    Lab_Saye_->setWordWrap(true);
    Lab_Saye_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = Lab_Saye_->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    Lab_Saye_->setPalette(pal);
    f2->addWidget(Lab_Saye_);
    body->addWidget(frame2, 2);

    connect(CmdConnect_, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });
    connect(CmdOK_, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel_, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

// Hands back the hook that was set before, so a caller can put it back afterwards. An empty hook
// makes ShowModal run the dialog normally again.
Frm_Device_Connect::ShowHook Frm_Device_Connect::SetShowHook(ShowHook hook) {
    ShowHook old = std::move(showHook());
    showHook() = std::move(hook);
    return old;
}

void Frm_Device_Connect::ShowText(const QString& vTiteCatpion, const QString& vConnectionSource,
                                  const QString& vDataSourceStr, const QString& vPortOn,
                                  const QString& vServerUserID, const QString& vServerPassword,
                                  const QString& vSDataName, const QString& vServerType,
                                  const QString& vServerId) {
    setWindowTitle(vTiteCatpion);
    // Starts from a blank row, so nothing of a source shown earlier survives in a field that is
    // not assigned below.
    shown_ = DeviceRow{};
    shown_.ConnectionSource = vConnectionSource;
    shown_.DataSource = vDataSourceStr;
    shown_.PortOn = vPortOn;
    shown_.ServerUserID = vServerUserID;
    shown_.ServerPassword = vServerPassword;
    // A caller that hands in no password leaves the stored one in force: the box is never filled with it.
    if (vServerPassword.isEmpty()) {
        try {
            // A lookup that fails only leaves the baseline password empty; the other values are
            // still shown.
            shown_.ServerPassword = DeviceConnectRules::StoredPassword(server_, vServerId);
        } catch (...) {
            shown_.ServerPassword.clear();
        }
    }
    shown_.DataName = vSDataName;
    shown_.ServerType = vServerType;
    shown_.a_id = vServerId;
    // Address and port share one box, and typed() later passes its text on as one string together
    // with the baseline.
    TxtServerName_->setText(DeviceConnectRules::ServerBoxText(vDataSourceStr, vPortOn));
    TxtUserName_->setText(vServerUserID);
    TxtServerData_->setText(vSDataName);
    // setChecked emits toggled only when the state changes. A tick left from before is removed and
    // the box enabled by that signal; if there was no tick, nothing fires, so the box is cleared
    // explicitly as well.
    ChkClearPassword_->setChecked(false);
    TxtPassword_->clear(); // a stored password is never shown
}

// With a hook set, no modal loop runs and the call returns as soon as the hook does. The result of
// exec() is not passed on.
void Frm_Device_Connect::ShowModal() {
    if (showHook()) {
        showHook()(*this);
        return;
    }
    exec();
}

// Leaves shown_ untouched, so repeated tests each start from the same baseline.
DeviceRow Frm_Device_Connect::typed() const {
    return DeviceConnectRules::Typed(shown_, TxtServerName_->text(), TxtUserName_->text(),
                                     TxtPassword_->text(), TxtServerData_->text(),
                                     ChkClearPassword_->isChecked());
}

// Shows a message for a refused login, a reply that was not understood and a missing reply.
// Success is only reported through connected, because the test button announces it while the
// confirm button goes on to save. Exceptions from the test reach the caller.
void Frm_Device_Connect::showOutcome(const DeviceRow& row, bool& connected) {
    // Test works on a copy, so a value it may fill in does not get into the caller's row.
    DeviceRow r = row;
    const DeviceConnectRules::Result result = DeviceConnectRules::Test(r, appPath_);
    connected = result.outcome == DeviceConnectRules::Outcome::Connected;
    if (result.outcome == DeviceConnectRules::Outcome::Refused)
        ui::MsgBox(QStringLiteral("用户名或密码错误!\n\r请检用户登陆设置!\n\r") + result.serviceError,
                   ui::Icon::Critical, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    else if (result.outcome == DeviceConnectRules::Outcome::NotUnderstood)
        ui::MsgBox(result.replyFault +
                       QStringLiteral("\n也请检查“服务器名称”中的地址和端口是否为外部系统的服务。"),
                   ui::Icon::Critical, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    else if (result.outcome == DeviceConnectRules::Outcome::NoReply)
        ui::MsgBox(DeviceConnectRules::NotFoundText(), ui::Icon::Critical, windowTitle(), ui::Buttons::Ok,
                   ui::AnswerOk, this);
}

// Writes nothing and leaves shown_ as it is. Every ServerType is tested through showOutcome here,
// while the confirm button uses that only for "webservices" rows.
void Frm_Device_Connect::CmdConnect_Click() {
    try {
        bool connected = false;
        showOutcome(typed(), connected);
        if (connected)
            ui::MsgBox(QStringLiteral("已连接成功\r\n可以使用!!"), ui::Icon::Information, windowTitle(),
                       ui::Buttons::Ok, ui::AnswerOk, this);
    } catch (...) {
        // A database that does not open ends the test without a message; the dialog stays open.
    }
}

void Frm_Device_Connect::CmdOK_Click() {
    // A save of this dialog whose commit answer was lost and is not known yet is asked for first.
    if (shell::UnsettledSave* kept = shell::UnsettledSave::PendingOf(this); kept && !kept->Settle(this))
        return;
    // Declared outside the try because the handlers need it: readAgain compares the typed values,
    // and the unsettled save keeps a copy.
    DeviceRow row;
    try {
        row = typed();
        bool connected = false;
        if (row.ServerType == u"webservices") {
            // A failed test has already shown its message, so the return just leaves the dialog
            // open with nothing saved.
            showOutcome(row, connected);
            if (!connected) return;
        } else {
            // The port the connection used ("3306" for a MySQL row typed without one) is the port saved.
            db::Connection cn;
            // An open that fails throws past Save, so settings that did not connect are not
            // stored.
            DeviceSource::Open(cn, row, appPath_);
            cn.Close();
        }
        // Save gets the baseline next to the new row, which lets it notice that someone else
        // changed the stored one. shown_ moves on only after Save has returned; when it throws,
        // the baseline is still what the dialog read.
        DeviceConnectRules::Save(server_, row, shown_);
        shown_ = row;
        accept();
    } catch (const DeviceChangedElsewhere& changed) {
        // Merging comes before the message, so the boxes already show the new state when the user
        // reads it.
        readAgain(row, changed.stored);
        ui::MsgBox(changed.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                   this);
    } catch (const db::Error& lost) {
        // Only an error whose commit outcome is unknown goes on to UnsettledSave; any other
        // database error is told at once and the dialog stays open.
        if (!lost.CommitUnsettled) return told(std::current_exception());
        // Stored after all: the dialog ends as after any save.
        shell::UnsettledSave::Of(this).Start(
            this, lost,
            [this, row] {
                // The callback carries its own copy of row and does not depend on the locals of
                // this call. It repeats the two steps that follow a normal Save.
                shown_ = row;
                accept();
            },
            QStringLiteral("保存"), QStringLiteral("确定"), QStringLiteral("失败！"));
    } catch (...) {
        told(std::current_exception());
    }
}

void Frm_Device_Connect::readAgain(const DeviceRow& typed, const DeviceRow& stored) {
    // Each box keeps what the user typed where the stored is still what the dialog read; elsewhere it
    // shows what is stored, and the next save is judged against that.
    using C = db::PanelColumn::Compare;
    // Three-way choice for one field. Say the dialog read port 1433 and the user typed 1500: if
    // 1433 is still stored, 1500 stays; if 1521 is stored now, the box shows 1521.
    const auto shown = [&](QString DeviceRow::*field) {
        return db::KeepsTyping(typed.*field, shown_.*field, stored.*field, C::Trimmed) ? typed.*field
                                                                                       : stored.*field;
    };
    // Address and port are judged separately and then joined, so the box can combine a typed
    // address with a newly stored port.
    TxtServerName_->setText(
        DeviceConnectRules::ServerBoxText(shown(&DeviceRow::DataSource), shown(&DeviceRow::PortOn)));
    TxtServerData_->setText(shown(&DeviceRow::DataName));
    TxtUserName_->setText(shown(&DeviceRow::ServerUserID));
    // A password typed or cleared stays only while the stored one is still the one read.
    if (!db::KeepsTyping(typed.ServerPassword, shown_.ServerPassword, stored.ServerPassword, C::Text)) {
        // The password changed elsewhere, so neither the typed text nor the tick applies to it any
        // more. The empty box now stands for the newly stored password.
        ChkClearPassword_->setChecked(false);
        TxtPassword_->clear();
    }
    // The baseline must move last, since the comparisons above need the old one. Moved earlier, it
    // would equal the stored row, every box would keep its typing, and the next save would
    // overwrite the other user's change.
    shown_.DataSource = stored.DataSource;
    shown_.PortOn = stored.PortOn;
    shown_.DataName = stored.DataName;
    shown_.ServerUserID = stored.ServerUserID;
    shown_.ServerPassword = stored.ServerPassword;
    shown_.ServerType = stored.ServerType;
}

void Frm_Device_Connect::told(std::exception_ptr failure) {
    try {
        // Rethrowing makes the failure the exception being handled again, which both
        // shell::CurrentError and std::current_exception below rely on.
        std::rethrow_exception(failure);
    } catch (...) {
        const shell::TrappedError e = shell::CurrentError();
        // A connection that did not open is told by its cause; any other failure as it has always been.
        const QString text = e.Number == db::ErrServerUnreachable
                                 ? DeviceConnectRules::ConnectFailureText(std::current_exception(),
                                                                          DeviceConnectRules::Told::InDialog)
                                 : QStringLiteral("失败！\n\r") + QString::number(e.Number) +
                                       QStringLiteral("  ") + e.Description;
        ui::MsgBox(text, ui::Icon::Critical, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    }
}

void Frm_Device_Connect::CmdCancel_Click() {
    reject();
}

// Boxes give their hint on focus, buttons when the mouse is over them. The filter only watches:
// the event goes on to QDialog and its result is returned.
bool Frm_Device_Connect::eventFilter(QObject* watched, QEvent* event) {
    QString hint;
    if (event->type() == QEvent::FocusIn) {
        if (watched == TxtServerName_)
            hint = QStringLiteral(
                "在此文本框中填入数据库服务器的名称(计算机名称)。如果连接方式为TCP/IP为动态IP请在这里输入 "
                "127.0.0.1");
        else if (watched == TxtUserName_)
            hint = QStringLiteral("在此文本框中填入登录到SQL Server合法用户名称。");
        else if (watched == TxtPassword_)
            hint = QStringLiteral("在此文本框中填入该用户的密码。");
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == CmdConnect_)
            hint = QStringLiteral("测试您的配置是否可以正确连接上数据库。若连接成功后，请按确定。");
        else if (watched == CmdOK_)
            hint = QStringLiteral("接受此次的修改，并关闭本设置窗口。");
        else if (watched == CmdCancel_)
            hint = QStringLiteral("取消此次的修改，并关闭本设置窗口。");
    }
    // A widget or event without a hint, such as focus in the database name box, leaves the
    // previous text standing.
    if (!hint.isEmpty()) Lab_Saye_->setText(hint);
    return QDialog::eventFilter(watched, event);
}

} // namespace services
