// Texts cut to a length at whole characters and counted as the engines count a VARCHAR's characters.
#include "platform/ui/TextCut.h"

#include <gtest/gtest.h>

namespace {

const QString kSmile = QStringLiteral("😀"); // one character, two UTF-16 units, four bytes in UTF-8

bool wellFormed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()) return false;
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

TEST(TextCutTest, ACutNeverSplitsACharacterBeyondTheBasicPlane) {
    struct Case {
        QString text;
        int n;
        QString cut;
    };
    const QList<Case> cases = {
        {"abcde", 3, "abc"},
        {"ab" + kSmile + "cd", 3, "ab" + kSmile},
        {"ab" + kSmile + "cd", 2, "ab"},
        {kSmile + kSmile + kSmile, 2, kSmile + kSmile},
        {kSmile + kSmile, 5, kSmile + kSmile},
        {"体检" + kSmile, 3, "体检" + kSmile},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        const QString cut = ui::LeftChars(c.text, c.n);
        EXPECT_EQ(cut, c.cut) << c.text.toStdString() << " / " << c.n;
        EXPECT_TRUE(wellFormed(cut)) << c.text.toStdString() << " / " << c.n;
        EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut) << "stored and read back unchanged";
    }
    EXPECT_EQ(ui::LeftChars("abc", 0, ui::ZeroLength::Whole), "abc");
    // Every cut of a text mixing both kinds of character stays well formed.
    const QString mixed = "a" + kSmile + "备" + kSmile + kSmile + "注";
    for (int n = 0; n <= 8; ++n)
        EXPECT_TRUE(wellFormed(ui::LeftChars(mixed, n))) << n;
}

TEST(TextCutTest, CharactersAreCountedAsCodePoints) {
    EXPECT_EQ(ui::CharCount(""), 0);
    EXPECT_EQ(ui::CharCount("abc"), 3);
    EXPECT_EQ(ui::CharCount("体检号"), 3);
    EXPECT_EQ(ui::CharCount(kSmile), 1);
    EXPECT_EQ(ui::CharCount("a" + kSmile + "b" + kSmile), 4);
    EXPECT_EQ(ui::CharCount(QString(20, u'x').replace(u'x', kSmile)), 20);
    // A lone half counts as one, as it stands.
    EXPECT_EQ(ui::CharCount(kSmile.left(1) + "a"), 2);
    EXPECT_EQ(ui::CharCount("a" + kSmile.right(1)), 2);
}

} // namespace
