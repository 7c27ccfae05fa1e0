/*
 * Shows the window that creates the system's database, in a local SQLite file or on a PostgreSQL
 * server, and that clears data from an existing one. The selected engine decides which boxes are
 * enabled and how the fields are read. Connections go through SeverConn, which replaces the shared
 * GSeverDataConnection, while gSeverConn records whether the last attempt succeeded. Creation
 * checks the fields, asks for the administrator's password, builds the database, reconnects to it
 * and verifies it; clearing connects straight to the named database and asks before deleting. A
 * help panel follows focus and mouse through an event filter.
 */
#include "setup/Frm_DataSetup.h"

#include "database/Clearing.h"
#include "database/Provision.h"
#include "platform/db/FailureKind.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Banner.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "setup/Creation.h"
#include "setup/Mdl_Main.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <exception>

namespace setup {

using ui::px;

namespace {

const QString kSection = QStringLiteral("Example INI");
const QString kDesignCaption = QStringLiteral("创建数据库信息");
// The connection test and CREATE DATABASE both run on this database, because a PostgreSQL session
// must be opened on some existing database and the new one does not exist yet.
const QString kMaintenanceDatabase = QStringLiteral("postgres");

QString serverNameHelp() {
    return QStringLiteral(
               "在此文本框中填入数据库服务器的名称(计算机名称)如果是本地服务器可输入 'localhost', ") +
           QStringLiteral("或输入数据库服务器的IP地址 如果是本地服务器可输入 127.0.0.1 ") +
           QStringLiteral("如更改了数据库端口号，请在ip后面写入端口号如“127.0.0.1,**” **代表端口号");
}

// The position and size are design units that px converts to pixels, relative to the parent: boxes
// inside frame1 count from the frame's corner, not the window's. The label and button helpers
// below work the same way.
QLineEdit* textBox(const QString& name, QWidget* parent, int l, int t, int w, int h, const QFont& font) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setFont(font);
    box->setGeometry(px(l), px(t), px(w), px(h));
    return box;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent, int l, int t, int w, int h) {
    auto* lab = new QLabel(text, parent);
    lab->setObjectName(name);
    lab->setGeometry(px(l), px(t), px(w), px(h));
    return lab;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent, int l, int t, int w, int h) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(px(l), px(t), px(w), px(h));
    return b;
}

} // namespace

