#pragma once

#include "platform/db/Condition.h"
#include "platform/db/Dialect.h"
#include "platform/db/Filter.h"
#include "services/BatchSave.h"
#include "services/ListedCode.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <optional>

namespace db {
class Connection;
}

namespace dictionaries {

// One lookup list of a tree-and-panel window: its statement (名称 and 编码 first), the boxes that show it
// (panel box and grid overlay), their drop-down column widths and length.
struct LookupList {
    QString sql;
    QStringList boxes;
    QString widths;
    int maxLength = 0;
    QVariantList params = {}; // the values sql binds
};

// A list of fixed entries (名称, 编码) for one box.
struct FixedList {
    QString box;
    QList<QPair<QString, QString>> rows;
    QString widths;
};

// How the row filler writes one column, found by its key (the field of the same name).
struct FillColumn {
    enum Kind {
        Text,       // the field's text, "" for Null
        Flag,       // "1" when the field is the number 1, else "0"
        CheckState, // no text: the cell's check box ticked when the field is 1, else cleared
        CheckBox,   // no text: every row shows a box, ticked when the field is 1, else unticked
    };
    QString key;
    Kind kind = Text;
};

// A lookup overlay of the grid: opened on the column `key`, it writes its text there and, where codeKey is
// given, the code that text stands for (the row picked, else the listed row of that name) into that column.
struct OverlayColumn {
    QString box;
    QString key;
    QString codeKey;
    // Only a row chosen from the list counts: typing writes no cell and narrows nothing, and the focus
    // leaves the list's filter alone.
    bool chooseOnly = false;
    // A pick whose text is empty writes an empty code; false: the picked row's code, also for a row without
    // a name.
    bool emptyPickEmptiesCode = true;
    // Typing searches: the code of the first listed row whose 名称, 编码, 简码 or 拼音码 holds the text (a
    // text no row holds: none), and a text of blanks goes into its cell alone, the code and the row's mark
    // staying. False: the code of the listed row whose 名称 is the text.
    bool typedFindsRow = false;
};

// One field the query dialog offers.
struct QueryField {
    QString label, name, type;
};

// How the batch save forms one field from the grid cell under the same key.
struct SaveColumn {
    enum Kind {
        Skip,       // not written
        Text,       // the first `length` characters (0: all)
        Number,     // the number at the start of the first `length` characters (0: all), 0 without one
        NumberText, // as Number, written as the number's text (a text column)
        Check,      // the check state the grid reports: 1 ticked, 2 unticked, 0 no box
        Bound,      // a range bound: "" for blanks, else the leading number as "0.####"; no number fails
        Tick,       // 1 when the box shows ticked, else 0
        // A list price: the number the cell begins with (blank: 0) held to its NUMERIC(18, 4) column, as
        // decimal text; a cell without a number, below zero or beyond the column fails naming the cell
        Price,
    };
    QString field; // the record set field and the grid column key
    Kind newKind = Text;
    int newLength = 0;
    Kind changedKind = Text;
    int changedLength = 0;
};

// The writes of one member: the batch save of the marked grid rows through the list, and the delete.
struct TreePanelWrites {
    QString keyField;   // the row key, "UserId"; empty on a row added in the grid
    QString nameField;  // a new row without a name is not written; empty: no new rows at all
    QString classField; // a new row's empty class takes the tree's class; empty: the class is not written
    QString codeField;  // a new row's blank code is numbered; empty: the code is not written
    int newCodeLength = 7;
    int changedCodeLength = 12;
    QList<SaveColumn> columns;
    QHash<QString, QString> gridKeys; // field → the grid column its value comes from, where the keys differ
    // Audit fields: the register pair on new rows, the update pair on every row (empty: none).
    QString regOper, regDate, upOper, upDate;
    QString upOperName; // the name of who wrote the row, beside upOper (empty: none)
    // A stored row whose code is one of these keeps it, whatever its code cell holds.
    QStringList keptCodes;
    // A new row's class is cut to this length (0: written whole).
    int classLength = 0;
    // Runs inside the save's and the delete's transaction, before the writes (after = false) and after
    // them (after = true); throwing refuses the whole save or delete.
    std::function<void(db::Connection&, bool after)> check;
    // The delete passes over a selected row whose code cell holds one of keptCodes.
    bool deleteSparesKeptCodes = false;
    // Inside the same transactions: after a save changed stored codes, after a delete with the deleted keys.
    std::function<void(db::Connection&, const QList<services::CodeChange>&)> codesChanged;
    std::function<void(db::Connection&, const QVariantList& keys)> keysDeleted;
    // The numbering: the first free code read inside the save's transaction, and the code after a code.
    // None: a new row's code is written as typed, cut.
    std::function<QString(db::Connection&)> firstCode;
    std::function<QString(const QString&)> codeAfter;
    // Instead of the two above: a counter stepped for each numbered row inside the save's transaction,
    // giving that row's code.
    std::function<QString(db::Connection&)> nextCode;
    QString deleteTable; // rows deleted by keyField, bound as an integer
    // What hangs on the code of a listed row and follows it when the save changes it.
    QList<services::CodeReference> codeReferences;
    // The rows of other tables that find a listed row by its code: a row they use is not deleted.
    QList<services::RowUse> usedBy;
    // The fields (the class field among them) whose value names a row of another list: a value a new row
    // takes or a stored row changes to must be listed when it is written (services::HoldListed).
    QHash<QString, const services::Listed*> names;
    // Of those fields, the grid column that shows the name beside the code: a pick refused is named as the
    // row showed it (none: by its code alone).
    QHash<QString, QString> shownKeys;
    // A save a unique key of the table refused, told in the user's words: the message for the saved rows
    // (their cells by lower-case column key), read after the rollback; empty, or no function: the plain
    // failure.
    std::function<QString(db::Connection&, const QList<QHash<QString, QVariant>>& rows)> uniqueRefused;
};

// The query fields of a dictionary: 编码 and 名称 of its columns, 数字码 and 拼音码, then `more`, then
// 创建时间 and 操作员.
QList<QueryField> DictionaryQueryFields(const QString& code, const QString& name,
                                        const QList<QueryField>& more = {});
// Text columns of the row filler, appended in their order.
void FillText(QList<FillColumn>& columns, std::initializer_list<const char*> keys);
// The item dictionaries' remark and audit columns at the end of a row: Item_memo, then who registered and
// who updated the row, and when.
void FillMemoAndStamps(QList<FillColumn>& columns);
// A look-up list's statement: name, code, pinyin and short code of a code table under the look-up
// aliases (名称, 编码, 拼音码, 简码), in the order given.
QString LookupListSql(const QString& name, const QString& code, const QString& table, const QString& order);
// The writes of the item dictionaries (fee items, examination items, diseases): rows keyed by UserId, named
// by item_name, filed under class_id, numbered in item_id as the fee items are, Reg_oper and Reg_date
// stamped on new rows and Up_oper and Up_date on every row, deleted from `table`.
void ItemDictionaryWrites(TreePanelWrites& w, const QString& table);
// The orders whose lines name a row of a list in a column of fz_med_out_ledger, counted by order.
services::RowUse OrderLineUses(const QString& column);
// The audit stamps of the person lists: UserManage, UserManageName and UserDate on every row.
void StampUserManage(TreePanelWrites& w);
// The refusal of a save of item rows (keyed by UserId, coded in item_id, named by item_name) that gave an
// item a code another item holds, in the user's words: the code and the item that holds it. `noun` names
// such an item ("收费项目"); a new row's code is cut to newLength, a listed row's to changedLength; with a
// class root, only items filed under it keep their codes apart.
std::function<QString(db::Connection&, const QList<QHash<QString, QVariant>>&)>
ItemCodeRefused(const QString& table, const QString& noun, int newLength, int changedLength,
                const QString& classRoot = {});

// What makes one member of the tree-and-panel dictionary family: the fee items, the examination items, the
// item values and the diseases differ only in these values and in their edit panel.
struct TreePanelConfig {
    QString windowName;        // the window's own name, e.g. "Frm_itemZD"
    QString caption;           // without ManageName
    bool openMaximised = true; // the window shows maximised in the main window when it first shows
    QString printTitle;
    QString layoutForm; // layout rows in TabFieldSetup
    QString layoutGrid;

