/*
 * Builds the settings of the user and staff lists and the check that guards administrators' rows
 * when those lists are saved. The settings are layered: AreaPersonList gives the area tree,
 * ManageUserConfig adds the users' columns and writes, and ManageWorkmanConfig takes the older
 * variant of that and replaces its view and titles. AdministratorCheck returns one callback that
 * must be called before the writes and again after them, since the second call compares the rows
 * with the snapshot of the first. The area editor is a single setting shared by the whole process.
 */
#include "organisation/UserConfig.h"

#include "organisation/Frm_ManageOfficeClass.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"

#include <QHash>
#include <memory>

namespace organisation {

namespace {

// The static is created on the first call, so the default is in place whenever the setter or
// getter is first used, whatever the start-up order of other code. Both work on this one object.
AreaEditor& areaEditor() {
    static AreaEditor editor = OpenAreaEditor;
    return editor;
}

// The administrators' rows as they stand: code → what a change of matters, and how many can log in.
struct AdminRows {
    // Keyed by the trimmed dr_id. Each list has the fixed field order of readAdmins and ends with
    // "1" or "0" for whether a password is set, so two snapshots can be compared directly.
    QHash<QString, QStringList> rows;
    // Counts the rows that are not stopped and have a password; a row can be in the snapshot
    // without being counted here.
    int ableToLogIn = 0;
};

// Reads the rows with one query that has a placeholder for each code: three codes give "IN
// (?,?,?)" with three bound values. A code that no user holds simply has no entry in the result.
AdminRows readAdmins(db::Connection& cn, const QStringList& codes) {
    AdminRows out;
    // Without codes the query would end in "IN ()", which is not valid SQL. The empty result makes
    // both snapshots equal, with a count of 0, so the check refuses nothing.
    if (codes.isEmpty()) return out;
    QStringList marks;
    QVariantList values;
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        values << c;
    }
    db::Recordset rs;
    rs.Open(
        cn,
        QStringLiteral("SELECT dr_id, dr_name, dr_sort_id, office_id, input_id, py, if_use, UserExponent, "
                       "password FROM fz_pb_dr WHERE dr_id IN (%1)")
            .arg(marks.join(QLatin1Char(','))),
        values);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        for (const char* f :
             {"dr_name", "dr_sort_id", "office_id", "input_id", "py", "if_use", "UserExponent"})
            fields << rs.Text(QLatin1String(f)).trimmed();
        // Only the presence of a password enters the snapshot. Setting a first password or
        // clearing one changes the row; replacing one password by another does not.
        const bool hasPassword = !rs.Text(QStringLiteral("password")).trimmed().isEmpty();
        fields << (hasPassword ? QStringLiteral("1") : QStringLiteral("0"));
        out.rows.insert(rs.Text(QStringLiteral("dr_id")).trimmed(), fields);
        // Despite its name, if_use is the stop mark: "1" means stopped, and any other value leaves
        // the user able to log in, provided there is a password.
        if (rs.Text(QStringLiteral("if_use")).trimmed() != u"1" && hasPassword) ++out.ableToLogIn;
    }
    return out;
}

} // namespace

void SetAreaEditor(AreaEditor editor) {
    areaEditor() = std::move(editor);
}

const AreaEditor& CurrentAreaEditor() {
    return areaEditor();
}

// The box name TxtOffice_Name ties this list to OfficeOverlayColumns and to the overlays set in
// ManageUserConfig; the text must stay the same in all of them.
dictionaries::LookupList OfficeLookup() {
    return {QStringLiteral("SELECT office_name AS 名称, office_id AS 编码, py AS 拼音码, input_id AS 简码, "
                           "office_sort_id FROM fz_pb_office ORDER BY office_id"),
            {QStringLiteral("TxtOffice_Name")},
            QStringLiteral("800;600;500;"),
            50};
}

