#include "store/ini_value.h"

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
    const char c = raw[i];
    switch (c) {
    case '\\':
    case '"':
    case '\'':
    case '?':
        return c;
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case 'x': {
        int value = 0;
        qsizetype end = i + 1;
        while (end < raw.size() && hexValue(raw[end]) >= 0) {
            value = value * 16 + hexValue(raw[end++]);
            if (value > 0xFFFF)
                return -1;
        }
        if (end == i + 1)
            return -1;
        i = end - 1;
        return value;
    }
    default:
        if (c < '0' || c > '7')
            return -1;
        int value = 0;
        qsizetype end = i;
        while (end < raw.size() && raw[end] >= '0' && raw[end] <= '7') {
            value = value * 8 + (raw[end++] - '0');
            if (value > 0xFFFF)
                return -1;
        }
        i = end - 1;
        return value;
    }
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
        if (c == '"') {
            quoted = !quoted;
            afterQuote = !quoted;
            kept = out;
            continue;
        }
        if (!quoted && (c == ',' || c == ';'))
            return std::nullopt; // a list, or a comment that QSettings drops
        if (c == '\r')
            return std::nullopt; // QSettings ends the line there
        if (!quoted && isBlank(c)) {
            // QSettings drops the blanks after a closing quote.
            if (afterQuote)
                return std::nullopt;
            *out++ = char16_t(c);
            continue;
        }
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
            const QString decoded = QString::fromUtf8(raw.sliced(i, end - i));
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

void appendHexEscape(QByteArray& out, char16_t unit)
{
    out += "\\x";
    out += QByteArray::number(unit, 16);
}

void appendEscaped(QByteArray& out, QStringView text)
{
    // After a numeric escape a hex digit would be read as part of it.
    bool afterNumber = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (afterNumber && isHexDigit(unit)) {
            appendHexEscape(out, unit);
            continue;
        }
        afterNumber = false;
        if (unit >= 0x20 && unit < 0x80) {
            if (unit == '\\' || unit == '"')
                out += '\\';
            out += char(unit);
            continue;
        }
        if (unit < 0x20) {
            static const char letters[] = "0......abtnvfr";
            if (unit < 14 && letters[unit] != '.') {
                out += '\\';
                out += letters[unit];
                afterNumber = unit == 0;
            } else {
                appendHexEscape(out, unit);
                afterNumber = true;
            }
            continue;
        }
        const bool pair
            = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (QChar::isSurrogate(unit) && !pair) {
            // UTF-8 has no form for half a pair.
            appendHexEscape(out, unit);
            afterNumber = true;
            continue;
        }
        out += text.sliced(i, pair ? 2 : 1).toUtf8();
        if (pair)
            ++i;
    }
}

} // namespace

QString valueText(QByteArrayView raw)
{
    while (!raw.empty() && raw.back() == '\r')
        raw.chop(1);
    if (std::optional<QString> text = settingsReading(raw))
        return std::move(*text);
    return QString::fromUtf8(trimmedBlanks(raw));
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
    const bool quoted = body.startsWith(u' ') || body.endsWith(u' ') || body.contains(u',')
        || body.contains(u';') || body.contains(u'=');
    if (quoted)
        out += '"';
    appendEscaped(out, body);
    if (quoted)
        out += '"';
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
