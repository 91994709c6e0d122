#include "app/ini_file.h"

#include <QStringDecoder>
#include <QtAlgorithms>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TARVOLIN_INI_SSE2 1
#include <emmintrin.h>
#endif

namespace tarvolin::ini {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// The classes of bytes the line splitter looks at, by table: it runs over every byte.
struct CharTraits {
    bool space[256] {};
    bool special[256] {};
    bool plain[256] {}; // printable ASCII that a canonical value holds as it stands
    bool quoted[256] {}; // what makes QSettings quote the whole value: ";,="
    constexpr CharTraits()
    {
        for (int c = 0x20; c < 0x7F; ++c)
            plain[c] = c != '"' && c != '\\';
        plain[0x7F] = true;
        for (const unsigned char c : { ';', ',', '=' })
            quoted[c] = true;
        for (const unsigned char c : { ' ', '\t', '\n', '\r' })
            space[c] = true;
        for (const unsigned char c : { '\n', '\r', '"', ';', '=', '\\' })
            special[c] = true;
    }
};
constexpr CharTraits kTraits;

// The loops that run over every byte of the file look at 16 at a time where the processor can;
// a store of 32,767 configurations is 6 MB of them.

// The first byte from p on that the line splitter must look at, or end.
const char* findSpecial(const char* p, const char* end)
{
#ifdef TARVOLIN_INI_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, semicolon))),
            _mm_or_si128(_mm_cmpeq_epi8(v, equals), _mm_cmpeq_epi8(v, backslash)));
        const uint mask = uint(_mm_movemask_epi8(hit));
        if (mask)
            return p + qCountTrailingZeroBits(mask);
        p += 16;
    }
#endif
    while (p < end && !kTraits.special[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// Copies the run of plain bytes from p on as characters to out, and gives where it stopped;
// quoted is set when the run holds a character that makes QSettings quote the value. out has
// room for end - p characters.
const char* copyPlain(const char* p, const char* end, char16_t*& out, bool& quoted)
{
#ifdef TARVOLIN_INI_SSE2
    const __m128i belowSpace = _mm_set1_epi8(0x20); // compared signed: bytes from 0x80 are below
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop = _mm_or_si128(_mm_cmplt_epi8(v, belowSpace),
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
        const __m128i quoting = _mm_or_si128(_mm_cmpeq_epi8(v, semicolon),
            _mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, equals)));
        // All 16 are written; what lies past the run is written over or cut off later.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
        const uint mask = uint(_mm_movemask_epi8(stop));
        const uint run = mask ? qCountTrailingZeroBits(mask) : 16;
        if (uint(_mm_movemask_epi8(quoting)) & ((1u << run) - 1))
            quoted = true;
        out += run;
        p += run;
        if (mask)
            return p;
    }
#endif
    for (; p < end && kTraits.plain[static_cast<unsigned char>(*p)]; ++p) {
        quoted = quoted || kTraits.quoted[static_cast<unsigned char>(*p)];
        *out++ = char16_t(static_cast<unsigned char>(*p));
    }
    return p;
}

bool isSpace(char ch)
{
    return kTraits.space[static_cast<unsigned char>(ch)];
}

// What QSettings makes of a text before escaping it: a leading "@" is doubled, and a text
// holding a NUL character is wrapped in "@String(...)".
QString storedForm(const QString& value)
{
    if (value.contains(QChar::Null))
        return QStringLiteral("@String(") + value + QLatin1Char(')');
    if (value.startsWith(QLatin1Char('@')))
        return QLatin1Char('@') + value;
    return value;
}

