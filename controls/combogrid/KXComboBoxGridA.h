#pragma once

#include "controls/frame/Control.h"
#include "controls/frame/FocusEntry.h"
#include "controls/frame/StoredOnlyProperties.h"
#include "controls/frame/StoredSelection.h"
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QString>
#include <QVariant>

class QAction;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QToolButton;

namespace controls {

class BoxGrid;
class ComboInput;

// The one-line lookup field: a text box with a drop-down button. The host hands it a record set
// (DataSource, name first and code second) and column widths (GridColWidth); the button or Down opens
// a list of the record set's rows (BoxGrid). Choosing a row puts its first column into the text without
// raising Change, its second into ValueIndex, and raises Click. Typing raises Change, on which hosts
// filter their record set so the list narrows. Inner widgets: the QLineEdit "TxtInput", the button "Cmd"
// and the pop-up menu "Menu_" with its item "Menu_Add".
class KXComboBoxGridA : public Control, public StoredOnlyProperties, public StoredSelection {
    Q_OBJECT
    Q_PROPERTY(int MGridWidth READ MGridWidth WRITE setMGridWidth)
    Q_PROPERTY(db::Recordset* DataSource READ DataSource WRITE setDataSource)
    Q_PROPERTY(QString GridColWidth READ GridColWidth WRITE setGridColWidth)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Value READ Value WRITE setValue)
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(QVariant TextUnChange READ TextUnChange WRITE setTextUnChange)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString ValueIndex READ ValueIndex WRITE setValueIndex)
    Q_PROPERTY(QVariant SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(QVariant SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QString Corporation READ Corporation WRITE setCorporation)
    Q_PROPERTY(QObject* MdiMainName READ MdiMainName WRITE setMdiMainName)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool ClickClose READ ClickClose WRITE setClickClose)
    Q_PROPERTY(bool OnleChoose READ OnleChoose WRITE setOnleChoose)
    Q_PROPERTY(bool ModeWindow READ ModeWindow WRITE setModeWindow)
    Q_PROPERTY(uint GotFocusBackColor READ GotFocusBackColor WRITE setGotFocusBackColor)
    Q_PROPERTY(uint LostFocusBackColor READ LostFocusBackColor WRITE setLostFocusBackColor)
    Q_PROPERTY(int ListRows READ ListRows WRITE setListRows)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool AddCommand READ AddCommandEnabled WRITE setAddCommand)
    Q_PROPERTY(QString AddCaption READ AddCaption WRITE setAddCaption)

