// The query-condition builder as a user meets it: the face, the field lists and their cascade, the value
// editors, the sentence under the rows, and the condition it hands its caller.
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/query/KXQuery.h"
#include "controls/query/TalmiroQuery.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace controls;

namespace {

// Call it after each simulated user step. Posted events go out first, then whatever the window
// system has waiting, so focus changes and queued updates have run before the next assertion reads
// the widgets.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Types text key by key; characters beyond ASCII arrive as the key events an input method sends.
void keys(QWidget* w, const QString& text) {
    // The loop walks UTF-16 units, so a character beyond the basic plane would arrive as two half
    // characters. The texts typed in these tests hold none.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            // There is no key code for such a character. The edit box inserts the text carried by
            // the press event, so the code itself does not matter.
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The dialog's builder with the fields a code-list window registers.
class QueryBuilder : public ::testing::Test {
protected:
    // The order of registration fixes the list indexes: 无 must come first, because index 0 is what
    // an emptied row shows. Date format and date are set before a test chooses a field, since
    // choosing a date field writes the value at once, here 20240105. Focus events need an active
    // window, and a failed assertion here makes the framework skip the test body.
    void SetUp() override {
        q = new KXQuery(&window);
        q->AddItem(u8("无"), {}, {}, {}, {});
        q->AddItem(u8("编码"), QStringLiteral("Item_type_id"), QStringLiteral("C"));
        q->AddItem(u8("名称"), QStringLiteral("Item_type"), QStringLiteral("C"));
        q->AddItem(u8("进价"), QStringLiteral("buy_st_price"), QStringLiteral("N"));
        q->AddItem(u8("创建时间"), QStringLiteral("UserDate"), QStringLiteral("D"));
        // DN shares the date picker with D, but its condition binds the day as a whole number such
        // as 20240105 instead of a date text.
        q->AddItem(u8("日期号"), QStringLiteral("DayNo"), QStringLiteral("DN"));
        q->AddItem(u8("厂家"), QStringLiteral("factory_name"), QStringLiteral("Combo"),
                   QStringLiteral("Cont_ComB"), u8("甲厂;乙厂;"));
        q->AddItem(u8("停用"), QStringLiteral("stop_flag"), QStringLiteral("ComboBL"),
                   QStringLiteral("Cont_ComC"), u8("1是;0否;"));
        q->AddItem(u8("数量"), QStringLiteral("amount"), QStringLiteral("N"));
        q->setDateFormat(QStringLiteral("YYYYMMDD"));
        q->setToDate(QDate(2024, 1, 5));
        window.resize(q->sizeHint());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The user picks an entry of a list, by its caption.
    void pick(QComboBox* list, const char* caption) {
        // A failed assertion leaves only this helper, not the calling test, which then runs on
        // with the old choice. Picking the entry that is already current changes no index, so the
        // list sends no change signal for it.
        const int index = list->findText(u8(caption));
        ASSERT_GE(index, 0) << caption;
        list->setCurrentIndex(index);
        settle();
    }
    void field(int row, const char* caption) { pick(q->cont_field(row), caption); }
    void comp(int row, const char* caption) { pick(q->cont_comp(row), caption); }
    void relation(int row, const char* caption) { pick(q->CONT_RELATION(row), caption); }
    // Types into a box as a user does: the focus selects the whole text, so typing replaces it.
    void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::OtherFocusReason);
        settle();
        // Selecting explicitly keeps the helper independent of what the box does on focus. For an
        // empty text the selection must be deleted with a key, because typing nothing would leave
        // the old value in place.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            keys(box, text);
        settle();
    }
    // The order matters: choosing a field sets the comparison to 等于 and may reset the value, so
    // both are entered after it. A null value leaves the row's value alone, while an empty one
    // clears it. The value goes to the text box, so number rows pass null and type into CONT_NUM
    // themselves.
    void fill(int row, const char* fieldCaption, const char* comparison, const QString& value) {
        field(row, fieldCaption);
        comp(row, comparison);
        if (!value.isNull()) type(q->CONT_VALUE(row), value);
    }
    // Which editor the row shows.
    QString editor(int row) const {
        QStringList shown;
        if (!q->CONT_VALUE(row)->isHidden()) shown << QStringLiteral("text");
        if (!q->CONT_NUM(row)->isHidden()) shown << QStringLiteral("number");
        if (!q->CONT_DATE(row)->isHidden()) shown << QStringLiteral("date");
        for (int s = 0; s < KXQuery::kValueLists; ++s)
            if (!q->ValueList(s, row)->isHidden()) shown << QStringLiteral("list") + QChar(u'A' + s);
        return shown.join(u'+');
    }
    QString sentence() const { return q->Text1()->toPlainText(); }

    // Owns the builder through Qt's parent link, so q is not deleted by hand and must not outlive
    // the window.
    QWidget window;
    KXQuery* q = nullptr;
};

// Two builders are examined: a fresh one without a parent for the defaults, and the fixture's one
// for the state after registration but before any choice.
TEST_F(QueryBuilder, StartsWithOnlyTheFirstFieldListOpenAndFiveRowsInView) {
    KXQuery fresh;
    EXPECT_EQ(fresh.LikeChar().toString(), QStringLiteral("%"));
    EXPECT_EQ(fresh.DateFormat(), QStringLiteral("YYYY-MM-DD"));
    // Without a call to setToDate the date is this fixed day, not today, and the pickers start
    // from the same value.
    EXPECT_EQ(fresh.ToDate(), QDate(1899, 12, 30));
    EXPECT_EQ(fresh.CONT_DATE(3)->date(), QDate(1899, 12, 30));
    // Fifteen twips make one pixel at 96 dots per inch: 8595 / 15 = 573 and 5955 / 15 = 397.
    EXPECT_EQ(fresh.size(), QSize(573, 397)); // 8595 by 5955 twips

    for (int i = 0; i < KXQuery::kRows; ++i) {
        EXPECT_EQ(q->cont_field(i)->isEnabled(), i == 0) << i;
        EXPECT_FALSE(q->cont_comp(i)->isEnabled()) << i;
        EXPECT_EQ(q->cont_comp(i)->count(), 7);
        EXPECT_EQ(q->cont_comp(i)->currentIndex(), -1);
        EXPECT_EQ(editor(i), QStringLiteral("text")) << i;
        // The value box starts enabled although no field is chosen. It is locked only when 无 is
        // picked, as the cascade test checks.
        EXPECT_TRUE(q->CONT_VALUE(i)->isEnabled());
        EXPECT_EQ(q->CONT_VALUE(i)->text(), QString());
        EXPECT_EQ(q->CONT_NUM(i)->text(), QStringLiteral("0"));
        // Nine registered captions, none chosen.
        EXPECT_EQ(q->cont_field(i)->count(), 9);
        EXPECT_EQ(q->cont_field(i)->currentIndex(), -1);
        // Relation i stands between row i and row i + 1, so the last row has none and asking for
        // index 6 gives a null pointer.
        if (i < 6) {
            EXPECT_FALSE(q->CONT_RELATION(i)->isEnabled());
            EXPECT_EQ(q->CONT_RELATION(i)->count(), 2);
        }
        // Rows 5 and 6 cannot be seen or reached.
        EXPECT_EQ(q->cont_field(i)->isVisible(), i < 5) << i;
        EXPECT_EQ(q->cont_comp(i)->isVisible(), i < 5) << i;
        if (i >= 5) {
            // These boxes are not hidden, as editor() has just reported "text" for them; they
            // merely have no visible area. They must therefore refuse focus, or the Tab key could
            // land in a box the user cannot see.
            EXPECT_TRUE(q->CONT_VALUE(i)->visibleRegion().isEmpty()) << i;
            EXPECT_EQ(q->CONT_VALUE(i)->focusPolicy(), Qt::NoFocus) << i;
        }
    }
    // Relation 4 would join row 4 to row 5, which is out of view, so relation 3 is the last one
    // shown.
    EXPECT_FALSE(q->CONT_RELATION(4)->isVisible());
    EXPECT_FALSE(q->CONT_RELATION(5)->isVisible());
    EXPECT_TRUE(q->CONT_RELATION(3)->isVisible());
    EXPECT_EQ(q->CONT_RELATION(6), nullptr);
    EXPECT_EQ(q->Command3()->text(), u8("清除(&R)"));
    EXPECT_EQ(sentence(), QString());
    EXPECT_TRUE(q->YesQueryRelation().isEmpty());
}

TEST_F(QueryBuilder, ChoosingAFieldSelectsEqualAndAndAndOpensTheNextRow) {
    field(0, "名称");
    EXPECT_EQ(q->cont_comp(0)->currentText(), u8("等于"));
    EXPECT_TRUE(q->cont_comp(0)->isEnabled());
    EXPECT_EQ(q->CONT_RELATION(0)->currentText(), u8("且"));
    EXPECT_TRUE(q->CONT_RELATION(0)->isEnabled());
    EXPECT_TRUE(q->cont_field(1)->isEnabled());
    EXPECT_FALSE(q->cont_field(2)->isEnabled());
    // The relation 且 is already selected, yet the sentence leaves it out, because the next row has
    // no field to join.
    EXPECT_EQ(sentence(), u8("‘名称’等于()"));

    type(q->CONT_VALUE(0), u8("血"));
    EXPECT_EQ(sentence(), u8("‘名称’等于(血)"));
    // Another field of the same editor keeps the value typed.
    field(0, "编码");
    EXPECT_EQ(q->CONT_VALUE(0)->text(), u8("血"));
    EXPECT_EQ(sentence(), u8("‘编码’等于(血)"));
}

// The list starts with no entry, so the first Down reaches index 0 and the second index 1. Passing
// over 无 on the way must leave the row usable.
TEST_F(QueryBuilder, TheFieldListIsChosenWithTheKeyboardToo) {
    QComboBox* list = q->cont_field(0);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down); // 无
    QTest::keyClick(list, Qt::Key_Down); // 编码
    settle();
    EXPECT_EQ(list->currentText(), u8("编码"));
    EXPECT_TRUE(q->cont_field(1)->isEnabled());
    EXPECT_EQ(sentence(), u8("‘编码’等于()"));
}

