// The package list "体检套餐字典": what its configuration of the code-list window adds, on every engine.
#include "packages_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;
using MarkedRow = CodeListRules::MarkedRow;

namespace {

using dicttest::flush;

// The table whose rows are counted before and after a save or delete.
const QString kSpec = QStringLiteral("fz_pb_itemSpec");
// Item_type_id, Item_type, py, remark, Item_money as the shipped layout gives them.
const QList<int> kLengths{12, 50, 20, 50, 12};

// Opens the code-list window with the package configuration, or runs CodeListRules directly on the
// same database. Window tests go through open() and read the grid with cell(); rules tests build
// their rows with row() and save them with kLengths and audit().
class PackageListTest : public packagestest::PackageWindowTest {
protected:
    // window is null when a test never called open(), or once Qt has destroyed the widget, hence
    // the check. The close comes before the base teardown, while what the base fixture set up is
    // still there.
    void TearDown() override {
        if (window) window->close();
        PackageWindowTest::TearDown();
    }
    shell::ProcessValues& App() { return shell::App(); }
    CodeListRules::Audit audit() const { return {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)}; }
    // The list of every package, as the window opens it.
    std::unique_ptr<db::Recordset> list(const CodeListRules& rules) { return rules.OpenList({}); }
    // The parameters are not in the order of the cells: price comes before py and remark so that
    // those two can be left out, while the cells follow kLengths. An empty key means a new
    // package, a UserId a stored one. row({}, "10", "新套餐", "88.5") becomes an empty key with the
    // cells 10, 新套餐, empty, empty, 88.5.
    static MarkedRow row(const QString& key, const QString& code, const QString& name, const QString& price,
                         const QString& py = {}, const QString& remark = {}) {
        return {key, {code, name, py, remark, price}};
    }
    // Shows the window, lets pending events run and then calls Form_Load itself, so the grid can
    // be read as soon as this returns. A test may pass its own configuration, as the query test
    // does with an added field.
    CodeListWindowA* open(const CodeListConfig& config = ItemSpecConfig()) {
        window = new CodeListWindowA(config, nullptr,
                                     shell::FrameTraits{.bandGroup = true, .menuItem = config.menuItem});
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        window->Form_Load();
        return window;
    }
    grid::FlexGrid& g() const { return *window->GridData(); }
    QString cell(int row, const char* key) const {
        return g().TextMatrix(row, g().ColIndex(QLatin1String(key)));
    }

    QPointer<CodeListWindowA> window;
};

TEST_P(PackageListTest, TheMembersStatementsAndTheRowsItShows) {
    const CodeListRules rules(server(), ItemSpecConfig());
    const QString select =
        QStringLiteral("SELECT DISTINCT UserId, Item_type_id, Item_type, input_id, py, wb, "
                       "UserDate, UserManage, UserManageName, Item_money, remark FROM "
                       "fz_pb_itemSpec");
    EXPECT_EQ(rules.ListStatement({}).sql, select + QStringLiteral(" ORDER BY Item_type_id"));
    // The value holds a quote and percent signs. It must come back in params exactly as given,
    // with a placeholder in the SQL.
    const db::Condition condition{QStringLiteral("Item_type LIKE ?"), {QStringLiteral("%'体检%")}, {}};
    const CodeListRules::Statement s = rules.ListStatement(condition);
    EXPECT_EQ(s.sql, select + QStringLiteral(" WHERE (") + condition.sqlFor(server().dialect()) +
                         QStringLiteral(") ORDER BY Item_type_id"));
    EXPECT_EQ(s.params, condition.values);
    EXPECT_EQ(rules.LookupStatement().sql,
              QStringLiteral("SELECT Item_type, Item_type_id, input_id, py FROM fz_pb_itemSpec"));
    EXPECT_EQ(rules.DeleteStatement(), QStringLiteral("DELETE FROM fz_pb_itemSpec WHERE UserId = ?"));
    // A quote or a percent sign typed into the lookup is a plain character.
    addPackage(QStringLiteral("02"), QStringLiteral("它's 100%"));
    // 02 went in before 01, so finding 01 at grid row 3 below proves the ORDER BY and not the
    // order of insertion.
    addPackage(QStringLiteral("01"), QStringLiteral("入职体检"), 150, QStringLiteral("必检"));
    auto rs = list(rules);
    rs->SetFilter(services::TextFilter(rules.LookupColumns(), QStringLiteral("'s 100%")));
    // 02 alone contains 's 100%. Were the quote or the percent sign read as filter syntax, the
    // filter would fail or match differently.
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Text(QStringLiteral("Item_type_id")), QStringLiteral("02"));

    // The grid: every key of the layout filled, Null as "", the short code not shown.
    open();
    // Two packages make five rows: the data starts at row 3, after rows 0 to 2. The other window
    // tests count from the same row.
    ASSERT_EQ(g().Rows(), 5);
    EXPECT_EQ(cell(3, "Item_type_id"), QStringLiteral("01"));
    EXPECT_EQ(cell(3, "userId"), packageKey(QStringLiteral("01")).toString());
    EXPECT_EQ(cell(3, "remark"), QStringLiteral("必检"));
    EXPECT_EQ(shell::LeadingNumber(cell(3, "Item_money")), 150);
    EXPECT_EQ(cell(4, "Item_money"), QString());
    EXPECT_EQ(cell(4, "remark"), QString());
    EXPECT_EQ(g().ColIndex(QStringLiteral("input_id")), -1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("体检套餐字典"));
    EXPECT_EQ(window->TxtItemId()->GridColWidth(), QStringLiteral("3500;800;800;1400;"));
    EXPECT_EQ(window->TxtItemId()->MaxLength(), 12);
    EXPECT_EQ(window->Config().printTitle, QStringLiteral("体检套餐字典"));
    EXPECT_TRUE(messages_.empty());
}

