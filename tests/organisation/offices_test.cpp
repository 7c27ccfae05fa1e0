// The department window: its list, numbering and save on every engine, and the window offscreen.
#include "../dictionaries/DictionaryWindowTest.h"
#include "../dictionaries/TreePanelSave.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/KXTreeView.h"
#include "dictionaries/TreePanelRules.h"
#include "organisation/Frm_ManageOffice.h"
#include "organisation/Frm_ManageOfficeClass.h"
#include "organisation/OfficeConfig.h"
#include "organisation/RegisterWindows.h"
#include "organisation/UserConfig.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace dictionaries;
using namespace organisation;
using dicttest::cellOf;
using dicttest::columnShown;
using shell::App;
using Row = TreePanelRules::MarkedRow;

namespace {

// Areas 1 > 10002 > 100020001 and 10003, a department in each of 10002 and 100020001, the counter at 4.
class OfficeTest : public dicttest::DictionaryWindowTest {
protected:
    // The base set-up comes first because the inserts need its connection, and openList comes last
    // because it reads what has been stored by then. A case that adds rows afterwards calls
    // openList again to see them.
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        organisation::RegisterWindows(shell::WindowManager::Instance());
        App().SysManName = QStringLiteral("管理员");
        App().ServerDate = QStringLiteral("2026-01-05");
        App().ServerDateTime = QStringLiteral("2026-01-05 10:00:00");
        area(QStringLiteral("10002"), QStringLiteral("01-体检部"), QStringLiteral("1"));
        // An area's code begins with its parent's code: 100020001 lies under 10002. The list and
        // its filter depend on this, as they pick a subtree by prefix.
        area(QStringLiteral("100020001"), QStringLiteral("一楼"), QStringLiteral("10002"));
        area(QStringLiteral("10003"), QStringLiteral("行政部"), QStringLiteral("1"));
        office(QStringLiteral("10000001"), QStringLiteral("内科"), QStringLiteral("10002"),
               QStringLiteral("NK"));
        office(QStringLiteral("10000002"), QStringLiteral("眼科"), QStringLiteral("100020001"),
               QStringLiteral("YK"));
        // The counter holds the last number used, so the next department gets 5, that is 10000005,
        // clear of the two codes stored above.
        cn().Execute(QStringLiteral("UPDATE fz_pb_Office_Max_Id SET Max_id = 4"));
        config_ = ManageOfficeConfig();
        openList();
    }
    void TearDown() override {
        SetAreaEditor(OpenAreaEditor);
        DictionaryWindowTest::TearDown();
    }
    void area(const QString& code, const QString& name, const QString& parent) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office_sort (office_sort_id, office_sort_name, "
                                    "office_sort_top_id, py, wb, remark) VALUES (?, ?, ?, '', '', '')"),
                     {code, name, parent});
    }
    // The initials go into both py and input_id. Inside this method the parameter area hides the
    // helper of the same name.
    void office(const QString& code, const QString& name, const QString& area, const QString& py) {
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                                    "input_id) VALUES (?, ?, ?, ?, ?)"),
                     {code, name, area, py, py});
    }
    // The statement comes from the same configuration the window uses. It selects from a view, so
    // the base table and the key column are handed over beside it. Assigning a new recordset
    // releases the previous one.
    void openList(const db::Condition& condition = {}) {
        const ListStatement s = MakeListStatement(config_, condition, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    // The count is checked along with Eof, so an empty list gives an empty result. The recordset
    // is left behind its last row, and callers that need a current row must move it themselves.
    QStringList listed() {
        QStringList out;
        for (list_->MoveFirst(); list_->RecordCount() > 0 && !list_->Eof(); list_->MoveNext())
            out << list_->Text(QStringLiteral("office_id"));
        return out;
    }
    // UserId identifies a stored row when it is saved or deleted. The department code can't serve
    // for that, since a save may change it or clear it.
    QString key(const QString& code) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM fz_pb_office WHERE office_id = ?"), {code})
            .toString();
    }
    QString field(const QString& code, const char* column) {
        return cn()
            .Scalar(
                QStringLiteral("SELECT %1 FROM fz_pb_office WHERE office_id = ?").arg(QLatin1String(column)),
                {code})
            .toString();
    }
    int counter() { return cn().Scalar(QStringLiteral("SELECT Max_id FROM fz_pb_Office_Max_Id")).toInt(); }
    int offices() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_office")).toInt(); }
    // An empty key stands for a new row and a filled one for a stored row. Column names are
    // lowered to match the way the save looks the cells up.
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells) {
        Row r;
        r.key = key;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    // Saves without a window. The area given is the one selected in the tree and applies to new
    // rows that name none. The returned clock span lets a case check the stored UserDate without
    // knowing the exact second.
    testdb::ClockSpan save(const QList<Row>& rows, const QString& area = QStringLiteral("10003")) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, area,
                                       {QStringLiteral("6385"), QStringLiteral("管理员")}, level_);
    }
    Frm_ManageOffice* open() {
        return DictionaryWindowTest::open<Frm_ManageOffice>(QStringLiteral("med_set_ManageOffice"),
                                                            QStringLiteral("Frm_ManageOffice"));
    }

    TreePanelConfig config_;
    std::unique_ptr<db::Recordset> list_;
    // Transaction level handed to the save and delete rules; it is expected to be 0 again even
    // after a save that failed.
    quint8 level_ = 0;
};

