#include "database/Upgrade.h"

#include "database/Provision.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/db/Script.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <optional>

namespace database {

namespace {

const QString kViewRevision = QStringLiteral("view_revision");
// What two desks replacing the views at the same moment hold, so that the second finds the work done.
constexpr qint64 kViewsHold = 0x56494557; // "VIEW"
// The same for two desks bringing the database up to this build's version.
constexpr qint64 kVersionHold = 0x56455253; // "VERS"
// And for two desks rebuilding the indexes, held by the session: the builds run outside a transaction.
constexpr qint64 kIndexHold = 0x494E4458; // "INDX"
const QString kModule = QStringLiteral("health_check");

// The session's lock wait for the upgrade's statements outside a transaction, given back at the end.
class LockWait {
    static inline const QString kSetting = QStringLiteral("lock_timeout");

public:
    LockWait(db::Connection& cn, int ms) : cn_(cn) {
        if (!cn_.dialect().isPostgres()) return;
        before_ = cn_.Scalar(QStringLiteral("SELECT current_setting(?)"), {kSetting}).toString();
        set(QString::number(ms));
    }
    ~LockWait() {
        if (before_.isEmpty()) return;
        try {
            set(before_);
        } catch (...) {
        }
    }

private:
    void set(const QString& value) {
        cn_.Scalar(QStringLiteral("SELECT set_config(?, ?, false)"), {kSetting, value});
    }
    db::Connection& cn_;
    QString before_;
};

QStringList viewsAbove(int revision) {
    QStringList views;
    for (const ChangedView& v : ChangedViews())
        if (v.revision > revision && !views.contains(v.view)) views << v.view;
    return views;
}

} // namespace

const QStringList& EarlierVersions() {
    // Every build before the saves took their time from the server's clock inside the save carried this one.
    // The build after it (v20261217) wrote its own version once its desk had brought the database up; this
    // build's adds nothing to its schema, and takes such a database over by its version alone.
    static const QStringList versions = {QStringLiteral("v20120405"), QStringLiteral("v20261217")};
    return versions;
}

QString DatabaseVersion(db::Connection& cn) {
    return cn
        .Scalar(QStringLiteral("SELECT version_number FROM fz_pb_version_woorbook WHERE module_name = ?"),
                {kModule})
        .toString();
}

const QList<AddedColumn>& AddedColumns() {
    // The time of an upload's claim on an examination record: without it an abandoned claim is never
    // taken back.
    static const QList<AddedColumn> columns = {
        {QStringLiteral("fz_ch_CheckTable"), QStringLiteral("Sys_Synchronous_Time"),
         QStringLiteral("VARCHAR(19)")},
    };
    return columns;
}

bool HasColumn(db::Connection& cn, const QString& table, const QString& column) {
    const QString name = column.toLower();
    try {
        if (cn.tableColumns(table).contains(name)) return true;
        // The list kept may have been read before the column was added, by this desk or another: read anew.
        cn.forgetTable(table);
        return cn.tableColumns(table).contains(name);
    } catch (...) {
        return false;
    }
}

const QList<ChangedView>& ChangedViews() {
    // 1: an order line without a check type shows its fee item's, as the application sheet needs.
    static const QList<ChangedView> views = {
        {QStringLiteral("fz_med_view_out_ledger_query"), 1},
    };
    return views;
}

int ViewRevision(db::Connection& cn) {
    // Compared as numbers: as texts "10" would come before "9".
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT sys_value FROM fz_sys_setup WHERE sys_Name = ?"), {kViewRevision});
    int revision = 0;
    while (q.next())
        revision = std::max(revision, q.value(0).toString().trimmed().toInt());
    return revision;
}

namespace {

int lastViewRevision() {
    int last = 0;
    for (const ChangedView& v : ChangedViews())
        last = std::max(last, v.revision);
    return last;
}

// The failure that stopped a step, kept for the upgrade to tell: the first one.
void keep(std::optional<db::Error>* failure, const db::Error& e) {
    if (failure && !*failure) *failure = e;
}
void keepCurrent(std::optional<db::Error>* failure) {
    try {
        throw;
    } catch (const db::Error& e) {
        keep(failure, e);
    } catch (const std::exception& e) {
        keep(failure,
             db::Error(db::ErrCommand, QString::fromLocal8Bit(e.what()), QStringLiteral("database")));
    } catch (...) {
        keep(failure, db::Error(db::ErrCommand, QString(), QStringLiteral("database")));
    }
}

QStringList addColumns(db::Connection& cn, int lockWaitMs, std::optional<db::Error>* failure) {
    QStringList missing;
    for (const AddedColumn& c : AddedColumns()) {
        if (HasColumn(cn, c.table, c.column)) continue;
        if (cn.TransLevel() == 0) {
            try {
                const LockWait wait(cn, lockWaitMs);
                cn.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(db::Dialect::checkedIdentifier(c.table),
                                    db::Dialect::checkedIdentifier(c.column), c.type));
                // What the connection kept of the table's columns is from before.
                cn.forgetTable(c.table);
                continue;
            } catch (...) {
                // Another desk added it first, or the account may not change the table, or it was held.
                if (HasColumn(cn, c.table, c.column)) continue;
                keepCurrent(failure);
            }
        }
        missing << c.table + u'.' + c.column;
    }
    return missing;
}

QStringList replaceViews(db::Connection& cn, int lockWaitMs, std::optional<db::Error>* failure) {
    const int last = lastViewRevision();
    int at = 0;
    try {
        at = ViewRevision(cn);
        if (at >= last) return {};
        if (cn.TransLevel() > 0) return viewsAbove(at);
        const LockWait wait(cn, lockWaitMs);
        db::Transaction tx(cn);
        if (const QString hold = cn.dialect().holdUntilEnd(); !hold.isEmpty()) cn.exec(hold, {kViewsHold});
        // Read again under the hold: a desk that held it first has done the work.
        at = ViewRevision(cn);
        if (at >= last) return {};
        for (const QString& view : viewsAbove(at)) {
            const QString create = schemaViewStatement(view);
            if (create.isEmpty())
                throw db::Error(db::ErrCommand, QStringLiteral("The schema has no view %1.").arg(view),
                                QStringLiteral("database"));
            cn.Execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(db::Dialect::checkedIdentifier(view)));
            db::runScript(cn, create);
        }
        if (cn.Execute(QStringLiteral("UPDATE fz_sys_setup SET sys_value = ? WHERE sys_Name = ?"),
                       {QString::number(last), kViewRevision}) == 0)
            cn.Execute(QStringLiteral("INSERT INTO fz_sys_setup (sys_Name, sys_value) VALUES (?, ?)"),
                       {kViewRevision, QString::number(last)});
        tx.commit();
        return {};
    } catch (...) {
        // The account may not replace views, they were held, or the database could not be read: they stay
        // as they are.
        keepCurrent(failure);
        return viewsAbove(at);
    }
}

} // namespace