// The cases run one after another on the same table, each as a save of its own, so their codes
// must not clash. New rows take 10, 11, 12 and 1234567890AB; the stored ones keep 01 and 02.
TEST_P(PackageListTest, SaveConvertsEachColumnAsItsRuleSays) {
    addPackage(QStringLiteral("01"), QStringLiteral("旧一"), 100);
    addPackage(QStringLiteral("02"), QStringLiteral("旧二"), 200);
    const QString key1 = packageKey(QStringLiteral("01")).toString();
    const QString key2 = packageKey(QStringLiteral("02")).toString();
    const QString longName = QString(60, QChar(u'名'));
    // An empty price is stored as 0 and 120元 as 120, its leading number. In the cut case the 14
    // characters of 1234567890ABCD become the first 12 and the 60 of the name become 50, both
    // limits from kLengths, and 9.87654 is stored as 9.8765, with four decimals.
    struct Case {
        const char* what;
        MarkedRow row;
        const char* code; // where it lands; empty: nothing stored
        QVariant price;
        QString name;
    } cases[] = {
        {"new with code", row({}, QStringLiteral("10"), QStringLiteral("新套餐"), QStringLiteral("88.5")),
         "10", 88.5, QStringLiteral("新套餐")},
        {"new without code", row({}, QString(), QStringLiteral("无码"), QStringLiteral("5")), "", {}, {}},
        {"new, empty price", row({}, QStringLiteral("11"), QStringLiteral("空价"), QString()), "11", 0.0,
         QStringLiteral("空价")},
        {"new, price with a unit",
         row({}, QStringLiteral("12"), QStringLiteral("带单位"), QStringLiteral("120元")), "12", 120.0,
         QStringLiteral("带单位")},
        {"new, cut to length", row({}, QStringLiteral("1234567890ABCD"), longName, QStringLiteral("9.87654")),
         "1234567890AB", 9.8765, longName.left(50)},
        {"stored, empty price", row(key1, QStringLiteral("01"), QStringLiteral("改一"), QString()), "01", 0.0,
         QStringLiteral("改一")},
        {"stored, price with a unit",
         row(key2, QStringLiteral("02"), QStringLiteral("改二"), QStringLiteral("120元")), "02", 120.0,
         QStringLiteral("改二")},
    };
    const CodeListRules rules(server(), ItemSpecConfig());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = list(rules);
        const int before = count(kSpec);
        rules.SaveMarkedRows(*rs, {c.row}, kLengths, audit(), App().TransLevel);
        // The save is handed the shared transaction level, which must be back at 0 afterwards,
        // just as after a refused save or delete in the tests below.
        EXPECT_EQ(App().TransLevel, 0);
        // An empty code string begins with its terminator. A row without a code is passed over
        // without an exception, so the unchanged count is what shows it.
        if (*c.code == 0) {
            EXPECT_EQ(count(kSpec), before);
            continue;
        }
        const QString code = QLatin1String(c.code);
        EXPECT_DOUBLE_EQ(packageValue(code, QStringLiteral("Item_money")).toDouble(), c.price.toDouble());
        EXPECT_EQ(packageValue(code, QStringLiteral("Item_type")).toString(), c.name);
        EXPECT_EQ(packageValue(code, QStringLiteral("UserManageName")).toString(),
                  QString::fromUtf8(kUserName));
        EXPECT_TRUE(stampedByServer(packageValue(code, QStringLiteral("UserDate")).toString()));
    }
}

