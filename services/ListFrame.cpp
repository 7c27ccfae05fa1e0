/*
 * Builds the parts that list windows share, the caption bar with its code box and date range and
 * the strip of command buttons, and carries out the steps behind them: query, print, export,
 * delete question and first load. Measures are given in twips and turned into pixels by px at the
 * widget calls. Strip buttons are found again by object name, so they have to be created before
 * SetBrowseState switches them. The query button's caption doubles as the state of the filter.
 */
#include "services/ListFrame.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "services/BatchSave.h"
#include "services/ClaOutput.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"
#include "services/LookupCombo.h"
#include "shell/BusinessWindow.h"
#include "shell/Frm_about.h"
#include "shell/ServerDay.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace services {

namespace {

using ui::px;

// ToggleQuery compares the button's caption with this text, so it has to equal the caption of
// cmdQuery in the table below, accelerator included; any other caption counts as a running query.
const QString kQuery = QStringLiteral("查询(&R)");
const QString kStop = QStringLiteral("停止(&R)");

// place is an index, not a coordinate: AddEditStripButtons turns it into the left edge first +
// place * step.
struct StripButtonDef {
    const char* name;
    const char* caption;
    int place; // 保存 and 取消 share the places of 添加 and 修改
    QStyle::StandardPixmap icon;
    bool hidden;
};
// The names become object names, the keys by which StripButton finds a button; a name changed here
// has to change in SetBrowseState too.
const StripButtonDef kStripButtons[] = {
    {"cmdAdd", "添加(&A)", 0, QStyle::SP_FileDialogNewFolder, false},
    {"cmdUpdate", "保存(&S)", 0, QStyle::SP_DialogSaveButton, true},
    {"cmdEdit", "修改(&E)", 1, QStyle::SP_FileDialogDetailedView, false},
    {"cmdCancel", "取消(&C)", 1, QStyle::SP_DialogCancelButton, true},
    {"cmdDelete", "删除(&D)", 2, QStyle::SP_TrashIcon, false},
    {"CmdSaveXls", "导出(&W)", 3, QStyle::SP_DriveFDIcon, false},
    {"cmdQuery", "查询(&R)", 4, QStyle::SP_FileDialogContentsView, false},
    {"cmdPrint", "打印(&P)", 5, QStyle::SP_FileIcon, false},
    {"CmdExit", "关闭(&Z)", 6, QStyle::SP_DialogCloseButton, false},
};

} // namespace

// --- caption bar -----------------------------------------------------------------------------------------

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContCaptBar"));
    // A plain child widget doesn't paint its palette's window colour by itself; without this the
    // bar would show its parent's background.
    setAutoFillBackground(true);
    QPalette p = palette();
    // An OLE colour holds its bytes as blue, green, red: 0x808000 is blue 128, green 128, red 0.
    p.setColor(QPalette::Window, ui::OleColorToQColor(0x808000));
    setPalette(p);
    setFixedHeight(px(615));
    capIma0_ = new QLabel(this);
    capIma0_->setObjectName(QStringLiteral("ContCapIma0"));
    capIma0_->setGeometry(0, 0, px(240), px(615));
    capIma1_ = new QLabel(this);
    capIma1_->setObjectName(QStringLiteral("ContCapIma1"));
    capIma1_->resize(px(240), px(615));
}

void CaptionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The left image keeps its place at 0; the right one has to follow every change of the bar's
    // width.
    capIma1_->move(width() - capIma1_->width(), 0);
}

QLabel* CaptionBar::AddLabel(const QString& text, int left, int width) {
    auto* l = new QLabel(text, this);
    l->setGeometry(px(left), px(180), px(width), px(300));
    QPalette lp = l->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(lp);
    return l;
}

