#pragma once

#include "platform/db/Condition.h"
#include "platform/db/Connection.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"
#include "services/BatchSave.h"
#include "services/LookupCombo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace services {

// What one list window is: its list, its tree, its quick search, its grid and its commands. The window
// class ListWindow runs the same handlers for every member; a member gives this and, where it edits or
// saves, its own save.
struct ListWindowConfig {
    QString windowName;         // also the layout key in TabFieldSetup
    bool openMaximised = false; // the window shows maximised in the main window when it loads
    QString caption;
    // The title of the message an error of the window's load shows.
    QString loadErrorTitle = QStringLiteral("错误！");
    QString gridName = QStringLiteral("GridData");
    // The list: SELECT <listColumns> FROM <table> [WHERE …] ORDER BY <orderColumn>, written back by
    // keyColumn.
    QString table;
    QStringList listColumns;
    // The member brings its own list (no table): the load and the column dialog open nothing, and the
    // member fills the grid through Base_Value.
    bool ownList = false;
    QString keyColumn = QStringLiteral("UserId");
    QString orderColumn = QStringLiteral("UserId");
    // The table the list writes back to when `table` is a view over it; empty: `table`.
    QString baseTable;
    // The delete command's table (rows found by keyColumn); empty when the window deletes nothing.
    QString deleteTable;
    // The rows of other tables that find a row of deleteTable by one of its columns (RowUse::field): a row
    // they use is not deleted, the message naming it by nameColumn.
    QList<RowUse> usedBy;
    QString nameColumn;
    // The code every writer of deleteTable holds its rows by, in its order; empty: the rows are held by key.
    QString holdColumn;
    // The tree's control by its class name; empty: the window has no tree, the caption bar and the grid
    // take its width and the list is filtered by the search text alone.
    QString treeClass = QStringLiteral("TalmiroTreeView.KXTreeView");
    // The tree: its caption, root name and statement (item_id, ITEM_NAME, item_type, input_id, py) with
    // the values it binds (every node a leaf of kind "00"); by default the examination groups.
    QString treeCaption = QStringLiteral("体检团体(F4)");
    QString treeRoot = QStringLiteral("体检团体");
    QString treeSql =
        QStringLiteral("SELECT factory_id AS item_id, factory_name AS ITEM_NAME, CAST(? AS VARCHAR(2)) AS "
                       "item_type, input_id, py FROM fz_pb_client ORDER BY factory_id");
    QVariantList treeParams = {QStringLiteral("00")};
    // The list's column that begins with the selected node's id.
    QString prefixColumn = QStringLiteral("Client_id");
    // The prefix column equals the selected node's id instead of beginning with it.
    bool exactPrefix = false;
    // The list holds the selected node's rows alone: the read names the node's range of the prefix column
    // (which an index on it serves) instead of every row, and the node's filter keeps what it shows.
    bool nodeRead = false;
    // Columns the list is ordered by after orderColumn.
    QStringList moreOrderColumns;
    // The query dialog's fields after "无"; with any, 查询 shows, and its condition replaces the date range
    // unless conditionNarrowsRange.
    struct QueryField {
        QString label;
        QString name;
        QString type = QStringLiteral("C");
    };
    QList<QueryField> queryFields;
    // The condition holds within the date range (both apply) instead of replacing it.
    bool conditionNarrowsRange = false;
    // A click on the tree while adding or editing moves the current row to the node; false: it is ignored.
    // A window edited through the grid controller refuses the click with a message instead.
    bool nodeMovesRow = true;
    // The quick search: its label and the columns that may contain the text, or begin with it.
    QString quickLabel;
    // The quick search box is the lookup box with a drop-down (the member gives it its rows) instead of a
    // plain text box.
    bool quickLookup = false;
    QStringList quickColumns;
    // Equals: the one quick column equals the text (a code chosen in a lookup box).
    TextMatch quickMatch = TextMatch::Contains;
    // The fields GridRowShow writes, in order, each into the column keyed by its name.
    QStringList rowFields;
    // The print's title; the caption when empty.
    QString printTitle;
    // The tool strip's buttons shown at load (others stay hidden); cmdQuery is never shown.
    QStringList shownButtons;
    // The shown buttons stand one after another from the strip's first place, in the order shownButtons
    // gives them, with no gap where a button the window lacks would stand (a window without 添加 and 修改);
    // a member's own button named there takes its place when the member packs the strip again.
    bool packedStrip = false;
    // How the grid is edited: in place by the in-grid editor with the list windows' rules, not at all, or by
    // the grid controller (the load binds a Cls_Grid to the grid and its layout rows; the add and edit
    // commands set its allow flags, the fills leave them off).
    enum class Editing { Template, None, Controller };
    Editing editing = Editing::Template;
    // The grid events the controller takes besides its usual ones: key down, after edit.
    bool controllerKeyDown = false;
    bool controllerAfterEdit = false;
    // The full fill ends with the sum row.
    bool sumRow = false;
    // A date range in the caption bar: the list holds the rows whose dateColumn lies in it.
    bool dateRange = false;
    QString dateColumn = QStringLiteral("payout_time");
    // The pickers at load: the server's day in both (the range through that day); or the first a month
    // before the server's day and the second the day after it, that day being the range's end bound itself,
    // so that 确定 with the pickers untouched runs one day further.
    enum class LoadRange { Today, MonthToTomorrow };
    LoadRange loadRange = LoadRange::Today;
    // The viewer opened from a row: the column whose cell names what it shows; empty for none.
    QString viewerColumn;
    // The viewer gets the row's value while the search text stays as typed (else the value replaces it).
    bool viewerKeepsSearch = false;
    // Command buttons in the frame Fram_cmd, kept at the caption bar's right edge, in place of the tool
    // strip (the window then shows none): any of CmdSave 提交(&Y), CmdPrint 打印(&P) and Comexit 退出(&E).
    QStringList frameButtons;
    // A click on an editable cell opens its editor (else a click only toggles a check box).
    bool clickEdits = false;
    // Twips at the head of the caption bar, before the date range, kept for the member's own controls
    // (ListWindow::AddHeadControl); 0: none.
    int captionHead = 0;
    // Twips after the date range, before the quick search, kept for the member's own controls
    // (ListWindow::AddMiddleControl); 0: none.
    int captionMiddle = 0;
    // Grid columns never edited, whatever their layout rows say.
    QStringList readOnlyColumns;
    // The window has add and edit states; without them (the grid may still be editable) a node click always
    // refilters and Enter on a row that names something opens the viewer.
    bool editState = true;
};