// QSettings' escaping of a text; quoted when it must be, unless told not to. Written through a
// pointer into room reserved for the worst case, since this runs on every character saved.
void escape(const QString& str, QByteArray& result, bool mayQuote)
{
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const bool useCodec = !(
        str.startsWith(QLatin1String("@ByteArray(")) || str.startsWith(QLatin1String("@Variant(")));
    const qsizetype startPos = result.size();
    const QChar* data = str.constData();
    const qsizetype size = str.size();
    // At most 6 bytes a character ("\xffff"), and one place for each quote.
    result.resize(startPos + size * 6 + 2);
    char* const begin = result.data() + startPos + 1;
    char* out = begin;
    auto hex = [&](char16_t ch) {
        *out++ = '\\';
        *out++ = 'x';
        char digits[4];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[ch % 16];
            ch = char16_t(ch / 16);
        } while (ch);
        while (n)
            *out++ = digits[--n];
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = data[i].unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit
            && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            hex(ch);
            continue;
        }
        escapeNextIfDigit = false;
        const char* named = nullptr;
        switch (ch) {
        case '\0':
            named = "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            named = "\\a";
            break;
        case '\b':
            named = "\\b";
            break;
        case '\f':
            named = "\\f";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\r':
            named = "\\r";
            break;
        case '\t':
            named = "\\t";
            break;
        case '\v':
            named = "\\v";
            break;
        case '"':
            named = "\\\"";
            break;
        case '\\':
            named = "\\\\";
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !useCodec)) {
                hex(ch);
                escapeNextIfDigit = true;
            } else if (ch < 0x80) {
                *out++ = char(ch);
            } else {
                // A run of characters beyond ASCII at once, so that surrogate pairs stay whole.
                qsizetype end = i + 1;
                while (end < size && data[end].unicode() >= 0x80)
                    ++end;
                const QByteArray utf8 = QStringView(data + i, end - i).toUtf8();
                std::memcpy(out, utf8.constData(), size_t(utf8.size()));
                out += utf8.size();
                i = end - 1;
            }
        }
        if (named) {
            *out++ = named[0];
            *out++ = named[1];
        }
    }
    const qsizetype written = out - begin;
    const bool quote = mayQuote
        && (needsQuotes || (written > 0 && (begin[0] == ' ' || begin[written - 1] == ' ')));
    if (quote) {
        begin[-1] = '"';
        begin[written] = '"';
        result.resize(startPos + written + 2);
    } else {
        std::memmove(begin - 1, begin, size_t(written));
        result.resize(startPos + written);
    }
}

// QSettings' reading of a raw value: gives true for a list (in list), false for one text.
bool unescape(const QByteArray& str, QString& stringResult, QStringList& list)
{
    static const char escapeCodes[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' },
        { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' }, { '"', '"' }, { '?', '?' },
        { '\'', '\'' }, { '\\', '\\' } };
    bool isStringList = false;
    bool inQuotedString = false;
    bool currentValueIsQuoted = false;
    char16_t escapeVal = 0;
    qsizetype i = 0;
    qsizetype chopLimit = 0;
    char ch = 0;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = str.size();

    auto chopTrailingSpaces = [&] {
        qsizetype n = stringResult.size();
        while (n > chopLimit && (stringResult.at(n - 1) == u' ' || stringResult.at(n - 1) == u'\t'))
            --n;
        stringResult.truncate(n);
    };

StSkipSpaces:
    while (i < size && ((ch = str.at(i)) == ' ' || ch == '\t'))
        ++i;
StNormal:
    chopLimit = stringResult.size();
    while (i < size) {
        switch (str.at(i)) {
        case '\\': {
            ++i;
            if (i >= size)
                goto end;
            ch = str.at(i++);
            for (const auto& code : escapeCodes) {
                if (ch == code[0]) {
                    stringResult += QLatin1Char(code[1]);
                    goto StNormal;
                }
            }
            if (ch == 'x') {
                escapeVal = 0;
                if (i >= size)
                    goto end;
                ch = str.at(i);
                if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')
                    || (ch >= 'A' && ch <= 'F'))
                    goto StHexEscape;
            } else if (ch >= '0' && ch <= '7') {
                escapeVal = char16_t(ch - '0');
                goto StOctEscape;
            } else if (ch == '\n' || ch == '\r') {
                if (i < size) {
                    const char ch2 = str.at(i);
                    if ((ch2 == '\n' || ch2 == '\r') && ch2 != ch)
                        ++i;
                }
            }
            chopLimit = stringResult.size();
            break;
        }
        case '"':
            ++i;
            currentValueIsQuoted = true;
            inQuotedString = !inQuotedString;
            if (!inQuotedString)
                goto StSkipSpaces;
            break;
        case ',':
            if (!inQuotedString) {
                if (!currentValueIsQuoted)
                    chopTrailingSpaces();
                if (!isStringList) {
                    isStringList = true;
                    list.clear();
                }
                list.append(stringResult);
                stringResult.clear();
                currentValueIsQuoted = false;
                ++i;
                goto StSkipSpaces;
            }
            Q_FALLTHROUGH();
        default: {
            qsizetype j = i + 1;
            while (j < size) {
                ch = str.at(j);
                if (ch == '\\' || ch == '"' || ch == ',')
                    break;
                ++j;
            }
            stringResult += fromUtf8(QByteArrayView(str).sliced(i, j - i));
            i = j;
        }
        }
    }
    if (!currentValueIsQuoted)
        chopTrailingSpaces();
    goto end;

StHexEscape:
    if (i >= size) {
        stringResult += QChar(escapeVal);
        goto end;
    }
    ch = str.at(i);
    if (ch >= 'a')
        ch = char(ch - ('a' - 'A'));
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) {
        escapeVal = char16_t(escapeVal << 4);
        escapeVal = char16_t(escapeVal + (std::strchr(hexDigits, ch) - hexDigits));
        ++i;
        goto StHexEscape;
    }
    stringResult += QChar(escapeVal);
    goto StNormal;

