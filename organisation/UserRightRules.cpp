/*
 * Supplies the queries and rules for granting rights to users: the two tree queries, the reading
 * and replacing of a user's rights, and the decision on who may set a password. UserOfNode turns a
 * tree node into the user code that StoredRights and Save work with.
 */
#include "organisation/UserRightRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"

namespace organisation {

QString UserRightRules::UserTreeSql() {
    return QStringLiteral("SELECT UserId, item_id, item_name, item_type, py FROM fz_pb_view_dr_tree "
                          "ORDER BY item_type, item_id");
}

QString UserRightRules::RightTreeSql() {
    return QStringLiteral("SELECT UserId, ItemNo AS item_id, ItemOrder, ItmeCaption AS item_name, UserLog, "
                          "ItemClass AS item_type FROM fz_pb_dr_RightSetup ORDER BY ItemClass, ItemOrder");
}

// User nodes carry a leading "U": "U0012" gives "0012". Any other node gives an empty code, for
// which StoredRights returns no rights.
QString UserRightRules::UserOfNode(const QString& nodeId) {
    const QString id = nodeId.trimmed();
    return id.startsWith(u'U') ? id.mid(1) : QString();
}

QHash<QString, bool> UserRightRules::StoredRights(db::Connection& cn, const QString& userCode) {
    QHash<QString, bool> out;
    if (userCode.isEmpty()) return out;
    db::Recordset rs;
    rs.Open(cn,
            QStringLiteral("SELECT ItemNo, RightOk FROM fz_pb_view_dr_right WHERE dr_id = ? "
                           "ORDER BY ItemClass, ItemOrder"),
            {userCode});
    // Only "1" counts as held. A right without a stored row is absent from the result rather than
    // false.
    for (; !rs.Eof(); rs.MoveNext())
        out.insert(rs.Text(QStringLiteral("ItemNo")).trimmed(),
                   rs.Text(QStringLiteral("RightOk")).trimmed() == u"1");
    return out;
}

void UserRightRules::Save(db::Connection& cn, const QString& userCode, const QList<Right>& rights,
                          quint8& transLevel, const QString& userName) {
    shell::InTransaction(cn, transLevel, [&] {
        // The user is still listed, and held until the commit against a delete or a change of its code.
        services::HoldListed(cn, services::listed::User(), {userCode}, {{userCode, userName}});
        // The old rows go first, then every right passed in is written, unticked ones as "0". An
        // empty list therefore leaves the user without rows.
        cn.Execute(QStringLiteral("DELETE FROM fz_pb_dr_Right WHERE dr_id = ?"), {userCode});
        for (const Right& r : rights)
            cn.Execute(QStringLiteral("INSERT INTO fz_pb_dr_Right (dr_id, ItemNo, ItmeCaption, RightOk) "
                                      "VALUES (?, ?, ?, ?)"),
                       {userCode, r.itemNo, r.caption, r.held ? QStringLiteral("1") : QStringLiteral("0")});
    });
}

bool UserRightRules::MaySetPassword(db::Connection& cn, const QString& who, const QString& userCode) {
    const QStringList admins = shell::AdministratorCodes(cn);
    // Only an administrator may set the password of an administrator; for other users the answer
    // is true whoever asks.
    return !admins.contains(userCode.trimmed()) || admins.contains(who.trimmed());
}

} // namespace organisation
