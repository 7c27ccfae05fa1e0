#include "shell/Mdl_RightSet.h"

#include "platform/db/Recordset.h"

#include <QAction>

namespace shell {

namespace {

void setItems(RightsHost& host, const QStringList& names, bool enabled) {
    for (const QString& name : names)
        if (QAction* item = host.RightItem(name)) item->setEnabled(enabled);
}

void setFromCatalogue(db::Connection& cn, RightsHost& host, bool enabled) {
    db::Recordset rs;
    rs.Open(cn, QStringLiteral("SELECT ItmeName FROM fz_pb_dr_RightSetup ORDER BY ItemClass, ItemOrder"));
    QStringList names;
    for (; !rs.Eof(); rs.MoveNext())
        names << rs.Text(QStringLiteral("ItmeName")).trimmed();
    host.CatalogueItems = names;
    setItems(host, names, enabled);
}

} // namespace

void ClearAllRight(db::Connection& cn, RightsHost& host) {
    try {
        setFromCatalogue(cn, host, false);
    } catch (...) {
        // No right of the user before stays for want of the server.
        ClearKnownRights(host);
        throw;
    }
}

void ClearKnownRights(RightsHost& host) {
    setItems(host, host.CatalogueItems, false);
}

void SetAllRight(db::Connection& cn, RightsHost& host) {
    setFromCatalogue(cn, host, true);
}

void SetUserRight(db::Connection& cn, RightsHost& host, const QString& userCode) {
    db::Recordset rs;
    rs.Open(cn,
            QStringLiteral(
                "SELECT UserId, dr_id, ItemNo, ItemOrder, ItmeCaption, ItmeName, ItemClass, RightOk, UserLog "
                "FROM fz_pb_view_dr_right WHERE dr_id = ? ORDER BY ItemClass, ItemOrder, UserId"),
            {userCode});
    for (; !rs.Eof(); rs.MoveNext()) {
        QAction* item = host.RightItem(rs.Text(QStringLiteral("ItmeName")).trimmed());
        if (!item) continue; // a right for a control this window does not have
        // Anything but "1" is no grant: a damaged row never opens an item.
        item->setEnabled(rs.Text(QStringLiteral("RightOk")).trimmed() == u"1");
    }
}

QStringList AdministratorCodes(db::Connection& cn) {
    const QVariant v = cn.Scalar(
        QStringLiteral("SELECT sys_value FROM fz_sys_setup WHERE sys_Name = ? ORDER BY UserId DESC"),
        {QStringLiteral("admin_codes")});
    QStringList codes;
    for (const QString& c : v.toString().split(u',', Qt::SkipEmptyParts))
        codes << c.trimmed();
    codes.removeAll(QString());
    // A database without the setting (or with it left empty) keeps the shipped administrators: otherwise
    // nobody could reach user and rights management.
    if (codes.isEmpty()) codes = QStringList{QStringLiteral("6385"), QStringLiteral("7214")};
    return codes;
}

} // namespace shell
