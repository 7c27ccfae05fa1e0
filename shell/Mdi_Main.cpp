#include "shell/Mdi_Main.h"
#include "database/Clearing.h"

#include "platform/ui/WaitCursor.h"

#include "controls/frame/ControlFactory.h"
#include "controls/statusbar/TalmiroStatusBar.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "shell/Frm_Back.h"
#include "shell/Frm_LoginCorp.h"
#include "shell/Frm_about.h"
#include "shell/Frm_pwd.h"
#include "shell/Guard.h"
#include "shell/MainMenu.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"
#include "shell/WindowManager.h"
#include "shell/frm_Login.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace shell {

namespace {
std::function<void(QWidget*)>& printerSetupCommand() {
    static std::function<void(QWidget*)> command;
    return command;
}

// Tool buttons of bands 1 and 2: name, tool tip, the menu item whose action they run, icon.
struct ToolButtonDef {
    const char* name;
    const char* tip;
    const char* item;
    QStyle::StandardPixmap icon;
};
const ToolButtonDef kBand1[] = {{"CmdA11", "客户单位信息管理", "Med_ZdClient_B", QStyle::SP_DirHomeIcon},
                                {"CmdA5", "体检登记", "B5", QStyle::SP_FileDialogNewFolder},
                                {"CmdA55", "体检登记查询", "A55", QStyle::SP_FileDialogContentsView}};
const ToolButtonDef kBand2[] = {
    {"Cmdb5", "体检收费", "B1", QStyle::SP_DialogSaveButton},
    {"Cmdb3", "收费查询", "Med_MedStockInvoiceQ", QStyle::SP_FileDialogDetailedView},
    {"Cmdb4", "检查结果录入", "med_Check_Lr", QStyle::SP_FileDialogListView}};
} // namespace

void Mdi_Main::SetPrinterSetupCommand(std::function<void(QWidget*)> command) {
    printerSetupCommand() = std::move(command);
}

