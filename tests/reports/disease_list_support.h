#pragma once

// The examinations and diagnoses the by-person disease list's tests share: clients "01", "010" and "02",
// diseases of two departments, one named by both, an examination without diseases, one without a client
// and one just after the period.
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

namespace diseasetest {

// An order and its examination record created at time; a null client leaves the order without one.
inline void record(db::Connection& cn, const QString& out, const QVariant& client, const QString& buyer,
                   const QString& time) {
    cn.Execute(
        QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Client_id, Client_Name, Buyer, CheckSex, "
                       "NL, payout_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {out, QStringLiteral("A") + out, client,
         client.isNull() ? QVariant() : QStringLiteral("单位") + client.toString(), buyer,
         QStringLiteral("男"), 40, time});
    cn.Execute(
        QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_ZJ) VALUES (?, "
                       "?, ?, ?)"),
        {QStringLiteral("C") + out, out, time, QStringLiteral("总结") + out});
}

inline void disease(db::Connection& cn, const QString& id, const QString& name) {
    cn.Execute(
        QStringLiteral("INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, item_office) VALUES (?, ?, "
                       "?, ?)"),
        {QStringLiteral("01"), id, name, QStringLiteral("K1")});
}

// A disease the department recorded for the examination.
inline void diagnose(db::Connection& cn, const QString& out, const QString& office, const QString& item) {
    cn.Execute(
        QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, item_id) "
                       "VALUES (?, ?, ?, ?)"),
        {QStringLiteral("C") + out, out, office, item});
}

// Examinations of 1 March 2026: "1" (client 01) with three diseases of two departments, "2" (client 010) with
// one disease both departments recorded, "3" (client 02) with none, "4" without a client with one; "5"
// (client 01) at midnight after the period with one; "6" (client 01) at the period's last second, none.
inline void fill(db::Connection& cn) {
    for (const auto& [id, name] : {std::pair{"01", "一厂"}, {"010", "一厂分厂"}, {"02", "二中"}})
        cn.Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES (?, ?)"),
                   {QString::fromUtf8(id), QString::fromUtf8(name)});
    disease(cn, QStringLiteral("B1"), QStringLiteral("高血压"));
    disease(cn, QStringLiteral("B2"), QStringLiteral("脂肪肝"));
    disease(cn, QStringLiteral("B3"), QStringLiteral("贫血"));
    record(cn, QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("张三"),
           QStringLiteral("2026-03-01 08:00:00"));
    record(cn, QStringLiteral("2"), QStringLiteral("010"), QStringLiteral("李四"),
           QStringLiteral("2026-03-01 09:00:00"));
    record(cn, QStringLiteral("3"), QStringLiteral("02"), QStringLiteral("O'Neil"),
           QStringLiteral("2026-03-01 10:00:00"));
    record(cn, QStringLiteral("4"), QVariant(), QStringLiteral("百分%"),
           QStringLiteral("2026-03-01 11:00:00"));
    record(cn, QStringLiteral("5"), QStringLiteral("01"), QStringLiteral("张五"),
           QStringLiteral("2026-03-02 00:00:00"));
    record(cn, QStringLiteral("6"), QStringLiteral("01"), QStringLiteral(" 王六"),
           QStringLiteral("2026-03-01 23:59:59"));
    diagnose(cn, QStringLiteral("1"), QStringLiteral("K2"), QStringLiteral("B1"));
    diagnose(cn, QStringLiteral("1"), QStringLiteral("K1"), QStringLiteral("B3"));
    diagnose(cn, QStringLiteral("1"), QStringLiteral("K1"), QStringLiteral("B2"));
    diagnose(cn, QStringLiteral("2"), QStringLiteral("K2"), QStringLiteral("B1"));
    diagnose(cn, QStringLiteral("2"), QStringLiteral("K1"), QStringLiteral("B1"));
    diagnose(cn, QStringLiteral("4"), QStringLiteral("K1"), QStringLiteral("B2"));
    diagnose(cn, QStringLiteral("5"), QStringLiteral("K1"), QStringLiteral("B1"));
}

inline const QString kOne = QStringLiteral("脂肪肝、 贫血、 高血压、 ");
inline const QString kTwo = QStringLiteral("高血压、 高血压、 ");
inline const QString kFour = QStringLiteral("脂肪肝、 ");

} // namespace diseasetest
