// Saving and deleting package lines, on every engine, and the two package windows driven end to end.
#include "packages_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeView.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "dictionaries/ItemSpecLedgerRules.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/grid/FlexGrid.h"
#include "services/InGridEditor.h"
#include "services/ListWindowRules.h"
#include "services/PickerWindow.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace dictionaries;
using Line = ItemSpecLedgerRules::MarkedLine;

namespace {

// A line's fee item deleted since the pick, told as the line shows it and in this window's words: another
// item is picked by typing its code into the line.
const QString kItemGone =
    QStringLiteral("收费项目“肝功能（10000003）”已被删除或改了编码，未能保存！\n请在这一行的“输入编码”中输入"
                   "另一个项目的编码并回车，选定项目后再保存。");

using dicttest::flush;

// The table of package lines, counted before and after a save or delete to see whether rows came
// or went.
const QString kLines = QStringLiteral("fz_pb_itemSpec_ledger");

// Fixture for tests that save through the rules directly and for tests that drive the windows.
// Package 01 starts with two lines, priced 5 and 18, and package 02 with none. A second connection
// can play another workstation.
class PackageLinesTest : public packagestest::PackageWindowTest {
protected:
    void SetUp() override {
        PackageWindowTest::SetUp();
        // Package 01 and the items 10000001 to 10000003 are used throughout without being added in
        // this class; they come from the set-up calls made up to here.
        addEntryItems();
        addPackage(QStringLiteral("02"), QStringLiteral("基础体检"), 100);
        // The fixed creation time lets a test prove that changing a line leaves its creation stamp
        // alone.
        addLine(QStringLiteral("01"), QStringLiteral("10000001"), 5, QStringLiteral("2026-01-05 09:00:00"));
        addLine(QStringLiteral("01"), QStringLiteral("10000002"), 18, QStringLiteral("2026-01-05 09:00:00"));
    }
    void TearDown() override {
        // The order matters: windows close first, their deferred deletions run, then the second
        // connection goes, and the database is cleared last. The last call names `PackageDbTest`
        // directly because the main window has been closed here already.
        closeMain();
        dicttest::flush();
        other_.reset();
        PackageDbTest::TearDown();
    }
    // Another workstation's connection to the same database.
    db::Connection* otherConnection() {
        // Connected on first use and then reused, so tests without a second workstation do not
        // open one.
        if (!other_) other_ = serverDb_->connect();
        return other_.get();
    }
    // The lines as the window reads them, narrowed to one package.
    std::unique_ptr<db::Recordset> lines(const QString& spec) {
        // Uses the same list configuration as the window, reads the lines and then filters them to
        // the package. The recordset keeps the values of this moment, which the tests about
        // changes by another workstation rely on.
        services::ListWindowRules rules(server(), ItemSpecLedgerRules::Config());
        auto rs = rules.OpenList({});
        rs->SetFilter(rules.ListFilter(spec, {}));
        return rs;
    }
    // Passes the application's transaction level along. The tests expect it to be 0 again after a
    // save, whether that save succeeded or failed.
    void save(db::Recordset& rs, const QList<Line>& rows, const QString& spec = QStringLiteral("01")) {
        ItemSpecLedgerRules::Save(server(), rs, rows, spec, {QString::fromLatin1(kUser)},
                                  shell::App().TransLevel);
    }
    // The pointer must not be used after this call; tests that go on open a new window and take
    // the new pointer.
    static void closeWindow(QWidget* w) {
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
        flush();
    }
    static QString cell(grid::FlexGrid& g, int row, const char* key) {
        return g.TextMatrix(row, g.ColIndex(QLatin1String(key)));
    }
    // Types into the cell as a user does: the cursor there opens the editor (a click for a column the
    // cursor is on already), the text changes and Enter closes it.
    static void type(services::ListWindow* w, int row, const char* key, const QString& text) {
        // An editor still open on another cell is ended first, so that moving the cursor starts a
        // fresh one.
        grid::FlexGrid& g = *w->GridData();
        if (g.IsEditing()) g.FinishEditing(true);
        g.SetRow(row);
        g.SetCol(g.ColIndex(QLatin1String(key)));
        if (!g.IsEditing()) w->Editor()->GridEditCellBegin();
        // An ASSERT in a helper leaves just the helper. The test itself continues, with the
        // failure recorded.
        ASSERT_TRUE(g.IsEditing()) << key;
        g.SetEditText(text);
        g.FinishEditing();
    }