Mdi_Main::Mdi_Main(QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("Mdi_Main"));
    setWindowIcon(BZIco());
    setCentralWidget(mdi_);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buildMenus();
    buildToolBands();
    controls::TalmiroStatusBar::DllRegisterServer();
    statusBar_ =
        controls::ControlFactory::Create(QStringLiteral("TalmiroStatusBar.KXStatusBar"), statusBar());
    statusBar_->setObjectName(QStringLiteral("KXStatusBar1"));
    statusBar()->setObjectName(QStringLiteral("PicStatus"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addPermanentWidget(statusBar_, 1);
    SetStatusPanel(QStringLiteral("Datetime"),
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy年MM月dd日 HH:mm")));
    // With the standard start picture the panel keeps the status bar's own text until login writes the area.
    if (App().ImageDesk != u"CZ") SetStatusPanel(QStringLiteral("Corporation"), QString());
    back_ = new Frm_Back(mdi_->viewport());
    back_->lower();
    connect(mdi_, &QMdiArea::subWindowActivated, this, &Mdi_Main::subWindowActivated);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(60 * 1000);
    connect(timer_, &QTimer::timeout, this, &Mdi_Main::ClockTick);
    timer_->start();
    resize(1024, 700);
}

Mdi_Main::~Mdi_Main() {
    // The business windows go first: their unload still talks to this window's band.
    for (QMdiSubWindow* w : mdi_->subWindowList())
        delete w;
}

void Mdi_Main::buildMenus() {
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : MainMenuTable()) {
        const QString name = QString::fromLatin1(e.name);
        QAction* action;
        if (!e.parent) {
            QMenu* menu = menuBar()->addMenu(QString::fromUtf8(e.caption));
            menu->setObjectName(name);
            menus.insert(name, menu);
            // The menu is its own right: without it the menu does not open, whatever is granted under it.
            action = menu->menuAction();
        } else if (e.separator()) {
            action = menus.value(QString::fromLatin1(e.parent))->addSeparator();
        } else {
            QMenu* menu = menus.value(QString::fromLatin1(e.parent));
            action = menu->addAction(QString::fromUtf8(e.caption));
            if (e.window) action->setCheckable(true);
            connect(action, &QAction::triggered, this,
                    [this, name] { Guarded(this, QStringLiteral("错误！"), [&] { InvokeMenu(name); }); });
        }
        action->setObjectName(name);
        if (e.hidden) action->setVisible(false);
        items_.insert(name.toLower(), action);
    }
    // The quit menu carries the list of open windows.
    windowList_ = menus.value(QStringLiteral("med_quit"));
    windowList_->addSeparator()->setObjectName(QStringLiteral("windowListSeparator"));
    connect(windowList_, &QMenu::aboutToShow, this, &Mdi_Main::fillWindowList);
}

void Mdi_Main::buildToolBands() {
    auto addBand = [this](const char* name, const ToolButtonDef* defs, int n) {
        QToolBar* band = addToolBar(QLatin1String(name));
        band->setObjectName(QLatin1String(name));
        band->setMovable(false);
        band->setIconSize(QSize(ui::TwipsToPixels(480), ui::TwipsToPixels(400)));
        for (int i = 0; i < n; ++i) {
            auto* b = new QToolButton(band);
            b->setObjectName(QLatin1String(defs[i].name));
            b->setToolTip(QString::fromUtf8(defs[i].tip));
            b->setIcon(ui::StandardIcon(this, defs[i].icon));
            b->setFixedSize(ui::TwipsToPixels(615), ui::TwipsToPixels(540));
            const QString item = QLatin1String(defs[i].item);
            // A button runs its item only while the item is enabled; otherwise the click does nothing.
            connect(b, &QToolButton::clicked, this, [this, item] {
                if (QAction* a = MenuItem(item); a && a->isEnabled())
                    Guarded(this, QStringLiteral("错误！"), [&] { InvokeMenu(item); });
            });
            band->addWidget(b);
            toolButtons_.insert(b->objectName(), b);
        }
        return band;
    };
    addBand("ContTooleIn", kBand1, 3);
    addBand("ContTooleOut", kBand2, 3);

    band3_ = addToolBar(QStringLiteral("Cont_ToolsBarA"));
    band3_->setObjectName(QStringLiteral("Cont_ToolsBarA"));
    band3_->setMovable(false);
    toolsBarA_ = new QStackedWidget(band3_);
    toolsBarA_->setMinimumHeight(ui::TwipsToPixels(645));
    placeholderStrip_ = new QWidget(toolsBarA_);
    placeholderStrip_->setObjectName(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(placeholderStrip_);
    row->setContentsMargins(0, 0, 0, 0);
    for (const char* caption :
         {"添加(&A)", "修改(&E)", "删除(&D)", "导入(&O)", "导出(&W)", "查询(&R)", "打印(&P)"}) {
        auto* b = new QToolButton(placeholderStrip_);
        b->setText(QString::fromUtf8(caption));
        b->setEnabled(false);
        row->addWidget(b);
    }
    auto* close = new QToolButton(placeholderStrip_);
    close->setText(QStringLiteral("退出(&Q)"));
    row->addWidget(close);
    row->addStretch(1);
    toolsBarA_->addWidget(placeholderStrip_);
    band3_->addWidget(toolsBarA_);

    QToolBar* band4 = addToolBar(QStringLiteral("Picture2"));
    band4->setObjectName(QStringLiteral("Picture2"));
    auto* quit = new QToolButton(band4);
    quit->setObjectName(QStringLiteral("CmdQuit"));
    quit->setText(QStringLiteral("退出(&Q)"));
    band4->addWidget(quit);
    band4->setVisible(false);
}

QAction* Mdi_Main::MenuItem(const QString& controlName) const {
    return items_.value(controlName.toLower());
}

QToolButton* Mdi_Main::ToolButton(const QString& name) const {
    return toolButtons_.value(name);
}

void Mdi_Main::SetStatusPanel(const QString& panel, const QString& text) {
    statusBar_->setProperty(panel.toLatin1().constData(), text);
}

QString Mdi_Main::StatusPanel(const QString& panel) const {
    return statusBar_->property(panel.toLatin1().constData()).toString();
}

void Mdi_Main::InvokeMenu(const QString& controlName) {
    const MenuEntry* entry = nullptr;
    for (const MenuEntry& e : MainMenuTable())
        if (controlName.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) entry = &e;
    if (!entry) return;
    const QString item = QLatin1String(entry->name);
    if (!entry->window) {
        runAction(item);
        return;
    }
    // The guard belongs to the window the item opens.
    const QString window = QLatin1String(entry->window);
    const FrameTraits::Guard guard = WindowManager::Instance().Traits(window).guard;
    QAction* action = MenuItem(item);
    if (guard != FrameTraits::NoGuard && action && !action->isEnabled()) {
        if (guard == FrameTraits::Message) refuseRight();
        return;
    }
    openWindow(item, window);
}

void Mdi_Main::refuseRight() {
    ui::MsgBox(QStringLiteral("您没有权限执行!\t\r请与管理员联系!"), ui::Icon::Information, QString(),
               ui::Buttons::Ok, ui::AnswerOk, this);
}

BusinessWindow* Mdi_Main::OpenFromButton(const QString& windowName) {
    // The right to the window is the right to the menu item that opens it; without an item, no right.
    const MenuEntry* entry = nullptr;
    for (const MenuEntry& e : MainMenuTable())
        if (e.window && windowName == QLatin1String(e.window)) entry = &e;
    if (!entry || !WindowManager::BusinessWindowNames().contains(windowName)) return nullptr;
    const QAction* action = MenuItem(QLatin1String(entry->name));
    if (!action || !action->isEnabled()) {
        // A button can be clicked where a disabled item cannot: tell why, unless the item refuses silently.
        if (WindowManager::Instance().Traits(windowName).guard != FrameTraits::Silent) refuseRight();
        return nullptr;
    }
    openWindow(QLatin1String(entry->name), windowName, false);
    return WindowManager::Instance().Find(windowName);
}

QMdiSubWindow* Mdi_Main::SubWindowOf(const QString& windowName) const {
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->widget() && w->widget()->objectName() == windowName) return w;
    return nullptr;
}

void Mdi_Main::openWindow(const QString& item, const QString& window, bool fromMenu) {
    if (window == u"Frm_LoginCorp") {
        Frm_LoginCorp* w = Frm_LoginCorp::Instance(this);
        w->show();
        w->raise();
        SetMenuChecked(item, true);
        return;
    }
    bool created = false;
    BusinessWindow* w = WindowManager::Instance().Load(window, this, &created);
    if (!w) {
        // Its load failed and told why; the band and strip follow the active window again.
        subWindowActivated(mdi_->currentSubWindow());
        return;
    }
    QMdiSubWindow* sub = created ? mdi_->addSubWindow(w) : SubWindowOf(window);
    if (!sub) return;
    sub->setWindowIcon(w->windowIcon());
    if (created) sub->resize(w->size() + (sub->size() - sub->contentsRect().size()));
    sub->show();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    // From a window's button, or for a show-only window: shown and raised only, no restore, no tick.
    if (!fromMenu || w->Traits().showOnly) return;
    if (sub->isMinimized()) sub->showMaximized();
    SetMenuChecked(item, true);
}

void Mdi_Main::runAction(const QString& item) {
    if (item == u"med_set_pass") {
        Frm_pwd* dialog = Frm_pwd::Instance();
        dialog->SysManShow(App().SysManId, App().SysManName, 0);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    } else if (item == u"med_quit_logout") {
        Logout();
    } else if (item == u"med_quit_close") {
        close();
    } else if (item == u"Menu_QBW") {
        CloseAllWindows();
    } else if (item == u"med_help_readme") {
        Frm_about about(this);
        about.exec();
    } else if (item == u"Dir_PrintSetup") {
        if (printerSetupCommand()) printerSetupCommand()(this);
    } else if (item == u"Med_SysDataInit") {
        systemDataInit();
    }
}

void Mdi_Main::systemDataInit() {
    ProcessValues& v = App();
    if (!v.CnServer) return;
    if (!AdministratorCodes(*v.CnServer).contains(v.SysManId)) {
        ui::MsgBox(QStringLiteral("您没有权限执行!\t\r请与管理员联系!"), ui::Icon::Information, QString(),
                   ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    if (ui::MsgBox(QStringLiteral("系统数据初始化！\r\n建帐数据将全部删除!"), ui::Icon::Question,
                   QStringLiteral("数据初始化"), ui::Buttons::OkCancel, ui::AnswerOk, this) != ui::AnswerOk)
        return;
    const bool done = Guarded(this, {QStringLiteral("存储失败！"), ServerTransactions()}, [&v] {
        // The normal pointer is back before any message.
        ui::WaitCursor wait;
        database::RunClearing(*v.CnServer, v.TransLevel, database::ClearingSet::Business);
    });
    if (!done) return;
    ui::MsgBox(QStringLiteral("系统数据初始化已完成！"), ui::Icon::Information, QStringLiteral("数据初始化"),
               ui::Buttons::Ok, ui::AnswerOk, this);
}

void Mdi_Main::fillWindowList() {
    bool after = false;
    for (QAction* a : windowList_->actions()) {
        if (after) {
            windowList_->removeAction(a);
            a->deleteLater();
        }
        if (a->objectName() == u"windowListSeparator") after = true;
    }
    int n = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        QAction* a = windowList_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
    }
}

bool Mdi_Main::CloseAllWindows() {
    refused_.clear();
    workKept_ = false;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        auto* bw = qobject_cast<BusinessWindow*>(w->widget());
        // A window that refuses is left alone: it is at work and closes itself when the work ends.
        if (!(bw ? bw->Unload(CloseReason::MainWindow) : w->close()) && w->isVisible()) {
            // The user kept its unsaved work: the command that closes every window is given up.
            if (bw && bw->KeptUnsavedWork()) {
                workKept_ = true;
                mdi_->setActiveSubWindow(w);
                return false;
            }
            refused_.append(w);
        }
    }
    // Pickers and viewers that hid themselves are still loaded: they unload too.
    WindowManager::Instance().UnloadPopups();
    for (QWidget* w : QApplication::topLevelWidgets())
        // One that hides itself instead of closing (a viewer kept for its next opening) is done with too.
        if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w) && !w->close() && w->isVisible())
            refused_.append(w);
    return refused_.isEmpty();
}

