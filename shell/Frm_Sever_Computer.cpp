/*
 * Lets the user enter, test and store the database server's settings, then carries the start-up
 * on. The four boxes start from the process-wide values; connectWithFields tries them and
 * remembers which text was tried with success. On OK, save() tests again if needed, copies the
 * boxes into the process-wide values, has SaveServerSetup write them to the settings row and the
 * settings file, closes the window and calls EnterSystem. The event filter runs beside this and
 * keeps the help text in step with the box or button in use.
 */
#include "shell/Frm_Sever_Computer.h"

#include "platform/ui/Banner.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/SelectAllOnFocus.h"
#include "shell/Guard.h"
#include "shell/MClaEncipher.h"
#include "shell/Mdl_Main.h"
#include "shell/Startup.h"
#include "shell/WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

namespace {
const char* kServerHint =
    "请在此文本框中填入数据库服务器的计算机名称，本机服务器可填 localhost；或填入服务器的 IP 地址，"
    "本机可填 127.0.0.1；若数据库端口已更改，请在地址后加逗号和端口号，如 127.0.0.1,**，"
    "**代表端口号";
}

// Works from the process-wide values alone, so a caller must put the new settings there first, as
// save() does. The row to update is the one named by ServerConnNo.
void SaveServerSetup() {
    ProcessValues& v = App();
    bool numeric = false;
    // " 7 " gives 7, while an empty text or "7a" leaves numeric false and raises the error before
    // anything has been written.
    const qlonglong no = v.ServerConnNo.trimmed().toLongLong(&numeric);
    if (!numeric)
        throw db::Error(db::ErrBadArgument, QStringLiteral("ServerId=%1").arg(v.ServerConnNo),
                        QStringLiteral("Frm_Sever_Computer"));
    // The values are bound by position, so their order must match the question marks, with the row
    // number last. The password is enciphered here; the process-wide value stays in plain text for
    // connecting.
    const int touched = v.CnASysSetup->Execute(
        QStringLiteral(
            "UPDATE T_ServerConUser SET DataSource = ?, DataName = ?, ServerUserID = ?, ServerPassword = ?, "
            "PortOn = ?, ServerType = ? WHERE ServerConnNO = ?"),
        {v.ServerDataSource, v.ServerDataName, v.ServerUserID,
         MClaEncipher::Cipher(SettingsKey(), v.ServerPassword), v.ServerPortOn, v.ServerType, no});
    // An UPDATE that matches no row is not an error to the database, so the count is checked;
    // otherwise settings would seem saved when no row had taken them.
    if (touched != 1)
        throw db::Error(db::ErrRowNotFound,
                        QStringLiteral("服务器设置 ServerId=%1 不存在").arg(v.ServerConnNo),
                        QStringLiteral("Frm_Sever_Computer"));
    // Written last, so the file names the new server only after the row has been stored.
    WriteIni(QStringLiteral("data_computer_name"), v.ServerDataSource.trimmed());
}

