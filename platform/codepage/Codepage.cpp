#include "platform/codepage/Codepage.h"

#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace codepage {

namespace {

constexpr const char* kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEuro = 0x20AC;
constexpr unsigned char kCp936Euro = 0x80; // the one single byte above ASCII that code page 936 maps

// An iconv descriptor carries conversion state, so each thread gets its own per direction, opened on first
// use and closed when the thread ends.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The descriptor back in its initial state.
    iconv_t reset() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& toGbkConverter() {
    thread_local Converter c("GBK", kUtf16);
    return c;
}

Converter& toGb18030Converter() {
    thread_local Converter c("GB18030", kUtf16);
    return c;
}

Converter& fromGb18030Converter() {
    thread_local Converter c(kUtf16, "GB18030");
    return c;
}

enum class Missing { QuestionMark, Gb18030 };

// Writes the GB18030 form of one character (1 or 2 UTF-16 units) at dst; returns the bytes written, 0 when
// there is none (a lone surrogate).
size_t gb18030Char(const char16_t* units, size_t count, char* dst) {
    Converter& conv = toGb18030Converter();
    if (!conv.valid()) return 0;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = count * sizeof(char16_t);
    char* out = dst;
    size_t outLeft = 4;
    if (iconv(conv.reset(), &in, &inLeft, &out, &outLeft) == size_t(-1)) return 0;
    return size_t(out - dst);
}

QByteArray encode(const QString& text, Converter& conv, Missing missing) {
    QByteArray out;
    if (text.isEmpty()) return out;
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    const size_t count = size_t(text.size());

    if (!conv.valid()) {
        // Without the converter only ASCII is certain.
        out.reserve(text.size());
        for (size_t i = 0; i < count; ++i)
            out.append(units[i] < 0x80 ? char(units[i]) : '?');
        return out;
    }

    // Four bytes per UTF-16 unit is the most any of these encodings needs.
    out.resize(text.size() * 4);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = count * sizeof(char16_t);
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    iconv_t cd = conv.reset();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // iconv stopped in front of a character the target lacks, or a lone surrogate.
        const size_t pos = count - inLeft / sizeof(char16_t);
        const size_t n =
            QChar::isHighSurrogate(units[pos]) && pos + 1 < count && QChar::isLowSurrogate(units[pos + 1])
                ? 2
                : 1;
        size_t written = missing == Missing::Gb18030 ? gb18030Char(units + pos, n, dst) : 0;
        if (written == 0) {
            *dst = '?';
            written = 1;
        }
        dst += written;
        outLeft -= written;
        in += n * sizeof(char16_t);
        inLeft -= n * sizeof(char16_t);
        cd = conv.reset();
    }
    out.truncate(dst - out.data());
    return out;
}

} // namespace

QByteArray toCp936(const QString& text) {
    return encode(text, toGbkConverter(), Missing::QuestionMark);
}

QByteArray toCp936Lossless(const QString& text) {
    return encode(text, toGbkConverter(), Missing::Gb18030);
}

QByteArray toGb18030(const QString& text) {
    return encode(text, toGb18030Converter(), Missing::QuestionMark);
}

QString fromCp936(const QByteArray& bytes) {
    QString out;
    if (bytes.isEmpty()) return out;
    // Each byte yields at most one UTF-16 unit (a four-byte sequence gives at most a surrogate pair).
    out.resize(bytes.size());
    auto* dstUnits = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());
    Converter& conv = fromGb18030Converter();

    if (!conv.valid()) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            dstUnits[i] = src[i] < 0x80 ? src[i] : kReplacement;
        return out;
    }

    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* dst = reinterpret_cast<char*>(dstUnits);
    size_t outLeft = size_t(bytes.size()) * sizeof(char16_t);
    iconv_t cd = conv.reset();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A byte that starts no GB18030 character: code page 936's euro sign, or something broken.
        const char16_t unit = static_cast<unsigned char>(*in) == kCp936Euro ? kEuro : kReplacement;
        std::memcpy(dst, &unit, sizeof unit);
        dst += sizeof unit;
        outLeft -= sizeof unit;
        ++in;
        --inLeft;
        cd = conv.reset();
    }
    out.truncate((dst - reinterpret_cast<char*>(dstUnits)) / qsizetype(sizeof(char16_t)));
    return out;
}

bool isUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Allowed range of the second byte narrows for E0, ED, F0 and F4 to rule out overlong forms,
        // surrogates and code points above U+10FFFF.
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (end - p < len || p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i < len; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += len;
    }
    return true;
}

int cp936Code(char32_t codePoint) {
    if (codePoint < 0x80) return int(codePoint);
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return '?';
    const QByteArray bytes = toCp936(QString::fromUcs4(&codePoint, 1));
    if (bytes.size() == 2)
        return (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
    return bytes.isEmpty() ? '?' : static_cast<unsigned char>(bytes[0]);
}

} // namespace codepage