void Mdi_Main::waitFor(Pending action) {
    pending_ = action;
    // The user learns why nothing happens yet, and which window the command waits for.
    QStringList names;
    for (const QPointer<QWidget>& w : std::as_const(refused_))
        if (w) names << QStringLiteral("[") + w->windowTitle() + QStringLiteral("]");
    const QString them = names.size() > 1 ? QStringLiteral("它们") : QStringLiteral("它");
    ui::MsgBox(QStringLiteral("窗口") + names.join(QStringLiteral("、")) + QStringLiteral("正在工作，") +
                   (action == Pending::Quit ? QStringLiteral("程序将在%1关闭后退出。")
                                            : QStringLiteral("注销将在%1关闭后进行。"))
                       .arg(them),
               ui::Icon::Information, QStringLiteral("提示"), ui::Buttons::Ok, ui::AnswerOk, this);
    for (const QPointer<QWidget>& w : std::as_const(refused_))
        if (w)
            connect(w, &QObject::destroyed, this, &Mdi_Main::resumePending,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // One that went while the message was shown is not waited for.
    QMetaObject::invokeMethod(this, &Mdi_Main::resumePending, Qt::QueuedConnection);
}

bool Mdi_Main::windowsOpen() const {
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->isVisible()) return true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}

void Mdi_Main::resumePending() {
    refused_.removeAll(nullptr);
    // A refused window that has closed but is not gone yet is as good as gone.
    refused_.erase(std::remove_if(refused_.begin(), refused_.end(),
                                  [](const QPointer<QWidget>& w) { return !w->isVisible(); }),
                   refused_.end());
    if (pending_ == Pending::None || !refused_.isEmpty()) return;
    const Pending action = std::exchange(pending_, Pending::None);
    // Every other window closed when the command began: one open now was opened while it waited and holds
    // the user's new work, so the command asks again before it closes it.
    const bool opened = windowsOpen();
    if (action == Pending::Quit) {
        quitAgreed_ = !opened;
        close();
        return;
    }
    if (opened && ui::MsgBox(QStringLiteral("您真的要注销吗?"), ui::Icon::Question, QStringLiteral("警告"),
                             ui::Buttons::YesNo, ui::AnswerNo, this) != ui::AnswerYes)
        return;
    Logout();
}