// A plain TEST: it looks at the configuration alone, needs no database and so runs once, not per
// engine.
TEST(OfficeList, QueryFieldsQuickListAndPhrases) {
    const TreePanelConfig c = ManageOfficeConfig();
    QStringList fields;
    // Label, column and type are joined into one text per field, so a change in any of them or in
    // their order shows in a single comparison.
    for (const QueryField& f : c.queryFields)
        fields << f.label + u':' + f.name + u':' + f.type;
    // After the dialog's own "无".
    EXPECT_EQ(fields, (QStringList{QStringLiteral("编码:office_id:C"), QStringLiteral("名称:office_name:C"),
                                   QStringLiteral("数字码:input_id:C"), QStringLiteral("拼音码:PY:C"),
                                   QStringLiteral("创建时间:UserDate:D"),
                                   QStringLiteral("操作员:UserManageName:C")}));
    EXPECT_EQ(c.quickSql, QStringLiteral("SELECT office_name, office_id, input_id, py FROM fz_pb_office"));
    // Four widths for the four columns of the quick list, in the order of its select.
    EXPECT_EQ(c.quickWidths, QStringLiteral("3500;800;800;1400;"));
    EXPECT_EQ(c.quickMaxLength, 12);
    EXPECT_EQ(c.printTitle, QStringLiteral("科室管理字典"));
    EXPECT_EQ(c.cancelFailed, QStringLiteral("失败！"));
    // A taken code says what to do, without the engine's text.
    EXPECT_EQ(c.uniqueFailed,
              QStringLiteral("存储失败！科室编码应唯一.\n\r请把重复的科室编码改成未用过的编码，再保存。"));
    EXPECT_FALSE(c.hasPanel);
    EXPECT_TRUE(c.overlayColumns.isEmpty());
}

TEST_P(OfficeTest, TheListKeepsToAreasUnderOneAndAddsTheConditionInParentheses) {
    // Neither department belongs under area 1: one is given no area, the other lies in area 2.
    // Both are stored, yet neither may appear in the list.
    office(QStringLiteral("20000001"), QStringLiteral("无区"), QString(), QStringLiteral("WQ"));
    office(QStringLiteral("20000002"), QStringLiteral("别处"), QStringLiteral("2"), QStringLiteral("BC"));
    openList();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002")}));
    db::Condition byName;
    byName.sql = QStringLiteral("office_name = ? OR office_name = ?");
    // The condition also names 别处 from area 2. Without parentheses the OR would bind looser than
    // the AND before it, and that department would slip past the area limit.
    byName.values = {QStringLiteral("眼科"), QStringLiteral("别处")};
    const ListStatement s = MakeListStatement(config_, byName, cn().dialect());
    EXPECT_TRUE(s.sql.startsWith(QStringLiteral("SELECT DISTINCT UserId, office_id")));
    EXPECT_TRUE(s.sql.contains(QStringLiteral(" FROM fz_pb_view_office_sort WHERE office_sort_id LIKE ?")));
    EXPECT_TRUE(s.sql.contains(QStringLiteral(" AND (office_name = ? OR office_name = ?)")));
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral(" ORDER BY office_sort_id, office_id")));
    // The area pattern is the first value because its placeholder comes first in the statement;
    // the values of the condition follow.
    EXPECT_EQ(s.values.first().toString(), QStringLiteral("1%"));
    openList(byName);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("10000002")});
    // The tree's area narrows to its subtree.
    openList();
    // The filter works on the open recordset, without a new statement. 10000001 drops out because
    // its area 10002 is above the chosen 100020001, not below it.
    list_->SetFilter(MakeListFilter(config_, QStringLiteral("100020001"), QString()));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("10000002")});
}

