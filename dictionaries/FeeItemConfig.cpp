/*
 * Builds the values that set up the fee item dictionary in the tree-and-panel window.
 * FeeItemDictionaryConfig fills one TreePanelConfig with the list, grid columns, lookup lists and
 * overlays, and takes its save and delete rules from FeeItemWrites. Nothing is queried here: the
 * SQL is only text handed on in the result, and each call builds its values anew. The parts refer
 * to each other by column keys and control names written as strings, so a renamed key or control
 * must be changed wherever it appears.
 */
#include "dictionaries/FeeItemConfig.h"

#include "services/ListedCode.h"
#include "services/LookupLists.h"

namespace dictionaries {

TreePanelWrites FeeItemWrites() {
    TreePanelWrites w;
    // Comes first because uniqueRefused below reads the two code lengths from w, and this function
    // sets neither of them itself.
    ItemDictionaryWrites(w, QStringLiteral("fz_pb_itemmain"));
    using S = SaveColumn;
    // Each entry gives a kind and a length twice, for new and for changed rows. Only user_id
    // differs between the two: NumberText in the first pair, Text in the second. Price and Check
    // entries carry 0, having no text length. item_type is saved beside its code item_type_id, so
    // the two must change together, while a department is saved by code alone.
    w.columns = {
        {QStringLiteral("user_id"), S::NumberText, 6, S::Text, 6},
        {QStringLiteral("item_name"), S::Text, 50, S::Text, 50},
        {QStringLiteral("custom_id"), S::Text, 12, S::Text, 12},
        {QStringLiteral("py"), S::Text, 20, S::Text, 20},
        {QStringLiteral("item_office"), S::Text, 12, S::Text, 12},
        {QStringLiteral("item_spec"), S::Text, 50, S::Text, 50},
        {QStringLiteral("item_type_id"), S::Text, 2, S::Text, 2},
        {QStringLiteral("item_type"), S::Text, 20, S::Text, 20},
        {QStringLiteral("retail_unit"), S::Text, 6, S::Text, 6},
        {QStringLiteral("buy_price"), S::Price, 0, S::Price, 0},
        {QStringLiteral("trade_price"), S::Price, 0, S::Price, 0},
        {QStringLiteral("retail_price"), S::Price, 0, S::Price, 0},
        {QStringLiteral("Recipe_med"), S::Check, 0, S::Check, 0},
        {QStringLiteral("Log_out"), S::Check, 0, S::Check, 0},
        {QStringLiteral("Item_memo"), S::Text, 50, S::Text, 50},
    };
    // Built from the code lengths as they stand here, so a change to either belongs above this
    // line, or the refusal would be worded with the old ones.
    w.uniqueRefused = ItemCodeRefused(QStringLiteral("fz_pb_itemmain"), QStringLiteral("收费项目"),
                                      w.newCodeLength, w.changedCodeLength, QStringLiteral("1"));
    // A fee item names its check type and its department by their codes.
    w.names.insert(QStringLiteral("item_type_id"), &services::listed::ItemType());
    // The map keeps an address, so the object Office() refers to must outlive every copy of these
    // writes.
    w.names.insert(QStringLiteral("item_office"), &services::listed::Office());
    // Pairs a code column with the grid column that shows its name. The item_office column here
    // holds the department's code itself, so no gridKeys entry is needed as it is for diseases.
    w.shownKeys = {{QStringLiteral("class_id"), QStringLiteral("class_name")},
                   {QStringLiteral("item_office"), QStringLiteral("office_name")},
                   {QStringLiteral("item_type_id"), QStringLiteral("item_type")}};
    // Packages and orders hold a fee item as their line, examination items name theirs, all by its code.
    w.usedBy = {{.table = QStringLiteral("fz_pb_itemSpec_ledger"),
                 .columns = {QStringLiteral("item_id")},
                 .what = QStringLiteral("体检套餐"),
                 .countBy = QStringLiteral("Spec_id")},
                OrderLineUses(QStringLiteral("item_id")),
                {.table = QStringLiteral("fz_ch_CheckItem"),
                 .columns = {QStringLiteral("item_type_id")},
                 .what = QStringLiteral("检查项目")}};
    return w;
}

TreePanelConfig FeeItemDictionaryConfig() {
    TreePanelConfig c;
    c.windowName = QStringLiteral("Frm_itemZD");
    c.openMaximised = false;
    c.caption = QStringLiteral("收费项目字典");
    c.printTitle = QStringLiteral("收费项目字典");
    // Differs from windowName in case (zd, not ZD), so neither should be derived from the other.
    c.layoutForm = QStringLiteral("Frm_itemzd");
    c.layoutGrid = QStringLiteral("GridItem");

    // item_office is named twice, as the list always did; a field is found by its first occurrence.
    c.selectList = QStringLiteral(
        "SELECT UserId, class_id, class_name, item_sort_id, item_sort_name, user_id, item_id, item_name, py, "
        "custom_id, log_out, item_office, office_name, offer_usage, item_spec, item_type_id, item_type, "
        "poison_name, medicine_name, once_dosage, recipe_type, item_office, big_unit, retail_unit, "
        "buy_price, "
        "trade_price, retail_price, retail_base, small_unit, dr_unit, put_flag, medicare_use, Recipe_med, "
        "Item_memo, Reg_date, Reg_oper, Reg_operName, Up_date, Up_oper, Up_operName");
    // Rows are read from the view but saved to the base table. That is how class_name and
    // office_name can be shown although FeeItemWrites saves neither. The table name must match the
    // one given there.
    c.view = QStringLiteral("fz_pb_itemmain_view_itemmainZD");
    c.baseTable = QStringLiteral("fz_pb_itemmain");
    c.classColumn = QStringLiteral("CLASS_ID");
    // Within a class user_id decides the order; two items with the same user_id then follow their
    // item_id.
    c.orderBy = QStringLiteral("class_id, user_id, item_id");
    c.quickFields = {QStringLiteral("item_id"), QStringLiteral("item_name"), QStringLiteral("custom_id"),
                     QStringLiteral("py")};
    // These are the item's own code and name, where the disease dictionary passes its
    // department's.
    c.queryFields = DictionaryQueryFields(QStringLiteral("item_id"), QStringLiteral("item_name"));

    using F = FillColumn;
    // Each key is also the name of a field in selectList, so no fillFields mapping is needed.
    // userId and user_id are two separate columns despite their likeness.
    FillText(c.fillColumns, {"userId", "class_id", "class_name", "user_id", "item_id", "item_name",
                             "custom_id", "py", "item_office", "office_name", "item_spec", "item_type_id",
                             "item_type", "retail_unit", "buy_price", "trade_price", "retail_price"});
    c.fillColumns.append({QStringLiteral("Recipe_med"), F::Flag});
    c.fillColumns.append({QStringLiteral("Log_out"), F::CheckState});
    FillMemoAndStamps(c.fillColumns);

    const QString widths = QStringLiteral("800;600;500;");
    // Kept in a local because its text and its parameters go into the same lookup entry and must
    // stay together.
    const services::ListStatement offices = services::ExaminationDepartments(false);
    // Each list serves two controls; the one whose name ends in A is the overlay named again in
    // overlayColumns and overlays.
    c.lookups = {
        {offices.sql,
         {QStringLiteral("TxtItem_office"), QStringLiteral("Txtitem_officeA")},
         widths,
         50,
         offices.params},
        {LookupListSql(QStringLiteral("Item_type"), QStringLiteral("Item_type_id"),
                       QStringLiteral("fz_pb_itemtype"), QStringLiteral("Item_type_id")),
         {QStringLiteral("Txtitem_type"), QStringLiteral("Txtitem_typeA")},
         widths,
         20},
        {LookupListSql(QStringLiteral("Item_type"), QStringLiteral("Item_type_id"),
                       QStringLiteral("fz_pb_itemsp"), QStringLiteral("Item_type_id")),
         {QStringLiteral("Txtitem_Spec"), QStringLiteral("Txtitem_SpecA")},
         widths,
         20},
        {LookupListSql(QStringLiteral("package_name"), QStringLiteral("package_id"),
                       QStringLiteral("fz_pb_package"), QStringLiteral("package_id")),
         {QStringLiteral("Txtretail_unit"), QStringLiteral("Txtretail_unitA")},
         widths,
         6},
        {LookupListSql(QStringLiteral("package_name"), QStringLiteral("package_id"),
                       QStringLiteral("fz_pb_package"), QStringLiteral("package_id")),
         {QStringLiteral("Txtsmall_unit"), QStringLiteral("Txtsmall_unitA")},
         widths,
         6},
    };
    // Log_out runs against its name: 1 is 使 用 (in use) and 0 is 注 销 (cancelled), which is why
    // inUseKey below can name this column.
    c.fixedLists = {
        {QStringLiteral("TxtRecipe_med"),
         {{QStringLiteral("是餐前"), QStringLiteral("1")}, {QStringLiteral("非餐前"), QStringLiteral("0")}},
         QStringLiteral("1800;600;")},
        {QStringLiteral("TxtLog_out"),
         {{QStringLiteral("使 用"), QStringLiteral("1")}, {QStringLiteral("注 销"), QStringLiteral("0")}},
         QStringLiteral("1800;600;")},
    };
    c.formattedColumns = {QStringLiteral("trade_price"), QStringLiteral("retail_price"),
                          QStringLiteral("buy_price")};
    // Groups thousands and shows at most four decimals without padding zeros: 1234.5 becomes
    // 1,234.5.
    c.numberFormat = QStringLiteral("#,###.####");

    c.quickSql = QStringLiteral("SELECT item_name AS 名称, item_id AS 编码, py AS 拼音码, custom_id AS 简码 "
                                "FROM fz_pb_itemmain_view_itemmainZD ORDER BY item_id");
    // One width for each column of quickSql, in its order: 3500 for the name, 800 for the code,
    // 800 for py, 1400 for custom_id. A column added there needs its width here.
    c.quickWidths = QStringLiteral("3500;800;800;1400;");
    c.quickMaxLength = 12;

    // Replaces the whole writes member, so any single write setting for this window has to come
    // after it or go into FeeItemWrites.
    c.writes = FeeItemWrites();

    // Each entry names the overlay, the column it shows and the column for the code. A department
    // appears in office_name with its code in item_office; a specification or unit has no code
    // column, as its text is the value itself.
    c.overlayColumns = {
        {QStringLiteral("Txtitem_officeA"), QStringLiteral("office_name"), QStringLiteral("item_office")},
        {QStringLiteral("Txtitem_SpecA"), QStringLiteral("item_spec"), {}},
        {QStringLiteral("Txtitem_typeA"), QStringLiteral("item_type"), QStringLiteral("item_type_id")},
        {QStringLiteral("Txtretail_unitA"), QStringLiteral("retail_unit"), {}},
        {QStringLiteral("Txtsmall_unitA"), QStringLiteral("small_unit"), {}},
    };
    c.classNameKey = QStringLiteral("class_name");
    c.inUseKey = QStringLiteral("Log_out");
    c.pyKey = QStringLiteral("py");

    // A further overlay needs its name here, its list in lookups and its column in overlayColumns,
    // all spelled alike.
    c.overlays = {QStringLiteral("Txtitem_officeA"), QStringLiteral("Txtitem_SpecA"),
                  QStringLiteral("Txtitem_typeA"), QStringLiteral("Txtretail_unitA"),
                  QStringLiteral("Txtsmall_unitA")};
    // The application overlay hides itself when it loses the focus.
    c.overlaysHiddenOnScroll = {QStringLiteral("Txtitem_officeA"), QStringLiteral("Txtitem_typeA"),
                                QStringLiteral("Txtretail_unitA"), QStringLiteral("Txtsmall_unitA")};
    return c;
}

} // namespace dictionaries