void Mdi_Main::Logout() {
    pending_ = Pending::None;
    // The next user never finds a window of the previous one at work.
    if (!CloseAllWindows()) {
        if (!workKept_) waitFor(Pending::Logout);
        return;
    }
    // Logged out, the main window shows no window's strip: a window that leaves band 3 shown as it unloads
    // has gone.
    toolsBarA_->setCurrentWidget(placeholderStrip_);
    SetToolBandVisible(false);
    frm_Login dialog(*this, frm_Login::LogOut, this);
    if (dialog.Load()) dialog.exec();
}

void Mdi_Main::ClockTick() {
    ProcessValues& v = App();
    bool read = false;
    if (clockTag_ != u"2") {
        clockTag_ = QString::number(clockTag_.toInt() + 1);
    } else {
        clockTag_.clear();
        // The clock never waits on a server that went: the user's next command connects again.
        if (!v.CnServer || !v.CnServer->Lost()) {
            try {
                GetServerDate();
                read = true;
            } catch (...) {
                // The server could not be read: the clock goes on from the last good reading.
            }
        }
    }
    if (!read) {
        const QDateTime now = ServerNow();
        v.ServerDateTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        v.ServerDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    }
    SetStatusPanel(QStringLiteral("Datetime"), ClockText(v.ServerDateTime, false));
}