public:
    static constexpr const char* kClassName = "KXComboBoxGridA";
    static constexpr int kButtonWidth = 315;    // twips
    static constexpr int kRowHeight = 315;      // twips, one row of the list
    static constexpr int kScrollBarWidth = 300; // twips the list adds for its scroll bar

    explicit KXComboBoxGridA(QWidget* parent = nullptr);
    ~KXComboBoxGridA() override;

    // Width of the list in twips with its scroll bar; each GridColWidth write sets it anew.
    int MGridWidth() const { return mGridWidth_; }
    void setMGridWidth(int value) { mGridWidth_ = value; }

    // The list's rows. Not owned; the list follows the record set's filter, sort and requery.
    // Reading returns no record set.
    db::Recordset* DataSource() const { return nullptr; }
    void setDataSource(db::Recordset* rs);
    // Column widths in twips, each ended by ";" ("3500;800;800;1400;"); text after the last ";" is
    // ignored and later fields are not shown. Throws controls::Error for a negative or huge width, after
    // the columns before it were set. Reading gives the last text written, trimmed.
    QString GridColWidth() const { return colWidthText_; }
    void setGridColWidth(const QString& value);

    int MaxLength() const; // 0: no limit
    void setMaxLength(int value);
    uint BackColor() const { return backColor_; } // OLE colour
    void setBackColor(uint value);

    // The text; writing raises Change when the text changes.
    QString Value() const;
    void setValue(const QString& value);
    QVariant Text() const;                       // the text as a text variant
    void setText(const QVariant& value);         // a null variant empties the box; raises Change
    QVariant TextUnChange() const;               // as Text
    void setTextUnChange(const QVariant& value); // as Text, without Change

    int Appearance() const { return 0; } // write-only in effect: reads 0
    void setAppearance(int value);       // 0 flat, 1 three-dimensional
    int BorderStyle() const;             // 0 none, 1 fixed single
    void setBorderStyle(int value);

    // The code of the chosen row (its second column), or what the host wrote.
    QString ValueIndex() const { return valueIndex_; }
    void setValueIndex(const QString& value) { valueIndex_ = value; }

    bool Enabled() const { return enabled_; }
    void setEnabled(bool value); // the box and the button
    bool ClickClose() const { return clickClose_; }
    void setClickClose(bool value) { clickClose_ = value; } // True: neither button nor Down opens the list
    bool OnleChoose() const { return onleChoose_; }
    void setOnleChoose(bool value); // True: nothing typed reaches the box
    bool ModeWindow() const { return modeWindow_; }
    void setModeWindow(bool value) { modeWindow_ = value; } // True: the button opens the list modal

    // Hides the list (true) or shows it again where it last stood (false).
    Q_INVOKABLE void CloseCombo(bool vCloseCombo);

    uint GotFocusBackColor() const { return gotFocusBackColor_; }
    void setGotFocusBackColor(uint value);
    uint LostFocusBackColor() const { return lostFocusBackColor_; }
    void setLostFocusBackColor(uint value);

    // Selects the list row of the record set's current record.
    Q_INVOKABLE void FindRow();
    // Runs the record set's query again and lists its rows. Throws controls::Error without a record set,
    // or the record set's db::Error.
    Q_INVOKABLE void DataSourceRefresh();

    int ListRows() const { return listRows_; } // rows the list shows before it scrolls
    void setListRows(int value);
    int FontSize() const { return fontSize_; } // points
    void setFontSize(int value);

    // True: the right mouse button on the button pops up the add menu. (The event has the name
    // AddCommand; the property keeps it under Q_PROPERTY "AddCommand".)
    bool AddCommandEnabled() const { return addCommand_; }
    void setAddCommand(bool value) { addCommand_ = value; }
    QString AddCaption() const { return addCaption_; }
    void setAddCaption(const QString& value);

    // Inner parts, for hosts and tests. dropDown() is null until the list is first needed.
    QLineEdit* input() const;
    QToolButton* button() const { return Cmd; }
    QMenu* menu() const { return Menu_; }
    BoxGrid* dropDown() const { return boxGrid_; }

    void InitProperties() override;
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;
    QSize sizeHint() const override;

signals:
    // The text changed: typing, pasting, Text and Value writes, characters typed into the open list.
    void Change();
    // A row was chosen in the list; calling Click() raises it too.
    void Click();
    // The add item of the button's menu was chosen.
    void AddCommand();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ComboInput;
    friend class BoxGrid;
    void inputKeyPress(QKeyEvent* event);
    void inputFocusIn(QFocusEvent* event);
    void inputFocusOut(QFocusEvent* event);
    int caret() const;
    BoxGrid* box();
    void open(bool modal);
    void paint(uint oleColor);
    void applyBorderStyle(int value);
    void applyFontSize();

    ComboInput* TxtInput;
    QToolButton* Cmd;
    QMenu* Menu_;
    QAction* Menu_Add;
    BoxGrid* boxGrid_ = nullptr;
    FocusEntry focusEntry_;
    QPointer<db::Recordset> rs_;

    int mGridWidth_ = 0;
    QString colWidthText_;
    QString valueIndex_;
    QString addCaption_;
    uchar borderStyle_ = 0;
    bool onleChoose_ = false;
    bool clickClose_ = false;
    bool addCommand_ = false;
    bool enabled_ = false;
    bool modeWindow_ = false;
    uint gotFocusBackColor_ = 0;
    uint lostFocusBackColor_ = 0;
    uint backColor_ = 0;
    int listRows_ = 0;
    uchar fontSize_ = 0;
    bool quiet_ = false; // set while TextUnChange writes the text
};

} // namespace controls