    // Null until `otherConnection()` is called. The fixture owns it so that `TearDown` can drop it
    // before the database goes.
    std::unique_ptr<db::Connection> other_;
};

// Saves four rows one after another in the same database and checks both the values and the stamps
// of what was written.
TEST_P(PackageLinesTest, SaveWritesNewAndChangedLinesAsTheRulesSay) {
    // The key is fetched up front because it is looked up by item code, and the last case changes
    // that code.
    const QString key1 = lineKey(QStringLiteral("01"), QStringLiteral("10000001")).toString();
    // The fee items the cut codes name.
    for (const char* code : {"ABCDEFGHIJKL", "100000010000"})
        server().Execute(QStringLiteral("INSERT INTO fz_pb_itemmain (item_id, item_name) VALUES (?, ?)"),
                         {QString::fromLatin1(code), QString::fromLatin1(code)});
    struct Case {
        const char* what;
        // The values are key, item code, item name and price as text. An empty key makes the row a
        // new line; a filled one changes the stored line with that key.
        Line row;
        // Codes are cut to 12 characters: "ABCDEFGHIJKLMNOP" lands as "ABCDEFGHIJKL" and
        // "1000000100000X" as "100000010000". Both need a fee item of that code, because a save is
        // refused for an item that does not exist.
        const char* item; // where the line lands; empty: nothing stored
        // An empty price is stored as 0, and "7元" as its leading number 7.
        double price;
    } cases[] = {
        {"new line",
         {{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("55.5")},
         "10000003",
         55.5},
        {"new line without an item name",
         {{}, QStringLiteral("10000009"), QStringLiteral("  "), QStringLiteral("5")},
         "",
         0},
        {"new line, code cut to 12, empty price",
         {{}, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("长码"), {}},
         "ABCDEFGHIJKL",
         0},
        {"stored line, code cut to 12, price with a unit",
         {key1, QStringLiteral("1000000100000X"), QStringLiteral("血压"), QStringLiteral("7元")},
         "100000010000",
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, since lines stored by earlier cases remain.
        const int before = count(kLines);
        auto rs = lines(QStringLiteral("01"));
        save(*rs, {c.row});
        EXPECT_EQ(shell::App().TransLevel, 0);
        // A row whose item name is blank is passed over silently: no error is raised and the
        // number of lines stays the same.
        if (*c.item == 0) {
            EXPECT_EQ(count(kLines), before);
            continue;
        }
        const QString item = QLatin1String(c.item);
        EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("01"), item, QStringLiteral("retail_price")).toDouble(),
                         c.price);
        EXPECT_EQ(lineValue(QStringLiteral("01"), item, QStringLiteral("Up_oper")).toString(),
                  QString::fromLatin1(kUser));
        // The change stamp must come from the database server's clock and not from the row that
        // was passed in.
        EXPECT_TRUE(
            stampedByServer(lineValue(QStringLiteral("01"), item, QStringLiteral("Up_date")).toString()));
        // The key decides between the two sets of expectations: an insert fills the creation
        // stamp, an update must leave it alone.
        if (c.row.key.isEmpty()) {
            // A new line: of the package in the panel, created now by this user.
            EXPECT_EQ(count(kLines), before + 1);
            EXPECT_EQ(lineValue(QStringLiteral("01"), item, QStringLiteral("Reg_oper")).toString(),
                      QString::fromLatin1(kUser));
            EXPECT_TRUE(stampedByServer(
                lineValue(QStringLiteral("01"), item, QStringLiteral("Reg_date")).toString()));
        } else {
            // A stored line keeps who created it and when.
            EXPECT_EQ(count(kLines), before);
            EXPECT_EQ(lineValue(QStringLiteral("01"), item, QStringLiteral("Reg_oper")).toString(),
                      QStringLiteral("1001"));
            EXPECT_EQ(lineValue(QStringLiteral("01"), item, QStringLiteral("Reg_date")).toString(),
                      QStringLiteral("2026-01-05 09:00:00"));
        }
    }
}

// In most cases one row could be written before another fails, or the database has moved on since
// the list was read. After the refusal nothing of the save may remain.
TEST_P(PackageLinesTest, SavesThatMustFailRollBackEverything) {
    const QString key1 = lineKey(QStringLiteral("01"), QStringLiteral("10000001")).toString();
    // Taken before the cases run, as one of them deletes this line and another moves its package
    // to a new code.
    const QString key2 = lineKey(QStringLiteral("01"), QStringLiteral("10000002")).toString();
    struct Case {
        const char* what;
        QString spec;
        // Runs between reading the lines and saving them, so the save works from a list that is
        // out of date. Empty where no other workstation takes part.
        std::function<void()> meanwhile; // another workstation
        QList<Line> rows;
        // Left empty where the test asks for a failure but not for its wording.
        QString message = {}; // what the refusal says, where it speaks to the user
    } cases[] = {
        {"a new line without a package",
         {},
         {},
         {{key1, QStringLiteral("10000001"), QStringLiteral("血压"), QStringLiteral("6")},
          {{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("60")}}},
        {"an item twice in one package",
         QStringLiteral("01"),
         {},
         {{key1, QStringLiteral("10000001"), QStringLiteral("血压"), QStringLiteral("6")},
          {{}, QStringLiteral("10000002"), QStringLiteral("血常规"), QStringLiteral("60")}}},
        {"a line deleted meanwhile",
         QStringLiteral("01"),
         [&] {
             // The new line stands before the deleted one in the rows to save, so an insert made
             // ahead of the failure would have to be undone.
             otherConnection()->Execute(QStringLiteral("DELETE FROM fz_pb_itemSpec_ledger WHERE UserId = ?"),
                                        {key2});
         },
         {{{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("60")},
          {key2, QStringLiteral("10000002"), QStringLiteral("血常规"), QStringLiteral("19")}}},
        {"a price changed meanwhile",
         QStringLiteral("01"),
         [&] {
             // The list was read with price 5 and the stored price is now 4. Saving 6 must fail
             // rather than overwrite the other workstation's change.
             otherConnection()->Execute(
                 QStringLiteral("UPDATE fz_pb_itemSpec_ledger SET retail_price = 4 WHERE UserId = ?"),
                 {key1});
         },
         {{{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("60")},
          {key1, QStringLiteral("10000001"), QStringLiteral("血压"), QStringLiteral("6")}}},
        {"a fee item deleted after the picker listed it",
         QStringLiteral("01"),
         [&] {
             // Item 10000003 stays deleted for the remaining cases, because nothing restores it
             // between them.
             otherConnection()->Execute(QStringLiteral("DELETE FROM fz_pb_itemmain WHERE item_id = ?"),
                                        {QStringLiteral("10000003")});
         },
         {{{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("60")}},
         kItemGone},
        {"a new line for a package deleted meanwhile",
         QStringLiteral("02"),
         [&] {
             // The item of the new line is gone as well since the case before, yet the expected
             // message speaks of the package. The package is therefore checked ahead of the item.
             otherConnection()->Execute(QStringLiteral("DELETE FROM fz_pb_itemSpec WHERE Item_type_id = ?"),
                                        {QStringLiteral("02")});
         },
         {{{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("60")}},
         QStringLiteral("体检套餐“02”已被删除或改了编码，请在左边重新选择套餐。")},
        {"a new line for a package whose code changed meanwhile",
         QStringLiteral("01"),
         [&] {
             // New code first, then the old one, which suits the placeholders of both statements.
             // This case has to be the last one: from here on package 01 and its lines carry code
             // 09.
             const QVariantList codes{QStringLiteral("09"), QStringLiteral("01")};
             otherConnection()->Execute(
                 QStringLiteral("UPDATE fz_pb_itemSpec SET Item_type_id = ? WHERE Item_type_id = ?"), codes);
             otherConnection()->Execute(
                 QStringLiteral("UPDATE fz_pb_itemSpec_ledger SET Spec_id = ? WHERE Spec_id = ?"), codes);
         },
         {{{}, QStringLiteral("10000003"), QStringLiteral("肝功能"), QStringLiteral("60")}},
         QStringLiteral("体检套餐“01”已被删除或改了编码，请在左边重新选择套餐。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = lines(QStringLiteral("01"));
        // Read before the save, while the line can still be found under package 01.
        const QVariant price1 =
            lineValue(QStringLiteral("01"), QStringLiteral("10000001"), QStringLiteral("retail_price"));
        const int before = count(kLines);
        if (c.meanwhile) c.meanwhile();
        // The comparison after the rollback uses the count left by the other workstation. In the
        // case that deletes a line this is one less than before.
        const int after = count(kLines);
        try {
            save(*rs, c.rows, c.spec);
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            // Where a wording is expected it must match in full, not just occur in the message.
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.Description, c.message);
            }
        } catch (...) {
            // An exception of another type is accepted only for the cases that do not expect a
            // message for the user.
            EXPECT_TRUE(c.message.isEmpty());
        }
        EXPECT_EQ(shell::App().TransLevel, 0);
        EXPECT_EQ(count(kLines), after);
        // The recordset must not be left with a half-made edit, or a later attempt on it would
        // start from the failed values.
        EXPECT_FALSE(rs->EditPending());
        // With no other workstation involved the first line must still have its old price. Those
        // cases try to set it to 6 just before the row that fails.
        if (!c.meanwhile) {
            EXPECT_EQ(
                lineValue(QStringLiteral("01"), QStringLiteral("10000001"), QStringLiteral("retail_price")),
                price1);
        }
        // Looks for lines with an empty package code, which a new line saved without a package
        // would leave behind.
        EXPECT_TRUE(lineItems(QString()).isEmpty());
        (void)before;
    }
}

// A package line's price and a package's own list price are held to their NUMERIC(18, 4) columns the same on
// both engines and are never below zero, typed or picked: rounded to four places where they fit, refused
// naming the line or the package where they do not, and nothing is written.
TEST_P(PackageLinesTest, PricesAreHeldToTheirColumnsAndNeverBelowZero) {
    // The shared end of the message for amounts that are too large; the quoted input and the name
    // of the line or package go in front of it.
    const QString beyond =
        QStringLiteral("太大，超出了能存放的范围（最大 99999999999.9999）！\n\r请输入不大于 "
                       "99999999999.9999 的数。");
    const struct {
        // Rounding to four places turns 0.123456 into 0.1235 and .00001 into 0, and both are
        // stored. "inf" must be refused as not being a number, although number parsers often
        // accept it. "abc" has no leading number and is refused, unlike "7元" in the test above.
        const char* typed;
        QString refused; // after the name of the line or package; empty: stored
        double stored = 0;
    } cases[] = {
        {"1e99", QStringLiteral("“1e99”") + beyond},
        {"1e300", QStringLiteral("“1e300”") + beyond},
        {"0.123456", {}, 0.1235},
        {".00001", {}, 0},
        {"-30", QStringLiteral("小于零（-30）！\n\r请输入不小于零的数。")},
        {"abc", QStringLiteral("“abc”不是数字！\n\r请输入数字，如 30 或 12.5。")},
        {"inf", QStringLiteral("“inf”不是数字！\n\r请输入数字，如 30 或 12.5。")},
    };
    const QString key1 = lineKey(QStringLiteral("01"), QStringLiteral("10000001")).toString();
    const QString package = packageKey(QStringLiteral("01")).toString();
    const CodeListRules packages(server(), ItemSpecConfig());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        // Built anew for each typed text. The functions capture by reference and are called within
        // the same pass of the loop.
        const struct {
            const char* path;
            QString name; // in the refusal
            std::function<void()> write;
            std::function<QVariant()> stored;
            // The value the row has at the start of a case, and must still have after a refusal.
            double before;
        } paths[] = {
            {"a package line", QStringLiteral("第1行“血压”的套餐价格"),
             [&] {
                 // The lines are read again for each write, so the save compares with the restored
                 // price and not with that of an earlier case.
                 auto rs = lines(QStringLiteral("01"));
                 // The last value, 1, is the line number that the refusal names as 第1行.
                 save(*rs, {{key1, QStringLiteral("10000001"), QStringLiteral("血压"), typed, 1}});
             },
             [&] {
                 return lineValue(QStringLiteral("01"), QStringLiteral("10000001"),
                                  QStringLiteral("retail_price"));
             },
             5},
            {"a package", QStringLiteral("体检套餐“01”的套餐定价"),
             [&] {
                 auto rs = packages.OpenList({});
                 // The cells are code, name, two empty ones and the price, so the typed text
                 // reaches the package's own price by way of the general list rules.
                 packages.SaveMarkedRows(
                     *rs, {{package, {QStringLiteral("01"), QStringLiteral("入职体检"), {}, {}, typed}}},
                     {12, 50, 20, 50, 12}, {QString::fromLatin1(kUser), QString::fromUtf8(kUserName)},
                     shell::App().TransLevel);
             },
             [&] { return packageValue(QStringLiteral("01"), QStringLiteral("Item_money")); }, 150},
        };
        for (const auto& p : paths) {
            SCOPED_TRACE(p.path);
            QString refused;
            // `refused` stays empty when the write succeeds, so one string comparison covers both
            // outcomes.
            try {
                p.write();
            } catch (const db::Error& e) {
                refused = e.Description;
            }
            EXPECT_EQ(shell::App().TransLevel, 0);
            if (c.refused.isEmpty()) {
                // An unexpected refusal shows its wording here instead of just a wrong stored
                // value.
                EXPECT_EQ(refused, QString());
                // Read back as stored: exactly the rounded value, not the typed one.
                EXPECT_EQ(p.stored().toDouble(), c.stored);
            } else {
                EXPECT_EQ(refused, p.name + c.refused);
                EXPECT_EQ(p.stored().toDouble(), p.before);
            }
        }
        // Puts both rows back by key, so the next text again starts from 5 and 150.
        server().Execute(QStringLiteral("UPDATE fz_pb_itemSpec_ledger SET retail_price = 5 WHERE UserId = ?"),
                         {key1});
        server().Execute(QStringLiteral("UPDATE fz_pb_itemSpec SET Item_money = 150 WHERE UserId = ?"),
                         {package});
    }
}

TEST_P(PackageLinesTest, DeletingLinesIsAllOrNothing) {
    // The same item goes into both packages, which shows that deleting it from 01 leaves the line
    // in 02.
    addLine(QStringLiteral("01"), QStringLiteral("10000003"), 60);
    addLine(QStringLiteral("02"), QStringLiteral("10000003"), 60);
    services::ListWindowRules rules(server(), ItemSpecLedgerRules::Config());
    // The foreign key makes the database itself refuse to delete the one line that is referenced.
    // It is the third record of the list, so the two before it can already be deleted when the
    // refusal comes.
    server().Execute(
        QStringLiteral("CREATE TABLE test_uses_line (k INTEGER REFERENCES fz_pb_itemSpec_ledger (UserId))"));
    server().Execute(QStringLiteral("INSERT INTO test_uses_line (k) VALUES (?)"),
                     {lineKey(QStringLiteral("01"), QStringLiteral("10000003"))});
    auto rs = lines(QStringLiteral("01"));
    ASSERT_EQ(rs->RecordCount(), 3);
    // The numbers are record positions in the filtered list, counted from 1. Any exception will
    // do, since the wording comes from the database engine.
    EXPECT_ANY_THROW(rules.DeleteRecords(*rs, {1, 2, 3}, shell::App().TransLevel));
    EXPECT_EQ(shell::App().TransLevel, 0);
    // Two lines from the fixture and two added here: the deletions made before the failure were
    // taken back.
    EXPECT_EQ(count(kLines), 4);
    server().Execute(QStringLiteral("DELETE FROM test_uses_line"));
    // The same recordset is used again on purpose. It still has to hold its three records after
    // the failed attempt.
    rules.DeleteRecords(*rs, {1, 2, 3}, shell::App().TransLevel);
    EXPECT_TRUE(lineItems(QStringLiteral("01")).isEmpty());
    EXPECT_EQ(lineItems(QStringLiteral("02")), QStringList{QStringLiteral("10000003")});
    EXPECT_EQ(shell::App().TransLevel, 0);
}

TEST_P(PackageLinesTest, WithoutAPackageTheSaveIsRefusedAndTheEditStays) {
    auto* w = open<Frm_ZdItemSpec_ledger>("med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger");
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    w->cmdAdd_Click();
    const int row = g.Row();
    // Fills the row by hand as a pick would. The "-" in column 0 is what marks the row for saving.
    g.SetTextMatrix(row, g.ColIndex(QStringLiteral("item_id")), QStringLiteral("10000003"));
    g.SetTextMatrix(row, g.ColIndex(QStringLiteral("item_name")), QStringLiteral("肝功能"));
    g.SetTextMatrix(row, 0, QStringLiteral("-"));
    w->cmdUpdate_Click();
    // An ASSERT, because the checks below read the first message.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")));
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("选择套餐"))) << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].title, QStringLiteral("体检套餐组合项目设置"));
    // The window stays in adding mode with the save button shown and the row still marked, so the
    // user's input is not lost.
    EXPECT_TRUE(w->AddFlag());
    EXPECT_FALSE(w->Button(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_EQ(g.TextMatrix(row, 0), QStringLiteral("-"));
    EXPECT_EQ(cell(g, row, "item_name"), QStringLiteral("肝功能"));
    EXPECT_EQ(count(kLines), 2);
    EXPECT_EQ(shell::App().TransLevel, 0);
}

// A package or a fee item another desk deleted after the window read them: the save is refused in the
// user's words alone, nothing is stored and the edit stays, to pick again.
TEST_P(PackageLinesTest, APickAnotherDeskDeletedIsToldAloneAndTheEditStays) {
    const struct {
        const char* what;
        // Run after the window has read the package and the item, so the window still believes
        // that both exist.
        const char* meanwhile;
        QString told;
    } cases[] = {
        {"the fee item", "DELETE FROM fz_pb_itemmain WHERE item_id = '10000003'", kItemGone},
        {"the package", "DELETE FROM fz_pb_itemSpec WHERE Item_type_id = '01'",
         QStringLiteral("体检套餐“入职体检（01）”已被删除或改了编码，请在左边重新选择套餐。")},
    };
    auto* w = open<Frm_ZdItemSpec_ledger>("med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger");
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    w->TreItem()->SelectedItem(QStringLiteral("01"));
    w->TreItem_NodeClick();
    // The cases share one window and one database. The deleted item stays missing in the second
    // round, yet only the package is told, because it is checked first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->cmdAdd_Click();
        const int row = g.Row();
        g.SetTextMatrix(row, g.ColIndex(QStringLiteral("item_id")), QStringLiteral("10000003"));
        g.SetTextMatrix(row, g.ColIndex(QStringLiteral("item_name")), QStringLiteral("肝功能"));
        g.SetTextMatrix(row, 0, QStringLiteral("-"));
        const int before = count(kLines);
        server().Execute(QString::fromUtf8(c.meanwhile));
        // Cleared so that the count below covers this save alone.
        messages_.clear();
        w->cmdUpdate_Click();
        ASSERT_EQ(messages_.size(), 1u);
        // Compared in full: the general heading 存储失败 from the test above must not stand in front.
        // The package is told here with its name and code, while the rules called directly told
        // the code alone.
        EXPECT_EQ(messages_[0].text, c.told);
        EXPECT_TRUE(w->AddFlag());
        EXPECT_EQ(g.TextMatrix(row, 0), QStringLiteral("-"));
        EXPECT_EQ(count(kLines), before);
        EXPECT_EQ(shell::App().TransLevel, 0);
        // Leaves adding mode and drops the unsaved row, so the next round can start adding afresh.
        w->cmdCancel_Click();
    }
}

TEST_P(PackageLinesTest, AddAPackageThenPickItsItemsSaveAndReopen) {
    // 体检套餐字典: a new package with its price.
    auto* list = open<CodeListWindowA>("med_dict_ItemSpec", "Frm_ZdItemSpec");
    ASSERT_NE(list, nullptr);
    list->Form_Load();
    list->Button(QStringLiteral("cmdAdd"))->click();
    grid::FlexGrid& lg = *list->GridData();
    // Remembered because the loop sets the cursor again for each column and must come back to this
    // row.
    const int added = lg.Row();
    for (const auto& [key, text] :
         {std::pair{"Item_type_id", "05"}, {"Item_type", "职业体检"}, {"Item_money", "300"}}) {
        lg.SetRow(added);
        lg.SetCol(lg.ColIndex(QLatin1String(key)));
        // If the cursor is on the column already, moving it there does not open the editor, so a
        // click does.
        if (!lg.IsEditing()) list->Editor()->Click();
        ASSERT_TRUE(lg.IsEditing()) << key;
        lg.SetEditText(QString::fromUtf8(text));
        lg.FinishEditing(false);
    }
    list->Button(QStringLiteral("cmdUpdate"))->click();
    EXPECT_TRUE(messages_.empty());
    EXPECT_DOUBLE_EQ(packageValue(QStringLiteral("05"), QStringLiteral("Item_money")).toDouble(), 300);
    closeWindow(list);
    list = open<CodeListWindowA>("med_dict_ItemSpec", "Frm_ZdItemSpec");
    list->Form_Load();
    // The packages are listed by code: 01 in row 3, 02 in row 4 and the new 05 in row 5.
    EXPECT_EQ(cell(*list->GridData(), 5, "Item_type"), QStringLiteral("职业体检"));
    closeWindow(list);

    // 体检套餐组合项目设置: choose it, add a line, type a code and Enter, pick, change the price, save.
    auto* w = open<Frm_ZdItemSpec_ledger>("med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger");
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    w->TreItem()->SelectedItem(QStringLiteral("05"));
    w->TreItem_NodeClick();
    EXPECT_EQ(w->Txt_A_id()->text(), QStringLiteral("05"));
    w->cmdAdd_Click();
    const int row = g.Row();
    g.SetCol(g.ColIndex(QStringLiteral("input_Item")));
    if (!g.IsEditing()) w->Editor()->GridEditCellBegin();
    ASSERT_TRUE(g.IsEditing());
    QString offered;
    // Enter below opens the modal picker and waits for it, so the pick has to be set up first.
    // `offered` is captured by reference and is still alive, because the key press returns after
    // the pick.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&offered, timer] {
        services::PickerWindow* p = Frm_itemZDQuery::Loaded();
        // Waits for the picker to be visible; then the timer stops itself so that the pick happens
        // once.
        if (!p || !p->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        // The typed code narrows the picker's list.
        grid::FlexGrid& pg = *p->GridData();
        // Row 3 is the first data row. Finding the GGN item there shows that the typed text
        // reached the picker as its filter.
        offered = pg.TextMatrix(3, pg.ColIndex(QStringLiteral("Item_Id")));
        pg.SetRow(3);
        p->Pick();
    });
    timer->start(5);
    // Real key events go to the editor widget, so the grid's own handling of Enter is tested and
    // not just the method behind it.
    QTest::keyClicks(g.Editor(), QStringLiteral("GGN"));
    QTest::keyClick(g.Editor(), Qt::Key_Return);
    EXPECT_EQ(offered, QStringLiteral("10000003"));
    // The typed code has also become the window's look-up text.
    EXPECT_EQ(w->SearchText(), QStringLiteral("GGN"));
    EXPECT_EQ(cell(g, row, "item_name"), QStringLiteral("肝功能"));
    EXPECT_EQ(g.TextMatrix(row, 0), QStringLiteral("-"));
    type(w, row, "retail_price", QStringLiteral("45.5"));
    // The package has one line, so the total equals its price, with the blank in the sign place.
    // It has to follow the edit before the save.
    EXPECT_EQ(w->Txt_retail_price()->property("Text").toString(), QStringLiteral(" 45.5"));
    w->cmdUpdate_Click();
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    // A successful save ends adding mode, unlike the refused ones above.
    EXPECT_FALSE(w->AddFlag());
    EXPECT_DOUBLE_EQ(
        lineValue(QStringLiteral("05"), QStringLiteral("10000003"), QStringLiteral("retail_price"))
            .toDouble(),
        45.5);
    closeWindow(w);

    // A new window reads from the database, so the checks below see what was stored and not what
    // the old grid still held.
    w = open<Frm_ZdItemSpec_ledger>("med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger");
    ASSERT_NE(w, nullptr);
    w->TreItem()->SelectedItem(QStringLiteral("05"));
    w->TreItem_NodeClick();
    grid::FlexGrid& g2 = *w->GridData();
    EXPECT_EQ(cell(g2, 3, "item_id"), QStringLiteral("10000003"));
    EXPECT_EQ(shell::LeadingNumber(cell(g2, 3, "retail_price")), 45.5);
    EXPECT_EQ(cell(g2, 3, "Spec_Name"), QStringLiteral("职业体检"));
    // The package's own price of 300 is shown without the sign place, next to a line price of
    // 45.5: the two are kept apart.
    EXPECT_EQ(w->Txt_money()->property("Text").toString(), QStringLiteral("300"));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(PackageLinesTest, DeleteAsksThenRemovesTheSelectedLinesAndThePriceTakesOnlyNumbers) {
    // With this line package 01 fills rows 3 to 5. The line added to package 02 must survive the
    // deletion.
    addLine(QStringLiteral("01"), QStringLiteral("10000003"), 60);
    addLine(QStringLiteral("02"), QStringLiteral("10000003"), 60);
    auto* w = open<Frm_ZdItemSpec_ledger>("med_dict_ItemSpec_ledger", "Frm_ZdItemSpec_ledger");
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    w->TreItem()->SelectedItem(QStringLiteral("01"));
    w->TreItem_NodeClick();

    // The price editor takes digits and one number up to ten million; a minus sign and letters are refused.
    w->cmdEdit_Click();
    g.SetRow(3);
    g.SetCol(g.ColIndex(QStringLiteral("retail_price")));
    if (!g.IsEditing()) w->Editor()->GridEditCellBegin();
    ASSERT_TRUE(g.IsEditing());
    // Starts from an empty editor, so the text below consists of the typed keys alone.
    g.SetEditText(QString());
    // The minus sign and the "a" are dropped key by key, which leaves 12.5.
    QTest::keyClicks(g.Editor(), QStringLiteral("-1a2.5"));
    EXPECT_EQ(g.EditText(), QStringLiteral("12.5"));
    g.SetEditText(QStringLiteral("9999999"));
    // The cursor goes behind the seventh digit, so the next 9 would make 99999999, above ten
    // million.
    g.Editor()->setCursorPosition(7);
    QTest::keyClicks(g.Editor(), QStringLiteral("9"));
    // The key is dropped and the text kept, nothing selected for the next key to replace.
    EXPECT_EQ(g.EditText(), QStringLiteral("9999999"));
    EXPECT_EQ(g.Editor()->selectedText(), QString());
    // The editor is closed and the edit cancelled, so the deletion below starts with the stored
    // lines and no pending change.
    g.FinishEditing(true);
    w->cmdCancel_Click();

    // Clears the selection on the data rows first, because the delete takes whatever is selected,
    // including rows left over from earlier cursor moves.
    auto select = [&](std::initializer_list<int> rows) {
        for (int r = 3; r < g.Rows(); ++r)
            g.SetIsSelected(r, false);
        for (int r : rows)
            g.SetIsSelected(r, true);
    };
    // The first and the third line, not next to each other, so a delete that took the whole range
    // would also remove 10000002 in row 4.
    select({3, 5});
    // With No as the answer the question appears and the lines stay. The selection stays too, as
    // the second attempt uses it without selecting again.
    answer_ = ui::AnswerNo;
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(count(kLines), 4);
    answer_ = ui::AnswerYes;
    w->cmdDelete_Click();
    // The second question is the only new message; a successful delete reports nothing further.
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(lineItems(QStringLiteral("01")), QStringList{QStringLiteral("10000002")});
    EXPECT_EQ(lineItems(QStringLiteral("02")), QStringList{QStringLiteral("10000003")});
    // The remaining item 10000002 costs 10, so the totals were computed again after the deletion.
    EXPECT_EQ(w->Txt_buy_price()->text(), QStringLiteral(" 10"));
    EXPECT_EQ(shell::App().TransLevel, 0);
}

// Instantiates the suite for the engines, without which the `TEST_P` bodies above would not run.
CHECK_ON_ENGINES(PackageLinesTest);

} // namespace