QStringList AddMissingColumns(db::Connection& cn) {
    return addColumns(cn, kUpgradeLockWaitMs, nullptr);
}

QStringList ReplaceChangedViews(db::Connection& cn) {
    return replaceViews(cn, kUpgradeLockWaitMs, nullptr);
}

bool IndexInCodePointOrder(db::Connection& cn, const QString& name) {
    if (!schemaCodePointIndexes().contains(name.toLower())) return false;
    if (!cn.dialect().isPostgres())
        return cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                        "lower(name) = lower(?)"),
                         {name})
                   .toInt() > 0;
    // Found as the desk's statements find it (the search path), and every key column that has a collation
    // ordered by code point.
    return cn.Scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM pg_index i WHERE i.indexrelid = to_regclass(CAST(? AS text)) "
                         "AND NOT EXISTS (SELECT 1 FROM unnest(CAST(i.indcollation AS oid[])) AS k(c) "
                         "WHERE k.c <> 0 AND k.c <> (SELECT oid FROM pg_collation WHERE collname = 'C' "
                         "AND collnamespace = CAST('pg_catalog' AS regnamespace)))"),
                     {name})
               .toInt() > 0;
}

namespace {

// The steps of an upgrade, in their order, as a message names them.
enum class Step { Columns, Views, Indexes, Version };

QString stepText(Step step) {
    switch (step) {
    case Step::Columns:
        return QStringLiteral("给数据表添加本版本的新列");
    case Step::Views:
        return QStringLiteral("按本版本重建视图");
    case Step::Indexes:
        return QStringLiteral("重建体检档案的索引");
    case Step::Version:
        break;
    }
    return QStringLiteral("写入本版本的版本号");
}

// What the user reads of an upgrade not done: what happened, that the desk goes on, and what to do. `line`,
// a line of the user's own words about the cause (a full disk, a lost connection), goes in for a failure.
Upgraded failed(Upgraded::Outcome outcome, Step step, const QString& line = {}) {
    QString why;
    switch (outcome) {
    case Upgraded::NoRight:
        why = QStringLiteral(
            "数据库还没有升级到本版本：本工作站登录数据库所用的帐号没有修改数据表和索引的权限。\n\r"
            "本工作站可以照常使用。请系统管理员用数据库所有者的帐号启动一次本程序，数据库即可升级。");
        break;
    case Upgraded::Busy:
        why = QStringLiteral(
            "数据库这次没有升级完成：其他工作站正在使用要调整的数据（例如正在读取大量体检档案），"
            "为了不让它们等待，升级已暂停。\n\r本工作站可以照常使用，下次启动本程序时会自动再试。");
        break;
    case Upgraded::Underway:
        why =
            QStringLiteral("另一个工作站正在把数据库升级到本版本，本工作站等了几秒，它还没有完成。\n\r"
                           "本工作站可以照常使用。请过一会儿重新启动本程序；升级完成后就不会再有这个提示。");
        break;
    case Upgraded::Cancelled:
        why = QStringLiteral("数据库这次没有升级完成：%1时，这一步在数据库服务器上被中止了（例如系统管理员"
                             "取消了它），数据库保持原样。\n\r本工作站可以照常使用，下次启动本程序时会自动"
                             "再试；如果是有意中止的，请在使用的工作站少的时候再启动一次本程序。")
                  .arg(stepText(step));
        break;
    case Upgraded::Failed:
        why = QStringLiteral("数据库这次没有升级完成：%1没有成功，数据库保持原样。\n\r").arg(stepText(step));
        if (!line.isEmpty()) why += line + QStringLiteral("\n\r");
        why +=
            QStringLiteral("本工作站可以照常使用，下次启动本程序时会再试；如仍不成功，请与系统管理员联系。");
        break;
    default:
        break;
    }
    return {outcome, why};
}

// What a failed step of the upgrade was, known by its code: a cancel at the server, a lock not got in time,
// an account that may not, or another failure. The engine's words go to the log alone.
Upgraded failedBy(const db::Error& e, Step step) {
    const QString words = e.EngineText.isEmpty() ? e.Description : e.EngineText;
    qWarning().noquote() << "upgrade:" << stepText(step) << e.NativeCode << words;
    // Before the waits: a statement cancelled at the server has the code of a statement time-out, and the
    // upgrade's only statements that may run that long, the index build's, tell their time-out themselves.
    if (e.NativeCode == u"57014") return failed(Upgraded::Cancelled, step);
    if (db::IsWait(e.NativeCode)) return failed(Upgraded::Busy, step);
    if (db::KindOf(e) == db::FailureKind::NoPermission) return failed(Upgraded::NoRight, step);
    QString line = db::UserLine(e.NativeCode);
    if (line.isEmpty() && e.IsConnectionLost()) line = QStringLiteral("与数据库服务器的连接断开了。");
    return failed(Upgraded::Failed, step, line);
}

// An index build that ran out of the session's statement time-out: told as a build that took too long,
// not as one cancelled.
struct BuildTimedOut {
    db::Error error;
    qint64 limitMs;
};

// The session's statement time-out in milliseconds (0: none).
qint64 statementTimeoutMs(db::Connection& cn) {
    return cn
        .Scalar(QStringLiteral("SELECT CAST(setting AS BIGINT) FROM pg_settings WHERE name = ?"),
                {QStringLiteral("statement_timeout")})
        .toLongLong();
}

// Runs one of the statements of a build that may run long (it waits for the transactions that use the table,
// then reads the whole table). A cancel and the session's time-out give the same code, and only the time it
// ran tells them apart: a time-out is thrown as such.
void runLong(db::Connection& cn, const QString& statement, qint64 limitMs) {
    QElapsedTimer clock;
    clock.start();
    try {
        db::runScript(cn, statement);
    } catch (const db::Error& e) {
        if (e.NativeCode == u"57014" && limitMs > 0 && clock.elapsed() >= limitMs)
            throw BuildTimedOut{e, limitMs};
        throw;
    }
}

// The index built anew in code-point order beside the one in the database's own order, without holding
// the table's readers or writers, then put in its place under a short lock wait.
void rebuildBeside(db::Connection& cn, const QString& index) {
    const QString beside = index + QStringLiteral("_cp");
    static const QRegularExpression create(
        QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?INDEX)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    QString statement = schemaIndexStatement(index);
    if (statement.isEmpty())
        throw db::Error(db::ErrCommand, QStringLiteral("本程序的数据库结构中没有索引 %1。").arg(index),
                        QStringLiteral("database"));
    statement.replace(create, QStringLiteral("\\1 CONCURRENTLY %1 ").arg(beside));
    const qint64 limitMs = statementTimeoutMs(cn);
    // A build given up earlier leaves an index that is not valid.
    runLong(
        cn,
        QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(db::Dialect::checkedIdentifier(beside)),
        limitMs);
    runLong(cn, statement, limitMs);
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(db::Dialect::checkedIdentifier(index)));
    cn.Execute(QStringLiteral("ALTER INDEX %1 RENAME TO %2")
                   .arg(db::Dialect::checkedIdentifier(beside), db::Dialect::checkedIdentifier(index)));
    tx.commit();
}

