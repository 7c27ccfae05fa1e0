#include "database/Upgrade.h"

#include "database/Provision.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/FailureKind.h"
#include "platform/db/Script.h"

#include <QDebug>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>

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

// How long a step of the upgrade waits for the locks it needs: other desks' reads queue behind a wait for
// a table's lock, so none of them waits longer than this; a step not done is tried at the next start.
constexpr int kLockWaitMs = 3000;

// The session's lock wait for the upgrade's statements outside a transaction, given back at the end.
class LockWait {
    static inline const QString kSetting = QStringLiteral("lock_timeout");

public:
    explicit LockWait(db::Connection& cn) : cn_(cn) {
        if (!cn_.dialect().isPostgres()) return;
        before_ = cn_.Scalar(QStringLiteral("SELECT current_setting(?)"), {kSetting}).toString();
        set(QString::number(kLockWaitMs));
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
    static const QStringList versions = {QStringLiteral("v20120405")};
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
    if (cn.tableColumns(table).contains(column.toLower())) return true;
    if (cn.TransLevel() > 0) return false;
    try {
        cn.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                      .arg(db::Dialect::checkedIdentifier(column), db::Dialect::checkedIdentifier(table)));
        return true;
    } catch (...) {
        return false;
    }
}

QStringList AddMissingColumns(db::Connection& cn) {
    QStringList missing;
    for (const AddedColumn& c : AddedColumns()) {
        if (HasColumn(cn, c.table, c.column)) continue;
        if (cn.TransLevel() == 0) {
            const LockWait wait(cn);
            try {
                cn.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(db::Dialect::checkedIdentifier(c.table),
                                    db::Dialect::checkedIdentifier(c.column), c.type));
                continue;
            } catch (...) {
                // Another desk added it first, or the account may not change the table.
                if (HasColumn(cn, c.table, c.column)) continue;
            }
        }
        missing << c.table + u'.' + c.column;
    }
    return missing;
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

QStringList ReplaceChangedViews(db::Connection& cn) {
    int last = 0;
    for (const ChangedView& v : ChangedViews())
        last = std::max(last, v.revision);
    int at = 0;
    try {
        at = ViewRevision(cn);
        if (at >= last) return {};
        if (cn.TransLevel() > 0) return viewsAbove(at);
        const LockWait wait(cn);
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
        // The account may not replace views, or the database could not be read: they stay as they are.
        return viewsAbove(at);
    }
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

Upgraded failed(Upgraded::Outcome outcome, const QString& detail = {}) {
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
    case Upgraded::Failed:
        why = QStringLiteral(
            "数据库这次没有升级完成，数据库保持原样。\n\r本工作站可以照常使用，下次启动本程序时会再试；"
            "如仍不成功，请与系统管理员联系。");
        // The engine's words tell the user nothing: they go to the log.
        if (!detail.isEmpty()) qWarning().noquote() << "upgrade:" << detail;
        break;
    default:
        break;
    }
    return {outcome, why};
}

// What a failed step of the upgrade was: a lock not got in time, or an account that may not.
Upgraded failedBy(const db::Error& e) {
    if (db::IsWait(e.NativeCode)) return failed(Upgraded::Busy);
    if (db::KindOf(e.Number, e.NativeCode, e.Description) == db::FailureKind::NoPermission)
        return failed(Upgraded::NoRight);
    return failed(Upgraded::Failed, e.EngineText.isEmpty() ? e.Description : e.EngineText);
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
    // A build given up earlier leaves an index that is not valid.
    cn.Execute(
        QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(db::Dialect::checkedIdentifier(beside)));
    db::runScript(cn, statement);
    db::Transaction tx(cn);
    cn.Execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(db::Dialect::checkedIdentifier(index)));
    cn.Execute(QStringLiteral("ALTER INDEX %1 RENAME TO %2")
                   .arg(db::Dialect::checkedIdentifier(beside), db::Dialect::checkedIdentifier(index)));
    tx.commit();
}

} // namespace

Upgraded UpgradeVersion(db::Connection& cn) {
    const QString target = QString::fromLatin1(kDatabaseVersion);
    try {
        QString at = DatabaseVersion(cn);
        if (at == target) return {Upgraded::Current, {}};
        if (!EarlierVersions().contains(at)) return {Upgraded::NotEarlier, {}};
        if (cn.TransLevel() > 0) return {Upgraded::InTransaction, {}};
        const LockWait wait(cn);
        // The indexes first, each built beside the old one: no desk's read of the table waits on the build.
        // One desk at a time builds them; another finds them being built and tries at its next start.
        QStringList unordered;
        for (const QString& index : schemaCodePointIndexes())
            if (!IndexInCodePointOrder(cn, index)) unordered << index;
        if (!unordered.isEmpty()) {
            if (!cn.Scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {kIndexHold}).toBool())
                return failed(Upgraded::Busy);
            const auto release = qScopeGuard([&] {
                try {
                    cn.Scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kIndexHold});
                } catch (...) {
                }
            });
            for (const QString& index : unordered)
                if (!IndexInCodePointOrder(cn, index)) rebuildBeside(cn, index);
        }
        db::Transaction tx(cn);
        if (const QString hold = cn.dialect().holdUntilEnd(); !hold.isEmpty()) cn.exec(hold, {kVersionHold});
        // Read again under the hold: a desk that held it first has done the work.
        at = DatabaseVersion(cn);
        if (at == target) return {Upgraded::Done, {}};
        if (!EarlierVersions().contains(at)) return {Upgraded::NotEarlier, {}};
        // The version tells desks of earlier builds the database is no longer theirs; it is written only
        // once the database is whole for this one.
        const QStringList missing = AddMissingColumns(cn) + ReplaceChangedViews(cn);
        if (!missing.isEmpty()) return failed(Upgraded::NoRight);
        for (const QString& index : schemaCodePointIndexes())
            if (!IndexInCodePointOrder(cn, index)) return failed(Upgraded::Busy);
        if (cn.Execute(QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE "
                                      "module_name = ? AND version_number = ?"),
                       {target, kModule, at}) != 1)
            return failed(Upgraded::Failed);
        tx.commit();
        return {Upgraded::Done, {}};
    } catch (const db::Error& e) {
        return failedBy(e);
    } catch (...) {
        return failed(Upgraded::Failed);
    }
}

} // namespace database
