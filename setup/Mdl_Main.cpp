#include "setup/Mdl_Main.h"

#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/ui/MsgBox.h"
#include "setup/Frm_DataSetup.h"

#include "platform/profile/Profile.h"
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <exception>

namespace setup {

SetupValues& Values() {
    static SetupValues v;
    return v;
}

QString DefaultAppPath() {
    return ProgramFolder();
}

QString IniFile() {
    return Values().AppPath + QStringLiteral("/DornivaExample.ini");
}

QString FailureText(const db::Error& e) {
    const QString& description = e.Description;
    // The data layer's own texts on a file or port name the program's boxes here.
    static const QRegularExpression missingFile(QStringLiteral("^数据库文件不存在：([^\\n]*)"));
    static const QRegularExpression badPort(QStringLiteral("^端口号“(.*)”不是"));
    if (db::IsOwnText(e)) {
        if (const QRegularExpressionMatch m = missingFile.match(description); m.hasMatch())
            return QStringLiteral("数据库文件不存在：%1。请检查“所存放数据库文件目录”和“数据库名称”。")
                .arg(m.captured(1));
        if (const QRegularExpressionMatch m = badPort.match(description); m.hasMatch())
            return QStringLiteral("端口号不是数字：%1。请在服务器名称后写逗号和端口号，如“127.0.0.1,5432”。")
                .arg(m.captured(1));
        // The program's own texts say what happened and what to do already.
        return description;
    }
    // An engine's failure, known by its code and told in the words of this program's boxes.
    const db::FailureKind kind = db::KindOf(e);
    switch (kind) {
    case db::FailureKind::LoginRefused:
        return QStringLiteral("服务器帐号或密码不正确，请检查“服务器帐号”和“服务器密码”后重试。");
    case db::FailureKind::NoDatabase:
        return QStringLiteral("服务器上没有这个数据库，请检查“数据库名称”。");
    case db::FailureKind::DatabaseExists:
        return QStringLiteral("数据库已存在，请换一个数据库名称。");
    case db::FailureKind::NoPermission:
        return QStringLiteral("服务器帐号没有做这件事的权限，请换用有权限的帐号（如 postgres）后重试。");
    case db::FailureKind::TimedOut:
        return QStringLiteral("操作超时，请在服务器空闲时重试。");
    case db::FailureKind::DiskFull:
        return QStringLiteral("磁盘空间不足，请清理磁盘后重试。");
    case db::FailureKind::InUse:
        return QStringLiteral("数据库正被其他用户或程序使用，请让他们退出后重试。");
    case db::FailureKind::NotADatabase:
        return QStringLiteral("这个文件不是数据库文件，请检查“数据库名称”。");
    case db::FailureKind::ReadOnly:
        return QStringLiteral("数据库文件不能写入，请检查文件和目录的读写权限。");
    case db::FailureKind::CannotOpenFile:
        return QStringLiteral("数据库文件不能打开，请检查目录是否存在、是否有读写权限。");
    case db::FailureKind::Unreachable:
        return QStringLiteral("服务器没有响应，请检查服务器名称、端口和网络，并确认数据库服务已经启动。");
    case db::FailureKind::NoFile:        // the layer's own text, told above
    case db::FailureKind::SharedSession: // the same
    case db::FailureKind::Other:
        break;
    }
    // The data or the program (a value the column cannot take, a statement the database does not know), or
    // the server short of a resource: the data layer's line for its code, without the engine's words.
    if (const QString line = db::UserLine(e.NativeCode); !line.isEmpty()) return line.section(u'\n', 0, 0);
    return QStringLiteral("数据库操作失败，请检查服务器设置和输入的资料后重试。");
}

Failure DescribeFailure(std::exception_ptr p) {
    try {
        std::rethrow_exception(p);
    } catch (const db::Error& e) {
        return {e.Number, FailureText(e), e.Source, db::KindOf(e)};
    } catch (const std::exception&) {
        return {0, QStringLiteral("数据库操作失败，请检查服务器设置和输入的资料后重试。"),
                QStringLiteral("Dorniva")};
    } catch (...) {
        return {0, QStringLiteral("未知错误"), QStringLiteral("Dorniva")};
    }
}

int Main() {
    try {
        Values().AppPath = DefaultAppPath();
        auto* window = new Frm_DataSetup;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return 0;
    } catch (...) {
        const Failure f = DescribeFailure(std::current_exception());
        ui::MsgBox(QStringLiteral("%1 - %2 - %3").arg(f.description, f.source).arg(f.number),
                   ui::Icon::Critical, QStringLiteral("错误信息"));
        return 1;
    }
}

} // namespace setup
