#pragma once

#include "shell/ContentFloor.h"
#include "shell/UnsettledSave.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace shell {

class BusinessWindow;

// What a business window needs of the main window.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Puts a window's tool strip into the shared band (band 3) or takes it out again.
    virtual void AdoptToolStrip(QWidget* strip) = 0;
    virtual void ReleaseToolStrip(QWidget* strip) = 0;
    virtual void RaiseToolStrip(QWidget* strip) = 0;
    virtual void SetToolBandVisible(bool visible) = 0;
    virtual void SetMenuChecked(const QString& item, bool checked) = 0;
    // Opens another window from a window's "…" button: refused (nullptr) without the right of the menu
    // item that opens that window, else shown and brought to the front without ticking the item.
    virtual BusinessWindow* OpenFromButton(const QString& windowName) = 0;
};

// How one business window takes part in the frame. Its subsystem states them when it registers the window.
struct FrameTraits {
    // What the handler of the menu item that opens the window does while the item is disabled.
    enum Guard { NoGuard, Silent, Message };

    bool bandGroup = false;        // its tool strip lives in band 3
    bool keepBandAtUnload = false; // leaves band 3 shown when it unloads (deactivation still hides it)
    bool captionPrefix = false;    // ManageName in front of the caption
    bool restoredSize = false;     // 12000 × 7560 twips at load
    // The smallest size, in twips, the content is laid out at; a smaller window scrolls over it.
    int floorWidth = kContentMinWidth;
    int floorHeight = kContentMinHeight;
    bool showOnly = false; // the main window only shows and raises it: no restore, no tick
    QString menuItem{};    // the item whose tick it clears at unload; empty for none
    Guard guard = NoGuard;
};

// Why a window is being closed: the user's close box (or the window menu's close), the window's own code
// (its close button), or the main window unloading every window (close-all, logout, quit).
enum class CloseReason { CloseBox, Code, MainWindow };

// Enter (Return or the keypad's) on a focused command button of a business window clicks it, as Space does;
// one of the desk's key rules (InstallDeskKeys).
void InstallEnterClicksButtons();

// The frame every business window shares: icon, caption, tool strip in the main window's band,
// restored size, a content area never laid out below the window's floor, and the unload steps.
class BusinessWindow : public QWidget {
    Q_OBJECT
public:
    BusinessWindow(const QString& windowName, const QString& caption, FrameHost* host,
                   const FrameTraits& traits, QWidget* parent = nullptr);
    ~BusinessWindow() override;

    QString WindowName() const { return objectName(); }
    const FrameTraits& Traits() const { return traits_; }
    // The window's tool strip (band 3 for band-group members, the window's top otherwise).
    QWidget* Cont_ToolsBar() const { return toolsBar_; }
    // The outer container of the window's content.
    QWidget* cont_Presizer() const { return presizer_; }

    // Scrolls the content so that `w`, a widget of it, shows whole where it fits.
    void BringIntoView(QWidget* w);

    // Frame steps the main window drives as the window is activated and deactivated.
    void FrameActivated();
    void FrameDeactivated();

    // Closes the window by code (the window's own close button, or the main window for reason MainWindow);
    // false when the window refused.
    bool Unload(CloseReason reason = CloseReason::Code);
    // While the window closes: why. Anything that closes the window without Unload is the close box.
    CloseReason ClosingReason() const { return closeReason_; }
    bool ClosedByUser() const { return closeReason_ == CloseReason::CloseBox; }
    // Its unload steps have run: the window is closing or closed.
    bool Unloaded() const { return unloaded_; }
    // The last close was refused because the user kept the window's unsaved work.
    bool KeptUnsavedWork() const { return keptUnsavedWork_; }
    // Typed work not yet saved: any close asks before dropping it.
    virtual bool UnsavedWork() const { return false; }
    // A save of the window whose commit answer was lost, kept until the engine tells what became of it: every
    // such save of the window is told and settled through it.
    UnsettledSave& Unsettled() { return unsettled_; }
    // Before the window closes: a save of it whose commit answer was lost is settled first and told; false
    // keeps the window open, saying what is not known, while that cannot be told yet.
    bool SettleBeforeClosing() { return unsettled_.SettleBeforeLeaving(this); }

    // The window's load after its first showing: `load` runs as its step, under one trap of the window's.
    // A window the window manager created loads in its constructor too, step by step, each step under a
    // trap of its own that lets the load go on (what the other steps read is shown). The load of such a
    // window fails when the one trap of the load after the first showing fails, or when the server
    // connection is lost anywhere in a load (every later step would meet the loss again). The user is told
    // once: the rest of the load runs nothing. The window then unloads, keeping the layouts as they were,
    // so that the next opening creates and loads it anew instead of showing what the failed load left. A
    // window made by anyone else stays as its load leaves it.
    void RunLoad(const std::function<void()>& load);
    bool LoadFailed() const { return loadFailed_; }

    // For the traps of the handlers (Guarded): the business window `widget` belongs to while that window
    // is loading, or nullptr.
    static BusinessWindow* LoadingWindowOf(QWidget* widget);
    // A trap of the loading window runs, nested `depth` deep in the load (1 for one of the load's own).
    int EnterLoadTrap() { return ++loadTrapDepth_; }
    void LeaveLoadTrap() { --loadTrapDepth_; }
    // A trap of the load at that depth failed, for a lost connection or another error.
    void LoadTrapFailed(int depth, bool connectionLost) {
        if (connectionLost || (depth == 1 && !loadInSteps_)) loadFailed_ = true;
    }

protected:
    FrameHost* Host() const { return host_; }
    // The "…" buttons: another window, under the right of the menu item that opens it (see FrameHost).
    BusinessWindow* OpenFromButton(const QString& windowName) {
        return host_ ? host_->OpenFromButton(windowName) : nullptr;
    }
    // Raises the content's floor to `width` × `height` twips where the window's panes need more room than its
    // registered floor gives; a smaller window scrolls over it. Never lowers the floor.
    void RaiseFloor(int width, int height);
    // Where each window saves its grid layouts when it unloads.
    virtual void SaveGridLayouts() {}
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Asks whether the unsaved work may be dropped; false keeps the window open with it.
    bool DropUnsavedWork();

private:
    // Shows what the window put into its strip without hiding it: a widget added to a strip already on show
    // (as band 3 is) would stay hidden. Runs when the window shows and after anything is added to the strip.
    void showStripContents();
    void showStripContentsLater();
    // The first box of the content in the tab order that can take the focus.
    QWidget* firstBox() const;

    FrameTraits traits_;
    FrameHost* host_;
    QPointer<QWidget> toolsBar_; // may live in the main window's band, which can go first
    QScrollArea* scroll_;
    QWidget* presizer_;
    QObject* stripWatcher_;
    bool stripShowPending_ = false;
    bool focusPlaced_ = false;
    bool unloaded_ = false;
    CloseReason closeReason_ = CloseReason::CloseBox;
    // Created by the window manager; loading while above 0.
    bool managed_ = false;
    int loading_ = 0;
    int loadTrapDepth_ = 0;
    bool loadInSteps_ = false; // the constructor's load
    bool loadFailed_ = false;
    bool keptUnsavedWork_ = false;
    UnsettledSave unsettled_;

    friend class WindowManager;
    // Set by the window manager while it creates a window: the window takes it in its constructor.
    static bool creating_;
};

} // namespace shell
