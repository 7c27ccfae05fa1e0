#include "shell/BusinessWindow.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/MainMenu.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace shell {

namespace {

// Marks a window's tool strip, wherever it stands (band 3 is outside the window).
const char* const kStripProperty = "businessWindowStrip";

// Tells the window when something is added to its strip or to a container inside it.
class StripWatcher : public QObject {
public:
    StripWatcher(BusinessWindow* owner, std::function<void()> added)
        : QObject(owner), added_(std::move(added)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            added_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> added_;
};

// The containers a window builds its strip from; what other widgets hold inside is theirs to show.
bool isPlainContainer(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           m == &QGroupBox::staticMetaObject;
}

bool inBusinessWindow(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const BusinessWindow*>(w) || w->property(kStripProperty).toBool()) return true;
        if (w->isWindow()) return false;
    }
    return false;
}

// Enter (Return or the keypad's) on a focused command button of a business window clicks it, as Space does.
// A push button that is a default button clicks itself on Enter and is left to do so.
class EnterClicksButtons : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
        auto* push = qobject_cast<QPushButton*>(watched);
        QAbstractButton* button =
            push ? static_cast<QAbstractButton*>(push) : qobject_cast<QToolButton*>(watched);
        if (!button || !button->hasFocus() || !inBusinessWindow(button)) return false;
        if (push && (push->autoDefault() || push->isDefault())) return false;
        if (!key->isAutoRepeat() && button->isEnabled()) button->click();
        return true;
    }
};

} // namespace

void InstallEnterClicksButtons() {
    static QPointer<QObject> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new EnterClicksButtons(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool BusinessWindow::creating_ = false;

BusinessWindow::BusinessWindow(const QString& windowName, const QString& caption, FrameHost* host,
                               const FrameTraits& traits, QWidget* parent)
    : QWidget(parent), traits_(traits), host_(host), toolsBar_(new QWidget), scroll_(new QScrollArea(this)),
      presizer_(new QWidget), stripWatcher_(new StripWatcher(this, [this] { showStripContentsLater(); })) {
    // Made by the window manager: what the constructor does from here on is the window's load.
    managed_ = std::exchange(creating_, false);
    if (managed_) {
        loading_ = 1;
        loadInSteps_ = true;
    }
    setObjectName(windowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(traits_.captionPrefix ? App().ManageName + caption : caption);
    setWindowIcon(BZIco());
    toolsBar_->setObjectName(QStringLiteral("Cont_ToolsBar"));
    toolsBar_->setProperty(kStripProperty, true);
    toolsBar_->installEventFilter(stripWatcher_);
    presizer_->setObjectName(QStringLiteral("cont_Presizer"));
    presizer_->setMinimumSize(ui::TwipsToPixels(traits_.floorWidth), ui::TwipsToPixels(traits_.floorHeight));
    scroll_->setWidget(presizer_);
    // The frame is no stop of the tab order: the window opens with the focus in its own first box.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (traits_.bandGroup && host_) {
        host_->AdoptToolStrip(toolsBar_);
        host_->SetToolBandVisible(true);
    } else {
        layout->addWidget(toolsBar_);
    }
    layout->addWidget(scroll_, 1);
    // The listed windows open at 12000 × 7560 twips; the others at the item windows' restored size.
    if (traits_.restoredSize)
        resize(ui::TwipsToPixels(12000), ui::TwipsToPixels(7560));
    else
        resize(ui::TwipsToPixels(13545), ui::TwipsToPixels(9120));
}

void BusinessWindow::RaiseFloor(int width, int height) {
    presizer_->setMinimumSize(
        presizer_->minimumSize().expandedTo(QSize(ui::TwipsToPixels(width), ui::TwipsToPixels(height))));
}

BusinessWindow::~BusinessWindow() {
    // The strip may live in the main window's band: it goes with its window.
    if (!toolsBar_) return;
    if (traits_.bandGroup && host_) host_->ReleaseToolStrip(toolsBar_);
    delete toolsBar_.data();
}

void BusinessWindow::showStripContents() {
    stripShowPending_ = false;
    if (!toolsBar_) return;
    // Shown unless the window hid it: hidden without an explicit hide is what a strip already on show
    // leaves a new child.
    std::function<void(QWidget*)> visit = [&](QWidget* container) {
        container->installEventFilter(stripWatcher_);
        for (QObject* child : container->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isWindow()) continue;
            if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
            if (isPlainContainer(w)) visit(w);
        }
    };
    visit(toolsBar_);
}

void BusinessWindow::showStripContentsLater() {
    // A child is announced before it is built: it is shown once the window's code has finished with it.
    if (stripShowPending_) return;
    stripShowPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { showStripContents(); }, Qt::QueuedConnection);
}

void BusinessWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showStripContents();
    // The window opens with the focus in its first box, unless its load put the focus elsewhere: left to
    // the document area, the focus would go to the first button of the strip, or stay where it was. A
    // widget that only a click may focus (a caption's picture button) does not count as put there: the
    // document area hands the focus to the first such one it meets. Nor does a button of the strip, where
    // the sub-window hands the focus before the window shows.
    if (!focusPlaced_) {
        focusPlaced_ = true;
        const QWidget* placed = focusWidget();
        const bool stripButton =
            qobject_cast<const QAbstractButton*>(placed) && !presizer_->isAncestorOf(placed);
        if (!placed || !(placed->focusPolicy() & Qt::TabFocus) || stripButton)
            if (QWidget* box = firstBox()) box->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* BusinessWindow::firstBox() const {
    for (QWidget* w = presizer_->nextInFocusChain(); w && w != presizer_; w = w->nextInFocusChain())
        if (presizer_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            w->isEnabled() && w->isVisibleTo(presizer_))
            return w;
    return nullptr;
}

void BusinessWindow::BringIntoView(QWidget* w) {
    if (w && presizer_->isAncestorOf(w)) scroll_->ensureWidgetVisible(w, 0, 0);
}

void BusinessWindow::FrameActivated() {
    showStripContents();
    if (!traits_.bandGroup || !host_) return;
    host_->RaiseToolStrip(toolsBar_);
    host_->SetToolBandVisible(true);
}

void BusinessWindow::FrameDeactivated() {
    // A window that unloads has run its unload steps, which decide about the band; losing the activation as
    // it goes is no deactivation (the windows that keep the band at unload keep it also when they were the
    // last).
    if (unloaded_) return;
    if (traits_.bandGroup && host_) host_->SetToolBandVisible(false);
}

void BusinessWindow::RunLoad(const std::function<void()>& load) {
    if (!managed_) {
        load();
        return;
    }
    ++loading_;
    loadInSteps_ = false;
    // A load that yields to the event loop may see the window closed and deleted.
    QPointer<BusinessWindow> self(this);
    try {
        load();
    } catch (...) {
        if (self) --loading_;
        throw;
    }
    if (self && --loading_ == 0 && loadFailed_ && !unloaded_) Unload(CloseReason::Code);
}

BusinessWindow* BusinessWindow::LoadingWindowOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* window = qobject_cast<BusinessWindow*>(w)) return window->loading_ > 0 ? window : nullptr;
    return nullptr;
}

bool BusinessWindow::Unload(CloseReason reason) {
    closeReason_ = reason;
    // Inside the main window the sub-window closes, and with it this window.
    QPointer<BusinessWindow> self(this);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool closed = sub ? sub->close() : close();
    if (self) closeReason_ = CloseReason::CloseBox;
    return closed;
}

bool BusinessWindow::DropUnsavedWork() {
    return ui::MsgBox(QStringLiteral("“%1”中输入的内容尚未保存，关闭窗口将丢失这些内容。\n"
                                     "要放弃这些内容并关闭窗口吗？（选“否”回到窗口，可以保存后再关闭）")
                          .arg(windowTitle()),
                      ui::Icon::Question, windowTitle(), ui::Buttons::YesNo, ui::AnswerNo,
                      this) == ui::AnswerYes;
}

void BusinessWindow::closeEvent(QCloseEvent* event) {
    keptUnsavedWork_ = false;
    if (!unloaded_ && !loadFailed_ && (!SettleBeforeClosing() || (UnsavedWork() && !DropUnsavedWork()))) {
        keptUnsavedWork_ = true;
        event->ignore();
        return;
    }
    if (!unloaded_) {
        unloaded_ = true;
        // The window closes even when its layouts could not be kept. One whose load failed keeps them as they
        // were.
        if (!loadFailed_)
            Guarded(this, {QStringLiteral("保存设置失败！"), SetupTransactions()},
                    [this] { SaveGridLayouts(); });
        if (host_) {
            if (!traits_.menuItem.isEmpty()) host_->SetMenuChecked(traits_.menuItem, false);
            if (traits_.bandGroup && !traits_.keepBandAtUnload) host_->SetToolBandVisible(false);
        }
    }
    QWidget::closeEvent(event);
}

} // namespace shell
