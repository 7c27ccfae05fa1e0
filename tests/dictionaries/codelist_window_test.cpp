/*
 * Drives the code-list window as a user would and checks what the grid shows, what the database
 * holds and which message boxes came up. A test stores rows, opens the window through the fixture,
 * presses strip buttons and types into cells, then reads the grid and the table back. The window
 * pointer, recorded messages and preset answer are shared fixture state, so messages add up within
 * a test unless it clears them. Data starts in grid row 3, below three heading rows, and a list
 * without records still has ten rows.
 */
#include "codelist_support.h"
#include "support/CommitRelay.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Document.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "services/ClaOutput.h"
#include "services/Frm_GridSetup.h"
#include "services/Frm_PrintShow.h"
#include "services/InGridEditor.h"
#include "services/PrinterSetup.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;

namespace {

const QString kCheck = QStringLiteral("fz_Pb_CheckType");

// No printer on the machine counts: the print runs on the layout's own paper.
class NoPrinters : public report::PrinterSystem {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    int defaultOrientation(const QString&) const override { return 0; }
};
const QString kInvoice = QStringLiteral("fz_pb_InvoiceType");

// Runs `act` on the first visible top-level T as soon as one is shown.
template <class T> void whenShown(const std::function<void(T&)>& act) {
    // Call this before the click that opens the dialog: a modal dialog holds the test inside that
    // click, and the timer goes on firing in the dialog's own event loop, which is where act runs.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                // Stopped before act runs, because act may process events itself and a second tick
                // would then call it again. The timer is deleted later, not here, since the
                // running lambda belongs to its connection.
                timer->stop();
                timer->deleteLater();
                act(*d);
                return;
            }
        }
    });
    timer->start(5);
}

void whenQueryShown(const std::function<void(shell::Frm_QueryA&)>& act) {
    whenShown<shell::Frm_QueryA>(act);
}

// Fills the first condition row and presses OK. The field and the comparison are looked up by the
// text shown; a text that is not in the box gives index -1 and leaves that box without a choice.
void fillQueryRow(shell::Frm_QueryA& d, const QString& field, const QString& comparison,
                  const QString& value) {
    controls::KXQuery* q = d.KXQuery1();
    q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(field));
    q->cont_comp(0)->setCurrentIndex(q->cont_comp(0)->findText(comparison));
    q->CONT_VALUE(0)->setText(value);
    d.Command3_Click();
}

void flush() {
    QApplication::processEvents();
    // Qt's processEvents leaves deleteLater requests waiting when no event loop is running, so
    // they are delivered by hand. The round before lets closing windows post them, and the round
    // after handles what the destructors post.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class CodeListWindowTest : public codelisttest::CodeListDbTest {
protected:
    void TearDown() override {
        // The window has to be gone before the base class drops the connections and databases,
        // because closing writes the column widths to the settings database. The pointer is null
        // if the window was already destroyed.
        if (window) window->close();
        flush();
        CodeListDbTest::TearDown();
    }
    // Opens a window on the given list and returns it loaded. The rows a test wants in the list
    // must be stored before this call; later ones show only after the list is read again.
    CodeListWindowA* open(const CodeListConfig& config = CheckTypeConfig()) {
        window = new CodeListWindowA(config, nullptr,
                                     shell::FrameTraits{.bandGroup = true, .menuItem = config.menuItem});
        window->resize(900, 600);
        window->show();
        QApplication::processEvents(); // the load runs once the window stands
        // Together with the queued load this still amounts to a single load as far as messages go:
        // the test that opens on a closed connection counts one failure message.
        window->Form_Load();
        return window;
    }
    // Closes the window in the middle of a test and waits for its destruction, so that what it
    // writes on unloading can be checked, or another list opened.
    void closeWindow() {
        window->close();
        flush();
    }
    grid::FlexGrid& g() const { return *window->GridData(); }
    int col(const char* key) const { return g().ColIndex(QLatin1String(key)); }
    QString cell(int row, const char* key) const { return g().TextMatrix(row, col(key)); }
    void click(const char* button) { window->Button(QLatin1String(button))->click(); }
    // Types text into a cell as a user does: the cursor moves there, the editor opens, the text changes and
    // the editor closes on the cell.
    void type(int row, const char* key, const QString& text) {
        g().SetRow(row);
        g().SetCol(col(key));
        // An editor may be open already, because 修改 opens one on the current row; clicking is
        // needed only when moving the cursor has not left the cell in editing.
        if (!g().IsEditing()) window->Editor()->Click();
        // A fatal check in a helper returns from the helper only, so the test goes on after it;
        // the row and key in the message tell which call failed.
        ASSERT_TRUE(g().IsEditing()) << row << " " << key;
        g().SetEditText(text);
        g().FinishEditing(false);
    }
    // Sends the focus event straight to the input, so the result does not depend on which window
    // the desktop has active, and the handler has finished when this returns. The reason matters:
    // leaving for a popup is not taken as leaving the box.
    void leaveLookup(Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(window->TxtItemId()->input(), &out);
    }
    // Entering the box makes the drop-down read the table again, so rows stored since the load
    // appear there.
    void enterLookup() {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(window->TxtItemId()->input(), &in);
    }
    // The state outside an edit, checked as a whole: button visibility, delete enabled, list-box
    // selection and both flags off. isHidden is asked rather than isVisible, as it does not depend
    // on whether the parents are shown.
    bool browsing() const {
        return !window->Button(QStringLiteral("cmdAdd"))->isHidden() &&
               window->Button(QStringLiteral("cmdUpdate"))->isHidden() &&
               window->Button(QStringLiteral("cmdDelete"))->isEnabled() &&
               g().SelectionMode() == grid::flexSelectionListBox && !window->EditFlag() && !window->AddFlag();
    }
    // Stored out of order, 02 before 01, so that finding 01 in row 3 proves the list is sorted by
    // code. The third type has a null pinyin, so a lookup for tj finds two of the three although
    // all three names contain 体检.
    void addTypes() {
        addRow(kCheck, QStringLiteral("02"), QStringLiteral("团体体检"), QStringLiteral("22"),
               QStringLiteral("TTTJ"));
        addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"), QStringLiteral("11"),
               QStringLiteral("GRTJ"));
        addRow(kCheck, QStringLiteral("03"), QStringLiteral("入职体检"), QStringLiteral("33"), QString());
    }

    // A guarded pointer: it turns null when the window is destroyed, which also happens outside
    // closeWindow, as when 关闭 is pressed or the main window goes.
    QPointer<CodeListWindowA> window;
};

