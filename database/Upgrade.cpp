#include "database/Upgrade.h"

#include "database/Provision.h"
#include "platform/db/Dialect.h"
#include "platform/db/Script.h"

#include <QSqlQuery>
#include <algorithm>

namespace database {

namespace {

const QString kViewRevision = QStringLiteral("view_revision");
// What two desks replacing the views at the same moment hold, so that the second finds the work done.
constexpr qint64 kViewsHold = 0x56494557; // "VIEW"
// The same for two desks bringing the database up to this build's version.
constexpr qint64 kVersionHold = 0x56455253; // "VERS"
const QString kModule = QStringLiteral("health_check");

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

bool UpgradeVersion(db::Connection& cn) {
    const QString target = QString::fromLatin1(kDatabaseVersion);
    try {
        QString at = DatabaseVersion(cn);
        if (at == target) return true;
        if (!EarlierVersions().contains(at) || cn.TransLevel() > 0) return false;
        db::Transaction tx(cn);
        if (const QString hold = cn.dialect().holdUntilEnd(); !hold.isEmpty()) cn.exec(hold, {kVersionHold});
        // Read again under the hold: a desk that held it first has done the work.
        at = DatabaseVersion(cn);
        if (at == target) return true;
        if (!EarlierVersions().contains(at)) return false;
        // The version tells desks of earlier builds the database is no longer theirs; it is written only
        // once the database is whole for this one.
        if (!AddMissingColumns(cn).isEmpty() || !ReplaceChangedViews(cn).isEmpty()) return false;
        for (const QString& index : schemaCodePointIndexes()) {
            if (IndexInCodePointOrder(cn, index)) continue;
            const QString create = schemaIndexStatement(index);
            cn.Execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(db::Dialect::checkedIdentifier(index)));
            db::runScript(cn, create);
        }
        if (cn.Execute(QStringLiteral("UPDATE fz_pb_version_woorbook SET version_number = ? WHERE "
                                      "module_name = ? AND version_number = ?"),
                       {target, kModule, at}) != 1)
            return false;
        tx.commit();
        return true;
    } catch (...) {
        // The account may not rebuild the index or write the version, or the database could not be read.
        return false;
    }
}

} // namespace database
