#include "platform/db/HoldOrder.h"

#include "platform/db/Error.h"

#include <QHash>
#include <QReadWriteLock>

namespace db {

namespace {

// A table's order of rows and its place in the order of the tables.
struct Entry {
    HoldOrder order;
    int place = 0;
};

// The tables in the order they are named: each takes the next place.
struct Registry {
    QHash<QString, Entry> tables;
    void add(const char* table, const HoldOrder& order) { add(QString::fromLatin1(table), order); }
    void add(const QString& table, const HoldOrder& order) {
        if (!tables.contains(table.toLower())) tables.insert(table.toLower(), {order, int(tables.size())});
    }
};

// A code list by its code, rows sharing a code (an empty or Null one) by their row numbers: the code is what
// most writers know its rows by.
void codes(Registry& r, std::initializer_list<const char*> tables, const char* code,
           const char* row = "UserId") {
    for (const char* table : tables)
        r.add(table,
              {QString::fromLatin1(code), HoldOrder::Text, QString::fromLatin1(row), HoldOrder::Whole});
}

// A table whose code names one row and that has no row number.
void unique(Registry& r, std::initializer_list<const char*> tables, const char* code) {
    for (const char* table : tables)
        r.add(table, {QString::fromLatin1(code), HoldOrder::Text});
}

// Records, lines and ledgers by their row numbers.
void rows(Registry& r, std::initializer_list<const char*> tables, const char* row = "UserId") {
    for (const char* table : tables)
        r.add(table, {QString::fromLatin1(row), HoldOrder::Whole});
}

// The tables in the one order every save holds them in, each with the order of its rows. A table stands
// before the tables its writers hold after it.
Registry schemaTables() {
    Registry r;
    // The users: the session's user is the first row every save holds (services::HoldSessionUser), with the
    // staff the save names; the users' own list holds the users it writes first too.
    codes(r, {"fz_pb_dr"}, "dr_id");
    // What hangs on a user, written once the user is held.
    codes(r, {"fz_pb_dr_RightSetup"}, "ItemNo");
    rows(r, {"fz_pb_dr_Right"});
    codes(r, {"Fz_pb_ManageGroup"}, "Group_id");
    unique(r, {"fz_pb_dr_tech_level"}, "dr_tech_level_id");
    rows(r, {"fz_pb_CorpLogin"}, "Corp_Id");
    // The charge type: the charge holds it before the order it charges.
    codes(r, {"fz_pb_InvoiceType"}, "a_id");
    // The receipts and their ledgers (a refund holds its receipt before its order), the examination records,
    // their departments, result lines and device data (the device download holds the records before the
    // orders; 审核 knows the records by their row numbers, the download by their examination numbers), the
    // orders and their lines, and the inquiry ledgers: a result save holds its record before the department,
    // the items, diseases, hazards and conclusion it names, a charge or a claim its order before the items.
    r.add(QStringLiteral("fz_ao_invoice"),
          {QStringLiteral("Invoice_id"), HoldOrder::Whole, QStringLiteral("UserId"), HoldOrder::Whole});
    rows(r, {"fz_ao_invoice_ledger"});
    rows(r,
         {"fz_ch_CheckTable", "fz_ch_checkTable_Ledger", "fz_ch_CheckKsTable", "fz_ch_CheckKsTable_ledger"});
    codes(r, {"fz_med_out"}, "out_id");
    rows(r, {"fz_med_out_ledger"});
    rows(r, {"fz_ch_Device_LoadData", "fz_ch_Device_loadData_ledger"});
    rows(r, {"fz_ch_checktable_ask_other_ledger"});
    rows(r,
         {"fz_ch_checktable_ask_hazardous_ledger", "fz_ch_checktable_ask_bz_ledger",
          "fz_ch_checktable_ask_status_ledger"},
         "SysId");
    // The item classes: a class's own save steps its row before it holds the area it files under.
    codes(r, {"fz_pb_itemclass"}, "class_id");
    // The areas and the departments, named by users, departments, classes and item lists.
    codes(r, {"fz_pb_office_sort"}, "office_sort_id");
    codes(r, {"fz_pb_office"}, "office_id");
    // The code lists, the archive and the lists named after it, in the order a registration holds them
    // (registration::RegistrationSave::HoldCodes): check type, client, archive, sex, marital status, fee
    // items. A group registration holds the archive before it reads it, and the sex and marital status it
    // takes from there after.
    codes(r, {"fz_Pb_CheckType", "fz_pb_BalanceType", "fz_pb_UnitProperty"}, "a_id");
    codes(r, {"fz_pb_factory", "fz_pb_client"}, "factory_id");
    codes(r, {"fz_pb_supply"}, "supply_id");
    codes(r, {"fz_ao_info"}, "Info_id");
    codes(r, {"fz_Pb_CheckSex"}, "a_id");
    codes(r, {"fz_pb_check_marital"}, "a_id", "SysId");
    codes(r, {"fz_ch_device_setup"}, "a_id");
    codes(r, {"fz_ch_valueUnit"}, "A_id");
    codes(r, {"fz_pb_standard"}, "stdd_id");
    codes(r, {"fz_pb_itemtype", "fz_pb_itemsp", "fz_pb_itemSpec", "fz_ch_zdCheckBzType"}, "Item_type_id");
    codes(r, {"fz_ch_zdcheck_other_ys_type", "fz_ch_zdcheck_other_js_type"}, "item_type_id");
    codes(r, {"fz_pb_package"}, "package_id");
    // The fee items (named by a package's lines and the examination items), the examination items and
    // their values, the diseases, symptoms, hazards and conclusions.
    codes(r, {"fz_pb_itemmain"}, "item_id");
    rows(r, {"fz_pb_itemSpec_ledger"});
    codes(r, {"fz_ch_CheckItem"}, "item_id");
    rows(r, {"fz_ch_CheckItem_value"});
    codes(r, {"fz_ch_checkBz"}, "item_id");
    codes(r, {"fz_ch_zdcheck_status", "fz_ch_zdcheck_hazardous"}, "item_id", "SysId");
    codes(r, {"fz_ch_checktable_checkvalue"}, "CheckValue_id", "SysId");
    unique(r, {"fz_ch_zdcheck_other_item"}, "item_key");
    // The stock: a sales return holds its client before the stock rows it returns onto.
    rows(r, {"fz_med_dep_stock"}, "record_id");
    // Counters, after every row their saves wait on.
    rows(r, {"fz_med_out_max_id", "fz_ao_info_max_id", "fz_ao_invoice_max_id", "fz_ch_CheckTable_Max_Id"},
         "MAX_id");
    rows(r, {"fz_pb_Office_Max_Id"}, "Max_id");
    unique(r, {"fz_pb_Table_MaxId"}, "Table_Name");
    // Settings and versions.
    unique(r, {"fz_pb_version_woorbook"}, "module_name");
    rows(r, {"fz_sys_setup", "fz_sys_table"});
    // The settings database: the connections and the grids' layouts.
    rows(r, {"T_ServerConUser"}, "ServerConnNO");
    rows(r, {"TabFieldSetup"}, "userId");
    return r;
}

struct Registered {
    QReadWriteLock lock;
    Registry registry = schemaTables();
};

Registered& registered() {
    static Registered r;
    return r;
}

Entry entryOf(const QString& table) {
    Registered& r = registered();
    QReadLocker read(&r.lock);
    const auto found = r.registry.tables.constFind(table.toLower());
    if (found == r.registry.tables.constEnd())
        throw Error(ErrBadArgument,
                    QStringLiteral("程序没有为数据表 %1 定下加锁的顺序，这次没有保存。请与系统管理员联系。")
                        .arg(table),
                    QStringLiteral("HoldRows"));
    return *found;
}

} // namespace

HoldOrder RegisteredHoldOrder(const QString& table) {
    return entryOf(table).order;
}

int RegisteredTablePlace(const QString& table) {
    return entryOf(table).place;
}

void RegisterHoldOrder(const QString& table, const HoldOrder& order) {
    Registered& r = registered();
    QWriteLocker write(&r.lock);
    r.registry.add(table, order);
}

} // namespace db