// Builds the controls first, then connects the signals, and fills the fields last. The final help
// text is set after the engine is chosen, because choosing it can run the handler that writes its
// own text into the panel.
Frm_DataSetup::Frm_DataSetup(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Frm_DataSetup"));
    setFixedSize(px(8640), px(6060));

    QFont song(QStringLiteral("宋体"));
    song.setPointSizeF(10.5);

    QWidget* banner =
        ui::Banner(kDesignCaption,
                   QStringLiteral("在使用本公司管理系统前,需创建后台数据库,"
                                  "请先安装PostgreSQL(或选用本机数据库文件),再正确输入以下资料!"),
                   this);
    banner->setGeometry(0, 0, px(8640), px(1035));
    // The text keeps clear of the picture on the right.
    if (QLayout* l = banner->layout()) l->setContentsMargins(px(120), px(120), px(8640 - 7200), px(60));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    // The banner made its own labels, so they are found by type; each gets the new font but keeps
    // its own boldness, so a bold heading stays bold.
    for (QLabel* l : banner->findChildren<QLabel*>()) {
        QFont f = tahoma;
        f.setBold(l->font().bold());
        l->setFont(f);
    }
    auto* image = new QLabel(banner);
    image->setObjectName(QStringLiteral("Image2"));
    image->setPixmap(QIcon(QStringLiteral(":/shell/BZIco.png")).pixmap(px(930)));
    image->setGeometry(px(7200), px(60), px(1245), px(930));
    image->setAlignment(Qt::AlignCenter);
    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line2"));
    rule->setFrameShape(QFrame::HLine);
    rule->setLineWidth(2);
    // The frame is 3 pixels high and starts one pixel above the design position, so the line
    // itself is centred on it.
    rule->setGeometry(0, px(1080) - 1, px(8640), 3);

    auto* frame1 = new QGroupBox(QStringLiteral("数据库服务器信息"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFont(song);
    frame1->setGeometry(px(360), px(1380), px(4635), px(2835));
    label(QStringLiteral("Label1_0"), QStringLiteral("服务器名称"), frame1, 360, 780, 1095, 255);
    TxtServerName = textBox(QStringLiteral("TxtServerName"), frame1, 1560, 720, 1815, 315, song);
    label(QStringLiteral("Label2"), QStringLiteral("服务器帐号"), frame1, 360, 1200, 1095, 255);
    TxtUserName = textBox(QStringLiteral("TxtUserName"), frame1, 1560, 1140, 1815, 315, song);
    label(QStringLiteral("Label3"), QStringLiteral("服务器密码"), frame1, 360, 1620, 1095, 255);
    TxtPassword = textBox(QStringLiteral("TxtPassword"), frame1, 1560, 1560, 1815, 315, song);
    ui::MaskWithStars(TxtPassword);
    label(QStringLiteral("Label4"), QStringLiteral("连接方式"), frame1, 360, 1980, 1095, 255);
    ContConnectType = new QComboBox(frame1);
    ContConnectType->setObjectName(QStringLiteral("ContConnectType"));
    ContConnectType->setFont(song);
    // The order of the items must match the Engine values, since engine() compares the current
    // index with them. A new or moved item needs the same change in the enum.
    ContConnectType->addItems({QStringLiteral("本机数据库文件"), QStringLiteral("PostgreSQL服务器")});
    // As wide as its longest item needs ("PostgreSQL服务器"), within the frame.
    const int typeWidth = std::clamp(ContConnectType->sizeHint().width(), px(1815), px(4635 - 1560 - 120));
    // The width lies between 1815, the width of the text boxes above, and 2955 design units: the
    // frame's 4635 less the left offset of 1560 and a margin of 120.
    ContConnectType->setGeometry(px(1560), px(1920), typeWidth, px(330));
    // Moved down a little from the list so the two no longer overlap now that the list shows.
    CmdConnect =
        button(QStringLiteral("CmdConnect"), QStringLiteral("测试连接(&L)"), frame1, 1560, 2340, 1815, 375);

    auto* frame2 = new QGroupBox(QStringLiteral("操作说明"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFont(song);
    frame2->setGeometry(px(5040), px(1380), px(3375), px(2835));
    // Created empty: the panel gets its text at the end of the constructor and afterwards from
    // eventFilter and showConnectTypeHelp.
    Lab_Saye = label(QStringLiteral("Lab_Saye"), QString(), frame2, 180, 300, 3075, 2415);
    Lab_Saye->setFont(song);
    Lab_Saye->setWordWrap(true);
    Lab_Saye->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A palette is changed as a copy and must be set back on the label to take effect.
    QPalette red = Lab_Saye->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Lab_Saye->setPalette(red);

    label(QStringLiteral("Label1_2"), QStringLiteral("数据库名称："), this, 720, 4500, 1755, 255);
    TxtServerData = textBox(QStringLiteral("TxtServerData"), this, 1920, 4440, 3015, 315, song);
    CmdOK = button(QStringLiteral("CmdOK"), QStringLiteral("完成(&Y)"), this, 5160, 4440, 1155, 315);
    CmdCancel = button(QStringLiteral("CmdCancel"), QStringLiteral("退出(&Q)"), this, 6420, 4440, 1155, 315);
    label(QStringLiteral("Label1_1"), QStringLiteral("所存放数据库文件目录："), this, 720, 4920, 2115, 255);
    Txt_DataDir = textBox(QStringLiteral("Txt_DataDir"), this, 720, 5220, 5415, 315, song);
    CmdDir = button(QStringLiteral("CmdDir"), QString(), this, 6420, 5220, 1155, 315);
    CmdDir->setIcon(ui::StandardIcon(this, QStyle::SP_DirOpenIcon));
    label(QStringLiteral("Label1_3"), QStringLiteral("业务数据清除："), this, 720, 5760, 1755, 255);
    CmdDataQ = button(QStringLiteral("CmdDataQ"), QStringLiteral("清空(&W)"), this, 2130, 5700, 1155, 315);
    CmdDataQ->setToolTip(QStringLiteral("清除后将不能恢复，业务数据清除"));
    label(QStringLiteral("Label1_4"), QStringLiteral("设置、字典数据清除："), this, 4380, 5760, 1935, 255);
    CmdDataSysQ =
        button(QStringLiteral("CmdDataSysQ"), QStringLiteral("清空(&E)"), this, 6420, 5700, 1155, 315);
    CmdDataSysQ->setToolTip(QStringLiteral("清除后将不能恢复，设置、字典数据清除"));

    // Keyboard order, linked pair by pair in the loop below. The engine list comes after the Exit
    // button although it stands among the server fields; a new control must be put into this array
    // to get a defined place.
    QWidget* order[] = {TxtServerName, TxtUserName, TxtPassword, CmdConnect,      TxtServerData, Txt_DataDir,
                        CmdDir,        CmdOK,       CmdCancel,   ContConnectType, CmdDataQ,      CmdDataSysQ};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Only these controls report to eventFilter. A help text added there for another control would
    // not appear until that control is listed here as well.
    for (QWidget* w :
         {static_cast<QWidget*>(TxtServerName), static_cast<QWidget*>(TxtUserName),
          static_cast<QWidget*>(TxtPassword), static_cast<QWidget*>(ContConnectType),
          static_cast<QWidget*>(CmdConnect), static_cast<QWidget*>(CmdOK), static_cast<QWidget*>(CmdCancel)})
        w->installEventFilter(this);

    // Both steps belong to a change of engine: the first enables the boxes that engine uses, the
    // second explains it in the panel.
    connect(ContConnectType, &QComboBox::currentIndexChanged, this, [this] {
        applyEngine();
        showConnectTypeHelp();
    });
    connect(CmdConnect, &QPushButton::clicked, this, &Frm_DataSetup::CmdConnect_Click);
    connect(CmdDir, &QPushButton::clicked, this, &Frm_DataSetup::CmdDir_Click);
    connect(CmdOK, &QPushButton::clicked, this, &Frm_DataSetup::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdDataQ, &QPushButton::clicked, this, &Frm_DataSetup::CmdDataQ_Click);
    connect(CmdDataSysQ, &QPushButton::clicked, this, &Frm_DataSetup::CmdDataSysQ_Click);

    // Window load: the settings file is read, never written.
    const QString ini = IniFile();
    // The caption is also the title of most message boxes here, so it is kept in a member and not
    // only set on the window.
    caption_ =
        kDesignCaption + QStringLiteral("-") + ReadIniSetting(kSection, QStringLiteral("SysTitleName"), ini);
    setWindowTitle(caption_);
    // The backup the older installations named: the database is made from the scripts this program carries.
    gRDatabase_ = ReadIniSetting(kSection, QStringLiteral("RDatabase"), ini);
    TxtServerName->setText(QStringLiteral("127.0.0.1"));
    // No login or password is proposed.
    ContConnectType->setCurrentIndex(EngineServer);
    TxtServerData->setText(ReadIniSetting(kSection, QStringLiteral("ServerDatabaseName"), ini));
    gRDataName_ = ReadIniSetting(kSection, QStringLiteral("RDataName"), ini);
    Txt_DataDir->setText(Values().AppPath);
    // Nothing has been connected yet, so the first creation on a server has to open a connection
    // itself unless the user tests one before.
    gSeverConn = false;
    // Called directly as well, because currentIndexChanged is sent only when the index really
    // changes; the enabled state must not depend on that.
    applyEngine();
    // The server name has the focus first, so its text is what the panel shows.
    Lab_Saye->setText(serverNameHelp());

    // Subtracting the window's own centre from the screen's makes the two centres meet. Without a
    // primary screen the position is left to the platform.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    TxtServerName->setFocus();
}

Frm_DataSetup::~Frm_DataSetup() = default;

// Any index other than EngineFile counts as the server, including the -1 a combo box reports when
// nothing is selected, so callers have just two cases to handle.
Frm_DataSetup::Engine Frm_DataSetup::engine() const {
    return ContConnectType->currentIndex() == EngineFile ? EngineFile : EngineServer;
}

// Enables the server fields and the test button for one engine, the folder box and its button for
// the other. The database name stays enabled for both, as either engine needs it. Disabled boxes
// keep their text, so switching back and forth loses nothing.
void Frm_DataSetup::applyEngine() {
    const bool server = engine() == EngineServer;
    for (QWidget* w : {static_cast<QWidget*>(TxtServerName), static_cast<QWidget*>(TxtUserName),
                       static_cast<QWidget*>(TxtPassword), static_cast<QWidget*>(CmdConnect)})
        w->setEnabled(server);
    Txt_DataDir->setEnabled(!server);
    CmdDir->setEnabled(!server);
}

void Frm_DataSetup::showConnectTypeHelp() {
    const QString lead = QStringLiteral("选择数据库的存放方式,") +
                         QStringLiteral("共有本机数据库文件和PostgreSQL服务器两种方式。");
    Lab_Saye->setText(engine() == EngineServer
                          ? lead +
                                QStringLiteral("PostgreSQL服务器方式下请填入服务器名称或IP地址、帐号和密码，"
                                               "数据库建在该服务器上。")
                          : lead + QStringLiteral("本机数据库文件方式下数据库建在下面的目录中，"
                                                  "文件名为数据库名称加“.db”，不需要服务器。"));
}

// Changes the help panel as a side effect only. The text boxes and the engine list answer to
// keyboard focus, the three buttons to the mouse; leaving a control does not reset the panel, so
// the last text stays until another control replaces it.
bool Frm_DataSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == TxtServerName)
            Lab_Saye->setText(serverNameHelp());
        else if (watched == TxtUserName)
            Lab_Saye->setText(QStringLiteral("在此文本框中填入登录到PostgreSQL服务器的用户名称。"
                                             "该用户须有创建数据库(CREATEDB)的权限，不必是超级用户。"));
        else if (watched == TxtPassword)
            Lab_Saye->setText(QStringLiteral("在此文本框中填入该用户的密码。"));
        else if (watched == ContConnectType)
            showConnectTypeHelp();
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == CmdConnect)
            Lab_Saye->setText(QStringLiteral("测试您的配置是否可以正确连接上数据库。\r\n"
                                             "如连接成功后，请按 [完成] 来完成数据库的创建。"));
        else if (watched == CmdOK)
            Lab_Saye->setText(QStringLiteral("如连接成功后，请按 [完成] 来完成数据库的创建。\r\n"
                                             "接受此次的修改，并关闭本设置窗口。"));
        else if (watched == CmdCancel)
            Lab_Saye->setText(QStringLiteral("取消此次的修改，并关闭本设置窗口。"));
    }
    // The event is passed on to the base class and not swallowed; returning true here would keep
    // focus and hover events from the controls themselves.
    return QWidget::eventFilter(watched, event);
}

