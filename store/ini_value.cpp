#include "store/ini_value.h"

#include <QStringEncoder>
#include <charconv>
#include <cstring>

namespace tarvolin::ini {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// An ASCII character that means itself: a blank is one too, but outside quotes it is dropped at
// the end of the value.
struct PlainTable {
    bool inside[256] = {};
    bool outside[256] = {};
    constexpr PlainTable()
    {
        for (int c = ' '; c < 0x80; ++c)
            inside[c] = outside[c] = c != '"' && c != '\\';
        inside[int('\t')] = outside[int('\t')] = true;
        outside[int(',')] = outside[int(';')] = false;
    }
};
constexpr PlainTable kPlain;

bool isPlain(char c, bool quoted)
{
    return (quoted ? kPlain.inside : kPlain.outside)[uchar(c)];
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text of UTF-8 bytes, a byte order mark at their start included (fromUtf8 drops it).
QString utf8Text(QByteArrayView bytes)
{
    QString text;
    while (bytes.startsWith("\xEF\xBB\xBF")) {
        text += QChar(0xFEFF);
        bytes = bytes.sliced(3);
    }
    return text.isEmpty() ? QString::fromUtf8(bytes) : text + QString::fromUtf8(bytes);
}

QByteArrayView trimmedBlanks(QByteArrayView raw)
{
    while (!raw.empty() && isBlank(raw.front()))
        raw = raw.sliced(1);
    while (!raw.empty() && isBlank(raw.back()))
        raw.chop(1);
    return raw;
}

// The text of an escape after its backslash at raw[i]; i is left on the escape's last byte.
// Gives -1 for an escape QSettings does not know, which it would drop.
int escapeAt(QByteArrayView raw, qsizetype& i)
{
    if (i >= raw.size())
        return -1; // the backslash that joins the next line to this one
    const char* const letters = "\\\"'?abfnrtv";
    const char* const meanings = "\\\"'?\a\b\f\n\r\t\v";
    if (const char* letter = std::strchr(letters, raw[i]); letter && raw[i] != 0)
        return meanings[letter - letters];
    // "\x" and hexadecimal digits, or octal digits.
    const int base = raw[i] == 'x' ? 16 : 8;
    const qsizetype first = base == 16 ? i + 1 : i;
    qsizetype end = first;
    int value = 0;
    while (end < raw.size() && hexValue(raw[end]) >= 0 && hexValue(raw[end]) < base) {
        value = value * base + hexValue(raw[end++]);
        if (value > 0xFFFF)
            return -1;
    }
    if (end == first)
        return -1;
    i = end - 1;
    return value;
}

// What QSettings reads, or nothing where that is not one text or drops something written.
std::optional<QString> settingsReading(QByteArrayView raw)
{
    raw = trimmedBlanks(raw);
    // UTF-16 never takes more units than UTF-8 takes bytes.
    QString text(raw.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    char16_t* kept = begin; // the end of the text without blanks left at its end
    bool quoted = false;
    bool afterQuote = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (isPlain(c, quoted)) {
            if (afterQuote && isBlank(c))
                return std::nullopt; // QSettings drops the blanks after a closing quote
            afterQuote = false;
            // The run is found first and then widened in one loop without a branch, which the
            // compiler turns into a few instructions for many bytes.
            const bool* const plain = quoted ? kPlain.inside : kPlain.outside;
            const char* const start = raw.data() + i;
            const char* const end = raw.data() + raw.size();
            const char* p = start;
            while (p < end && plain[uchar(*p)])
                ++p;
            char16_t* const run = out;
            for (const char* q = start; q < p; ++q)
                *out++ = uchar(*q);
            i = p - raw.data() - 1;
            kept = out;
            if (!quoted) {
                while (kept > run && (kept[-1] == u' ' || kept[-1] == u'\t'))
                    --kept;
            }
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            afterQuote = !quoted;
            kept = out;
            continue;
        }
        if (!quoted && (c == ',' || c == ';'))
            return std::nullopt; // a list, or a comment that QSettings drops
        afterQuote = false;
        if (c == '\\') {
            ++i;
            const int unit = escapeAt(raw, i);
            if (unit < 0)
                return std::nullopt;
            *out++ = char16_t(unit);
        } else if (uchar(c) < 0x80) {
            *out++ = char16_t(c);
        } else {
            qsizetype end = i + 1;
            while (end < raw.size() && uchar(raw[end]) >= 0x80)
                ++end;
            const QString decoded = utf8Text(raw.sliced(i, end - i));
            for (const QChar unit : decoded)
                *out++ = unit.unicode();
            i = end - 1;
        }
        kept = out;
    }
    if (quoted)
        return std::nullopt; // QSettings would read on into the lines below
    text.truncate(kept - begin);
    if (text.startsWith(u'@')) {
        if (text.startsWith(QLatin1String("@@")))
            return text.sliced(1);
        if (text.startsWith(QLatin1String("@String(")) && text.endsWith(u')'))
            return text.sliced(8, text.size() - 9);
        // "@Variant(", "@ByteArray(", "@Rect(" and the like: a value that is no text.
        qsizetype letters = 1;
        while (letters < text.size() && text.at(letters).isLetter())
            ++letters;
        if (letters > 1 && letters < text.size() && text.at(letters) == u'(')
            return std::nullopt;
    }
    return text;
}

bool isHexDigit(char16_t unit)
{
    return unit < 0x80 && hexValue(char(unit)) >= 0;
}

char* hexEscape(char* out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'x';
    return std::to_chars(out, out + 4, unsigned(unit), 16).ptr;
}

// Writes text escaped at out, which has room for six bytes a unit: the longest form of one is
// "\xffff".
char* escaped(char* out, QStringView text)
{
    static const char letters[] = "0......abtnvfr"; // the control characters' letter escapes
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        bool number = false;
        if (unit == u'"' || unit == u'\\') {
            *out++ = '\\';
            *out++ = char(unit);
        } else if (unit >= 0x20 && unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 14 && letters[unit] != '.') {
            *out++ = '\\';
            *out++ = letters[unit];
            number = unit == 0;
        } else if (unit < 0x20 || unit == 0xFEFF || (QChar::isSurrogate(unit) && !pair)) {
            // QSettings drops a byte order mark it reads, wherever it stands; UTF-8 has no form
            // for half a pair.
            out = hexEscape(out, unit);
            number = true;
        } else {
            out = QStringEncoder(QStringEncoder::Utf8)
                      .appendToBuffer(out, text.sliced(i, pair ? 2 : 1));
            i += pair;
        }
        // After a numeric escape a hex digit would be read as part of it.
        while (number && i + 1 < text.size() && isHexDigit(text.at(i + 1).unicode()))
            out = hexEscape(out, text.at(++i).unicode());
    }
    return out;
}

} // namespace

