#include "store/ini_value.h"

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
    QString text = QStringLiteral(""); // an empty value is a text, not a missing one
    text.reserve(raw.size());
    qsizetype kept = 0; // the text's length without the blanks outside quotes at its end
    bool quoted = false;
    bool afterQuote = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            afterQuote = !quoted;
            kept = text.size();
            continue;
        }
        if (!quoted && (c == ',' || c == ';'))
            return std::nullopt; // a list, or a comment that QSettings drops
        if (afterQuote && isBlank(c))
            return std::nullopt; // QSettings drops the blanks after a closing quote
        afterQuote = false;
        if (c == '\\') {
            const int unit = escapeAt(raw, ++i);
            if (unit < 0)
                return std::nullopt;
            text += QChar(char16_t(unit));
        } else if (uchar(c) < 0x80) {
            text += QLatin1Char(c);
        } else {
            qsizetype end = i + 1;
            while (end < raw.size() && uchar(raw[end]) >= 0x80)
                ++end;
            text += utf8Text(raw.sliced(i, end - i));
            i = end - 1;
        }
        if (quoted || !isBlank(c))
            kept = text.size();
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

void appendHexEscape(QByteArray& out, char16_t unit)
{
    out += "\\x" + QByteArray::number(int(unit), 16);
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
    QString body = text.toString();
    if (text.contains(QChar(0)))
        body = QStringLiteral("@String(") + body + QLatin1Char(')');
    else if (text.startsWith(u'@'))
        body.prepend(QLatin1Char('@'));
    const bool quoted = body.contains(u',') || body.contains(u';') || body.contains(u'=')
        || body.startsWith(u' ') || body.endsWith(u' ');
    if (quoted)
        out += '"';
    static const char letters[] = "0......abtnvfr"; // the control characters' letter escapes
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t unit = body.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < body.size()
            && body.at(i + 1).isLowSurrogate();
        bool number = false;
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += char(unit);
        } else if (unit >= 0x20 && unit < 0x80) {
            out += char(unit);
        } else if (unit < 14 && letters[unit] != '.') {
            out += '\\';
            out += letters[unit];
            number = unit == 0;
        } else if (unit < 0x20 || unit == 0xFEFF || (QChar::isSurrogate(unit) && !pair)) {
            // QSettings drops a byte order mark it reads, wherever it stands; UTF-8 has no form
            // for half a pair.
            appendHexEscape(out, unit);
            number = true;
        } else {
            out += QStringView(body).sliced(i, pair ? 2 : 1).toUtf8();
            i += pair;
        }
        // After a numeric escape a hex digit would be read as part of it.
        while (number && i + 1 < body.size() && body.at(i + 1).unicode() < 0x80
            && hexValue(char(body.at(i + 1).unicode())) >= 0)
            appendHexEscape(out, body.at(++i).unicode());
    }
    if (quoted)
        out += '"';
}

QString keyText(QByteArrayView raw)
{
    QByteArray utf8;
    raw = raw.trimmed();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        int digits = 0;
        if (raw[i] == '%' && i + 5 < raw.size() && raw[i + 1] == 'U')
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