    // The item class tree of the dictionaries (fee items, examination items, diseases) unless a member
    // shows another.
    QString treeCaption = QStringLiteral("类信息(F4)");
    QString treeSql = QStringLiteral( // item_id, ITEM_NAME, item_type; parents before children
        "SELECT UserId, Item_MaxNo, class_id AS item_id, COALESCE(class_name, '') || '-' || COALESCE(py, '') "
        "AS ITEM_NAME, class_top_id AS item_type, py, wb FROM fz_pb_itemclass WHERE Account_No = 1 "
        "ORDER BY class_top_id, class_id");

    // The list: "<selectList> FROM <view> WHERE <classColumn> LIKE ? [AND (<condition>)] ORDER BY <orderBy>".
    QString selectList;
    QString view;
    QString baseTable; // where the list's edits are written, by keyColumn
    QString keyColumn = QStringLiteral("UserId");
    QString classColumn;
    QString classRoot = QStringLiteral("1");
    QString orderBy;
    QStringList quickFields; // matched anywhere by the quick code, in this order
    QList<QueryField> queryFields;

    QList<FillColumn> fillColumns;
    QHash<QString, QString> fillFields; // grid key → the list field it shows, where the names differ
    QList<LookupList> lookups;
    QList<FixedList> fixedLists;
    QStringList formattedColumns; // take numberFormat at load
    QString numberFormat;

    QString quickSql; // the quick code box's drop-down
    QString quickWidths;
    int quickMaxLength = 0;
    // A second caption on the caption bar, after 确定 (empty: none).
    QString captionLabel;

    TreePanelWrites writes;

    QList<OverlayColumn> overlayColumns;
    QString classNameKey; // the class name column a row added in the grid takes from the tree
    QString inUseKey;     // the check box a row added in the grid gets ticked
    QString pyKey;        // refreshed from the name column (writes.nameField)

