// 收费项目字典 worked through the input method at a real X server: Esc while composing in a name opened by
// 修改 leaves the name as it was, as it does over the panel's 描述, and 完成 pressed while a word composes in
// the panel stores what was committed.
#include "packages_support.h"
#include "support/XKeys.h"

#include "dictionaries/Frm_itemZD.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace dictionaries;

namespace {

// The fee items 血压, 血常规 and 肝功能, 血压 first in the list, with the department and check type they
// name.
class FeeItemXKeysTest : public packagestest::PackageWindowTest {
protected:
    void SetUp() override {
        PackageWindowTest::SetUp();
        addEntryItems();
        server().Execute(QStringLiteral(
            "INSERT INTO fz_pb_office (office_id, office_name) VALUES ('10000003', '检验科')"));
        server().Execute(
            QStringLiteral("INSERT INTO fz_pb_itemtype (Item_type_id, Item_type) VALUES ('01', '化验')"));
    }
    Frm_itemZD* openItems() {
        main().resize(1024, 700);
        return open<Frm_itemZD>(QStringLiteral("med_dict_ypzdwh"), QStringLiteral("Frm_itemZD"));
    }
    // The grid focused on 血压's row, its column `key` current.
    static bool onTheFirstItem(xkeys::Screen& s, Frm_itemZD* w, const char* key) {
        grid::FlexGrid& g = *w->GridData();
        s.Gui([&] {
            g.setFocus(Qt::OtherFocusReason);
            g.SetRow(3);
            g.SetCol(g.ColIndex(QLatin1String(key)));
        });
        return s.WaitFor([&] { return g.hasFocus(); }) && s.Gui([&] {
            return g.TextMatrix(3, g.ColIndex(QStringLiteral("item_id")));
        }) == QStringLiteral("10000001");
    }
    // The panel opened on 血压 by Enter and 修改, as the desk opens it.
    static bool panelOnTheFirstItem(xkeys::Screen& s, Frm_itemZD* w) {
        return onTheFirstItem(s, w, "item_name") && s.Key(Qt::Key_Return) &&
               s.WaitFor([&] { return w->PanelShown(); }) && s.Key(Qt::Key_E, Qt::AltModifier) &&
               s.WaitFor([&] { return w->CmdAddOver()->isVisible(); });
    }
    QString stored(const char* column) {
        return server()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemmain WHERE item_id = '10000001'")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))))
            .toString();
    }
};

// 修改 on 血压's 名称 opens it with the name selected; "ni" composed over it and Esc end the composition
// alone: the name and its selection come back, Enter keeps 血压 in the cell, and 保存 stores it.
TEST_P(FeeItemXKeysTest, EscWhileComposingOverASelectedNameLeavesTheName) {
    Frm_itemZD* w = openItems();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        ASSERT_TRUE(onTheFirstItem(s, w, "item_name"));
        ASSERT_TRUE(s.Key(Qt::Key_E, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] {
            return w->EditMode() && g.IsEditing() && g.Editor()->hasFocus() &&
                   g.Col() == g.ColIndex(QStringLiteral("item_name"));
        }));
        const auto shown = [&] { return std::pair(g.Editor()->text(), g.Editor()->selectedText()); };
        ASSERT_EQ(s.Gui(shown), std::pair(QStringLiteral("血压"), QStringLiteral("血压")));
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.ComposeAndCancel(QStringLiteral("ni")));
        EXPECT_EQ(s.Gui(shown), std::pair(QStringLiteral("血压"), QStringLiteral("血压")));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        EXPECT_EQ(s.Gui([&] { return g.TextMatrix(3, g.ColIndex(QStringLiteral("item_name"))); }),
                  QStringLiteral("血压"));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !w->EditMode(); }));
    });
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_EQ(stored("item_name"), QStringLiteral("血压"));
}

// The panel opened on 血压 by Enter, 修改, a word committed into 描述 and the next still composing when 完成
// comes by its letter: the description stored is what was committed, the letters under way nowhere.
TEST_P(FeeItemXKeysTest, FinishByItsLetterWhileComposingInThePanelStoresWhatWasCommitted) {
    Frm_itemZD* w = openItems();
    ASSERT_NE(w, nullptr);
    QLineEdit* memo = w->Box(QStringLiteral("TxtItem_memo"));
    ASSERT_NE(memo, nullptr);
    QString committed;
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        ASSERT_TRUE(panelOnTheFirstItem(s, w));
        s.Gui([&] { memo->setFocus(Qt::TabFocusReason); });
        ASSERT_TRUE(s.WaitFor([&] { return memo->hasFocus(); }));
        ASSERT_TRUE(s.Pinyin());
        committed = s.CommitWord(QStringLiteral("ceshi"));
        ASSERT_FALSE(committed.isEmpty());
        ASSERT_TRUE(s.Type(QStringLiteral("gai")));
        EXPECT_EQ(s.Composing(), QStringLiteral("gai"));
        ASSERT_TRUE(s.Key(Qt::Key_O, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !messages_.empty(); }));
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_EQ(s.Committed(), committed);
    });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("编码字典修改完成！"));
    EXPECT_EQ(stored("Item_memo"), committed);
}

// The panel opened on 血压 by Enter and 修改, its stored 描述 all selected: pinyin composed over it and Esc
// leave it as it was, and 完成 stores it again as shown.
TEST_P(FeeItemXKeysTest, EscWhileComposingOverThePanelsDescriptionLeavesIt) {
    server().Execute(
        QStringLiteral("UPDATE fz_pb_itemmain SET Item_memo = '臂式测量' WHERE item_id = '10000001'"));
    Frm_itemZD* w = openItems();
    ASSERT_NE(w, nullptr);
    QLineEdit* memo = w->Box(QStringLiteral("TxtItem_memo"));
    ASSERT_NE(memo, nullptr);
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        ASSERT_TRUE(panelOnTheFirstItem(s, w));
        s.Gui([&] {
            memo->setFocus(Qt::TabFocusReason);
            memo->selectAll();
        });
        ASSERT_TRUE(s.WaitFor([&] { return memo->hasFocus(); }));
        const auto shown = [&] { return std::pair(memo->text(), memo->selectedText()); };
        ASSERT_EQ(s.Gui(shown), std::pair(QStringLiteral("臂式测量"), QStringLiteral("臂式测量")));
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.ComposeAndCancel(QStringLiteral("ni")));
        EXPECT_EQ(s.Gui(shown), std::pair(QStringLiteral("臂式测量"), QStringLiteral("臂式测量")));
        ASSERT_TRUE(s.Key(Qt::Key_O, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !messages_.empty(); }));
    });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("编码字典修改完成！"));
    EXPECT_EQ(stored("Item_memo"), QStringLiteral("臂式测量"));
}

CHECK_ON_ENGINES(FeeItemXKeysTest);

} // namespace
