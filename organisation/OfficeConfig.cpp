/*
 * Builds the settings that turn the shared tree-and-grid window into the department list, and
 * numbers new departments. ManageOfficeConfig starts from AreaPersonList and then adds what is
 * read, searched, shown and written. Building the settings runs no query: the SQL is kept as text
 * and NextOfficeCode as a function to be called later with a connection.
 */
#include "organisation/OfficeConfig.h"

#include "organisation/UserConfig.h"
#include "shell/Mdl_Main.h"

namespace organisation {

QString NextOfficeCode(db::Connection& cn) {
    return shell::OfficeCode(
        shell::GetNextId(cn, QStringLiteral("fz_pb_Office_Max_Id"), QStringLiteral("Max_id")).toLongLong());
}

dictionaries::TreePanelConfig ManageOfficeConfig() {
    using namespace dictionaries;
    // The layout form is the window's own name, so this list shares no layout rows with the user
    // lists.
    TreePanelConfig c = AreaPersonList(QStringLiteral("Frm_ManageOffice"), QStringLiteral("科室管理"),
                                       QStringLiteral("Frm_ManageOffice"));
    c.printTitle = QStringLiteral("科室管理字典");

    // The list stops before FROM because the source is named apart: rows are read from the view,
    // which also gives the area's name, while deletes go to the table fz_pb_office.
    c.selectList =
        QStringLiteral("SELECT DISTINCT UserId, office_id, office_name, input_id, py, wb, "
                       "office_sort_id, office_sort_name, if_use, UserDate, UserManage, UserManageName");
    c.view = QStringLiteral("fz_pb_view_office_sort");
    c.baseTable = QStringLiteral("fz_pb_office");
    c.classColumn = QStringLiteral("office_sort_id");
    c.orderBy = QStringLiteral("office_sort_id, office_id");
    c.quickFields = {QStringLiteral("office_id"), QStringLiteral("office_name"), QStringLiteral("input_id"),
                     QStringLiteral("py")};
    // The dialog offers "无" first itself.
    c.queryFields = DictionaryQueryFields(QStringLiteral("office_id"), QStringLiteral("office_name"));

    FillText(c.fillColumns, {"userId", "office_sort_id", "office_sort_name", "office_id", "office_name",
                             "input_id", "py", "UserManage", "UserManageName", "UserDate"});
    c.classNameKey = QStringLiteral("office_sort_name");

    c.quickSql = QStringLiteral("SELECT office_name, office_id, input_id, py FROM fz_pb_office");
    c.quickWidths = QStringLiteral("3500;800;800;1400;");
    c.quickMaxLength = 12;
    c.quickNarrowsDropDown = true;

    c.plainNumberKeys = true;
    c.cancelFailed = QStringLiteral("失败！");
    c.uniqueFailed =
        QStringLiteral("存储失败！科室编码应唯一.\n\r请把重复的科室编码改成未用过的编码，再保存。");

    // A reference, so the assignments below fill the writes inside c, which is what gets returned.
    TreePanelWrites& w = c.writes;
    w.nameField = QStringLiteral("office_name");
    w.classField = QStringLiteral("office_sort_id");
    w.names.insert(w.classField, &services::listed::Area());
    // Deep area codes have 33 characters: a shorter cut would file the department nowhere.
    w.classLength = 33;
    w.codeField = QStringLiteral("office_id");
    w.nextCode = NextOfficeCode;
    // A new department's name is cut at 25, a stored one's at 50: a name of 30 characters loses
    // five when the row is new and stays whole when an existing row is edited.
    w.columns = PersonNameColumns(QStringLiteral("office_name"), 25);
    w.deleteTable = QStringLiteral("fz_pb_office");
    // Users, the item dictionaries and the departments' examination records name a department by its code.
    const auto named = [](const char* table, const char* column, const char* what) {
        // Table and column names are plain ASCII, so Latin-1 is enough; the description is Chinese
        // and would turn into garbage unless decoded as UTF-8.
        return services::RowUse{.table = QLatin1String(table),
                                .columns = {QLatin1String(column)},
                                .what = QString::fromUtf8(what)};
    };
    w.usedBy = {named("fz_pb_dr", "office_id", "用户"), named("fz_ch_CheckItem", "item_office", "检查项目"),
                named("fz_pb_itemmain", "item_office", "收费项目"),
                named("fz_ch_checkBz", "item_office", "疾病"),
                named("fz_ch_CheckKsTable", "Check_office_id", "科室检查记录")};
    // These two lines mean the examination records, the last entry of the list above. An entry
    // appended after it would take over the unit and the record mark.
    w.usedBy.last().unit = QStringLiteral("份");
    w.usedBy.last().record = true;
    return c;
}

} // namespace organisation