QLabel* CaptionBar::AddBoldLabel(const QString& text, int left, int width) {
    auto* l = new QLabel(text, this);
    l->setFont(ui::SongTi(10.5, true));
    // Light on the teal bar: the system's 3-D highlight colour.
    QPalette lp = l->palette();
    lp.setColor(QPalette::WindowText, ui::OleColorToQColor(ui::vb3DHighlight, lp));
    l->setPalette(lp);
    l->setGeometry(px(left), px(180), px(width), px(300));
    return l;
}

// Lays caption, box and OK button in one row and joins the last two in a QuickCodeBox. okAfterBox
// counts from the box's left edge, so it has to exceed the box's width of 1635 to leave a gap.
// With left 120 and captionWidth 900 the box starts at 1080, and with okAfterBox 1700 the button
// starts at 2780 and right is 3815, the button's right edge.
CaptionBar::QuickCode CaptionBar::AddQuickCode(const QString& source, QWidget* window,
                                               QuickCodeBox::Rules rules, const QuickCodePlace& place) {
    // The empty braces keep the pointer of the variant not chosen null: a caller gets either text
    // or box, according to place.textBox.
    QuickCode q{};
    if (place.plainCaption) {
        q.label = AddLabel(place.caption, place.left, place.captionWidth);
    } else {
        q.label = AddBoldLabel(place.caption, place.left, place.captionWidth);
        q.label->setObjectName(QStringLiteral("Label1"));
    }
    const int boxLeft = place.left + place.captionWidth + 60;
    QWidget* box = nullptr;
    if (place.textBox) {
        controls::TalmiroText::DllRegisterServer();
        // The cast gives null both when the factory makes nothing and when it makes another class;
        // either way the caller gets an error naming source.
        q.text = qobject_cast<controls::KXText*>(
            controls::ControlFactory::Create(QStringLiteral("TalmiroText.KXText"), this));
        if (!q.text)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."), source);
        box = q.text;
    } else {
        q.box = LookupCombo::CreateQuickBox(this, source);
        box = q.box;
    }
    box->setObjectName(QStringLiteral("TxtItemId"));
    box->setGeometry(px(boxLeft), px(120), px(1635), px(345));
    q.ok = AddOk(boxLeft + place.okAfterBox);
    q.right = boxLeft + place.okAfterBox + 1035;
    q.quick = new QuickCodeBox(box, q.ok, window, rules);
    return q;
}

