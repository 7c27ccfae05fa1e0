#include "platform/profile/Profile.h"

#include "platform/codepage/Codepage.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The profile API fills a 750-byte buffer, one byte of which holds the terminating NUL.
constexpr qsizetype kMaxValueBytes = 749;
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LeBom("\xFF\xFE");

// A UTF-16 file is held as UTF-8 while it is worked on: its lines then split on bytes like the others.
enum class Encoding { Cp936, Utf8, Utf16Le };

struct Line {
    QByteArray text; // without its line break
    QByteArray eol;  // "\r\n", "\n", "\r", or empty on a last line without one
};

struct IniFile {
    // Without a byte order mark, as unmarkedEncoding decides.
    Encoding encoding = Encoding::Cp936;
    bool mark = false;       // a UTF-8 file began with its byte order mark, and keeps it
    QByteArray eol = "\r\n"; // line break of new lines: the file's first one, CRLF for a new file
    std::vector<Line> lines;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView v) {
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

QString trimmed(QString s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin].unicode() < 0x80 && isBlank(char(s[begin].unicode())))
        ++begin;
    while (end > begin && s[end - 1].unicode() < 0x80 && isBlank(char(s[end - 1].unicode())))
        --end;
    return s.sliced(begin, end - begin);
}

// Names and values reach the Windows API as C strings: they end at the first NUL.
QString cString(const QString& s) {
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s : s.left(nul);
}

// Line text as held in memory: code page 936 bytes, or UTF-8 for a UTF-8 or UTF-16 file.
QString decode(QByteArrayView bytes, Encoding encoding) {
    return encoding == Encoding::Cp936 ? codepage::fromCp936(bytes.toByteArray()) : QString::fromUtf8(bytes);
}

// Code page 936 as Windows writes it; the rare character it lacks takes its GB18030 form instead of '?'.
QByteArray encode(const QString& text, Encoding encoding) {
    return encoding == Encoding::Cp936 ? codepage::toCp936Lossless(text) : text.toUtf8();
}

QByteArray fromUtf16Le(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder(bytes)).toUtf8();
}

QByteArray toUtf16Le(QByteArrayView utf8) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    return encoder(QString::fromUtf8(utf8));
}