StOctEscape:
    if (i >= size) {
        stringResult += QChar(escapeVal);
        goto end;
    }
    ch = str.at(i);
    if (ch >= '0' && ch <= '7') {
        escapeVal = char16_t(escapeVal << 3);
        escapeVal = char16_t(escapeVal + (ch - '0'));
        ++i;
        goto StOctEscape;
    }
    stringResult += QChar(escapeVal);
    goto StNormal;

end:
    if (isStringList)
        list.append(stringResult);
    return isStringList;
}

// One logical line as QSettings splits the file: a quoted value runs on over line ends, and a
// ";" outside quotes ends the line (the rest is a comment).
bool readLine(const QByteArray& data, qsizetype& dataPos, qsizetype& lineStart, qsizetype& lineLen,
    qsizetype& equalsPos, bool& openQuote, bool& spansLines)
{
    const qsizetype dataLen = data.size();
    bool inQuotes = false;
    spansLines = false;
    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < dataLen && isSpace(data.at(lineStart)))
        ++lineStart;
    qsizetype i = lineStart;
    const char* const bytes = data.constData();
    while (i < dataLen) {
        i = findSpecial(bytes + i, bytes + dataLen) - bytes;
        if (i == dataLen)
            goto out;
        char ch = bytes[i];
        ++i;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                goto out;
            } else {
                spansLines = true;
            }
        } else if (ch == '\\') {
            if (i < dataLen) {
                const char c = data.at(i++);
                spansLines = spansLines || c == '\n' || c == '\r';
                if (i < dataLen) {
                    const char c2 = data.at(i);
                    if ((c == '\n' && c2 == '\r') || (c == '\r' && c2 == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == lineStart + 1) {
                while (i < dataLen && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < dataLen && isSpace(data.at(i)))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                goto out;
            }
        }
    }
out:
    dataPos = i;
    lineLen = i - lineStart;
    openQuote = inQuotes;
    return lineLen > 0;
}

QByteArray trimmedSpaceTab(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == ' ' || text.at(begin) == '\t'))
        ++begin;
    while (end > begin && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Long values are cut for a message box; the cut is marked.
QString shown(const QString& text)
{
    constexpr qsizetype limit = 160;
    QString s = text.size() > limit ? text.left(limit) + QStringLiteral("…") : text;
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return s;
}

} // namespace

QByteArray escapedKey(QStringView key)
{
    QByteArray result;
    result.reserve(key.size() * 3 / 2);
    for (const QChar qc : key) {
        uint ch = qc.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
            || ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += hexDigits[ch / 16];
            result += hexDigits[ch % 16];
        } else {
            result += "%U";
            char code[4];
            for (int k = 3; k >= 0; --k) {
                code[k] = hexDigits[ch % 16];
                ch >>= 4;
            }
            result.append(code, 4);
        }
    }
    return result;
}