// Opens a new shared connection with the selected engine. For a file, dataSource is the folder and
// the login is ignored; for a server it is the host. A failure inside the try is shown in a box
// and returned as false, so callers simply stop without a second message. The old connection is
// gone even then, and GSeverDataConnection holds the new object, not null.
bool Frm_DataSetup::SeverConn(int connectionTimeout, const QString& dataSource, const QString& dataName,
                              const QString& userId, const QString& password) {
    // The previous connection closes here.
    GSeverDataConnection = std::make_unique<db::Connection>();
    try {
        db::ConnectParams p;
        if (engine() == EngineFile) {
            // The name becomes part of a path in the next step, so it is checked first: a name
            // such as ../x is refused and cannot lead out of the folder.
            if (!IsDatabaseName(dataName))
                throw db::Error(db::ErrBadArgument, DatabaseNameRule(), QStringLiteral("Dorniva"));
            p = db::ConnectParams::sqliteFile(
                QDir(dataSource).absoluteFilePath(dataName + QStringLiteral(".db")));
        } else {
            p.serverType = QStringLiteral("sql");
            p.dataSource = dataSource;
            p.dataName = dataName;
            p.userId = userId;
            p.password = password;
        }
        // The timeouts are set after the branches because sqliteFile replaces the whole parameter
        // object.
        p.connectTimeout = connectionTimeout;
        p.commandTimeout = 245;
        GSeverDataConnection->Open(p);
        return true;
    } catch (...) {
        // current_exception gives the failure only while it is being handled, so the description
        // is taken inside the catch.
        const Failure f = DescribeFailure(std::current_exception());
        // A server that did not answer: what to check first, the reason and number under it. A refusal it
        // answered with (the login, the database, a right) names its cause and the box to correct alone.
        QString text = f.description;
        if (f.kind == db::FailureKind::Unreachable)
            text = QStringLiteral("服务器不能连接!请检查服务管理器是否启动或网络是否连通.\r") +
                   f.description + QString::number(f.number);
        ui::MsgBox(text, ui::Icon::Critical, QStringLiteral("服务连接错误信息"), ui::Buttons::Ok,
                   ui::AnswerOk, this);
        return false;
    }
}