    QStringList overlays;               // lookup overlays in the grid
    QStringList overlaysHiddenOnScroll; // hidden before the fill on scrolling

    // The edit panel lies under the grid, below a horizontal split bar, and is always shown: it follows the
    // grid's selection, a double click opens nothing, 添加 and 修改 work in the grid, a node click gives the
    // panel the class and refilters the list, and closing the window is never held up by it.
    bool dockedPanel = false;
    int dockedPanelHeight = 4275; // twips
    // Hidden when the current cell changes; unset: those hidden on scrolling.
    std::optional<QStringList> overlaysHiddenOnSelChange;

    // A member without edit panel: a double click or Enter in the browse state opens nothing.
    bool hasPanel = true;
    // Enter in the browse state moves to the next editable column, as in the edit states.
    bool browseEnterWalks = false;
    // The quick code box closes its drop-down when it loses the focus.
    bool quickClosesOnLostFocus = false;
    // An "O" cell sets the grid editor's length from its meta cell before its overlay opens.
    bool overlaySetsEditMaxLength = false;
    // Rows are not added in the grid: 添加 shows this message (exclamation, OK) and changes nothing.
    QString addRefused;
    // A delete that fails refills the grid as a successful one does.
    bool refillAfterFailedDelete = false;
    // 删除 with no row selected asks all the same, and after a yes commits nothing and refills the grid.
    bool deleteAsksWithoutSelection = false;

    // The tree's caption command: the member's class editor opened on the selected code; afterwards the
    // tree is read again with that code selected (else the first node) and expanded. None: the fee item
    // class editor, the tree read again.
    std::function<void(QWidget* window, const QString& code)> classEditor;
    // The class name a node's text gives the class name column (none: NodeClassName).
    std::function<QString(const QString& nodeText)> nodeClassName;
    // A node click filters the list in the browse state only: while rows are added it changes nothing, and
    // while rows are edited it only files a listed current row under the node.
    bool nodeClickFiltersOnlyBrowsing = false;
    // The class (and tick) a row added in the grid takes marks it; false: only the user's first edit does.
    bool prefillMarks = true;
    // The quick code box as the code lists have it: typing narrows only its drop-down, gaining the focus
    // reads the drop-down again, leaving it applies a changed text to the list.
    bool quickNarrowsDropDown = false;
    // Column 1 shows the running number without a leading blank.
    bool plainRowNumber = false;
    // "N" cells take digits, "-" and "." without a bound, and "M" cells open an editor of digits only;
    // false: "N" takes digits and "." up to a bound, "M" cells are the grid's own.
    bool plainNumberKeys = false;
    // The message of a save refused by a unique key, shown without the engine's text (empty: the plain
    // failure), and the phrase of a failed cancel.
    QString uniqueFailed;
    QString cancelFailed = QStringLiteral("存储失败！");
    // A save that would leave out an added row for its name of blanks stores nothing and says this
    // (information, OK); the cursor goes to that row's name, the edit state staying. Empty: such a row is
    // passed over without a word and the others are stored.
    QString unnamedRowRefused;

    // A member without band strip: its commands stand in the row Picture1 at the pane's foot (Command1
    // "添加分类" running the tree's caption command, 添加, 修改, 删除, 关闭; 保存 and 取消 in the places of
    // the first two), and the tree's caption has no command of its own.
    bool commandRow = false;
    // The search bar holds the caption "项目查询：" and a plain text box TxtItemId in place of the quick code
    // box: the list follows every key that changes the box's text.
    bool searchBox = false;
    // Every row is filled at once instead of on scrolling.
    bool fullFill = false;
    // Only typing marks a row: a cell editor's text, a lookup overlay's typed text, a node click on an
    // edited row; a check box toggled or a row picked from an overlay's list marks nothing of its own.
    bool typedMarks = false;
    // The grid column a node's code goes to (a row added, a row edited) when the list has no class column.
    QString classCodeKey;
};

// The list statement with its bound values: the classes under the root (all rows for an empty root), and
// the query condition in parentheses with its own values after the root's.
struct ListStatement {
    QString sql;
    QVariantList values;
};
ListStatement MakeListStatement(const TreePanelConfig& config, const db::Condition& condition,
                                const db::Dialect& dialect);

// The record set filter of a class and a quick code: the class and its subtree (codes beginning with the
// class's code), and the quick code as typed anywhere in one of the quick fields. A quick code of blanks only
// counts as none; quotes and wildcards in it are text.
db::Filter MakeListFilter(const TreePanelConfig& config, const QString& classCode, const QString& quickCode);

// The class name in a tree node's text: what it shows before its first "-" ("" when it holds none).
QString NodeClassName(const QString& nodeText);
// The area name in a node's text: what follows its first "-" when that "-" is not the first character,
// else the whole text.
QString NodeAreaName(const QString& nodeText);

// A save or delete a member's check refused: nothing was written, and the user sees the message.
using Refused = services::Refused;

} // namespace dictionaries