TEST_P(CodeListWindowTest, LoadShowsTheFrameAndEveryRow) {
    addTypes();
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("Frm_ZdCheckType"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("体检类型设置"));
    struct Button {
        const char* name;
        const char* caption;
        bool shown;
    };
    const Button buttons[] = {
        {"cmdAdd", "添加(&A)", true},     {"cmdUpdate", "保存(&S)", false}, {"cmdEdit", "修改(&E)", true},
        {"cmdCancel", "取消(&C)", false}, {"cmdDelete", "删除(&D)", true},  {"CmdSaveXls", "导出(&W)", true},
        {"cmdQuery", "查询(&R)", true},   {"cmdPrint", "打印(&P)", true},   {"CmdExit", "关闭(&Z)", true}};
    // Buttons are checked by their hidden flag, so 保存 and 取消 must exist from the start and merely
    // be hidden while browsing.
    for (const Button& b : buttons) {
        QToolButton* button = window->Button(QLatin1String(b.name));
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(!button->isHidden(), b.shown) << b.name;
    }
    // The two buttons share one place; the strip swaps them by hiding one and showing the other.
    EXPECT_EQ(window->Button(QStringLiteral("cmdAdd"))->geometry(),
              window->Button(QStringLiteral("cmdUpdate"))->geometry());
    EXPECT_EQ(window->CmdOK()->text(), QStringLiteral("确定(&Q)"));
    EXPECT_EQ(window->TxtItemId()->MaxLength(), 12);
    EXPECT_EQ(window->TxtItemId()->GridColWidth(), QStringLiteral("3500;800;800;1400;"));
    ASSERT_TRUE(window->RstLookup());
    EXPECT_EQ(window->RstLookup()->RecordCount(), 3);
    EXPECT_TRUE(browsing());

    // Three heading rows and three records.
    ASSERT_EQ(g().Rows(), 6);
    EXPECT_EQ(g().TextMatrix(3, 0), QString());
    // The running number is the grid row less 2, with a blank in front: row 3 shows 1 and row 5
    // shows 3. Column 0 is kept for the change mark and is empty after a load.
    EXPECT_EQ(g().TextMatrix(3, 1), QStringLiteral(" 1"));
    EXPECT_EQ(g().TextMatrix(5, 1), QStringLiteral(" 3"));
    EXPECT_EQ(cell(3, "a_id"), QStringLiteral("01"));
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("个人体检"));
    EXPECT_EQ(cell(3, "userId"), keyOf(kCheck, QStringLiteral("01")).toString());
    EXPECT_EQ(cell(4, "py"), QStringLiteral("TTTJ"));
    // A NULL in the table shows as an empty cell.
    EXPECT_EQ(cell(5, "py"), QString()); // Null
    EXPECT_EQ(g().TextMatrix(0, 1), QStringLiteral("RId"));
    EXPECT_EQ(g().Cell(grid::flexcpBackColor, 5, col("a_name")).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));

    // Freezing depends on the cursor's column: with the cursor in column 4, three columns are
    // frozen, and a second click releases them.
    g().SetCol(4);
    window->ChkFrozen()->click();
    EXPECT_EQ(g().FrozenCols(), 3);
    window->ChkFrozen()->click();
    EXPECT_EQ(g().FrozenCols(), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CodeListWindowTest, TheStripsButtonsStandAsDesigned) {
    open();
    codelisttest::ExpectDesignedStrip(window->Cont_ToolsBar());
}

TEST_P(CodeListWindowTest, LongListsFillAsTheyScroll) {
    // One transaction around the 250 inserts makes a single commit of them. The codes are padded
    // to three digits because they sort as text, where 10 would come before 2.
    db::Transaction tx(server());
    for (int i = 1; i <= 250; ++i)
        addRow(kCheck, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("类型%1").arg(i));
    tx.commit();
    open();
    // The grid gets its full height at once, 3 + 250 rows, while the cells are filled in portions.
    ASSERT_EQ(g().Rows(), 253);
    // The first portion ends at grid row 100, which holds record 98; row 101 exists but is still
    // blank.
    EXPECT_EQ(g().TextMatrix(100, 1), QStringLiteral(" 98"));
    EXPECT_EQ(g().TextMatrix(101, 1), QString());
    // Scrolling fills from the new top row on: row 150 gets number 148, and row 220, further down,
    // already has code 218.
    g().SetTopRow(150);
    EXPECT_EQ(g().TextMatrix(150, 1), QStringLiteral(" 148"));
    EXPECT_EQ(cell(220, "a_id"), QStringLiteral("218"));
    // Row 149, just above the new top, was jumped over and stays blank, so a cell that was never
    // scrolled to cannot be relied on to hold its record.
    EXPECT_EQ(g().TextMatrix(149, 1), QString());
}

TEST_P(CodeListWindowTest, AnEmptyListTakesAddButNotEdit) {
    open();
    // No records: three heading rows and seven blank ones.
    ASSERT_EQ(g().Rows(), 10);
    // With no record to change, 修改 leaves the window browsing and says nothing.
    click("cmdEdit");
    EXPECT_TRUE(browsing());
    click("cmdAdd");
    EXPECT_EQ(g().Rows(), 11);
    // The new row is appended below the seven blank ones, so in an empty list typing starts in row
    // 10. Several tests below depend on that number.
    EXPECT_EQ(g().Row(), 10);
    EXPECT_EQ(g().Col(), col("a_id"));
    EXPECT_TRUE(window->AddFlag());
    EXPECT_FALSE(window->EditFlag());
    // Unlike 修改, 添加 places the cursor without opening the editor.
    EXPECT_FALSE(g().IsEditing());
    EXPECT_TRUE(window->Button(QStringLiteral("cmdAdd"))->isHidden());
    EXPECT_FALSE(window->Button(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_FALSE(window->Button(QStringLiteral("cmdCancel"))->isHidden());
    EXPECT_FALSE(window->Button(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(g().SelectionMode(), grid::flexSelectionFree);
    click("cmdCancel");
    // Cancel takes the appended row away again, which brings the grid back from 11 rows to 10.
    EXPECT_EQ(g().Rows(), 10);
    EXPECT_TRUE(browsing());
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CodeListWindowTest, AddTypeSaveThenEditCancelAndSave) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    open();
    click("cmdAdd");
    // One stored record fills row 3, so the new row is row 4.
    ASSERT_EQ(g().Row(), 4);
    type(4, "a_id", QStringLiteral("05"));
    type(4, "a_name", QStringLiteral("职业体检"));
    type(4, "py", QStringLiteral("ZYTJ"));
    // The dash in column 0 marks a row as changed; after a successful save the marks are gone.
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("-"));
    g().SetRow(g().Rows() - 1); // a spare row nobody types in is not stored
    EXPECT_EQ(g().TextMatrix(g().Rows() - 2, 0), QString());
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(browsing());
    EXPECT_EQ(count(kCheck), 2);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("05"), QStringLiteral("a_name")), QStringLiteral("职业体检"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("05"), QStringLiteral("UserManageName")),
              QString::fromUtf8(kUserName));
    // The time must come from the server's clock. The fixed desk time kNow lies outside the span
    // that began with the test, so a row stamped with it would fail here.
    EXPECT_TRUE(stampedByServer(textOf(kCheck, QStringLiteral("05"), QStringLiteral("UserDate"))));
    ASSERT_EQ(g().Rows(), 5);
    // The key is assigned by the database, so the grid has to fetch it after the save; a later
    // edit or delete of this row needs it.
    EXPECT_EQ(cell(4, "userId"), keyOf(kCheck, QStringLiteral("05")).toString());
    EXPECT_EQ(g().TextMatrix(4, 0), QString());

    // Edit opens the editor on the current row; cancel brings the stored values back.
    g().SetRow(3);
    // The cursor is put on the key column on purpose: 修改 must move it to the code before opening
    // the editor.
    g().SetCol(col("userId"));
    click("cmdEdit");
    EXPECT_TRUE(window->EditFlag());
    EXPECT_TRUE(g().IsEditing());
    EXPECT_EQ(g().Col(), col("a_id"));
    type(3, "a_name", QStringLiteral("个人健康体检"));
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("-"));
    click("cmdCancel");
    EXPECT_TRUE(browsing());
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("个人体检"));
    EXPECT_EQ(g().TextMatrix(3, 0), QString());
    // The typed name never reached the table; cancel restores the cells alone.
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人体检"));

    click("cmdEdit");
    type(3, "a_name", QStringLiteral("个人健康体检"));
    click("cmdUpdate");
    EXPECT_TRUE(browsing());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人健康体检"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("UserManage")), QString::fromLatin1(kUser));
    EXPECT_EQ(count(kCheck), 2);
    // A level above 0 would mean that a save had left its transaction open.
    EXPECT_EQ(shell::App().TransLevel, 0);
}

