// The frame the three list-window families share, tried on one member of each: the query toggle keeps the
// list in force when the server refuses a condition, and a window opens maximised as its configuration says.
#include "DictionaryWindowTest.h"

#include "controls/query/KXQuery.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/Frm_ZdCheckBz.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/Frm_itemZD.h"
#include "platform/grid/FlexGrid.h"
#include "services/ListFrame.h"
#include "shell/BusinessWindow.h"
#include "shell/Frm_QueryA.h"
#include "support/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>

namespace {

using dicttest::DictionaryWindowTest;
using dicttest::flush;

// What the test reads of a window, whatever its family.
struct Member {
    // Menu key and window name go together into open(). The window name also finds the MDI
    // sub-window, labels the trace, and picks out the member that the closing test skips.
    const char* menu;
    const char* window;
    // The object the list is read from, dropped to make the server refuse the next statement.
    const char* listObject;
    // Goes straight into the DROP statement, so it must match what listObject is in the database.
    // The second member gives "DROP VIEW fz_ch_view_checkBz", with " CASCADE" added on PostgreSQL,
    // which otherwise refuses to drop an object that others depend on.
    const char* objectKind;
    // The families offer their condition under different names (WhereText, QueryCondition), so
    // each entry brings its own cast and getter, and the tests need only a QWidget.
    std::function<bool(QWidget*)> conditionEmpty;
    std::function<grid::FlexGrid*(QWidget*)> grid;
};

// One window for each family. A new entry joins every test that loops over this table, so it needs
// a strip with cmdQuery, cmdAdd and cmdCancel and at least two editable columns.
const Member kMembers[] = {
    {"Med_CheckType", "Frm_ZdCheckType", "fz_Pb_CheckType", "TABLE",
     [](QWidget* w) { return qobject_cast<dictionaries::CodeListWindowA*>(w)->WhereText().isEmpty(); },
     [](QWidget* w) { return qobject_cast<dictionaries::CodeListWindowA*>(w)->GridData(); }},
    {"Med_ZdCheckBz", "Frm_ZdCheckBz", "fz_ch_view_checkBz", "VIEW",
     [](QWidget* w) { return qobject_cast<dictionaries::Frm_ZdCheckBz*>(w)->QueryCondition().isEmpty(); },
     [](QWidget* w) { return qobject_cast<dictionaries::Frm_ZdCheckBz*>(w)->GridData(); }},
    {"med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger", "fz_pb_view_Itemspec_ledger", "VIEW",
     [](QWidget* w) { return qobject_cast<dictionaries::Frm_ZdItemSpec_ledger*>(w)->WhereText().isEmpty(); },
     [](QWidget* w) { return qobject_cast<dictionaries::Frm_ZdItemSpec_ledger*>(w)->GridData(); }},
};

// Takes the list's text as one string a row, cells joined by '|', so two states compare with a
// single EXPECT_EQ that covers row count, order and content. Rows 0 to 2 are left out because the
// list's own rows start at 3; a grid with nothing below them gives an empty list.
QStringList rowsOf(grid::FlexGrid* g) {
    QStringList out;
    for (int r = 3; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c)
            cells << g->TextMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

class ListFrameTest : public DictionaryWindowTest {
protected:
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        settleAfterMenu_ = true;
    }
    // Returns what open() gave, null included, so callers assert on it before use. The flush comes
    // first, so that they read the window after it has settled.
    QWidget* openMember(const char* menu, const char* window) {
        QWidget* w = open<QWidget>(QLatin1String(menu), QLatin1String(window));
        flush();
        return w;
    }
};

TEST_P(ListFrameTest, AConditionTheServerRefusesLeavesTheConditionAndTheListInForce) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        QWidget* w = openMember(m.menu, m.window);
        ASSERT_NE(w, nullptr);
        QAbstractButton* query = services::StripButton(
            qobject_cast<shell::BusinessWindow*>(w)->Cont_ToolsBar(), QStringLiteral("cmdQuery"));
        ASSERT_NE(query, nullptr);
        // Taken before the object is dropped, since afterwards the server can no longer supply the
        // list to compare with.
        const QStringList before = rowsOf(m.grid(w));
        messages_.clear();
        // Another workstation takes the list away: the next statement on it fails.
        cn().Execute(QStringLiteral("DROP %1 %2%3")
                         .arg(QLatin1String(m.objectKind), QLatin1String(m.listObject),
                              db_->isPostgres() ? QStringLiteral(" CASCADE") : QString()));
        // The first function brings the dialog up by a real click on the strip button; the second
        // fills in the dialog that click opened and confirms it.
        testdlg::WithDialog(
            QStringLiteral("Frm_QueryA"), [query] { QTest::mouseClick(query, Qt::LeftButton); },
            [](QDialog* d) {
                auto* dialog = static_cast<shell::Frm_QueryA*>(d);
                controls::KXQuery* q = dialog->KXQuery1();
                // Any complete condition will do: second field, first comparison, value 1. The
                // statement fails because its table or view is gone, not because of what is asked.
                q->cont_field(0)->setCurrentIndex(1);
                q->cont_comp(0)->setCurrentIndex(0);
                q->CONT_VALUE(0)->setText(QStringLiteral("1"));
                dialog->Command3_Click();
            });
        EXPECT_EQ(messages_.size(), 1u);
        // The button is a toggle, so its caption tells which state it is in. Still reading 查询
        // shows that the refused condition did not switch it over.
        EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
        EXPECT_TRUE(m.conditionEmpty(w));
        EXPECT_EQ(rowsOf(m.grid(w)), before);
        closeMain();
    }
}