TEST_P(OfficeTest, NewDepartmentsAreNumberedFromTheCounterInGridOrder) {
    // A code of blanks counts as empty and gets a number. The second row has a blank name, so it
    // is skipped and uses up no number: the first row gets 5 and the third gets 6.
    save({row(QString(), {{"office_id", QStringLiteral("  ")}, {"office_name", QStringLiteral("外科")}}),
          row(QString(), {{"office_id", QString()}, {"office_name", QStringLiteral("  ")}}), // skipped
          row(QString(), {{"office_id", QString()}, {"office_name", QStringLiteral("检验科")}})});
    EXPECT_EQ(field(QStringLiteral("10000005"), "office_name"), QStringLiteral("外科"));
    EXPECT_EQ(field(QStringLiteral("10000006"), "office_name"), QStringLiteral("检验科"));
    EXPECT_EQ(counter(), 6);
    EXPECT_EQ(offices(), 4);
    // A counter of eight digits is written whole.
    cn().Execute(QStringLiteral("UPDATE fz_pb_Office_Max_Id SET Max_id = 12345677"));
    level_ = 0;
    // 12345677 + 1 is 12345678, and with the leading 1 the code has nine digits. Shorter numbers
    // are filled up to seven digits, as 5 becomes 10000005; a longer one isn't cut.
    EXPECT_EQ(NextOfficeCode(cn()), QStringLiteral("112345678"));
}

TEST_P(OfficeTest, AFailedSaveGivesItsNumbersBackAndARetryWritesEachRowOnce) {
    office(QStringLiteral("1000000"), QStringLiteral("七位"), QStringLiteral("10003"), QStringLiteral("QW"));
    // The order matters. The first row takes number 5, the second fails on its taken code once the
    // blanks are trimmed, and the third would change a stored row. The failure therefore comes
    // after a number has been drawn and before the last row's turn.
    const QList<Row> rows{
        row(QString(), {{"office_id", QString()}, {"office_name", QStringLiteral("外科")}}),
        // A taken code: refused by the unique index.
        row(QString(), {{"office_id", QStringLiteral(" 1000000 ")}, {"office_name", QStringLiteral("重复")}}),
        row(key(QStringLiteral("10000002")), {{"office_name", QStringLiteral("眼科门诊")}}),
    };
    try {
        save(rows);
        // Reaching this line means that the save accepted the duplicate, so the case fails here
        // instead of passing without an exception.
        FAIL() << "a taken code was stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrIntegrity);
    }
    // The counter is back at 4 and there are still three departments, so the number and the first
    // insert were undone together with the rest.
    EXPECT_EQ(counter(), 4);
    EXPECT_EQ(offices(), 3);
    EXPECT_EQ(field(QStringLiteral("10000002"), "office_name"), QStringLiteral("眼科"));
    EXPECT_EQ(level_, 0);
    QList<Row> retry = rows;
    // Only the refused code changes; the other rows go in again exactly as before, as they would
    // when the user corrects one cell and saves once more.
    retry[1].cells.insert(QStringLiteral("office_id"), QStringLiteral("1000009"));
    save(retry);
    EXPECT_EQ(counter(), 5);
    // Three departments plus two new ones make five. The third row changes a stored department and
    // adds none, and the first gets number 5 as if the failed attempt had never happened.
    EXPECT_EQ(offices(), 5);
    EXPECT_EQ(field(QStringLiteral("10000005"), "office_name"), QStringLiteral("外科"));
    EXPECT_EQ(field(QStringLiteral("1000009"), "office_name"), QStringLiteral("重复"));
    EXPECT_EQ(field(QStringLiteral("10000002"), "office_name"), QStringLiteral("眼科门诊"));
}

