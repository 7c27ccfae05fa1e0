#pragma once

#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"
#include "services/ListGrid.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class KXTreeView;
}
namespace grid {
class FlexGrid;
}

namespace services {

// A window served by a picker: a pick hands it the picker's grid, whose current row (3 or more) is the
// picked one; its cells are read by column key.
class PickerCaller {
public:
    virtual void GridDataValue(grid::FlexGrid* vGridData) = 0;
    // Ends with the caller: a hidden picker that outlives a closed window never calls it back.
    std::weak_ptr<const bool> Life() const { return life_; }

protected:
    ~PickerCaller() = default;

private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

// One cell the row filler writes: the grid column key and the record set field; a required field that is
// Null stops the fill.
struct PickerColumn {
    QString key;
    QString field;
    bool required = false;
};

// What makes one picker or viewer: its name, caption, layout, class tree (none: no tree), the fields the
// typed text is matched in, the cells of a row and whether it picks. A viewer opens its own statement for
// the number it is given, has no quick box and shows its buttons on a caption bar.
struct PickerConfig {
    QString windowName;
    QString captionSuffix; // after ManageName
    QString layoutForm;
    QString layoutGrid = QStringLiteral("GridData");
    QString treeCaption;
    QString treeSql; // item_id, ITEM_NAME, item_type; parents before children
    QString treeTop = QStringLiteral("1");
    QString classField;     // the class condition: codes beginning with the class's code
    QStringList textFields; // the typed text anywhere in one of them
    QList<PickerColumn> columns;
    QString pickKey;         // a row is picked only when this cell holds more than blanks
    bool picks = true;       // false: 确定 does nothing
    bool quickSearch = true; // the quick box, F4/F5 and typing into it
    bool captionBar = false; // the buttons on a coloured bar over the whole width, no margins
    QString numberPrefix;    // before the row number
    QString statement;       // a viewer's own record set: one bound parameter, the number shown
};

// The filter of a class and a typed text: no class condition for an empty class or the top class; the text
// as typed anywhere in one of the text fields, none when it is blank. Quotes and wildcards are text.
db::Filter PickerFilter(const PickerConfig& config, const QString& classCode, const QString& text);

// The one pop-up picker and viewer window of every subsystem: modal, laid out from the stored column layouts,
// filled through Set_VSFGDataSource (the first rows at once, the others while scrolling); a pick calls the
// caller once and hides the window, 取消 (and Esc) hides it without a call. Hidden, never unloaded by its own
// code, it keeps its record set, text, caller, tree selection and quick box for the next use; it saves no
// column layout.
class PickerWindow : public QDialog, public ListGridHost {
    Q_OBJECT
public:
    explicit PickerWindow(PickerConfig config, QWidget* parent = nullptr);
    ~PickerWindow() override;

    const PickerConfig& Config() const { return config_; }

    // Keeps the caller's record set (requeried and filtered here; it stays filtered), the typed text and the
    // caller, fills the grid and returns the number of records that pass the filter.
    int Set_VSFGDataSource(db::Recordset* vRstfzmed, const QString& vTgh_Item_ID, PickerCaller* vFrm_Windows);
    // A viewer: keeps the number and the caller (not used), opens the statement for the number and fills the
    // grid; returns the number of records. Errors of the opening reach the caller.
    int Set_VSFGDataSource(const QString& vTgh_Item_ID, QObject* vFrm_Windows);
    // Shows the window modally; returns when a pick or 取消 hides it. The owner's frame in the main window
    // is then the active one again, with its band of commands.
    void ShowModal(QWidget* owner = nullptr);

    controls::KXTreeView* TreItem() const { return tree_; }
    grid::FlexGrid* GridData() const { return grid_; }
    QLineEdit* TxtItemId() const { return quickBox_; }
    QPushButton* Command10() const { return cmdPick_; }
    QPushButton* Command9() const { return cmdCancel_; }
    const QString& KeptText() const { return text_; }
    ListGrid* List() const { return list_.get(); }

    // A pick: the current row, when it is a data row with a code, goes to the caller.
    void Pick();
    void Command9_Click();
    void TreItem_NodeClick();
    void TxtItemId_LostFocus();
    // Dragging the splitter: the tree this wide (twips), at most the container's width less 120; the panel
    // 60 twips to its right takes the rest.
    void SplitTo(int twips);
    int TreeWidth() const { return treeWidth_; }

    // ListGridHost
    void GridRowShow(int row, db::Recordset& rs) override;
    // After the column dialog: no data rows until the next filter.
    void DataOpen() override;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void layoutAll();
    void refill();
    bool windowKey(QObject* watched, QKeyEvent* key);

    PickerConfig config_;
    controls::KXTreeView* tree_ = nullptr;
    QWidget* container_ = nullptr;
    QLabel* splitter_ = nullptr;
    QWidget* pane_ = nullptr;
    QWidget* strip_ = nullptr;
    QWidget* frame_ = nullptr;
    QLabel* quickLabel_ = nullptr;
    QLineEdit* quickBox_ = nullptr;
    bool enterPressedInBox_ = false; // an Enter pressed in the quick box, not yet released
    QPushButton* cmdPick_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    grid::FlexGrid* grid_ = nullptr;
    std::unique_ptr<ListGrid> list_;
    std::unique_ptr<db::Recordset> treeRs_;
    std::unique_ptr<db::Recordset> ownRs_; // a viewer's record set
    QPointer<QObject> viewCaller_;

    QPointer<db::Recordset> rs_;
    QString text_;
    PickerCaller* caller_ = nullptr;
    std::weak_ptr<const bool> callerLife_;
    PickerCaller* liveCaller() const;
    int treeWidth_ = 2400; // twips
};

} // namespace services
