#pragma once

// The fixture the dictionary window tests share: the main window after login with the dictionary windows
// registered, a window opened through its menu item, and the grid read by column.
#include "support/TestDb.h"

#include "dictionaries/RegisterWindows.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "services/Frm_PrintShow.h"
#include "services/GridLayout.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace dicttest {

// Lets the posted events and the deferred deletions run, as the event loop does between two user actions.
inline void flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

inline QString cellOf(grid::FlexGrid* g, int row, const char* key) {
    return g->TextMatrix(row, g->ColIndex(QLatin1String(key)));
}

// The column `key` of the grid's filled data rows, in order.
inline QStringList columnShown(grid::FlexGrid* g, const char* key) {
    QStringList out;
    for (int r = 3; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 1).isEmpty()) out << cellOf(g, r, key);
    return out;
}

// The column Enter walks on to from `from`: the next visible editable one to the right, else the first one
// from the left; -1 when there is none.
inline int nextWalkColumn(const grid::FlexGrid* g, int from) {
    const auto walkable = [g](int c) {
        return !g->ColHidden(c) && g->TextMatrix(services::kMetaRow, c).startsWith(u'0');
    };
    for (int c = from + 1; c < g->Cols(); ++c)
        if (walkable(c)) return c;
    for (int c = 0; c < g->Cols(); ++c)
        if (walkable(c)) return c;
    return -1;
}

// `Base` (a database fixture) with the main window after login: the dictionary windows registered and every
// right given, made on first use.
template <class Base> class WithMainWindow : public Base {
protected:
    // The connection the rights are read through.
    virtual db::Connection& rights() = 0;

    shell::Mdi_Main& main() {
        if (!main_) {
            dictionaries::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(rights(), *main_);
        }
        return *main_;
    }
    // The window `windowName` opened through the menu item `menu`; null when it did not open.
    template <class W> W* open(const QString& menu, const QString& windowName) {
        main().InvokeMenu(menu);
        if (settleAfterMenu_) QCoreApplication::processEvents();
        QMdiSubWindow* sub = main().SubWindowOf(windowName);
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // The program leaves: the main window and its windows close without asking.
    void closeMain() {
        shell::App().AppExiting = true;
        main_.reset();
    }

    std::unique_ptr<shell::Mdi_Main> main_;
    // Lets the events run between the menu command and looking for its window.
    bool settleAfterMenu_ = false;
};

// A fresh server database installed as CnServer, a settings database with the shipped layouts, a logged-in
// user, and every message box answered with answer_ and recorded. The data of each test set goes in its own
// SetUp after this one's.
class DictionaryWindowTest : public WithMainWindow<testdb::ServerDbTest> {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        shell::App() = shell::ProcessValues();
        shell::App().CnServer = db_->connect();
        shell::App().ManageName = QStringLiteral("示范");
        shell::App().AppPath = settingsDir_.path();
        shell::App().SysManId = QStringLiteral("6385");
        shell::App().ServerDate = QStringLiteral("2026-01-05 ");
        shell::App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(answer_);
        });
    }
    void TearDown() override {
        closeMain();
        ui::SetMsgBoxHook(previous_);
        shell::App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    db::Connection& rights() override { return cn(); }

    // The codes (or the column `key`) of the window's filled grid rows.
    template <class W> static QStringList codesShown(W* w, const char* key = "item_id") {
        return columnShown(w->GridData(), key);
    }
    // What the window's print command shows: how many previews opened and the texts of the first page.
    struct Printed {
        int shown = 0;
        QStringList pageTexts;
    };
    template <class W> static Printed print(W* w) {
        Printed out;
        services::Frm_PrintShow::ShowHook previous =
            services::Frm_PrintShow::SetShowHook([&](services::Frm_PrintShow& f) {
                ++out.shown;
                if (const report::Document* doc = f.ARV()->Pages(); doc && doc->PageCount() > 0)
                    out.pageTexts = doc->PageTexts(0);
            });
        w->Button(QStringLiteral("cmdPrint"))->click();
        services::Frm_PrintShow::SetShowHook(previous);
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const ui::Message& m : messages_)
            out << m.text;
        return out;
    }

    QTemporaryDir settingsDir_;
    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previous_;
};

} // namespace dicttest