// After 添加 the keys typed go into the new row's cell as they come, with no Enter first: none is dropped.
TEST_P(CodeListWindowTest, KeysTypedAfterAddLandInTheNewRow) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    open();
    click("cmdAdd");
    ASSERT_EQ(g().Row(), 4);
    // The editor must be closed and the focus on the grid, so that the first key goes to the grid
    // itself, which is the case under test.
    if (g().IsEditing()) g().FinishEditing();
    g().SetCol(col("a_id"));
    g().setFocus(Qt::OtherFocusReason);
    // This key both opens the editor and has to be its first character; the following ones go to
    // the editor. The cell reading 06 rather than 6 shows that the opening key was kept.
    QTest::keyClick(&g(), Qt::Key_0);
    ASSERT_TRUE(g().IsEditing());
    QTest::keyClick(g().Editor(), Qt::Key_6);
    QTest::keyClick(g().Editor(), Qt::Key_Return);
    EXPECT_EQ(cell(4, "a_id"), QStringLiteral("06"));
}

// Chinese typed through an input method arrives as committed text: after 添加 it starts the new row's cell as
// typed keys do, and is stored.
TEST_P(CodeListWindowTest, TextAnInputMethodCommitsAfterAddLandsInTheNewRow) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    open();
    click("cmdAdd");
    ASSERT_EQ(g().Row(), 4);
    // The code is needed for the save: a named new row without one is refused.
    type(4, "a_id", QStringLiteral("05"));
    g().SetCol(col("a_name"));
    if (g().IsEditing()) g().FinishEditing();
    g().setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(g().IsEditing());
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("团检"));
    // Sent to the grid and not to an editor, since none is open: the grid has to accept
    // input-method events itself and open the cell with the committed text.
    QCoreApplication::sendEvent(&g(), &committed);
    ASSERT_TRUE(g().IsEditing());
    EXPECT_EQ(g().EditText(), QStringLiteral("团检"));
    QTest::keyClick(g().Editor(), Qt::Key_Return);
    EXPECT_EQ(cell(4, "a_name"), QStringLiteral("团检"));
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("-"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("05"), QStringLiteral("a_name")), QStringLiteral("团检"));
}

// A composition begun on the new row's cell shows in the cell's editor, the focus left on the grid meanwhile;
// what is committed lands there and is stored. Cancelled, it leaves the cell closed and empty.
TEST_P(CodeListWindowTest, ACompositionAfterAddShowsInTheNewRowsCellAndItsCommitIsStored) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    open();
    click("cmdAdd");
    ASSERT_EQ(g().Row(), 4);
    type(4, "a_id", QStringLiteral("05"));
    // One step of a composition: the preedit is the text still being composed, the commit string
    // what the user has settled on. Both empty means the composition was given up.
    const auto compose = [this](const QString& preedit, const QString& committed) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(&g(), &e);
    };
    // The cancelled pass runs first, so the committing pass also shows that a given-up composition
    // leaves the cell usable, and both start from an empty cell.
    for (const bool commits : {false, true}) {
        SCOPED_TRACE(commits);
        g().SetCol(col("a_name"));
        if (g().IsEditing()) g().FinishEditing();
        g().setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(g().IsEditing());
        compose(QStringLiteral("t"), {});
        ASSERT_TRUE(g().IsEditing());
        EXPECT_TRUE(g().IsComposing());
        // The second step replaces the first letter rather than adding to it, and by now the
        // editor is open.
        compose(QStringLiteral("tuanjian"), {});
        if (!commits) {
            compose({}, {});
            EXPECT_FALSE(g().IsEditing());
            EXPECT_EQ(cell(4, "a_name"), QString());
            continue;
        }
        compose({}, QStringLiteral("团检"));
        ASSERT_TRUE(g().IsEditing());
        // The committed text alone is left: nothing of the composed letters may remain in the
        // editor.
        EXPECT_EQ(g().EditText(), QStringLiteral("团检"));
        QTest::keyClick(g().Editor(), Qt::Key_Return);
    }
    EXPECT_EQ(cell(4, "a_name"), QStringLiteral("团检"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("05"), QStringLiteral("a_name")), QStringLiteral("团检"));
}

TEST_P(CodeListWindowTest, AFailedSaveKeepsTheEditStateTheMarksAndTheTexts) {
    // The index makes the server refuse a second row with the same code, which gives the save a
    // failure part of the way through.
    server().Execute(QStringLiteral("CREATE UNIQUE INDEX ux_test_checktype_code ON fz_Pb_CheckType (a_id)"));
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    addRow(kCheck, QStringLiteral("02"), QStringLiteral("团体体检"));
    open();
    click("cmdEdit");
    // This change is valid by itself. It shares the save with the refused row 4, so it must not be
    // stored either: the table keeps 个人体检 while the grid keeps 改名.
    type(3, "a_name", QStringLiteral("改名"));
    type(4, "a_id", QStringLiteral("01")); // the code is taken
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型设置"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(window->EditFlag());
    EXPECT_FALSE(window->Button(QStringLiteral("cmdUpdate"))->isHidden());
    // The marks have to survive a failed save, as they tell the next save which rows to write.
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("改名"));
    EXPECT_EQ(shell::App().TransLevel, 0);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人体检"));

    // With a free code the same edit goes through, and row 3 is stored without being typed again.
    type(4, "a_id", QStringLiteral("03"));
    click("cmdUpdate");
    // Still the one message from the failed attempt; the second save adds none.
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("改名"));
    EXPECT_EQ(textOf(kCheck, QStringLiteral("03"), QStringLiteral("a_name")), QStringLiteral("团体体检"));
    EXPECT_EQ(count(kCheck), 2);
}