TEST_P(OfficeTest, NewAndStoredRowsAreCutPerColumn) {
    // One character and 32 more give a code of 33, which is the length the area column of a new
    // row is cut to. With "999" appended below, the cell must be cut back to exactly this area.
    const QString area33 = QStringLiteral("1") + QString(32, u'2');
    area(area33, QStringLiteral("深处"), QStringLiteral("1"));
    const testdb::ClockSpan span = save(
        {row(QString(), {{"office_id", QStringLiteral("  1234567890")},
                         {"office_name", QString(30, u'名')},
                         {"office_sort_id", area33 + QStringLiteral("999")},
                         {"input_id", QStringLiteral("ABCDEFGHIJKLMN")},
                         {"py", QString(30, u'P')}}),
         // No area in the cell: the tree's.
         row(QString(), {{"office_id", QStringLiteral("77'")}, {"office_name", QStringLiteral("口腔'科")}})});
    // The code is trimmed before it is cut: the leading blanks go, then 1234567890 is shortened to
    // the seven characters 1234567. The name goes from 30 characters to 25.
    EXPECT_EQ(field(QStringLiteral("1234567"), "office_name"), QString(25, u'名'));
    EXPECT_EQ(field(QStringLiteral("1234567"), "office_sort_id"), area33);
    // Fourteen characters are cut to 12 here, and the 30 of py to 20 below; each column has its
    // own limit.
    EXPECT_EQ(field(QStringLiteral("1234567"), "input_id"), QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(field(QStringLiteral("1234567"), "py"), QString(20, u'P'));
    EXPECT_EQ(field(QStringLiteral("1234567"), "UserManage"), QStringLiteral("6385"));
    EXPECT_EQ(field(QStringLiteral("1234567"), "UserManageName"), QStringLiteral("管理员"));
    EXPECT_TRUE(span.spans(field(QStringLiteral("1234567"), "UserDate")));
    // This row had no area cell, so it received 10003, the default area of save(). The quote in
    // its code and name is stored as plain text.
    EXPECT_EQ(field(QStringLiteral("77'"), "office_sort_id"), QStringLiteral("10003"));
    EXPECT_EQ(field(QStringLiteral("77'"), "office_name"), QStringLiteral("口腔'科"));
    EXPECT_EQ(counter(), 4); // typed codes take no number

    // Stored rows: the code up to 12, the name up to 50; a cleared code stays empty.
    openList();
    save({row(key(QStringLiteral("1234567")),
              {{"office_id", QStringLiteral("123456789012345")}, {"office_name", QString(60, u'长')}}),
          row(key(QStringLiteral("10000001")),
              {{"office_id", QString()}, {"office_name", QStringLiteral("内科")}}),
          row(key(QStringLiteral("10000002")),
              {{"office_id", QString()}, {"office_name", QStringLiteral("眼科")}})});
    // For a stored row the limits are wider: 15 digits are cut to 12, not 7, and 60 characters of
    // the name to 50, not 25.
    EXPECT_EQ(field(QStringLiteral("123456789012"), "office_name"), QString(50, u'长'));
    // Two cleared codes stand side by side: only given codes are unique.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_office WHERE office_id = ''")).toInt(),
              2);
    // An empty code draws a number only in a new row. The two stored rows cleared here leave the
    // counter at 4.
    EXPECT_EQ(counter(), 4);
}

TEST_P(OfficeTest, DeleteRemovesTheSelectedKeys) {
    // The list holds one real key and one empty key. The empty one is passed over, so the result
    // counts a single deleted row.
    EXPECT_EQ(TreePanelRules::DeleteKeys(cn(), config_.writes, {key(QStringLiteral("10000001")), QString()},
                                         level_),
              1);
    EXPECT_EQ(offices(), 1);
}

