/*
 * Builds the settings of the group list and opens a window on them. The settings start as a copy
 * of the user list's layout, and the fields in which groups differ are then overwritten one after
 * another. The window hands the finished settings to its base class, styles the department box and
 * loads last.
 */
#include "organisation/Frm_ManageGroup.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "organisation/UserConfig.h"

namespace organisation {

// AreaPersonList fills the whole structure first, so every assignment below is an override and has
// to stay after that call.
dictionaries::TreePanelConfig ManageGroupConfig() {
    using namespace dictionaries;
    // The user list's layout rows: a column set up here is set up there too.
    TreePanelConfig c = AreaPersonList(QStringLiteral("Frm_ManageGroup"), QStringLiteral("组权限管理"),
                                       QStringLiteral("Frm_ManageUser"));
    c.printTitle = c.caption;

    c.selectList = QStringLiteral("SELECT UserId, Group_id, Group_name, py, input_id, wb, if_use, UserDate, "
                                  "UserExponent, UserManage, UserManageName, Group_right");
    c.view = QStringLiteral("Fz_pb_ManageGroup");
    // The list is read from the same name it is saved to, and deleteTable below repeats that name
    // as a literal: a rename has to change both.
    c.baseTable = c.view;
    // Groups have no area: the tree filters nothing.
    c.classColumn = QString();
    c.classRoot = QString();
    c.classCodeKey = QStringLiteral("dr_sort_id");
    c.orderBy = QStringLiteral("Group_id");
    c.quickFields = {QStringLiteral("Group_id"), QStringLiteral("Group_name"), QStringLiteral("input_id"),
                     QStringLiteral("py")};

    // The user list's keys over the group's columns; area, department and stop mark show empty.
    FillText(c.fillColumns, {"userId", "dr_id", "dr_name", "input_id", "py", "UserExponent", "UserDate",
                             "UserManage", "UserManageName"});
    // Grid key first, source field second: a row whose Group_id is 12 shows 12 in the column
    // dr_id, which the layout shared with the user list expects. A field named here must also
    // stand in selectList.
    c.fillFields = {{QStringLiteral("userId"), QStringLiteral("UserId")},
                    {QStringLiteral("dr_id"), QStringLiteral("Group_id")},
                    {QStringLiteral("dr_name"), QStringLiteral("Group_name")}};

    c.lookups = {OfficeLookup()};
    const QStringList overlays{QStringLiteral("TxtOffice_Name"), QStringLiteral("Txtretail_unitA"),
                               QStringLiteral("Txtsmall_unitA")};
    c.overlays = overlays;
    c.overlaysHiddenOnScroll = overlays;
    c.overlayColumns = OfficeOverlayColumns(true);
    // Units: the text only, without a list.
    c.overlayColumns.append({.box = QStringLiteral("Txtretail_unitA"), .key = QStringLiteral("retail_unit")});
    c.overlayColumns.append({.box = QStringLiteral("Txtsmall_unitA"), .key = QStringLiteral("small_unit")});
    c.overlaySetsEditMaxLength = true;
    c.classNameKey = QStringLiteral("dr_sort_name");

    c.commandRow = true;
    c.searchBox = true;
    c.fullFill = true;
    c.typedMarks = true;
    c.uniqueFailed = UserCodeTaken();

    TreePanelWrites& w = c.writes;
    w.nameField = QStringLiteral("Group_name");
    w.codeField = QStringLiteral("Group_id");
    w.newCodeLength = 12;
    // The same pairs as fillFields turned round for saving, field first and grid key second; a key
    // changed in one list must change in the other.
    w.gridKeys = {{QStringLiteral("Group_id"), QStringLiteral("dr_id")},
                  {QStringLiteral("Group_name"), QStringLiteral("dr_name")}};
    // Group codes log nobody in: no administrator check, the two codes only keep themselves.
    w.keptCodes = {QStringLiteral("5830"), QStringLiteral("6385")};
    w.deleteSparesKeptCodes = true;
    w.columns = PersonNameColumns(QStringLiteral("Group_name"));
    // Appended after the shared name columns, because the assignment above replaces the whole
    // list.
    w.columns.append({QStringLiteral("UserExponent"), SaveColumn::Text, 50, SaveColumn::Text, 50});
    w.deleteTable = QStringLiteral("Fz_pb_ManageGroup");
    return c;
}

Frm_ManageGroup::Frm_ManageGroup(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(ManageGroupConfig(), host, traits, parent) {
    // The box is made by the base class from the overlay names and found by object name; without
    // such a box the styling is skipped and the window still loads.
    if (auto* box = findChild<controls::KXComboBoxGridA*>(QStringLiteral("TxtOffice_Name"))) {
        box->setListRows(10);
        box->setGotFocusBackColor(0xFFFFC0);
        box->setLostFocusBackColor(0xFFFFFF);
    }
    Load();
}

} // namespace organisation