namespace {

// The key decoding of QSettings into out, which has room for size characters, over UTF-16 or
// over bytes, which must be ASCII; gives the decoded length, or nothing for a byte beyond ASCII.
template <typename Char>
std::optional<qsizetype> unescapeKeyInto(const Char* in, qsizetype size, char16_t* out)
{
    char16_t* const outBegin = out;
    auto hexValue = [](char16_t c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    qsizetype i = 0;
    while (i < size) {
        const char16_t ch = in[i];
        if (sizeof(Char) == 1 && ch >= 0x80)
            return std::nullopt;
        if (ch == '\\') {
            *out++ = u'/';
            ++i;
            continue;
        }
        if (ch != '%' || i == size - 1) {
            *out++ = ch;
            ++i;
            continue;
        }
        int numDigits = 2;
        qsizetype firstDigitPos = i + 1;
        if (in[i + 1] == u'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        if (firstDigitPos + numDigits > size) {
            *out++ = u'%';
            ++i;
            continue;
        }
        // As QString::toUShort(16) takes it: hex digits only (an optional "0x" aside, which
        // never fits in two or four places with a value).
        int value = 0;
        bool ok = true;
        for (int d = 0; d < numDigits; ++d) {
            const int v = hexValue(in[firstDigitPos + d]);
            if (v < 0) {
                ok = false;
                break;
            }
            value = value * 16 + v;
        }
        if (!ok) {
            bool qtOk = false;
            QString digits(numDigits, Qt::Uninitialized);
            for (int d = 0; d < numDigits; ++d) {
                // A byte beyond ASCII is part of a UTF-8 sequence, not a character of its own.
                if (sizeof(Char) == 1 && in[firstDigitPos + d] >= 0x80)
                    return std::nullopt;
                digits[d] = QChar(char16_t(in[firstDigitPos + d]));
            }
            const ushort parsed = digits.toUShort(&qtOk, 16);
            if (!qtOk) {
                *out++ = u'%';
                ++i;
                continue;
            }
            value = parsed;
        }
        *out++ = char16_t(value);
        i = firstDigitPos + numDigits;
    }
    return out - outBegin;
}

// The key raw stands for, written to out, which has room for raw.size() characters: no key is
// longer than its escaped form. ASCII keys, which are all this program writes, are read straight
// from their bytes, with no decoded copy: a load decodes 65,534 of them.
qsizetype unescapeKey(const QByteArray& raw, char16_t* out)
{
    if (const std::optional<qsizetype> size
        = unescapeKeyInto(reinterpret_cast<const unsigned char*>(raw.constData()), raw.size(), out))
        return *size;
    const QString decoded = QString::fromUtf8(raw);
    Q_ASSERT(decoded.size() <= raw.size()); // each character takes at least one byte
    return *unescapeKeyInto(
        reinterpret_cast<const char16_t*>(decoded.constData()), decoded.size(), out);
}

} // namespace

QString unescapedKey(const QByteArray& raw)
{
    QString key(raw.size(), Qt::Uninitialized);
    key.truncate(unescapeKey(raw, reinterpret_cast<char16_t*>(key.data())));
    return key;
}

char16_t* KeyStore::room(qsizetype size)
{
    if (size > m_freeSize) {
        constexpr qsizetype blockSize = 4096;
        const qsizetype allocated = std::max(size, blockSize);
        m_blocks.push_back(std::unique_ptr<char16_t[]>(new char16_t[size_t(allocated)]));
        m_free = m_blocks.back().get();
        m_freeSize = allocated;
    }
    return m_free;
}

QStringView KeyStore::keep(qsizetype used)
{
    Q_ASSERT(used <= m_freeSize);
    const QStringView key(m_free, used);
    m_free += used;
    m_freeSize -= used;
    return key;
}

QStringView KeyStore::keep(QStringView key)
{
    char16_t* out = room(key.size());
    std::copy(key.utf16(), key.utf16() + key.size(), out);
    return keep(key.size());
}

QByteArray escapedValue(const QString& value)
{
    QByteArray result;
    escape(storedForm(value), result, true);
    return result;
}

QtReading qtReading(const QByteArray& rawValue)
{
    QString s;
    QStringList list;
    if (unescape(rawValue, s, list))
        return { false, {} };
    if (s.startsWith(QLatin1Char('@'))) {
        if (s.endsWith(QLatin1Char(')'))) {
            if (s.startsWith(QLatin1String("@String(")))
                return { true, s.sliced(8).chopped(1) };
            for (const char* prefix :
                { "@ByteArray(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(" }) {
                if (s.startsWith(QLatin1String(prefix)))
                    return { false, {} };
            }
            if (s == QLatin1String("@Invalid()"))
                return { false, {} };
        }
        if (s.startsWith(QLatin1String("@@")))
            return { true, s.sliced(1) };
    }
    return { true, s };
}

namespace {

std::optional<QString> canonicalText(const QByteArray& raw);

// The lines of a settings file, each checked as QSettings would read it, handed to a sink:
// sink.section(name, header) for a section header, sink.entry(entry) for a key, whose key the
// sink keeps in room it gives (sink.keyRoom(size), then sink.keepKey(used)). A sink that
// returns false from entry() ends the reading there. Gives why the file cannot be read.
template <typename Sink> std::optional<QString> readLines(const QByteArray& data, Sink& sink)
{
    qsizetype dataPos = 0;
    qsizetype lineStart = 0;
    qsizetype lineLen = 0;
    qsizetype equalsPos = 0;
    qsizetype counted = 0;
    int line = 1;
    auto lineOf = [&](qsizetype pos) {
        while (counted < pos) {
            const void* next = std::memchr(data.constData() + counted, '\n', size_t(pos - counted));
            if (!next) {
                counted = pos;
                break;
            }
            ++line;
            counted = static_cast<const char*>(next) - data.constData() + 1;
        }
        return line;
    };
    auto fail = [&](int at, const QString& why) {
        return std::optional<QString>(QStringLiteral("line %1 %2").arg(at).arg(why));
    };
    bool openQuote = false;
    bool spansLines = false;
    while (readLine(data, dataPos, lineStart, lineLen, equalsPos, openQuote, spansLines)) {
        const QByteArrayView text(data.constData() + lineStart, lineLen);
        const int at = lineOf(lineStart);
        // QSettings reads such a line on into the next ones, and never writes one; kept, it
        // would swallow the keys written after it.
        const auto firstLine = [&] {
            QByteArrayView first = text;
            const qsizetype end
                = std::min(first.indexOf('\n') < 0 ? first.size() : first.indexOf('\n'),
                    first.indexOf('\r') < 0 ? first.size() : first.indexOf('\r'));
            return shown(QString::fromUtf8(first.first(end).toByteArray()));
        };
        if (openQuote || spansLines)
            return fail(at,
                QStringLiteral("has a double quote that is not closed on the same line: %1")
                    .arg(firstLine()));
        qsizetype backslashes = 0;
        while (backslashes < text.size() && text.at(text.size() - 1 - backslashes) == '\\')
            ++backslashes;
        if (backslashes % 2 == 1)
            return fail(at,
                QStringLiteral("ends in a backslash, which joins it to the next line: %1")
                    .arg(firstLine()));
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            if (close < 0)
                return fail(at,
                    QStringLiteral("starts a section but has no \"]\": %1")
                        .arg(shown(QString::fromUtf8(text.toByteArray()))));
            const QString name = unescapedKey(text.sliced(1, close - 1).trimmed().toByteArray());
            sink.section(
                name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? QString() : name,
                text.first(close + 1));
            continue;
        }
        if (equalsPos == -1)
            return fail(at,
                QStringLiteral("is neither a key with \"=\", a section nor a comment: %1")
                    .arg(shown(QString::fromUtf8(text.toByteArray()))));
        Entry entry;
        entry.line = at;
        // The raw texts point into the file's bytes, which the document keeps.
        entry.rawKey = QByteArray::fromRawData(data.constData() + lineStart, equalsPos - lineStart)
                           .trimmed();
        qsizetype keyBackslashes = 0;
        while (keyBackslashes < entry.rawKey.size()
            && entry.rawKey.at(entry.rawKey.size() - 1 - keyBackslashes) == '\\')
            ++keyBackslashes;
        // The reader drops the blanks before "=", so a backslash that escaped one is left at the
        // key's end, where, written back, it would escape the "=" and spoil the line.
        if (keyBackslashes % 2 == 1)
            return fail(at,
                QStringLiteral("has a key that ends in a backslash: %1")
                    .arg(shown(QString::fromUtf8(text.toByteArray()))));
        entry.key = sink.keepKey(unescapeKey(entry.rawKey, sink.keyRoom(entry.rawKey.size())));
        // Found by the fuzzer: a vertical tab or form feed before a "[" keeps the line a key, and
        // the trimming drops it; written back as it stands, the key would start a section. With
        // the "[" escaped as QSettings escapes it, it is the same key, and the rest stays as is.
        if (entry.rawKey.startsWith('['))
            entry.rawKey = "%5B" + entry.rawKey.sliced(1);
        const qsizetype valueStart = equalsPos + 1;
        entry.rawValue = QByteArray::fromRawData(
            data.constData() + valueStart, lineStart + lineLen - valueStart);
        entry.qtValueLength = entry.rawValue.size();
        if (dataPos < data.size() && data.at(dataPos) == ';') {
            qsizetype end = dataPos;
            while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
                ++end;
            entry.rawValue += data.sliced(dataPos, end - dataPos);
        }
        if (!sink.entry(std::move(entry)))
            return std::nullopt;
    }
    return std::nullopt;
}

// Builds the document; the texts of one section may be known already from a quick reading of
// the same bytes, in the order of its entries.
struct DocumentSink {
    Document& doc;
    KeyStore& keys;
    const SectionTexts* known = nullptr;
    Section* current = nullptr;
    qsizetype knownUsed = 0;

