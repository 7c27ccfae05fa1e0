// The by-person disease list offscreen on every engine: the load's month through tomorrow, the tree and the
// name filters with the disease column, the period's edges, the current row kept, the text taken only by
// 确定, the viewer from a row, and the window opened from its menu item.
#include "support/DateRangeCheck.h"
#include "support/TestDb.h"
#include "support/XlsxPackage.h"

#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeViewSp2.h"
#include "disease_list_support.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/DiseaseListRules.h"
#include "reports/Frm_BGJbhbtjMan.h"
#include "reports/RegisterWindows.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "results/ResultPages.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using reports::Frm_BGJbhbtjMan;
using shell::App;

namespace {

// The window with the viewer replaced by a probe.
class Probe : public Frm_BGJbhbtjMan {
public:
    // The window gets no parent. Each test keeps its Probe as a local, so it is destroyed before
    // TearDown clears the process values it works with.
    Probe() : Frm_BGJbhbtjMan(nullptr, {}) {}
    QStringList viewed;

protected:
    // Records the out_id of the row and returns at once, so a test can emit several events in a
    // row without a viewer waiting to be closed.
    void ShowViewer(const QString& id) override { viewed << id; }
};

// Every test gets its own database, process values and temporary program folder with a real copy
// of the export template. Message boxes and the opening of exported files go to hooks that only
// record them, so no test waits for a user.
class DiseaseListWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // Fresh values first, so nothing an earlier test left in the global state reaches this
        // one. The connection can be made only after the base SetUp, which provides db_.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = dir_.path();
        App().SysManId = QStringLiteral("6385");
        // The loaded period is derived from this date: 2026-03-01 gives 2026-02-01 through
        // 2026-03-02. Changing it moves the expected ranges of the tests that rely on the load.
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // Each message is answered with OK and kept, so a test can also prove that none was shown.
        // The hook captures this fixture, so TearDown must put the previous one back.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        diseasetest::fill(cn());
        // QFile::copy does not create folders, so the template's folder must exist before the
        // copy.
        QDir(dir_.path()).mkdir(QStringLiteral("excel模板"));
        QFile::copy(QStringLiteral(CHECK_SOURCE_RESOURCES "/excel模板/疾病患病统计报表-按人员.xlsx"),
                    templatePath());
        // The opener receives the path of each finished export. Returning true reports the file as
        // opened, and the list gives both the number of exports and the files to read back.
        xlsx::SetOpener([this](const QUrl& url) {
            opened_ << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        // The copies do not lie in the template's folder, so they are removed by the paths the
        // opener recorded.
        for (const QString& f : opened_)
            QFile::remove(f);
        xlsx::SetOpener({});
        // The exit flag is set before the main window is destroyed, and both the window and the
        // viewer go while the process values are still in place.
        App().AppExiting = true;
        main_.reset();
        delete results::Frm_BGJbhbtjMan_ledger::Instance();
        ui::SetMsgBoxHook(previous_);
        // The global values let go of the test's connection before the base TearDown runs.
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // Reads one column from the data rows. Rows with an empty number cell are skipped, because an
    // empty list still shows blank rows: a grid of 10 rows without examinations gives an empty
    // result.
    static QStringList column(services::ListWindow* w, const char* key) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QString::fromUtf8(key));
        QStringList out;
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, services::kNumberCol).isEmpty()) out << g->TextMatrix(r, c);
        return out;
    }
    // The disease cell of each listed examination.
    static QHash<QString, QString> diseases(services::ListWindow* w) {
        const QStringList outs = column(w, "out_id");
        const QStringList names = column(w, "check_BZ");
        QHash<QString, QString> out;
        // Both lists come from the same rows in the same order, so one index serves both. An
        // examination with an empty disease cell gets no key, which is why the expected hashes
        // leave out 3 and 6.
        for (int i = 0; i < outs.size(); ++i)
            if (!names.at(i).isEmpty()) out.insert(outs.at(i), names.at(i));
        return out;
    }
    // Selecting the node and handling its click are separate steps here, and the list is refilled
    // by the second.
    static void pick(services::ListWindow* w, const QString& node) {
        w->TreItem()->SelectedItem(node);
        w->TreItem_NodeClick();
    }
    // Only sets the two pickers. The list keeps its period until CmdOK_Click takes the dates over.
    static void period(services::ListWindow* w, QDate first, QDate last) {
        w->DTPicker1()->setDate(first);
        w->DTPicker2()->setDate(last);
    }

    QString templatePath() const {
        return dir_.filePath(QStringLiteral("excel模板/疾病患病统计报表-按人员.xlsx"));
    }
    // An unreadable file gives an empty array, and two of those would compare equal, so a caller
    // must first check that the original is not empty.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QStringList opened_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