// Tests the login against the maintenance database, not the name in the database box, which may
// not exist yet. A success leaves the connection open, and createDatabase can use it again.
void Frm_DataSetup::CmdConnect_Click() {
    if (engine() != EngineServer) return;
    gSeverConn =
        SeverConn(5, TxtServerName->text(), kMaintenanceDatabase, TxtUserName->text(), TxtPassword->text());
    if (gSeverConn)
        ui::MsgBox(QStringLiteral("与服务器后台管理器已连接成功！\r\n按 [完成] 可以创建数据库!"),
                   ui::Icon::Information, caption_, ui::Buttons::Ok, ui::AnswerOk, this);
}

void Frm_DataSetup::CmdDir_Click() {
    try {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("数据库文件存放的目录: "), Txt_DataDir->text());
        // A cancelled dialog returns an empty string; the folder already in the box is kept.
        if (chosen.isEmpty()) return;
        Txt_DataDir->setText(QDir::toNativeSeparators(chosen));
    } catch (...) {
        ui::MsgBox(QStringLiteral("目录选择失败！") + DescribeFailure(std::current_exception()).description,
                   ui::Icon::None, caption_, ui::Buttons::Ok, ui::AnswerOk, this);
    }
}

// Turns the typed folder into an absolute, cleaned path and writes it back, so the user sees the
// folder that will really be used. For example, " /data/old/../pb " becomes /data/pb, and a
// relative path is resolved against the current directory.
QString Frm_DataSetup::normalisedFolder() {
    QString folder = QDir::cleanPath(QFileInfo(Txt_DataDir->text().trimmed()).absoluteFilePath());
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    Txt_DataDir->setText(folder);
    return folder;
}