    void section(const QString& name, QByteArrayView header)
    {
        auto found = std::find_if(doc.sections.begin(), doc.sections.end(),
            [&](const Section& s) { return s.name == name; });
        if (found == doc.sections.end()) {
            doc.sections.append(Section { name, header.toByteArray(), {}, {} });
            current = &doc.sections.back();
            // Made once at its size rather than moved each time it grows.
            if (known && name == known->section)
                current->entries.reserve(known->texts.size());
        } else {
            current = &*found;
        }
    }
    char16_t* keyRoom(qsizetype size) { return keys.room(size); }
    QStringView keepKey(qsizetype used) { return keys.keep(used); }
    bool entry(Entry&& entry)
    {
        // Decoded now, while the line is at hand: a load reads every value, and a save of the
        // same text then leaves the entry as it stands.
        if (known && current->name == known->section && knownUsed < known->texts.size()) {
            entry.text = known->texts.at(knownUsed++);
            entry.canonical = true;
        } else if (entry.qtValueLength == entry.rawValue.size()) {
            if (std::optional<QString> text = canonicalText(entry.rawValue)) {
                entry.text = std::move(*text);
                entry.canonical = true;
            }
        }
        current->entries.append(std::move(entry));
        return true;
    }
};

// Hands on the texts of one section's keys, as long as each is in the form QSettings writes.
struct QuickSink {
    QuickSink(const QString& section,
        const std::function<void(QStringView key, const QString& text)>& visitor,
        SectionTexts& kept)
        : wanted(section)
        , visit(visitor)
        , texts(kept)
        , inWanted(section.isEmpty()) // the keys before any section header
    {
    }