// The rules of a list window without its widgets: the list's statement, its filter, the date range and the
// delete. Every table and column name is checked as a plain identifier when the rules are made; values are
// always bound, and typed text stays a value.
class ListWindowRules {
public:
    // Throws db::Error when a name of the configuration is not a plain identifier.
    ListWindowRules(db::Connection& cn, ListWindowConfig config);

    const ListWindowConfig& Config() const { return config_; }
    db::Connection& Connection() const { return cn_; }

    // First day in, end (the day after the last day) out, both compared as "yyyy-MM-dd" text.
    struct Range {
        QString first;
        QString end;
    };
    static Range DayRange(const QDate& first, const QDate& last);

    struct Statement {
        QString sql;
        QVariantList params;
    };
    // The list with the optional condition; with a date range (and no condition, or one that narrows it) the
    // rows in that range. With a node (not the root "00") and nodeRead, only the rows whose prefix column
    // lies in the node's range: every row ListFilter keeps for the node, and few others.
    Statement ListStatement(const db::Condition& where, const std::optional<Range>& range = {},
                            const QString& node = {}) const;
    std::unique_ptr<db::Recordset> OpenList(const db::Condition& where,
                                            const std::optional<Range>& range = {},
                                            const QString& node = {}) const;
    // The tree's nodes; none for a window without a tree.
    std::unique_ptr<db::Recordset> OpenTree() const;

    // The organisation part: the prefix column begins with the node's id; none for an empty id or the root
    // "00". With a text that is not blank, and the rows where a quick column holds the text as typed (or
    // begins with it, or equals it).
    db::Filter ListFilter(const QString& nodeId, const QString& text) const;

    // Deletes, in one transaction, the records at the given 1-based positions of the list by their keys;
    // positions beyond the list are passed over.
    void DeleteRecords(db::Recordset& list, const QList<int>& positions, quint8& transLevel) const;

private:
    // The node's part of the list's statement; empty for no node or the root.
    Statement nodePart(const QString& node) const;

    db::Connection& cn_;
    ListWindowConfig config_;
};

} // namespace services