QList<dictionaries::OverlayColumn> OfficeOverlayColumns(bool emptyPickEmptiesCode) {
    // A typed text finds the first department holding it; opened over the code, the box still writes the
    // name and the code.
    QList<dictionaries::OverlayColumn> columns;
    for (const char* key : {"office_name", "office_id"})
        columns.append({.box = QStringLiteral("TxtOffice_Name"),
                        .key = QLatin1String(key),
                        .codeKey = QStringLiteral("office_id"),
                        .emptyPickEmptiesCode = emptyPickEmptiesCode,
                        .typedFindsRow = true});
    return columns;
}

QString UserCodeTaken() {
    return QStringLiteral("存储失败！用户代码应唯一.\n\r请把重复的代码改成未用过的代码，再保存。");
}

QString RefusedText() {
    return QStringLiteral("您没有权限执行!\t\r请与管理员联系!");
}

std::function<void(db::Connection&, bool)> AdministratorCheck(std::function<QString()> currentUser) {
    // Shared ownership keeps the snapshot alive between the two calls and lets copies of the
    // callback work on the same one. Every call before the writes overwrites it, so the two calls
    // of one save must not be mixed with those of another.
    auto before = std::make_shared<AdminRows>();
    return [before, currentUser = std::move(currentUser)](db::Connection& cn, bool after) {
        // The codes are read afresh on both calls, and the rows with them, so the second call sees
        // what the writes have done on this connection.
        const QStringList codes = shell::AdministratorCodes(cn);
        const AdminRows now = readAdmins(cn, codes);
        if (!after) {
            *before = now;
            return;
        }
        const bool administrator = codes.contains(currentUser().trimmed());
        // A row that appears (a user was given an administrator code), vanishes (deleted or given
        // another code) or differs in one field makes the snapshots unequal. For example, a new
        // pinyin for an administrator is refused when the writer is not one.
        if (!administrator && now.rows != before->rows) throw dictionaries::Refused{RefusedText()};
        // Binds administrators too: going from one able to log in to none is refused. Where the
        // count was already 0 the write passes, so users can still be edited before the first
        // administrator has a password.
        if (before->ableToLogIn > 0 && now.ableToLogIn == 0) throw dictionaries::Refused{RefusedText()};
    };
}

// Sets only what the department, user and staff lists share. The caller still has to supply the
// select list, view, tables, columns and the rest of the writes.
dictionaries::TreePanelConfig AreaPersonList(const QString& windowName, const QString& caption,
                                             const QString& layoutForm) {
    dictionaries::TreePanelConfig c;
    c.windowName = windowName;
    c.caption = caption;
    c.layoutForm = layoutForm;
    c.layoutGrid = QStringLiteral("GridData");
    c.treeCaption = QStringLiteral("区域类(F4)");
    // The aliases item_id, item_name and item_type give the area columns the same names that the
    // user and right trees use in their queries.
    c.treeSql = QStringLiteral("SELECT UserId, office_sort_id AS item_id, office_sort_name AS item_name, "
                               "office_sort_top_id AS item_type, py, wb FROM fz_pb_office_sort ORDER BY "
                               "office_sort_top_id, office_sort_id");
    // The editor is looked up when the caption is used, not captured here, so a later
    // SetAreaEditor also reaches windows already open. The test matters because calling an empty
    // std::function throws.
    c.classEditor = [](QWidget* window, const QString& code) {
        if (const AreaEditor& editor = CurrentAreaEditor()) editor(window, code);
    };
    c.nodeClassName = dictionaries::NodeAreaName;
    c.nodeClickFiltersOnlyBrowsing = true;
    c.deleteAsksWithoutSelection = true;
    c.prefillMarks = false;
    c.hasPanel = false;
    c.browseEnterWalks = true;
    c.pyKey = QStringLiteral("py");
    c.plainRowNumber = true;
    c.writes.keyField = QStringLiteral("UserId");
    dictionaries::StampUserManage(c.writes);
    return c;
}