// The load uses the second picker's date itself as the excluded end, while OK adds a day to it.
// With the pickers untouched the end moves from 2026-03-02 to 2026-03-03, and that brings in
// examination 5, recorded at midnight on 2 March.
TEST_P(DiseaseListWindowTest, TheLoadListsAMonthThroughTomorrowAndAnUntouchedOkOneDayMore) {
    Probe w;
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("团检主要疾病患病统计报表-按人员"));
    auto* tree = qobject_cast<controls::KXTreeViewSp2*>(w.TreItem());
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->Checkboxes());
    EXPECT_EQ(tree->LabelCaption(), QStringLiteral("类信息(F4)"));
    EXPECT_EQ(tree->LabelNodes(), QStringLiteral("体检团体"));
    for (const char* name :
         {"cmdAdd", "cmdEdit", "cmdDelete", "cmdUpdate", "cmdCancel", "cmdQuery", "cmdPrint"})
        EXPECT_TRUE(w.Button(QString::fromUtf8(name))->isHidden()) << name;
    QToolButton* save = w.Button(QStringLiteral("CmdSaveXls"));
    QToolButton* exit = w.Button(QStringLiteral("CmdExit"));
    EXPECT_FALSE(save->isHidden());
    EXPECT_FALSE(exit->isHidden());
    EXPECT_EQ(save->toolTip(), QStringLiteral("将表格数据导出后另存为EXCL文件"));
    EXPECT_LT(save->x(), exit->x());
    // From the strip's first place on, one place after another.
    const int first = w.Button(QStringLiteral("cmdAdd"))->x();
    // The hidden buttons leave no gap: the two that stay take the places of cmdAdd and cmdEdit.
    EXPECT_EQ(save->x(), first);
    EXPECT_EQ(exit->x(), w.Button(QStringLiteral("cmdEdit"))->x());

    EXPECT_EQ(w.DTPicker1()->date(), QDate(2026, 2, 1));
    EXPECT_EQ(w.DTPicker2()->date(), QDate(2026, 3, 2));
    testrange::ExpectDateRange(w.DTPicker1(), w.DTPicker2());
    ASSERT_TRUE(w.Range());
    EXPECT_EQ(w.Range()->first, QStringLiteral("2026-02-01"));
    EXPECT_EQ(w.Range()->end, QStringLiteral("2026-03-02"));
    // The period's last second is in, the next midnight is not.
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_EQ(column(&w, "RId").first(), QStringLiteral(" 1"));
    EXPECT_EQ(column(&w, "Buyer").first(), QStringLiteral("张三"));
    EXPECT_EQ(column(&w, "Client_Name").first(), QStringLiteral("单位01"));
    const QHash<QString, QString> day{
        {"1", diseasetest::kOne}, {"2", diseasetest::kTwo}, {"4", diseasetest::kFour}};
    EXPECT_EQ(diseases(&w), day);

    w.CmdOK_Click();
    EXPECT_EQ(w.Range()->end, QStringLiteral("2026-03-03"));
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(diseases(&w).value(QStringLiteral("5")), QStringLiteral("高血压、 "));
    // A day without examinations: seven empty rows, no disease.
    period(&w, QDate(2026, 3, 3), QDate(2026, 3, 3));
    w.CmdOK_Click();
    // Three heading rows and the seven blank ones make 10.
    EXPECT_EQ(w.GridData()->Rows(), 10);
    EXPECT_TRUE(column(&w, "out_id").isEmpty());
    EXPECT_TRUE(messages_.empty());
}