// Returns true when the caller must stop, having already shown the message and moved the focus to
// the box. A path that names a file and not a folder counts as missing too.
bool Frm_DataSetup::folderMissing(const QString& folder) {
    if (QFileInfo(folder).isDir()) return false;
    ui::MsgBox(QStringLiteral("数据库将保存所在的文件夹不存在\r\n请重新指定新的目录"), ui::Icon::Critical,
               caption_, ui::Buttons::Ok, ui::AnswerOk, this);
    Txt_DataDir->setFocus();
    return true;
}

bool Frm_DataSetup::testedConnectionMatchesFields() const {
    // The pointer is tested before IsOpen is called on it, since it may still be null before the
    // first SeverConn.
    if (!GSeverDataConnection || !GSeverDataConnection->IsOpen()) return false;
    const db::ConnectParams& p = GSeverDataConnection->params();
    return p.serverType == u"sql" && p.dataName == kMaintenanceDatabase &&
           p.dataSource == TxtServerName->text() && p.userId == TxtUserName->text() &&
           p.password == TxtPassword->text();
}

// Reports what createDatabase throws, such as an existing database or a failed fill. Cases that
// createDatabase or SeverConn has already shown in a box return normally, so the user does not see
// two messages for one failure.
void Frm_DataSetup::CmdOK_Click() {
    try {
        createDatabase();
    } catch (...) {
        const Failure f = DescribeFailure(std::current_exception());
        ui::MsgBox(QStringLiteral("数据库创建失败！") + QString::number(f.number) + f.description,
                   ui::Icon::Critical, caption_, ui::Buttons::Ok, ui::AnswerOk, this);
    }
}

