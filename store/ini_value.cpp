#include "store/ini_value.h"

#include <QStringEncoder>
#include <charconv>
#include <cstring>
#include <optional>

namespace tarvolin::ini {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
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

// The number that hexadecimal digits spell, or -1 where they do not.
int hexNumber(QByteArrayView digits)
{
    int value = 0;
    for (const char digit : digits) {
        if (hexValue(digit) < 0)
            return -1;
        value = value * 16 + hexValue(digit);
    }
    return value;
}

// The text of UTF-8 bytes, a byte order mark at their start included (fromUtf8 drops it).
QString utf8Text(QByteArrayView bytes)
{
    QString text;
    while (bytes.startsWith("\xEF\xBB\xBF")) {
        text += QChar(0xFEFF);
        bytes = bytes.sliced(3);
    }
    return text + QString::fromUtf8(bytes);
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
    // Written in place: UTF-16 never takes more units than UTF-8 takes bytes.
    QString text(raw.size(), Qt::Uninitialized);
    QChar* const units = text.data();
    qsizetype size = 0;
    qsizetype kept = 0; // the size without the blanks outside quotes at the text's end
    bool quoted = false;
    bool afterQuote = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        switch (c) {
        case '"':
            quoted = !quoted;
            afterQuote = !quoted;
            kept = size;
            continue;
        case ',':
        case ';':
            if (!quoted)
                return std::nullopt; // a list, or a comment that QSettings drops
            break;
        case ' ':
        case '\t':
            if (afterQuote)
                return std::nullopt; // QSettings drops the blanks after a closing quote
            units[size++] = QLatin1Char(c);
            if (quoted)
                kept = size;
            continue;
        case '\\': {
            const int unit = escapeAt(raw, ++i);
            if (unit < 0)
                return std::nullopt;
            units[size++] = QChar(char16_t(unit));
            afterQuote = false;
            kept = size;
            continue;
        }
        }
        if (uchar(c) >= 0x80) {
            qsizetype end = i + 1;
            while (end < raw.size() && uchar(raw[end]) >= 0x80)
                ++end;
            for (const QChar unit : utf8Text(raw.sliced(i, end - i)))
                units[size++] = unit;
            i = end - 1;
        } else {
            units[size++] = QLatin1Char(c);
        }
        afterQuote = false;
        kept = size;
    }
    if (quoted)
        return std::nullopt; // QSettings would read on into the lines below
    text.truncate(kept);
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

char* hexEscape(char* out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'x';
    return std::to_chars(out, out + 4, unsigned(unit), 16).ptr;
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
    // A text holding a NUL is wrapped, and one starting with "@" gets another, so that neither
    // reads as a value of another type.
    QString wrapped;
    if (text.contains(QChar(0)))
        wrapped = QStringLiteral("@String(") + text.toString() + QLatin1Char(')');
    else if (text.startsWith(u'@'))
        wrapped = QLatin1Char('@') + text.toString();
    const QStringView body = wrapped.isNull() ? text : QStringView(wrapped);
    const bool quoted = body.contains(u',') || body.contains(u';') || body.contains(u'=')
        || body.startsWith(u' ') || body.endsWith(u' ');
    // Written in place, with room for the longest form of a unit, "\xffff", and the quotes.
    const qsizetype start = out.size();
    out.resize(start + body.size() * 6 + 2);
    char* end = out.data() + start;
    if (quoted)
        *end++ = '"';
    static const char letters[] = "0......abtnvfr"; // the control characters' letter escapes
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t unit = body.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < body.size()
            && body.at(i + 1).isLowSurrogate();
        bool number = false;
        if (unit == u'"' || unit == u'\\') {
            *end++ = '\\';
            *end++ = char(unit);
        } else if (unit >= 0x20 && unit < 0x80) {
            *end++ = char(unit);
        } else if (unit < 14 && letters[unit] != '.') {
            *end++ = '\\';
            *end++ = letters[unit];
            number = unit == 0;
        } else if (unit < 0x20 || unit == 0xFEFF || (QChar::isSurrogate(unit) && !pair)) {
            // QSettings drops a byte order mark it reads, wherever it stands; UTF-8 has no form
            // for half a pair.
            end = hexEscape(end, unit);
            number = true;
        } else {
            end = QStringEncoder(QStringEncoder::Utf8)
                      .appendToBuffer(end, body.sliced(i, 1 + pair));
            i += pair;
        }
        // After a numeric escape a hex digit would be read as part of it.
        while (number && i + 1 < body.size() && body.at(i + 1).unicode() < 0x80
            && hexValue(char(body.at(i + 1).unicode())) >= 0)
            end = hexEscape(end, body.at(++i).unicode());
    }
    if (quoted)
        *end++ = '"';
    out.truncate(end - out.constData());
}

QString keyText(QByteArrayView raw)
{
    raw = raw.trimmed();
    QByteArray utf8;
    utf8.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // "%UXXXX" or "%XX"; a "%" without its digits stands for itself.
        const bool wide = raw[i] == '%' && i + 5 < raw.size() && raw[i + 1] == 'U';
        const int value = raw[i] != '%' ? -1
            : wide                      ? hexNumber(raw.sliced(i + 2, 4))
            : i + 2 < raw.size()        ? hexNumber(raw.sliced(i + 1, 2))
                                        : -1;
        if (value < 0)
            utf8 += raw[i];
        else if (value < 0x80)
            utf8 += char(value);
        else
            utf8 += QString(QChar(char16_t(value))).toUtf8();
        if (value >= 0)
            i += wide ? 5 : 2;
    }
    return QString::fromUtf8(utf8);
}

} // namespace tarvolin::ini