TEST_P(OfficeTest, TheWindowFromItsMenuAddsADepartmentAndSavesIt) {
    // This department lies in area 2 and so never shows in the list, but its code is taken all the
    // same. The second add below runs into it.
    office(QStringLiteral("1000000"), QStringLiteral("七位"), QStringLiteral("2"), QStringLiteral("QW"));
    Frm_ManageOffice* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("科室管理"));
    EXPECT_EQ(w->TreItem()->LabelCaption(), QStringLiteral("区域类(F4)"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("med_set_ManageOffice"))->isChecked());
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(columnShown(g, "office_id"),
              (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002")}));
    // The list shows the area name as stored, with its "01-" prefix, while the new row further
    // down takes the name from the tree and shows it without.
    EXPECT_EQ(cellOf(g, 3, "office_sort_name"), QStringLiteral("01-体检部"));
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("1"));

    w->TreItem()->SelectedItem(QStringLiteral("10002"));
    w->TreItem_NodeClick();
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    ASSERT_TRUE(w->AddMode());
    const int added = g->Row();
    EXPECT_EQ(cellOf(g, added, "office_sort_id"), QStringLiteral("10002"));
    EXPECT_EQ(cellOf(g, added, "office_sort_name"), QStringLiteral("体检部"));
    EXPECT_TRUE(g->TextMatrix(added, 0).isEmpty()); // marked once something is typed
    g->FinishEditing(true);
    // The text is put straight into the cell, without an editor. That alone fills the initials, 外科
    // giving WK, and sets the mark.
    g->SetTextMatrix(added, g->ColIndex(QStringLiteral("office_name")), QStringLiteral("外科"));
    EXPECT_EQ(cellOf(g, added, "py"), QStringLiteral("WK"));
    EXPECT_EQ(g->TextMatrix(added, 0), QStringLiteral("-"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(w->AddMode());
    EXPECT_EQ(App().TransLevel, 0);
    // The code cell was left empty, so the save numbered the row: the counter stood at 4 and the
    // code became 10000005.
    EXPECT_EQ(field(QStringLiteral("10000005"), "office_sort_id"), QStringLiteral("10002"));
    EXPECT_EQ(field(QStringLiteral("10000005"), "py"), QStringLiteral("WK"));
    EXPECT_TRUE(columnShown(g, "office_id").contains(QStringLiteral("10000005")));

    // A taken code: what to do, without the engine's text; the add state and the mark stay, the counter is
    // untouched.
    QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
    const int again = g->Row();
    g->FinishEditing(true);
    g->SetTextMatrix(again, g->ColIndex(QStringLiteral("office_id")), QStringLiteral("1000000"));
    g->SetTextMatrix(again, g->ColIndex(QStringLiteral("office_name")), QStringLiteral("重复"));
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    // The whole text is compared, not just its beginning, so any engine text added to it would
    // fail the case.
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("存储失败！科室编码应唯一.\n\r请把重复的科室编码改成未用过的编码，再保存。"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(messages_[0].title, QStringLiteral("科室管理"));
    EXPECT_TRUE(w->AddMode());
    EXPECT_EQ(g->TextMatrix(again, 0), QStringLiteral("-"));
    // 5 comes from the first save. The refused row had a typed code and drew no number.
    EXPECT_EQ(counter(), 5);

    // The print carries its own title.
    QTest::mouseClick(w->Button(QStringLiteral("cmdCancel")), Qt::LeftButton);
    // The printing comes after cancel, so the window is out of the add state by then. Just one
    // preview may appear, and its pages must carry the configured print title, not the window
    // title 科室管理.
    const Printed printed = print(w);
    EXPECT_EQ(printed.shown, 1);
    EXPECT_TRUE(printed.pageTexts.contains(QStringLiteral("科室管理字典")))
        << printed.pageTexts.join(u'|').toStdString();
}

TEST_P(OfficeTest, ARefillFailingAfterAStoredSaveIsADisplayErrorNotAFailedSave) {
    Frm_ManageOffice* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->FinishEditing(true);
    g->SetRow(3);
    g->SetTextMatrix(3, g->ColIndex(QStringLiteral("office_name")), QStringLiteral("内科门诊"));
    ASSERT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // The list cannot be read again once the rows are stored.
    cn().Execute(QStringLiteral("DROP VIEW fz_pb_view_office_sort"));
    // The save writes to the table, which is still there, and succeeds. Only the refill that
    // follows reads the view, so the two steps can be told apart by the message.
    QTest::mouseClick(w->Button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("显示错误！")))
        << messages_[0].text.toStdString();
    // The value is read from the table directly, as the view is gone. It proves that the row was
    // stored despite the error shown.
    EXPECT_EQ(field(QStringLiteral("10000001"), "office_name"), QStringLiteral("内科门诊"));
    EXPECT_FALSE(w->EditMode()); // stored: nothing to enter again
    EXPECT_EQ(App().TransLevel, 0);
}

TEST_P(OfficeTest, ARefillFailingAfterADeleteIsADisplayErrorNotAFailedDelete) {
    Frm_ManageOffice* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    ASSERT_EQ(cellOf(g, 4, "office_id"), QStringLiteral("10000002"));
    g->SetIsSelected(4, true);
    // The list cannot be read again while the question is open.
    const ui::MsgBoxHook recording = ui::SetMsgBoxHook([&](const ui::Message& m) {
        messages_.push_back(m);
        // The view is dropped while the yes/no question is open. The window has its list and its
        // selected row by then, so the delete itself can go through and just the reading
        // afterwards fails.
        if (m.buttons == ui::Buttons::YesNo) cn().Execute(QStringLiteral("DROP VIEW fz_pb_view_office_sort"));
        return int(ui::AnswerYes);
    });
    w->cmdDelete_Click();
    // The previous hook goes back in before the checks. The one above captures this case's objects
    // and must not stay behind.
    ui::SetMsgBoxHook(recording);
    // The first message is the question and the second the display error; a failure of the delete
    // would have read differently.
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("显示错误！")))
        << messages_[1].text.toStdString();
    EXPECT_EQ(offices(), 1);
    EXPECT_EQ(App().TransLevel, 0);
}

