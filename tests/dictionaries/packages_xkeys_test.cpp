// The package contents worked by keys that arrive through a real X server: the code typed in a new line's
// 输入编码 reaches the fee item picker, and Enter, Enter picks the item of that code.
#include "packages_support.h"
#include "support/XKeys.h"

#include "controls/treeview/KXTreeView.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "platform/grid/FlexGrid.h"
#include "services/InGridEditor.h"
#include "services/PickerWindow.h"

#include <QApplication>
#include <QLineEdit>

using namespace dictionaries;

namespace {

class PackageXKeysTest : public packagestest::PackageWindowTest {
protected:
    void SetUp() override {
        PackageWindowTest::SetUp();
        addEntryItems();
    }
};

// Two new lines, each given by the code typed in its 输入编码 and Enter: the picker opens with that code in
// its quick code box and its list narrowed to it, and Enter, Enter picks that item, the second time too
// (not the first line's search again).
TEST_P(PackageXKeysTest, TheCodeTypedInANewLineIsPickedByEnterEnter) {
    auto* w = open<Frm_ZdItemSpec_ledger>(QStringLiteral("med_dict_ItemSpec_ledger"),
                                          QStringLiteral("Frm_ZdItemSpec_ledger"));
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    w->TreItem()->SelectedItem(QStringLiteral("01"));
    w->TreItem_NodeClick();
    w->cmdAdd_Click();
    const auto cell = [&g](int row, const char* key) {
        return g.TextMatrix(row, g.ColIndex(QLatin1String(key)));
    };
    // The new line's 输入编码 open for typing; its row.
    const auto startLine = [&] {
        if (g.IsEditing()) g.FinishEditing(false);
        g.setFocus();
        int row = g.Rows() - 1;
        if (!cell(row, "item_id").isEmpty()) g.SetRows(++row + 1);
        g.SetRow(row);
        g.SetCol(g.ColIndex(QStringLiteral("input_Item")));
        if (!g.IsEditing()) w->Editor()->GridEditCellBegin();
        return row;
    };
    const struct {
        const char *code, *item, *name;
    } lines[] = {{"XCG", "10000002", "血常规"}, {"GGN", "10000003", "肝功能"}};
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        for (const auto& line : lines) {
            SCOPED_TRACE(line.code);
            const int row = s.Gui(startLine);
            ASSERT_TRUE(s.WaitFor([&] { return g.IsEditing() && g.Editor()->hasFocus(); }));
            ASSERT_TRUE(s.Type(QString::fromLatin1(line.code)));
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            services::PickerWindow* picker = nullptr;
            ASSERT_TRUE(s.WaitFor([&] {
                picker = Frm_itemZDQuery::Loaded();
                return picker && picker->isVisible() && QApplication::activeWindow() == picker &&
                       picker->TxtItemId()->hasFocus();
            }));
            EXPECT_EQ(s.Gui([&] { return picker->TxtItemId()->text(); }), QString::fromLatin1(line.code));
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            ASSERT_TRUE(s.WaitFor([&] { return picker->GridData()->hasFocus(); }));
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            ASSERT_TRUE(s.WaitFor([&] { return !picker->isVisible(); }));
            EXPECT_EQ(s.Gui([&] { return cell(row, "item_id"); }), QString::fromLatin1(line.item));
            EXPECT_EQ(s.Gui([&] { return cell(row, "item_name"); }), QString::fromUtf8(line.name));
        }
    });
    EXPECT_TRUE(messages_.empty());
}

CHECK_ON_ENGINES(PackageXKeysTest);

} // namespace