TEST_P(CodeListWindowTest, DeleteAsksOnceAndRemovesTheSelectedRows) {
    for (const char* code : {"01", "02", "03", "04", "05"})
        addRow(kCheck, QLatin1String(code), QStringLiteral("类型") + QLatin1String(code));
    open();
    // Clears the selection of the data rows first, because SetIsSelected changes one row at a time
    // and would otherwise add to what was selected before.
    auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g().Rows(); ++r)
            g().SetIsSelected(r, false);
        for (int r : rows)
            g().SetIsSelected(r, true);
    };
    // Rows 3, 5 and 6 hold the codes 01, 03 and 04. The gap shows that the selected rows are taken
    // one by one and not as a range.
    select({3, 5, 6});
    answer_ = ui::AnswerNo;
    click("cmdDelete");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型设置"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Question);
    EXPECT_EQ(messages_[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerYes);
    EXPECT_EQ(count(kCheck), 5);

    answer_ = ui::AnswerYes;
    click("cmdDelete");
    // One question per click, whatever the number of rows: the refused click and this one make
    // two.
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(count(kCheck), 2);
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id IN ('02', '05')")), 2);
    ASSERT_EQ(g().Rows(), 5);
    EXPECT_EQ(cell(4, "a_id"), QStringLiteral("05"));

    // A row still in use elsewhere refuses its delete: the other selected row comes back.
    server().Execute(
        QStringLiteral("CREATE TABLE test_uses_type (k INTEGER REFERENCES fz_Pb_CheckType (UserId))"));
    // The reference is to code 05 alone, so 02 could be deleted by itself. Both are selected, and
    // the refusal of 05 has to bring 02 back.
    server().Execute(QStringLiteral("INSERT INTO test_uses_type (k) VALUES (?)"),
                     {keyOf(kCheck, QStringLiteral("05"))});
    select({3, 4});
    click("cmdDelete");
    // Two earlier questions, then this click's question and its failure, so the failure stands at
    // index 3.
    ASSERT_EQ(messages_.size(), 4u);
    EXPECT_TRUE(messages_[3].text.startsWith(QStringLiteral("存储失败！\n\r")));
    EXPECT_EQ(count(kCheck), 2);
    EXPECT_EQ(shell::App().TransLevel, 0);

    // On an empty list the delete asks nothing.
    closeWindow();
    messages_.clear();
    open(InvoiceTypeConfig());
    click("cmdDelete");
    EXPECT_TRUE(messages_.empty());
}

// 删除 with no row selected still asks; after a yes it deletes nothing, commits and shows the list as stored,
// in the code lists and the package list alike. A no leaves the list as it stood.
TEST_P(CodeListWindowTest, DeleteWithNoRowSelectedAsksDeletesNothingAndRefills) {
    const struct {
        // The two lists name their code column differently, so this test inserts with its own
        // statement instead of addRow, which always writes a_id.
        CodeListConfig config;
        const char* code;
    } lists[] = {{CheckTypeConfig(), "a_id"}, {ItemSpecConfig(), "Item_type_id"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.config.windowName.toStdString());
        const QString table = db::Dialect::checkedIdentifier(l.config.table);
        const QString code = db::Dialect::checkedIdentifier(QLatin1String(l.code));
        const auto add = [&](const char* c) {
            server().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, code),
                             {QLatin1String(c)});
        };
        add("01");
        add("02");
        messages_.clear();
        open(l.config);
        // The list may open with a row selected, so the selection is cleared and then checked
        // before the delete is tried.
        for (int r = 3; r < g().Rows(); ++r)
            g().SetIsSelected(r, false);
        ASSERT_EQ(g().SelectedRows(), 0);
        add("03"); // stored meanwhile by another desk
        answer_ = ui::AnswerNo;
        click("cmdDelete");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
        // After a no the list is not even read again: the third row, stored meanwhile, is not in
        // it yet.
        EXPECT_EQ(window->RstList()->RecordCount(), 2);
        answer_ = ui::AnswerYes;
        click("cmdDelete");
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_EQ(count(l.config.table), 3);
        EXPECT_EQ(window->RstList()->RecordCount(), 3);
        // Row 5 is the third record, 3 + 2, so the refill has brought in the row stored from
        // outside.
        EXPECT_EQ(cell(5, l.code), QStringLiteral("03"));
        EXPECT_EQ(shell::App().TransLevel, 0);
        // Both counts have to return to 0: the one kept by the program and the one kept by the
        // connection.
        EXPECT_EQ(server().TransLevel(), 0);
        EXPECT_TRUE(browsing());
        closeWindow();
    }
}

// A check type an order names is not deleted: the window says where it is used, and nothing of the delete
// stays; a type nobody uses is deleted.
TEST_P(CodeListWindowTest, ATypeAnOrderNamesIsNotDeleted) {
    addTypes();
    // The order refers to the type by its code and not by its UserId.
    server().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('9001', '02')"));
    open();
    for (int r = 3; r < g().Rows(); ++r)
        g().SetIsSelected(r, r == 3 || r == 4);
    answer_ = ui::AnswerYes;
    click("cmdDelete");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("“团体体检”已有体检记录（1张体检单），不能删除。\n\r"
                                                "所选的2条记录都没有删除。"));
    EXPECT_EQ(messages_[1].icon, ui::Icon::Information);
    EXPECT_EQ(messages_[1].title, QStringLiteral("体检类型设置"));
    EXPECT_EQ(count(kCheck), 3);
    EXPECT_EQ(shell::App().TransLevel, 0);
    for (int r = 3; r < g().Rows(); ++r)
        g().SetIsSelected(r, r == 3);
    // With the unused type alone the delete passes, and the third message is its question.
    click("cmdDelete");
    EXPECT_EQ(messages_.size(), 3u);
    EXPECT_EQ(count(kCheck), 2);
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id = '01'")), 0);
}

// A check type an order names keeps its code: 保存 of the changed code says why in the message alone, stores
// nothing of the save, and the window stays in the edit state with what was typed; an unused code changes.
TEST_P(CodeListWindowTest, ACodeAnOrderNamesIsNotChanged) {
    addTypes();
    server().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, recipe_type) VALUES ('9001', '02')"));
    open();
    ASSERT_EQ(cell(3, "a_id"), QStringLiteral("01"));
    ASSERT_EQ(cell(4, "a_id"), QStringLiteral("02"));
    click("cmdEdit");
    // A harmless change next to the refused one: it must stay out of the table as well, since the
    // save is stored as a whole or not at all.
    type(3, "a_name", QStringLiteral("个人健康体检"));
    type(4, "a_id", QStringLiteral("05"));
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("“团体体检”已有体检记录（1张体检单），编码“02”不能改为“05”。\n\r"
                             "所有修改都没有保存。"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型设置"));
    EXPECT_TRUE(window->EditFlag());
    // The refused code is still in the cell and the row is still marked, so the user can correct
    // it in place.
    EXPECT_EQ(cell(4, "a_id"), QStringLiteral("05"));
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(shell::App().TransLevel, 0);
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人体检"));
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id = '02'")), 1);

    // Typing the stored code back lifts the refusal, although the row was edited. Code 03 is named
    // by no order and may become 06.
    type(4, "a_id", QStringLiteral("02"));
    type(5, "a_id", QStringLiteral("06"));
    click("cmdUpdate");
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人健康体检"));
    EXPECT_EQ(count(kCheck, QStringLiteral("a_id IN ('02', '06')")), 2);
}

