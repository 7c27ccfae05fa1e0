/*
 * Carries the typed settings of a device connection through trying, saving and telling what went
 * wrong, without touching a widget. Typed turns the boxes into a DeviceRow, Test tries such a row
 * through DeviceSource, and ConnectFailureText turns a failed attempt into the user's message.
 * Save compares three versions of each box, the typed one, the one read earlier and the one stored
 * now, inside one transaction. The functions are static and share no state; what passes between
 * them is the row, with its password in the stored form.
 */
#include "services/DeviceConnectRules.h"

#include "platform/db/ChangedColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "services/ColumnValues.h"
#include "shell/Guard.h"

#include <QSqlQuery>
#include <algorithm>

namespace services {

QString DeviceConnectRules::ServerBoxText(const QString& host, const QString& port) {
    // Host "srv" with port "3306" gives "srv,3306"; without a port there is no comma, so that
    // SplitServerBox gives back the same two parts.
    return port.isEmpty() ? host : host + u',' + port;
}

void DeviceConnectRules::SplitServerBox(const QString& text, QString& host, QString& port) {
    const QStringList pieces = text.split(u',');
    // An empty box splits into one empty piece, so the host and the port both become empty.
    host = pieces.value(0);
    port = pieces.size() >= 2 ? pieces.at(1) : QString();
}

DeviceRow DeviceConnectRules::Typed(const DeviceRow& shown, const QString& serverBox, const QString& user,
                                    const QString& password, const QString& database, bool clearPassword) {
    // Starting from the shown row carries over what the dialog does not type here, such as a_id,
    // ServerType and ConnectionSource; Save needs a_id to find the row.
    DeviceRow r = shown;
    SplitServerBox(serverBox, r.DataSource, r.PortOn);
    r.ServerUserID = user;
    r.DataName = database;
    // Clearing is looked at first, so it wins over a password typed at the same time.
    if (clearPassword)
        r.ServerPassword.clear();
    else if (!password.isEmpty())
        r.ServerPassword = DeviceSource::Seal(password);
    return r;
}

DeviceConnectRules::Result DeviceConnectRules::Test(DeviceRow& row, const QString& appPath) {
    Result result;
    if (row.ServerType == u"webservices") {
        http::Cls_XmlHttp_Data client;
        DeviceSource::Aim(client, row);
        bool answered = false;
        try {
            answered = client.XmlHttpConnet();
        } catch (const http::ReplyError&) {
            // A reply without its status part: not understood, as the exchange windows tell it.
        }
        // Looked at before `answered`: after a ReplyError that flag is still false, and the result
        // would otherwise be told as NoReply.
        if (client.Http_Not_Understood()) {
            result.outcome = Outcome::NotUnderstood;
            result.replyFault = client.Http_Fault_Text();
            return result;
        }
        // Result starts as NoReply, so returning it untouched is the answer for a service that
        // stayed silent.
        if (!answered) return result;
        if (!client.Http_Data_Info()) {
            result.outcome = Outcome::Refused;
            result.serviceError = client.Http_Error_Info();
            return result;
        }
        result.outcome = Outcome::Connected;
        return result;
    }
    // A failed Open leaves by its exception, so reaching the lines below means that the database
    // opened. Open takes the row by reference, and this is how the default MySQL port gets into
    // the caller's row.
    db::Connection cn;
    DeviceSource::Open(cn, row, appPath);
    cn.Close();
    result.outcome = Outcome::Connected;
    return result;
}

QString DeviceConnectRules::NotFoundText() {
    return QStringLiteral("数据库服务器——计算机未能找到!\n\r请检查网络，服务器是否正常连接!\n\r");
}

QString DeviceConnectRules::ConnectFailureText(std::exception_ptr failure, Told told) {
    const bool before = told == Told::BeforeDialog;
    const QString unreachable =
        before ? QStringLiteral("服务器不能连接!请检查服务管理器是否启动或网络是否连通.") : NotFoundText();
    // What to correct, in the dialog the box opens next or in the dialog shown.
    const auto correct = [before](const QString& what) {
        // The same advice with two beginnings: before the dialog it points to the settings that
        // open next, in the dialog it speaks of the boxes already in view.
        return before ? QStringLiteral("请在接着打开的连接设置中") + what : QStringLiteral("请") + what;
    };
    try {
        // Rethrowing is the way to get the typed exception back out of an exception_ptr, so that
        // the handlers below can tell a db::Error from anything else.
        std::rethrow_exception(failure);
    } catch (const db::Error& e) {
        const db::FailureKind kind = db::KindOf(e);
        // A file that is not there is told as such, never as a server out of reach; a refusal that names its
        // cause and what to set is told alone.
        if (kind == db::FailureKind::NoFile || kind == db::FailureKind::SharedSession) return e.Description;
        // The program's own texts are told before the kinds below are considered. In the dialog
        // they stand alone; before it, db::ConnectFailureText also gets the unreachable text.
        if (db::IsOwnText(e)) {
            if (!before) return e.Description;
            return db::ConnectFailureText(e, unreachable + u'\r');
        }
        switch (kind) {
        case db::FailureKind::LoginRefused:
            return QStringLiteral("服务器拒绝登录：数据库用户或密码不正确。") +
                   correct(QStringLiteral("改正“数据库用户”和“用户密码”，按[测试连接]试过后再")) +
                   (before ? QStringLiteral("连接。") : QStringLiteral("按[确定]。"));
        case db::FailureKind::NoDatabase:
            return QStringLiteral("服务器上没有这个数据库。") + correct(QStringLiteral("检查“数据库名称”。"));
        case db::FailureKind::NotADatabase:
            return QStringLiteral("这个文件不是数据库文件。") + correct(QStringLiteral("检查“数据库名称”。"));
        case db::FailureKind::CannotOpenFile:
            return QStringLiteral("数据库文件不能打开。请检查数据库文件的目录是否存在、是否有读取权限。");
        case db::FailureKind::NoPermission:
            return QStringLiteral(
                "数据库用户没有读取这个数据库的权限。请换用有权限的用户，或请数据库管理员授权。");
        case db::FailureKind::InUse:
            return QStringLiteral("数据库正被其他程序独占使用，请稍后再连接。");
        case db::FailureKind::TimedOut:
            return before ? unreachable : unreachable + e.Description;
        case db::FailureKind::Unreachable:
            // The dialog's text carries the engine's reason after it; before the dialog what to check is all.
            return before ? unreachable : unreachable + e.Description;
        // A kind with no case of its own still tells the user what to check, and the engine's own
        // description follows in brackets.
        default:
            return QStringLiteral("连接没有成功。") +
                   correct(QStringLiteral("检查服务器名称、数据库名称、用户和密码。")) +
                   QStringLiteral("\r（") + e.Description + QStringLiteral("）");
        }
    } catch (...) {
        // CurrentError is called inside the handler because the exception is current only there.
        // The error number is put directly after the text.
        const shell::TrappedError e = shell::CurrentError();
        return e.Description + QString::number(e.Number);
    }
}

QString DeviceConnectRules::StoredPassword(db::Connection& server, const QString& a_id) {
    bool whole = false;
    const qlonglong key = a_id.trimmed().toLongLong(&whole);
    // toLongLong refuses a blank or non-numeric key, and such a key answers as a row without a
    // password does; " 12 " is trimmed and read as 12.
    if (!whole) return {};
    const QVariant v =
        server.Scalar(QStringLiteral("SELECT ServerPassword FROM fz_ch_device_setup WHERE a_id = ?"), {key});
    return v.isNull() ? QString() : v.toString();
}

void DeviceConnectRules::Save(db::Connection& server, const DeviceRow& row, const DeviceRow& read) {
    // Each text as its column takes it, alike on both engines; the password is sealed into a text column.
    const struct {
        const char* column;
        const QString& text;
        const char* box;
    } texts[] = {{"DataSource", row.DataSource, "服务器名称"},
                 {"PortOn", row.PortOn, "服务器名称中的端口"},
                 {"DataName", row.DataName, "数据库名称"},
                 {"ServerUserID", row.ServerUserID, "数据库用户"},
                 {"ServerType", row.ServerType, "连接类型"}};
    // Runs before the transaction starts, so a text that its column cannot take is refused while
    // no row has been read or locked.
    for (const auto& t : texts)
        HoldText(QStringLiteral("fz_ch_device_setup"), QLatin1String(t.column), t.text,
                 {QString::fromUtf8(t.box), QStringLiteral("请改正后再保存。")});
    // One error for both ways of having no row: a key that is not a whole number, and a SELECT
    // that finds nothing.
    const auto gone = [] {
        return db::Error(
            db::ErrRowNotFound,
            QStringLiteral(
                "数据库中已没有这个连接设置（可能已被删除），未能保存。请关闭本窗口，重新选择后再连接。"),
            QStringLiteral("DeviceConnectRules"));
    };
    bool whole = false;
    const qlonglong key = row.a_id.trimmed().toLongLong(&whole);
    if (!whole) throw gone();
    using C = db::PanelColumn::Compare;
    // The host and the port stand in one box, "服务器名称".
    const db::PanelField<DeviceRow> boxes[] = {
        {"DataSource", &DeviceRow::DataSource, "服务器名称", C::Trimmed},
        {"PortOn", &DeviceRow::PortOn, "服务器名称", C::Trimmed},
        {"DataName", &DeviceRow::DataName, "数据库名称", C::Trimmed},
        {"ServerUserID", &DeviceRow::ServerUserID, "数据库用户", C::Trimmed},
        {"ServerPassword", &DeviceRow::ServerPassword, "用户密码", C::Text},
        {"ServerType", &DeviceRow::ServerType, "连接类型", C::Trimmed}};
    QStringList columns;
    std::vector<db::PanelColumn> panel;
    // `columns` and `panel` are filled in the order of `boxes`, and the SELECT lists its fields in
    // that order too. Index i therefore means the same box in all of them and in `stored`; a new
    // box has to keep this.
    for (const auto& b : boxes) {
        columns << QLatin1String(b.column);
        panel.push_back(b.of(db::NonNullText(row.*b.field), read.*b.field));
    }
    // A transaction of its own, however short: one whose commit answer is lost is settled by the engine.
    db::Transaction tx(server);
    // Read in the same transaction as the UPDATE, with the dialect's locking suffix, so that the
    // comparison below still holds when the row is written.
    QSqlQuery q = server.exec(QStringLiteral("SELECT %1 FROM fz_ch_device_setup WHERE a_id = ?")
                                      .arg(db::Dialect::checkedIdentifiers(columns)) +
                                  server.dialect().forUpdate(),
                              {key});
    if (!q.next()) throw gone();
    QVariantList stored;
    for (int i = 0; i < columns.size(); ++i)
        stored << q.value(i);
    // Only the boxes the user changed are written: another desk's new password or database stands.
    const db::ChangedColumns changed = db::ChangedAgainstRead(panel, stored);
    // Throwing here leaves the transaction uncommitted. `now` begins as the typed row to keep the
    // fields that have no box, then takes the stored value of each of the six boxes, a NULL
    // becoming an empty text.
    if (!changed.clashes.empty()) {
        DeviceRow now = row;
        for (int i = 0; i < columns.size(); ++i)
            now.*boxes[i].field = stored.at(i).isNull() ? QString() : stored.at(i).toString();
        std::vector<db::ChangedColumns::Clash> named;
        for (const db::ChangedColumns::Clash& c : changed.clashes) {
            // DataSource and PortOn share one box name. If both clash, with "b" and "2" stored,
            // the first entry already shows "b,2" and the second is skipped.
            if (std::any_of(named.begin(), named.end(), [&](const auto& n) { return n.box == c.box; }))
                continue;
            // Works on a copy, since the clash list is const and the stored text may be replaced
            // for display.
            db::ChangedColumns::Clash n = c;
            // The server box is named once, as it shows; a password is never shown, not even sealed.
            if (c.box == u"服务器名称")
                n.stored = ServerBoxText(now.DataSource.trimmed(), now.PortOn.trimmed());
            else if (c.box == u"用户密码" && !c.stored.isEmpty())
                n.stored = QStringLiteral("******");
            named.push_back(n);
        }
        throw DeviceChangedElsewhere(
            db::ClashText(named, QStringLiteral("本窗口已重新读出现在存储的设置，其余栏目保留了您的录入，"
                                                "请核对后再按[确定]保存。")),
            now);
    }
    // With nothing changed there is no SET list to build, so the UPDATE is left out. Otherwise the
    // key goes last among the values, because its placeholder stands in the WHERE clause after
    // those of the SET list.
    if (!changed.isEmpty())
        server.Execute(
            QStringLiteral("UPDATE fz_ch_device_setup SET %1 WHERE a_id = ?").arg(changed.setList()),
            changed.values + QVariantList{key});
    // Also reached when nothing was written, to end the transaction that the SELECT ran in.
    tx.commit();
}

} // namespace services
