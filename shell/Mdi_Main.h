#pragma once

#include "shell/BusinessWindow.h"
#include "shell/LoginRules.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace shell {

class Frm_Back;

// The main window: the menu bar whose items are the rights of the system, the tool bands, the document
// area that holds the business windows over the background window, the status bar and the clock.
class Mdi_Main : public QMainWindow, public LoginHost, public FrameHost {
    Q_OBJECT
public:
    explicit Mdi_Main(QWidget* parent = nullptr);
    ~Mdi_Main() override;
    QMdiArea* mdiArea() const { return mdi_; }

    // A menu item by control name, without regard to case; nullptr when there is none.
    QAction* MenuItem(const QString& controlName) const;
    QAction* RightItem(const QString& controlName) override { return MenuItem(controlName); }
    void SetStatusPanel(const QString& panel, const QString& text) override;
    QString StatusPanel(const QString& panel) const;

    // Runs a menu item's action as if it had been chosen, through the item's guard.
    void InvokeMenu(const QString& controlName);
    // A tool button of bands 1 and 2 by name (CmdA11 … Cmdb4).
    QToolButton* ToolButton(const QString& name) const;
    // The sub-window holding a loaded business window, or nullptr.
    QMdiSubWindow* SubWindowOf(const QString& windowName) const;

    // Logout: every window closed, then the user switch. A window at work that refuses to close holds it up,
    // and the user is told: the switch comes once that window has closed itself.
    void Logout();
    // Unloads every window but the main and background windows; false when a window refused (it is busy and
    // closes itself when its work ends), or at once when the user kept a window's unsaved work (that window
    // is made active; the windows after it stay open).
    bool CloseAllWindows();
    // A quit or logout waits for windows that refused to close.
    bool Waiting() const { return pending_ != Pending::None; }
    // One tick of the clock (every minute).
    void ClockTick();
    QString ClockTag() const { return clockTag_; }
    bool ToolBandVisible() const;
    QWidget* CurrentToolStrip() const;

    // The printer set-up command; installed by the printing services.
    static void SetPrinterSetupCommand(std::function<void(QWidget*)> command);

    // FrameHost
    void AdoptToolStrip(QWidget* strip) override;
    void ReleaseToolStrip(QWidget* strip) override;
    void RaiseToolStrip(QWidget* strip) override;
    void SetToolBandVisible(bool visible) override;
    void SetMenuChecked(const QString& item, bool checked) override;
    BusinessWindow* OpenFromButton(const QString& windowName) override;

    // The access letters, one of the desk's key rules (InstallDeskKeys): inside a business window its own
    // buttons' letters win over the menu's, F10 opens the menu, and an Alt and a letter nothing takes never
    // types into a box.
    static void InstallAccessLetters();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolBands();
    void openWindow(const QString& item, const QString& window, bool fromMenu = true);
    // The rights message of a guarded item reached while it is disabled.
    void refuseRight();
    void runAction(const QString& item);
    void fillWindowList();
    // The enabled buttons on show of the active business window (its strip in band 3 included) whose access
    // letter is the key's.
    QList<QAbstractButton*> ownButtons(const QKeyEvent& key) const;
    // The first menu open, as F10 opens it.
    void openMenuBar();
    // A key press (or its shortcut override) on a widget of this window, taken for an access letter of the
    // active window or for F10.
    bool accessKey(QEvent* event);
    friend class AccessLetters;
    void subWindowActivated(QMdiSubWindow* w);
    void systemDataInit();
    enum class Pending { None, Quit, Logout };
    // Holds the quit or logout back until the windows that refused have gone, and tells the user so.
    void waitFor(Pending action);
    // Goes on with the command held back once those windows have gone; windows opened meanwhile are not
    // closed without a question.
    void resumePending();
    // True while a window other than the main and background windows is open.
    bool windowsOpen() const;

    QMdiArea* mdi_;
    Frm_Back* back_;
    QHash<QString, QAction*> items_; // lower-case control name → item
    QWidget* statusBar_ = nullptr;   // KXStatusBar1
    QHash<QString, QToolButton*> toolButtons_;
    QToolBar* band3_ = nullptr;
    QStackedWidget* toolsBarA_ = nullptr;
    QWidget* placeholderStrip_ = nullptr;
    QMenu* windowList_ = nullptr;
    QTimer* timer_;
    QString clockTag_;
    QPointer<BusinessWindow> active_;
    QList<QPointer<QWidget>> refused_; // windows that refused the last close-all and are still there
    Pending pending_ = Pending::None;
    bool workKept_ = false;   // the last close-all stopped at a window whose unsaved work the user kept
    bool quitAgreed_ = false; // the quit question has been answered already
};

} // namespace shell