// The list and the disease column are checked together for each case, since both must follow the
// same node, text and period. The period is 1 March alone, so examination 5 is never among the
// results.
TEST_P(DiseaseListWindowTest, TheTreeAndTheNameNarrowTheListAndItsDiseasesTakeEveryCharacterAsText) {
    Probe w;
    w.show();
    w.Form_Load();
    period(&w, QDate(2026, 3, 1), QDate(2026, 3, 1));
    using diseasetest::kFour;
    using diseasetest::kOne;
    using diseasetest::kTwo;
    struct Case {
        const char* node; // empty: no node clicked yet
        const char* text;
        QStringList listed;
        QHash<QString, QString> names;
    };
    // The cases without a node come first, because a clicked node stays selected for the cases
    // after it. Blanks alone count as no text, for no name holds three in a row. "%" finds only
    // the name that contains it, and "_" finds none, where a wildcard would list everyone. "4"
    // finds an examination whose buyer has no digit, so the text is compared with more than the
    // name.
    const Case cases[] = {
        {"", "", {"1", "2", "3", "4", "6"}, {{"1", kOne}, {"2", kTwo}, {"4", kFour}}},
        {"", "   ", {"1", "2", "3", "4", "6"}, {{"1", kOne}, {"2", kTwo}, {"4", kFour}}},
        {"", " 王", {"6"}, {}},
        {"", "张", {"1"}, {{"1", kOne}}},
        {"", "'", {"3"}, {}},
        {"", "%", {"4"}, {{"4", kFour}}},
        {"", "_", {}, {}},
        {"01", "", {"1", "2", "6"}, {{"1", kOne}, {"2", kTwo}}},
        {"01", "张", {"1"}, {{"1", kOne}}},
        {"01", "%", {}, {}},
        {"010", "", {"2"}, {{"2", kTwo}}},
        {"02", "'", {"3"}, {}},
        {"00", "", {"1", "2", "3", "4", "6"}, {{"1", kOne}, {"2", kTwo}, {"4", kFour}}},
        {"00", "4", {"4"}, {{"4", kFour}}},
    };
    for (const Case& c : cases) {
        if (*c.node) pick(&w, QString::fromUtf8(c.node));
        w.TxtItemId()->setText(QString::fromUtf8(c.text));
        w.CmdOK_Click();
        EXPECT_EQ(column(&w, "out_id"), c.listed) << c.node << " / '" << c.text << "'";
        EXPECT_EQ(diseases(&w), c.names) << c.node << " / '" << c.text << "'";
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_P(DiseaseListWindowTest, TheTextWaitsForOkAndARefillKeepsTheCurrentRowWhereItCan) {
    Probe w;
    w.show();
    w.Form_Load();
    grid::FlexGrid* g = w.GridData();
    ASSERT_EQ(column(&w, "out_id").size(), 5);
    // Data starts at grid row 3, so row 7 is the fifth and last examination, number 6.
    g->SetRow(7);
    // Typed text and picked dates change nothing until 确定; a tree click keeps the text as last taken.
    w.TxtItemId()->setText(QStringLiteral("张"));
    period(&w, QDate(2026, 3, 2), QDate(2026, 3, 2));
    pick(&w, QStringLiteral("00"));
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_EQ(g->Row(), 7);
    pick(&w, QStringLiteral("01"));
    EXPECT_EQ(column(&w, "out_id"), (QStringList{"1", "2", "6"}));
    // The narrowed list fills rows 3 to 5. Row 5 is its last row and again examination 6, so this
    // value alone does not tell a row kept by position from one kept by examination.
    EXPECT_EQ(g->Row(), 5);
    // The pickers already show 2 March, but the tree clicks refilled the list with the period of
    // the load.
    EXPECT_EQ(w.Range()->first, QStringLiteral("2026-02-01"));
    w.CmdOK_Click();
    EXPECT_EQ(w.SearchText(), QStringLiteral("张"));
    // OK takes text and dates together and keeps node 01. Of that client's two matching names, the
    // one of examination 1 falls on 1 March and drops out, leaving 5.
    EXPECT_EQ(column(&w, "out_id"), QStringList{"5"});
}

TEST_P(DiseaseListWindowTest, ADoubleClickOrEnterOnARowOpensTheViewerAndKeepsTheText) {
    Probe w;
    w.show();
    w.Form_Load();
    w.TxtItemId()->setText(QStringLiteral("张三"));
    w.CmdOK_Click();
    grid::FlexGrid* g = w.GridData();
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("Buyer")));
    // The signal passes the key by address, so a handler could change it. The variable is set to
    // 13 again before the second emit to make sure that one also carries Enter.
    int enter = 13;
    emit g->KeyPress(&enter);
    emit g->DblClick();
    EXPECT_EQ(w.viewed, (QStringList{"1", "1"}));
    EXPECT_EQ(w.SearchText(), QStringLiteral("张三"));
    EXPECT_EQ(w.TxtItemId()->Text(), QStringLiteral("张三"));
    // An empty row opens nothing and edits nothing.
    g->SetRows(g->Rows() + 1);
    // The only examination is on row 3, so row 4 is the blank row just added.
    g->SetRow(4);
    enter = 13;
    emit g->KeyPress(&enter);
    emit g->DblClick();
    EXPECT_EQ(w.viewed.size(), 2);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_TRUE(column(&w, "out_id") == QStringList{"1"});
}