Frm_Sever_Computer::Frm_Sever_Computer(StartupUi& screens, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      screens_(screens), server_(new QLineEdit(this)), data_(new QLineEdit(this)), user_(new QLineEdit(this)),
      password_(new QLineEdit(this)), hint_(new QLabel(this)) {
    setObjectName(QStringLiteral("Frm_Sever_Computer"));
    setWindowTitle(QStringLiteral("远程数据库服务器——数据库信息设置"));
    setWindowIcon(BZIco());
    setAttribute(Qt::WA_DeleteOnClose);
    server_->setObjectName(QStringLiteral("TxtServerName"));
    data_->setObjectName(QStringLiteral("TxtServerData"));
    user_->setObjectName(QStringLiteral("TxtUserName"));
    password_->setObjectName(QStringLiteral("TxtPassword"));
    ui::MaskWithStars(password_);
    hint_->setObjectName(QStringLiteral("Lab_Saye"));
    hint_->setWordWrap(true);
    hint_->setStyleSheet(QStringLiteral("color: red"));

    QWidget* banner = ui::Banner(
        QStringLiteral("数据库服务器连接错误！"),
        QStringLiteral("请输入远程数据库服务器的计算机名称,如不能正常进入请检查远程通讯计算机网络或与"
                       "计算机管理员联系。支持远程ADSL网络服务器连接！"),
        this);

    auto* fields = new QGroupBox(QStringLiteral("远程服务器数据库信息"), this);
    auto* grid = new QGridLayout(fields);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"服务器名称", server_}, {"数据库名称", data_}, {"数据库用户", user_}, {"用户密码", password_}};
    int r = 0;
    for (const auto& [label, box] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), fields), r, 0);
        grid->addWidget(box, r++, 1, 1, 3);
        ui::SelectAllOnFocus(box);
        // Boxes and buttons both report to eventFilter, which picks the help text by object name.
        // hint_ already exists here, as it is made in the initialiser list.
        box->installEventFilter(this);
    }
    auto* test = new QPushButton(QStringLiteral("测试连接(&J)"), fields);
    test->setObjectName(QStringLiteral("CmdConnect"));
    auto* ok = new QPushButton(QStringLiteral("&Y 确定"), fields);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&N 退出"), fields);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    grid->addWidget(test, r, 1);
    grid->addWidget(ok, r, 2);
    grid->addWidget(cancel, r, 3);
    for (QPushButton* b : {test, ok, cancel})
        b->installEventFilter(this);
    auto* help = new QGroupBox(QStringLiteral("操作说明"), this);
    (new QVBoxLayout(help))->addWidget(hint_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(fields);
    layout->addWidget(help);
    FixedAndCentred(this, QSize(560, 420));

    const ProcessValues& v = App();
    server_->setText(v.ServerDataSource);
    data_->setText(v.ServerDataName);
    user_->setText(v.ServerUserID);
    password_->setText(v.ServerPassword);
    connect(test, &QPushButton::clicked, this, &Frm_Sever_Computer::CmdConnect_Click);
    connect(ok, &QPushButton::clicked, this, &Frm_Sever_Computer::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Joins the boxes into one text for comparison. The null character marks where each box ends: "ab"
// and "c" would otherwise give the same text as "a" and "bc".
QString Frm_Sever_Computer::fieldsNow() const {
    return QStringList{server_->text(), data_->text(), user_->text(), password_->text()}.join(QChar(0));
}

// Tries the boxes as they stand, without copying them into the process-wide settings; of those,
// only ServerConnected changes here. The server type is not on the window and comes from the
// current settings.
bool Frm_Sever_Computer::connectWithFields() {
    ProcessValues& v = App();
    v.ServerConnected =
        ConnectServer(5, server_->text(), data_->text(), user_->text(), password_->text(), v.ServerType);
    // A failed try leaves this empty, which matches no state of the boxes: even four empty boxes
    // give a text of three null characters. save() therefore tests again.
    testedFields_ = v.ServerConnected ? fieldsNow() : QString();
    return v.ServerConnected;
}

void Frm_Sever_Computer::CmdConnect_Click() {
    Guarded(this, QStringLiteral("错误！"), [this] {
        // The test opens the database itself, so a success means it exists already.
        if (connectWithFields())
            ui::MsgBox(
                QStringLiteral(
                    "与服务器后台管理已连接成功\r\n数据库“%1”已经存在，可以使用。请按“确定”保存这些设置。")
                    .arg(data_->text()),
                ui::Icon::Information, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    });
}

void Frm_Sever_Computer::CmdOK_Click() {
    // save() lets its database errors through, apart from an unreachable server, and they end up
    // here. The window then stays open for another try.
    Guarded(this, QStringLiteral("失败！"), [this] { save(); });
}

void Frm_Sever_Computer::save() {
    ProcessValues& v = App();
    // The settings saved must be the ones in use: fields changed since the test are tested again.
    if ((!v.ServerConnected || testedFields_ != fieldsNow()) && !connectWithFields()) return;
    // The process-wide values must be set before SaveServerSetup, which reads them and not the
    // boxes.
    v.ServerDataSource = server_->text();
    v.ServerUserID = user_->text();
    v.ServerPassword = password_->text();
    v.ServerDataName = data_->text();
    try {
        SaveServerSetup();
    } catch (const db::Error& e) {
        // An unreachable server gets its own message with advice on the network; any other error
        // goes on to the guard in CmdOK_Click.
        if (e.Number != db::ErrServerUnreachable) throw;
        ui::MsgBox(QStringLiteral("数据库服务器——计算机未能找到!\n\r请检查网络，服务器是否正常连接!"),
                   ui::Icon::Critical, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    // Must be set before close(), because closeEvent takes a window closed without it as the user
    // giving up and sets AppExiting.
    saved_ = true;
    // Deletion on close is deferred to the event loop, so screens_ can still be read for the call
    // below.
    close();
    // Start-up went on from here: when it must end, the program ends with an error.
    if (!EnterSystem(screens_)) QCoreApplication::exit(1);
}

void Frm_Sever_Computer::closeEvent(QCloseEvent* event) {
    // The exit button and the title bar's close box both arrive here with saved_ still false.
    if (!saved_) App().AppExiting = true;
    QWidget::closeEvent(event);
}

bool Frm_Sever_Computer::eventFilter(QObject* watched, QEvent* event) {
    // The keys are the object names given in the constructor; a watched control renamed there but
    // not here would show an empty hint. The table is built once, at the first event.
    static const QHash<QString, QString> hints{
        {QStringLiteral("TxtServerName"), QString::fromUtf8(kServerHint)},
        {QStringLiteral("TxtServerData"),
         QStringLiteral("在此文本框中填入登录到SQL Server 数据库名称！默认为“CheckData” 。")},
        {QStringLiteral("TxtUserName"),
         QStringLiteral("在此文本框中填入登录到SQL "
                        "Server合法用户名称。若您的计算机安装了MSDE，登入服务器帐号请默认为 sa 。")},
        {QStringLiteral("TxtPassword"),
         QStringLiteral(
             "在此文本框中填入该用户的密码。若您的计算机安装了MSDE，登入服务器密码请默认为 xq 。")},
        {QStringLiteral("CmdConnect"),
         QStringLiteral("测试您的配置是否可以正确连接上数据库。若连接成功后，请按确定。")},
        {QStringLiteral("CmdOK"), QStringLiteral("接受此次的修改，并关闭本设置窗口。")},
        {QStringLiteral("CmdCancel"), QStringLiteral("取消此次的修改，并关闭本设置窗口。")},
    };
    // A box shows its hint when it gets the focus, a button when the mouse moves onto it. Moving
    // the mouse over a box therefore leaves the hint of the focused box, or of the last button, in
    // place.
    const bool box = qobject_cast<QLineEdit*>(watched) != nullptr;
    if ((box && event->type() == QEvent::FocusIn) || (!box && event->type() == QEvent::Enter))
        hint_->setText(hints.value(watched->objectName()));
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
