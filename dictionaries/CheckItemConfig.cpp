/*
 * Builds the complete description of the examination item dictionary window: what its tree and
 * grid read, which pick lists its in-row editors offer, and how an edited row is checked and
 * saved. Rows are read through a view that also carries the names behind the codes, while saving
 * is directed at the base table. The parts are tied together by plain strings: an editor's name
 * joins its pick list, the columns it fills and the rules for hiding it, and a column's name joins
 * reading, saving and checking. A renamed editor or column therefore has to be changed in each of
 * these places.
 */
#include "dictionaries/CheckItemConfig.h"

#include "platform/db/Connection.h"
#include "services/LookupLists.h"

namespace dictionaries {

namespace {
// The one name given as base table, to the shared write rules and to the check for codes already
// taken, so that all three speak of the same table.
const QString kTable = QStringLiteral("fz_ch_CheckItem");

// A fee item gone since it was picked: told in this window's words, where the fee item is picked again in
// the row's 收费项目 column.
const services::Listed& chargedUnder() {
    // Built once, on the first call, and kept for the life of the program: the configuration
    // stores this object's address, so a plain local would leave it pointing at nothing. It is a
    // copy of the shared fee item entry with the stale text alone replaced, which leaves the
    // shared entry's own wording as it is.
    static const services::Listed l = [] {
        services::Listed l = services::listed::FeeItem();
        // The %1 stays unfilled here; it marks the place of the fee item inside the quoted name.
        l.stale = QStringLiteral("收费项目“%1”已不在收费项目列表中，它可能已被删除或改了编码！\n\r"
                                 "请在这一行的“收费项目”列中重新选择收费项目后再保存。");
        return l;
    }();
    return l;
}
} // namespace

// Returns the configuration by value, filled from top to bottom. Two places depend on that order:
// the code lengths are set before the check that takes them, and the editor list before the lists
// copied from it.
TreePanelConfig CheckItemDictionaryConfig() {
    TreePanelConfig c;
    c.windowName = QStringLiteral("Frm_CheckItemZD");
    c.caption = QStringLiteral("检查项目字典");
    c.printTitle = QStringLiteral("检查项目字典");
    c.layoutForm = QStringLiteral("Frm_CheckItemZD");
    c.layoutGrid = QStringLiteral("GridItem");

    // item_office and check_marital are named twice, as the list always did; a field is found by its first
    // occurrence and each base column is written once.
    c.selectList = QStringLiteral(
        "SELECT UserId, class_id, class_name, item_sort_id, item_sort_name, item_code, item_id, item_name, "
        "py, "
        "custom_id, Wb, User_Id, log_out, item_office, office_name, offer_usage, item_type_Id, item_type, "
        "item_spec, poison_id, poison_name, medicine_name, check_marital, once_dosage, recipe_type, "
        "item_office, big_unit, retail_unit, value_max_M, value_min_M, value_max_W, value_min_W, max_info, "
        "min_info, small_unit, check_gender_id, check_marital_id, check_marital, dr_unit, put_flag, "
        "medicare_use, Recipe_med, Item_memo, Reg_date, Reg_oper, Reg_operName, Up_date, Up_oper, "
        "Up_operName");
    // The view supplies names such as office_name and item_type, which are shown in the row but
    // are not among the columns saved below.
    c.view = QStringLiteral("fz_ch_view_CheckItemch");
    c.baseTable = kTable;
    c.classColumn = QStringLiteral("CLASS_ID");
    c.orderBy = QStringLiteral("class_id, User_Id, item_id");
    c.quickFields = {QStringLiteral("item_id"), QStringLiteral("item_name"), QStringLiteral("py")};
    // The dialog offers "无" first itself.
    c.queryFields = {{QStringLiteral("编码"), QStringLiteral("item_id"), QStringLiteral("C")},
                     {QStringLiteral("名称"), QStringLiteral("item_name"), QStringLiteral("C")},
                     {QStringLiteral("拼音码"), QStringLiteral("PY"), QStringLiteral("C")},
                     {QStringLiteral("设备通道"), QStringLiteral("custom_id"), QStringLiteral("C")},
                     {QStringLiteral("创建时间"), QStringLiteral("UserDate"), QStringLiteral("D")},
                     {QStringLiteral("操作员"), QStringLiteral("UserManageName"), QStringLiteral("C")}};

    using F = FillColumn;
    // Some columns hold something other than their name says: small_unit holds the name of the sex
    // whose code is in check_gender_id, and poison_id and poison_name hold the device picked for
    // the item.
    FillText(c.fillColumns, {"userId",          "class_id",         "class_name",   "item_code",
                             "item_id",         "item_name",        "custom_id",    "poison_id",
                             "poison_name",     "User_Id",          "py",           "item_office",
                             "office_name",     "item_type_id",     "item_type",    "item_spec",
                             "retail_unit",     "value_max_M",      "value_max_W",  "value_min_M",
                             "value_min_W",     "min_info",         "max_info",     "small_unit",
                             "check_gender_id", "check_marital_id", "check_marital"});
    c.fillColumns.append({QStringLiteral("Log_out"), F::CheckState});
    FillMemoAndStamps(c.fillColumns);

    // A pattern for the code tables that share these four columns; with fz_Pb_CheckSex for %1 it
    // ends in "FROM fz_Pb_CheckSex ORDER BY A_id". A table without a_name, A_id, py or input_id
    // cannot be read with it.
    const QString code =
        QStringLiteral("SELECT a_name AS 名称, A_id AS 编码, py AS 拼音码, input_id AS 简码 FROM %1 "
                       "ORDER BY A_id");
    // The statement comes with its own parameters, so both go into the entry below; its text
    // without them would leave any placeholder unbound.
    const services::ListStatement offices = services::ExaminationDepartments(true);
    // Each entry names the editor it serves, spelled as in overlayColumns and overlays below. The
    // values of the device entry, {0, 0}, are bound in the order of its question marks: logout,
    // then Connect_Type.
    c.lookups = {
        {offices.sql,
         {QStringLiteral("Txtitem_officeA")},
         QStringLiteral("800;600;500;"),
         50,
         offices.params},
        {QStringLiteral("SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码 "
                        "FROM fz_pb_itemmain_view_itemmainZD ORDER BY item_id"),
         {QStringLiteral("Txtitem_typeA")},
         QStringLiteral("1500;600;600;"),
         20},
        {code.arg(QStringLiteral("fz_ch_valueUnit")),
         {QStringLiteral("Txtretail_unitA")},
         QStringLiteral("800;600;500;"),
         6},
        {code.arg(QStringLiteral("fz_Pb_CheckSex")),
         {QStringLiteral("Txt_CheckSexA")},
         QStringLiteral("2000;600;500;"),
         20},
        {code.arg(QStringLiteral("fz_pb_check_marital")),
         {QStringLiteral("Cmb_check_maritalA")},
         QStringLiteral("2000;600;500;"),
         10},
        // The devices in use that deliver by file.
        {QStringLiteral("SELECT a_name AS 名称, a_id AS 编码 FROM fz_ch_device_setup "
                        "WHERE logout = ? AND Connect_Type = ? ORDER BY a_id"),
         {QStringLiteral("Txt_poisonA")},
         QStringLiteral("2400;600;"),
         50,
         {0, 0}},
    };

    // Sorted like the main list, so both show the items in the same sequence. The two widths that
    // follow belong to item_name and item_id, in that order.
    c.quickSql = QStringLiteral(
        "SELECT item_name, item_id FROM fz_ch_view_CheckItemch ORDER BY class_id, User_Id, item_id");
    c.quickWidths = QStringLiteral("3500;600;");
    c.quickMaxLength = 12;
    c.quickClosesOnLostFocus = true;

    // A reference, so what is set through w lands in c.writes.
    TreePanelWrites& w = c.writes;
    // Called before the settings below, so that this dictionary's own values have the last word
    // over whatever the shared rules put there.
    ItemDictionaryWrites(w, kTable);
    // One cut per column on new and listed rows alike: a typed code keeps 12 characters, a unit 6.
    w.newCodeLength = 12;
    w.changedCodeLength = 12;
    using S = SaveColumn;
    // A column is described twice, for a new row and for a listed one; this gives both the same
    // kind and length. For example, same("py", S::Text, 20) becomes {py, Text, 20, Text, 20}.
    auto same = [](const char* field, S::Kind kind, int length) {
        return SaveColumn{QLatin1String(field), kind, length, kind, length};
    };
    // The device, sex and marital status are saved with their names beside their codes, whereas
    // the department and fee item are saved by code alone.
    w.columns = {
        same("item_code", S::Text, 25),
        same("item_name", S::Text, 25),
        same("User_Id", S::Number, 12),
        same("custom_id", S::Text, 12),
        same("py", S::Text, 20),
        same("poison_id", S::Text, 8),
        same("poison_name", S::Text, 50),
        // A department code is compared whole by result entry.
        same("item_office", S::Text, 12),
        same("item_type_id", S::Text, 20),
        same("item_spec", S::Text, 20),
        same("retail_unit", S::Text, 6),
        same("value_max_M", S::Bound, 0),
        same("value_min_M", S::Bound, 0),
        same("value_max_W", S::Bound, 0),
        same("value_min_W", S::Bound, 0),
        same("max_info", S::Text, 10),
        same("min_info", S::Text, 10),
        same("small_unit", S::Text, 6),
        same("check_gender_id", S::Text, 6),
        same("check_marital_id", S::Text, 6),
        same("check_marital", S::Text, 6),
        same("Log_out", S::Check, 0),
        same("Item_memo", S::Text, 25),
    };
    // The result values follow a changed item code; a text stays unique per item, and the values stay when
    // the item is deleted.
    w.codeReferences = {{QStringLiteral("fz_ch_CheckItem_value"), QStringLiteral("item_id"),
                         QStringLiteral("UserId"), QStringLiteral("item_value"), false}};
    // Takes both code lengths as they stand now, 12 and 12, so it has to come after they are set;
    // the check then works with the same cut as the save.
    w.uniqueRefused =
        ItemCodeRefused(kTable, QStringLiteral("检查项目"), w.newCodeLength, w.changedCodeLength);
    // An examination item names its fee item, department, sex and marital status by their codes.
    w.names.insert(QStringLiteral("item_type_id"), &chargedUnder());
    // The map keeps addresses, not copies, so each entry must outlive the configuration. The keys
    // are column names from the list above; the unit and the device get no such entry here.
    w.names.insert(QStringLiteral("item_office"), &services::listed::Office());
    w.names.insert(QStringLiteral("check_gender_id"), &services::listed::Sex());
    w.names.insert(QStringLiteral("check_marital_id"), &services::listed::Marital());
    // A refusal names the pick with the name its row shows beside the code.
    w.shownKeys = {{QStringLiteral("class_id"), QStringLiteral("class_name")},
                   {QStringLiteral("item_office"), QStringLiteral("office_name")},
                   {QStringLiteral("item_type_id"), QStringLiteral("item_type")},
                   {QStringLiteral("check_gender_id"), QStringLiteral("small_unit")},
                   {QStringLiteral("check_marital_id"), QStringLiteral("check_marital")}};
    // The examinations' results name their item by its code.
    w.usedBy = {{.table = QStringLiteral("fz_ch_checkTable_Ledger"),
                 .columns = {QStringLiteral("item_id")},
                 .what = QStringLiteral("体检记录"),
                 .unit = QStringLiteral("份"),
                 .countBy = QStringLiteral("out_id"),
                 .record = true}};

    // Each entry gives the editor, the column that shows the picked name and the column that takes
    // its code. Picking a sex thus fills small_unit and check_gender_id together. The unit has no
    // code column, since the row keeps its text alone.
    c.overlayColumns = {
        {QStringLiteral("Txtitem_officeA"), QStringLiteral("office_name"), QStringLiteral("item_office")},
        {QStringLiteral("Txtitem_typeA"), QStringLiteral("item_type"), QStringLiteral("item_type_id")},
        {QStringLiteral("Txtretail_unitA"), QStringLiteral("retail_unit"), {}},
        {QStringLiteral("Txt_CheckSexA"), QStringLiteral("small_unit"), QStringLiteral("check_gender_id")},
        {QStringLiteral("Cmb_check_maritalA"), QStringLiteral("check_marital"),
         QStringLiteral("check_marital_id")},
        {QStringLiteral("Txt_poisonA"), QStringLiteral("poison_name"), QStringLiteral("poison_id"), true},
    };
    c.classNameKey = QStringLiteral("class_name");
    c.inUseKey = QStringLiteral("Log_out");
    c.pyKey = QStringLiteral("py");

    // The order matters: the device editor has to stay last, because the list for a changed
    // selection is cut from the first five names. An editor added before it needs that count
    // raised too.
    c.overlays = {QStringLiteral("Txtitem_officeA"),    QStringLiteral("Txtitem_typeA"),
                  QStringLiteral("Txtretail_unitA"),    QStringLiteral("Txt_CheckSexA"),
                  QStringLiteral("Cmb_check_maritalA"), QStringLiteral("Txt_poisonA")};
    // A copy of the list as it is at this point; an editor added to overlays further down would
    // not be hidden on scrolling.
    c.overlaysHiddenOnScroll = c.overlays;
    // The device editor hides itself when it loses the focus.
    c.overlaysHiddenOnSelChange = c.overlays.mid(0, 5);
    c.hasPanel = false;
    c.overlaySetsEditMaxLength = true;
    c.refillAfterFailedDelete = true;
    return c;
}

} // namespace dictionaries