// How unlikely a character is in a settings file: 0 for the text such files hold (ASCII; GB2312's hanzi,
// punctuation, signs and full-width forms; the trade marks), 1 for what they seldom hold (the rarer
// ideographs of every block, other Latin-1 and general punctuation signs, whatever else code page 936 has),
// 2 for anything else (letters of other scripts, controls, private use).
int rarity(char32_t c) {
    if (c < 0x80 || c == U'®' || c == U'©' || c == U'™') return 0;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return 2;
    const int code = codepage::cp936Code(c);
    const int lead = code >> 8, trail = code & 0xFF;
    if (trail >= 0xA1 && trail <= 0xFE && ((lead >= 0xA1 && lead <= 0xA3) || (lead >= 0xB0 && lead <= 0xF7)))
        return 0;
    const bool ideograph = (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
    const bool sign = (c >= 0xA0 && c <= 0xFF) || (c >= 0x2000 && c <= 0x20CF);
    return ideograph || sign || code != '?' ? 1 : 2;
}

int rarity(const QString& text) {
    int sum = 0;
    for (const char32_t c : text.toUcs4())
        sum += rarity(c);
    return sum;
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The encoding of a file without a byte order mark. Code page 936 text can form well-formed UTF-8 too (濮鸿安
// is E5A7BA E8B0B2, "姺谲" in UTF-8), and UTF-8 signs are code page 936 hanzi ("·" is C2B7, 路): the reading
// with the likelier text wins, UTF-8 on a tie (a sign among ASCII, John·Smith, is likelier than a lone hanzi
// there). Plain ASCII is code page 936, what Windows installations wrote.
Encoding unmarkedEncoding(const QByteArray& bytes) {
    if (isAscii(bytes) || !codepage::isUtf8(bytes)) return Encoding::Cp936;
    const QString cp936 = codepage::fromCp936(bytes);
    if (cp936.contains(QChar::ReplacementCharacter)) return Encoding::Utf8; // bytes no code page 936 text has
    return rarity(QString::fromUtf8(bytes)) <= rarity(cp936) ? Encoding::Utf8 : Encoding::Cp936;
}

IniFile parse(QByteArray bytes) {
    IniFile ini;
    if (bytes.startsWith(kUtf8Bom)) {
        ini.encoding = Encoding::Utf8;
        ini.mark = true;
        bytes.remove(0, kUtf8Bom.size());
    } else if (bytes.startsWith(kUtf16LeBom)) {
        ini.encoding = Encoding::Utf16Le;
        bytes = fromUtf16Le(QByteArrayView(bytes).sliced(kUtf16LeBom.size()));
    } else {
        ini.encoding = unmarkedEncoding(bytes);
    }

    // CR and LF never occur inside a multi-byte character of code page 936 or UTF-8, so lines split on bytes.
    bool eolSeen = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') continue;
        const qsizetype eolLength = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        Line line{bytes.sliced(start, i - start), bytes.sliced(i, eolLength)};
        if (!eolSeen) {
            ini.eol = line.eol;
            eolSeen = true;
        }
        ini.lines.push_back(std::move(line));
        i += eolLength - 1;
        start = i + 1;
    }
    if (start < bytes.size()) ini.lines.push_back(Line{bytes.sliced(start), {}});
    return ini;
}

QByteArray serialize(const IniFile& ini) {
    QByteArray text;
    for (const Line& line : ini.lines)
        text += line.text + line.eol;
    switch (ini.encoding) {
    case Encoding::Cp936:
        return text;
    case Encoding::Utf8:
        return ini.mark ? kUtf8Bom.toByteArray() + text : text;
    case Encoding::Utf16Le:
        return kUtf16LeBom.toByteArray() + toUtf16Le(text);
    }
    return text;
}

// The name of a "[name]" line. The line is decoded first: ']' can be the second byte of a code page 936
// character.
bool headerName(const Line& line, Encoding encoding, QString* name) {
    if (!trimmed(QByteArrayView(line.text)).startsWith('[')) return false;
    const QString text = trimmed(decode(line.text, encoding));
    const qsizetype close = text.lastIndexOf(u']');
    if (close <= 0) return false;
    *name = trimmed(text.sliced(1, close - 1));
    return true;
}

bool isContent(const Line& line) {
    const QByteArrayView text = trimmed(QByteArrayView(line.text));
    return !text.isEmpty() && !text.startsWith(';');
}

// '=' is never part of a multi-byte character of either encoding.
qsizetype equalsSign(const Line& line) {
    return line.text.indexOf('=');
}

// The key of a content line: the text before '=', or the whole line when it has none (such a line is a
// key without a value to the Windows functions).
QString keyName(const Line& line, Encoding encoding) {
    const qsizetype eq = equalsSign(line);
    const QByteArrayView text(line.text);
    return trimmed(decode(eq < 0 ? text : text.first(eq), encoding));
}

struct Location {
    qsizetype header = -1;      // the section's "[name]" line
    qsizetype lastContent = -1; // its last line that is neither blank nor a comment
    qsizetype key = -1;         // the key's line
};

// Like Windows, only the first section of the name counts, and in it the first line of the key.
Location locate(const IniFile& ini, const QString& section, const QString& key) {
    Location loc;
    for (qsizetype i = 0; i < qsizetype(ini.lines.size()); ++i) {
        const Line& line = ini.lines[i];
        QString name;
        if (headerName(line, ini.encoding, &name)) {
            if (loc.header >= 0) break;
            if (name.compare(section, Qt::CaseInsensitive) == 0) loc.header = loc.lastContent = i;
            continue;
        }
        if (loc.header < 0 || !isContent(line)) continue;
        loc.lastContent = i;
        if (loc.key < 0 && keyName(line, ini.encoding).compare(key, Qt::CaseInsensitive) == 0) loc.key = i;
    }
    return loc;
}

// Length in bytes of the character that starts at pos.
qsizetype charLength(QByteArrayView bytes, qsizetype pos, Encoding encoding) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    qsizetype length = 1;
    if (encoding == Encoding::Utf8) {
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else if (lead >= 0x81 && lead <= 0xFE && pos + 1 < bytes.size()) {
        const char second = bytes[pos + 1];
        length = second >= '0' && second <= '9' ? 4 : 2; // GB18030's four-byte form has a digit second
    }
    return std::min(length, bytes.size() - pos);
}

// The first characters of text that fill at most kMaxValueBytes in code page 936.
QString cutToCp936Bytes(const QString& text) {
    if (codepage::toCp936Lossless(text).size() <= kMaxValueBytes) return text;
    qsizetype bytes = 0, cut = 0;
    while (cut < text.size()) {
        const qsizetype units = text[cut].isHighSurrogate() && cut + 1 < text.size() ? 2 : 1;
        bytes += codepage::toCp936Lossless(text.sliced(cut, units)).size();
        if (bytes > kMaxValueBytes) break;
        cut += units;
    }
    return text.left(cut);
}

QString valueOf(const Line& line, Encoding encoding) {
    const qsizetype eq = equalsSign(line);
    if (eq < 0) return {};
    QByteArrayView value = trimmed(QByteArrayView(line.text).sliced(eq + 1));
    const qsizetype nul = value.indexOf('\0');
    if (nul >= 0) value.truncate(nul);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    // The ANSI profile call fills its buffer with code page 936 text, also from a UTF-16 file.
    if (encoding == Encoding::Utf16Le) return cutToCp936Bytes(decode(value, encoding));
    if (value.size() > kMaxValueBytes) {
        qsizetype cut = 0;
        while (cut < value.size()) {
            const qsizetype next = cut + charLength(value, cut, encoding);
            if (next > kMaxValueBytes) break;
            cut = next;
        }
        value.truncate(cut);
    }
    return decode(value, encoding);
}

QString localPath(const QString& file) {
    QString path = file;
    return path.replace(u'\\', u'/');
}

// Sets one key of ini as WriteIniSetting describes; names are already trimmed and not empty.
void setValue(IniFile& ini, const QString& sectionName, const QString& keyName, const QString& value) {
    // A line break in the value would start a line of its own; keep only what Windows would read back.
    QString text = cString(value);
    const auto lineBreak =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    text.truncate(lineBreak - text.cbegin());

    const Location loc = locate(ini, sectionName, keyName);
    const QByteArray encodedValue = encode(text, ini.encoding);
    if (loc.key >= 0) {
        // Keep the key's spelling and the blanks around '='; a key line without one gets it.
        Line& line = ini.lines[loc.key];
        const qsizetype eq = equalsSign(line);
        if (eq < 0) {
            QByteArrayView name(line.text);
            while (!name.isEmpty() && isBlank(name.back()))
                name.chop(1);
            line.text = name.toByteArray() + '=' + encodedValue;
        } else {
            qsizetype valueStart = eq + 1;
            while (valueStart < line.text.size() && isBlank(line.text[valueStart]))
                ++valueStart;
            line.text = line.text.left(valueStart) + encodedValue;
        }
    } else {
        // A new key is written as the caller spelled it.
        const Line keyLine{encode(keyName, ini.encoding) + '=' + encodedValue, ini.eol};
        if (loc.header >= 0) {
            Line& previous = ini.lines[loc.lastContent];
            if (previous.eol.isEmpty()) previous.eol = ini.eol;
            ini.lines.insert(ini.lines.begin() + loc.lastContent + 1, keyLine);
        } else {
            if (!ini.lines.empty()) {
                Line& last = ini.lines.back();
                if (last.eol.isEmpty()) last.eol = ini.eol;
                if (!trimmed(QByteArrayView(last.text)).isEmpty()) ini.lines.push_back(Line{{}, ini.eol});
            }
            ini.lines.push_back(Line{'[' + encode(sectionName, ini.encoding) + ']', ini.eol});
            ini.lines.push_back(keyLine);
        }
    }
}

} // namespace

QString ReadIniSetting(const QString& section, const QString& key, const QString& file) {
    const QString sectionName = trimmed(cString(section));
    const QString keyName = trimmed(cString(key));
    if (sectionName.isEmpty() || keyName.isEmpty()) return {};
    QFile in(localPath(file));
    if (!in.open(QIODevice::ReadOnly)) return {};
    const IniFile ini = parse(in.readAll());
    const Location loc = locate(ini, sectionName, keyName);
    return loc.key < 0 ? QString() : valueOf(ini.lines[loc.key], ini.encoding);
}

bool WriteIniSetting(const QString& section, const QString& key, const QString& value, const QString& file) {
    return WriteIniSettings(section, {{key, value}}, file);
}

bool WriteIniSettings(const QString& section, const QList<std::pair<QString, QString>>& values,
                      const QString& file) {
    const QString sectionName = trimmed(cString(section));
    if (sectionName.isEmpty()) return true;
    const QString path = localPath(file);
    QByteArray original;
    QFile in(path);
    const bool exists = in.exists();
    if (exists) {
        // Never replace a file that could not be read.
        if (!in.open(QIODevice::ReadOnly)) return false;
        original = in.readAll();
        if (in.error() != QFileDevice::NoError) return false;
        in.close();
    }

    const auto written = [&](std::optional<Encoding> encoding) {
        IniFile ini = parse(original);
        if (encoding) ini.encoding = *encoding;
        for (const auto& [key, value] : values) {
            const QString keyName = trimmed(cString(key));
            if (!keyName.isEmpty()) setValue(ini, sectionName, keyName, value);
        }
        return serialize(ini);
    };
    QByteArray updated = written(std::nullopt);
    // Plain ASCII takes new text in code page 936, unless those bytes would read back as other text: then
    // the file becomes UTF-8, which reads back as written.
    if (isAscii(original) && unmarkedEncoding(updated) == Encoding::Utf8) {
        const QByteArray utf8 = written(Encoding::Utf8);
        if (unmarkedEncoding(utf8) == Encoding::Utf8) updated = utf8;
    }
    if (updated == original && (exists || updated.isEmpty())) return true;
    return SaveWholeFile(path, updated);
}

bool SaveWholeFile(const QString& file, QByteArrayView bytes) {
    // Unbuffered, a full disk shows in the write's answer: a failed flush does not stop commit() from
    // putting a cut file in place.
    QSaveFile out(localPath(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    // Without commit() the new file is discarded and the old one stays.
    if (out.write(bytes.data(), bytes.size()) != bytes.size()) return false;
    return out.commit();
}

QString ProgramFolder() {
    QString path = qEnvironmentVariable("CHECK_APP_PATH");
    if (path.isEmpty()) path = QCoreApplication::applicationDirPath();
    path = QDir::cleanPath(QDir(path).absolutePath());
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}