    const QString& wanted;
    const std::function<void(QStringView key, const QString& text)>& visit;
    SectionTexts& texts;
    bool inWanted;
    bool declined = false;
    char16_t keyBuffer[256] {};
    std::unique_ptr<char16_t[]> longKey;

    void section(const QString& name, QByteArrayView) { inWanted = name == wanted; }
    char16_t* keyRoom(qsizetype size)
    {
        if (size <= qsizetype(std::size(keyBuffer)))
            return keyBuffer;
        longKey.reset(new char16_t[size_t(size)]);
        return longKey.get();
    }
    QStringView keepKey(qsizetype used)
    {
        return QStringView(
            used <= qsizetype(std::size(keyBuffer)) ? keyBuffer : longKey.get(), used);
    }
    bool entry(Entry&& entry)
    {
        if (!inWanted)
            return true;
        std::optional<QString> text;
        if (entry.qtValueLength == entry.rawValue.size())
            text = canonicalText(entry.rawValue);
        if (!text) {
            declined = true;
            return false;
        }
        visit(entry.key, *text);
        texts.texts.append(std::move(*text));
        return true;
    }
};

} // namespace

std::optional<Document> Document::parse(
    const QByteArray& data, QString* error, const SectionTexts* known)
{
    Document doc;
    doc.m_data = data;
    doc.sections.append(Section {});
    DocumentSink sink { doc, doc.m_keys, known, &doc.sections.front() };
    if (std::optional<QString> why = readLines(data, sink)) {
        if (error)
            *error = *why;
        return std::nullopt;
    }
    // Indexed once the sizes are known, so that no index grows step by step.
    for (Section& section : doc.sections) {
        section.index.reserve(section.entries.size());
        qsizetype kept = 0;
        for (qsizetype i = 0; i < section.entries.size(); ++i) {
            // One look-up for both cases: a new key gets its place, as yet 0.
            const qsizetype known = section.index.size();
            qsizetype& place = section.index[section.entries[i].key];
            if (section.index.size() == known) {
                // A key written twice: the last counts, in the place of the first.
                section.entries[place] = std::move(section.entries[i]);
            } else {
                place = kept;
                if (kept != i)
                    section.entries[kept] = std::move(section.entries[i]);
                ++kept;
            }
        }
        section.entries.resize(kept);
    }
    return doc;
}

bool readSectionQuickly(const QByteArray& data, const QString& section,
    const std::function<void(QStringView key, const QString& text)>& visit, SectionTexts* texts)
{
    SectionTexts kept;
    kept.section = section;
    QuickSink sink(section, visit, kept);
    if (readLines(data, sink) || sink.declined)
        return false;
    if (texts)
        *texts = std::move(kept);
    return true;
}

