/*
 * Spells an amount in Chinese upper-case money words. The amount is first turned into text with
 * two decimals, then read from right to left with each word put in front of the result, so a
 * character's distance from the right end picks its unit. A flag remembers whether the last digit
 * read was non-zero, so a run of zeros gives at most one 零.
 */
#include "services/numer_to.h"

#include "platform/report/Format.h"

namespace services {

QString numer_to(double ad_number) {
    if (ad_number == 0) return QStringLiteral("零整");
    // "#.00": no leading zero, two decimals, a minus sign when negative; at most 15 characters.
    const QString s = report::FormatNumber(ad_number, QStringLiteral("#.00"));
    // The last index of units is 15, so longer text would run past the table.
    if (s.size() > 15) return QStringLiteral("金额数值过大");

    // Unit words by position from the right; position 3 is the decimal point.
    static const QString units[] = {{},
                                    QStringLiteral("分"),
                                    QStringLiteral("角"),
                                    {},
                                    QStringLiteral("元"),
                                    QStringLiteral("拾"),
                                    QStringLiteral("佰"),
                                    QStringLiteral("仟"),
                                    QStringLiteral("万"),
                                    QStringLiteral("拾"),
                                    QStringLiteral("佰"),
                                    QStringLiteral("仟"),
                                    QStringLiteral("亿"),
                                    QStringLiteral("拾"),
                                    QStringLiteral("佰"),
                                    QStringLiteral("仟")};
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

    QString result = s.endsWith(u'0') ? QStringLiteral("整") : QString();
    bool lastNonZero = false;
    const int n = int(s.size());
    for (int i = 1; i <= n; ++i) {
        const QChar c = s[n - i];
        const QString rest = s.left(n - i);
        // The number rest starts with is not 0 exactly when one of its digits is not 0.
        bool restNonZero = false;
        for (const QChar r : rest)
            restNonZero = restNonZero || (r >= u'1' && r <= u'9');
        if (c == u'.') continue;
        if (c == u'-') {
            result.prepend(QStringLiteral("负"));
        } else if (c >= u'1' && c <= u'9') {
            result = digits[c.unicode() - u'0'] + units[i] + result;
            lastNonZero = true;
        } else if (c == u'0') {
            if (lastNonZero) {
                // 10.50 reaches its yuan zero with 伍角整 built and the flag still set, since the
                // point is skipped: 零 goes in here and 元 below, giving 壹拾元零伍角整. In .05 nothing
                // non-zero stands to the left, so the result is plain 伍分.
                if (result != u"整" && (restNonZero || (i != 2 && i != 4))) result.prepend(u'零');
                lastNonZero = false;
            }
            // 100000 has its zero at 万 and still needs the unit: 壹拾万元整. 100000000 has 000 just
            // before that position, so 万 is left out: 壹亿元整.
            if ((i == 8 || i == 12) && rest.right(3) != u"000") result.prepend(units[i]);
            if (i == 4 && restNonZero) result.prepend(u'元');
        }
    }
    return result;
}

} // namespace services