// Takes all input before anything is created: folder, name and both passwords. Leaving at any of
// these steps therefore leaves no file and no database behind.
void Frm_DataSetup::createDatabase() {
    const bool file = engine() == EngineFile;
    QString folder;
    if (file) {
        folder = normalisedFolder();
        if (folderMissing(folder)) return;
    }
    const QString name = TxtServerData->text();
    // The creating functions check the name again, but doing it here spares the user two password
    // prompts for a name that would be refused. The text is not trimmed, so a leading space fails
    // the rule.
    if (!IsDatabaseName(name)) {
        ui::MsgBox(QStringLiteral("数据库创建失败！") + DatabaseNameRule(), ui::Icon::Critical, caption_,
                   ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    const QString password = ui::InputBox(
        QStringLiteral("请输入系统管理员(%1)的密码：").arg(QLatin1String(database::kAdministratorCode)),
        caption_, QString(), this, ui::Echo::Hidden);
    // An empty answer ends the creation without a message, here and at the second prompt, so an
    // empty administrator password cannot be set.
    if (password.isEmpty()) return;
    const QString again = ui::InputBox(QStringLiteral("请再次输入系统管理员的密码："), caption_, QString(),
                                       this, ui::Echo::Hidden);
    if (again.isEmpty()) return;
    if (again != password) {
        ui::MsgBox(QStringLiteral("数据库创建失败！两次输入的密码不一致。"), ui::Icon::Critical, caption_,
                   ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }

    if (file) {
        CreateDatabaseFile(folder, name, password);
        // Opens the file just created, under the same folder and name, for the check below. If
        // this fails, SeverConn shows the reason; the database stays and the closing message
        // leaves out the verification.
        gSeverConn = SeverConn(5, folder, name, QString(), QString());
    } else {
        // The tested connection only while it still is the one the fields name.
        if (!gSeverConn || !testedConnectionMatchesFields()) {
            // An untested or outdated connection is replaced by one made from the present fields,
            // so testing first is optional.
            gSeverConn = SeverConn(5, TxtServerName->text(), kMaintenanceDatabase, TxtUserName->text(),
                                   TxtPassword->text());
            if (!gSeverConn) return;
        }
        // A copy, not a reference: the SeverConn call below destroys the connection these
        // parameters came from before it reads its arguments.
        db::ConnectParams params = GSeverDataConnection->params();
        CreateServerDatabase(*GSeverDataConnection, params, name, password);
        // Switches from the maintenance database to the new one, with the same host and login, so
        // that the check reads the new database.
        gSeverConn = SeverConn(5, params.dataSource, name, params.userId, params.password);
    }
    bool verified = false;
    if (gSeverConn) {
        // A failed check is not a failed creation: a db::Error only leaves verified false and so
        // picks the shorter message.
        try {
            verified = VerifyDatabase(*GSeverDataConnection);
        } catch (const db::Error&) {
        }
    }
    ui::MsgBox(verified ? QStringLiteral("恭喜您!数据库创建完毕.并已通过验证可以使用！")
                        : QStringLiteral("恭喜您!数据库创建完毕."),
               ui::Icon::Information, caption_, ui::Buttons::Ok, ui::AnswerOk, this);
    // Closing and resetting the flag go together, so a later creation opens its own connection and
    // does not take this one for a tested one. The pointer is set, because both branches above
    // have passed through SeverConn.
    GSeverDataConnection->Close();
    gSeverConn = false;
}

void Frm_DataSetup::CmdDataQ_Click() {
    runClearing(Clearing::Business);
}

void Frm_DataSetup::CmdDataSysQ_Click() {
    runClearing(Clearing::Settings);
}

// Both clear buttons come here. Unlike the test button, this connects to the database named in the
// box, and always anew, so the clearing goes by the present fields and not by an earlier test.
void Frm_DataSetup::runClearing(Clearing which) {
    try {
        if (engine() == EngineFile)
            gSeverConn = SeverConn(5, normalisedFolder(), TxtServerData->text(), QString(), QString());
        else
            gSeverConn = SeverConn(5, TxtServerName->text(), TxtServerData->text(), TxtUserName->text(),
                                   TxtPassword->text());
        if (!gSeverConn) return;
        clear(which);
        // Reached after a finished, declined or failed clearing alike, as clear handles its own
        // errors. The reset keeps createDatabase from reusing a connection to the cleared
        // database.
        gSeverConn = false;
    } catch (...) {
        const Failure f = DescribeFailure(std::current_exception());
        ui::MsgBox(QStringLiteral("数据清空失败！") + QString::number(f.number) + f.description,
                   ui::Icon::Critical, caption_, ui::Buttons::Ok, ui::AnswerOk, this);
    }
}

// Runs one set of clearings on the shared connection, in a fixed order: check that the database
// belongs to this system, ask the user, delete, report. It deals with its own failures, so the
// caller learns nothing of the outcome.
void Frm_DataSetup::clear(Clearing which) {
    const bool business = which == Clearing::Business;
    db::Connection& cn = *GSeverDataConnection;
    // A reference into the shared values: RunClearing receives this very variable, and the reset
    // in the catch below reaches it too.
    quint8& level = Values().TransLevel;
    try {
        // Only a database of this system carries clearings this program may run.
        if (!database::isSystemDatabase(cn))
            throw db::Error(db::ErrBadArgument,
                            QStringLiteral("不是本系统的数据库，请在“数据库名称”中填写本系统的数据库。"),
                            QStringLiteral("Dorniva"));
        // The question follows the database check, so the user is not asked to confirm a deletion
        // that would then be refused.
        const QString question = business ? QStringLiteral("业务数据初始化！\r\n"
                                                           "业务数据将全部删除、并不能恢复，小心使用!")
                                          : QStringLiteral("设置、字典数据初始化！\r\n"
                                                           "设置、字典数据将全部删除、并不能恢复，小心使用!");
        if (ui::MsgBox(question, ui::Icon::Question, QStringLiteral("数据初始化"), ui::Buttons::OkCancel,
                       ui::AnswerOk, this) != ui::AnswerOk)
            return;
        {
            // The inner block ends the wait cursor before the completion box appears; when
            // RunClearing throws, it ends before the failure box as well.
            ui::WaitCursor wait;
            database::RunClearing(
                cn, level, business ? database::ClearingSet::Business : database::ClearingSet::Settings,
                business ? 240 : 30);
        }
        ui::MsgBox(business ? QStringLiteral("业务数据初始化已完成！")
                            : QStringLiteral("系统数据初始化已完成！"),
                   ui::Icon::Information, QStringLiteral("数据初始化"), ui::Buttons::Ok, ui::AnswerOk, this);
    } catch (...) {
        // A clearing that broke off may leave the shared level above zero; it is put back to 0 so
        // the next run does not start from a leftover value.
        level = 0;
        const Failure f = DescribeFailure(std::current_exception());
        ui::MsgBox(QStringLiteral("存储失败！\n\r") + QString::number(f.number) + QStringLiteral("  ") +
                       f.description,
                   ui::Icon::Critical, caption_, ui::Buttons::Ok, ui::AnswerOk, this);
    }
}

} // namespace setup