TEST_P(ListFrameTest, AWindowOpensMaximisedWhereItsConfigurationSaysSo) {
    // The last case expects false, so the test also fails if windows were maximised regardless of
    // their configuration.
    const struct {
        const char* menu;
        const char* window;
        bool maximised;
    } cases[] = {
        {"Med_CheckType", "Frm_ZdCheckType", true},
        {"Med_ZdCheckBz", "Frm_ZdCheckBz", true},
        {"med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger", true},
        {"med_dict_ypzdwh", "Frm_itemZD", false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(openMember(c.menu, c.window), nullptr) << c.window;
        QMdiSubWindow* sub = main().SubWindowOf(QLatin1String(c.window));
        ASSERT_NE(sub, nullptr) << c.window;
        EXPECT_EQ(sub->isMaximized(), c.maximised) << c.window;
        // A window opened beside a maximised one would take its state: each opens in a main window of its
        // own.
        closeMain();
    }
}

// Qt passes the focus along the tab order when the focused widget is hidden, which here would be
// another strip button. The test checks that the focus ends in the grid instead, after both adding
// and cancelling.
TEST_P(ListFrameTest, ACommandWhoseButtonTheStateHidesHandsTheFocusToTheList) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        QWidget* w = openMember(m.menu, m.window);
        ASSERT_NE(w, nullptr);
        const QWidget* strip = qobject_cast<shell::BusinessWindow*>(w)->Cont_ToolsBar();
        grid::FlexGrid* g = m.grid(w);
        // A child of the grid counts too, because an open cell editor holds the focus itself. No
        // focus widget at all counts as a failure.
        const auto focusInList = [g] {
            QWidget* f = QApplication::focusWidget();
            return f == g || g->isAncestorOf(f);
        };
        // Enter on the strip's next button (导出) would open the export dialog over the new row.
        for (const char* command : {"cmdAdd", "cmdCancel"}) {
            SCOPED_TRACE(command);
            QAbstractButton* button = services::StripButton(strip, QLatin1String(command));
            ASSERT_NE(button, nullptr);
            // The button must really hold the focus before it is pressed; otherwise hiding it
            // would move nothing and the check below would prove little. Space then presses it
            // from the keyboard.
            button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), button);
            QTest::keyClick(button, Qt::Key_Space);
            flush();
            EXPECT_TRUE(focusInList())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : std::string("none"));
        }
        closeMain();
    }
}