QByteArray Document::serialize() const
{
#ifdef Q_OS_WIN
    const char* eol = "\r\n";
#else
    const char* eol = "\n";
#endif
    QByteArray out;
    qsizetype estimate = 0;
    for (const Section& section : sections) {
        for (const Entry& e : section.entries)
            estimate += e.rawKey.size() + e.rawValue.size() + 3;
    }
    out.reserve(estimate + 64);
    bool first = true;
    // QSettings writes the keys-before-any-section first, as [General].
    for (const Section& section : sections) {
        if (section.entries.isEmpty())
            continue;
        if (!first)
            out += eol;
        first = false;
        if (section.name.isEmpty())
            out += "[General]";
        else
            out += '[' + escapedKey(section.name) + ']';
        out += eol;
        QList<const Entry*> order;
        order.reserve(section.entries.size());
        for (const Entry& e : section.entries)
            order.append(&e);
        // Files QSettings wrote are in key order already, and new keys come at the end.
        const auto byKey = [](const Entry* a, const Entry* b) { return a->key < b->key; };
        const auto unsortedFrom = std::is_sorted_until(order.begin(), order.end(), byKey);
        std::sort(unsortedFrom, order.end(), byKey);
        std::inplace_merge(order.begin(), unsortedFrom, order.end(), byKey);
        for (const Entry* e : order) {
            out += e->rawKey;
            out += '=';
            out += e->rawValue;
            out += eol;
        }
    }
    return out;
}

Entry* Document::find(const QString& section, QStringView key)
{
    for (Section& s : sections) {
        if (s.name == section) {
            const auto it = s.index.constFind(key);
            return it == s.index.constEnd() ? nullptr : &s.entries[*it];
        }
    }
    return nullptr;
}

void Document::set(const QString& section, QStringView key, const QString& value)
{
    auto found = std::find_if(
        sections.begin(), sections.end(), [&](const Section& s) { return s.name == section; });
    if (found == sections.end()) {
        sections.append(Section { section, '[' + escapedKey(section) + ']', {}, {} });
        found = sections.end() - 1;
    }
    const auto known = found->index.constFind(key);
    if (known != found->index.constEnd()) {
        Entry& old = found->entries[*known];
        old.written = m_generation;
        if (old.canonical && old.text == value)
            return;
        old.rawValue = escapedValue(value);
        old.qtValueLength = old.rawValue.size();
        old.text = value;
        old.canonical = true;
        return;
    }
    Entry entry;
    entry.key = m_keys.keep(key);
    entry.rawKey = escapedKey(key);
    entry.rawValue = escapedValue(value);
    entry.qtValueLength = entry.rawValue.size();
    entry.text = value;
    entry.canonical = true;
    entry.written = m_generation;
    {
        found->index.insert(entry.key, found->entries.size());
        found->entries.append(std::move(entry));
    }
}

// The text of a value written exactly as QSettings writes it, in one pass; nothing when it is
// written any other way (the careful reading below then decides). Loading runs this on every
// stored value.
namespace {
std::optional<QString> canonicalText(const QByteArray& raw)
{
    const char* p = raw.constData();
    qsizetype n = raw.size();
    if (n == 0)
        return QString();
    if (p[0] == '@')
        return std::nullopt;
    const bool quoted = n >= 2 && p[0] == '"' && p[n - 1] == '"';
    if (quoted) {
        ++p;
        n -= 2;
        if (n > 0 && p[0] == '@')
            return std::nullopt;
    }
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const outBegin = out;
    bool needsQuotes = false;
    bool afterHexEscape = false;
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1; // QSettings writes lower case only
    };
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c == '\\') {
            if (i + 1 >= n)
                return std::nullopt;
            const char e = p[i + 1];
            i += 2;
            char16_t value = 0;
            switch (e) {
            case 'a':
                value = '\a';
                break;
            case 'b':
                value = '\b';
                break;
            case 'f':
                value = '\f';
                break;
            case 'n':
                value = '\n';
                break;
            case 'r':
                value = '\r';
                break;
            case 't':
                value = '\t';
                break;
            case 'v':
                value = '\v';
                break;
            case '"':
                value = '"';
                break;
            case '\\':
                value = '\\';
                break;
            case 'x': {
                // Minimal lower-case digits, as QSettings writes them; the reader takes every
                // hex digit that follows, which is why a digit after one is escaped too.
                if (i >= n || hexValue(p[i]) < 0
                    || (p[i] == '0' && i + 1 < n && hexValue(p[i + 1]) >= 0))
                    return std::nullopt;
                uint v = 0;
                int digits = 0;
                while (i < n && hexValue(p[i]) >= 0) {
                    v = v * 16 + uint(hexValue(p[i++]));
                    if (++digits > 4)
                        return std::nullopt;
                }
                const bool control = v <= 0x1F && v != 0 && !(v >= 7 && v <= 13);
                const bool digitAfter = afterHexEscape
                    && ((v >= '0' && v <= '9') || (v >= 'a' && v <= 'f') || (v >= 'A' && v <= 'F'));
                if (!control && !digitAfter)
                    return std::nullopt;
                *out++ = char16_t(v);
                afterHexEscape = true;
                continue;
            }
            default:
                return std::nullopt; // "\0" (a NUL makes QSettings write "@String(") and others
            }
            *out++ = value;
            afterHexEscape = false;
            continue;
        }
        if (!afterHexEscape) {
            // The common case: a run of printable ASCII that is written as it stands.
            // out is never ahead of i: no escape or UTF-8 sequence is shorter than its text.
            const qsizetype j = copyPlain(p + i, p + n, out, needsQuotes) - p;
            if (j > i) {
                i = j;
                continue;
            }
        }
        if (c < 0x20 || c == '"')
            return std::nullopt;
        if (afterHexEscape
            && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return std::nullopt;
        afterHexEscape = false;
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (c < 0x80) {
            *out++ = c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && static_cast<unsigned char>(p[end]) >= 0x80)
            ++end;
        const std::optional<QString> decoded = strictUtf8(QByteArray(p + i, end - i));
        if (!decoded)
            return std::nullopt;
        std::memcpy(out, decoded->constData(), size_t(decoded->size()) * 2);
        out += decoded->size();
        i = end;
    }
    text.truncate(out - outBegin);
    const bool spaceAtEnd = n > 0 && (p[0] == ' ' || p[n - 1] == ' ');
    if (quoted != (needsQuotes || spaceAtEnd))
        return std::nullopt;
    return text;
}

} // namespace

