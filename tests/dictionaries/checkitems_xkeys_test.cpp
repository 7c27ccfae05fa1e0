// 检查项目字典 worked by keys that arrive through a real X server: in its drop-down cells Down opens the
// list, Enter picks, and the next Enter goes on to the next column instead of opening the same list again;
// through the input method, Esc while composing leaves a cell's pick as it was, and 确定 while composing
// searches by what was committed.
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
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_valueUnit (A_id, A_name, input_id, py) VALUES "
                                    "('02', 'cm', 'CM', 'CM')"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout) "
                                    "VALUES (1, '生化分析仪', 0, 0)"));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, py, User_Id, "
                                    "retail_unit, Log_out) VALUES ('10001', '10000001', '收缩压', 'SSY', 1, "
                                    "'cm', 0)"));
    }

    Frm_CheckItemZD* openItems() {
        main().resize(1024, 700);
        return open<Frm_CheckItemZD>(QStringLiteral("med_dict_CheckItemZD"),
                                     QStringLiteral("Frm_CheckItemZD"));
    }
    // The item's cell of column `key` opened as a click opens it (unless the walk before stopped on it), with
    // its drop-down box `box` shown and focused; the box, or null when it did not open.
    static controls::KXComboBoxGridA* openCell(xkeys::Screen& s, Frm_CheckItemZD* w, const char* key,
                                               const char* box) {
        auto* b = w->findChild<controls::KXComboBoxGridA*>(QLatin1String(box));
        grid::FlexGrid* g = w->GridData();
        if (!b) return nullptr;
        s.Gui([&] {
            if (g->IsEditing()) g->FinishEditing(true);
            g->SetRow(3);
            g->SetCol(g->ColIndex(QLatin1String(key)));
            if (!b->isVisible()) w->Editor()->Click();
        });
        return s.WaitFor([&] { return b->isVisible() && b->input()->hasFocus(); }) ? b : nullptr;
    }
    QString stored(const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_CheckItem WHERE item_id = '10000001'")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))))
            .toString();
    }
};

// In each drop-down cell of the item's row: Down opens the list, Enter picks its row into the cell, and the
// next Enter leaves the cell for the next column of the walk, the list staying shut.
TEST_P(CheckItemXKeysTest, EnterAfterAPickInADropDownCellMovesOnToTheNextColumn) {
    auto* w = openItems();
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
            const int col = s.Gui([&] { return g->ColIndex(QLatin1String(c.key)); });
            ASSERT_GT(col, 0);
            const int next = s.Gui([&] { return dicttest::nextWalkColumn(g, col); });
            controls::KXComboBoxGridA* box = openCell(s, w, c.key, c.box);
            ASSERT_NE(box, nullptr);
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

// 修改, the item's 单位 opened with its unit cm selected: "li" composed there and Esc ends the composition
// alone, the box's text and selection as they were; Tab and 保存 store the unit cm.
TEST_P(CheckItemXKeysTest, EscWhileComposingInTheUnitLeavesItsPickAndTheStoredUnit) {
    auto* w = openItems();
    ASSERT_NE(w, nullptr);
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        s.Gui([&] { w->Button(QStringLiteral("cmdEdit"))->click(); });
        ASSERT_TRUE(s.Gui([&] { return w->EditMode(); }));
        controls::KXComboBoxGridA* unit = openCell(s, w, "retail_unit", "Txtretail_unitA");
        ASSERT_NE(unit, nullptr);
        const auto shown = [&] { return std::pair(unit->input()->text(), unit->input()->selectedText()); };
        ASSERT_EQ(s.Gui(shown), std::pair(QStringLiteral("cm"), QStringLiteral("cm")));
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.ComposeAndCancel(QStringLiteral("li")));
        EXPECT_EQ(s.Gui(shown), std::pair(QStringLiteral("cm"), QStringLiteral("cm")));
        ASSERT_TRUE(s.Key(Qt::Key_Tab));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !w->EditMode(); }));
    });
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(stored("retail_unit"), QStringLiteral("cm"));
}

// The 简码 search box: "sg" still composing when 确定 comes by its letter; the search runs on what was
// committed (nothing), not on the letters, and the list keeps its item.
TEST_P(CheckItemXKeysTest, TheSearchByItsLetterWhileComposingTakesWhatWasCommitted) {
    auto* w = openItems();
    ASSERT_NE(w, nullptr);
    QLineEdit* search = w->TxtItemId()->input();
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        s.Gui([&] { search->setFocus(Qt::TabFocusReason); });
        ASSERT_TRUE(s.WaitFor([&] { return search->hasFocus(); }));
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.Type(QStringLiteral("sg")));
        EXPECT_FALSE(s.Composing().isEmpty());
        ASSERT_TRUE(s.Key(Qt::Key_Q, Qt::AltModifier));
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_EQ(s.Committed(), QString());
        EXPECT_EQ(s.Gui([&] { return search->text(); }), QString());
    });
    EXPECT_EQ(w->ItemSearchText(), QString());
    EXPECT_EQ(codesShown(w), QStringList{QStringLiteral("10000001")});
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

CHECK_ON_ENGINES(CheckItemXKeysTest);

} // namespace
