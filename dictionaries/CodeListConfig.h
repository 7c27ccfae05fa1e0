#pragma once

#include "services/BatchSave.h"
#include "services/ListedCode.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dictionaries {

// What one code-list window is: its names, its table and the columns the list, the lookup, the row writer
// and the save use. The window and its rules are the same for every member; a member is this value plus its
// layout rows. A window whose grid is edited through the grid controller (CodeListWindowB) takes the same
// value: its members differ in their key (UserId or SysId), number columns and audit column names.
struct CodeListConfig {
    // A field of the query dialog after the standard ones (or in their place, see queryFields). A "Combo"
    // field is typed into the builder's drop-down box comboN, which offers the texts of comboStr.
    struct QueryField {
        QString label;
        QString name;
        QString type = QStringLiteral("C");
        QString comboN{};
        QString comboStr{};
    };
    // A column the save writes from the grid cell keyed by its name.
    struct WrittenColumn {
        enum Rule {
            CutText, // the cell text cut to the column's length
            Number,  // the number the whole cell text begins with (empty reads as 0)
            // The number the cut text begins with (empty reads as 0) held to its NUMERIC(18, scale) column: a
            // text without a number, a price below zero or one beyond the column refuses the save, naming
            // the row by its code and the column by `caption`
            Amount,
            Whole, // the cell text as typed: the table refuses what it cannot hold
            // The number the whole cell text begins with, written as plain decimal text (15 significant
            // digits), that text cut to the column's length and stored as the number it holds
            NumberCut,
        };
        QString name;
        Rule rule = CutText;
        int scale = 4;
        QString caption = {}; // as the grid shows the column
    };
    // A table whose rows refer to a row of this list by its code: a changed code is carried into them and
    // deleting the row deletes them, in the save's and the delete's transaction.
    using CodeReference = services::CodeReference;

    QString windowName; // the Frm_ name the window manager opens
    QString caption;
    QString layoutKey;         // FrmName of the layout rows; empty: the window name
    QString menuItem;          // the main window's item that opens the window
    bool openMaximised = true; // the window shows maximised in the main window when it loads

    QString table;
    QString keyColumn = QStringLiteral("UserId");
    QString keyGridKey = QStringLiteral("userId");
    QString codeColumn = QStringLiteral("a_id");
    QString nameColumn = QStringLiteral("a_name");
    QString shortCodeColumn = QStringLiteral("input_id");
    QString pinyinColumn = QStringLiteral("py");

    QStringList listColumns;   // the list's select list, the key first
    QString orderColumn;       // empty: the code column
    QStringList lookupColumns; // the lookup box's rows: name, code, short code, pinyin
    QList<QueryField> extraQueryFields;
    QStringList rowFields; // what the row writer shows, each in the column keyed by its name; Null as ""
    QList<WrittenColumn> writtenColumns; // the code column first
    bool writeAudit = true;
    bool newRowNeedsCode = true; // false: a new row without a code is stored as well
    QList<CodeReference> codeReferences;
    // The rows of other tables that find a row of this list by its code: a row they use is not deleted.
    QList<services::RowUse> usedBy;
    // A written column whose value names a row of another list, with the written column showing its name
    // (none: the code alone names the pick): a value a new row takes or a stored row changes to must be
    // listed when it is written (services::HoldListed).
    struct NamedColumn {
        QString column;
        const services::Listed* list = nullptr;
        QString shownBy = {};
    };
    QList<NamedColumn> namedColumns;
    // Other tables find a row of this list by its code: a save that would give a second row a code already
    // used is refused, naming the code. Rows that shared a code before keep it while it is not changed.
    bool uniqueCode = false;
    // What one row is to the user ("体检套餐") where a unique key of the table keeps the codes apart: a save
    // the key refuses is told naming the code and the row that holds it. Empty: as the engine tells it.
    QString codeNoun;
    QString printTitle; // the print's fixed title; empty: the caption
    // false: the print leaves its row texts at the report's default, wrapping a long value within the row
    bool printSingleLine = true;
    QStringList auditColumns{QStringLiteral("UserManage"), QStringLiteral("UserManageName"),
                             QStringLiteral("UserDate")}; // user code, user name, time

    // Where a member's list, lookup, audit or edit command differ from the first code lists. An empty
    // audit column above is one the member does not keep.
    bool distinct = true;     // the list's SELECT is DISTINCT
    QStringList orderColumns; // the list's order; empty: OrderColumn() alone
    bool ordered = true;      // false: the list has no ORDER BY and comes as the server gives its rows
    // The query dialog's fields in place of 编码, 名称, 数字码, 拼音码 and extraQueryFields; empty: those.
    QList<QueryField> queryFields;
    QStringList lookupOrder; // the lookup list's order; empty: as the table gives its rows
    QString listSource;      // a view the list reads, written back to `table` by the key; empty: the table
    QString editErrorPhrase = QStringLiteral("错误！"); // the edit command's error box

    QString LayoutKey() const { return layoutKey.isEmpty() ? windowName : layoutKey; }
    QString OrderColumn() const { return orderColumn.isEmpty() ? codeColumn : orderColumn; }
    QStringList ListOrder() const {
        return orderColumns.isEmpty() ? QStringList{OrderColumn()} : orderColumns;
    }
    QString ListSource() const { return listSource.isEmpty() ? table : listSource; }
};

// The two registration code lists: 体检类型 in fz_Pb_CheckType and 收费类型 in fz_pb_InvoiceType.
CodeListConfig CheckTypeConfig();
CodeListConfig InvoiceTypeConfig();
// The sexes in fz_Pb_CheckSex (key UserId) and the marital statuses in fz_pb_check_marital (key SysId, audit
// columns Manage_id, Manage_Name and CreateDate), each with its order number.
CodeListConfig CheckSexConfig();
CodeListConfig MaritalConfig();
// The examination packages in fz_pb_itemSpec ("体检套餐字典"): code, name, pinyin, price and remark; the
// package lines follow a changed code and go with a deleted package.
CodeListConfig ItemSpecConfig();
// The result code lists: inquiry symptoms (fz_ch_zdcheck_status) and occupational hazards
// (fz_ch_zdcheck_hazardous), alike but for their names; conclusion values (fz_ch_checktable_checkvalue,
// listed through a view that adds the user's name); the units of item values (fz_ch_valueUnit).
CodeListConfig CheckStatusConfig();
CodeListConfig HazardousConfig();
CodeListConfig CheckValueConfig();
CodeListConfig ValueUnitConfig();
// The code lists of the fee items: 检查类型 in fz_pb_itemtype (with who saved each row last, its print
// wrapping long texts), 检查申请字典 in fz_pb_itemsp (with a remark) and 提示信息 in fz_pb_package.
CodeListConfig ItemTypeConfig();
CodeListConfig ItemSpConfig();
CodeListConfig ItemInfoConfig();
// The settlement modes of client organisations in fz_pb_BalanceType.
CodeListConfig BalanceTypeConfig();
// The client organisations in fz_pb_client with all their columns, in the server's order; the persons and
// the two free numbers are stored as numbers. The kinds of client organisation in fz_pb_UnitProperty.
CodeListConfig ClientConfig();
CodeListConfig UnitPropertyConfig();
// The manufacturers (fz_pb_factory) and suppliers (fz_pb_supply): code, name, short codes, telephone, fax,
// contact, address and remark, in the server's order, no audit; nothing in the menu opens them.
CodeListConfig FactoryConfig();
CodeListConfig SupplyConfig();

} // namespace dictionaries
