/*
 * Runs a reusable modal dialog in which the user narrows a grid by an optional class tree and a
 * quick search box, then picks a row. A caller fills it through one of the Set_VSFGDataSource
 * overloads and then calls ShowModal. Tree clicks and leaving the box with a changed text lead to
 * refill, which filters the caller's recordset again by the tree's class and text_. Pick hands the
 * grid to the caller if that is still alive. Picking and cancelling only hide the window, which
 * ends exec and keeps the controls for the next use.
 */
#include "services/PickerWindow.h"
#include "platform/ui/WaitCursor.h"

#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <utility>

namespace services {

namespace {

using ui::WaitCursor;

using ui::px;
int tw(int pixels) {
    return int(ui::PixelsToTwips(pixels));
}

} // namespace

// Combines two conditions: the class field starts with the tree's code, and at least one text
// field contains the text. For class 03, text ab and two text fields this gives: class starts with
// 03 and (first contains ab or second contains ab). The tree's top node, an empty code or a
// missing class field sets no class limit. A blank text sets no text limit, but any other text is
// searched untrimmed.
db::Filter PickerFilter(const PickerConfig& c, const QString& classCode, const QString& text) {
    db::Filter cls;
    if (!classCode.isEmpty() && classCode != c.treeTop && !c.classField.isEmpty())
        cls = db::Filter::startsWith(c.classField, classCode);
    if (text.trimmed().isEmpty()) return cls;
    db::Filter any;
    for (const QString& f : c.textFields) {
        const db::Filter one = db::Filter::contains(f, text);
        // The first condition is taken alone, so that the empty starting filter never becomes part
        // of the OR.
        any = any.isEmpty() ? one : (any || one);
    }
    return cls.isEmpty() ? any : (cls && any);
}

PickerWindow::PickerWindow(PickerConfig config, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      config_(std::move(config)) {
    setObjectName(config_.windowName);
    setWindowTitle(shell::App().ManageName + config_.captionSuffix);
    setWindowIcon(shell::BZIco());
    // The controls must exist before the resize, since resizeEvent leads to layoutAll, which uses
    // them without null checks.
    build();
    resize(px(11790), px(6795));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

PickerWindow::~PickerWindow() = default;

// Creates the controls once per window. The event filters go in last, so that they cover the child
// widgets made up to then, among them those the list grid adds.
void PickerWindow::build() {
    controls::TalmiroTreeView::DllRegisterServer();
    container_ = new QWidget(this);
    container_->setObjectName(QStringLiteral("cont_Presizer"));
    // Behind the tree and the panel: the gap between them is the splitter.
    splitter_ = new QLabel(container_);
    splitter_->setObjectName(QStringLiteral("cont_Lresizer"));
    splitter_->setCursor(Qt::SplitHCursor);
    // The loop at the end of build installs the same filter on this label again; Qt keeps a single
    // installation, so a mouse move is still handled once.
    splitter_->installEventFilter(this);
    // Without a tree statement tree_ stays null, which is why later uses of it are tested first.
    if (!config_.treeSql.isEmpty()) {
        tree_ = controls::ControlFactory::Create<controls::KXTreeView>(
            QStringLiteral("TalmiroTreeView.KXTreeView"), container_,
            {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
             {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
             {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
             {QStringLiteral("LabelCaption"), config_.treeCaption}});
        tree_->setObjectName(QStringLiteral("TreItem"));
        connect(tree_, &controls::TreeSelector::NodeClick, this, &PickerWindow::TreItem_NodeClick);
    }
    pane_ = new QWidget(container_);
    pane_->setObjectName(QStringLiteral("cont_pa"));
    strip_ = new QFrame(pane_);
    strip_->setObjectName(config_.captionBar ? QStringLiteral("ContCaptBar") : QStringLiteral("Picture4"));
    if (config_.captionBar) {
        strip_->setAutoFillBackground(true);
        QPalette p = strip_->palette();
        p.setColor(QPalette::Window, ui::OleColorToQColor(0x808000));
        strip_->setPalette(p);
    }
    quickLabel_ = new QLabel(QStringLiteral("简码(F5)"), strip_);
    quickLabel_->setGeometry(px(120), px(120), px(900), px(300));
    // The box is created even when quick search is off and is then only hidden, so the key and
    // focus code can use it without a null check.
    quickBox_ = new QLineEdit(strip_);
    quickBox_->setObjectName(QStringLiteral("TxtItemId"));
    quickBox_->setGeometry(px(1080), px(60), px(2400), px(375));
    quickLabel_->setVisible(config_.quickSearch);
    quickBox_->setVisible(config_.quickSearch);
    frame_ = new QWidget(strip_);
    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->resize(px(2400), px(435));
    cmdPick_ = new QPushButton(QStringLiteral("确定(&Y)"), frame_);
    cmdPick_->setObjectName(QStringLiteral("Command10"));
    cmdPick_->setGeometry(0, px(30), px(1095), px(375));
    // In a dialog that does not pick, neither button is an auto-default one, so Enter does not
    // press them.
    cmdPick_->setAutoDefault(config_.picks);
    cmdCancel_ = new QPushButton(QStringLiteral("取消"), frame_);
    cmdCancel_->setObjectName(QStringLiteral("Command9"));
    cmdCancel_->setGeometry(px(1200), px(30), px(1095), px(375));
    cmdCancel_->setAutoDefault(config_.picks);
    grid_ = new grid::FlexGrid(pane_);
    grid_->setObjectName(QStringLiteral("GridData"));
    list_ = std::make_unique<ListGrid>(grid_, this, this, config_.layoutForm, config_.layoutGrid);
    list_->ConnectGridEvents();
    list_->CreateCornerControls();

    connect(cmdPick_, &QPushButton::clicked, this,
            [this] { shell::Guarded(this, shell::Trap(QStringLiteral("错误！")), [this] { Pick(); }); });
    connect(cmdCancel_, &QPushButton::clicked, this, &PickerWindow::Command9_Click);
    connect(grid_, &grid::FlexGrid::DblClick, this,
            [this] { shell::Guarded(this, shell::Trap(QStringLiteral("错误！")), [this] { Pick(); }); });
    connect(grid_, &grid::FlexGrid::KeyPress, this, [this](int* KeyAscii) {
        // 13 is the Enter key. It is written back as 0 before the pick runs, so the key counts as
        // used whatever the pick does.
        if (*KeyAscii != 13) return;
        *KeyAscii = 0;
        shell::Guarded(this, shell::Trap(QStringLiteral("错误！")), [this] { Pick(); });
    });
    setTabOrder(quickBox_, grid_);

    // Guarded apart from the tree's load below, each with its own message.
    shell::Guarded(this, shell::Trap(QStringLiteral("显示错误！")), [this] { list_->GridColShow(); });
    if (tree_) {
        shell::Guarded(this, shell::Trap(QStringLiteral("错误！")), [this] {
            db::Connection* cn = shell::App().CnServer.get();
            if (!cn || !cn->IsOpen())
                throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."),
                                objectName());
            // Held as a member because the tree is given only a raw pointer to the recordset.
            treeRs_ = std::make_unique<db::Recordset>();
            treeRs_->Open(*cn, config_.treeSql);
            tree_->setDataSource(treeRs_.get());
        });
    }
    // Every key of the window is seen here first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// --- filling -----------------------------------------------------------------------------------------

int PickerWindow::Set_VSFGDataSource(db::Recordset* vRstfzmed, const QString& vTgh_Item_ID,
                                     PickerCaller* vFrm_Windows) {
    WaitCursor wait;
    rs_ = vRstfzmed;
    text_ = vTgh_Item_ID;
    caller_ = vFrm_Windows;
    // The raw pointer alone cannot tell whether the caller still exists, so a weak reference to
    // its life token is kept beside it. Without a caller the token is empty, which counts as
    // expired.
    callerLife_ = vFrm_Windows ? vFrm_Windows->Life() : std::weak_ptr<const bool>();
    // The text and the caller are already stored at this point, even when there is no recordset to
    // show.
    if (!rs_) return 0;
    // The rows are read again first, then the filter is set from the tree's present class and the
    // text. The count returned is taken after both.
    rs_->Requery();
    rs_->SetFilter(PickerFilter(config_, tree_ ? tree_->ItemIdValue() : QString(), text_));
    // Read just now: filled without reading again.
    list_->Base_Value(rs_.data(), false);
    return rs_->RecordCount();
}

int PickerWindow::Set_VSFGDataSource(const QString& vTgh_Item_ID, QObject* vFrm_Windows) {
    WaitCursor wait;
    text_ = vTgh_Item_ID;
    viewCaller_ = vFrm_Windows;
    db::Connection* cn = shell::App().CnServer.get();
    if (!cn || !cn->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."), objectName());
    // Opened in a local first: if Open throws, the recordset shown so far stays in place. The text
    // is bound as the statement's parameter here, not turned into a filter.
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(*cn, config_.statement, {text_});
    ownRs_ = std::move(rs);
    list_->Base_Value(ownRs_.get(), false);
    return ownRs_->RecordCount();
}

void PickerWindow::refill() {
    // The present recordset, text and caller are passed back in. A caller that has gone goes in as
    // null and stays null from then on.
    shell::Guarded(this, shell::Trap(QStringLiteral("显示错误！")),
                   [this] { Set_VSFGDataSource(rs_.data(), text_, liveCaller()); });
}

PickerCaller* PickerWindow::liveCaller() const {
    // An expired token gives null, so that the stored pointer is not followed after the caller's
    // end.
    return callerLife_.expired() ? nullptr : caller_;
}

void PickerWindow::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *grid_;
    g.SetTextMatrix(row, kMarkCol, QString());
    // Row 3 is numbered 1, row 4 is numbered 2, each after the configured prefix.
    g.SetTextMatrix(row, kNumberCol, config_.numberPrefix + QString::number(row - 2));
    for (const PickerColumn& c : config_.columns) {
        const int col = g.ColIndex(c.key);
        if (col < 0)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The grid has no column %1.").arg(c.key),
                            objectName());
        const QVariant v = rs.Value(c.field);
        // A null in a required column stops the fill with an error; in another column it shows as
        // an empty cell.
        if (c.required && v.isNull())
            throw db::Error(db::ErrBadArgument, QStringLiteral("无效使用 Null (%1)").arg(c.field),
                            objectName());
        g.SetTextMatrix(row, col, v.toString());
    }
}

void PickerWindow::DataOpen() {
    // Cuts the grid back to the rows above the first data row, dropping the listed ones.
    grid_->SetRows(kFirstDataRow);
}

// --- pick and cancel ---------------------------------------------------------------------------------

void PickerWindow::Pick() {
    if (!config_.picks) return;
    grid::FlexGrid& g = *grid_;
    const int row = g.Row();
    const int codeCol = g.ColIndex(config_.pickKey);
    // A heading row, a row out of range, a missing code column or a blank code ends the pick
    // silently, and the window stays open.
    if (row < kFirstDataRow || row >= g.Rows() || codeCol < 0 ||
        g.TextMatrix(row, codeCol).trimmed().isEmpty())
        return;
    // The caller reads the chosen row before the tree is moved back to its top and the window
    // hides. If the caller throws, neither of those happens and the picker remains up.
    if (PickerCaller* caller = liveCaller()) caller->GridDataValue(grid_);
    if (tree_) tree_->SelectedItem(config_.treeTop);
    hide();
}

void PickerWindow::Command9_Click() {
    // The tree goes back to its top node so that the next use does not start inside the class
    // chosen last.
    if (tree_) tree_->SelectedItem(config_.treeTop);
    hide();
}

void PickerWindow::reject() {
    // Dialog-level cancelling, such as Esc, takes the same path as the cancel button, so the tree
    // is reset here too.
    Command9_Click();
}

namespace {

// Runs once when the watched window is activated again, after the events of that activation.
class OnActivation : public QObject {
public:
    // The watched window is also the parent, so this object goes with the window if it is never
    // activated again.
    OnActivation(QWidget* window, std::function<void()> step) : QObject(window), step_(std::move(step)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            // The filter is removed at once, because deleteLater acts only later and a second
            // activation could otherwise queue the step twice.
            watched->removeEventFilter(this);
            // The queued call holds its own copy of the step, so it can still run after this
            // object is deleted, and it is dropped if the window itself goes first.
            QMetaObject::invokeMethod(watched, step_, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> step_;
};

// The picker is a window of its own: while it was up the main window took the frame's activation away, and
// with it the frame's band of commands. The frame takes it back, so that the next command reaches it.
void activateFrameAgain(QWidget* owner) {
    // Only an owner placed directly in an MDI subwindow has a frame to activate; for others
    // nothing is done.
    auto* sub = owner ? qobject_cast<QMdiSubWindow*>(owner->parentWidget()) : nullptr;
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    // The lambda may run much later from the event queue, so it holds guarded pointers and checks
    // both.
    const auto activate = [area = QPointer<QMdiArea>(area), sub = QPointer<QMdiSubWindow>(sub)] {
        if (!area || !sub) return;
        // Qt ignores a request to activate the subwindow that is already active, so the activation
        // is cleared first to make the next call take effect.
        if (area->activeSubWindow() == sub) area->setActiveSubWindow(nullptr);
        area->setActiveSubWindow(sub);
    };
    activate();
    // The main window may be given the activation back only later, which leaves the frame inactive again.
    if (area->window()->isActiveWindow()) return;
    // Installed before the activation is requested, so that it cannot be missed.
    new OnActivation(area->window(), activate);
    area->window()->activateWindow();
}

} // namespace

void PickerWindow::ShowModal(QWidget* owner) {
    // The owner may be destroyed while the dialog's event loop runs; the guarded pointer then
    // turns null, which activateFrameAgain accepts.
    const QPointer<QWidget> caller(owner);
    setWindowModality(Qt::ApplicationModal);
    // It opens where its tab order starts, in the quick code box: the code the caller handed over is
    // taken by Enter, and a second Enter picks.
    if (config_.quickSearch) quickBox_->setFocus(Qt::OtherFocusReason);
    exec();
    activateFrameAgain(caller);
}

void PickerWindow::closeEvent(QCloseEvent* event) {
    // Only closing every window unloads it; it keeps no layout. (Not WA_DeleteOnClose: exec would delete the
    // picker after every use.)
    QDialog::closeEvent(event);
    // An accepted close destroys the window once control is back in the event loop, unlike hiding,
    // which keeps it for reuse.
    if (event->isAccepted()) deleteLater();
}

void PickerWindow::TreItem_NodeClick() {
    refill();
}

void PickerWindow::TxtItemId_LostFocus() {
    // An unchanged text does not read the list again, so merely passing through the box leaves the
    // grid and its current row alone.
    if (quickBox_->text() == text_) return;
    text_ = quickBox_->text();
    refill();
}

// --- keys --------------------------------------------------------------------------------------------

bool PickerWindow::windowKey(QObject* watched, QKeyEvent* key) {
    // Returns true when the key is used up here. False lets eventFilter go on with its own
    // handling of the grid and the box, and then the widget's.
    const int k = key->key();
    // Esc is the window's 取消 wherever the focus is; the grid would keep it for itself.
    if (k == Qt::Key_Escape && watched == grid_) {
        Command9_Click();
        return true;
    }
    if (k == Qt::Key_Down) {
        // Inside the grid the key must keep moving the row.
        if (watched == grid_) return false;
        // Taken here: a button would otherwise pass the focus on to its neighbour.
        grid_->setFocus(Qt::OtherFocusReason);
        return watched != quickBox_;
    }
    if (!config_.quickSearch) return false;
    if (k == Qt::Key_F5) {
        quickBox_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (k == Qt::Key_F4) {
        if (tree_) tree_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const QString t = key->text();
    // Only a single ASCII letter or digit typed without Ctrl is redirected. Shortcuts, control
    // characters and other scripts go to the focused widget as usual.
    const bool letterOrDigit = t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isLetterOrNumber() &&
                               !(key->modifiers() & Qt::ControlModifier);
    if (letterOrDigit && watched != quickBox_) {
        // The key lands in the quick box.
        quickBox_->setFocus(Qt::OtherFocusReason);
        // The original event belongs to another widget, so a copy is sent to the box. It passes
        // through this filter again, where the test that the watched widget is not the box keeps
        // it from being redirected a second time.
        QKeyEvent copy(key->type(), k, key->modifiers(), t);
        QApplication::sendEvent(quickBox_, &copy);
        return true;
    }
    return false;
}

bool PickerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == splitter_ && event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The splitter label fills the container from its left edge, so the mouse position in the
        // label is directly the new tree width.
        const int x = tw(int(mouse->position().x()));
        if ((mouse->buttons() & Qt::LeftButton) && x >= 0) SplitTo(x);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (windowKey(watched, key)) return true;
        if (watched == grid_ && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            // The list changes when the box is left with a changed text.
            quickBox_->clear();
            quickBox_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (watched == quickBox_) {
            // Enter moves on when released; its press is no button's, not even the default one's.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Remembers that this Enter began in the box; auto-repeated presses, which may
                // come from a key held since before, do not count.
                if (!key->isAutoRepeat()) enterPressedInBox_ = true;
                return true;
            }
            const int pos = quickBox_->cursorPosition();
            const int maxLength = 0; // the box has no maximum length
            if (key->key() == Qt::Key_Right && pos == maxLength) {
                focusNextChild();
                return true;
            }
            if (key->key() == Qt::Key_Left && pos == 0) {
                focusPreviousChild();
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyRelease && watched == quickBox_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only an Enter pressed here: the release of the caller's Enter that opened the picker must not
            // carry the focus past the code it handed over.
            if (key->isAutoRepeat() || !std::exchange(enterPressedInBox_, false)) return true;
            // Taking the focus sends FocusOut to the box before this call returns, so a changed
            // text has already refilled the grid when its rows are tested next.
            grid_->setFocus(Qt::TabFocusReason);
            // Leaving the box has listed the matches; the first stands ready, so the next Enter picks it.
            if (grid_->Row() < kFirstDataRow && grid_->Rows() > kFirstDataRow) grid_->SetRow(kFirstDataRow);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == quickBox_) {
        enterPressedInBox_ = false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu opening or a switch to another window is not a real leave, so the list is
        // not filtered on a half-typed text.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) TxtItemId_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// --- layout ------------------------------------------------------------------------------------------

void PickerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutAll();
}

void PickerWindow::SplitTo(int twips) {
    const int w = tw(width());
    // Keeps 120 twips of the container free to the right of the tree. A window 11790 wide has a
    // container of 11640, so the tree can reach 11520; below 9000 the container counts as 9000 and
    // the limit is 8880.
    treeWidth_ = std::min(twips, (w < 9000 ? 9000 : w - 150) - 120);
    layoutAll();
}

void PickerWindow::layoutAll() {
    const int w = tw(width()), h = tw(height());
    if (config_.captionBar) {
        // The bar over the whole width, the buttons 500 twips from its right end, the grid below.
        const int inner = std::max(1200, w - 30);
        container_->setGeometry(0, 0, px(inner), height());
        // This form has no splitter, so the label is shrunk to nothing and offers no place to
        // drag.
        splitter_->setGeometry(0, 0, 0, 0);
        pane_->setGeometry(0, 0, px(inner), height());
        strip_->setGeometry(0, 0, px(inner), px(615));
        frame_->move(strip_->width() - px(500) - frame_->width(), px(30));
        grid_->setGeometry(0, px(615), px(inner), std::max(0, height() - px(615)));
        return;
    }
    // Below these floors the content keeps its size and the window cuts it off.
    const int cw = w < 9000 ? 9000 : w - 150;
    const int ch = (h < 6000 ? 6000 : h - 400);
    container_->setGeometry(px(60), px(60), px(cw), px(ch) - px(60));
    const int innerH = tw(container_->height());
    // The label covers the whole container and is lowered, so only the 60 twip gap between tree
    // and pane shows it and takes the mouse.
    splitter_->setGeometry(0, 0, container_->width(), container_->height());
    splitter_->lower();
    // Clamped again because the window may have shrunk since the drag; treeWidth_ keeps its value,
    // so the tree grows back with the window.
    const int treeW = std::max(0, std::min(treeWidth_, cw - 120));
    if (tree_) tree_->setGeometry(0, 0, px(treeW), px(innerH + 30));
    const int paneLeft = tree_ ? treeW + 60 : 0;
    pane_->setGeometry(px(paneLeft), 0, px(cw - paneLeft), px(innerH + 30));
    const int paneW = tw(pane_->width());
    const int inner = paneW > 1200 ? paneW - 30 : 1200;
    strip_->setGeometry(0, 0, px(inner), px(495));
    frame_->move(strip_->width() - frame_->width(), px(30));
    grid_->setGeometry(0, px(495), px(inner), std::max(0, pane_->height() - px(495)));
}

} // namespace services