// Goes the whole way a user does, through the registered window, the menu, the real viewer and the
// export, with no Probe in between.
TEST_P(DiseaseListWindowTest, OpenedFromItsMenuAClientAndANameListTheirDiseasesAndARowOpensTheViewer) {
    reports::RegisterWindows(shell::WindowManager::Instance());
    main_ = std::make_unique<shell::Mdi_Main>();
    main_->show();
    QApplication::setActiveWindow(main_.get());
    // The rights are applied to the finished main window, before its menu item is looked up and
    // triggered.
    shell::SetAllRight(cn(), *main_);
    QAction* item = main_->MenuItem(QStringLiteral("med_BGJbhbtjMan"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("疾病患病统计表-按人员"));
    item->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = main_->SubWindowOf(QStringLiteral("Frm_BGJbhbtjMan"));
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<Frm_BGJbhbtjMan*>(sub->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w, "out_id"), (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_TRUE(item->isChecked());

    pick(w, QStringLiteral("01"));
    w->TxtItemId()->setText(QStringLiteral("李"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    // Node 01 also covers client 010 by its prefix, which is how examination 2 is found under it.
    EXPECT_EQ(column(w, "out_id"), QStringList{"2"});
    EXPECT_EQ(column(w, "check_BZ"), QStringList{diseasetest::kTwo});

    grid::FlexGrid* g = w->GridData();
    g->SetRow(3);
    QString shown;
    // The viewer holds the double click until it is closed, so the reading is queued beforehand
    // and runs inside the viewer's own event loop. It takes the text and then presses Escape;
    // without that key the emit below would not return.
    QTimer::singleShot(0, [&] {
        auto* viewer = results::Frm_BGJbhbtjMan_ledger::Instance();
        shown = viewer->Pages()->TxtCheck_ZJ()->toPlainText();
        QTest::keyClick(viewer, Qt::Key_Escape);
    });
    emit g->DblClick();
    // The text comes from the examination record of number 2, so the viewer was opened for the
    // listed row.
    EXPECT_EQ(shown, QStringLiteral("总结2"));
    QTest::mouseClick(w->Button(QStringLiteral("CmdSaveXls")), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1);
    xlsx::SheetTemplate copy;
    ASSERT_TRUE(copy.Open(opened_[0]));
    EXPECT_EQ(copy.Text(5, g->ColIndex(QStringLiteral("Buyer"))), QStringLiteral("李四"));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(DiseaseListWindowTest, TheExportTakesTheRowsShownInThePrintedColumnsFromSheetRowFive) {
    using reports::DiseaseListRules;
    Probe w;
    w.show();
    w.Form_Load();
    period(&w, QDate(2026, 3, 1), QDate(2026, 3, 1));
    w.CmdOK_Click();
    grid::FlexGrid* g = w.GridData();
    // Keeps the rows in the order they first occur, so comparing with 5 to 9 also checks that the
    // cells come from top to bottom.
    auto rowsOf = [](const QList<DiseaseListRules::Cell>& cells) {
        QList<int> rows;
        for (const auto& c : cells)
            if (!rows.contains(c.row)) rows << c.row;
        return rows;
    };
    auto columnsOf = [](const QList<DiseaseListRules::Cell>& cells) {
        QList<int> cols;
        for (const auto& c : cells)
            if (!cols.contains(c.col)) cols << c.col;
        std::sort(cols.begin(), cols.end());
        return cols;
    };
    auto cellAt = [](const QList<DiseaseListRules::Cell>& cells, int row, int col) {
        for (const auto& c : cells)
            if (c.row == row && c.col == col) return c;
        // A cell that was not exported comes back with row and column 0 and no text, so an
        // expectation on it fails without reading past the list.
        return DiseaseListRules::Cell{0, 0, QString(), false};
    };
    const int key = g->ColIndex(QStringLiteral("userId"));
    const int out = g->ColIndex(QStringLiteral("out_id"));
    const int buyer = g->ColIndex(QStringLiteral("Buyer"));
    const int client = g->ColIndex(QStringLiteral("Client_id"));
    const int sex = g->ColIndex(QStringLiteral("CheckSex"));
    const int age = g->ColIndex(QStringLiteral("NL"));
    const int names = g->ColIndex(QStringLiteral("check_BZ"));
    QList<DiseaseListRules::Cell> cells = DiseaseListRules::ExportCells(*g);
    // Five examinations on sheet rows 5 to 9; the row number and the hidden key stay out.
    EXPECT_EQ(rowsOf(cells), (QList<int>{5, 6, 7, 8, 9}));
    EXPECT_FALSE(columnsOf(cells).contains(services::kNumberCol));
    EXPECT_FALSE(columnsOf(cells).contains(key));
    EXPECT_EQ(cellAt(cells, 5, out).text, QStringLiteral("1"));
    // Ids are exported as text, because as a number client 01 would lose its leading zero. The age
    // below is a number.
    EXPECT_FALSE(cellAt(cells, 5, out).number);
    EXPECT_EQ(cellAt(cells, 5, client).text, QStringLiteral("01"));
    EXPECT_FALSE(cellAt(cells, 5, client).number);
    // Grid row 3 becomes sheet row 5, so a data row moves down by two while its column number
    // stays the same.
    EXPECT_EQ(cellAt(cells, 5, age).text, g->TextMatrix(3, age));
    EXPECT_TRUE(cellAt(cells, 5, age).number);
    EXPECT_EQ(cellAt(cells, 5, names).text, diseasetest::kOne);
    EXPECT_EQ(cellAt(cells, 5, names).col, names);

    // A print flag 0, a column of 199 twips and a hidden one leave their sheet columns empty; the others
    // keep theirs.
    g->SetTextMatrix(1, sex, g->TextMatrix(1, sex).replace(QStringLiteral(";1"), QStringLiteral(";0")));
    g->SetColWidth(buyer, 199);
    g->SetColHidden(client, true);
    cells = DiseaseListRules::ExportCells(*g);
    for (int c : {buyer, client, sex})
        EXPECT_FALSE(columnsOf(cells).contains(c)) << c;
    // A heading for each column that prints, in its sheet column, named by the grid's caption.
    const QList<DiseaseListRules::Cell> headings = DiseaseListRules::ExportHeadings(*g);
    // The expected columns come from the print rule itself, so the headings must match it exactly.
    // The cells need only stay within it, as a column may have nothing to write.
    QList<int> printed;
    for (int c = services::kNumberCol + 1; c < g->Cols(); ++c)
        if (services::GridColumnPrints(*g, c)) printed << c;
    EXPECT_EQ(columnsOf(headings), printed);
    for (int c : columnsOf(cells))
        EXPECT_TRUE(printed.contains(c)) << c;
    for (const auto& h : headings) {
        EXPECT_EQ(h.row, 4);
        EXPECT_EQ(h.text, g->TextMatrix(2, h.col));
    }
    // Although columns to the left no longer print, the later ones do not move up to fill their
    // places.
    EXPECT_EQ(cellAt(cells, 5, names).col, names);
    EXPECT_EQ(cellAt(cells, 6, age).col, age);

    // A narrowed list: only its rows.
    pick(&w, QStringLiteral("010"));
    EXPECT_EQ(rowsOf(DiseaseListRules::ExportCells(*g)), QList<int>{5});
    EXPECT_EQ(DiseaseListRules::ExportTitle(QStringLiteral("2027-01-01")),
              QStringLiteral(" 2027主要疾病患病统计报表"));
    // The year is that of the excluded end bound, here 2026-03-02.
    EXPECT_EQ(DiseaseListRules::ExportTitle(w.Range()->end), QStringLiteral(" 2026主要疾病患病统计报表"));
}

TEST_P(DiseaseListWindowTest, TheExportFillsACopyOfTheTemplateAndLeavesTheTemplateAsItWas) {
    Probe w;
    w.show();
    w.Form_Load();
    period(&w, QDate(2026, 3, 1), QDate(2026, 3, 1));
    w.CmdOK_Click();
    // Dates picked after 确定 change nothing in the export.
    w.DTPicker2()->setDate(QDate(2026, 12, 31));
    // Read before the export, to show afterwards that not a single byte of the template changed.
    const QByteArray original = bytes(templatePath());
    ASSERT_FALSE(original.isEmpty());
    w.Button(QStringLiteral("CmdSaveXls"))->click();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_NE(QFileInfo(opened_[0]).absolutePath(), QFileInfo(templatePath()).absolutePath());
    EXPECT_EQ(bytes(templatePath()), original);
    xlsx::SheetTemplate copy;
    ASSERT_TRUE(copy.Open(opened_[0]));
    grid::FlexGrid* g = w.GridData();
    const auto col = [&](const char* key) { return g->ColIndex(QString::fromUtf8(key)); };
    // Had the export read the pickers, 31 December would have given the end bound 2027-01-01 and a
    // title with 2027.
    EXPECT_EQ(copy.Text(4, 1), QStringLiteral(" 2026主要疾病患病统计报表"));
    EXPECT_EQ(copy.Text(5, col("out_id")), QStringLiteral("1"));
    EXPECT_EQ(copy.Text(5, col("Client_id")), QStringLiteral("01"));
    // The age is stored as a numeric cell, and reads back as a double.
    EXPECT_EQ(copy.Value(5, col("NL")), QVariant(40.0));
    EXPECT_EQ(copy.Text(5, col("check_BZ")), diseasetest::kOne);
    // Sheet row 9 is the fifth examination, and the blank at the start of its name survives the
    // export. Row 10 is the first one past the data.
    EXPECT_EQ(copy.Text(9, col("Buyer")), QStringLiteral(" 王六"));
    EXPECT_FALSE(copy.Value(10, col("out_id")).isValid());
    EXPECT_FALSE(copy.Value(5, col("userId")).isValid());
    EXPECT_FALSE(copy.Value(5, services::kNumberCol).isValid());
    // Title, headings and rows read as one table: the headings stand beside the title in row 4, right over
    // the first row; they name the columns written, from the first to the last, none over an empty column.
    for (int c = 2; c < g->Cols(); ++c) {
        // Column 1 holds the title, so the check starts at 2. A column that does not print must
        // have no heading at all.
        const bool written = c > services::kNumberCol && services::GridColumnPrints(*g, c);
        EXPECT_EQ(copy.Text(4, c), written ? g->TextMatrix(2, c) : QString()) << c;
    }
    EXPECT_EQ(copy.Text(4, col("Info_id")), QStringLiteral("档案号"));
    EXPECT_EQ(copy.Text(4, col("out_id")), QStringLiteral("体检号"));
    EXPECT_EQ(copy.Text(4, col("check_BZ")), QStringLiteral("疾病名称"));
    // The disease column is the last one written, with nothing to the right of it in the heading
    // row.
    EXPECT_EQ(copy.LastColumn(4), col("check_BZ"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(copy.LastColumn(r), 0) << "row " << r << " stays empty";
    // The widths the template gives fall on the columns they are made for, and the title fits in the two
    // columns that take no data.
    const QMap<int, double> widths = xlsxtest::columnWidths(opened_[0]);
    // The widths are given as ranges, so the template can be adjusted a little without breaking
    // the test, while a width that slips to a neighbouring column of another kind is still
    // noticed.
    const struct {
        const char* key;
        double least, most;
    } sizes[] = {{"Info_id", 8, 14},    {"out_id", 8, 14},       {"Buyer", 8, 14},
                 {"Client_id", 8, 14},  {"Client_Name", 16, 30}, {"CheckSex", 4, 8},
                 {"NL", 4, 8},          {"Check_ZJ", 20, 50},    {"Check_JY", 20, 50},
                 {"Check_oper", 8, 14}, {"payout_time", 18, 24}, {"check_BZ", 30, 60}};
    for (const auto& s : sizes) {
        const int c = col(s.key);
        // Checked first, because value() gives 0 for a missing column and would hide that the
        // template sets no width there.
        ASSERT_TRUE(widths.contains(c)) << s.key;
        EXPECT_GE(widths.value(c), s.least) << s.key;
        EXPECT_LE(widths.value(c), s.most) << s.key;
    }
    // The title has a blank, four digits and ten Chinese characters. At two units for each of
    // those characters that makes 25, so 26 is enough.
    EXPECT_GE(widths.value(1) + widths.value(2), 26.0);

    // Each export is a new copy.
    w.CmdSaveXls_Click();
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_NE(opened_[0], opened_[1]);

    // An empty list exports nothing and says nothing.
    period(&w, QDate(2026, 4, 1), QDate(2026, 4, 1));
    w.CmdOK_Click();
    w.CmdSaveXls_Click();
    EXPECT_EQ(opened_.size(), 2);
    EXPECT_TRUE(messages_.empty());

    // A missing template: the message and nothing else, even with rows.
    period(&w, QDate(2026, 3, 1), QDate(2026, 3, 1));
    w.CmdOK_Click();
    QFile::remove(templatePath());
    w.CmdSaveXls_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("模板文件不存在"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("文件丢失信息"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(opened_.size(), 2);
}

TEST_P(DiseaseListWindowTest, ThePeriodEndingOnNewYearsEveTitlesTheExportWithTheNextYear) {
    // An examination inside the period is needed, because an empty list is not exported and there
    // would be no title to read.
    diseasetest::record(cn(), QStringLiteral("7"), QStringLiteral("02"), QStringLiteral("年末"),
                        QStringLiteral("2026-12-31 23:00:00"));
    Probe w;
    w.show();
    w.Form_Load();
    // OK turns the last day 2026-12-31 into the excluded end 2027-01-01, and the title takes its
    // year from that bound.
    period(&w, QDate(2026, 12, 31), QDate(2026, 12, 31));
    w.CmdOK_Click();
    ASSERT_EQ(column(&w, "out_id"), QStringList{"7"});
    w.CmdSaveXls_Click();
    ASSERT_EQ(opened_.size(), 1);
    xlsx::SheetTemplate copy;
    ASSERT_TRUE(copy.Open(opened_[0]));
    EXPECT_EQ(copy.Text(4, 1), QStringLiteral(" 2027主要疾病患病统计报表"));
}

CHECK_ON_ENGINES(DiseaseListWindowTest);

} // namespace
