#pragma once

// A device database for the device import's tests: its examinations, its values and, unless left out, the
// view a repeated download reads.
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

namespace devicetest {

inline const QString kListSql =
    QStringLiteral("SELECT check_id, check_Name, check_Date, check_Doctor, check_Other FROM dev_check");
inline const QString kValuesSql =
    QStringLiteral("SELECT Check_id, Item_Id, Item_Name, item_value, item_valuea FROM dev_value");

inline void createDevice(db::Connection& cn, bool withView = true) {
    cn.Execute(QStringLiteral("CREATE TABLE dev_check (check_id INTEGER, check_Name VARCHAR(50), "
                              "check_Date VARCHAR(19), check_Doctor VARCHAR(50), check_Other VARCHAR(100))"));
    cn.Execute(QStringLiteral("CREATE TABLE dev_value (Check_id INTEGER, Item_Id VARCHAR(20), "
                              "Item_Name VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))"));
    if (withView)
        cn.Execute(QStringLiteral("CREATE VIEW View_check_ledger AS SELECT Check_id, Item_Id, Item_Name, "
                                  "item_value, item_valuea FROM dev_value"));
}

inline void exam(db::Connection& cn, int id, const QString& name, const QString& date,
                 const QString& other = QString()) {
    cn.Execute(QStringLiteral("INSERT INTO dev_check VALUES (?, ?, ?, ?, ?)"),
               {id, name, date, QStringLiteral("王医生"), other.isNull() ? db::EmptyText : other});
}

inline void value(db::Connection& cn, int id, const QString& item, const QString& name, const QString& v,
                  const QString& va = QStringLiteral("")) {
    cn.Execute(QStringLiteral("INSERT INTO dev_value VALUES (?, ?, ?, ?, ?)"), {id, item, name, v, va});
}

// An order of the server holding an examination number, which a reading of that number is stored under.
inline void order(db::Connection& server, const QString& outId) {
    server.Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer) VALUES (?, ?)"),
                   {outId, QStringLiteral("受检者") + outId});
}

// A device row of the server pointing at a SQLite file name in folder (empty: the program folder).
inline void deviceRow(db::Connection& server, int a_id, const QString& name, const QString& folder,
                      const QString& file, const QString& type = QStringLiteral("access")) {
    server.Execute(
        QStringLiteral(
            "INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, "
            "PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource, SqlString, "
            "SqlStringLedger) VALUES (?, ?, 0, 0, ?, ?, '', ?, 'reader', 'secret', ?, ?, ?)"),
        {a_id, name, type, folder.isNull() ? db::EmptyText : folder, file,
         QStringLiteral("DSN=missing_device_dsn"), kListSql, kValuesSql});
}

} // namespace devicetest