QString valueText(QByteArrayView raw)
{
    if (std::optional<QString> text = settingsReading(raw))
        return std::move(*text);
    return utf8Text(trimmedBlanks(raw));
}

void appendValue(QByteArray& out, QStringView text)
{
    // One pass, which the compiler runs many units a step: whether the text holds a list's or
    // a key's sign, and whether it holds anything but printable characters and double quotes.
    const char16_t* const units = text.utf16();
    char16_t listOrKey = 0;
    char16_t special = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = units[i];
        listOrKey |= char16_t((unit == u',') | (unit == u';') | (unit == u'='));
        special |= char16_t(
            (unit < 0x20) | (unit == u'\\') | ((unit & 0xF800) == 0xD800) | (unit == 0xFEFF));
    }
    // A text holding a NUL is wrapped, and one starting with "@" gets another, so that neither
    // reads as a value of another type.
    QString wrapped;
    if (special && text.contains(QChar(0)))
        wrapped = QStringLiteral("@String(") + text.toString() + QLatin1Char(')');
    else if (text.startsWith(u'@'))
        wrapped = QLatin1Char('@') + text.toString();
    const QStringView body = wrapped.isNull() ? text : QStringView(wrapped);
    const bool quoted = listOrKey || body.startsWith(u' ') || body.endsWith(u' ');
    const qsizetype start = out.size();
    out.resize(start + body.size() * 6 + 2);
    char* end = out.data() + start;
    if (quoted)
        *end++ = '"';
    if (special) {
        end = escaped(end, body);
    } else {
        // The runs between the double quotes go through Qt's UTF-8 encoder, which also takes
        // many units a step: most values are such text.
        QStringEncoder utf8(QStringEncoder::Utf8);
        for (qsizetype from = 0;;) {
            const qsizetype quote = body.indexOf(QChar(u'"'), from);
            end = utf8.appendToBuffer(
                end, body.sliced(from, (quote < 0 ? body.size() : quote) - from));
            if (quote < 0)
                break;
            *end++ = '\\';
            *end++ = '"';
            from = quote + 1;
        }
    }
    if (quoted)
        *end++ = '"';
    out.truncate(end - out.constData());
}

QString keyText(QByteArrayView raw)
{
    QByteArray utf8;
    raw = raw.trimmed();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        int digits = 0;
        if (raw[i] == '%' && i + 5 < raw.size() + 0 && raw[i + 1] == 'U')
            digits = 4;
        else if (raw[i] == '%')
            digits = 2;
        int value = 0;
        const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
        for (qsizetype d = 0; digits && d < digits; ++d) {
            const int v = first + d < raw.size() ? hexValue(raw[first + d]) : -1;
            if (v < 0) {
                digits = 0;
                break;
            }
            value = value * 16 + v;
        }
        if (digits == 0) {
            utf8 += raw[i];
            continue;
        }
        utf8 += QString(QChar(char16_t(value))).toUtf8();
        i = first + digits - 1;
    }
    return QString::fromUtf8(utf8);
}

} // namespace tarvolin::ini
