#include "database/Provision.h"
#include "subsystems.h"
#include "support/Dialogs.h"
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "controls/treeview/TreeView.h"
#include "database/Clearing.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/Frm_itemZD.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "services/ListWindow.h"
#include "services/PickerWindow.h"
#include "shell/BusinessWindow.h"
#include "shell/Frm_Back.h"
#include "shell/Frm_pwd.h"
#include "shell/MainMenu.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace shell;

namespace {

bool container(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           m == &QGroupBox::staticMetaObject || m == &QStackedWidget::staticMetaObject ||
           w->inherits("services::CaptionBar");
}

// What a user types into or clicks: buttons, boxes, combos and the controls' text boxes and combos.
bool operated(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           w->inherits("controls::KXText") || w->inherits("controls::KXComboBoxGridA");
}

// The operated controls of the window's content that cannot be brought into its view whole: cut off by a
// container, outside the content, or beyond the reach of the window's scroll bars.
QStringList unreachable(BusinessWindow* window) {
    QWidget* content = window->cont_Presizer();
    auto* scroll = qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget());
    if (!scroll) return {QStringLiteral("no scroll area")};
    const QSize view = scroll->viewport()->size();
    QStringList cut;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!c->isVisibleTo(content) || c->isWindow()) continue;
            if (container(c)) {
                walk(c);
                continue;
            }
            if (!operated(c)) continue;
            const QRect r(c->mapTo(content, QPoint(0, 0)), c->size());
            bool whole = content->rect().contains(r) && r.width() <= view.width() &&
                         r.height() <= view.height() &&
                         r.right() + 1 - view.width() <= scroll->horizontalScrollBar()->maximum() &&
                         r.bottom() + 1 - view.height() <= scroll->verticalScrollBar()->maximum();
            for (const QWidget* p = c->parentWidget(); whole && p != content; p = p->parentWidget())
                whole = QRect(p->mapTo(content, QPoint(0, 0)), p->size()).contains(r);
            if (!whole) cut << c->objectName();
        }
    };
    walk(content);
    return cut;
}

class MainWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = ProcessValues();
        App().CnServer = db_->connect();
        // The windows keep their grid layouts in the settings database when they close.
        settingsDb_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Settings);
        App().CnASysSetup = settingsDb_->connect();
        App().SysManId = QStringLiteral("6385");
        // As the client does at start; also undoes what a test registered over a window.
        shelltest::RegisterAllWindows(WindowManager::Instance());
        main_ = std::make_unique<Mdi_Main>();
        main_->show();
        QApplication::setActiveWindow(
            main_.get()); // sub-window activation follows the active top-level window
        SetAllRight(cn(), *main_);
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(answer_);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App().AppExiting = true;
        main_.reset();
        shelltest::RegisterAllWindows(WindowManager::Instance()); // what a test registered over a window goes
        SetClockSource({});
        App() = ProcessValues();
        ServerDbTest::TearDown();
    }
    bool open(const QString& window) const { return main_->SubWindowOf(window) != nullptr; }
    bool checked(const QString& item) const { return main_->MenuItem(item)->isChecked(); }

    std::unique_ptr<testdb::FreshDatabase> settingsDb_;
    std::unique_ptr<Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previous_;
};

TEST_P(MainWindowTest, EveryMenuItemOpensAndTicksItsWindowAndClosingUnticks) {
    int windows = 0;
    for (const MenuEntry& e : MainMenuTable()) {
        if (!e.window || QLatin1String(e.window) == u"Frm_LoginCorp") continue;
        const QString item = QLatin1String(e.name), window = QLatin1String(e.window);
        ++windows;
        main_->InvokeMenu(item);
        ASSERT_TRUE(open(window)) << e.name;
        EXPECT_EQ(WindowManager::Instance().Find(window)->objectName(), window);
        EXPECT_EQ(checked(item), window != u"Frm_ManageGroup") << e.name;
        main_->SubWindowOf(window)->close();
        QApplication::processEvents();
        EXPECT_FALSE(open(window)) << e.name;
        EXPECT_FALSE(checked(item)) << e.name;
    }
    EXPECT_EQ(windows, 47);
    EXPECT_EQ(WindowManager::BusinessWindowNames().size(), 47);
    for (const auto& m : messages_)
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}

TEST_P(MainWindowTest, GuardsFromMenuToolButtonAndCode) {
    struct Case {
        const char* item;
        const char* window;
        bool message;
    };
    const Case cases[] = {{"Med_Check_Marital", "Frm_ZdCheck_Marital", true},
                          {"med_dict_CheckStatus", "Frm_ZdCheckStatus", true},
                          {"Med_ZdCheckValue", "Frm_ZdCheckValue", true},
                          {"Med_CheckGroup", "Frm_CheckGroup", false},
                          {"med_dict_CheckItem_Value", "Frm_CheckItemValue", false},
                          {"med_dict_Check_Hazardous", "Frm_ZdCheck_Hazardous", false}};
    for (const Case& c : cases) {
        messages_.clear();
        main_->MenuItem(QLatin1String(c.item))->setEnabled(false);
        main_->InvokeMenu(QLatin1String(c.item));
        EXPECT_FALSE(open(QLatin1String(c.window))) << c.item;
        ASSERT_EQ(messages_.size(), c.message ? 1u : 0u) << c.item;
        if (c.message) {
            EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
            EXPECT_EQ(messages_[0].title, QString());
            EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
        }
        main_->MenuItem(QLatin1String(c.item))->setEnabled(true);
        main_->InvokeMenu(QLatin1String(c.item));
        EXPECT_TRUE(open(QLatin1String(c.window))) << c.item;
    }

    // A tool button runs its item only while the item is enabled.
    main_->MenuItem(QStringLiteral("B5"))->setEnabled(false);
    QTest::mouseClick(main_->ToolButton(QStringLiteral("CmdA5")), Qt::LeftButton);
    EXPECT_FALSE(open(QStringLiteral("Frm_MedStockSell")));
    main_->MenuItem(QStringLiteral("B5"))->setEnabled(true);
    QTest::mouseClick(main_->ToolButton(QStringLiteral("CmdA5")), Qt::LeftButton);
    EXPECT_TRUE(open(QStringLiteral("Frm_MedStockSell")));
    EXPECT_TRUE(checked(QStringLiteral("B5")));
}

TEST_P(MainWindowTest, ReopeningBringsToFrontAndMaximisesAMinimisedWindow) {
    main_->InvokeMenu(QStringLiteral("Med_CheckSex"));
    main_->InvokeMenu(QStringLiteral("Med_CheckType"));
    QMdiSubWindow* sex = main_->SubWindowOf(QStringLiteral("Frm_ZdCheckSex"));
    sex->showMinimized();
    main_->InvokeMenu(QStringLiteral("Med_CheckSex"));
    EXPECT_EQ(main_->SubWindowOf(QStringLiteral("Frm_ZdCheckSex")), sex); // the same window, not a second
    EXPECT_TRUE(sex->isMaximized());
    EXPECT_EQ(main_->mdiArea()->activeSubWindow(), sex);
    EXPECT_EQ(main_->mdiArea()->subWindowList().size(), 2);
}

TEST_P(MainWindowTest, ToolStripsFollowTheActiveWindow) {
    main_->InvokeMenu(QStringLiteral("Med_CheckSex"));
    main_->InvokeMenu(QStringLiteral("Med_CheckType"));
    BusinessWindow* sex = WindowManager::Instance().Find(QStringLiteral("Frm_ZdCheckSex"));
    BusinessWindow* type = WindowManager::Instance().Find(QStringLiteral("Frm_ZdCheckType"));
    ASSERT_TRUE(sex && type);
    EXPECT_EQ(main_->CurrentToolStrip(), type->Cont_ToolsBar());

    main_->mdiArea()->setActiveSubWindow(main_->SubWindowOf(QStringLiteral("Frm_ZdCheckSex")));
    EXPECT_EQ(main_->CurrentToolStrip(), sex->Cont_ToolsBar());
    EXPECT_TRUE(main_->ToolBandVisible());

    // An own-buttons window keeps its strip and leaves the band alone.
    main_->InvokeMenu(QStringLiteral("B1"));
    BusinessWindow* cashier = WindowManager::Instance().Find(QStringLiteral("Frm_MedStockInvoice"));
    EXPECT_EQ(cashier->Cont_ToolsBar()->parentWidget(), cashier);
    EXPECT_FALSE(main_->ToolBandVisible()); // the band-group window lost the activation

    // Closing a member that leaves the band shown keeps it; others hide it.
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    EXPECT_TRUE(main_->ToolBandVisible());
    main_->SubWindowOf(QStringLiteral("Frm_CheckJL"))->close();
    QApplication::processEvents();
    EXPECT_TRUE(main_->ToolBandVisible());
    main_->CloseAllWindows();
    QApplication::processEvents();
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(checked(QStringLiteral("Med_CheckSex")));
}

