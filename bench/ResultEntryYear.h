#pragma once

// The year of a busy centre that result entry leaves, generated inside the server: orders with their fee-item
// lines and, when asked, their examination records with 25 result lines each, device values for every tenth
// examination and the department and inquiry work on each record; the examination items, their learnt
// values, the departments, the diseases of the first department and the hazard list. Shared by the
// benchmarks that read it.

#include "BenchEngines.h"
#include "GeneratedRows.h"
#include "platform/db/Connection.h"

#include <QString>
#include <algorithm>

namespace bench::resultyear {

// The orders of the year: 200,000, fewer in a quick run (CHECK_BENCH_SCALE), never fewer than 1,000.
inline int orders() {
    return std::max(1000, int(200000 * bench::Scale()));
}

constexpr int kFeeItems = 200; // five examination items each, five departments
constexpr int kItems = 1000;
constexpr int kItemsPerFee = 5;
constexpr int kLines = 25;            // of an examination: five fee items of five examination items
constexpr int kItemCodes = 100000;    // item k is coded kItemCodes + k
constexpr int kFeeCodes = 500;        // fee item k (from 0) is coded kFeeCodes + k
constexpr int kDiseaseCodes = 700000; // disease k is coded kDiseaseCodes + k
constexpr int kFirstOffice = 10;      // the departments are coded 10 … 14
constexpr int kFeePerOrder = 5;
constexpr int kDepartments = 5;
constexpr int kDiseases = 100;
constexpr int kDiagnoses = 2; // of the first department on each record

// The learnt values: as many as a busy year leaves (200,000), fewer in a quick run.
inline int values() {
    return std::max(20000, int(200000 * bench::Scale()));
}

// The hazard of every record's inquiry, as the hazard list holds it.
inline QString hazardCode() {
    return QStringLiteral("H1");
}
inline QString hazardName() {
    return QStringLiteral("粉尘");
}

// Items, their ranges and the learnt values: the same in both databases.
inline void dictionaries(db::Connection& cn) {
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_ch_CheckItem (item_id, item_name, item_office, item_type_id, class_id, "
                "value_max_M, value_min_M, value_max_W, value_min_W, max_info, min_info, Log_out) "
                "SELECT CAST(? + n.i AS VARCHAR(12)), ? || CAST(n.i AS VARCHAR(12)), "
                "CAST(? + n.i % ? AS VARCHAR(12)), CAST(? + (n.i - 1) / ? AS VARCHAR(20)), ?, "
                "?, ?, ?, ?, ?, ?, ? FROM n"),
        {kItems, kItemCodes, QStringLiteral("项目"), kFirstOffice, kDepartments, kFeeCodes, kItemsPerFee,
         QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("9"),
         QStringLiteral("4"), QStringLiteral("偏高"), QStringLiteral("偏低"), 1});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, py, log_out) "
                           "SELECT CAST(? + 1 + n.i % ? AS VARCHAR(12)), ? || CAST(n.i AS VARCHAR(12)), "
                           "?, ? FROM n"),
        {values(), kItemCodes, kItems, QStringLiteral("值"), QStringLiteral("Z"), 0});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id) "
                                  "SELECT CAST(? - 1 + n.i AS VARCHAR(12)), ? || CAST(n.i AS VARCHAR(12)), "
                                  "CAST(? + n.i AS VARCHAR(12)) FROM n"),
               {kDepartments, kFirstOffice, QStringLiteral("科室"), 10001});
    // The diseases of the first department, with their advice.
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_checkBz (item_id, item_name, item_office, User_Id, Jy_info, "
                           "Zj_info, Log_out) SELECT CAST(? + n.i AS VARCHAR(12)), "
                           "? || CAST(n.i AS VARCHAR(12)), ?, CAST(n.i AS VARCHAR(12)), ?, ?, ? FROM n"),
        {kDiseases, kDiseaseCodes, QStringLiteral("疾病"), QString::number(kFirstOffice),
         QStringLiteral("建议复查"), QStringLiteral("小结"), 1});
    // The inquiry's hazard is listed: a save holds each ticked hazard's code in the list.
    cn.Execute(QStringLiteral("INSERT INTO fz_ch_zdcheck_hazardous (item_id, item_name, py, order_id) "
                              "VALUES (?, ?, ?, ?)"),
               {hazardCode(), hazardName(), QStringLiteral("FC"), 1});
}

