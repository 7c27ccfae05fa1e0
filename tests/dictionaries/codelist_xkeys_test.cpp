// A code list worked by keys that arrive through a real X server: 添加 by its access letter, the new row's
// cells typed with Enter between them, and 保存 by its access letter stores the row; through the input
// method, a command pressed while a word is still composing (保存, or 关闭 and its question) stores what was
// committed.
#include "packages_support.h"
#include "support/XKeys.h"

#include "dictionaries/CodeListWindowA.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <algorithm>

using namespace dictionaries;

namespace {

class CodeListXKeysTest : public packagestest::PackageWindowTest {
protected:
    CodeListWindowA* openCheckTypes() {
        return open<CodeListWindowA>(QStringLiteral("Med_CheckType"), QStringLiteral("Frm_ZdCheckType"));
    }
    // From the grid, Alt+A, the new row's code typed and Enter: the name's cell is current. Returns its row.
    static int addRowUpToItsName(xkeys::Screen& s, CodeListWindowA* w, const QString& code) {
        grid::FlexGrid& g = *w->GridData();
        s.Gui([&] { g.setFocus(Qt::OtherFocusReason); });
        if (!s.WaitFor([&] { return g.hasFocus(); }) || !s.Key(Qt::Key_A, Qt::AltModifier) ||
            !s.WaitFor([&] { return w->AddFlag(); }))
            return -1;
        const int row = s.Gui([&] { return g.Row(); });
        if (!s.WaitFor([&] { return g.Col() == g.ColIndex(QStringLiteral("a_id")); }) || !s.Type(code) ||
            !s.Key(Qt::Key_Return) ||
            !s.WaitFor([&] { return g.Col() == g.ColIndex(QStringLiteral("a_name")); }))
            return -1;
        return row;
    }
    QString storedName(const char* code) {
        db::Recordset rs;
        rs.Open(server(), QStringLiteral("SELECT a_name FROM fz_Pb_CheckType WHERE a_id = ?"),
                {QString::fromLatin1(code)});
        EXPECT_EQ(rs.RecordCount(), 1);
        return rs.RecordCount() == 1 ? rs.Text(QStringLiteral("a_name")) : QString();
    }
    QString storedType(const char* code) {
        return server()
            .Scalar(QStringLiteral("SELECT Item_type FROM fz_ch_zdCheckBzType WHERE Item_type_id = ?"),
                    {QString::fromLatin1(code)})
            .toString();
    }
};

// 体检类型字典: Alt+A, then the code and the name typed into the new row with Enter after each, Alt+S.
TEST_P(CodeListXKeysTest, AddByItsLetterThenTypeTheNewRowAndSave) {
    auto* w = openCheckTypes();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    const auto cell = [&g](int row, const char* key) {
        return g.TextMatrix(row, g.ColIndex(QLatin1String(key)));
    };
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        const int row = addRowUpToItsName(s, w, QStringLiteral("07"));
        ASSERT_GE(row, 3);
        ASSERT_TRUE(s.Type(QStringLiteral("Group")));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        EXPECT_EQ(s.Gui([&] { return cell(row, "a_id"); }), QStringLiteral("07"));
        EXPECT_EQ(s.Gui([&] { return cell(row, "a_name"); }), QStringLiteral("Group"));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !w->AddFlag(); }));
    });
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_EQ(storedName("07"), QStringLiteral("Group"));
}

bool hasLatin(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
}

// 体检类型字典 through the input method: in the new row's name a word is committed, the next still composing
// when Alt+S saves; the row is stored with what was committed, the letters under way nowhere.
TEST_P(CodeListXKeysTest, SaveByItsLetterWhileComposingStoresWhatWasCommitted) {
    auto* w = openCheckTypes();
    ASSERT_NE(w, nullptr);
    QString committed;
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        ASSERT_GE(addRowUpToItsName(s, w, QStringLiteral("08")), 3);
        ASSERT_TRUE(s.Pinyin());
        committed = s.CommitWord(QStringLiteral("ceshi"));
        ASSERT_FALSE(committed.isEmpty());
        ASSERT_TRUE(s.Type(QStringLiteral("jian")));
        EXPECT_EQ(s.Composing(), QStringLiteral("jian"));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !w->AddFlag(); }));
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_EQ(s.Committed(), committed);
    });
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_EQ(storedName("08"), committed);
    EXPECT_FALSE(hasLatin(storedName("08")));
}