// 删除 of a department that users, items and examination records still name is refused with a message
// that says where it is used; the grid keeps the department; a department nobody names is deleted.
TEST_P(OfficeTest, ADepartmentInUseIsNotDeletedAndTheWindowSaysWhere) {
    // Three users and, below, one examination item name department 10000001. These are the counts
    // that the refusal has to report.
    for (const char* user : {"T1", "T2", "T3"})
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, office_id) VALUES (?, ?, ?)"),
                     {QLatin1String(user), QLatin1String(user), QStringLiteral("10000001")});
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_CheckItem (item_id, item_office) VALUES ('T1', '10000001')"));
    Frm_ManageOffice* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    ASSERT_EQ(cellOf(g, 3, "office_id"), QStringLiteral("10000001"));
    answer_ = ui::AnswerYes;
    // Row 3 alone is selected and any other data row is cleared, so the refusal can concern no
    // other department.
    for (int r = 3; r < g->Rows(); ++r)
        g->SetIsSelected(r, r == 3);
    w->cmdDelete_Click();
    ASSERT_EQ(messages_.size(), 2u) << texts().join(u'|').toStdString();
    // The message names the department and lists just the kinds of record that use it, with their
    // counts: three users and one item.
    EXPECT_EQ(messages_[1].text, QStringLiteral("“内科”正在使用，不能删除：\n\r3个用户、1个检查项目用到它。"
                                                "\n\r请先修改或删除这些记录，再删除。"));
    EXPECT_EQ(messages_[1].title, QStringLiteral("科室管理"));
    EXPECT_EQ(offices(), 2);
    EXPECT_EQ(cellOf(g, 3, "office_id"), QStringLiteral("10000001"));
    EXPECT_EQ(App().TransLevel, 0);
    // Now row 4 alone is selected, the department that no record names. It takes the same path and
    // is deleted.
    for (int r = 3; r < g->Rows(); ++r)
        g->SetIsSelected(r, r == 4);
    w->cmdDelete_Click();
    // One more message than before: the question. The second delete adds neither a refusal nor an
    // error.
    EXPECT_EQ(messages_.size(), 3u) << texts().join(u'|').toStdString();
    EXPECT_EQ(offices(), 1);
    EXPECT_EQ(columnShown(g, "office_id"), (QStringList{QStringLiteral("10000001")}));
}

