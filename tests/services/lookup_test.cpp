// The code behind a lookup box's text: the row picked, the code a look-up gave, or the first row of a name
// typed and never picked.
#include "controls/combogrid/BoxGrid.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Recordset.h"
#include "services/LookupCombo.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using L = services::LookupCombo;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// A lookup list: 名称, 编码, 简码, 拼音码.
std::unique_ptr<db::Recordset> listOf(std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto rs = std::make_unique<db::Recordset>();
    rs->OpenInMemory({{QStringLiteral("名称"), QMetaType::QString, 0},
                      {QStringLiteral("编码"), QMetaType::QString, 0},
                      {QStringLiteral("简码"), QMetaType::QString, 0},
                      {QStringLiteral("拼音码"), QMetaType::QString, 0}});
    for (const auto& [name, code] : rows)
        rs->AppendRow({u8(name), u8(code), u8(code), QString()});
    rs->MoveFirst();
    return rs;
}
// Two salesmen of one name and another.
std::unique_ptr<db::Recordset> salesmen() {
    return listOf({{"钱七", "9001"}, {"钱七", "9002"}, {"孙八", "9003"}});
}

TEST(LookupCodeTest, ThePickedRowThenALookedUpCodeThenTheFirstRowOfATypedName) {
    struct Case {
        const char* what;
        const char* text;
        const char* chosen;
        bool lookedUp;
        const char* code;
    } cases[] = {
        {"the second of one name picked", "钱七", "9002", false, "9002"},
        {"the first of one name picked", "钱七", "9001", false, "9001"},
        {"typed and never picked", "钱七", "", false, "9001"},
        {"a whole name typed over another's pick", "钱七", "9003", false, "9001"},
        {"a code no row holds, then a typed name", "钱七", "9999", false, "9001"},
        {"part of a name typed over a pick", "钱", "9002", false, ""},
        {"a name no row carries", "周九", "", false, ""},
        {"no text", "", "9002", false, ""},
        {"no text after a look-up", "", "9002", true, ""},
        {"a looked-up code under the name it has", "钱七", "9002", true, "9002"},
        {"a looked-up code whose row was renamed since", "钱老七", "9002", true, "9002"},
        {"a look-up without a code", "钱七", "", true, "9001"},
        {"a row without a name picked", "", "9004", false, "9004"},
        {"a row without a name looked up", "", "9004", true, "9004"},
        {"a name typed over the pick of a row without one", "钱七", "9004", false, "9001"},
    };
    for (const Case& c : cases) {
        // The salesmen and one without a name.
        auto rs = listOf({{"钱七", "9001"}, {"钱七", "9002"}, {"孙八", "9003"}, {"", "9004"}});
        EXPECT_EQ(L::CodeOf(*rs, u8(c.text), u8(c.chosen), c.lookedUp), u8(c.code)) << c.what;
    }
    // The search leaves the list's filter and position alone.
    auto rs = salesmen();
    L::OnChange(*rs, u8("钱七"), L::Change::Filtering);
    rs->MoveLast();
    EXPECT_EQ(L::CodeOf(*rs, u8("钱七"), u8("9002")), QStringLiteral("9002"));
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->CurrentRow(), 1);
}

