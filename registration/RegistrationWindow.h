#pragma once

#include "platform/db/Recordset.h"
#include "registration/ItemPanel.h"
#include "registration/RegistrationSave.h"
#include "services/ListFrame.h"
#include "shell/BusinessWindow.h"
#include "shell/UnsettledSave.h"

#include <QDate>
#include <QHash>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QDateEdit;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class KXComboBoxGridA;
class KXText;
} // namespace controls
namespace grid {
class FlexGrid;
}
namespace services {
class CaptionBar;
class LookupComboBox;
class StalePick;
} // namespace services

namespace registration {

// What the registration windows share: the boxes found by name, the item side, the lookup lists, the load
// queued after the first show, the package command and the prints of the last saved order.
class RegistrationWindow : public shell::BusinessWindow {
    Q_OBJECT
public:
    RegistrationWindow(const QString& name, const QString& caption, shell::FrameHost* host,
                       const shell::FrameTraits& traits, QWidget* parent);
    ~RegistrationWindow() override;

    // The load. Runs once, queued after the first show; tests may call it at once. A person window's: the
    // lists, the check date and the item side, the window values cleared.
    virtual void Form_Load();

    // A place given in twips, in pixels.
    static QRect twips(int x, int y, int w, int h);

    // Controls by name.
    controls::KXText* Text(const QString& name) const;
    controls::KXComboBoxGridA* Combo(const QString& name) const;
    QLineEdit* Plain(const QString& name) const; // Txt_xssl, Txt_xsje
    QPushButton* Button(const QString& name) const;
    QToolButton* Tool(const QString& name) const;
    QDateEdit* CheckDate() const { return Txt_Check_Date_; }
    grid::FlexGrid* GridData() const { return GridData_; }
    ItemPanel* Items() const { return items_.get(); }
    db::Recordset* List(const QString& box) const { return lists_.value(box).get(); }
    services::LookupComboBox* Lookup(const QString& box) const { return lookups_.value(box); }

    // Window values: the archive number a look-up took over, the number of the order last saved here.
    QString vInfoId;
    QString vOutId;

    // The person look-ups: 查询 by bar code of an earlier order, 查询 by archive number.
    void CmdBarId_Click();
    void CmdInfoId_Click();
    // What the window holds for the save: the person, the codes its boxes stand for, the totals, the lines.
    RegistrationOrder Order() const;
    // 提交 checks what is entered, asks, then writes the order in one transaction and clears the person and
    // the lines for the next examinee.
    virtual void CmdSave_Click();
    // 提交's first step, whichever way it was given: what is typed and not yet taken up (an open grid edit,
    // the discount box's text) is taken up or refused. False when something was refused: nothing is saved.
    virtual bool CommitTyped();

    // What the user typed since the load or the last stored order is not stored yet.
    bool UnsavedWork() const override;

    // 加入: the chosen package's lines.
    void CmdItem_Spec_Click();
    // 打印 (0) or 预览 (1) of the guide sheet, 申请 the application sheet, of the order PrintedOrder names.
    void PrintGuideSheet(int flag);
    void CmdSQ_Click();
    // Does nothing: the new item layout applies when the window is next opened.
    void GridColShow() {}
    // The item grid's column set-up, under the window's name.
    void CmdGridSetup_Click();

protected:
    // The order the prints take without asking (empty: they ask).
    virtual QString PrintedOrder() const = 0;
    // Lays the window's panes out for its size.
    virtual void LayOut() = 0;

    void SaveGridLayouts() override;
    void showEvent(QShowEvent* event) override;
    void trap(const QString& phrase, const std::function<void()>& handler);
    // The load's own steps of a window, after the item side has started and before the lists open: a
    // person window clears its look-up's archive number and its last order.
    virtual void ClearWindowValues();
    // The tool strip, at least minimumWidth twips wide, with its five commands (提交, 打印, 预览, 申请, 退出)
    // at their lefts and widths in twips, standing where strip buttons stand unless `row` says otherwise.
    struct StripPlace {
        int left, width;
    };
    void makeToolStrip(int minimumWidth, const std::array<StripPlace, 5>& places,
                       const services::StripRow& row = {});
    // The caption bar on the panel with the window's title (font and place its own).
    services::CaptionBar* makeCaptionBar(QWidget* panel, const QString& title, const QFont& font,
                                         const QRect& titleGeometry);
    // The server's date, today's when the server gave none.
    static QDate ServerCheckDate();
    // The check date box on parent, at the server's date.
    QDateEdit* makeCheckDate(QWidget* parent, const QRect& geometry);
    // The item side on GridData_ under the window's layout name, with its commands: 编码查询, 选行删除,
    // 清除表格, the frozen box and the column set-up.
    void makeItems(ItemPanel::Controls c);
    // The person boxes, as every registration window places them (the caller adds their captions).
    controls::KXText* makeText(QWidget* parent, const char* name, const QRect& geometry, int maxLength);
    controls::KXComboBoxGridA* makeCombo(QWidget* parent, const char* name, const QRect& geometry);
    // The VIP payment number is never filled: the box and its caption stay hidden.
    controls::KXText* hideVipId(controls::KXText* box);
    // At most `length` characters typed into box; text set by code is shown whole.
    void limitTyping(controls::KXText* box, int length);
    // The load's first step: the server connection must be open; the item side starts empty.
    void startItems();
    // The order's codes and texts the boxes stand for, the totals, the package and the item lines of the grid
    // (rows without an item are skipped).
    void TakeOrder(OrderItems& o) const;
    // The lists of the boxes the window has into them, in the lists' order with the discounts (built here,
    // showing "100", typed only where typedDiscount_ says) after the first two; a discount typed or picked
    // reprices the lines.
    void openLists();
    // A save refused for a pick another desk has deleted or recoded since the list was read: the refusal is
    // told, the box's list is read again and the box emptied for the user to pick again.
    void pickAgain(const services::StalePick& stale);
    // A save the data refused as a whole (the session's user deleted meanwhile): the refusal alone is told.
    void refused(const services::Refused& refusal);
    // After an order stored under outId: the number told and kept for the prints, the person and the lines
    // emptied for the next examinee.
    void registered(const QString& outId);
    // Everything the user can type (boxes, lookup boxes, grid cells), as one text to compare; the work
    // counts as settled when it equals the one taken at the load or at the last stored order.
    QString TypedWork() const;
    void WorkSettled() { settledWork_ = TypedWork(); }
    // The person read by a look-up into the boxes (empty: the boxes emptied); source: where it was read, as
    // the user is told ("档案").
    void fillPerson(const QMap<QString, QString>& person, const QString& source);

    services::CaptionBar* captionBar_ = nullptr;
    QDateEdit* Txt_Check_Date_ = nullptr;
    grid::FlexGrid* GridData_ = nullptr;
    QToolButton* ChkFrozen_ = nullptr;
    QToolButton* CmdGridSetup_ = nullptr;
    std::unique_ptr<ItemPanel> items_;
    QHash<QString, std::shared_ptr<db::Recordset>> lists_;
    QHash<QString, services::LookupComboBox*> lookups_;
    bool loaded_ = false;
    // 申请 for an order without application lines ends without a message.
    bool silentApplicationSheet_ = false;
    // The discount is typed as well as picked (else only picked from its list).
    bool typedDiscount_ = false;

private:
    bool loadQueued_ = false;
    QString settledWork_;
};

} // namespace registration