// Goes through the window and not the rules: edit mode, two changed rows, then the save button.
// Row 3 is valid by itself, row 4 takes the code of row 3's package, and both must fail together.
TEST_P(PackageListTest, ADuplicateCodeFailsTheWholeSaveAndKeepsTheMarks) {
    addPackage(QStringLiteral("01"), QStringLiteral("入职体检"));
    addPackage(QStringLiteral("02"), QStringLiteral("基础体检"));
    open();
    window->Button(QStringLiteral("cmdEdit"))->click();
    g().SetTextMatrix(3, g().ColIndex(QStringLiteral("Item_type")), QStringLiteral("改名"));
    g().SetTextMatrix(3, 0, QStringLiteral("-"));
    g().SetTextMatrix(4, g().ColIndex(QStringLiteral("Item_type_id")), QStringLiteral("01"));
    g().SetTextMatrix(4, 0, QStringLiteral("-"));
    window->Button(QStringLiteral("cmdUpdate"))->click();
    // The holder is named 入职体检, as stored before the save, although row 3 gives that package the
    // name 改名 in the same save.
    ASSERT_EQ(messages_.size(), 1u);
    // In the user's words: the code and the package holding it, not the engine's text.
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("编码“01”已被体检套餐“入职体检”使用，同一编码只能有一个体检套餐，"
                             "请换一个编码后再保存。"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检套餐字典"));
    // The window stays in edit mode with marks and typed text intact, so the user can change the
    // code and save again.
    EXPECT_TRUE(window->EditFlag());
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(cell(3, "Item_type"), QStringLiteral("改名"));
    EXPECT_EQ(packageValue(QStringLiteral("01"), QStringLiteral("Item_type")).toString(),
              QStringLiteral("入职体检"));
    EXPECT_EQ(App().TransLevel, 0);
}

// A package given a code another package holds is refused in words that name the code and the package
// holding it, whether the row is new or stored, or two rows of the save take one new code; nothing of the
// save stays.
TEST_P(PackageListTest, ACodeAnotherPackageHoldsIsRefusedNamingTheCodeAndThePackage) {
    addPackage(QStringLiteral("01"), QStringLiteral("入职体检"));
    addPackage(QStringLiteral("02"), QStringLiteral("基础体检"));
    const QString key2 = packageKey(QStringLiteral("02")).toString();
    // Both placeholders are filled in a single arg call, so a percent sequence in the first value
    // would not be taken for the second placeholder.
    const auto refused = [](const char* code, const char* holder) {
        return QStringLiteral(
                   "编码“%1”已被体检套餐“%2”使用，同一编码只能有一个体检套餐，请换一个编码后再保存。")
            .arg(QLatin1String(code), QString::fromUtf8(holder));
    };
    // In the first case the valid 03 stands before the clashing 01, so the count of 2 shows that
    // it was not kept. In the last, 05 is not stored yet, and the package named is 戊, the earlier
    // row of the same save.
    const struct {
        const char* what;
        QList<MarkedRow> rows;
        QString message;
    } cases[] = {
        {"a new package under a stored code",
         {row({}, QStringLiteral("03"), QStringLiteral("丙"), QStringLiteral("1")),
          row({}, QStringLiteral("01"), QStringLiteral("丁"), QStringLiteral("1"))},
         refused("01", "入职体检")},
        {"a stored package moved to another's code",
         {row(key2, QStringLiteral("01"), QStringLiteral("基础体检"), QStringLiteral("1"))},
         refused("01", "入职体检")},
        {"two new packages under one new code",
         {row({}, QStringLiteral("05"), QStringLiteral("戊"), QStringLiteral("1")),
          row({}, QStringLiteral("05"), QStringLiteral("己"), QStringLiteral("1"))},
         refused("05", "戊")},
    };
    const CodeListRules rules(server(), ItemSpecConfig());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = list(rules);
        try {
            rules.SaveMarkedRows(*rs, c.rows, kLengths, audit(), App().TransLevel);
            ADD_FAILURE() << "saved";
        } catch (const services::Refused& r) {
            EXPECT_EQ(r.Description, c.message);
        }
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_EQ(count(kSpec), 2);
        EXPECT_EQ(packageValue(QStringLiteral("02"), QStringLiteral("Item_type")).toString(),
                  QStringLiteral("基础体检"));
    }
}