TEST_P(CodeListWindowTest, QueryToggleCancelStopAndARefusedCondition) {
    addTypes();
    addRow(kCheck, QStringLiteral("04"), QStringLiteral("收费"), QStringLiteral("44"), QStringLiteral("SF"));
    CodeListConfig config = CheckTypeConfig();
    // Offers a column the table does not have, which is a sure way to make the server refuse a
    // condition later in this test.
    config.extraQueryFields.append({QStringLiteral("无此列"), QStringLiteral("no_such_column")});
    open(config);
    QToolButton* query = window->Button(QStringLiteral("cmdQuery"));

    QStringList fields;
    // The window is made to answer before the button is pressed: the click returns only after the
    // dialog has closed.
    whenQueryShown([&](shell::Frm_QueryA& d) {
        for (int i = 0; i < d.KXQuery1()->cont_field(0)->count(); ++i)
            fields << d.KXQuery1()->cont_field(0)->itemText(i);
        EXPECT_EQ(d.KXQuery1()->DateFormat(), QStringLiteral("YYYYMMDD"));
        // The date comes from the fixed server time of the fixture, not from the machine's clock.
        EXPECT_EQ(d.KXQuery1()->ToDate(), QDate(2026, 3, 1));
        fillQueryRow(d, QStringLiteral("名称"), QStringLiteral("相似"), QStringLiteral("体检"));
    });
    click("cmdQuery");
    EXPECT_EQ(fields,
              (QStringList{QStringLiteral("无"), QStringLiteral("编码"), QStringLiteral("名称"),
                           QStringLiteral("数字码"), QStringLiteral("拼音码"), QStringLiteral("无此列")}));
    EXPECT_EQ(query->text(), QStringLiteral("停止(&R)"));
    // While a condition is active the same button reads 停止, and the next press removes the
    // condition instead of asking.
    EXPECT_FALSE(window->WhereText().isEmpty());
    // Three of the four names contain 体检, which makes 3 + 3 rows; 收费 falls out.
    EXPECT_EQ(g().Rows(), 6);

    // The lookup narrows the query's rows; stopping the query keeps the lookup.
    window->TxtItemId()->setValue(QStringLiteral("tt"));
    window->CmdOK()->click();
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "a_id"), QStringLiteral("02"));
    click("cmdQuery");
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(window->WhereText().isEmpty());
    // Without the query the lookup alone still leaves one row; 7 rows would mean that stopping had
    // cleared the lookup too.
    EXPECT_EQ(g().Rows(), 4);
    window->TxtItemId()->setValue(QString());
    window->CmdOK()->click();
    EXPECT_EQ(g().Rows(), 7);

    // Cancel leaves the caption and does not read the list again.
    addRow(kCheck, QStringLiteral("05"), QStringLiteral("新加"));
    whenQueryShown([](shell::Frm_QueryA& d) { d.Command4_Click(); });
    click("cmdQuery");
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(g().Rows(), 7);
    // OK without a condition reads nothing either.
    whenQueryShown([](shell::Frm_QueryA& d) { d.Command3_Click(); });
    click("cmdQuery");
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_EQ(g().Rows(), 7);

    // A condition the server refuses: "错误！", and the list and its condition stay as they were.
    whenQueryShown([](shell::Frm_QueryA& d) {
        fillQueryRow(d, QStringLiteral("无此列"), QStringLiteral("等于"), QStringLiteral("x"));
    });
    click("cmdQuery");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型设置"));
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(window->WhereText().isEmpty());
    ASSERT_TRUE(window->RstList() && window->RstList()->IsOpen());
    // The open record set still has four records, without the probe row: the refused opening did
    // not replace it.
    EXPECT_EQ(window->RstList()->RecordCount(), 4);
    EXPECT_EQ(g().Rows(), 7);
    // If the window had taken the refused condition as active, this click would stop a query and
    // no dialog would appear, leaving the flag false.
    bool asked = false; // still a query, not a stop
    whenQueryShown([&](shell::Frm_QueryA& d) {
        asked = true;
        d.Command4_Click();
    });
    click("cmdQuery");
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_P(CodeListWindowTest, TypingNarrowsTheDropDownAndLeavingOrOkNarrowsTheGrid) {
    addTypes();
    addRow(kCheck, QStringLiteral("04"), QStringLiteral("收费"), QStringLiteral("44"), QStringLiteral("SF"));
    open();
    controls::KXComboBoxGridA* box = window->TxtItemId();
    // Stored after the load, so the drop-down and the grid now differ: entering the box brings the
    // drop-down to five, while the grid keeps its four records.
    addRow(kCheck, QStringLiteral("05"), QStringLiteral("其他"), QStringLiteral("55"), QStringLiteral("QT"));
    enterLookup(); // the drop-down reads the table again
    EXPECT_EQ(window->RstLookup()->RecordCount(), 5);

    box->setValue(QStringLiteral("tj"));
    EXPECT_EQ(window->LookupText(), QStringLiteral("tj"));
    // Two pinyin codes contain TJ. The type 入职体检 has none stored and does not match.
    EXPECT_EQ(window->RstLookup()->RecordCount(), 2);
    EXPECT_EQ(g().Rows(), 7); // the grid is untouched
    leaveLookup();            // the text was applied by typing already: nothing
    EXPECT_EQ(g().Rows(), 7);
    window->CmdOK()->click();
    // Two matches below the three heading rows.
    EXPECT_EQ(g().Rows(), 5);

    // A chosen entry puts its name in without a change; opening the drop-down is not leaving the box.
    box->setTextUnChange(QStringLiteral("团体体检"));
    leaveLookup(Qt::PopupFocusReason);
    EXPECT_EQ(window->LookupText(), QStringLiteral("tj"));
    leaveLookup();
    EXPECT_EQ(window->LookupText(), QStringLiteral("团体体检"));
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "a_id"), QStringLiteral("02"));

    // Blanks: dropped for the drop-down, kept for the grid.
    box->setValue(QStringLiteral(" 入职"));
    EXPECT_EQ(window->LookupText(), QStringLiteral("入职"));
    EXPECT_EQ(window->RstLookup()->RecordCount(), 1);
    leaveLookup();
    EXPECT_EQ(window->LookupText(), QStringLiteral(" 入职"));
    // With its leading blank kept the text matches nothing, so the grid shows the seven blank rows
    // of an empty list, while the drop-down found one record.
    EXPECT_EQ(g().Rows(), 10);
    box->setValue(QStringLiteral("   "));
    EXPECT_EQ(window->RstLookup()->RecordCount(), 5);
    window->CmdOK()->click();
    EXPECT_EQ(window->LookupText(), QStringLiteral("   "));
    // Blanks alone do not narrow the grid: all five records are there, including the one added
    // after the load.
    EXPECT_EQ(g().Rows(), 8);
    // A quote is a character like any other.
    box->setValue(QStringLiteral("'"));
    window->CmdOK()->click();
    // The quote matches no record and causes no error, so it reaches the server as data and not as
    // part of the statement.
    EXPECT_EQ(g().Rows(), 10);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(CodeListWindowTest, TheLayoutAndTheExportFolderAreKeptAtEveryUnload) {
    addTypes();
    // Two folders tell start and result apart: the dialog has to start in a, and saving into b has
    // to make b the remembered folder.
    QTemporaryDir a, b;
    shell::WriteIni(QStringLiteral("InitCopyDir"), a.path());
    open();
    EXPECT_EQ(window->ExportFolder(), a.path());
    const auto previous = services::SetSaveDialogHook([&](const services::SaveDialogRequest& r) {
        EXPECT_EQ(r.startDir, a.path());
        return b.filePath(QStringLiteral("types.xls"));
    });
    click("CmdSaveXls");
    // The hook refers to the local folders, so it has to be taken out before the test ends.
    services::SetSaveDialogHook(previous);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("保存完成！"));
    QFile file(b.filePath(QStringLiteral("types.xls")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 3);
    EXPECT_EQ(window->ExportFolder(), QDir(b.path()).absolutePath());

    // The last column's width goes back too.
    g().SetColWidth(col("py"), 2345);
    g().SetColWidth(col("a_id"), 1111);
    closeWindow();
    // Reads the stored width of one column from the settings database, which shows what the
    // closing window wrote and not what a grid holds.
    auto stored = [&](const char* name) {
        return settings()
            .Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_ZdCheckType' "
                                   "AND FiledName = ?"),
                    {QLatin1String(name)})
            .toInt();
    };
    EXPECT_EQ(stored("py"), 2345);
    EXPECT_EQ(stored("a_id"), 1111);
    EXPECT_EQ(shell::ReadIni(QStringLiteral("InitCopyDir")), QDir(b.path()).absolutePath());
    EXPECT_EQ(shell::App().TransLevelSetup, 0);

    // Written again at an unload without export.
    shell::WriteIni(QStringLiteral("InitCopyDir"), QString());
    open();
    EXPECT_EQ(g().ColWidth(col("py")), 2345);
    shell::WriteIni(QStringLiteral("InitCopyDir"), a.path());
    closeWindow();
    EXPECT_EQ(shell::ReadIni(QStringLiteral("InitCopyDir")), QString());
}