QList<dictionaries::SaveColumn> PersonNameColumns(const QString& name, int newNameLength) {
    using S = dictionaries::SaveColumn;
    // Each entry gives the kind and length for a new row first, then those for a stored row. Only
    // the name can differ between the two.
    return {{name, S::Text, newNameLength, S::Text, 50},
            {QStringLiteral("input_id"), S::Text, 12, S::Text, 12},
            {QStringLiteral("py"), S::Text, 20, S::Text, 20}};
}

dictionaries::TreePanelConfig ManageUserConfig(bool older) {
    using namespace dictionaries;
    // The older list reads and writes the user list's layout rows.
    TreePanelConfig c =
        AreaPersonList(older ? QStringLiteral("Frm_ManageUserA") : QStringLiteral("Frm_ManageUser"),
                       older ? QStringLiteral("单位员工管理") : QStringLiteral("用户管理"),
                       QStringLiteral("Frm_ManageUser"));
    c.printTitle = QStringLiteral("用户管理字典");

    // The password never leaves the server through this list.
    c.selectList = QStringLiteral(
        "SELECT UserId, dr_id, dr_name, office_id, office_name, py, input_id, wb, dr_no, back_dr_no, "
        "dr_sort_id, dr_sort_name, dr_tech_level_id, dr_tech_level_name, if_poison_right, if_use, dr_right, "
        "UserDate, UserExponent, UserManage, UserManageName");
    c.view = QStringLiteral("fz_pb_view_dr_sort");
    c.baseTable = QStringLiteral("fz_pb_dr");
    c.classColumn = QStringLiteral("dr_sort_id");
    c.classRoot = QString();
    c.orderBy = QStringLiteral("dr_sort_id, dr_id");
    c.quickFields = {QStringLiteral("dr_id"), QStringLiteral("dr_name"), QStringLiteral("input_id"),
                     QStringLiteral("py")};
    c.queryFields = DictionaryQueryFields(
        QStringLiteral("dr_id"), QStringLiteral("dr_name"),
        {{QStringLiteral("科室编码"), QStringLiteral("office_id"), QStringLiteral("C")},
         {QStringLiteral("科室名称"), QStringLiteral("office_name"), QStringLiteral("C")}});

    FillText(c.fillColumns, {"userId", "dr_id", "dr_name", "dr_sort_id", "dr_sort_name", "input_id", "py",
                             "office_id", "office_name"});
    // The stop mark needs this tick box and the matching save column further down. Both hang on
    // the same condition; with only one of them, the mark would be shown but not saved, or saved
    // without being shown.
    if (!older) c.fillColumns.append({QStringLiteral("if_use"), FillColumn::CheckBox});
    FillText(c.fillColumns, {"UserExponent", "UserDate", "UserManage", "UserManageName"});

    c.lookups = {OfficeLookup()};
    c.overlays = {QStringLiteral("TxtOffice_Name")};
    c.overlaysHiddenOnScroll = {QStringLiteral("TxtOffice_Name")};
    c.overlayColumns = OfficeOverlayColumns(older);
    c.classNameKey = QStringLiteral("dr_sort_name");

    c.quickSql = QStringLiteral("SELECT dr_name, dr_id, input_id, py FROM fz_pb_view_dr_sort");
    c.quickWidths = QStringLiteral("3500;800;800;1400;");
    c.quickMaxLength = 12;
    c.quickNarrowsDropDown = true;

    c.uniqueFailed = UserCodeTaken();

    TreePanelWrites& w = c.writes;
    w.nameField = QStringLiteral("dr_name");
    w.classField = QStringLiteral("dr_sort_id");
    // A user or staff member is filed under an area and belongs to a department, both named by code.
    w.names.insert(w.classField, &services::listed::Area());
    w.names.insert(QStringLiteral("office_id"), &services::listed::Office());
    // The same length as in the department list, for the same area codes; a shorter cut would
    // break the filing of users in deep areas.
    w.classLength = 33;
    w.codeField = QStringLiteral("dr_id");
    w.newCodeLength = 12;
    w.keptCodes = {QStringLiteral("5830"), QStringLiteral("6385")};
    using S = SaveColumn;
    w.columns = PersonNameColumns(QStringLiteral("dr_name"));
    if (!older) w.columns.append({QStringLiteral("if_use"), S::Check, 0, S::Check, 0});
    w.columns.append({QStringLiteral("office_id"), S::Text, 50, S::Text, 50});
    // A note of 40 characters is kept whole by the user list, but the older list, and the staff
    // list built on it, cut it to 25 when they write it.
    const int exponent = older ? 25 : 50;
    w.columns.append({QStringLiteral("UserExponent"), S::Text, exponent, S::Text, exponent});
    w.deleteTable = QStringLiteral("fz_pb_dr");
    // A user's rights follow a changed code and go with the user.
    w.codeReferences = {{.table = QStringLiteral("fz_pb_dr_Right"),
                         .column = QStringLiteral("dr_id"),
                         .key = QStringLiteral("UserId"),
                         .uniqueWith = QStringLiteral("ItemNo")}};
    // The orders and receipts credited to a salesman, and the clients that name one, keep the row (and its
    // code) while they name it.
    const auto credited = [](const QString& table, const QString& what, const QString& unit,
                             const QString& kind) {
        // Orders and receipts both name the salesman in DeliverymanId, so only the table and the
        // wording vary. Clients use the column BagmanId and are not marked as records, which is
        // why their entry is written out below.
        return services::RowUse{.table = table,
                                .columns = {QStringLiteral("DeliverymanId")},
                                .what = what,
                                .unit = unit,
                                .record = true,
                                .kind = kind};
    };
    w.usedBy = {credited(QStringLiteral("fz_med_out"), QStringLiteral("体检单"), QStringLiteral("张"),
                         QStringLiteral("体检记录")),
                credited(QStringLiteral("fz_ao_invoice"), QStringLiteral("收费票据"), QStringLiteral("张"),
                         QStringLiteral("收费记录")),
                {.table = QStringLiteral("fz_pb_client"),
                 .columns = {QStringLiteral("BagmanId")},
                 .what = QStringLiteral("客户单位")}};
    // Each configuration built gets its own check with its own snapshot. The staff list inherits
    // it, so staff edits are held to the same administrator rules as user edits.
    w.check = AdministratorCheck([] { return shell::App().SysManId; });
    // No user is kept for the rows stamped with who registered, charged or changed them (Reg_oper, Up_oper,
    // Manage_Id, payout_oper_id): a stamp records who did something and stays as written when the user
    // goes.
    return c;
}

// Starts from the older user list, so a change to that branch of ManageUserConfig reaches this
// window too, except for the fields replaced here.
dictionaries::TreePanelConfig ManageWorkmanConfig() {
    dictionaries::TreePanelConfig c = ManageUserConfig(true);
    c.windowName = QStringLiteral("Frm_ManageWorkman");
    c.caption = QStringLiteral("单位员工管理");
    // Needed because the older list uses the layout rows of Frm_ManageUser; without it, the staff
    // window would share them.
    c.layoutForm = QStringLiteral("Frm_ManageWorkman");
    // Staff rows are login rows: the same writes and checks, read through the staff view.
    c.view = QStringLiteral("fz_wo_view_zdworkman_sort");
    // Must follow the view set above: left on the users' view, the quick search could offer people
    // whom the staff list does not contain.
    c.quickSql = QStringLiteral("SELECT dr_name, dr_id, input_id, py FROM fz_wo_view_zdworkman_sort");
    c.plainRowNumber = false;
    c.captionLabel = QStringLiteral("药简码查询(F5)");
    return c;
}

} // namespace organisation