// Orders from..to with their fee-item lines (order k takes fee items k … k+4, mod 200).
inline void ordersFrom(db::Connection& cn, int from, int to, bool withRecords) {
    const int n = to - from + 1;
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_med_out (out_id, bar_id, Buyer, check_gender_id, "
                                  "check_marital_id, recipe_source, payout_time) "
                                  "SELECT CAST(? + n.i AS VARCHAR(20)), ? || CAST(? + n.i AS VARCHAR(20)), "
                                  "?, CAST(n.i % 2 AS VARCHAR(2)), ?, ?, ? FROM n"),
               {n, from - 1, QStringLiteral("B"), from - 1, QStringLiteral("姓名"), QString(),
                withRecords ? QStringLiteral("1") : QStringLiteral("0"),
                QStringLiteral("2025-06-01 09:30:00")});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_med_out_ledger (out_id, item_id, item_name) "
                                  "SELECT CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                                  "CAST(? + ((n.i - 1) / ? + (n.i - 1) % ?) % ? AS VARCHAR(20)), ? FROM n"),
               {n * kFeePerOrder, from - 1, kFeePerOrder, kFeeCodes, kFeePerOrder, kFeePerOrder, kFeeItems,
                QStringLiteral("收费项目")});
    if (!withRecords) return;
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id) "
                                  "SELECT CAST(? + n.i AS VARCHAR(20)), CAST(? + n.i AS VARCHAR(20)) FROM n"),
               {n, from - 1, from - 1});
    // The lines of each record: the five items of each of its fee items.
    cn.Execute(
        bench::kNumbers +
            QStringLiteral(
                "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, value_min, "
                "item_value, check_flag, check_YC) "
                "SELECT CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                "CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                "CAST(? + 1 + (((n.i - 1) / ? + ((n.i - 1) % ?) / ?) % ?) * ? + (n.i - 1) % ? "
                "AS VARCHAR(12)), ?, ?, ?, ?, ? FROM n"),
        {n * kLines, from - 1, kLines, from - 1, kLines, kItemCodes, kLines, kLines, kItemsPerFee, kFeeItems,
         kItemsPerFee, kItemsPerFee, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("7"),
         QStringLiteral("1"), QStringLiteral("0")});
    // Device values for every tenth examination.
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id, payout_time) "
                                  "SELECT ?, CAST(? + n.i AS VARCHAR(20)), ? FROM n WHERE (? + n.i) % ? = 0"),
               {n, QStringLiteral("1"), from - 1, QStringLiteral("2025-06-01 10:00:00"), from - 1, 10});
    cn.Execute(
        QStringLiteral("INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, item_id, item_value) "
                       "SELECT ?, l.out_id, l.item_id, ? FROM fz_ch_checkTable_Ledger l "
                       "JOIN fz_ch_Device_LoadData h ON h.Check_id = l.out_id"),
        {QStringLiteral("1"), QStringLiteral("8")});
    // The department and inquiry work a year leaves on each record: a row with a summary per department,
    // two diagnoses of the first, a hazard, the other history, a past disease and a symptom.
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, "
                                  "Check_oper_id, Check_oper, Check_ZJ) "
                                  "SELECT CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                                  "CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                                  "CAST(? + (n.i - 1) % ? AS VARCHAR(12)), ?, ?, ? FROM n"),
               {n * kDepartments, from - 1, kDepartments, from - 1, kDepartments, kFirstOffice, kDepartments,
                QStringLiteral("1"), QStringLiteral("医生"), QStringLiteral("小结")});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, "
                                  "item_id) SELECT CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), "
                                  "CAST(? + (n.i - 1) / ? + 1 AS VARCHAR(20)), ?, "
                                  "CAST(? + 1 + (? + (n.i - 1) / ? + (n.i - 1) % ?) % ? AS VARCHAR(12)) "
                                  "FROM n"),
               {n * kDiagnoses, from - 1, kDiagnoses, from - 1, kDiagnoses, QString::number(kFirstOffice),
                kDiseaseCodes, from - 1, kDiagnoses, kDiagnoses, kDiseases});
    const QString eachRecord =
        QStringLiteral("SELECT CAST(? + n.i AS VARCHAR(20)), CAST(? + n.i AS VARCHAR(20)), ");
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, "
                           "item_name, log_out) ") +
            eachRecord + QStringLiteral("?, ?, ? FROM n"),
        {n, from - 1, from - 1, hazardCode(), hazardName(), 0});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, "
                                  "item_value_yj_cc, item_value_ys) ") +
                   eachRecord + QStringLiteral("?, ? FROM n"),
               {n, from - 1, from - 1, 14, QString()});
    cn.Execute(bench::kNumbers +
                   QStringLiteral("INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, "
                                  "item_name, Check_Date, Check_Unit) ") +
                   eachRecord + QStringLiteral("?, ?, ?, ? FROM n"),
               {n, from - 1, from - 1, QStringLiteral("B1"), QStringLiteral("高血压"),
                QStringLiteral("2020-01-01"), QStringLiteral("医院")});
    cn.Execute(
        bench::kNumbers +
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_status_ledger (out_id, Check_id, item_id, "
                           "item_name, Status_Date, Remarks) ") +
            eachRecord + QStringLiteral("?, ?, ?, ? FROM n"),
        {n, from - 1, from - 1, QStringLiteral("S1"), QStringLiteral("头痛"), QStringLiteral("2025-05-01"),
         QString()});
}

} // namespace bench::resultyear