TEST_P(CodeListWindowTest, ChargeTypesGoToTheirOwnTable) {
    open(InvoiceTypeConfig());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("体检收费类型设置"));
    click("cmdAdd");
    // The charge list is empty, so the new row is row 10; after the save the list is filled again
    // and the record moves up to row 3.
    type(10, "a_id", QStringLiteral("01"));
    type(10, "a_name", QStringLiteral("个人自费"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(count(kInvoice), 1);
    // Both lists use the same window, so the table has to come from the configuration: nothing may
    // land among the check types.
    EXPECT_EQ(count(kCheck), 0);
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("个人自费"));
}

// Two desks change one charge type: the second save is told in Chinese what happened and what to do, keeps
// its edit, and after 取消 the list read again shows the first desk's row, which can then be changed.
TEST_P(CodeListWindowTest, ARowAnotherDeskSavedFirstIsToldInChinese) {
    addRow(kInvoice, QStringLiteral("01"), QStringLiteral("个人自费"));
    open(InvoiceTypeConfig());
    click("cmdEdit");
    type(3, "a_name", QStringLiteral("自费"));
    // Stands for the other desk. It changes the name the window read earlier, which the save has
    // to notice instead of writing over it.
    server().Execute(QStringLiteral("UPDATE fz_pb_InvoiceType SET a_name = ? WHERE a_id = ?"),
                     {QStringLiteral("单位支付"), QStringLiteral("01")});
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("存储失败！\n\r-2147217864  要存储的行已被另一台工作站修改或删除，"
                             "本次修改没有存入。请取消本次修改，重新读取列表后再改。"));
    EXPECT_TRUE(window->EditFlag());
    EXPECT_EQ(textOf(kInvoice, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("单位支付"));

    click("cmdCancel");
    EXPECT_TRUE(browsing());
    // Cancel alone works from what the window had read; OK reads the list again, and only then is
    // an edit based on the current row.
    window->CmdOK()->click(); // the list read again
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("单位支付"));
    click("cmdEdit");
    type(3, "a_name", QStringLiteral("自费"));
    click("cmdUpdate");
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(textOf(kInvoice, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("自费"));
}

// A new row named but given no code would be left out of the save: it is refused, the cursor goes to its
// code and the edit stays, so nothing typed is lost.
TEST_P(CodeListWindowTest, ANamedNewRowWithoutCodeIsToldAndKept) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    open();
    click("cmdAdd");
    // The code is left out on purpose. Its row is marked by the typed name, so the save has to
    // deal with it rather than pass over it.
    type(4, "a_name", QStringLiteral("职业体检"));
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("编码不能为空"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    EXPECT_TRUE(window->AddFlag());
    EXPECT_FALSE(window->Button(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_EQ(g().Row(), 4);
    EXPECT_EQ(g().Col(), col("a_id"));
    // The editor is open on the missing code, so the user can type it at once.
    EXPECT_TRUE(g().IsEditing());
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(cell(4, "a_name"), QStringLiteral("职业体检"));
    EXPECT_EQ(count(kCheck), 1);
    EXPECT_EQ(shell::App().TransLevel, 0);

    // With the code filled in the same save succeeds; the name typed before the refusal is stored
    // with it.
    type(4, "a_id", QStringLiteral("05"));
    click("cmdUpdate");
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("05"), QStringLiteral("a_name")), QStringLiteral("职业体检"));
}

// A name beyond the basic plane (CJK Extension B, two UTF-16 units a character) counts one character a
// character against its column: a name longer than the column keeps as many whole characters as the column
// holds, and they are stored.
TEST_P(CodeListWindowTest, ANameBeyondTheBasicPlaneCountsOneCharacterACharacter) {
    const QString wide = QStringLiteral("𠀀");
    open();
    click("cmdAdd");
    // Row 4 is one of the empty list's seven blank rows, not the appended row 10; it is stored
    // just the same.
    type(4, "a_id", QStringLiteral("05"));
    // Written straight into the cell, past the editor. The text is 51 characters or 102 UTF-16
    // units; 50 characters, 100 units, must be stored. Counting units against a limit of 50 would
    // have kept only 25 characters.
    g().SetTextMatrix(4, col("a_name"), wide.repeated(51));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("05"), QStringLiteral("a_name")), wide.repeated(50));
}

TEST_P(CodeListWindowTest, TheColumnDialogLaysOutAndReadsAgainAndPrintOfNothingIsQuiet) {
    open();
    // The list is empty, so there is nothing to print, and the button says nothing.
    click("cmdPrint");
    EXPECT_TRUE(messages_.empty());
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    // The row and the layout change after the window has loaded, so they can show only if both are
    // read again when the column dialog closes.
    settings().Execute(
        QStringLiteral("UPDATE TabFieldSetup SET FiledVISIBLE = '0' WHERE FrmName = 'Frm_ZdCheckType' "
                       "AND FiledName = 'py'"));
    whenShown<services::Frm_GridSetup>([](services::Frm_GridSetup& d) { d.close(); });
    window->CmdGridSetup()->click();
    EXPECT_TRUE(g().ColHidden(col("py")));
    // From ten rows to four: the blank rows of the empty list have given way to the stored record.
    EXPECT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "a_id"), QStringLiteral("01"));
}