void Document::applyWritesTo(Document& other) const
{
    for (const Section& section : sections) {
        for (const Entry& entry : section.entries) {
            if (entry.written == m_generation)
                other.set(section.name, entry.key, entry.text);
        }
    }
}

ExactValue exactValue(Entry& entry)
{
    if (entry.canonical)
        return { entry.text, {} };
    if (entry.qtValueLength == entry.rawValue.size()) {
        if (std::optional<QString> text = canonicalText(entry.rawValue)) {
            entry.text = std::move(*text);
            entry.canonical = true;
            return { entry.text, {} };
        }
    }
    auto refuse = [&](const QString& why) {
        return ExactValue { std::nullopt,
            QStringLiteral("the key \"%1\" on line %2 %3")
                .arg(QString::fromUtf8(entry.rawKey))
                .arg(entry.line)
                .arg(why) };
    };
    const QByteArray literalBytes = trimmedSpaceTab(entry.rawValue);
    const std::optional<QString> literal = strictUtf8(literalBytes);
    if (!literal)
        return refuse(QStringLiteral("holds bytes that are not UTF-8 text"));
    const bool hasComment = entry.qtValueLength < entry.rawValue.size();
    QtReading reading;
    if (!hasComment) {
        const QByteArray qtBytes = trimmedSpaceTab(entry.rawValue.left(entry.qtValueLength));
        reading = qtReading(qtBytes);
        if (reading.isText) {
            // Written by the rules of the format, with or without quotes around it all, or
            // read the same either way: there is one meaning.
            if (escapedValue(reading.text) == entry.rawValue) {
                entry.text = reading.text;
                entry.canonical = true;
                return { entry.text, {} };
            }
            if (reading.text == *literal || escapedValue(reading.text) == qtBytes)
                return { reading.text, {} };
            // Quotes around it all are optional in the format, except around a comma.
            QByteArray bare;
            escape(storedForm(reading.text), bare, false);
            if (bare == qtBytes || '"' + bare + '"' == qtBytes)
                return { reading.text, {} };
        }
    }
    // Unquoted commas and semicolons written by hand: the text as it stands is the only
    // sensible meaning (a list or a comment in a name or command line is none).
    if (!literalBytes.contains('\\') && !literalBytes.contains('"')
        && !literalBytes.startsWith('@'))
        return { *literal, {} };
    QString why = QStringLiteral("is written as\n    %1\nwhich is not in the escaped form the "
                                 "settings file uses")
                      .arg(shown(*literal));
    if (reading.isText && !hasComment)
        why += QStringLiteral(", so it may mean\n    %1\nor\n    %2\nWrite it as %3 for the "
                              "first or as %4 for the second")
                   .arg(shown(*literal), shown(reading.text),
                       shown(QString::fromUtf8(escapedValue(*literal))),
                       shown(QString::fromUtf8(escapedValue(reading.text))));
    else
        why += QStringLiteral(". To keep it as it stands write it as %1")
                   .arg(shown(QString::fromUtf8(escapedValue(*literal))));
    return refuse(why);
}

} // namespace tarvolin::ini