// Four packages with two lines each make 8 lines. 011 begins with 01, so it would lose its lines
// if those of 01 were matched by prefix and not by the whole code.
TEST_P(PackageListTest, DeletingPackagesTakesTheirLinesAllOrNothing) {
    for (const char* code : {"01", "011", "02", "03"}) {
        addPackage(QLatin1String(code), QStringLiteral("套餐") + QLatin1String(code));
        addLine(QLatin1String(code), QStringLiteral("10000001"), 5);
        addLine(QLatin1String(code), QStringLiteral("10000002"), 6);
    }
    const CodeListRules rules(server(), ItemSpecConfig());
    // A package still in use elsewhere refuses its delete: nothing of the three goes.
    server().Execute(
        QStringLiteral("CREATE TABLE test_uses_spec (k INTEGER REFERENCES fz_pb_itemSpec (UserId))"));
    server().Execute(QStringLiteral("INSERT INTO test_uses_spec (k) VALUES (?)"),
                     {packageKey(QStringLiteral("03"))});
    auto rs = list(rules); // 01, 011, 02, 03
    // The numbers are 1-based positions in the list: 1, 3 and 4 are 01, 02 and 03, and 2 is 011.
    // The blocked 03 comes last, so 01 and 02 must survive although nothing holds them.
    EXPECT_ANY_THROW(rules.DeleteRecords(*rs, {1, 3, 4}, App().TransLevel));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(count(kSpec), 4);
    EXPECT_EQ(count(QStringLiteral("fz_pb_itemSpec_ledger")), 8);

    server().Execute(QStringLiteral("DELETE FROM test_uses_spec"));
    // The same recordset and positions have to work a second time, so the failed delete must not
    // have dropped rows from it.
    rules.DeleteRecords(*rs, {1, 3, 4}, App().TransLevel);
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(count(kSpec), 1);
    EXPECT_TRUE(lineItems(QStringLiteral("01")).isEmpty());
    EXPECT_EQ(lineItems(QStringLiteral("011")).size(), 2); // another package's code only begins the same way
    EXPECT_EQ(count(QStringLiteral("fz_pb_itemSpec_ledger")), 2);
}

// Lines point to their package by code, in Spec_id, and not by UserId, so a save that changes a
// code has to rewrite them as well.
TEST_P(PackageListTest, AChangedCodeTakesItsLinesAlong) {
    addPackage(QStringLiteral("01"), QStringLiteral("一"));
    addPackage(QStringLiteral("02"), QStringLiteral("二"));
    addLine(QStringLiteral("01"), QStringLiteral("10000001"), 5);
    addLine(QStringLiteral("02"), QStringLiteral("10000002"), 6);
    addLine(QStringLiteral("02"), QStringLiteral("10000003"), 7);
    const CodeListRules rules(server(), ItemSpecConfig());
    // 02 takes 01 while the package leaving that code comes later in the list, so the clash has to
    // be judged on the outcome of the save. Moving lines one code at a time would go wrong: those
    // of 02 would become 01 and then, with the second row, 03.
    auto rs = list(rules);
    // 01 becomes 03 and 02 becomes 01 in one save: each line moves once.
    rules.SaveMarkedRows(*rs,
                         {row(packageKey(QStringLiteral("02")).toString(), QStringLiteral("01"),
                              QStringLiteral("二"), QString()),
                          row(packageKey(QStringLiteral("01")).toString(), QStringLiteral("03"),
                              QStringLiteral("一"), QString())},
                         kLengths, audit(), App().TransLevel);
    EXPECT_TRUE(lineItems(QStringLiteral("02")).isEmpty());
    EXPECT_EQ(lineItems(QStringLiteral("03")), QStringList{QStringLiteral("10000001")});
    EXPECT_EQ(lineItems(QStringLiteral("01")),
              (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));

    // A save that fails leaves the lines where they were.
    rs = list(rules);
    // 03 to 09 is valid, but the new row asks for 01, which 二 has held since the first save. The
    // lines of 03 must therefore not turn up under 09.
    EXPECT_ANY_THROW(rules.SaveMarkedRows(*rs,
                                          {row(packageKey(QStringLiteral("03")).toString(),
                                               QStringLiteral("09"), QStringLiteral("一"), QString()),
                                           row({}, QStringLiteral("01"), QStringLiteral("重复"), QString())},
                                          kLengths, audit(), App().TransLevel));
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_EQ(lineItems(QStringLiteral("03")), QStringList{QStringLiteral("10000001")});
    EXPECT_TRUE(lineItems(QStringLiteral("09")).isEmpty());
}