// Holds `key` for the session, asking again for up to `waitMs` while another session holds it: false when it
// held it all that time. Asked again and again rather than waited for at the server: a statement waiting
// there keeps a snapshot, which the other desk's concurrent build waits to see gone in turn, a deadlock.
bool holdForSession(db::Connection& cn, qint64 key, int waitMs) {
    constexpr int kAgainMs = 100;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (cn.Scalar(QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS BIGINT))"), {key}).toBool())
            return true;
        if (clock.elapsed() >= waitMs) return false;
        QThread::msleep(kAgainMs);
    }
}

} // namespace

Upgraded UpgradeVersion(db::Connection& cn, int lockWaitMs) {
    const QString target = QString::fromLatin1(kDatabaseVersion);
    Step step = Step::Version;
    try {
        QString at = DatabaseVersion(cn);
        if (at == target) return {Upgraded::Current, {}};
        if (!EarlierVersions().contains(at)) return {Upgraded::NotEarlier, {}};
        if (cn.TransLevel() > 0) return {Upgraded::InTransaction, {}};
        const LockWait wait(cn, lockWaitMs);
        // What the schema gained since the build before: each step not done is told by what stopped it.
        std::optional<db::Error> failure;
        step = Step::Columns;
        if (!addColumns(cn, lockWaitMs, &failure).isEmpty())
            return failure ? failedBy(*failure, step) : failed(Upgraded::Failed, step);
        step = Step::Views;
        if (!replaceViews(cn, lockWaitMs, &failure).isEmpty())
            return failure ? failedBy(*failure, step) : failed(Upgraded::Failed, step);
        // The indexes, each built beside the old one: no desk's read or write of the table waits on the
        // build.
        step = Step::Indexes;
        QStringList unordered;
        for (const QString& index : schemaCodePointIndexes())
            if (!IndexInCodePointOrder(cn, index)) unordered << index;
        if (!unordered.isEmpty() && !cn.dialect().isPostgres()) {
            // A file database orders every index by code point: one it lacks is made as the schema has it.
            for (const QString& index : unordered)
                db::runScript(cn, schemaIndexStatement(index));
        } else if (!unordered.isEmpty()) {
            // One desk at a time builds them. Another waits a moment for it and goes on with what it finds,
            // or, the build still under way, is told so.
            if (!holdForSession(cn, kIndexHold, lockWaitMs)) return failed(Upgraded::Underway, step);
            const auto release = qScopeGuard([&] {
                try {
                    cn.Scalar(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))"), {kIndexHold});
                } catch (...) {
                }
            });
            for (const QString& index : unordered)
                if (!IndexInCodePointOrder(cn, index)) rebuildBeside(cn, index);
        }
        step = Step::Version;
        db::Transaction tx(cn);
        if (const QString hold = cn.dialect().holdUntilEnd(); !hold.isEmpty()) {
            try {
                cn.exec(hold, {kVersionHold});
            } catch (const db::Error& e) {
                if (e.NativeCode == u"55P03") return failed(Upgraded::Underway, step);
                throw;
            }
        }
        // Read again under the hold: a desk that held it first has done the work.
        at = DatabaseVersion(cn);
        if (at == target) return {Upgraded::Done, {}};
        if (!EarlierVersions().contains(at)) return {Upgraded::NotEarlier, {}};
        // The version tells desks of earlier builds the database is no longer theirs; it is written only
        // once the database is whole for this one, as the database itself says now (a column added by this
        // desk a moment ago included).
        bool whole = ViewRevision(cn) >= lastViewRevision();
        for (const AddedColumn& c : AddedColumns())
            whole = whole && HasColumn(cn, c.table, c.column);
        for (const QString& index : schemaCodePointIndexes())
            whole = whole && IndexInCodePointOrder(cn, index);
        if (!whole) {
            qWarning().noquote()
                << "upgrade: the database lacks a part of this build's schema after its steps";
            return failed(Upgraded::Failed, step);
        }
        if (cn.Execute(QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE "
                                      "module_name = ? AND version_number = ?"),
                       {target, kModule, at}) != 1)
            return failed(Upgraded::Failed, step);
        tx.commit();
        return {Upgraded::Done, {}};
    } catch (const BuildTimedOut& t) {
        qWarning().noquote() << "upgrade:" << stepText(step) << t.error.NativeCode
                             << (t.error.EngineText.isEmpty() ? t.error.Description : t.error.EngineText);
        Upgraded up{
            Upgraded::Failed,
            QStringLiteral("数据库这次没有升级完成：%1用了 %2 秒还没有完成，已经停止，数据库保持原样。\n\r"
                           "本工作站可以照常使用，下次启动本程序时会自动再试；如每次都是这样，"
                           "请与系统管理员联系。")
                .arg(stepText(step))
                .arg((t.limitMs + 999) / 1000)};
        return up;
    } catch (const db::Error& e) {
        return failedBy(e, step);
    } catch (...) {
        return failed(Upgraded::Failed, step);
    }
}

} // namespace database