QPushButton* CaptionBar::AddOk(int left) {
    auto* ok = new QPushButton(QStringLiteral("确定(&Q)"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setFont(ui::SongTi(10.5));
    ok->setGeometry(px(left), px(120), px(1035), px(345));
    return ok;
}

void CaptionBar::Place(QWidget* control, int left, int width) {
    // A change of parent hides a widget, even a visible one, so the show below is needed.
    control->setParent(this);
    control->setGeometry(px(left), px(120), px(width), px(345));
    control->show();
}

// x is a running left edge in twips that both lambdas move on, so the order of the four calls is
// the order on screen. With left 120 and pickers of exactly 1335 twips, the first picker starts at
// 720, the second label at 2115, the second picker at 2355, and right is 3750, which already
// includes a gap of 60.
DateRange AddDateRange(QWidget* parent, int left, int top) {
    const bool onBar = qobject_cast<CaptionBar*>(parent) != nullptr;
    int x = left;
    auto label = [&](const char* name, const char* text, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setObjectName(QLatin1String(name));
        l->setFont(ui::SongTi(10.5, true));
        if (onBar) {
            QPalette lp = l->palette();
            lp.setColor(QPalette::WindowText, ui::OleColorToQColor(ui::vb3DHighlight, lp));
            l->setPalette(lp);
        }
        l->setGeometry(px(x), px(top + 60), px(width), px(300));
        x += width;
    };
    auto picker = [&](const char* name) {
        // Both pickers start on the server's day, so an untouched range spans that single day.
        auto* d = new QDateEdit(shell::ServerDay(), parent);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        // A font that needs more room widens the picker beyond 1335 twips; the real width is
        // converted back to twips so that the next control doesn't overlap it.
        const int width = std::max(px(1335), d->sizeHint().width());
        d->setGeometry(px(x), px(top), width, px(345));
        x += int(ui::PixelsToTwips(width)) + 60;
        return d;
    };
    DateRange range;
    label("Label8", "日期：", 600);
    range.from = picker("DTPicker1");
    label("Label7", "至", 240);
    range.to = picker("DTPicker2");
    range.right = x;
    return range;
}

// --- tool strip ------------------------------------------------------------------------------------------

QAbstractButton* AddStripButton(QWidget* strip, const char* name, const char* caption, const char* tip,
                                QStyle::StandardPixmap icon, int left, int width, const StripRow& row) {
    auto* button = new QToolButton(strip);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    if (tip) button->setToolTip(QString::fromUtf8(tip));
    button->setIcon(ui::StandardIcon(strip, icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A tool button takes the focus only by Tab by default; with this a click gives it the focus
    // too, which SetBrowseState then finds on the strip.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(px(left), px(row.top), px(width), px(row.height));
    return button;
}

// The nine buttons fill seven places, 0 to 6, because two pairs share theirs.
void AddEditStripButtons(QWidget* strip) {
    const StripPlaces places;
    for (const StripButtonDef& b : kStripButtons) {
        const bool xls = QLatin1String(b.name) == QLatin1String("CmdSaveXls");
        QAbstractButton* button =
            AddStripButton(strip, b.name, b.caption, xls ? "将表格数据导出后另存为EXCL文件" : nullptr, b.icon,
                           places.first + b.place * places.step, places.width);
        // 保存 and 取消 wait hidden in the places of 添加 and 修改.
        if (b.hidden) button->hide();
    }
}

// Searches direct children only; a null strip or an unknown name gives null.
QAbstractButton* StripButton(const QWidget* strip, const QString& name) {
    return strip ? strip->findChild<QAbstractButton*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

// The place follows the position in names, not the number of buttons found: a name without a
// button leaves a gap, so the third name stands at first + 2 * step even when the second is
// absent. Buttons not named stay where they are.
void PackStrip(const QWidget* strip, const QStringList& names) {
    const StripPlaces places;
    for (int i = 0; i < names.size(); ++i)
        if (QAbstractButton* b = StripButton(strip, names.at(i)))
            b->move(px(places.first + i * places.step), b->y());
}

void SetBrowseState(const QWidget* strip, QWidget& list, bool browse, StripStates has) {
    // A command whose button the new state hides or disables hands the focus to the list, not to the strip's
    // next button, which Enter would then press.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    // Read before any button changes, since Qt moves the focus on as soon as the focused widget is
    // hidden or disabled.
    const bool stripHadFocus = focused && strip->isAncestorOf(focused);
    // The two flags differ: without hasAdd the add button is left untouched, while without hasEdit
    // the edit button is hidden in both states. The other three buttons have to exist on the
    // strip.
    if (has.hasAdd) StripButton(strip, QStringLiteral("cmdAdd"))->setVisible(browse);
    StripButton(strip, QStringLiteral("cmdEdit"))->setVisible(browse && has.hasEdit);
    StripButton(strip, QStringLiteral("cmdUpdate"))->setVisible(!browse);
    StripButton(strip, QStringLiteral("cmdCancel"))->setVisible(!browse);
    StripButton(strip, QStringLiteral("cmdDelete"))->setEnabled(browse);
    // After a press on cmdAdd that hides it, the list gets the focus; a button that stays usable,
    // such as cmdQuery, keeps it.
    if (stripHadFocus && focused && (focused->isHidden() || !focused->isEnabled()))
        list.setFocus(Qt::OtherFocusReason);
}

void SetBrowseState(const QWidget* strip, grid::FlexGrid& grid, bool browse, StripStates has) {
    // Lives to the end of the function, so the grid's own signals stay blocked during the mode
    // change and the focus handover alike.
    const QSignalBlocker quiet(&grid);
    grid.SetSelectionMode(browse ? grid::flexSelectionListBox : grid::flexSelectionFree);
    // The cast selects the QWidget overload; without it this function would call itself without
    // end.
    SetBrowseState(strip, static_cast<QWidget&>(grid), browse, has);
}

// --- commands --------------------------------------------------------------------------------------------

void ToggleQuery(QWidget* window, QAbstractButton* button, const QList<shell::Frm_QueryA::Field>& fields,
                 db::Condition& where, const std::function<void()>& open) {
    // A press while a query runs drops the condition and reopens the list unfiltered, without
    // asking.
    if (button->text() != kQuery) {
        where = db::Condition();
        button->setText(kQuery);
        open();
        return;
    }
    const std::optional<db::Condition> condition = shell::Frm_QueryA::Ask(window, fields);
    // With no condition or an empty one, where stays as it was and the list isn't reopened.
    if (!condition || condition->isEmpty()) {
        button->setText(kQuery);
        return;
    }
    // The new condition is in place before open runs. If open throws, the former one returns, the
    // caption keeps its text and the error goes on to the caller; only a successful open turns the
    // caption to 停止.
    const db::Condition previous = where;
    where = *condition;
    try {
        open();
    } catch (...) {
        where = previous;
        throw;
    }
    button->setText(kStop);
}

void PrintList(QWidget* window, grid::FlexGrid& grid, db::Recordset& rs, const QString& printTitle,
               GridPrintLines lines) {
    GridPrint(window, grid, rs, printTitle.isEmpty() ? window->windowTitle() : printTitle, lines);
}

void ExportList(QWidget* window, const grid::FlexGrid& grid, db::Recordset& rs, QString& folder,
                QString* fileName) {
    // One key per grid column in grid order, hidden columns and empty keys included.
    QStringList keys;
    for (int c = 0; c < grid.Cols(); ++c)
        keys << grid.TextMatrix(kKeyRow, c);
    ExportRecordset(window, rs, keys, folder, fileName);
}

bool AskDelete(QWidget* window) {
    return ui::MsgBox(QStringLiteral("数据将删除!\n\r您是否确定删除?"), ui::Icon::Question,
                      window->windowTitle(), ui::Buttons::YesNo, ui::AnswerYes, window) == ui::AnswerYes;
}

void TellRefused(QWidget* window, const Refused& refusal) {
    ui::MsgBox(refusal.Description, ui::Icon::Information, window->windowTitle(), ui::Buttons::Ok,
               ui::AnswerOk, window);
}

void ShowMaximised(QWidget* window) {
    // Does nothing for a window that isn't directly inside an MDI subwindow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->showMaximized();
}

// queued belongs to the caller and is never reset here, so repeated calls load once. The work runs
// from the event loop, after the current event has been handled, and is dropped if window is
// destroyed first. Maximising comes before the load, and a BusinessWindow runs the load through
// its own RunLoad.
void QueueFirstLoad(QWidget* window, bool& queued, bool maximised, std::function<void()> load) {
    if (queued) return;
    queued = true;
    QMetaObject::invokeMethod(
        window,
        [window, maximised, load = std::move(load)] {
            if (maximised) ShowMaximised(window);
            if (auto* business = qobject_cast<shell::BusinessWindow*>(window))
                business->RunLoad(load);
            else
                load();
        },
        Qt::QueuedConnection);
}

// deleteLater keeps the pointers in the list valid while the loop runs. The pop-up calendar of a
// date edit is only hidden, because the date edit owns it and shows it again.
void CloseCalendars() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<shell::Frm_DateShow*>(w))
            w->deleteLater();
        else if (w->isVisible() && w->findChild<QCalendarWidget*>() && w->windowType() == Qt::Popup)
            w->hide();
    }
}

} // namespace services