// Goes through three states of one new row: text still in the open editor, text taken into the
// row, and the row cancelled. The first two must ask and, on No, keep the window; the last must
// close without asking.
TEST_P(ListFrameTest, ClosingWithTypedRowsAsksAndNoKeepsThem) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        // A new package line starts in its code, whose Enter opens the fee item picker.
        if (QLatin1String(m.window) == u"Frm_ZdItemSpec_ledger") continue;
        QWidget* w = openMember(m.menu, m.window);
        ASSERT_NE(w, nullptr);
        auto* bw = qobject_cast<shell::BusinessWindow*>(w);
        QMdiSubWindow* sub = main().SubWindowOf(QLatin1String(m.window));
        const QWidget* strip = bw->Cont_ToolsBar();
        grid::FlexGrid* g = m.grid(w);
        services::StripButton(strip, QStringLiteral("cmdAdd"))->click();
        flush();
        // Adding may already have opened the editor. Enter is sent only if it has not, as it would
        // otherwise go to a grid that is already editing.
        if (!g->IsEditing()) QTest::keyClick(g, Qt::Key_Return);
        ASSERT_TRUE(g->IsEditing());
        QTest::keyClicks(g->Editor(), QStringLiteral("77"));
        // The 77 is still only in the editor, not in the cell, and must already count as unsaved.
        EXPECT_TRUE(bw->UnsavedWork());

        messages_.clear();
        // Stays No through both closing attempts and the final Unload, and is put back to Ok
        // before the main window closes.
        answer_ = ui::AnswerNo;
        EXPECT_FALSE(bw->Unload());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存")))
            << messages_[0].text.toStdString();
        // With No as the default, an Enter pressed without reading keeps the typed rows.
        EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerNo);
        // Compares the pointer, so a window closed and opened again would not pass for one that
        // stayed.
        EXPECT_EQ(main().SubWindowOf(QLatin1String(m.window)), sub);
        ASSERT_TRUE(g->IsEditing());
        EXPECT_EQ(g->EditText(), QStringLiteral("77"));

        // Typed and taken into the row: the same question.
        QTest::keyClick(g->Editor(), Qt::Key_Return);
        // Cleared after the Enter, so the count below covers only the question raised by closing
        // the sub-window, the other way out besides Unload.
        messages_.clear();
        sub->close();
        EXPECT_EQ(messages_.size(), 1u);
        EXPECT_EQ(main().SubWindowOf(QLatin1String(m.window)), sub);

        // Cancelled: nothing left to ask about.
        services::StripButton(strip, QStringLiteral("cmdCancel"))->click();
        flush();
        messages_.clear();
        // The answer is still No, so a question here would stop the window from closing as well as
        // leave a message.
        EXPECT_TRUE(bw->Unload());
        EXPECT_TRUE(messages_.empty());
        answer_ = ui::AnswerOk;
        closeMain();
    }
}

TEST_P(ListFrameTest, AddPutsTheCursorInTheNewRowsFirstEditableColumn) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        QWidget* w = openMember(m.menu, m.window);
        ASSERT_NE(w, nullptr);
        grid::FlexGrid* g = m.grid(w);
        // A mark starting with 0 in row 1 tells an editable column. With columns 2, 3 and 5 so
        // marked, first becomes 2 and last 5.
        int first = -1, last = -1;
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(1, c).startsWith(u'0')) {
                if (first < 0) first = c;
                last = c;
            }
        // Fails with no editable column (both stay -1) and with just one (both equal). Two are
        // needed, or a cursor that never moved would look the same as one put in the first column.
        ASSERT_GT(last, first);
        // The cursor stands in the last editable column of a listed row, as after walking a row.
        g->SetCol(last);
        services::StripButton(qobject_cast<shell::BusinessWindow*>(w)->Cont_ToolsBar(),
                              QStringLiteral("cmdAdd"))
            ->click();
        flush();
        EXPECT_TRUE(g->TextMatrix(g->Row(), 1).isEmpty()); // a new row
        EXPECT_EQ(g->Col(), first);
        // Takes the new row back before the main window closes, so that closing does not meet a
        // row still being entered.
        services::StripButton(qobject_cast<shell::BusinessWindow*>(w)->Cont_ToolsBar(),
                              QStringLiteral("cmdCancel"))
            ->click();
        closeMain();
    }
}

// gtest runs TEST_P bodies only once the suite is instantiated, so this line has to stay for the
// tests above to run.
CHECK_ON_ENGINES(ListFrameTest);

} // namespace
