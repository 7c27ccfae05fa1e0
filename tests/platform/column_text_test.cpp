// A text against its column's length, as every writer checks it: characters counted as the engines count
// them, a NUL never taken, no length meaning no limit.
#include "platform/db/ColumnText.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnTextTest, ATextIsCountedAsTheEnginesCountIt) {
    const QString smile = QStringLiteral("😀"); // one character, two UTF-16 units
    const struct Case {
        const char* what;
        QString text;
        int length;
        bool nul;
        qsizetype over;
    } cases[] = {
        {"empty", QString(), 3, false, 0},
        {"as long as the column", QStringLiteral("abc"), 3, false, 0},
        {"one more", QStringLiteral("abcd"), 3, false, 4},
        {"Chinese, one a character", QStringLiteral("体检号"), 3, false, 0},
        {"beyond the basic plane, one a character", smile.repeated(3), 3, false, 0},
        {"one beyond the plane too many", smile.repeated(4), 3, false, 4},
        {"blanks at the end count", QStringLiteral("ab  "), 3, false, 4},
        {"a lone surrogate is a character", QString(QChar(0xD83D)) + QStringLiteral("ab"), 3, false, 0},
        {"no length is no limit", QStringLiteral("abcdefgh"), 0, false, 0},
        {"a NUL", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), 3, true, 0},
        {"a NUL in a text too long", QStringLiteral("abc") + QChar(u'\0'), 3, true, 4},
        {"a NUL without a limit", QString(QChar(u'\0')), 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const db::ColumnText fit = db::CheckColumnText(c.text, c.length);
        EXPECT_EQ(fit.nul, c.nul);
        EXPECT_EQ(fit.over, c.over);
        EXPECT_EQ(fit.Fits(), !c.nul && c.over == 0);
    }
}

} // namespace