TEST_P(PackageListTest, QueryFieldsAndARefusedQueryKeepsTheList) {
    addPackage(QStringLiteral("01"), QStringLiteral("入职体检"));
    addPackage(QStringLiteral("02"), QStringLiteral("基础体检"));
    CodeListConfig config = ItemSpecConfig();
    // The table has no such column, so choosing this field makes the engine reject the query. It
    // is added to this test's copy of the configuration.
    config.extraQueryFields.append({QStringLiteral("无此列"), QStringLiteral("no_such_column")});
    open(config);
    QStringList labels, names;
    bool asked = false;
    // Queued before the click, because the click is expected to stay inside the dialog until it is
    // answered; the timer then fires from the dialog's event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<shell::Frm_QueryA*>(w);
            if (!d || !d->isVisible()) continue;
            asked = true;
            controls::KXQuery* q = d->KXQuery1();
            for (int i = 0; i < q->cont_field(0)->count(); ++i)
                labels << q->cont_field(0)->itemText(i);
            q->cont_field(0)->setCurrentIndex(q->cont_field(0)->findText(QStringLiteral("无此列")));
            q->cont_comp(0)->setCurrentIndex(0);
            q->CONT_VALUE(0)->setText(QStringLiteral("x"));
            d->Command3_Click();
        }
    });
    QToolButton* query = window->Button(QStringLiteral("cmdQuery"));
    query->click();
    ASSERT_TRUE(asked);
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("无"), QStringLiteral("编码"), QStringLiteral("名称"),
                           QStringLiteral("数字码"), QStringLiteral("拼音码"), QStringLiteral("无此列")}));
    ASSERT_EQ(messages_.size(), 1u);
    // The text after the prefix is not compared, since it may differ between engines.
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r")));
    // The list in force stays, usable: its condition, its rows, its caption.
    EXPECT_EQ(query->text(), QStringLiteral("查询(&R)"));
    EXPECT_TRUE(window->WhereText().isEmpty());
    ASSERT_TRUE(window->RstList());
    EXPECT_EQ(window->RstList()->RecordCount(), 2);
    EXPECT_EQ(cell(4, "Item_type_id"), QStringLiteral("02"));
    // Loads the list again from the window's condition. Had the rejected condition been kept, this
    // would fail a second time and add a message.
    window->CmdOK()->click();
    EXPECT_EQ(g().Rows(), 5);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_P(PackageListTest, TheDotsPathOpensWithoutTickKeepsTheOpenWindowAndChecksTheRight) {
    addPackage(QStringLiteral("01"), QStringLiteral("入职体检"));
    addPackage(QStringLiteral("02"), QStringLiteral("基础体检"));
    // This window comes from the main window and not from open(), so the fixture's window stays
    // null and the test closes this one itself.
    shell::BusinessWindow* opened = main().OpenFromButton(QStringLiteral("Frm_ZdItemSpec"));
    auto* w = qobject_cast<CodeListWindowA*>(opened);
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    w->Form_Load();
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_dict_ItemSpec"))->isChecked());
    w->TxtItemId()->setValue(QStringLiteral("基础"));
    w->CmdOK()->click();
    ASSERT_EQ(w->RstList()->RecordCount(), 1);
    main().SubWindowOf(QStringLiteral("Frm_ZdItemSpec"))->showMinimized();

    // Opened again while open: the same window, its filter text kept, left minimised, still not ticked.
    EXPECT_EQ(main().OpenFromButton(QStringLiteral("Frm_ZdItemSpec")), opened);
    EXPECT_EQ(w->LookupText(), QStringLiteral("基础"));
    EXPECT_EQ(w->RstList()->RecordCount(), 1);
    EXPECT_TRUE(main().SubWindowOf(QStringLiteral("Frm_ZdItemSpec"))->isMinimized());
    EXPECT_FALSE(main().MenuItem(QStringLiteral("med_dict_ItemSpec"))->isChecked());
    EXPECT_TRUE(messages_.empty());

    // Without the right of its menu item the button is refused.
    main().SubWindowOf(QStringLiteral("Frm_ZdItemSpec"))->close();
    // Lets the close run its course, so the next call cannot meet the old window and return it.
    flush();
    // A disabled menu item stands for a missing right, and the button must respect it although the
    // menu is not used.
    main().MenuItem(QStringLiteral("med_dict_ItemSpec"))->setEnabled(false);
    EXPECT_EQ(main().OpenFromButton(QStringLiteral("Frm_ZdItemSpec")), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您没有权限执行!\t\r请与管理员联系!"));
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_ZdItemSpec")), nullptr);
}

// TEST_P bodies run for the parameters their suite is instantiated with; this line supplies the
// engines.
CHECK_ON_ENGINES(PackageListTest);

} // namespace