// 体检类型字典 through the input method, in the new row's name not yet open: the letters show in the cell as
// they are composed, Esc ends the composition and leaves the cell as it was (empty, nothing typed), and the
// word composed next is what 保存 stores.
TEST_P(CodeListXKeysTest, EscWhileComposingLeavesTheCellAsItWasAndTheNextWordIsStored) {
    auto* w = openCheckTypes();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    QString committed;
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        const int row = addRowUpToItsName(s, w, QStringLiteral("09"));
        ASSERT_GE(row, 3);
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.Type(QStringLiteral("tuanjian")));
        EXPECT_EQ(s.Composing().remove(QLatin1Char(' ')), QStringLiteral("tuanjian"))
            << "shown between syllables";
        EXPECT_TRUE(s.Gui([&] { return g.IsEditing() && g.Editor()->isVisible(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Escape));
        EXPECT_EQ(s.Composing(), QString());
        EXPECT_EQ(s.Committed(), QString());
        EXPECT_EQ(s.Gui([&] { return g.IsEditing() ? g.EditText() : g.TextMatrix(row, g.Col()); }),
                  QString());
        EXPECT_TRUE(s.Gui([&] { return w->AddFlag(); })) << "Esc ended the composition alone";
        committed = s.CommitWord(QStringLiteral("ceshi"));
        ASSERT_FALSE(committed.isEmpty());
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        EXPECT_EQ(s.Gui([&] { return g.TextMatrix(row, g.ColIndex(QStringLiteral("a_name"))); }), committed);
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !w->AddFlag(); }));
    });
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_EQ(storedName("09"), committed);
}

// 疾病类型字典, 修改 on a type's name: a word committed after the name, the next still composing when a
// command's letter comes. 保存 stores what was committed; 关闭 asks first, and behind its question (answered
// 否) the cell holds no letters of the composition, nor does the 保存 after it store any.
TEST_P(CodeListXKeysTest, ACommandWhileComposingInAModifiedNameStoresWhatWasCommitted) {
    server().Execute(QStringLiteral(
        "INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type, py) VALUES ('01', '高血压', 'GXY')"));
    auto* w = open<CodeListWindowA>(QStringLiteral("Med_ZdCheckBzType"), QStringLiteral("Frm_ZdCheckBzType"));
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& g = *w->GridData();
    const auto shown = [&g] { return g.IsEditing() ? g.EditText() : g.TextMatrix(3, g.Col()); };
    const struct {
        Qt::Key letter;
        const char *command, *composing;
    } commands[] = {{Qt::Key_S, "保存", "zheng"}, {Qt::Key_Z, "关闭", "ceshi"}};
    answer_ = ui::AnswerNo;
    QStringList behindQuestion;
    const ui::MsgBoxHook previous = ui::SetMsgBoxHook([&](const ui::Message& m) {
        behindQuestion << shown();
        messages_.push_back(m);
        return int(answer_);
    });
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const QString before = storedType("01");
        QString committed;
        messages_.clear();
        behindQuestion.clear();
        xkeys::AtScreen([&](xkeys::Screen& s) {
            ASSERT_TRUE(s.Activate(&main()));
            s.Gui([&] {
                g.setFocus(Qt::OtherFocusReason);
                g.SetRow(3);
                g.SetCol(g.ColIndex(QStringLiteral("Item_type")));
            });
            ASSERT_TRUE(s.WaitFor([&] { return g.hasFocus(); }));
            ASSERT_TRUE(s.Key(Qt::Key_E, Qt::AltModifier));
            ASSERT_TRUE(s.WaitFor([&] {
                return w->EditFlag() && g.IsEditing() && g.Editor()->hasFocus() &&
                       g.Col() == g.ColIndex(QStringLiteral("Item_type"));
            }));
            ASSERT_TRUE(s.Key(Qt::Key_End));
            ASSERT_TRUE(s.Pinyin());
            committed = s.CommitWord(QStringLiteral("yi"));
            ASSERT_FALSE(committed.isEmpty());
            ASSERT_EQ(s.Gui(shown), before + committed);
            ASSERT_TRUE(s.Type(QString::fromLatin1(c.composing)));
            ASSERT_FALSE(s.Composing().isEmpty());
            ASSERT_TRUE(s.Key(c.letter, Qt::AltModifier));
            if (c.letter != Qt::Key_S) {
                ASSERT_EQ(s.Gui([&] { return behindQuestion.size(); }), 1) << "the question comes";
                ASSERT_TRUE(s.Gui([&] { return w->EditFlag(); })) << "否 keeps the window";
                EXPECT_EQ(s.Gui(shown), before + committed);
                ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
            }
            ASSERT_TRUE(s.WaitFor([&] { return !w->EditFlag(); }));
            EXPECT_EQ(s.Composing(), QString());
            EXPECT_EQ(s.Committed(), committed);
        });
        EXPECT_EQ(messages_.size(), c.letter == Qt::Key_S ? 0u : 1u) << "only 关闭's question";
        EXPECT_EQ(storedType("01"), before + committed);
        EXPECT_FALSE(hasLatin(storedType("01")));
        for (const QString& text : behindQuestion)
            EXPECT_EQ(text, before + committed) << "behind the question";
    }
    ui::SetMsgBoxHook(previous);
}

CHECK_ON_ENGINES(CodeListXKeysTest);

} // namespace