TEST_P(OfficeTest, KeysOfNumberAndDigitColumns) {
    Frm_ManageOffice* w = open();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    const int code = g->ColIndex(QStringLiteral("office_id"));
    // Heading row 1 holds a column's format text, and its second character decides which keys the
    // column accepts. Here it must be N, the number format.
    ASSERT_TRUE(g->TextMatrix(1, code).mid(1, 1) == u"N");
    const int digits = g->ColIndex(QStringLiteral("input_id"));
    // The column gets the letter M in that place, which lets digits through but no sign and no
    // decimal point.
    g->SetTextMatrix(1, digits, QStringLiteral("0M12"));
    const struct {
        int col;
        char key;
        bool passes;
    } cases[] = {{code, '7', true},    {code, '-', true},    {code, '.', true},   {code, 'a', false},
                 {code, 13, true},     {code, 8, true},      {digits, '7', true}, {digits, '-', false},
                 {digits, '.', false}, {digits, 'x', false}, {digits, 8, true}};
    for (const auto& c : cases) {
        // The key is passed by pointer, and the handler sets it to 0 to swallow it. It therefore
        // needs a fresh variable for each case. Enter (13) and Backspace (8) are control keys and
        // must get through.
        int k = c.key;
        w->GridData_KeyPressEdit(3, c.col, &k);
        EXPECT_EQ(k != 0, c.passes) << c.col << " " << int(c.key);
    }
    // No bound on a number: a long one still takes its next digit.
    QTest::mouseClick(w->Button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    g->SetRow(3);
    g->SetCol(code);
    w->GridEditCellBegin();
    // Eleven digits are already in the open editor when the handler is asked about one more. The
    // key must come back unchanged, so the length of the number is not checked here.
    g->SetEditText(QStringLiteral("99999999999"));
    int k = '9';
    w->GridData_KeyPressEdit(3, code, &k);
    EXPECT_EQ(k, int('9'));
}

TEST_P(OfficeTest, TheTreeCaptionOpensTheAreaEditorWhichAddsAChild) {
    // This case needs the real dialog, so it sets it explicitly and doesn't rely on what was
    // installed before.
    SetAreaEditor(OpenAreaEditor);
    Frm_ManageOffice* w = open();
    ASSERT_NE(w, nullptr);
    w->TreItem()->SelectedItem(QStringLiteral("10003"));
    bool shown = false;
    // The call that opens the editor doesn't return until the editor is closed. The timer must be
    // started beforehand; it fires inside the editor's event loop and operates the dialog from
    // there.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<Frm_ManageOfficeClass*>(top); editor && editor->isVisible()) {
                shown = true;
                // The editor shows the selected area as the parent, so the new area will be added
                // below 行政部.
                EXPECT_EQ(editor->ContTopClassName()->text(), QStringLiteral("行政部"));
                editor->cmdAdd_Click();
                editor->ContClassName()->setText(QStringLiteral("财务室"));
                editor->cmdUpdate_Click();
                // Closing the editor ends its loop and lets the opening call return. Without it
                // the test would hang.
                editor->CmdExit_Click();
            }
    });
    w->TreItem_NodeAddCmdClick();
    // The checks inside the timer run only if the editor was found. This line fails the case when
    // it never appeared, which would otherwise go unnoticed there.
    EXPECT_TRUE(shown);
    // The first child of 10003 gets the parent's code followed by 0001, and the tree keys its node
    // with a leading A. An index above 0 means that the tree was reloaded and contains it.
    EXPECT_GT(w->TreItem()->TreItemO()->Nodes().IndexOf(QStringLiteral("A100030001")), 0);
    // Reloading the tree keeps the selection on the parent and doesn't jump to the new area.
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("10003"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("分类添加保存完成！\n\r类别名称为：财务室")});
}

} // namespace

// As in the group window's tests, the TEST_P cases need this instantiation to run. OfficeList is a
// plain TEST and doesn't depend on it.
CHECK_ON_ENGINES(OfficeTest);