QList<QAbstractButton*> Mdi_Main::ownButtons(const QKeyEvent& key) const {
    QList<QAbstractButton*> found;
    if (!active_ || key.modifiers() != Qt::AltModifier) return found;
    const QKeyCombination pressed(Qt::AltModifier, Qt::Key(key.key()));
    QList<QAbstractButton*> buttons = active_->findChildren<QAbstractButton*>();
    // A strip in band 3 is no longer the window's child, but its commands are the window's.
    if (QWidget* strip = active_->Cont_ToolsBar(); strip && !active_->isAncestorOf(strip))
        buttons += strip->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : std::as_const(buttons)) {
        // A hidden or disabled button never claims its letter.
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QKeySequence letter = QKeySequence::mnemonic(b->text());
        if (!letter.isEmpty() && letter[0] == pressed) found << b;
    }
    if (found.size() < 2) return found;
    // In the order Tab takes them.
    QHash<const QWidget*, int> place;
    int n = 0;
    for (QWidget* w = nextInFocusChain(); w && w != this && n < 100000; w = w->nextInFocusChain())
        place.insert(w, ++n);
    std::stable_sort(found.begin(), found.end(), [&](const QAbstractButton* a, const QAbstractButton* b) {
        return place.value(a, n + 1) < place.value(b, n + 1);
    });
    return found;
}

void Mdi_Main::openMenuBar() {
    for (QAction* a : menuBar()->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            menuBar()->setActiveAction(a);
            return;
        }
    }
}

// The keys reach the focus before its shortcuts: the one place where a window's own access letters are told
// from the menu's.
class AccessLetters : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        if (auto* main = qobject_cast<Mdi_Main*>(w->window()); main && main->accessKey(event)) return true;
        // A key press comes only after the shortcuts have let it go: an Alt and a letter that no button and
        // no menu took is dropped, not typed. An open menu picks its items by the letter alone or with Alt.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        return type == QEvent::KeyPress && (mods & Qt::AltModifier) &&
               !(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty() &&
               key->text().at(0).isPrint() && !qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w);
    }
};

