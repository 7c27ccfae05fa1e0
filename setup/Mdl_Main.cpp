#include "setup/Mdl_Main.h"

#include "platform/db/Error.h"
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

namespace {

bool holdsChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
    return false;
}

} // namespace

QString FailureText(int number, const QString& nativeCode, const QString& description) {
    // The data layer's own texts on a file or port name the program's boxes here.
    static const QRegularExpression missingFile(QStringLiteral("^数据库文件不存在：([^\\n]*)"));
    static const QRegularExpression badPort(QStringLiteral("^端口号“(.*)”不是"));
    if (const QRegularExpressionMatch m = missingFile.match(description); m.hasMatch())
        return QStringLiteral("数据库文件不存在：%1。请检查“所存放数据库文件目录”和“数据库名称”。")
            .arg(m.captured(1));
    if (const QRegularExpressionMatch m = badPort.match(description); m.hasMatch())
        return QStringLiteral("端口号不是数字：%1。请在服务器名称后写逗号和端口号，如“127.0.0.1,5432”。")
            .arg(m.captured(1));
    // The program's own texts are kept; an engine's (it carries a native code) is told below.
    if (nativeCode.isEmpty() && holdsChinese(description)) return description;
    const QString text = description.toLower();
    const auto has = [&](const char* words) { return text.contains(QLatin1String(words)); };
    const auto code = [&](const char* state) { return nativeCode == QLatin1String(state); };
    if (code("28P01") || code("28000") || has("password authentication failed") ||
        has("no password supplied"))
        return QStringLiteral("服务器帐号或密码不正确，请检查“服务器帐号”和“服务器密码”后重试。");
    if (code("3D000") || (has("database") && has("does not exist")))
        return QStringLiteral("服务器上没有这个数据库，请检查“数据库名称”。");
    if (code("42P04") || has("already exists")) return QStringLiteral("数据库已存在，请换一个数据库名称。");
    if (code("42501") || has("permission denied"))
        return QStringLiteral("服务器帐号没有做这件事的权限，请换用有权限的帐号（如 postgres）后重试。");
    if (code("57014") || has("statement timeout")) return QStringLiteral("操作超时，请在服务器空闲时重试。");
    if (code("53100") || has("no space left") || has("disk is full") || has("database or disk is full"))
        return QStringLiteral("磁盘空间不足，请清理磁盘后重试。");
    if (code("55006") || code("55P03") || code("40P01") || has("being accessed by other users") ||
        has("database is locked") || has("deadlock"))
        return QStringLiteral("数据库正被其他用户或程序使用，请让他们退出后重试。");
    if (has("file is not a database")) return QStringLiteral("这个文件不是数据库文件，请检查“数据库名称”。");
    if (has("readonly") || has("read-only"))
        return QStringLiteral("数据库文件不能写入，请检查文件和目录的读写权限。");
    if (has("unable to open database file"))
        return QStringLiteral("数据库文件不能打开，请检查目录是否存在、是否有读写权限。");
    if (has("missing database script")) return QStringLiteral("程序目录中缺少建库脚本，请重新安装本程序。");
    if (number == db::ErrServerUnreachable || has("could not connect") || has("connection refused") ||
        has("timeout expired") || has("could not translate host name") || has("no route to host") ||
        has("server closed the connection") || has("connection to server"))
        return QStringLiteral("服务器没有响应，请检查服务器名称、端口和网络，并确认数据库服务已经启动。");
    return QStringLiteral("数据库操作失败，请检查服务器设置和输入的资料后重试。");
}

Failure DescribeFailure(std::exception_ptr p) {
    try {
        std::rethrow_exception(p);
    } catch (const db::Error& e) {
        return {e.Number, FailureText(e.Number, e.NativeCode, e.Description), e.Source};
    } catch (const std::exception& e) {
        return {0, FailureText(0, {}, QString::fromLocal8Bit(e.what())), QStringLiteral("Dorniva")};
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