TEST_P(CodeListWindowTest, ThePrintListsTheRowsUnderTheCaption) {
    addTypes();
    shell::App().CorpName = QStringLiteral("示范体检中心");
    // The printer choice, the printer system and the show hook are shared by the whole process, so
    // each is put back below; otherwise later tests would print with the settings made here.
    const report::PrinterSettings keepPrinter = services::PrinterSetupReport().Printer;
    services::PrinterSetupReport().Printer = {QString(), 1, 9, 0, 0};
    report::SetPrinterSystem(std::make_unique<NoPrinters>());
    QStringList texts;
    int shown = 0;
    // The hook is given the print window, and the texts of its pages are gathered there, so the
    // test can check the printed content without a printer.
    const auto previous = services::Frm_PrintShow::SetShowHook([&](services::Frm_PrintShow& f) {
        ++shown;
        if (const report::Document* doc = f.ARV()->Pages())
            for (int p = 0; p < doc->PageCount(); ++p)
                texts << doc->PageTexts(p);
    });
    open();
    // The lookup leaves out 入职体检, which shows that the print takes the rows of the list and not of
    // the table.
    window->TxtItemId()->setValue(QStringLiteral("tj"));
    window->CmdOK()->click();
    click("cmdPrint");
    services::Frm_PrintShow::SetShowHook(previous);
    report::SetPrinterSystem({});
    services::PrinterSetupReport().Printer = keepPrinter;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(texts.contains(QStringLiteral("体检类型设置")));
    EXPECT_TRUE(texts.contains(QStringLiteral("示范体检中心")));
    EXPECT_TRUE(texts.contains(QStringLiteral("序号")));
    EXPECT_TRUE(texts.contains(QStringLiteral("团体体检")));
    EXPECT_FALSE(texts.contains(QStringLiteral("入职体检"))); // outside the lookup
    EXPECT_FALSE(texts.contains(QStringLiteral("编号")));     // the key does not print
}

TEST_P(CodeListWindowTest, AnOpeningAskedForWhileTheListOpensIsDropped) {
    addTypes();
    open();
    // Starts as true so that a callback that never runs fails the test: false can come only from
    // the nested call having been made and having changed nothing.
    bool replaced = true;
    // A zero timer fires as soon as events are processed. The check passes only if it fires inside
    // the outer DataOpen, in the middle of the opening.
    QTimer::singleShot(0, [&] {
        const db::Recordset* before = window->RstList();
        window->DataOpen();
        replaced = window->RstList() != before;
    });
    const db::Recordset* before = window->RstList();
    window->DataOpen();
    EXPECT_FALSE(replaced);
    // The outer opening still goes through and puts a new record set in place of the old one,
    // whose address is compared and not followed.
    EXPECT_NE(window->RstList(), before);
    EXPECT_EQ(g().Rows(), 6);
}

TEST_P(CodeListWindowTest, AHandlerThatFailsShowsTheBoxAndTheWindowGoesOn) {
    addTypes();
    open();
    // Closes the connection under the running window, so the next reading of the list fails.
    shell::App().CnServer->Close();
    window->TxtItemId()->setValue(QStringLiteral("tj"));
    window->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r")));
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型设置"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    // The three records read before the failure are still shown.
    EXPECT_EQ(g().Rows(), 6);
    // 添加 needs no server to append its row, so the window is still usable: 6 rows become 7.
    click("cmdAdd");
    EXPECT_TRUE(window->AddFlag());
    EXPECT_EQ(g().Rows(), 7);
}

TEST_P(CodeListWindowTest, ALoadStoppedBeforeTheGridWasPreparedLeavesCommandsThatReportTheirFailure) {
    addTypes();
    // Closed before the window opens, unlike in the test above, so the load itself fails before
    // the grid and its editor are prepared.
    shell::App().CnServer->Close();
    open();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("失败！\n\r")));
    // No editor was made: 添加 tells so instead of failing the program.
    click("cmdAdd");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("失败！\n\r")));
    // The flag has to stay off: with no row appended, the window must not take itself to be
    // adding.
    EXPECT_FALSE(window->AddFlag());
    // With no record loaded, edit and delete have nothing to work on and return without a message.
    click("cmdEdit");
    click("cmdDelete");
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_P(CodeListWindowTest, SaveReachedWhileACellEditorIsOpenStoresItsText) {
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    open();
    g().SetRow(3);
    g().SetCol(col("a_name"));
    click("cmdEdit");
    ASSERT_TRUE(g().IsEditing());
    // The text is left in the open editor, as nothing finishes the edit the way type does. The
    // save has to take it over itself, or the old name would be stored.
    g().SetEditText(QStringLiteral("个人健康体检"));
    // The access key presses the button without taking the focus from the editor.
    window->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(browsing());
    EXPECT_EQ(textOf(kCheck, QStringLiteral("01"), QStringLiteral("a_name")), QStringLiteral("个人健康体检"));
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("个人健康体检"));
}

