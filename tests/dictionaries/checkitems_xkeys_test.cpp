// 检查项目字典's drop-down cells worked by keys that arrive through a real X server: Down opens the list,
// Enter picks, and the next Enter goes on to the next column instead of opening the same list again.
#include "DictionaryWindowTest.h"
#include "support/XKeys.h"

#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "dictionaries/Frm_CheckItemZD.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace dictionaries;

namespace {

using dicttest::cellOf;

// One examination item under a class, and a row for each drop-down list (the sexes and marital states come
// with the database).
class CheckItemXKeysTest : public dicttest::DictionaryWindowTest {
protected:
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                                    "Account_No) VALUES ('1', '检查项目', '0', 'JCXM', 1)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, "
                                    "Account_No) VALUES ('10001', '一般检查', '1', 'YBJC', 1)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, input_id, py, "
                                    "office_sort_id) VALUES ('10000001', '内科', 'NK', 'NK', '1')"));
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id) "
                           "VALUES ('10001', '10000002', '血压', 'XY', 'XY')"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py) VALUES "
                                    "('01', 'mmHg', 'MMHG', 'MMHG')"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout) "
                                    "VALUES (1, '生化分析仪', 0, 0)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "Log_out) VALUES ('10001', '10000001', '收缩压', 'SSY', 1, 0)"));
    }
};

// In each drop-down cell of the item's row: Down opens the list, Enter picks its row into the cell, and the
// next Enter leaves the cell for the next column of the walk, the list staying shut.
TEST_P(CheckItemXKeysTest, EnterAfterAPickInADropDownCellMovesOnToTheNextColumn) {
    main().resize(1024, 700);
    auto* w =
        open<Frm_CheckItemZD>(QStringLiteral("med_dict_CheckItemZD"), QStringLiteral("Frm_CheckItemZD"));
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* g = w->GridData();
    w->Button(QStringLiteral("cmdEdit"))->click();
    ASSERT_TRUE(w->EditMode());
    const struct {
        const char* key;
        const char* box;
    } cells[] = {{"office_name", "Txtitem_officeA"},      {"item_type", "Txtitem_typeA"},
                 {"retail_unit", "Txtretail_unitA"},      {"small_unit", "Txt_CheckSexA"},
                 {"check_marital", "Cmb_check_maritalA"}, {"poison_name", "Txt_poisonA"}};
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        for (const auto& c : cells) {
            SCOPED_TRACE(c.key);
            auto* box = w->findChild<controls::KXComboBoxGridA*>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            const int col = s.Gui([&] { return g->ColIndex(QLatin1String(c.key)); });
            ASSERT_GT(col, 0);
            const int next = s.Gui([&] { return dicttest::nextWalkColumn(g, col); });
            // The cell opened as a click opens it, unless the walk before stopped on it.
            s.Gui([&] {
                if (g->IsEditing()) g->FinishEditing(true);
                g->SetRow(3);
                g->SetCol(col);
                if (!box->isVisible()) w->Editor()->Click();
            });
            ASSERT_TRUE(s.WaitFor([&] { return box->isVisible() && box->input()->hasFocus(); }));
            ASSERT_TRUE(s.Key(Qt::Key_Down));
            ASSERT_TRUE(s.WaitFor([&] { return box->dropDown() && box->dropDown()->isVisible(); }));
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            ASSERT_TRUE(s.WaitFor([&] { return !box->dropDown()->isVisible() && box->input()->hasFocus(); }));
            const QString picked = s.Gui([&] { return box->Value(); });
            EXPECT_FALSE(picked.isEmpty());
            EXPECT_EQ(s.Gui([&] { return cellOf(g, 3, c.key); }), picked);
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            ASSERT_TRUE(s.WaitFor([&] {
                return g->Col() == next && !box->isVisible() && !box->input()->hasFocus() &&
                       (g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()));
            }));
            EXPECT_EQ(s.Gui([&] { return g->Row(); }), 3);
            EXPECT_FALSE(s.Gui([&] { return box->dropDown()->isVisible(); }));
            EXPECT_EQ(s.Gui([&] { return cellOf(g, 3, c.key); }), picked);
        }
        s.Gui([&] {
            if (g->IsEditing()) g->FinishEditing(true);
        });
    });
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

CHECK_ON_ENGINES(CheckItemXKeysTest);

} // namespace