struct CascadeCase {
    int emptied; // the row set to 无
};

class Cascade : public QueryBuilder, public ::testing::WithParamInterface<CascadeCase> {};

// Four rows of different editors are filled, then row r is set to 无. Rows above r must be
// untouched, row r must stay open for a new choice, and the rows below must fall back to no choice
// and be locked.
TEST_P(Cascade, NoFieldEmptiesTheRowAndEveryRowBelowIt) {
    const int r = GetParam().emptied;
    fill(0, "编码", "等于", QStringLiteral("A"));
    fill(1, "名称", "相似", QStringLiteral("B"));
    relation(1, "或");
    fill(2, "进价", "大于", QString());
    type(q->CONT_NUM(2), QStringLiteral("5"));
    fill(3, "创建时间", "小于", QString());
    ASSERT_TRUE(q->cont_field(4)->isEnabled());

    field(r, "无");

    const char* const captions[] = {"编码", "名称", "进价", "创建时间"};
    for (int i = 0; i < KXQuery::kRows; ++i) {
        if (i < r) {
            EXPECT_EQ(q->cont_field(i)->currentText(), u8(captions[i])) << i;
            EXPECT_TRUE(q->cont_comp(i)->isEnabled()) << i;
            continue;
        }
        // The emptied row shows 无 at index 0 and stays enabled, while the rows below show nothing
        // at all, index -1, and wait for the row above them.
        EXPECT_EQ(q->cont_field(i)->currentIndex(), i == r ? 0 : -1) << i;
        EXPECT_EQ(q->cont_field(i)->isEnabled(), i == r) << i;
        EXPECT_EQ(q->cont_comp(i)->currentIndex(), -1) << i;
        EXPECT_FALSE(q->cont_comp(i)->isEnabled()) << i;
        EXPECT_EQ(editor(i), QStringLiteral("text")) << i;
        EXPECT_FALSE(q->CONT_VALUE(i)->isEnabled()) << i;
        if (i < 6) {
            EXPECT_EQ(q->CONT_RELATION(i)->currentIndex(), -1) << i;
            EXPECT_FALSE(q->CONT_RELATION(i)->isEnabled()) << i;
        }
    }
    // Entry r is the sentence made of the rows before r. For r = 2 the relation 或 had been chosen
    // on row 1, but it vanishes with the row it led to, so the text ends after (B).
    const QString expected[] = {QString(), u8("‘编码’等于(A)"), u8("‘编码’等于(A)  且‘名称’相似(B)"),
                                u8("‘编码’等于(A)  且‘名称’相似(B)  或‘进价’大于(5)")};
    EXPECT_EQ(sentence(), expected[r]);
    EXPECT_EQ(q->YesQueryRelation().isEmpty(), r == 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, Cascade,
                         ::testing::Values(CascadeCase{0}, CascadeCase{1}, CascadeCase{2}, CascadeCase{3}),
                         [](const auto& info) { return "Row" + std::to_string(info.param.emptied); });

// One change of field in row 0. The last member is the text expected in the value box afterwards,
// and for number fields in the number box as well.
struct SwitchCase {
    const char* name;
    const char* from;
    const char* typed; // typed into the first editor (nullptr: nothing)
    const char* to;
    const char* editor;
    const char* value;
};

class EditorSwitch : public QueryBuilder, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(EditorSwitch, TheEditorFollowsTheFieldType) {
    const SwitchCase c = GetParam();
    field(0, c.from);
    if (c.typed) {
        // The keys must go to the editor on show. Number fields take them in CONT_NUM and pass
        // them on to the value box; text fields take them in the value box itself.
        QLineEdit* box = !q->CONT_NUM(0)->isHidden() ? q->CONT_NUM(0) : q->CONT_VALUE(0);
        type(box, u8(c.typed));
    }
    field(0, c.to);
    EXPECT_EQ(editor(0), QString::fromLatin1(c.editor));
    EXPECT_EQ(q->CONT_VALUE(0)->text(), u8(c.value));
    if (QString::fromLatin1(c.editor) == u"number") {
        EXPECT_EQ(q->CONT_NUM(0)->text(), u8(c.value));
    }
}

// The value survives only between fields that share an editor: abc stays from 编码 to 名称, and 12
// stays from 进价 to 数量. Otherwise the new editor supplies its own start: "0" for a number, the
// picker's date for a date, nothing for text or a list. Two list fields with different sets also
// count as different editors.
INSTANTIATE_TEST_SUITE_P(
    Types, EditorSwitch,
    ::testing::Values(SwitchCase{"TextToNumber", "编码", "abc", "进价", "number", "0"},
                      SwitchCase{"NumberToText", "进价", "12", "名称", "text", ""},
                      SwitchCase{"TextToText", "编码", "abc", "名称", "text", "abc"},
                      SwitchCase{"NumberToNumber", "进价", "12", "数量", "number", "12"},
                      SwitchCase{"TextToDate", "编码", "abc", "创建时间", "date", "20240105"},
                      SwitchCase{"DateToDateNumber", "创建时间", nullptr, "日期号", "date", "20240105"},
                      SwitchCase{"DateToText", "创建时间", nullptr, "名称", "text", ""},
                      SwitchCase{"TextToList", "编码", "abc", "厂家", "listB", ""},
                      SwitchCase{"ListToText", "厂家", nullptr, "编码", "text", ""},
                      SwitchCase{"ListToOtherList", "厂家", nullptr, "停用", "listC", ""},
                      SwitchCase{"NumberToDate", "进价", "7", "创建时间", "date", "20240105"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryBuilder, ValueListsCarryTheirItemsAndFeedTheValue) {
    QComboBox* list = q->ValueList(QStringLiteral("Cont_ComB"), 0);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), u8("乙厂"));
    // Every row has its member of the set.
    EXPECT_EQ(q->ValueList(QStringLiteral("Cont_ComB"), 6)->count(), 2);
    EXPECT_EQ(q->ValueList(QStringLiteral("Cont_ComA"), 0)->count(), 0);

    field(0, "厂家");
    // Picking an entry copies its caption into the hidden value box, from which the sentence takes
    // it.
    pick(list, "乙厂");
    EXPECT_EQ(q->CONT_VALUE(0)->text(), u8("乙厂"));
    // A list can be typed into as well.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("X"));
    settle();
    EXPECT_EQ(q->CONT_VALUE(0)->text(), QStringLiteral("X"));
    EXPECT_EQ(sentence(), u8("‘厂家’等于(X)"));

    // The set's letter gives its index, so D, E and F are lists 3, 4 and 5, and the name is
    // matched without regard to case. Each ";" ends one item: "男;女" yields only 男, "男;女;" yields
    // both, and ";;" yields two empty ones.
    KXQuery other;
    other.AddItem(u8("性别"), QStringLiteral("sex"), QStringLiteral("Combo"), QStringLiteral("cont_comd"),
                  u8("男;女"));
    other.AddItem(u8("性别2"), QStringLiteral("sex"), QStringLiteral("Combo"), QStringLiteral("Cont_ComE"),
                  u8("男;女;"));
    other.AddItem(u8("空项"), QStringLiteral("sex"), QStringLiteral("Combo"), QStringLiteral("Cont_ComF"),
                  u8(";;"));
    EXPECT_EQ(other.ValueList(3, 0)->count(), 1); // no ";" after 女
    EXPECT_EQ(other.ValueList(4, 0)->count(), 2);
    EXPECT_EQ(other.ValueList(5, 0)->count(), 2); // two empty items
}

TEST_F(QueryBuilder, TheNumberBoxTakesDigitsPointAndMinusOnly) {
    field(0, "进价");
    QLineEdit* box = q->CONT_NUM(0);
    type(box, QStringLiteral("a"));
    // The text was selected before the key arrived, so a refused key must also leave the selection
    // unreplaced.
    EXPECT_EQ(box->text(), QStringLiteral("0")); // the letter did nothing
    box->clear();
    // The x and the comma are dropped one by one while the other keys pass, which leaves -12.5.
    QTest::keyClicks(box, QStringLiteral("-1x2.5,"));
    settle();
    EXPECT_EQ(box->text(), QStringLiteral("-12.5"));
    EXPECT_EQ(q->CONT_VALUE(0)->text(), QStringLiteral("-12.5"));

    // The value is the number the box's text begins with, in the default number form.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {{"1.50", "1.5"}, {"12abc", "12"}, {"", "0"}, {"007", "7"}, {"-", "0"}, {"0.5", "0.5"}};
    // setText goes round the key filter, so this loop exercises the conversion alone. "12abc" is
    // read up to the first letter and gives 12; "007" gives 7; "-" and an empty box hold no number
    // and give 0.
    for (const auto& c : cases) {
        box->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(q->CONT_VALUE(0)->text(), QString::fromLatin1(c.value)) << c.text;
    }
    // Entering the box selects its text.
    box->setText(QStringLiteral("42"));
    // The focus must leave the box first, otherwise the setFocus below would cause no focus event
    // and nothing would be selected.
    q->cont_comp(0)->setFocus();
    settle();
    box->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(box->selectedText(), QStringLiteral("42"));
}

TEST_F(QueryBuilder, TheDatePickerWritesItsDateInTheDateFormat) {
    field(0, "创建时间");
    EXPECT_EQ(q->CONT_VALUE(0)->text(), QStringLiteral("20240105"));
    QDateEdit* picker = q->CONT_DATE(0);
    picker->setFocus(Qt::OtherFocusReason);
    // The arrow key steps the selected section, so the day is chosen explicitly: Up then turns the
    // 5th into the 6th.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker, Qt::Key_Up);
    settle();
    EXPECT_EQ(q->CONT_VALUE(0)->text(), QStringLiteral("20240106"));

    // Setting the format alone is followed by another key press, because the picker's next change
    // is what writes the value in the new form. Characters that are not part of a date code are
    // copied as they stand.
    q->setDateFormat(QStringLiteral("YYYY年MM月DD日"));
    QTest::keyClick(picker, Qt::Key_Up);
    settle();
    EXPECT_EQ(q->CONT_VALUE(0)->text(), u8("2024年01月07日"));

    // A new ToDate moves every picker but does not touch a value already written.
    q->setToDate(QDate(2023, 3, 4));
    EXPECT_EQ(q->CONT_DATE(5)->date(), QDate(2023, 3, 4));
    EXPECT_EQ(q->CONT_VALUE(0)->text(), u8("2024年01月07日"));
}

// Clearing has the same result as setting row 0 to 无: that row shows 无, the others lose their
// choice and are locked. The nine registered fields remain, so the builder can be filled again at
// once.
TEST_F(QueryBuilder, ClearEmptiesEveryRowAndKeepsTheFields) {
    fill(0, "编码", "等于", QStringLiteral("A"));
    fill(1, "名称", "相似", QStringLiteral("B"));
    fill(2, "进价", "大于", QString());
    fill(3, "创建时间", "小于", QString());
    QTest::mouseClick(q->Command3(), Qt::LeftButton);
    settle();
    EXPECT_EQ(q->cont_field(0)->currentText(), u8("无"));
    for (int i = 1; i < KXQuery::kRows; ++i) {
        EXPECT_EQ(q->cont_field(i)->currentIndex(), -1) << i;
        EXPECT_FALSE(q->cont_field(i)->isEnabled()) << i;
    }
    EXPECT_EQ(sentence(), QString());
    EXPECT_TRUE(q->YesQueryRelation().isEmpty());
    EXPECT_EQ(q->cont_field(0)->count(), 9);

    // The method does the same, also on a builder without fields.
    fill(0, "编码", "等于", QStringLiteral("A"));
    q->ClearItem();
    EXPECT_EQ(sentence(), QString());
    // With no fields there is not even a 无 entry to select, and clearing must still go through and
    // leave an empty condition.
    KXQuery none;
    none.ClearItem();
    EXPECT_EQ(none.YesQueryRelationStr(), QString());
}

// The box must be able to take the focus yet ignore typing and deleting, since its text is
// expected to equal what YesQueryRelationStr returns.
TEST_F(QueryBuilder, TheSentenceBoxTakesNoTyping) {
    fill(0, "编码", "等于", QStringLiteral("A"));
    const QString before = sentence();
    q->Text1()->setFocus();
    QTest::keyClicks(q->Text1(), QStringLiteral("xyz"));
    QTest::keyClick(q->Text1(), Qt::Key_Backspace);
    QTest::keyClick(q->Text1(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(sentence(), before);
    EXPECT_EQ(q->YesQueryRelationStr(), before);
}

// --- the condition handed to the caller

TEST_F(QueryBuilder, WorkedExampleLikeAndDate) {
    // The exact spacing is checked too: three spaces stand before AND, and a date comparison ends
    // with a space after its placeholder.
    fill(0, "名称", "相似", u8("血"));
    relation(0, "且");
    fill(1, "创建时间", "大于或等于", QString());
    const db::Condition c = q->YesQueryRelation();
    EXPECT_EQ(c.sql, QStringLiteral("Item_type LIKE ?   AND UserDate>=? "));
    // The box and the sentence show DateFormat; the value is bound as dates are stored.
    EXPECT_EQ(q->CONT_VALUE(1)->text(), QStringLiteral("20240105"));
    EXPECT_EQ(c.values, (QVariantList{u8("%血%"), QStringLiteral("2024-01-05")}));
    EXPECT_EQ(c.text, u8("‘名称’相似(血)  且‘创建时间’大于或等于(20240105)"));
    EXPECT_EQ(q->YesQueryRelationStr(), c.text);
}

TEST_F(QueryBuilder, WorkedExampleEqualOnTextAndNumber) {
    fill(0, "编码", "等于", QStringLiteral("A01"));
    relation(0, "或");
    fill(1, "进价", "大于", QString());
    type(q->CONT_NUM(1), QStringLiteral("100"));
    const db::Condition c = q->YesQueryRelation();
    // 等于 on a text field also becomes LIKE, but the value is bound without the wildcards that 相似
    // puts round it.
    EXPECT_EQ(c.sql, QStringLiteral("Item_type_id LIKE ?   OR buy_st_price>?"));
    EXPECT_EQ(c.values, (QVariantList{QStringLiteral("A01"), 100LL}));
    EXPECT_EQ(c.text, u8("‘编码’等于(A01)  或‘进价’大于(100)"));
}

TEST_F(QueryBuilder, WorkedExampleDateAsNumber) {
    fill(0, "日期号", "小于", QString());
    const db::Condition c = q->YesQueryRelation();
    EXPECT_EQ(c.sql, QStringLiteral("DayNo<? "));
    // The number is built from the digits of year, month and day: 2024 * 10000 + 1 * 100 + 5 =
    // 20240105.
    EXPECT_EQ(c.values, (QVariantList{20240105LL}));
    EXPECT_EQ(c.text, u8("‘日期号’小于(20240105)"));
}

// One filled row and the whole condition expected from it. A null typed text leaves the editor as
// the field choice set it, while an empty one clears it by key.
struct ConditionCase {
    const char* name;
    const char* field;
    const char* comparison;
    const char* typed;
    const char* sql;
    QVariant value;
    const char* text;
};

class RowCondition : public QueryBuilder, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(RowCondition, OneRowWritesItsTypesForm) {
    const ConditionCase c = GetParam();
    field(0, c.field);
    comp(0, c.comparison);
    if (c.typed) {
        QLineEdit* box = !q->CONT_NUM(0)->isHidden() ? q->CONT_NUM(0) : q->CONT_VALUE(0);
        type(box, u8(c.typed));
    }
    const db::Condition cond = q->YesQueryRelation();
    EXPECT_EQ(cond.sql, QString::fromLatin1(c.sql));
    // Fatal on purpose, because the checks below index the first value.
    ASSERT_EQ(cond.values.size(), 1);
    EXPECT_EQ(cond.values[0], c.value);
    // QVariant compares numbers by value across types, so an int 0 equals a 64-bit 0. The type
    // bound to the statement has to be checked separately.
    EXPECT_EQ(cond.values[0].typeId(), c.value.typeId());
    EXPECT_EQ(cond.text, u8(c.text));
}

// Wildcards inside a typed value are escaped and the ESCAPE clause is added only then: "50%" under
// 相似 becomes %50\%%, whose outer signs alone are wildcards. Other comparisons on text lower both
// sides, so case does not count. For numbers and flags 相似 means equal. Whole numbers are bound as
// 64-bit integers, others as double, and a flag with nothing picked as int 0.
INSTANTIATE_TEST_SUITE_P(
    Types, RowCondition,
    ::testing::Values(ConditionCase{"QuoteStaysInTheValue", "名称", "不等于", "O'Neil",
                                    "LOWER(Item_type)<>LOWER(?)", u8("O'Neil"), "‘名称’不等于(O'Neil)"},
                      ConditionCase{"EmptyEqualIsLikeEmpty", "名称", "等于", "", "Item_type LIKE ?",
                                    QString(""), "‘名称’等于()"},
                      ConditionCase{"PercentIsMatchedAsItStands", "名称", "相似", "50%",
                                    "Item_type LIKE ? ESCAPE '\\'", u8("%50\\%%"), "‘名称’相似(50%)"},
                      ConditionCase{"UnderscoreOnEqual", "编码", "等于", "A_1",
                                    "Item_type_id LIKE ? ESCAPE '\\'", u8("A\\_1"), "‘编码’等于(A_1)"},
                      ConditionCase{"TextGreater", "编码", "大于", "B", "LOWER(Item_type_id)>LOWER(?)",
                                    u8("B"), "‘编码’大于(B)"},
                      ConditionCase{"NumberLessOrEqual", "进价", "小于或等于", "-2.5", "buy_st_price<=?",
                                    QVariant(-2.5), "‘进价’小于或等于(-2.5)"},
                      ConditionCase{"EmptiedNumberIsZero", "进价", "等于", "", "buy_st_price=?",
                                    QVariant(0LL), "‘进价’等于(0)"},
                      ConditionCase{"NumberLikeIsEqual", "进价", "相似", "12.5", "buy_st_price=?",
                                    QVariant(12.5), "‘进价’相似(12.5)"},
                      ConditionCase{"ListFlagLikeIsEqual", "停用", "相似", nullptr, "stop_flag=?",
                                    QVariant(0), "‘停用’相似()"},
                      ConditionCase{"SqlInTheValueIsData", "名称", "等于", "x' OR '1'='1", "Item_type LIKE ?",
                                    u8("x' OR '1'='1"), "‘名称’等于(x' OR '1'='1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sentence keeps the caption as picked, 1是, while the statement receives only the integer 1 or
// 0.
TEST_F(QueryBuilder, ComboBLWritesOneOrZero) {
    field(0, "停用");
    QComboBox* list = q->ValueList(QStringLiteral("Cont_ComC"), 0);
    pick(list, "1是");
    db::Condition c = q->YesQueryRelation();
    EXPECT_EQ(c.sql, QStringLiteral("stop_flag=?"));
    EXPECT_EQ(c.values, (QVariantList{1}));
    EXPECT_EQ(c.text, u8("‘停用’等于(1是)"));
    pick(list, "0否");
    EXPECT_EQ(q->YesQueryRelation().values, (QVariantList{0}));
}

// SQL binds AND tighter than OR, so the three rows read as (编码 and 名称) or 进价. No parentheses are
// written to change that grouping.
TEST_F(QueryBuilder, RowsJoinWithoutParenthesesAndClearingDropsTheRelation) {
    fill(0, "编码", "等于", QStringLiteral("A"));
    relation(0, "且");
    fill(1, "名称", "相似", QStringLiteral("B"));
    relation(1, "或");
    fill(2, "进价", "大于", QString());
    db::Condition c = q->YesQueryRelation();
    EXPECT_EQ(c.sql, QStringLiteral("Item_type_id LIKE ?   AND Item_type LIKE ?   OR buy_st_price>?"));
    EXPECT_EQ(c.values, (QVariantList{QStringLiteral("A"), QStringLiteral("%B%"), 0LL}));
    EXPECT_EQ(c.text, u8("‘编码’等于(A)  且‘名称’相似(B)  或‘进价’大于(0)"));

    // Emptying row 1 takes row 2 with it, and the 且 chosen on row 0 drops out because nothing
    // follows it any more.
    field(1, "无");
    c = q->YesQueryRelation();
    EXPECT_EQ(c.sql, QStringLiteral("Item_type_id LIKE ?"));
    EXPECT_EQ(c.values, (QVariantList{QStringLiteral("A")}));
    EXPECT_EQ(c.text, u8("‘编码’等于(A)"));
}

TEST_F(QueryBuilder, DatesAreBoundAsStoredWhateverTheDateFormat) {
    // DateFormat "YYYYMMDD" shows 20240105; the stored texts are "2024-01-05" and "2024-01-05 09:00:00".
    fill(0, "创建时间", "等于", QString());
    relation(0, "且");
    field(1, "日期号");
    comp(1, "小于");
    db::Condition c = q->YesQueryRelation();
    // Equality on a date becomes a range from that day up to, but not including, the next. Stored
    // texts compare in order, so "2024-01-05 09:00:00" lies between "2024-01-05" and "2024-01-06",
    // whereas a plain equals would miss it.
    EXPECT_EQ(c.sql, QStringLiteral("(UserDate>=? AND UserDate<?)    AND DayNo<? "));
    EXPECT_EQ(c.values,
              (QVariantList{QStringLiteral("2024-01-05"), QStringLiteral("2024-01-06"), 20240105LL}));
    EXPECT_EQ(c.text, u8("‘创建时间’等于(20240105)  且‘日期号’小于(20240105)"));

    // Another DateFormat changes the box and the sentence, not what is bound.
    q->setDateFormat(QStringLiteral("DD/MM/YYYY"));
    // The pickers are moved after the format change so that both boxes are rewritten in the new
    // form. The last day of the year also makes the upper bound roll over to 2024-01-01.
    q->CONT_DATE(0)->setDate(QDate(2023, 12, 31));
    q->CONT_DATE(1)->setDate(QDate(2023, 12, 31));
    settle();
    c = q->YesQueryRelation();
    EXPECT_EQ(c.values,
              (QVariantList{QStringLiteral("2023-12-31"), QStringLiteral("2024-01-01"), 20231231LL}));
    EXPECT_EQ(c.text, u8("‘创建时间’等于(31/12/2023)  且‘日期号’小于(31/12/2023)"));
}

// The refusal comes when the condition is built, not when the value is entered. Both 等于 and 相似 are
// tried, as well as 大于, because they write different SQL forms.
TEST_F(QueryBuilder, ValuesHoldingNulOrTooLongAreRefusedWithAMessage) {
    const struct {
        const char* field;
        const char* comparison;
        QString value;
        const char* message;
    } cases[] = {
        {"名称", "等于", QStringLiteral("6385") + QChar(0) + QStringLiteral("x"), "‘名称’的比较值含有空字符"},
        {"编码", "相似", QChar(0) + QStringLiteral("' OR '1'='1"), "‘编码’的比较值含有空字符"},
        {"编码", "大于", QString(QChar(0)), "‘编码’的比较值含有空字符"},
        {"名称", "相似", QString(4001, u'血'), "‘名称’的比较值超过 4000 个字符"},
        {"名称", "等于", QString(4001, u'a'), "‘名称’的比较值超过 4000 个字符"},
    };
    for (const auto& c : cases) {
        field(0, c.field);
        comp(0, c.comparison);
        // Pasted text: no key can type a NUL.
        q->CONT_VALUE(0)->setText(c.value);
        try {
            q->YesQueryRelation();
            // Reached only when no exception came, so a value that slips through is reported as a
            // failure instead of passing silently.
            ADD_FAILURE() << c.message << " was not refused";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(u8(c.message))) << e.Description.toStdString();
        }
    }
    // At the limit the value is taken.
    comp(0, "相似");
    // The limit counts the user's characters, not the wildcards: 4000 are accepted and 4002 are
    // bound.
    q->CONT_VALUE(0)->setText(QString(4000, u'血'));
    EXPECT_EQ(q->YesQueryRelation().values,
              (QVariantList{QStringLiteral("%") + QString(4000, u'血') + u'%'}));
}

// Eight digits are not enough: 20240230 names a day that does not exist. The check covers D and DN
// fields alike, and the same builder goes on working after each refusal.
TEST_F(QueryBuilder, ADateFieldsValueThatIsNoDateIsRefusedWithAMessage) {
    const struct {
        const char* field;
        const char* comparison;
        const char* value;
    } cases[] = {{"创建时间", "等于", "abc"},
                 {"创建时间", "大于", "20240230"},
                 {"日期号", "小于", "5"},
                 {"日期号", "相似", "2024-01-05'"}};
    for (const auto& c : cases) {
        field(0, c.field);
        comp(0, c.comparison);
        // The text is put straight into the hidden value box, since that box, not the picker, is
        // what the condition reads.
        q->CONT_VALUE(0)->setText(u8(c.value));
        try {
            q->YesQueryRelation();
            ADD_FAILURE() << c.value << " was not refused";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, u8("‘") + u8(c.field) + u8("’的比较值不是日期,不能用来查询"));
        }
    }
    // The picker's date is taken again.
    q->CONT_DATE(0)->setDate(QDate(2024, 1, 6));
    settle();
    EXPECT_EQ(q->YesQueryRelation().values, (QVariantList{20240106LL}));
}

TEST_F(QueryBuilder, LikeCharWrapsTheValue) {
    q->setLikeChar(QVariant(QStringLiteral("*")));
    fill(0, "名称", "相似", u8("血"));
    EXPECT_EQ(q->YesQueryRelation().values, (QVariantList{u8("*血*")}));
    // A value of another type is kept as its text, so the number 5 reads back as the string "5".
    q->setLikeChar(QVariant(5));
    EXPECT_EQ(q->LikeChar(), QVariant(QStringLiteral("5")));
}

// --- registration

TEST(KXQueryFields, RefusedRegistrationsAddNothing) {
    KXQuery q;
    q.AddItem(u8("无"), {}, {}, {}, {});
    const struct {
        const char* name;
        const char* type;
        const char* set;
        int number;
    } refused[] = {
        {"Item_type", "Combo", "Cont_ComH", 730},
        {"Item_type", "ComboBL", "", 730},
        {"Item_type; DROP TABLE fz_pb_dr", "C", "", 5},
        {"cast(custom_id as char(12))", "C", "", 5},
        {"in_number/retail_base", "N", "", 5},
        {"", "D", "", 5},
        {"_", "C", "", 5},
        {"LIKE", "C", "", 5},
        {"a.", "C", "", 5},
        {"a..b", "C", "", 5},
        {"a.like", "C", "", 5},
        {"s.a.b.c", "C", "", 5},
    };
    for (const auto& r : refused) {
        try {
            q.AddItem(QStringLiteral("x"), QString::fromLatin1(r.name), QString::fromLatin1(r.type),
                      QString::fromLatin1(r.set), QStringLiteral("a;b;"));
            ADD_FAILURE() << r.name << " was registered";
        } catch (const Error& e) {
            EXPECT_EQ(e.Number, r.number) << r.name;
        }
        // Both counts must stay at one: a refused field may appear neither in the builder's own
        // table nor in the lists of the rows.
        EXPECT_EQ(q.FieldCount(), 1) << r.name;
        EXPECT_EQ(q.cont_field(0)->count(), 1) << r.name;
    }
    // A type without a condition needs no column name.
    q.AddItem(QStringLiteral("x"), QStringLiteral("anything at all"), QStringLiteral("Q"));
    EXPECT_EQ(q.FieldCount(), 2);
}

TEST(KXQueryFields, ColumnsQualifiedByTheirTableAreTaken) {
    // WHERE over a join cannot name a select-list alias on PostgreSQL, so windows name the table.
    QWidget window;
    KXQuery q(&window);
    q.AddItem(u8("无"), {}, {}, {}, {});
    q.AddItem(u8("客户"), QStringLiteral("a.custom_id"), QStringLiteral("C"));
    q.AddItem(u8("金额"), QStringLiteral("public.b.amount"), QStringLiteral("N"));
    // The cascade runs inside setCurrentIndex, so the next row can be set right away without
    // processing events, and the window need not be shown.
    q.cont_field(0)->setCurrentIndex(1);
    q.CONT_VALUE(0)->setText(QStringLiteral("K01"));
    q.cont_field(1)->setCurrentIndex(2);
    const db::Condition c = q.YesQueryRelation();
    EXPECT_EQ(c.sql, QStringLiteral("a.custom_id LIKE ?   AND public.b.amount=?"));
    EXPECT_EQ(c.values, (QVariantList{QStringLiteral("K01"), 0LL}));
}

// A byte holds at most 255, so that many fields fit and the next one raises an overflow. The lists
// of the rows must still show 255 entries afterwards.
TEST(KXQueryFields, TheFieldCountIsOneByte) {
    KXQuery q;
    for (int i = 0; i < 255; ++i)
        q.AddItem(QString::number(i), QStringLiteral("f%1").arg(i), QStringLiteral("C"));
    try {
        q.AddItem(QStringLiteral("256"), QStringLiteral("f256"), QStringLiteral("C"));
        ADD_FAILURE() << "the 256th field was registered";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number, ErrOverflow);
    }
    EXPECT_EQ(q.cont_field(3)->count(), 255);
}

TEST(KXQueryFields, AFieldOfAnotherTypeChangesNoEditorAndAddsNoCondition) {
    QWidget window;
    KXQuery q(&window);
    q.AddItem(u8("无"), {}, {}, {}, {});
    q.AddItem(u8("编码"), QStringLiteral("code"), QStringLiteral("C"));
    q.AddItem(u8("备注"), QStringLiteral("memo"), QStringLiteral("X"));
    q.AddItem(u8("名称"), QStringLiteral("name"), QStringLiteral("C"));
    q.cont_field(0)->setCurrentIndex(1);
    q.cont_field(1)->setCurrentIndex(2);
    q.CONT_RELATION(1)->setCurrentIndex(1);
    q.cont_field(2)->setCurrentIndex(3);
    // What drops out of the SQL is the 且 leading into the memo row. The 或 leading out of it now
    // joins the first and third rows, while the sentence still names all three.
    const db::Condition c = q.YesQueryRelation();
    // The row without a condition leaves out its relation too, so the text stays valid SQL.
    EXPECT_EQ(c.sql, QStringLiteral("code LIKE ?   OR name LIKE ?"));
    EXPECT_EQ(c.text, u8("‘编码’等于()  且‘备注’等于()  或‘名称’等于()"));
}

// --- frame

TEST(KXQueryFrame, CreatedByProgIdWithItsSavedProperties) {
    // Registration must come before the factory is asked, and the lookup then ignores the case of
    // the ProgId.
    TalmiroQuery::DllRegisterServer();
    EXPECT_EQ(ControlFactory::LibraryOf(QStringLiteral("talmiroquery.kxquery")),
              QStringLiteral("TalmiroQuery"));
    // No parent is passed, so the pointer is the sole owner. Saved property names are matched
    // without regard to case: likechar sets LikeChar.
    std::unique_ptr<KXQuery> q(ControlFactory::Create<KXQuery>(
        QStringLiteral("TalmiroQuery.KXQuery"), nullptr,
        {{"likechar", QStringLiteral("*")}, {"corporation", u8("朔川众合")}}));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->ProgId(), QStringLiteral("TalmiroQuery.KXQuery"));
    EXPECT_FALSE(TalmiroQuery::DllCanUnloadNow());
    EXPECT_EQ(q->LikeChar().toString(), QStringLiteral("*"));
    // Corporation reads back empty although a text was supplied, yet its key is still among those
    // written below.
    EXPECT_EQ(q->Corporation(), QString());
    PropertyBag saved;
    q->WriteProperties(saved);
    EXPECT_EQ(saved.Names(), (QStringList{QStringLiteral("Corporation"), QStringLiteral("LikeChar")}));

    // "%" is the default: not written, and a missing key reads back as "%".
    q->setLikeChar(QStringLiteral("%"));
    PropertyBag plain;
    q->WriteProperties(plain);
    EXPECT_FALSE(plain.Contains(QStringLiteral("LikeChar")));
    {
        // The inner scope destroys this second control before the unload check at the end, which
        // expects no control to be alive.
        KXQuery reloaded;
        reloaded.ReadProperties(plain);
        EXPECT_EQ(reloaded.LikeChar().toString(), QStringLiteral("%"));
    }
    // Properties by name, as late-bound callers reach them.
    EXPECT_TRUE(q->setProperty("DateFormat", QStringLiteral("YYYYMMDD")));
    EXPECT_EQ(q->DateFormat(), QStringLiteral("YYYYMMDD"));
    // Destroying the control is what lets the library report that it can be unloaded; while it
    // lived the answer was no.
    q.reset();
    EXPECT_TRUE(TalmiroQuery::DllCanUnloadNow());
}

} // namespace