// A save or a delete whose commit answer is lost is looked for once the server answers: not stored, it is
// told as failed and the typed rows stay marked; stored, the window goes on as after a save (the new rows
// with their keys, no marks), so 保存 again adds no row twice; with the server out of reach the next 保存
// looks first.
TEST_P(CodeListWindowTest, ASaveOrDeleteWhoseCommitAnswerIsLostIsLookedForAndNotRepeated) {
    if (!serverDb_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    addRow(kCheck, QStringLiteral("01"), QStringLiteral("个人体检"));
    addRow(kCheck, QStringLiteral("02"), QStringLiteral("团体体检"));
    // The relay stands between the window's connection and the server and can drop a commit before
    // it arrives or drop the answer that comes back.
    testdb::CommitRelay relay(serverDb_->serverHost(), serverDb_->serverPort());
    // The fixture's connection is taken aside and keeps its direct way to the server, so the test
    // can see what is really stored while the window's own connection is cut.
    std::unique_ptr<db::Connection> direct = std::move(shell::App().CnServer);
    shell::App().CnServer = serverDb_->connectThrough(relay.port());
    const auto stored = [&](const char* where) {
        return direct
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_Pb_CheckType WHERE ") + QString::fromUtf8(where))
            .toInt();
    };
    // Arms the relay for one commit, forgets older messages and presses the button. The last check
    // makes sure that a commit really was cut, as the test would otherwise prove nothing.
    const auto press = [&](const char* button, testdb::CommitRelay::Drop drop, bool refuseAfter = false) {
        relay.dropNextCommit(drop, refuseAfter);
        messages_.clear();
        click(button);
        EXPECT_TRUE(relay.dropped());
    };
    const auto noFailure = [&] {
        for (const ui::Message& m : messages_)
            EXPECT_FALSE(m.text.contains(QStringLiteral("存储失败"))) << m.text.toStdString();
    };
    open();
    click("cmdEdit");
    // One changed row and two new ones go into the same save, so both kinds have to be recognised
    // afterwards. The two stored records fill rows 3 and 4, and the new ones follow in 5 and 6.
    type(3, "a_name", QStringLiteral("个人健康体检"));
    click("cmdAdd");
    type(5, "a_id", QStringLiteral("05"));
    type(5, "a_name", QStringLiteral("职业体检"));
    type(6, "a_id", QStringLiteral("06"));
    type(6, "a_name", QStringLiteral("入职体检"));
    // The whole edit as typed: marks, texts and both flags. It must hold after each save the
    // window could not confirm.
    const auto kept = [&] {
        return g().TextMatrix(3, 0) == u"-" && g().TextMatrix(5, 0) == u"-" && g().TextMatrix(6, 0) == u"-" &&
               cell(3, "a_name") == u"个人健康体检" && cell(6, "a_name") == u"入职体检" &&
               window->EditFlag() && window->AddFlag();
    };
    ASSERT_TRUE(kept());

    // Not stored: told as a failed save, the rows kept to save again.
    press("cmdUpdate", testdb::CommitRelay::Drop::BeforeServer);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("这次保存没有存入")));
    EXPECT_TRUE(kept());
    EXPECT_EQ(stored("a_id IN ('05', '06')"), 0);
    EXPECT_EQ(stored("a_name = '个人健康体检'"), 0);

    // Stored, its answer lost and the server out of reach: told it may be stored, the rows kept; the next
    // 保存 finds it stored and goes on as after a save.
    press("cmdUpdate", testdb::CommitRelay::Drop::AfterServer, true);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("不能确定这次保存是否已经存入")) &&
                messages_[0].text.contains(QStringLiteral("再点一次[保存]")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(kept());
    // The direct connection shows both rows stored at the moment the window still calls the
    // outcome uncertain; saving them blindly now would add them twice.
    EXPECT_EQ(stored("a_id IN ('05', '06')"), 2);
    relay.refuseConnections(false);
    messages_.clear();
    click("cmdUpdate");
    noFailure();
    EXPECT_TRUE(browsing());
    for (int r = 3; r < g().Rows(); ++r)
        EXPECT_EQ(g().TextMatrix(r, 0), QString()) << r;
    // Four records: the two from the start and one each for 05 and 06.
    ASSERT_EQ(g().Rows(), 7);
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("个人健康体检"));
    // The keys must have been fetched although this press did not insert the rows itself; without
    // them the next save would take the rows for new ones.
    EXPECT_EQ(
        cell(5, "userId"),
        direct->Scalar(QStringLiteral("SELECT UserId FROM fz_Pb_CheckType WHERE a_id = '05'")).toString());
    // Saved again: nothing is added twice.
    click("cmdEdit");
    click("cmdUpdate");
    noFailure();
    EXPECT_EQ(stored("a_id = '05'"), 1);
    EXPECT_EQ(stored("a_id = '06'"), 1);
    EXPECT_EQ(stored("1 = 1"), 4);

    // A delete whose answer is lost: not stored, told so and the row stays; stored, the list shows it gone.
    answer_ = ui::AnswerYes;
    const auto selectCode = [&](const QString& code) {
        for (int r = 3; r < g().Rows(); ++r)
            g().SetIsSelected(r, cell(r, "a_id") == code);
    };
    selectCode(QStringLiteral("02"));
    press("cmdDelete", testdb::CommitRelay::Drop::BeforeServer);
    ASSERT_FALSE(messages_.empty());
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("这次删除没有存入")))
        << messages_.back().text.toStdString();
    EXPECT_EQ(stored("a_id = '02'"), 1);
    selectCode(QStringLiteral("02"));
    // No refusal this time, so the window can look at once, finds the row gone and reports no
    // failure.
    press("cmdDelete", testdb::CommitRelay::Drop::AfterServer);
    noFailure();
    EXPECT_EQ(stored("a_id = '02'"), 0);
    QStringList codes;
    for (int r = 3; r < g().Rows(); ++r)
        codes << cell(r, "a_id");
    EXPECT_EQ(codes, (QStringList{"01", "05", "06"}));
    EXPECT_EQ(shell::App().TransLevel, 0);
    // The window has to be gone before the connection it uses is replaced. Putting the direct one
    // back also ends the relayed connection before the relay itself goes out of scope.
    window->close();
    flush();
    shell::App().CnServer = std::move(direct);
}

TEST_P(CodeListWindowTest, FromTheMenuItemAddSaveCloseReopenAndDelete) {
    // This test goes through the real menu instead of the fixture's open, so the window manager
    // has to know the windows first.
    dictionaries::RegisterWindows(shell::WindowManager::Instance());
    auto main = std::make_unique<shell::Mdi_Main>();
    main->show();
    QApplication::setActiveWindow(main.get());
    // Applies the rights held in the server database to the main window before a menu item is
    // invoked.
    shell::SetAllRight(server(), *main);
    shell::WindowManager& manager = shell::WindowManager::Instance();

    main->InvokeMenu(QStringLiteral("Med_CheckType"));
    flush();
    // Stored in the fixture's pointer so that click, type and cell work on the window the menu
    // opened.
    window = qobject_cast<CodeListWindowA*>(manager.Find(QStringLiteral("Frm_ZdCheckType")));
    ASSERT_TRUE(window);
    EXPECT_EQ(main->MenuItem(QStringLiteral("Med_CheckType"))->text(), QStringLiteral("体检类型字典"));
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Med_CheckType"))->isChecked());
    // The main window shows the tool strip of the active child window.
    EXPECT_EQ(main->CurrentToolStrip(), window->Cont_ToolsBar());
    EXPECT_TRUE(main->SubWindowOf(QStringLiteral("Frm_ZdCheckType"))->isMaximized());
    click("cmdAdd");
    type(10, "a_id", QStringLiteral("01"));
    type(10, "a_name", QStringLiteral("个人体检"));
    click("cmdUpdate");
    EXPECT_EQ(count(kCheck), 1);
    click("CmdExit");
    flush();
    // Closing has to remove the window from the manager and untick the menu item; the next opening
    // then makes a new window, which reads the saved row.
    EXPECT_FALSE(manager.Find(QStringLiteral("Frm_ZdCheckType")));
    EXPECT_FALSE(main->MenuItem(QStringLiteral("Med_CheckType"))->isChecked());

    main->InvokeMenu(QStringLiteral("Med_CheckType"));
    flush();
    window = qobject_cast<CodeListWindowA*>(manager.Find(QStringLiteral("Frm_ZdCheckType")));
    ASSERT_TRUE(window);
    EXPECT_TRUE(browsing());
    ASSERT_EQ(g().Rows(), 4);
    EXPECT_EQ(cell(3, "a_name"), QStringLiteral("个人体检"));
    answer_ = ui::AnswerYes;
    g().SetIsSelected(3, true);
    click("cmdDelete");
    EXPECT_EQ(count(kCheck), 0);
    // The last record is gone, so the grid is back at its ten rows.
    EXPECT_EQ(g().Rows(), 10);

    main->InvokeMenu(QStringLiteral("Med_InvoiceType"));
    flush();
    // Opened while the check type window is still there: two lists of the same class live side by
    // side, told apart by their window names.
    EXPECT_TRUE(qobject_cast<CodeListWindowA*>(manager.Find(QStringLiteral("Frm_ZdInvoiceType"))));
    EXPECT_EQ(messages_.size(), 1u); // the delete question only

    // Set before the main window is destroyed, so whatever runs while the open lists are torn down
    // sees the program as exiting.
    shell::App().AppExiting = true;
    main.reset();
    flush();
}

// A TEST_P body runs only for the parameters its suite is instantiated with. The parameter reaches
// SetUp through GetParam and chooses the engine of both databases.
CHECK_ON_ENGINES(CodeListWindowTest);

} // namespace