TEST_P(MainWindowTest, FrameSizesAndCaptionPrefix) {
    App().ManageName = QStringLiteral("阳光");
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    BusinessWindow* w = WindowManager::Instance().Find(QStringLiteral("Frm_CheckJL"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("阳光检查结果录入"));
    EXPECT_EQ(w->size(), QSize(ui::TwipsToPixels(12000), ui::TwipsToPixels(7560)));
    // The content is never laid out below 12000 × 9000 twips: at its restored size, and smaller, the window
    // shows part of it and scrolls; larger, the content follows the window.
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QMdiSubWindow* sub = main_->SubWindowOf(QStringLiteral("Frm_CheckJL"));
    const QSize floor(ui::TwipsToPixels(12000), ui::TwipsToPixels(9000));
    for (const QSize twips : {QSize(12000, 7560), QSize(9600, 7200), QSize(6000, 4000)}) {
        sub->resize(ui::TwipsToPixels(twips.width()), ui::TwipsToPixels(twips.height()));
        QApplication::processEvents();
        EXPECT_EQ(w->cont_Presizer()->size(), floor.expandedTo(scroll->viewport()->size()))
            << twips.width() << " x " << twips.height();
        EXPECT_LT(scroll->viewport()->height(), floor.height()) << twips.width() << " x " << twips.height();
    }
    sub->resize(ui::TwipsToPixels(16000), ui::TwipsToPixels(12000));
    QApplication::processEvents();
    EXPECT_GT(scroll->viewport()->width(), floor.width());
    EXPECT_GT(scroll->viewport()->height(), floor.height());
    EXPECT_EQ(w->cont_Presizer()->size(), scroll->viewport()->size());
    main_->InvokeMenu(QStringLiteral("Med_CheckSex"));
    EXPECT_EQ(WindowManager::Instance().Find(QStringLiteral("Frm_ZdCheckSex"))->windowTitle(),
              QStringLiteral("体检性别字典设置"));
    // A window outside the listed ones opens at the item windows' restored size.
    BusinessWindow other(QStringLiteral("Frm_Other"), QStringLiteral("其他"), nullptr, FrameTraits{});
    EXPECT_EQ(other.size(), QSize(ui::TwipsToPixels(13545), ui::TwipsToPixels(9120)));
}

// On a screen smaller than the windows were laid out for (a laptop at 125 %): the main window with its status
// bar, a window opened in it (收费项目字典, larger than the work area) and that window maximized all stay on
// the screen's available area.
TEST_P(MainWindowTest, OnASmallScreenTheMainWindowAndItsWindowsStayOnScreen) {
    ui::InstallScreenFit();
    struct Removed {
        ~Removed() { ui::RemoveScreenFit(); }
    } removed;
    const QRect area = main_->screen()->availableGeometry();
    ASSERT_FALSE(area.contains(QRect(area.topLeft(), QSize(1024, 700)))) << "the screen is not small";
    main_->hide();
    main_->show();
    QApplication::processEvents();
    const auto onScreen = [&](const QWidget* w) {
        return area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    };
    EXPECT_TRUE(area.contains(main_->frameGeometry()));
    EXPECT_TRUE(onScreen(main_->statusBar()));

    main_->InvokeMenu(QStringLiteral("med_dict_ypzdwh"));
    QApplication::processEvents();
    QMdiSubWindow* fees = main_->SubWindowOf(QStringLiteral("Frm_itemZD"));
    ASSERT_TRUE(fees);
    QWidget* work = main_->mdiArea()->viewport();
    ASSERT_FALSE(
        work->rect().contains(QRect(QPoint(0, 0), QSize(ui::TwipsToPixels(13545), ui::TwipsToPixels(9120)))))
        << "the window would fit anyway";
    EXPECT_TRUE(work->rect().contains(fees->geometry()));
    EXPECT_TRUE(onScreen(fees));
    fees->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(onScreen(fees));
    EXPECT_TRUE(onScreen(main_->statusBar()));
}

TEST_P(MainWindowTest, ButtonOpenerChecksTheItemsRightAndOpensWithoutATick) {
    struct Case {
        const char* window;
        const char* item;
        bool message; // a refusal tells why, unless the item refuses silently
    };
    const Case cases[] = {{"Frm_ZdItemType", "med_dict_ItemType", true},
                          {"Frm_ZdCheck_Marital", "Med_Check_Marital", true},
                          {"Frm_CheckItemValue", "med_dict_CheckItem_Value", false}};
    for (const Case& c : cases) {
        const QString window = QLatin1String(c.window), item = QLatin1String(c.item);
        messages_.clear();
        main_->MenuItem(item)->setEnabled(false);
        EXPECT_EQ(main_->OpenFromButton(window), nullptr) << c.window;
        EXPECT_FALSE(open(window)) << c.window;
        ASSERT_EQ(messages_.size(), c.message ? 1u : 0u) << c.window;
        if (c.message) {
            EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
        }

        main_->MenuItem(item)->setEnabled(true);
        BusinessWindow* w = main_->OpenFromButton(window);
        ASSERT_TRUE(w) << c.window;
        EXPECT_EQ(w->objectName(), window);
        EXPECT_EQ(main_->mdiArea()->activeSubWindow(), main_->SubWindowOf(window)) << c.window;
        EXPECT_FALSE(checked(item)) << c.window;
        // A second click finds the loaded window and still does not tick.
        EXPECT_EQ(main_->OpenFromButton(window), w);
        EXPECT_FALSE(checked(item)) << c.window;
    }
    // No menu item opens it: no right to check, so no window.
    messages_.clear();
    EXPECT_EQ(main_->OpenFromButton(QStringLiteral("Frm_LoginCorp")), nullptr);
    EXPECT_EQ(main_->OpenFromButton(QStringLiteral("Frm_NoSuchWindow")), nullptr);
    EXPECT_FALSE(open(QStringLiteral("Frm_NoSuchWindow")));
}

// A window that keeps itself open when the user closes it while it is busy, as an edit panel does, but
// not when the main window unloads it; it records why it was asked to close.
class BusyWindow : public BusinessWindow {
public:
    BusyWindow(FrameHost* host, const FrameTraits& traits, std::vector<CloseReason>* reasons)
        : BusinessWindow(QStringLiteral("Frm_itemZD"), QStringLiteral("收费项目字典"), host, traits),
          reasons_(reasons) {}
    bool busy = true;

protected:
    void closeEvent(QCloseEvent* event) override {
        reasons_->push_back(ClosingReason());
        if (busy && ClosedByUser()) {
            busy = false;
            event->ignore();
            return;
        }
        BusinessWindow::closeEvent(event);
    }

private:
    std::vector<CloseReason>* reasons_;
};

TEST_P(MainWindowTest, WindowsTellTheCloseBoxFromACloseByCode) {
    std::vector<CloseReason> reasons;
    const QString name = QStringLiteral("Frm_itemZD"), item = QStringLiteral("med_dict_ypzdwh");
    WindowManager::Instance().Register(
        name, [&reasons](FrameHost* h, const FrameTraits& t) { return new BusyWindow(h, t, &reasons); },
        WindowManager::Instance().Traits(name));
    auto busyWindow = [&] { return static_cast<BusyWindow*>(WindowManager::Instance().Find(name)); };

    // The close box while busy: refused, the window stays with its tick; the second click closes it.
    main_->InvokeMenu(item);
    main_->SubWindowOf(name)->close();
    QApplication::processEvents();
    ASSERT_TRUE(open(name));
    EXPECT_TRUE(checked(item));
    main_->SubWindowOf(name)->close();
    QApplication::processEvents();
    EXPECT_FALSE(open(name));
    EXPECT_FALSE(checked(item));
    EXPECT_EQ(reasons, (std::vector<CloseReason>{CloseReason::CloseBox, CloseReason::CloseBox}));

    // The window's own close command and the main window's close-all are not held up.
    main_->InvokeMenu(item);
    EXPECT_TRUE(busyWindow()->Unload());
    QApplication::processEvents();
    EXPECT_FALSE(open(name));
    main_->InvokeMenu(item);
    main_->CloseAllWindows();
    QApplication::processEvents();
    EXPECT_FALSE(open(name));
    EXPECT_FALSE(checked(item));
    EXPECT_EQ(reasons, (std::vector<CloseReason>{CloseReason::CloseBox, CloseReason::CloseBox,
                                                 CloseReason::Code, CloseReason::MainWindow}));
}

// A window at work (an upload under way): any close waits for the work, then the window closes itself.
class WorkingWindow : public BusinessWindow {
public:
    WorkingWindow(FrameHost* host, const FrameTraits& traits)
        : BusinessWindow(QStringLiteral("Frm_itemZD"), QStringLiteral("收费项目字典"), host, traits) {}
    bool working = true;
    bool closeAsked = false;
    void Finish() {
        working = false;
        if (closeAsked)
            QMetaObject::invokeMethod(
                this, [this] { Unload(CloseReason::Code); }, Qt::QueuedConnection);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (working) {
            closeAsked = true;
            event->ignore();
            return;
        }
        BusinessWindow::closeEvent(event);
    }
};

// Puts a window at work in the place of the window `name`, keeping that window's traits.
void registerWorkingWindow(const QString& name) {
    WindowManager::Instance().Register(
        name, [](FrameHost* h, const FrameTraits& t) { return new WorkingWindow(h, t); },
        WindowManager::Instance().Traits(name));
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window at work ends its work; says whether the user switch then showed, and checks that the window
// `gone` had been closed before it did.
bool finishAndSwitch(WorkingWindow* w, const std::function<bool()>& gone) {
    bool switchShown = false;
    testdlg::WithDialog(
        QStringLiteral("frm_LogOut"),
        [&] {
            w->Finish();
            settle();
        },
        [&](QDialog* d) {
            switchShown = true;
            EXPECT_TRUE(gone()) << "the switch comes after the window has gone";
            d->reject();
        });
    return switchShown;
}

// Quit and logout never tear a window down while it works: they wait for it to close itself, then go on.
TEST_P(MainWindowTest, QuitAndLogoutWaitForAWindowAtWork) {
    const QString name = QStringLiteral("Frm_itemZD"), item = QStringLiteral("med_dict_ypzdwh");
    registerWorkingWindow(name);
    auto working = [&] { return static_cast<WorkingWindow*>(WindowManager::Instance().Find(name)); };

    // Logout: the user switch waits; the next user never finds the window.
    main_->InvokeMenu(item);
    QPointer<WorkingWindow> w = working();
    ASSERT_TRUE(w);
    main_->Logout();
    settle();
    EXPECT_TRUE(w) << "a window at work is not destroyed";
    EXPECT_TRUE(open(name));
    EXPECT_TRUE(main_->Waiting());
    EXPECT_TRUE(finishAndSwitch(w, [&] { return !open(name); }));
    EXPECT_FALSE(w);
    EXPECT_FALSE(main_->Waiting());

    // Quit: asked once; the program ends when the window has closed itself.
    SetAllRight(cn(), *main_);
    main_->InvokeMenu(item);
    w = working();
    ASSERT_TRUE(w);
    messages_.clear();
    answer_ = ui::AnswerYes;
    EXPECT_FALSE(main_->close());
    settle();
    EXPECT_TRUE(w);
    EXPECT_TRUE(main_->isVisible());
    w->Finish();
    settle();
    EXPECT_FALSE(w);
    EXPECT_FALSE(main_->isVisible()) << "the quit went on";
    ASSERT_EQ(messages_.size(), 2u) << "the question is not asked again";
    EXPECT_EQ(messages_[0].text, QStringLiteral("您真的要退出吗?"));
    EXPECT_EQ(messages_[1].text, QStringLiteral("窗口[收费项目字典]正在工作，程序将在它关闭后退出。"));
}

// A quit or logout held up by a window at work says so, naming the window. The user may go on working
// meanwhile: a window opened while the command waited is not closed without a question when it goes on.
TEST_P(MainWindowTest, AHeldQuitOrLogoutTellsWhatItWaitsForAndAsksBeforeClosingNewWindows) {
    const QString name = QStringLiteral("Frm_itemZD"), item = QStringLiteral("med_dict_ypzdwh");
    const QString other = QStringLiteral("Frm_ZdCheckType");
    registerWorkingWindow(name);
    struct Case {
        bool quit;
        ui::Answer answer; // to the question when the command goes on
        const char* notice;
        const char* question;
    } cases[] = {
        {false, ui::AnswerNo, "窗口[收费项目字典]正在工作，注销将在它关闭后进行。", "您真的要注销吗?"},
        {false, ui::AnswerYes, "窗口[收费项目字典]正在工作，注销将在它关闭后进行。", "您真的要注销吗?"},
        {true, ui::AnswerNo, "窗口[收费项目字典]正在工作，程序将在它关闭后退出。", "您真的要退出吗?"},
        {true, ui::AnswerYes, "窗口[收费项目字典]正在工作，程序将在它关闭后退出。", "您真的要退出吗?"},
    };
    for (const Case& c : cases) {
        SetAllRight(cn(), *main_);
        main_->InvokeMenu(item);
        QPointer<WorkingWindow> w = static_cast<WorkingWindow*>(WindowManager::Instance().Find(name));
        ASSERT_TRUE(w);
        messages_.clear();
        answer_ = ui::AnswerYes;
        if (c.quit)
            EXPECT_FALSE(main_->close());
        else
            main_->Logout();
        settle();
        ASSERT_EQ(messages_.size(), c.quit ? 2u : 1u) << c.notice;
        EXPECT_EQ(messages_.back().text, QString::fromUtf8(c.notice));
        EXPECT_EQ(messages_.back().icon, ui::Icon::Information);
        EXPECT_EQ(messages_.back().title, QStringLiteral("提示"));
        EXPECT_TRUE(main_->Waiting());

        // The user opens another window while the command waits; then the work ends.
        main_->InvokeMenu(QStringLiteral("Med_CheckType"));
        ASSERT_TRUE(open(other));
        messages_.clear();
        answer_ = c.answer;
        const bool switchShown = finishAndSwitch(w, [&] { return !open(other); });
        EXPECT_FALSE(w);
        ASSERT_EQ(messages_.size(), 1u) << c.question;
        EXPECT_EQ(messages_[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(messages_[0].title, QStringLiteral("警告"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Question);
        EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerNo);
        EXPECT_FALSE(main_->Waiting());
        const bool goesOn = c.answer == ui::AnswerYes;
        EXPECT_EQ(open(other), !goesOn) << c.question;
        EXPECT_EQ(switchShown, goesOn && !c.quit) << c.question;
        EXPECT_EQ(main_->isVisible(), !(goesOn && c.quit)) << c.question;
        main_->CloseAllWindows();
        settle();
    }
}

// The window at work may end its work while the notice of the held command is still open: the command then
// goes on as soon as the notice is answered, without waiting for a window already gone.
TEST_P(MainWindowTest, AWindowThatEndsItsWorkWhileTheNoticeIsOpenLetsTheCommandGoOn) {
    const QString name = QStringLiteral("Frm_itemZD"), item = QStringLiteral("med_dict_ypzdwh");
    registerWorkingWindow(name);
    for (const bool quit : {false, true}) {
        SetAllRight(cn(), *main_);
        main_->InvokeMenu(item);
        QPointer<WorkingWindow> w = static_cast<WorkingWindow*>(WindowManager::Instance().Find(name));
        ASSERT_TRUE(w);
        bool noticeShown = false;
        const ui::MsgBoxHook hook = ui::SetMsgBoxHook([&](const ui::Message& m) {
            if (m.text.contains(QStringLiteral("正在工作"))) {
                noticeShown = true;
                // The work ends and the window closes itself while the notice is shown.
                w->Finish();
                settle();
                EXPECT_FALSE(w) << quit;
            }
            return int(ui::AnswerYes);
        });
        bool switchShown = false;
        testdlg::WithDialog(
            QStringLiteral("frm_LogOut"),
            [&] {
                if (quit)
                    main_->close();
                else
                    main_->Logout();
                settle();
            },
            [&](QDialog* d) {
                switchShown = true;
                d->reject();
            });
        ui::SetMsgBoxHook(hook);
        EXPECT_TRUE(noticeShown) << quit;
        EXPECT_FALSE(main_->Waiting()) << quit;
        EXPECT_EQ(switchShown, !quit) << "the user switch came";
        EXPECT_EQ(main_->isVisible(), !quit) << "the program ended";
        main_->show();
    }
}

// While a quit waits for a window at work, a second quit answered No withdraws it: the program stays when
// the window closes. A logout held up the same way is no quit and still comes.
TEST_P(MainWindowTest, ASecondQuitAnsweredNoWithdrawsTheQuitThatWaits) {
    const QString name = QStringLiteral("Frm_itemZD"), item = QStringLiteral("med_dict_ypzdwh");
    registerWorkingWindow(name);
    for (const bool quit : {true, false}) {
        SetAllRight(cn(), *main_);
        main_->InvokeMenu(item);
        QPointer<WorkingWindow> w = static_cast<WorkingWindow*>(WindowManager::Instance().Find(name));
        ASSERT_TRUE(w);
        answer_ = ui::AnswerYes;
        // A switch shown at once would be a fault: it is turned away rather than left waiting.
        testdlg::WithDialog(
            QStringLiteral("frm_LogOut"),
            [&] {
                if (quit)
                    EXPECT_FALSE(main_->close());
                else
                    main_->Logout();
                settle();
            },
            [](QDialog* d) {
                ADD_FAILURE() << "the switch waits for the window at work";
                d->reject();
            });
        ASSERT_TRUE(main_->Waiting()) << quit;
        messages_.clear();
        answer_ = ui::AnswerNo;
        EXPECT_FALSE(main_->close());
        settle();
        ASSERT_EQ(messages_.size(), 1u) << quit;
        EXPECT_EQ(messages_[0].text, QStringLiteral("您真的要退出吗?"));
        EXPECT_EQ(main_->Waiting(), !quit) << quit;
        EXPECT_TRUE(w) << "the window at work is not torn down";
        const bool switchShown = finishAndSwitch(w, [] { return true; });
        EXPECT_FALSE(w) << "the window closes itself after its work, as it was asked";
        EXPECT_FALSE(main_->Waiting()) << quit;
        EXPECT_TRUE(main_->isVisible()) << "the program stays";
        EXPECT_EQ(switchShown, !quit) << "the held logout still comes";
        EXPECT_EQ(messages_.size(), 1u) << quit;
        main_->show();
    }
}

// A picker: hides itself when the user is done and keeps its state; its unload counts.
class Picker : public QWidget {
public:
    int unloads = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++unloads;
        QWidget::closeEvent(event);
    }
};

TEST_P(MainWindowTest, CloseAllAndQuitUnloadHiddenPickers) {
    for (const bool quit : {false, true}) {
        Picker picker;
        WindowManager::Instance().RegisterPopup(&picker);
        Picker shown; // one still in use is unloaded just once too
        WindowManager::Instance().RegisterPopup(&shown);
        shown.show();
        picker.show();
        picker.hide(); // the user is done: hidden, still loaded
        if (quit) {
            answer_ = ui::AnswerYes;
            EXPECT_TRUE(main_->close());
        } else {
            main_->CloseAllWindows();
        }
        EXPECT_EQ(picker.unloads, 1) << quit;
        EXPECT_EQ(shown.unloads, 1) << quit;
        // Unloaded once: a later close-all does not unload them again.
        main_->CloseAllWindows();
        EXPECT_EQ(picker.unloads, 1) << quit;
        EXPECT_EQ(shown.unloads, 1) << quit;
    }
}

TEST_P(MainWindowTest, ClockStepsTwiceThenReadsTheServerAndSurvivesAFailedRead) {
    qint64 fakeMs = 0;
    SetClockSource([&] { return fakeMs; });
    GetServerDate();
    const QDateTime start =
        QDateTime::fromString(App().ServerDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    fakeMs += 60000;
    main_->ClockTick();
    EXPECT_EQ(App().ServerDateTime, start.addSecs(60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(App().ServerDate, start.addSecs(60).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(main_->ClockTag(), QStringLiteral("1"));
    fakeMs += 60000;
    main_->ClockTick();
    EXPECT_EQ(App().ServerDateTime, start.addSecs(120).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(main_->StatusPanel(QStringLiteral("Datetime")),
              start.addSecs(120).toString(QStringLiteral("yyyy年MM月dd日 HH:mm")));

    // Third tick reads the server; with the server gone the clock keeps going from the last reading.
    App().CnServer.reset();
    fakeMs += 60000;
    main_->ClockTick();
    EXPECT_EQ(main_->ClockTag(), QString());
    EXPECT_EQ(App().ServerDateTime, start.addSecs(180).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST_P(MainWindowTest, SystemInitialisationClearsOnlyCheckedTables) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES ('1', 'a'), ('2', 'b')"));
    cn().Execute(QStringLiteral("UPDATE fz_med_out_max_id SET MAX_id = 77"));
    cn().Execute(QStringLiteral("INSERT INTO fz_sys_table (TableSql, TableName, PLAYY) VALUES "
                                "('delete from fz_pb_office', 'fz_pb_office', 1), "
                                "('UPDATE fz_med_out_max_id SET MAX_id = 0', 'fz_med_out_max_id', 1), "
                                "('DELETE FROM fz_pb_dr_Right', 'fz_pb_dr_Right', 0)"));
    auto count = [&](const char* sql) { return cn().Scalar(QLatin1String(sql)).toInt(); };

    struct Bad {
        const char* sql;
        const char* table;
    };
    const Bad bad[] = {{"DELETE FROM no_such_table", "no_such_table"},
                       {"DELETE FROM fz_pb_dr", "fz_pb_dr"},                              // never cleared
                       {"DELETE FROM fz_pb_office; DROP TABLE fz_pb_dr", "fz_pb_office"}, // not a clearing
                       {"DELETE FROM fz_pb_office WHERE 1=1", "fz_pb_office"},
                       {"DELETE FROM fz_pb_office_sort", "fz_pb_office"}}; // names another table
    for (const Bad& b : bad) {
        cn().Execute(QStringLiteral("INSERT INTO fz_sys_table (TableSql, TableName, PLAYY) VALUES (?, ?, 1)"),
                     {QLatin1String(b.sql), QLatin1String(b.table)});
        EXPECT_THROW(database::RunClearing(cn(), App().TransLevel, database::ClearingSet::Business),
                     db::Error)
            << b.sql;
        EXPECT_EQ(count("SELECT COUNT(*) FROM fz_pb_office"), 2) << b.sql;
        EXPECT_EQ(count("SELECT MAX_id FROM fz_med_out_max_id"), 77) << b.sql;
        EXPECT_EQ(cn().TransLevel(), 0);
        cn().Execute(QStringLiteral("DELETE FROM fz_sys_table WHERE TableSql = ?"), {QLatin1String(b.sql)});
    }

    // Through the menu: a user who is no administrator is refused; the administrator is asked, then it runs.
    App().SysManId = QStringLiteral("1001");
    main_->InvokeMenu(QStringLiteral("Med_SysDataInit"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM fz_pb_office"), 2);
    App().SysManId = QStringLiteral("6385");
    answer_ = ui::AnswerCancel;
    messages_.clear();
    main_->InvokeMenu(QStringLiteral("Med_SysDataInit"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("系统数据初始化！\r\n建帐数据将全部删除!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM fz_pb_office"), 2);
    answer_ = ui::AnswerOk;
    messages_.clear();
    main_->InvokeMenu(QStringLiteral("Med_SysDataInit"));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("系统数据初始化已完成！"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM fz_pb_office"), 0);
    EXPECT_EQ(count("SELECT MAX_id FROM fz_med_out_max_id"), 0);
}

// A window whose load failed is told once and goes, its menu item unticked, the strip of the window active
// before back in the band; the next opening from the menu creates and loads it anew. Over each way a window
// loads: after its first show under one trap (a list window, a code list, the client record, registration),
// where any error fails the load, and step by step in its constructor (a tree-and-panel dictionary, a
// statistics report, the cashier), where a lost connection does. The failures: a connection the desk closed;
// on PostgreSQL a server that ended the connection and then refuses every connection until it is back. A
// connection the server ended while it still takes new ones is no failure: the read that meets it runs again.
TEST_P(MainWindowTest, AWindowWhoseLoadFailedIsToldOnceAndGoesAndTheNextOpeningLoadsIt) {
    // A window whose boxes read nothing when they take the focus: the test hears of the others alone.
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    QApplication::processEvents();
    BusinessWindow* before = WindowManager::Instance().Find(QStringLiteral("Frm_CheckJL"));
    ASSERT_TRUE(before);
    const auto openFromMenu = [&](const QString& item) {
        messages_.clear();
        main_->InvokeMenu(item);
        // The load runs once the window stands; a failed one closes it.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto failsAndGoes = [&](const QString& item, const QString& window, const char* told) {
        openFromMenu(item);
        QStringList texts;
        for (const auto& m : messages_)
            texts << m.title + QStringLiteral(":") +
                         QString(m.text).replace(u'\n', u' ').replace(u'\r', u' ');
        ASSERT_EQ(messages_.size(), 1u) << item.toStdString() << ": " << texts.join(u'|').toStdString();
        EXPECT_TRUE(messages_[0].text.contains(QString::fromUtf8(told))) << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        EXPECT_FALSE(WindowManager::Instance().Find(window))
            << item.toStdString() << texts.join(u'|').toStdString();
        EXPECT_FALSE(open(window)) << item.toStdString();
        EXPECT_FALSE(checked(item)) << item.toStdString();
        EXPECT_TRUE(main_->ToolBandVisible()) << item.toStdString();
        EXPECT_EQ(main_->CurrentToolStrip(), before->Cont_ToolsBar()) << item.toStdString();
    };
    const auto loads = [&](const QString& item, const QString& window) {
        openFromMenu(item);
        for (const auto& m : messages_)
            ADD_FAILURE() << item.toStdString() << ": " << m.text.toStdString();
        BusinessWindow* w = WindowManager::Instance().Find(window);
        ASSERT_TRUE(w) << item.toStdString();
        EXPECT_FALSE(w->LoadFailed()) << item.toStdString();
        EXPECT_TRUE(open(window)) << item.toStdString();
        EXPECT_TRUE(checked(item)) << item.toStdString();
        main_->SubWindowOf(window)->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    const struct {
        const char* item;
        const char* window;
        bool afterShow;
    } cases[] = {{"Med_GlInfo", "Frm_GlInfo", true},
                 {"Med_CheckType", "Frm_ZdCheckType", true},
                 {"Med_ZdClient_B", "Frm_ZdClient_B", true},
                 {"B5", "Frm_MedStockSell", true},
                 {"med_dict_CheckItem_Value", "Frm_CheckItemValue", false},
                 {"Med_BGCheckBb", "Frm_BGCheckBb", false},
                 {"B1", "Frm_MedStockInvoice", false}};
    for (const auto& c : cases) {
        const QString item = QLatin1String(c.item), window = QLatin1String(c.window);
        if (c.afterShow) {
            // The windows hold the connection: it closes and opens again, never replaced.
            const db::ConnectParams params = App().CnServer->params();
            App().CnServer->Close();
            failsAndGoes(item, window, "3704  ");
            App().CnServer->Open(params);
            loads(item, window);
        }
        if (!db_->isPostgres()) continue;

        // A connection the server ended is met by the load's first read, which runs again on a new one:
        // the window loads and nothing is told.
        db_->endConnection(*App().CnServer);
        loads(item, window);

        if (!db_->refuseConnections(true)) continue;
        db_->endConnection(*App().CnServer);
        failsAndGoes(item, window, "连接断开了");
        failsAndGoes(item, window, "连不上服务器");
        db_->refuseConnections(false);
        loads(item, window);
    }
}

TEST_P(MainWindowTest, BandThreeAfterTheLastWindowCloses) {
    const struct {
        const char* item;
        const char* window;
        bool bandKept;
    } cases[] = {{"med_Check_Lr", "Frm_CheckJL", true},     // keeps the band at unload
                 {"Med_CheckSex", "Frm_ZdCheckSex", false}, // hides it
                 {"Med_CWInvoiceDwQ", "Frm_CWInvoiceDwQ", true}};
    for (const auto& c : cases) {
        main_->InvokeMenu(QLatin1String(c.item));
        ASSERT_EQ(main_->mdiArea()->subWindowList().size(), 1) << c.item;
        EXPECT_TRUE(main_->ToolBandVisible()) << c.item;
        main_->SubWindowOf(QLatin1String(c.window))->close();
        QApplication::processEvents();
        EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty()) << c.item;
        EXPECT_EQ(main_->ToolBandVisible(), c.bandKept) << c.item;
    }
}

// A window of its own (the fee item picker has no parent) takes the activation and gives it back: band 3
// follows the business window that is active again, without a click into it.
TEST_P(MainWindowTest, BandThreeFollowsTheWindowActiveAgainAfterAPicker) {
    main_->InvokeMenu(QStringLiteral("B5"));
    BusinessWindow* w = WindowManager::Instance().Find(QStringLiteral("Frm_MedStockSell"));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    ASSERT_TRUE(main_->ToolBandVisible());
    QWidget picker;
    picker.show();
    QApplication::setActiveWindow(&picker);
    QApplication::processEvents();
    picker.close();
    QApplication::setActiveWindow(main_.get());
    QApplication::processEvents();
    EXPECT_TRUE(main_->ToolBandVisible());
    EXPECT_EQ(main_->CurrentToolStrip(), w->Cont_ToolsBar());
}

// The fee item picker of 体检套餐设置 (a window of its own) takes the frame's activation and with it the
// band; once a pick or 取消 closes it, the window's strip is back in the band without a click into the
// window.
TEST_P(MainWindowTest, ThePackageWindowHasItsStripBackWhenThePickerCloses) {
    for (const auto& [code, name, top] : {std::tuple{"1", "收费项目", "0"}, {"10001", "检验", "1"}})
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, "
                                    "class_sort_id, Account_No) VALUES (?, ?, ?, '101', 1)"),
                     {QLatin1String(code), QString::fromUtf8(name), QLatin1String(top)});
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, retail_price) "
                                "VALUES ('10001', '10000001', '血常规', 20)"));
    main_->InvokeMenu(QStringLiteral("med_dict_ItemSpec_ledger"));
    QApplication::processEvents();
    auto* w = qobject_cast<dictionaries::Frm_ZdItemSpec_ledger*>(
        WindowManager::Instance().Find(QStringLiteral("Frm_ZdItemSpec_ledger")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(main_->ToolBandVisible());
    w->cmdAdd_Click();
    for (const bool pick : {true, false}) {
        bool taken = false;
        QTimer::singleShot(0, [&] {
            services::PickerWindow* picker = dictionaries::Frm_itemZDQuery::Loaded();
            ASSERT_TRUE(picker && picker->isVisible());
            if (pick) {
                picker->GridData()->SetRow(3);
                picker->Pick();
            } else {
                picker->Command9_Click();
            }
            main_->mdiArea()->setActiveSubWindow(nullptr);
            taken = !main_->ToolBandVisible();
        });
        w->CmdBmQuery_Click();
        EXPECT_TRUE(taken) << pick;
        EXPECT_TRUE(main_->ToolBandVisible()) << pick;
        EXPECT_EQ(main_->CurrentToolStrip(), w->Cont_ToolsBar()) << pick;
        EXPECT_EQ(main_->mdiArea()->activeSubWindow(), main_->SubWindowOf(w->objectName())) << pick;
    }
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("item_id"))), QStringLiteral("10000001"));
}

// Hidden by the window's own code, itself or a container between it and the strip.
bool hiddenByWindow(const QWidget* w, const QWidget* strip) {
    for (; w && w != strip; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
    return false;
}

// Shown in the main window as the client shows it, every window's strip shows its buttons, wherever the
// strip stands: in band 3 (filled after the band was on show) or in the window; or, for a window without a
// strip, its command frame.
TEST_P(MainWindowTest, EveryWindowShowsItsStripButtons) {
    int windows = 0;
    for (const MenuEntry& e : MainMenuTable()) {
        if (!e.window || QLatin1String(e.window) == u"Frm_LoginCorp") continue;
        const QString window = QLatin1String(e.window);
        main_->InvokeMenu(QLatin1String(e.name));
        BusinessWindow* w = WindowManager::Instance().Find(window);
        ASSERT_TRUE(w) << e.window;
        ++windows;
        QWidget* strip = w->Cont_ToolsBar();
        ASSERT_TRUE(strip) << e.window;
        // A window that keeps its commands in a frame of its own shows them there instead of a strip.
        auto* frame = w->findChild<QWidget*>(QStringLiteral("Fram_cmd"));
        if (frame && strip->isHidden()) strip = frame;
        EXPECT_TRUE(strip->isVisible()) << e.window;
        int shown = 0;
        for (QAbstractButton* b : strip->findChildren<QAbstractButton*>()) {
            if (b->window() != main_.get() || hiddenByWindow(b, strip)) continue;
            EXPECT_TRUE(b->isVisible())
                << e.window << " " << b->objectName().toStdString() << " " << b->text().toStdString();
            shown += b->isVisible();
        }
        EXPECT_GT(shown, 0) << e.window;
        main_->SubWindowOf(window)->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(windows, 47);
}

// Buttons a window adds to its strip after it is on show appear too, also inside a container of the strip;
// one the window hides stays hidden.
TEST_P(MainWindowTest, ButtonsAddedToAShownStripAppear) {
    const struct {
        const char* item;
        const char* window;
    } cases[] = {{"med_Check_Lr", "Frm_CheckJL"}, {"B1", "Frm_MedStockInvoice"}};
    for (const auto& c : cases) {
        main_->InvokeMenu(QLatin1String(c.item));
        BusinessWindow* w = WindowManager::Instance().Find(QLatin1String(c.window));
        ASSERT_TRUE(w && w->isVisible()) << c.item;
        QWidget* strip = w->Cont_ToolsBar();
        ASSERT_TRUE(strip->isVisible()) << c.item;
        auto* added = new QPushButton(QStringLiteral("加"), strip);
        auto* kept = new QPushButton(QStringLiteral("藏"), strip);
        kept->hide();
        auto* box = new QFrame(strip);
        QApplication::processEvents();
        EXPECT_TRUE(added->isVisible()) << c.item;
        EXPECT_FALSE(kept->isVisible()) << c.item;
        ASSERT_TRUE(box->isVisible()) << c.item;
        auto* inner = new QToolButton(box);
        QApplication::processEvents();
        EXPECT_TRUE(inner->isVisible()) << c.item;
        main_->SubWindowOf(QLatin1String(c.window))->close();
        QApplication::processEvents();
    }
}

// Enter, from the main keys or the keypad, on a focused command button of a business window clicks it once,
// as Space does; a default button too, just once.
TEST_P(MainWindowTest, EnterOnAFocusedButtonClicksItOnce) {
    main_->InvokeMenu(QStringLiteral("B1"));
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    BusinessWindow* cashier = WindowManager::Instance().Find(QStringLiteral("Frm_MedStockInvoice"));
    BusinessWindow* entry = WindowManager::Instance().Find(QStringLiteral("Frm_CheckJL"));
    ASSERT_TRUE(cashier && entry);
    auto* stripTool = new QToolButton(entry->Cont_ToolsBar());
    stripTool->setFocusPolicy(Qt::StrongFocus);
    auto* defaultButton = new QPushButton(QStringLiteral("默认"), entry->cont_Presizer());
    defaultButton->setDefault(true);
    defaultButton->show();
    QApplication::processEvents();
    struct Case {
        const char* what;
        BusinessWindow* window;
        QAbstractButton* button;
    };
    const Case cases[] = {
        {"cashier 查询", cashier, cashier->findChild<QPushButton*>(QStringLiteral("CmdBmQuery"))},
        {"result entry 查询", entry, entry->findChild<QPushButton*>(QStringLiteral("CmdBmQuery"))},
        {"tool in band 3", entry, stripTool},
        {"default button", entry, defaultButton},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.button) << c.what;
        for (const Qt::KeyboardModifiers keys :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)})
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                main_->mdiArea()->setActiveSubWindow(main_->SubWindowOf(c.window->objectName()));
                c.button->setFocus();
                ASSERT_TRUE(c.button->hasFocus()) << c.what;
                int clicks = 0;
                const auto counter = QObject::connect(c.button, &QAbstractButton::clicked, [&] { ++clicks; });
                QTest::keyClick(c.button, key, keys);
                QObject::disconnect(counter);
                EXPECT_EQ(clicks, 1) << c.what << " key " << key << " modifiers " << keys;
            }
    }
}

// Inside a window its own buttons' access letters win over the menu's: Alt and the letter click the
// window's button (in the window or in its strip in band 3) and open no menu. A letter the window has not
// opens the menu as before, and F10 opens the menu from anywhere.
TEST_P(MainWindowTest, AWindowsOwnAccessLettersWinOverTheMenus) {
    struct Case {
        const char* item;
        const char* window;
        const char* button;
        Qt::Key letter;
    };
    const Case cases[] = {
        {"med_dict_ypzdwh", "Frm_itemZD", "cmdAdd", Qt::Key_A},
        {"med_dict_ypzdwh", "Frm_itemZD", "cmdCancel", Qt::Key_C},
        {"B5", "Frm_MedStockSell", "CmdItem_Spec", Qt::Key_A},
        {"Med_CheckGroup", "Frm_CheckGroup", "CmdItem_Spec", Qt::Key_A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        main_->InvokeMenu(QLatin1String(c.item));
        QApplication::processEvents();
        BusinessWindow* w = WindowManager::Instance().Find(QLatin1String(c.window));
        ASSERT_TRUE(w);
        QList<QAbstractButton*> found = w->findChildren<QAbstractButton*>(QLatin1String(c.button));
        found += w->Cont_ToolsBar()->findChildren<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_FALSE(found.isEmpty());
        QAbstractButton* button = found.first();
        button->setEnabled(true);
        ASSERT_TRUE(button->isVisible());
        int clicks = 0;
        const auto counter = QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && w->isAncestorOf(focus));
        QTest::keyClick(focus, c.letter, Qt::AltModifier);
        QObject::disconnect(counter);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    // 收费项目字典 has no button of the letter B: the menu 收费登记(&B) opens.
    main_->InvokeMenu(QStringLiteral("med_dict_ypzdwh"));
    QApplication::processEvents();
    QPointer<QWidget> inside = QApplication::focusWidget();
    ASSERT_TRUE(inside);
    QTest::keyClick(inside, Qt::Key_B, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("med_out"));
    menu->close();
    QApplication::processEvents();
    // F10 opens the first menu whatever the window.
    ASSERT_TRUE(inside);
    inside->setFocus();
    QTest::keyClick(inside, Qt::Key_F10);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("med_Record"));
    menu->close();
    QApplication::processEvents();
}

// A hidden button never claims its access letter: while 收费项目字典 browses, its 保存 is hidden, and Alt+S
// presses it not.
TEST_P(MainWindowTest, AHiddenButtonsAccessLetterPressesNothing) {
    main_->InvokeMenu(QStringLiteral("med_dict_ypzdwh"));
    QApplication::processEvents();
    BusinessWindow* w = WindowManager::Instance().Find(QStringLiteral("Frm_itemZD"));
    ASSERT_TRUE(w);
    QList<QAbstractButton*> found = w->findChildren<QAbstractButton*>(QStringLiteral("cmdUpdate"));
    found += w->Cont_ToolsBar()->findChildren<QAbstractButton*>(QStringLiteral("cmdUpdate"));
    ASSERT_FALSE(found.isEmpty());
    QAbstractButton* save = found.first();
    ASSERT_EQ(save->text(), QStringLiteral("保存(&S)"));
    ASSERT_FALSE(save->isVisible());
    ASSERT_TRUE(save->isEnabled());
    int clicks = 0;
    const auto counter = QObject::connect(save, &QAbstractButton::clicked, [&] { ++clicks; });
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && w->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_S, Qt::AltModifier);
    QObject::disconnect(counter);
    EXPECT_EQ(clicks, 0);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QApplication::processEvents();
}

// Digits typed right after a window opens from its menu land in its first box, as the keyboard sends them
// to whatever has the focus.
TEST_P(MainWindowTest, AWindowOpensWithTheFocusInItsFirstBox) {
    struct Case {
        const char* item;
        const char* window;
        const char* box;
    };
    const Case cases[] = {
        {"B1", "Frm_MedStockInvoice", "Txt_DjNo"},
        {"Med_MedStockInvoiceQuit", "Frm_MedStockInvoiceQuit", "Txt_DjNo"},
    };
    for (const Case& c : cases) {
        main_->InvokeMenu(QLatin1String(c.item));
        QApplication::processEvents();
        BusinessWindow* w = WindowManager::Instance().Find(QLatin1String(c.window));
        ASSERT_TRUE(w) << c.window;
        auto* box = w->findChild<controls::KXText*>(QLatin1String(c.box));
        ASSERT_TRUE(box) << c.window;
        for (const char digit : {'4', '0', '7'})
            QTest::keyClick(main_->windowHandle(), digit);
        QApplication::processEvents();
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(box->Text(), QStringLiteral("407"))
            << c.window << " focus in "
            << (focus
                    ? qPrintable(focus->metaObject()->className() + QStringLiteral(" ") + focus->objectName())
                    : "nothing");
        w->Unload();
        QApplication::processEvents();
    }
}

// Every window of the menu, maximised in a main window of 1024 × 768 pixels: each control a user operates
// can be scrolled to whole.
TEST_P(MainWindowTest, EveryControlOfEveryMenuWindowIsReachableAt1024By768) {
    main_->resize(1024, 768);
    int windows = 0;
    for (const MenuEntry& e : MainMenuTable()) {
        if (!e.window || QLatin1String(e.window) == u"Frm_LoginCorp") continue;
        const QString window = QLatin1String(e.window);
        main_->InvokeMenu(QLatin1String(e.name));
        QApplication::processEvents();
        QMdiSubWindow* sub = main_->SubWindowOf(window);
        ASSERT_NE(sub, nullptr) << e.window;
        sub->showMaximized();
        QApplication::processEvents();
        auto* w = qobject_cast<BusinessWindow*>(sub->widget());
        ASSERT_NE(w, nullptr) << e.window;
        EXPECT_EQ(unreachable(w), QStringList()) << e.window;
        ++windows;
        w->Unload();
        QApplication::processEvents();
    }
    EXPECT_GT(windows, 40);
}

// Keys sent to the main window reach whatever has the focus, through the shortcuts first, as the keyboard
// sends them.
void press(Mdi_Main& main, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(main.windowHandle(), key, modifiers);
    QApplication::processEvents();
}

QString focusName() {
    const QWidget* f = QApplication::focusWidget();
    return f ? QString::fromLatin1(f->metaObject()->className()) + u' ' + f->objectName()
             : QStringLiteral("nothing");
}

// A window with a class, area or package tree on its left opens in the tree's nodes, where the arrows pick
// a class at once, not on the picture button of the tree's caption, which Tab passes by.
TEST_P(MainWindowTest, ATreeWindowOpensInItsTreeNotOnTheCaptionsPicture) {
    struct Case {
        const char* item;
        const char* window;
    };
    const Case cases[] = {
        {"Med_ZdCheckBz", "Frm_ZdCheckBz"},          {"med_dict_ypzdwh", "Frm_itemZD"},
        {"med_dict_CheckItemZD", "Frm_CheckItemZD"}, {"med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger"},
        {"Med_ManageWorkman", "Frm_ManageWorkman"},
    };
    for (const Case& c : cases) {
        main_->InvokeMenu(QLatin1String(c.item));
        QApplication::processEvents();
        BusinessWindow* w = WindowManager::Instance().Find(QLatin1String(c.window));
        ASSERT_TRUE(w) << c.window;
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << c.window;
        EXPECT_TRUE(qobject_cast<const controls::TreeView*>(focus))
            << c.window << " focus in " << focusName().toStdString();
        w->Unload();
        QApplication::processEvents();
    }
}

// The fee item dictionary opened from its menu, its panel shown and put in the edit state by 修改.
dictionaries::Frm_itemZD* editFeeItemPanel(Mdi_Main& main) {
    main.InvokeMenu(QStringLiteral("med_dict_ypzdwh"));
    settle();
    auto* w =
        qobject_cast<dictionaries::Frm_itemZD*>(WindowManager::Instance().Find(QStringLiteral("Frm_itemZD")));
    if (!w) return nullptr;
    w->ShowPanel();
    w->Button(QStringLiteral("cmdEdit"))->click();
    return w;
}

// An Alt and a letter that no button of the window and no menu takes is dropped, never typed: not into the
// fee item panel's 定价 in the panel's edit state (which has no 保存), not into a cell of the list.
TEST_P(MainWindowTest, AnAltLetterNothingTakesIsNeverTyped) {
    dictionaries::Frm_itemZD* w = editFeeItemPanel(*main_);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->CmdAddOver()->isVisible());
    ASSERT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isVisible());
    QLineEdit* price = w->Box(QStringLiteral("Txtretail_price"));
    price->setFocus();
    ASSERT_TRUE(price->hasFocus());
    for (const char c : {'0', '.', '0', '1'})
        QTest::keyClick(main_->windowHandle(), c);
    for (const Qt::Key letter : {Qt::Key_S, Qt::Key_K, Qt::Key_J})
        press(*main_, letter, Qt::AltModifier);
    EXPECT_EQ(price->text(), QStringLiteral("0.01"));
    EXPECT_TRUE(price->hasFocus()) << focusName().toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(messages_.empty());

    // The list in its edit state, the cursor on a cell open to typing: the cell stays as it was.
    w->CmdAddClose()->click();
    settle();
    w->Button(QStringLiteral("cmdAdd"))->click();
    settle();
    grid::FlexGrid* g = w->GridData();
    if (g->IsEditing()) g->FinishEditing(true);
    g->setFocus();
    const QString before = g->TextMatrix(g->Row(), g->Col());
    for (const Qt::Key letter : {Qt::Key_K, Qt::Key_J})
        press(*main_, letter, Qt::AltModifier);
    EXPECT_FALSE(g->IsEditing() && !g->EditText().isEmpty()) << g->EditText().toStdString();
    EXPECT_EQ(g->TextMatrix(g->Row(), g->Col()), before);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// 连接(&Q) and 确定(&Q) of the exchange windows share their letter: each Alt+Q moves the focus on to the
// next of them in the bar's order, and Enter presses the one with the focus (连接 asks for a source first).
TEST_P(MainWindowTest, ButtonsSharingALetterTakeTheFocusInTurnAndEnterPressesIt) {
    struct Case {
        const char* item;
        const char* window;
    };
    const Case cases[] = {{"Mem_Inernet_Upload_CheckInfo", "Frm_Inernet_Upload_CheckInfo"},
                          {"Mem_Inernet_Load_UerInfo", "Frm_Inernet_Load_UerInfo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        main_->InvokeMenu(QLatin1String(c.item));
        settle();
        auto* w =
            qobject_cast<services::ListWindow*>(WindowManager::Instance().Find(QLatin1String(c.window)));
        ASSERT_TRUE(w);
        auto* connectButton = w->findChild<QPushButton*>(QStringLiteral("CmdConnect"));
        QPushButton* ok = w->CmdOK();
        ASSERT_TRUE(connectButton && ok);
        ok->setEnabled(true); // as once connected
        int connects = 0, oks = 0;
        const auto c1 = QObject::connect(connectButton, &QAbstractButton::clicked, [&] { ++connects; });
        const auto c2 = QObject::connect(ok, &QAbstractButton::clicked, [&] { ++oks; });
        for (QWidget* expected : {static_cast<QWidget*>(connectButton), static_cast<QWidget*>(ok),
                                  static_cast<QWidget*>(connectButton)}) {
            press(*main_, Qt::Key_Q, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), expected) << focusName().toStdString();
        }
        EXPECT_EQ(connects + oks, 0) << "a letter two buttons share presses neither";
        messages_.clear();
        press(*main_, Qt::Key_Return);
        EXPECT_EQ(connects, 1);
        EXPECT_EQ(oks, 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, QStringLiteral("请选择连接的网络"));

        ok->setEnabled(true);
        press(*main_, Qt::Key_Q, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), ok) << focusName().toStdString();
        press(*main_, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(connects, 1);
        EXPECT_EQ(oks, 1);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        w->Unload();
        settle();
    }
}

// A disabled button never claims its letter: in 人员信息下载 before a connection, Alt+Q is 连接's alone and
// presses it. Once 确定 is enabled, Alt+Q takes the focus to it, and the window, at the main window's first
// size, shows it.
TEST_P(MainWindowTest, ADisabledButtonClaimsNoLetterAndTheFocusedOneIsInView) {
    main_->resize(1024, 700);
    main_->InvokeMenu(QStringLiteral("Mem_Inernet_Load_UerInfo"));
    settle();
    auto* w = qobject_cast<services::ListWindow*>(
        WindowManager::Instance().Find(QStringLiteral("Frm_Inernet_Load_UerInfo")));
    ASSERT_TRUE(w);
    auto* connectButton = w->findChild<QPushButton*>(QStringLiteral("CmdConnect"));
    QPushButton* ok = w->CmdOK();
    ASSERT_FALSE(ok->isEnabled());
    messages_.clear();
    press(*main_, Qt::Key_Q, Qt::AltModifier);
    ASSERT_EQ(messages_.size(), 1u) << "连接 was pressed";
    EXPECT_EQ(messages_[0].text, QStringLiteral("请选择连接的网络"));
    EXPECT_EQ(QApplication::focusWidget(), connectButton) << focusName().toStdString();

    ok->setEnabled(true);
    press(*main_, Qt::Key_Q, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), ok) << focusName().toStdString();
    auto* scroll = qobject_cast<QScrollArea*>(w->cont_Presizer()->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    const auto inView = [ok](QWidget* view) {
        return view->rect().contains(QRect(ok->mapTo(view, QPoint(0, 0)), ok->size()));
    };
    EXPECT_TRUE(inView(scroll->viewport()));
    EXPECT_TRUE(inView(main_->mdiArea()->viewport()));
}

// Closing every window stops at one holding typed work: the fee item panel in its edit state with a price
// typed after a refused 完成 asks at 注销, and No keeps the window and the price. Once every window has
// gone, the logged-out main window shows no window's strip, not even that of 体检登记, which leaves band 3
// shown as it unloads.
TEST_P(MainWindowTest, LogoutAsksForThePanelsTypedWorkAndLeavesNoStrip) {
    main_->InvokeMenu(QStringLiteral("B5"));
    settle();
    ASSERT_TRUE(open(QStringLiteral("Frm_MedStockSell")));
    dictionaries::Frm_itemZD* w = editFeeItemPanel(*main_);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->UnsavedWork());
    QLineEdit* price = w->Box(QStringLiteral("Txtretail_price"));
    price->setFocus();
    for (const char c : {'8', '8'})
        QTest::keyClick(main_->windowHandle(), c);
    messages_.clear();
    w->CmdAddOver()->click(); // refused: no name
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("药品名称不能为空!"));
    EXPECT_TRUE(w->UnsavedWork());

    messages_.clear();
    answer_ = ui::AnswerNo;
    main_->Logout();
    settle();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存"))) << messages_[0].text.toStdString();
    EXPECT_FALSE(main_->Waiting());
    ASSERT_TRUE(open(QStringLiteral("Frm_itemZD")));
    EXPECT_TRUE(w->PanelShown());
    EXPECT_EQ(price->text(), QStringLiteral("88"));

    // Yes: every window goes, and the login over the main window finds no strip in band 3.
    main_->InvokeMenu(QStringLiteral("B5"));
    settle();
    messages_.clear();
    answer_ = ui::AnswerYes;
    bool switchShown = false;
    testdlg::WithDialog(
        QStringLiteral("frm_LogOut"), [&] { main_->Logout(); },
        [&](QDialog* d) {
            switchShown = true;
            EXPECT_FALSE(open(QStringLiteral("Frm_itemZD")));
            EXPECT_FALSE(open(QStringLiteral("Frm_MedStockSell")));
            EXPECT_FALSE(main_->ToolBandVisible());
            EXPECT_EQ(main_->CurrentToolStrip()->objectName(), QStringLiteral("Picture1"));
            d->reject();
        });
    EXPECT_TRUE(switchShown);
    EXPECT_EQ(messages_.size(), 1u);
}

// 更改口令 opens with the focus in 原密码, so a password typed at once is kept; the administrator's mode,
// without that box, starts in 新密码.
TEST_P(MainWindowTest, ThePasswordDialogOpensInItsFirstPasswordBox) {
    App().SysManName = QStringLiteral("管理员");
    main_->InvokeMenu(QStringLiteral("med_set_pass"));
    QPointer<Frm_pwd> d = Frm_pwd::Instance();
    ASSERT_TRUE(d && d->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(QApplication::focusWidget(), d->Text1()) << focusName().toStdString();
    // Each key after what the one before posted has run, as a typist's keys come.
    for (const char c : {'o', 'l', 'd'}) {
        QApplication::processEvents();
        QTest::keyClick(d->windowHandle(), c);
    }
    EXPECT_EQ(d->Text1()->text(), QStringLiteral("old"));

    d->SysManShow(QStringLiteral("1001"), QStringLiteral("张医生"), 1);
    EXPECT_EQ(QApplication::focusWidget(), d->Text2()) << focusName().toStdString();
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In 人员信息下载 and 体检信息上传 Tab follows the caption bar: 网名, 连接, the dates, 厂区, the search box
// and 确定, and only then the grid; on from there it reaches the tree.
TEST_P(MainWindowTest, TabFollowsTheExchangeWindowsBarBeforeTheGrid) {
    struct Case {
        const char* item;
        const char* window;
        QStringList order;
    };
    const QStringList head{QStringLiteral("Txt_ConnDevice"), QStringLiteral("CmdConnect"),
                           QStringLiteral("DTPicker1"), QStringLiteral("DTPicker2")};
    const QStringList tail{QStringLiteral("TxtItemId"), QStringLiteral("CmdOK"), QStringLiteral("GridData")};
    const Case cases[] = {
        {"Mem_Inernet_Upload_CheckInfo", "Frm_Inernet_Upload_CheckInfo", head + tail},
        {"Mem_Inernet_Load_UerInfo", "Frm_Inernet_Load_UerInfo",
         head + QStringList{QStringLiteral("Txt_Plant_Caption")} + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        main_->InvokeMenu(QLatin1String(c.item));
        settle();
        auto* w =
            qobject_cast<services::ListWindow*>(WindowManager::Instance().Find(QLatin1String(c.window)));
        ASSERT_TRUE(w);
        w->CmdOK()->setEnabled(true);
        // The control of the bar (or the grid) the focus is in.
        const auto where = [&]() -> QString {
            for (const QWidget* f = QApplication::focusWidget(); f && f != w; f = f->parentWidget())
                if (c.order.contains(f->objectName())) return f->objectName();
            return focusName();
        };
        QStringList walk{where()};
        for (int i = 0; i < 2 * c.order.size() && walk.last() != u"GridData"; ++i) {
            press(*main_, Qt::Key_Tab);
            if (where() != walk.last()) walk << where();
        }
        const qsizetype start = walk.indexOf(c.order.first());
        ASSERT_GE(start, 0) << walk.join(u',').toStdString();
        EXPECT_EQ(walk.mid(start, c.order.size()), c.order) << walk.join(u',').toStdString();
        // On from the grid, Tab reaches the tree before it comes round to the bar again.
        bool tree = false;
        for (int i = 0; i < 4 * c.order.size() && !tree && where() != c.order.first(); ++i) {
            press(*main_, Qt::Key_Tab);
            for (const QWidget* f = QApplication::focusWidget(); f && f != w; f = f->parentWidget())
                tree = tree || qobject_cast<const controls::TreeSelector*>(f);
        }
        EXPECT_TRUE(tree) << focusName().toStdString();
        w->Unload();
        settle();
    }
}

CHECK_ON_ENGINES(MainWindowTest);

// Before login the company panel shows the status bar's own text with the standard start picture, else
// nothing.
TEST(MainWindowStatusBar, CompanyPanelBeforeLogin) {
    const struct {
        const char* imageDesk;
        const char* panel;
    } cases[] = {{"CZ", "朔川众合"}, {"YK", ""}};
    for (const auto& c : cases) {
        App() = ProcessValues();
        App().UserCorp = QStringLiteral("阳光体检中心");
        App().ImageDesk = QLatin1String(c.imageDesk);
        Mdi_Main main;
        EXPECT_EQ(main.StatusPanel(QStringLiteral("Corporation")), QString::fromUtf8(c.panel)) << c.imageDesk;
    }
    App() = ProcessValues();
}

TEST(BackgroundWindow, PictureNeverShrinksBelowItsFloor) {
    QWidget area;
    Frm_Back back(&area);
    const struct {
        int w, h, imageW, imageH;
    } cases[] = {{8000, 5000, 9000, 6000}, {12000, 9000, 12000, 7860}};
    for (const auto& c : cases) {
        area.resize(ui::TwipsToPixels(c.w), ui::TwipsToPixels(c.h));
        back.resize(area.size());
        QApplication::processEvents();
        EXPECT_EQ(back.ImageRect().size(), QSize(ui::TwipsToPixels(c.imageW), ui::TwipsToPixels(c.imageH)));
    }
}

} // namespace
