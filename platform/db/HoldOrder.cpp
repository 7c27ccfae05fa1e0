#include "platform/db/HoldOrder.h"

#include "platform/db/Error.h"

#include <QHash>
#include <QReadWriteLock>

namespace db {

namespace {

using Registry = QHash<QString, HoldOrder>;

// A code list by its code, rows sharing a code (an empty or Null one) by their row numbers: the code is what
// most writers know its rows by.
void codes(Registry& r, std::initializer_list<const char*> tables, const char* code,
           const char* row = "UserId") {
    for (const char* table : tables)
        r.insert(QString::fromLatin1(table).toLower(),
                 {QString::fromLatin1(code), HoldOrder::Text, QString::fromLatin1(row), HoldOrder::Whole});
}

// A table whose code names one row and that has no row number.
void unique(Registry& r, std::initializer_list<const char*> tables, const char* code) {
    for (const char* table : tables)
        r.insert(QString::fromLatin1(table).toLower(), {QString::fromLatin1(code), HoldOrder::Text});
}

// Records, lines and ledgers by their row numbers.
void rows(Registry& r, std::initializer_list<const char*> tables, const char* row = "UserId") {
    for (const char* table : tables)
        r.insert(QString::fromLatin1(table).toLower(), {QString::fromLatin1(row), HoldOrder::Whole});
}

Registry registry() {
    Registry r;
    // Counters, settings and versions.
    rows(r, {"fz_med_out_max_id", "fz_ao_info_max_id", "fz_ao_invoice_max_id", "fz_ch_CheckTable_Max_Id"},
         "MAX_id");
    rows(r, {"fz_pb_Office_Max_Id"}, "Max_id");
    unique(r, {"fz_pb_Table_MaxId"}, "Table_Name");
    unique(r, {"fz_pb_version_woorbook"}, "module_name");
    rows(r, {"fz_sys_setup", "fz_sys_table"});
    rows(r, {"fz_pb_CorpLogin"}, "Corp_Id");
    // The organisation, its users and their rights.
    codes(r, {"fz_pb_office_sort"}, "office_sort_id");
    codes(r, {"fz_pb_office"}, "office_id");
    unique(r, {"fz_pb_dr_tech_level"}, "dr_tech_level_id");
    codes(r, {"fz_pb_dr"}, "dr_id");
    codes(r, {"fz_pb_dr_RightSetup"}, "ItemNo");
    rows(r, {"fz_pb_dr_Right"});
    codes(r, {"Fz_pb_ManageGroup"}, "Group_id");
    // The code lists.
    codes(r,
          {"fz_Pb_CheckType", "fz_pb_InvoiceType", "fz_Pb_CheckSex", "fz_pb_BalanceType",
           "fz_pb_UnitProperty", "fz_ch_device_setup"},
          "a_id");
    codes(r, {"fz_pb_check_marital"}, "a_id", "SysId");
    codes(r, {"fz_ch_valueUnit"}, "A_id");
    codes(r, {"fz_pb_factory", "fz_pb_client"}, "factory_id");
    codes(r, {"fz_pb_supply"}, "supply_id");
    codes(r, {"fz_pb_standard"}, "stdd_id");
    codes(r, {"fz_pb_itemclass"}, "class_id");
    codes(r, {"fz_pb_itemtype", "fz_pb_itemsp", "fz_pb_itemSpec", "fz_ch_zdCheckBzType"}, "Item_type_id");
    codes(r, {"fz_ch_zdcheck_other_ys_type", "fz_ch_zdcheck_other_js_type"}, "item_type_id");
    codes(r, {"fz_pb_package"}, "package_id");
    codes(r, {"fz_pb_itemmain", "fz_ch_CheckItem", "fz_ch_checkBz"}, "item_id");
    codes(r, {"fz_ch_zdcheck_status", "fz_ch_zdcheck_hazardous"}, "item_id", "SysId");
    codes(r, {"fz_ch_checktable_checkvalue"}, "CheckValue_id", "SysId");
    unique(r, {"fz_ch_zdcheck_other_item"}, "item_key");
    rows(r, {"fz_pb_itemSpec_ledger", "fz_ch_CheckItem_value"});
    // The archive, the orders and their lines, the stock.
    codes(r, {"fz_ao_info"}, "Info_id");
    codes(r, {"fz_med_out"}, "out_id");
    rows(r, {"fz_med_out_ledger"});
    rows(r, {"fz_med_dep_stock"}, "record_id");
    // The receipts and their ledgers.
    r.insert(QStringLiteral("fz_ao_invoice"),
             {QStringLiteral("Invoice_id"), HoldOrder::Whole, QStringLiteral("UserId"), HoldOrder::Whole});
    rows(r, {"fz_ao_invoice_ledger"});
    // The examination records, their departments, result lines and device data: 审核 knows the records by
    // their row numbers, the device download by their examination numbers.
    rows(r, {"fz_ch_CheckTable", "fz_ch_checkTable_Ledger", "fz_ch_CheckKsTable", "fz_ch_CheckKsTable_ledger",
             "fz_ch_Device_LoadData", "fz_ch_Device_loadData_ledger"});
    // The inquiry ledgers.
    rows(r, {"fz_ch_checktable_ask_other_ledger"});
    rows(r,
         {"fz_ch_checktable_ask_hazardous_ledger", "fz_ch_checktable_ask_bz_ledger",
          "fz_ch_checktable_ask_status_ledger"},
         "SysId");
    // The settings database: the connections and the grids' layouts.
    rows(r, {"T_ServerConUser"}, "ServerConnNO");
    rows(r, {"TabFieldSetup"}, "userId");
    return r;
}

struct Registered {
    QReadWriteLock lock;
    Registry orders = registry();
};

Registered& registered() {
    static Registered r;
    return r;
}

} // namespace

HoldOrder RegisteredHoldOrder(const QString& table) {
    Registered& r = registered();
    QReadLocker read(&r.lock);
    const auto found = r.orders.constFind(table.toLower());
    if (found == r.orders.constEnd())
        throw Error(ErrBadArgument,
                    QStringLiteral("程序没有为数据表 %1 定下加锁的顺序，这次没有保存。请与系统管理员联系。")
                        .arg(table),
                    QStringLiteral("HoldRows"));
    return *found;
}

void RegisterHoldOrder(const QString& table, const HoldOrder& order) {
    Registered& r = registered();
    QWriteLocker write(&r.lock);
    if (!r.orders.contains(table.toLower())) r.orders.insert(table.toLower(), order);
}

} // namespace db
