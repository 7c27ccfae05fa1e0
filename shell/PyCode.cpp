#include "shell/PyCode.h"

#include "platform/codepage/Codepage.h"

#include <algorithm>
#include <array>

namespace {

struct Boundary {
    int code;
    char letter;
};

// Code of the first character of each initial in GB 2312 order; no characters start with I, U or V.
constexpr std::array<Boundary, 23> kBoundaries{{
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};

static_assert(std::is_sorted(kBoundaries.begin(), kBoundaries.end(),
                             [](const Boundary& a, const Boundary& b) { return a.code < b.code; }));

// The letter of the last boundary not above code; code is at least the first boundary.
char initialOf(int code) {
    const auto next = std::upper_bound(kBoundaries.begin(), kBoundaries.end(), code,
                                       [](int c, const Boundary& b) { return c < b.code; });
    return std::prev(next)->letter;
}

bool isAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

QString GetPyCode(const QString& text) {
    // One conversion for the whole text; a character code page 936 lacks arrives as '?' and is dropped.
    const QByteArray bytes = codepage::toCp936(text);
    QString initials;
    initials.reserve(text.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size()) {
            const int code = (lead << 8) | static_cast<unsigned char>(bytes[++i]);
            if (code >= kBoundaries.front().code) initials.append(QLatin1Char(initialOf(code)));
        } else if (isAsciiLetterOrDigit(lead)) {
            initials.append(QLatin1Char(char(lead)));
        }
    }
    return initials;
}
