#include "dictionaries/DiseaseConfig.h"

#include "services/LookupLists.h"

namespace dictionaries {

namespace {

const QString kDiseaseTable = QStringLiteral("fz_ch_checkBz");

} // namespace

TreePanelConfig DiseaseDictionaryConfig() {
    TreePanelConfig c;
    c.windowName = QStringLiteral("Frm_ZdCheckBz");
    c.caption = QStringLiteral("疾病字典-诊断结论与建议");
    c.printTitle = c.caption;
    c.layoutForm = QStringLiteral("Frm_ZdCheckBz");
    c.layoutGrid = QStringLiteral("GridItem");

    c.selectList = QStringLiteral(
        "SELECT UserId, item_id, log_out, py, item_name, item_spec, offer_usage, poison_name, medicine_name, "
        "recipe_type, item_office, Zj_info, Jy_info, put_flag, custom_id, class_id, class_name, reg_oper, "
        "reg_operName, reg_date, up_oper, up_operName, up_date, item_memo, office_name, User_id, "
        "item_type_id, "
        "wb, id_level, id_state, int_flag, total_id, ao_total_id, charge_sort_id, ao_charge_sort_id, "
        "Item_type");
    c.view = QStringLiteral("fz_ch_view_checkBz");
    c.baseTable = kDiseaseTable;
    c.classColumn = QStringLiteral("class_id");
    c.orderBy = QStringLiteral("class_id");
    c.quickFields = {QStringLiteral("item_id"), QStringLiteral("item_name"), QStringLiteral("py")};
    // The department's code and name, not the disease's, under the labels the fee items use for theirs.
    c.queryFields = DictionaryQueryFields(QStringLiteral("office_id"), QStringLiteral("office_name"));

    using F = FillColumn;
    const auto text = [&c](const char* key, const char* field = nullptr) {
        c.fillColumns.append({QLatin1String(key), F::Text});
        if (field) c.fillFields.insert(QLatin1String(key), QLatin1String(field));
    };
    const auto check = [&c](const char* key) { c.fillColumns.append({QLatin1String(key), F::CheckState}); };
    text("userId");
    text("class_id");
    text("class_name");
    text("item_id");
    text("item_name");
    text("custom_id");
    text("User_Id");
    text("py");
    // The department shows by name; its code travels in a column of its own.
    text("item_officeID", "item_office");
    text("item_office", "office_name");
    text("item_type_id");
    text("item_type", "Item_type");
    text("Zj_info");
    text("Jy_info");
    for (const char* flag : {"int_flag", "put_flag", "id_state", "id_level", "Log_out"})
        check(flag);
    FillMemoAndStamps(c.fillColumns);

    const QString units = LookupListSql(QStringLiteral("a_name"), QStringLiteral("a_id"),
                                        QStringLiteral("fz_ch_valueUnit"), QStringLiteral("a_id"));
    const services::ListStatement offices = services::ExaminationDepartments(true);
    c.lookups = {
        {offices.sql,
         {QStringLiteral("Txtitem_officeA"), QStringLiteral("TxtItem_office")},
         QStringLiteral("800;600;500;"),
         50,
         offices.params},
        {LookupListSql(QStringLiteral("Item_type"), QStringLiteral("Item_type_id"),
                       QStringLiteral("fz_ch_zdCheckBzType"), QStringLiteral("Item_type_id")),
         {QStringLiteral("Txtitem_typeA"), QStringLiteral("Txtitem_type")},
         QStringLiteral("1500;600;600;"),
         20},
        {LookupListSql(QStringLiteral("a_name"), QStringLiteral("A_id"), QStringLiteral("fz_Pb_CheckSex"),
                       QStringLiteral("A_id")),
         {QStringLiteral("Txt_CheckSexA")},
         QStringLiteral("2000;600;500;"),
         20},
        {units, {QStringLiteral("Txtretail_unitA")}, QStringLiteral("800;600;500;"), 6},
        {units, {QStringLiteral("Txtsmall_unitA")}, QStringLiteral("800;600;500;"), 6},
    };
    c.fixedLists = {
        {QStringLiteral("TxtLog_out"),
         {{QStringLiteral("使 用"), QStringLiteral("1")}, {QStringLiteral("注 销"), QStringLiteral("0")}},
         QStringLiteral("1800;600;")},
    };

    c.quickSql = QStringLiteral("SELECT item_name, item_id FROM fz_ch_view_checkBz ORDER BY item_id");
    c.quickWidths = QStringLiteral("3500;600;");
    c.quickMaxLength = 12;

    TreePanelWrites& w = c.writes;
    ItemDictionaryWrites(w, kDiseaseTable);
    // A new row's typed code keeps seven characters, as the fee items' new codes do (its editor takes no
    // more); a changed code what its column holds. The unique code refuses a duplicate.
    w.newCodeLength = 7;
    w.changedCodeLength = 12;
    using S = SaveColumn;
    w.columns = {
        {QStringLiteral("item_name"), S::Text, 50, S::Text, 50},
        // The sort number is the number the cell begins with, on changed rows as on new ones.
        {QStringLiteral("User_Id"), S::NumberText, 12, S::NumberText, 12},
        {QStringLiteral("custom_id"), S::Text, 12, S::Text, 12},
        {QStringLiteral("py"), S::Text, 20, S::Text, 20},
        {QStringLiteral("item_office"), S::Text, 12, S::Text, 12},
        {QStringLiteral("item_type_id"), S::Text, 20, S::Text, 20},
        {QStringLiteral("item_spec"), S::Text, 20, S::Text, 20},
        {QStringLiteral("Jy_info"), S::Text, 0, S::Text, 0},
        {QStringLiteral("Zj_info"), S::Text, 0, S::Text, 0},
        {QStringLiteral("id_level"), S::Check, 0, S::Check, 0},
        {QStringLiteral("id_state"), S::Check, 0, S::Check, 0},
        {QStringLiteral("put_flag"), S::Check, 0, S::Check, 0},
        {QStringLiteral("int_flag"), S::Check, 0, S::Check, 0},
        {QStringLiteral("Log_out"), S::Check, 0, S::Check, 0},
        {QStringLiteral("Item_memo"), S::Text, 50, S::Text, 50},
    };
    w.gridKeys.insert(QStringLiteral("item_office"), QStringLiteral("item_officeID"));
    w.uniqueRefused =
        ItemCodeRefused(kDiseaseTable, QStringLiteral("疾病"), w.newCodeLength, w.changedCodeLength);
    // A disease names its type and its department by their codes.
    w.names.insert(QStringLiteral("item_type_id"), &services::listed::DiseaseType());
    w.names.insert(QStringLiteral("item_office"), &services::listed::Office());
    // The departments' diagnoses and the inquiries' past diseases in force name a disease by its code.
    w.usedBy = {{.table = QStringLiteral("fz_ch_CheckKsTable_ledger"),
                 .columns = {QStringLiteral("item_id")},
                 .what = QStringLiteral("体检记录"),
                 .unit = QStringLiteral("份"),
                 .countBy = QStringLiteral("out_id"),
                 .record = true},
                {.table = QStringLiteral("fz_ch_checktable_ask_bz_ledger"),
                 .columns = {QStringLiteral("item_id")},
                 .what = QStringLiteral("体检问询记录"),
                 .unit = QStringLiteral("份"),
                 .countBy = QStringLiteral("out_id"),
                 .onlyColumn = QStringLiteral("log_out"),
                 .onlyValue = 0,
                 .record = true}};

    c.overlayColumns = {
        {QStringLiteral("Txtitem_officeA"), QStringLiteral("item_office"), QStringLiteral("item_officeID")},
        {QStringLiteral("Txtitem_typeA"), QStringLiteral("item_type"), QStringLiteral("item_type_id")},
        {QStringLiteral("Txt_CheckSexA"), QStringLiteral("small_unit"), {}},
        {QStringLiteral("Txtretail_unitA"), QStringLiteral("retail_unit"), {}},
    };
    c.classNameKey = QStringLiteral("class_name");
    c.inUseKey = QStringLiteral("Log_out");
    c.pyKey = QStringLiteral("py");

    // The second unit list is loaded as the window always did; no column opens it.
    c.overlays = {QStringLiteral("Txtitem_officeA"), QStringLiteral("Txtitem_typeA"),
                  QStringLiteral("Txt_CheckSexA"), QStringLiteral("Txtretail_unitA"),
                  QStringLiteral("Txtsmall_unitA")};
    // The sex overlay stays until it loses the focus.
    c.overlaysHiddenOnScroll = {QStringLiteral("Txtitem_officeA"), QStringLiteral("Txtitem_typeA"),
                                QStringLiteral("Txtretail_unitA")};
    // The panel's name box only shows the row: a disease added without a name is named in the grid.
    c.unnamedRowRefused = QStringLiteral("名称不能为空");
    c.dockedPanel = true;
    c.deleteAsksWithoutSelection = true;
    return c;
}

CodeListConfig DiseaseTypeConfig() {
    CodeListConfig c;
    c.windowName = QStringLiteral("Frm_ZdCheckBzType");
    c.caption = QStringLiteral("疾病类型字典");
    c.layoutKey = QStringLiteral("Frm_ZdItemType"); // the item type list's layout rows, shared
    c.menuItem = QStringLiteral("Med_ZdCheckBzType");
    c.table = QStringLiteral("fz_ch_zdCheckBzType");
    c.codeColumn = QStringLiteral("Item_type_id");
    c.nameColumn = QStringLiteral("Item_type");
    c.listColumns = {
        QStringLiteral("UserId"),   QStringLiteral("Item_type_id"), QStringLiteral("Item_type"),
        QStringLiteral("input_id"), QStringLiteral("py"),           QStringLiteral("wb"),
        QStringLiteral("UserDate"), QStringLiteral("UserManage"),   QStringLiteral("UserManageName")};
    c.lookupColumns = {QStringLiteral("Item_type"), QStringLiteral("Item_type_id"),
                       QStringLiteral("input_id"), QStringLiteral("py")};
    // Who saved each row last and when show beside code, name and pinyin.
    c.rowFields = {QStringLiteral("userId"),     QStringLiteral("Item_type_id"),
                   QStringLiteral("Item_type"),  QStringLiteral("py"),
                   QStringLiteral("UserManage"), QStringLiteral("UserManageName"),
                   QStringLiteral("UserDate")};
    c.writtenColumns = {
        {QStringLiteral("Item_type_id")}, {QStringLiteral("Item_type")}, {QStringLiteral("py")}};
    c.usedBy = {{.table = QStringLiteral("fz_ch_checkBz"),
                 .columns = {QStringLiteral("item_type_id")},
                 .what = QStringLiteral("疾病")}};
    return c;
}

} // namespace dictionaries
