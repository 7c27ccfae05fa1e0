// Every window of the menu, maximised in a main window of 1024 × 768 pixels: each control a user operates
// can be scrolled to whole.
#include "database/Provision.h"
#include "subsystems.h"
#include "support/TestDb.h"

#include "platform/ui/MsgBox.h"
#include "shell/BusinessWindow.h"
#include "shell/MainMenu.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <functional>

using namespace shell;

namespace {

bool container(const QWidget* w) {
    // The class is compared exactly, not by inheritance. A control derived from QWidget or QFrame,
    // a label for instance, is therefore no container, and its inner parts are not walked.
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           m == &QGroupBox::staticMetaObject || m == &QStackedWidget::staticMetaObject ||
           w->inherits("services::CaptionBar");
}

// What a user types into or clicks: buttons, boxes, combos and the controls' text boxes and combos.
bool operated(const QWidget* w) {
    // The last two are recognised by class name, so their headers are not needed here. Each counts
    // as one control, whatever it is built from.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           w->inherits("controls::KXText") || w->inherits("controls::KXComboBoxGridA");
}

// The operated controls of the window's content that cannot be brought into its view whole: cut off by a
// container, outside the content, or beyond the reach of the window's scroll bars.
QStringList unreachable(BusinessWindow* window) {
    QWidget* content = window->cont_Presizer();
    // A scroll area holds its content inside a viewport, so it is the content's grandparent.
    auto* scroll = qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget());
    if (!scroll) return {QStringLiteral("no scroll area")};
    const QSize view = scroll->viewport()->size();
    QStringList cut;
    // A std::function, because the lambda has to call itself for nested containers.
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Visibility is asked relative to the content, so a page of a stack that is not
            // showing is left out. Popups and other windows of their own do not scroll with the
            // content.
            if (!c->isVisibleTo(content) || c->isWindow()) continue;
            if (container(c)) {
                walk(c);
                continue;
            }
            if (!operated(c)) continue;
            const QRect r(c->mapTo(content, QPoint(0, 0)), c->size());
            // right() + 1 is the edge just past the control. In a view 1000 pixels wide, a control
            // ending at 1200 needs a scroll bar that goes to at least 200. A control larger than
            // the view can never be seen whole.
            bool whole = content->rect().contains(r) && r.width() <= view.width() &&
                         r.height() <= view.height() &&
                         r.right() + 1 - view.width() <= scroll->horizontalScrollBar()->maximum() &&
                         r.bottom() + 1 - view.height() <= scroll->verticalScrollBar()->maximum();
            // A child is clipped by its parents, so each container up to the content has to hold
            // the whole rectangle, not just the content.
            for (const QWidget* p = c->parentWidget(); whole && p != content; p = p->parentWidget())
                whole = QRect(p->mapTo(content, QPoint(0, 0)), p->size()).contains(r);
            // A control without a name adds an empty entry, which still makes the list differ from
            // an empty one.
            if (!whole) cut << c->objectName();
        }
    };
    walk(content);
    return cut;
}

class ReachTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // App() is cleared first, since this would drop the connections that are put into it next.
        App() = ProcessValues();
        App().CnServer = db_->connect();
        settingsDb_ = std::make_unique<testdb::FreshDatabase>(GetParam());
        App().CnASysSetup = settingsDb_->connect();
        database::createSettingsDatabase(*App().CnASysSetup);
        App().SysManId = QStringLiteral("6385");
        // The windows have to be registered before the menu is used, or the menu would open
        // placeholders.
        shelltest::RegisterAllWindows(WindowManager::Instance());
        main_ = std::make_unique<Mdi_Main>();
        main_->resize(1024, 768);
        main_->show();
        QApplication::setActiveWindow(main_.get());
        SetAllRight(cn(), *main_);
        // Each message is answered with its own default, so a window that asks something while
        // opening or closing does not stop the run.
        previous_ = ui::SetMsgBoxHook([](const ui::Message& m) { return int(m.defaultAnswer); });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App().AppExiting = true;
        // The main window and its children go while App() still holds the connections; only then
        // is App() cleared.
        main_.reset();
        App() = ProcessValues();
        ServerDbTest::TearDown();
    }

    // The settings database is a member, so it outlives TearDown and with it the connection that
    // App() held.
    std::unique_ptr<testdb::FreshDatabase> settingsDb_;
    std::unique_ptr<Mdi_Main> main_;
    ui::MsgBoxHook previous_;
};

TEST_P(ReachTest, EveryControlOfEveryMenuWindowIsReachableAt1024By768) {
    int windows = 0;
    for (const MenuEntry& e : MainMenuTable()) {
        // Entries without a window have nothing to measure.
        if (!e.window || QLatin1String(e.window) == u"Frm_LoginCorp") continue;
        const QString window = QLatin1String(e.window);
        main_->InvokeMenu(QLatin1String(e.name));
        // Lets the window finish opening; the second call, after maximising, lets layout and
        // scroll bars settle before they are measured.
        QApplication::processEvents();
        QMdiSubWindow* sub = main_->SubWindowOf(window);
        ASSERT_NE(sub, nullptr) << e.window;
        sub->showMaximized();
        QApplication::processEvents();
        auto* w = qobject_cast<BusinessWindow*>(sub->widget());
        ASSERT_NE(w, nullptr) << e.window;
        EXPECT_EQ(unreachable(w), QStringList()) << e.window;
        ++windows;
        // Closes the window before the next one opens, so each is measured with no earlier one
        // left open.
        w->Unload();
        QApplication::processEvents();
    }
    // Keeps the test from passing on a menu table that is empty or mostly skipped.
    EXPECT_GT(windows, 40);
}

CHECK_ON_ENGINES(ReachTest);

} // namespace
