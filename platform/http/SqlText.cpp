/*
 * Prepares text for the external system's service: URLEncode works through a whole statement code
 * point by code point, EscapeSqlText treats a single value before it goes into one.
 */
#include "platform/http/SqlText.h"

#include "platform/codepage/Codepage.h"

#include <QList>

namespace http {

QString URLEncode(const QString& strURL) {
    QString out;
    out.reserve(strURL.size() * 3);
    const QList<uint> points = strURL.toUcs4();
    for (const uint cp : points) {
        const char32_t ch = char32_t(cp);
        const bool asciiAlnum =
            (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') || (ch >= U'0' && ch <= U'9');
        if (asciiAlnum) {
            out += QChar(char16_t(ch));
            continue;
        }
        const int code = codepage::cp936Code(ch);
        if (code > 0xFF) {
            out += QString::fromUcs4(&ch, 1);
            continue;
        }
        out += u'%';
        // The padding keeps low codes at two digits: a line feed, code 10, becomes "%0A".
        out += QStringLiteral("%1").arg(code & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString EscapeSqlText(const QString& text) {
    QString s = text;
    // Backslashes must go first, or those added by the replacements below would be doubled too.
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'\r', QStringLiteral("\\r\\n"));
    s.replace(u'"', QStringLiteral("\\\""));
    s.replace(u'\'', QStringLiteral("\\\""));
    return s;
}

} // namespace http