TEST(LookupCodeTest, ALookedUpCodeStaysWhileTheBoxShowsTheLookedUpText) {
    auto rs = salesmen();
    controls::KXComboBoxGridA box;
    services::LookupComboBox driver(&box, rs.get(), {});
    QSignalSpy changes(&box, &controls::KXComboBoxGridA::Change);
    // An order read back names its salesman as he was called then.
    L::SetLookedUp(box, u8("钱老七"), QStringLiteral("9002"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box.Value(), u8("钱老七"));
    EXPECT_EQ(box.ValueIndex(), QStringLiteral("9002"));
    EXPECT_EQ(driver.Code(), QStringLiteral("9002"));
    // Typing away from it leaves no code; typing it back gives it again.
    box.setValue(u8("钱老"));
    EXPECT_EQ(driver.Code(), QString());
    box.setValue(u8("钱老七"));
    EXPECT_EQ(driver.Code(), QStringLiteral("9002"));
    // A row picked afterwards is what the box stands for, and the look-up's text no longer names a code.
    box.setValue(u8("孙"));
    box.setValueIndex(QStringLiteral("9003"));
    box.setTextUnChange(u8("孙八"));
    EXPECT_EQ(driver.Code(), QStringLiteral("9003"));
    box.setValue(u8("钱老七"));
    EXPECT_EQ(driver.Code(), QString());
    // A quiet look-up raises no Change.
    changes.clear();
    L::SetLookedUp(box, u8("钱老七"), QStringLiteral("9001"), true);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(driver.Code(), QStringLiteral("9001"));
    box.setDataSource(nullptr);
}

// Leaving a box of the Shown variant keeps as its Tag the code it stands for: a looked-up code under the
// name it had then, the row picked, never a code chosen earlier for another text.
TEST(LookupCodeTest, LeavingABoxKeepsTheCodeItStandsFor) {
    auto rs = salesmen();
    controls::KXComboBoxGridA box;
    services::LookupComboBox driver(&box, rs.get(),
                                    {L::Change::Filtering, L::GotFocus::Plain, L::LostFocus::Shown});
    L::SetLookedUp(box, u8("钱老七"), QStringLiteral(" 9002 "), true);
    emit box.LostFocus();
    EXPECT_EQ(box.Tag(), QStringLiteral("9002"));
    box.setValue(u8("孙八"));
    emit box.LostFocus();
    EXPECT_EQ(box.Tag(), QStringLiteral("9003"));
    box.setValue(u8("孙"));
    emit box.LostFocus();
    EXPECT_EQ(box.Tag(), QString());
    // Entering shows the whole list again.
    emit box.GotFocus();
    EXPECT_EQ(rs->RecordCount(), 3);
    box.setDataSource(nullptr);
}

TEST(LookupCodeTest, ARowPickedKeepsItsCodeWhenTheBoxShowsItsNameCut) {
    auto rs = listOf({{"肝功能十二项含转氨酶", "01"}, {"肝功能", "02"}});
    struct Case {
        const char* what;
        const char* text;
        const char* chosen;
        int shownLength;
        const char* code;
    } cases[] = {
        {"the name cut by the box", "肝功能十二", "01", 5, "01"},
        {"the name whole in a box that holds it", "肝功能十二项含转氨酶", "01", 20, "01"},
        {"the cut name in a box without a limit", "肝功能十二", "01", 0, ""},
        {"a cut that is another row's whole name", "肝功能", "01", 3, "01"},
        {"typed over the pick", "肝功", "01", 5, ""},
        {"a cut name with nothing picked", "肝功能十二", "", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::CodeOf(*rs, u8(c.text), u8(c.chosen), false, c.shownLength), u8(c.code)) << c.what;
    // A box over the list brings its own longest length.
    controls::KXComboBoxGridA box;
    box.setMaxLength(5);
    box.setValueIndex(QStringLiteral("01"));
    box.setTextUnChange(u8("肝功能十二项含转氨酶"));
    EXPECT_EQ(box.Value(), u8("肝功能十二"));
    EXPECT_EQ(L::CodeOf(*rs, box), QStringLiteral("01"));
}

TEST(LookupCodeTest, TypingFindsTheFirstRowHoldingTheText) {
    auto rs = std::make_unique<db::Recordset>();
    rs->OpenInMemory({{QStringLiteral("名称"), QMetaType::QString, 0},
                      {QStringLiteral("编码"), QMetaType::QString, 0},
                      {QStringLiteral("拼音码"), QMetaType::QString, 0},
                      {QStringLiteral("简码"), QMetaType::QString, 0}});
    for (const auto& [name, code, py, input] :
         {std::tuple{"内科", "10000001", "NK", "01"}, std::tuple{"外科", "10000002", "WK", "QT"},
          std::tuple{"内分泌", "10000003", "NFM", "03"}})
        rs->AppendRow({u8(name), u8(code), u8(py), u8(input)});
    const struct {
        const char* typed;
        const char* code;
        int listed;
    } cases[] = {{"nk", "10000001", 1},
                 {"内", "10000001", 2},
                 {"qt", "10000002", 1},
                 {"分泌", "10000003", 1},
                 {"0000002", "10000002", 1},
                 {"无此科", "", 3},
                 {"  ", "", 3},
                 {"", "", 3},
                 {"'%", "", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(L::FilterToFirstCode(*rs, u8(c.typed)), u8(c.code)) << c.typed;
        EXPECT_EQ(rs->RecordCount(), c.listed) << c.typed;
    }
}

TEST(LookupCodeTest, TheSecondRowOfOneNamePickedInTheDropDown) {
    auto rs = salesmen();
    QWidget window;
    window.setGeometry(100, 100, 320, 80);
    auto* box = new controls::KXComboBoxGridA(&window);
    box->setGeometry(10, 10, 200, 22);
    box->setGridColWidth(QStringLiteral("2000;800;800;800;"));
    services::LookupComboBox driver(box, rs.get(), {});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setValue(u8("钱七"));
    EXPECT_EQ(driver.Code(), QStringLiteral("9001"));
    ASSERT_EQ(rs->RecordCount(), 2);
    QTest::mouseClick(box->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->dropDown() && box->dropDown()->isVisible());
    QTableView* grid = box->dropDown()->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(box->Value(), u8("钱七"));
    EXPECT_EQ(box->ValueIndex(), QStringLiteral("9002"));
    EXPECT_EQ(driver.Code(), QStringLiteral("9002"));
    box->setDataSource(nullptr);
}

} // namespace

namespace {

// The prefix variant offers the rows where the name, code, short code or pinyin begins with the typed text
// (upper-cased); the other variants where it stands anywhere.
TEST(LookupFilterTest, PrefixOffersRowsBeginningWithTheText) {
    auto rs = listOf({{"甲厂", "01"}, {"乙甲厂", "02"}, {"丙店", "0301"}, {"AB公司", "ZAB"}, {"XB", "9"}});
    const struct {
        const char* typed;
        L::Change variant;
        int rows;
    } cases[] = {{"甲", L::Change::Prefix, 1}, {"甲", L::Change::Filtering, 2}, {"03", L::Change::Prefix, 1},
                 {"ab", L::Change::Prefix, 1}, {"B", L::Change::Filtering, 2},  {"  ", L::Change::Prefix, 5},
                 {"厂", L::Change::Prefix, 0}, {"0", L::Change::Prefix, 3},     {"'", L::Change::Prefix, 0}};
    for (const auto& c : cases) {
        L::OnChange(*rs, u8(c.typed), c.variant);
        EXPECT_EQ(rs->RecordCount(), c.rows) << c.typed;
    }
}

// The one text filter of the quick searches: any of the columns holds the text, begins with it or is it,
// letters of either case, quotes and wildcards as plain characters, blanks as typed; a blank text no filter.
TEST(LookupFilterTest, TextFilterSearchesEveryColumnAsTheMatchSays) {
    auto rs =
        listOf({{"甲厂", "01"}, {"乙甲厂", "02"}, {"O'Neil%", "0301"}, {"AB 公司", "ZAB"}, {"XB", "9"}});
    const QStringList columns{QStringLiteral("名称"), QStringLiteral("编码")};
    const struct {
        const char* typed;
        services::TextMatch match;
        int rows;
    } cases[] = {
        {"甲", services::TextMatch::Contains, 2},   {"甲", services::TextMatch::BeginsWith, 1},
        {"甲", services::TextMatch::Equals, 0},     {"甲厂", services::TextMatch::Equals, 1},
        {"ab", services::TextMatch::Contains, 1},   {"zab", services::TextMatch::Equals, 1},
        {"'n", services::TextMatch::Contains, 1},   {"%", services::TextMatch::Contains, 1},
        {"_", services::TextMatch::Contains, 0},    {"*", services::TextMatch::Contains, 0},
        {"B 公", services::TextMatch::Contains, 1}, {" 甲", services::TextMatch::Contains, 0},
        {"  ", services::TextMatch::Contains, 5},   {"", services::TextMatch::Equals, 5},
        {"0", services::TextMatch::BeginsWith, 3},  {"厂", services::TextMatch::BeginsWith, 0},
    };
    for (const auto& c : cases) {
        rs->SetFilter(services::TextFilter(columns, u8(c.typed), c.match));
        EXPECT_EQ(rs->RecordCount(), c.rows) << c.typed << " " << int(c.match);
    }
    // Only the columns named are searched.
    rs->SetFilter(services::TextFilter({QStringLiteral("编码")}, u8("甲")));
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(services::TextFilter({}, u8("甲")).isEmpty());
}

// The quick code box: with the code lists' rules typing narrows only its own list, gaining the focus reads
// the list again with its filter, leaving applies a changed text only and 确定 always; without them only 确定
// acts, and a box let go of acts no more.
TEST(QuickCodeBoxTest, TypingNarrowsTheDropDownLeavingOrOkApplies) {
    QWidget window;
    auto rs = listOf({{"甲厂", "01"}, {"乙厂", "02"}, {"丙店", "03"}});
    auto* box = new controls::KXComboBoxGridA(&window);
    auto* ok = new QPushButton(&window);
    auto* quick = new services::QuickCodeBox(box, ok, &window, {.narrowsDropDown = true});
    quick->SetList(rs.get(), L::Columns());
    QStringList applied;
    quick->SetApply([&] { applied << quick->Text(); });
    const auto focus = [&](QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(box->input(), &e);
    };

    box->setValue(u8(" 厂 "));
    EXPECT_EQ(quick->Text(), u8("厂"));
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(applied.isEmpty());
    // Gaining the focus keeps the narrowing; the drop-down opening is no move of the focus.
    focus(QEvent::FocusIn);
    EXPECT_EQ(rs->RecordCount(), 2);
    focus(QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_TRUE(applied.isEmpty());
    // Leaving with the blanks typed applies the text as it stands; leaving again changes nothing.
    focus(QEvent::FocusOut);
    EXPECT_EQ(applied, QStringList{u8(" 厂 ")});
    focus(QEvent::FocusOut);
    EXPECT_EQ(applied.size(), 1);
    // A row picked sets the text without Change: leaving applies it.
    box->setTextUnChange(u8("丙店"));
    focus(QEvent::FocusOut);
    EXPECT_EQ(applied.last(), u8("丙店"));
    // 确定 applies, changed or not.
    ok->click();
    ok->click();
    EXPECT_EQ(applied.size(), 4);
    EXPECT_EQ(quick->Text(), u8("丙店"));

    // Without the code lists' rules typing and leaving leave list and text alone.
    auto plainList = listOf({{"甲厂", "01"}, {"乙厂", "02"}});
    auto* plainBox = new controls::KXComboBoxGridA(&window);
    services::QuickCodeBox plain(plainBox, nullptr, &window, {});
    plain.SetList(plainList.get(), L::Columns());
    int plainApplied = 0;
    plain.SetApply([&] { ++plainApplied; });
    plainBox->setValue(u8("甲"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(plainBox->input(), &out);
    EXPECT_EQ(plainList->RecordCount(), 2);
    EXPECT_TRUE(plain.Text().isEmpty());
    EXPECT_EQ(plainApplied, 0);
    plain.Ok();
    EXPECT_EQ(plain.Text(), u8("甲"));
    EXPECT_EQ(plainApplied, 1);
    // What 确定 reads may be the window's own (a tag).
    plain.SetRead([] { return QStringLiteral("T"); });
    plain.Ok();
    EXPECT_EQ(plain.Text(), QStringLiteral("T"));

    // Let go of, the box acts no more.
    quick->Stop();
    box->setValue(u8("甲"));
    focus(QEvent::FocusOut);
    ok->click();
    EXPECT_EQ(applied.size(), 4);
}

// Leaving a client box keeps the picked row of a name, else the first row of that name, else nothing.
TEST(LookupLostFocusTest, SearchNameKeepChosen) {
    auto clients = listOf({{"一厂", "01"}, {"一厂", "010"}, {"二中", "02"}, {"O'Neil", "03"}});
    struct Case {
        const char* what;
        const char* text;
        const char* chosen;
        const char* tag;
    } cases[] = {
        {"a partial name", "一", "", ""},
        {"the second of one name, picked", "一厂", "010", "010"},
        {"a name typed, never picked", "一厂", "", "01"},
        {"a row picked, then another name typed", "一厂", "02", "01"},
        {"a quote", "O'Neil", "", "03"},
        {"nothing", "", "01", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::OnLostFocus(*clients, L::LostFocus::SearchNameKeepChosen, u8(c.chosen), u8(c.text),
                                 QStringLiteral("old")),
                  u8(c.tag))
            << c.what;
    // The old variant takes the first row of the name whichever was picked.
    EXPECT_EQ(L::OnLostFocus(*clients, L::LostFocus::SearchNameByText, u8("010"), u8("一厂"), {}), u8("01"));
}

} // namespace
