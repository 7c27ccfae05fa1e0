// 修改 on a freshly opened list, by keys that arrive through a real X server: the edit opens a cell of the
// first row, and what is typed there is stored by 保存.
#include "DictionaryWindowTest.h"
#include "support/XKeys.h"

#include "dictionaries/Frm_CheckItemValue.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"

using namespace dictionaries;

namespace {

// Sends the edit, the typing and the save as key presses to the main window, then reads the table
// to see what arrived. After a key whose effect the next step depends on, the test waits for a
// visible sign of it: focus, an open editor, the change mark, the end of the edit state.
class CheckItemValueXKeysTest : public dicttest::DictionaryWindowTest {
protected:
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                                    "Account_No) VALUES ('1', '检查项目', '0', 'JCXM', 1)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out) VALUES ('1', '10000001', '心率', 'XL', 1, 1)"));
        // A single value makes row 3 the only data row and lets the last check expect exactly one
        // record.
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, order_id, log_out) "
                           "VALUES ('10000001', '正常', 1, 0)"));
    }
};

TEST_P(CheckItemValueXKeysTest, EditByItsLetterOnAFreshListTypesIntoTheFirstRowAndSaves) {
    auto* w = open<Frm_CheckItemValue>(QStringLiteral("med_dict_CheckItem_Value"),
                                       QStringLiteral("Frm_CheckItemValue"));
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    const int valueCol = g.ColIndex(QStringLiteral("item_value"));
    // A failed ASSERT_ inside the lambda leaves only the lambda, so the checks after it still run.
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        s.Gui([&] { g.setFocus(Qt::OtherFocusReason); });
        ASSERT_TRUE(s.WaitFor([&] { return g.hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_E, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return g.IsEditing(); }));
        EXPECT_EQ(s.Gui([&] { return g.Row(); }), 3);
        ASSERT_EQ(s.Gui([&] { return g.Col(); }), valueCol);
        // End drops the selection and puts the caret behind the old text, so the typed letters are
        // added and 正常 becomes 正常ok.
        ASSERT_TRUE(s.Key(Qt::Key_End));
        ASSERT_TRUE(s.Type(QStringLiteral("ok")));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        // The mark shows that the cell was accepted; saving before it appears could find nothing
        // changed.
        ASSERT_TRUE(s.WaitFor([&] { return g.TextMatrix(3, 0) == QStringLiteral("-"); }));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !w->EditMode(); }));
    });
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT item_value FROM fz_ch_CheckItem_value WHERE item_id = '10000001'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("item_value")), QStringLiteral("正常ok"));
}

CHECK_ON_ENGINES(CheckItemValueXKeysTest);

} // namespace