void Mdi_Main::InstallAccessLetters() {
    static QPointer<AccessLetters> installed;
    if (installed || !qApp) return;
    installed = new AccessLetters(qApp);
    qApp->installEventFilter(installed);
}

bool Mdi_Main::accessKey(QEvent* event) {
    const QEvent::Type type = event->type();
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool f10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier;
    const QList<QAbstractButton*> buttons = f10 ? QList<QAbstractButton*>() : ownButtons(*key);
    if (!f10 && buttons.isEmpty()) return false;
    // Claimed before the menu's shortcuts see the key; the key itself then comes here as a key press.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (f10) {
        openMenuBar();
        return true;
    }
    const auto focus = [this](QAbstractButton* b) {
        b->setFocus(Qt::ShortcutFocusReason);
        // A window scrolled over its content shows the button the focus went to.
        if (active_) active_->BringIntoView(b);
    };
    if (buttons.size() == 1) {
        QAbstractButton* b = buttons.first();
        if (b->focusPolicy() & Qt::TabFocus) focus(b);
        b->click();
        return true;
    }
    // Several buttons of the window share the letter: each press goes on to the next, as Tab would; Enter
    // (or Space) then presses the one with the focus.
    const qsizetype at = buttons.indexOf(QApplication::focusWidget());
    focus(buttons.at((at + 1) % buttons.size()));
    return true;
}

void Mdi_Main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from a window of its own (a picker without parent): the band follows the business window that is
    // active again, as the document area does not always tell.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        subWindowActivated(mdi_->currentSubWindow());
}

void Mdi_Main::subWindowActivated(QMdiSubWindow* w) {
    auto* next = w ? qobject_cast<BusinessWindow*>(w->widget()) : nullptr;
    if (active_ && active_ != next) active_->FrameDeactivated();
    active_ = next;
    if (next) next->FrameActivated();
}

void Mdi_Main::AdoptToolStrip(QWidget* strip) {
    toolsBarA_->addWidget(strip);
    toolsBarA_->setCurrentWidget(strip);
}

void Mdi_Main::ReleaseToolStrip(QWidget* strip) {
    toolsBarA_->removeWidget(strip);
    strip->setParent(nullptr);
}

void Mdi_Main::RaiseToolStrip(QWidget* strip) {
    if (toolsBarA_->indexOf(strip) >= 0) toolsBarA_->setCurrentWidget(strip);
}

void Mdi_Main::SetToolBandVisible(bool visible) {
    band3_->setVisible(visible);
}

bool Mdi_Main::ToolBandVisible() const {
    return !band3_->isHidden();
}

QWidget* Mdi_Main::CurrentToolStrip() const {
    return toolsBarA_->currentWidget();
}

void Mdi_Main::SetMenuChecked(const QString& item, bool checked) {
    if (QAction* a = MenuItem(item)) a->setChecked(checked);
}

void Mdi_Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    back_->setGeometry(mdi_->viewport()->rect());
}

void Mdi_Main::closeEvent(QCloseEvent* event) {
    const bool agreed = std::exchange(quitAgreed_, false);
    if (!App().AppExiting && !agreed &&
        ui::MsgBox(QStringLiteral("您真的要退出吗?"), ui::Icon::Question, QStringLiteral("警告"),
                   ui::Buttons::YesNo, ui::AnswerNo, this) != ui::AnswerYes) {
        // No also withdraws a quit still waiting for a window at work: the program stays when it closes.
        if (pending_ == Pending::Quit) pending_ = Pending::None;
        event->ignore();
        return;
    }
    pending_ = Pending::None;
    if (!CloseAllWindows()) {
        // A window at work refused: nothing is torn down under it; the program ends once it has closed.
        // One whose unsaved work the user kept stays open, and the program with it.
        if (!workKept_) waitFor(Pending::Quit);
        event->ignore();
        return;
    }
    timer_->stop();
    event->accept();
}

} // namespace shell
