#include "store/store_file.h"

#include "store/config_store.h"
#include "store/ini_value.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

namespace tarvolin {

namespace {

const QString kSection = QStringLiteral("configs");

QByteArrayView skipBlanks(QByteArrayView line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line = line.sliced(1);
    return line;
}

// The section a header line names, or nothing for a line that is no header.
std::optional<QString> headerName(QByteArrayView line)
{
    line = skipBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line = line.sliced(1);
    const qsizetype end = line.indexOf(']');
    if (end >= 0)
        line.truncate(end);
    return ini::keyText(line);
}

// The index and letter of a configuration's key, read straight from its bytes where they are
// "%20", digits and the letter, as the program writes them; any other spelling is decoded.
std::optional<std::pair<int, char16_t>> indexKey(QByteArrayView raw)
{
    if (raw.startsWith("%20")) {
        if (const auto index
            = keys::indexAfterSpace(std::string_view(raw.data() + 3, size_t(raw.size() - 3))))
            return index;
    }
    return keys::indexOf(ini::keyText(raw));
}

} // namespace

void StoreFile::readLine(QByteArrayView line, QByteArrayView whole)
{
    ++m_lineNumber;
    if (const std::optional<QString> header = headerName(line)) {
        if (*header == kSection) {
            m_reading = InSection; // a later part of the section joins the first
            return;
        }
        if (m_reading != Before)
            m_reading = After;
    }
    if (m_reading != InSection) {
        (m_reading == Before ? before : after) += whole;
        return;
    }
    if (skipBlanks(line).empty())
        return;
    const qsizetype equals = line.indexOf('=');
    const QByteArrayView rawKey = line.first(std::max<qsizetype>(equals, 0));
    if (equals < 0 || skipBlanks(line).startsWith(';')) {
        // kept as it stands
    } else if (const auto index = indexKey(rawKey)) {
        configs.put(index->first, index->second, ini::valueText(line.sliced(equals + 1)));
        return;
    } else if (ini::keyText(rawKey) == keys::count) {
        configs.count = ini::valueText(line.sliced(equals + 1));
        configs.countLine = m_lineNumber;
        return;
    }
    others += line;
    others += '\n';
}

void StoreFile::read(QByteArrayView block)
{
    // A line the last block ended in is completed from this one, and this one's last line waits.
    const qsizetype lines = block.lastIndexOf('\n') + 1;
    const qsizetype restEnds = m_rest.isEmpty() ? 0 : block.first(lines).indexOf('\n') + 1;
    m_rest += block.first(restEnds);
    if (restEnds > 0)
        readLines(std::exchange(m_rest, QByteArray()));
    readLines(block.sliced(restEnds, lines - restEnds));
    m_rest += block.sliced(lines);
}

void StoreFile::readEnd()
{
    readLines(std::exchange(m_rest, QByteArray()));
}

void StoreFile::readLines(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_reading == Start) {
        m_reading = Before;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            mark = bytes.first(3).toByteArray();
            bytes = bytes.sliced(3);
        }
    }
    const char* const end = bytes.data() + bytes.size();
    // Found with memchr, which takes many bytes a step: the next new line, kept while lines
    // that end in a lone carriage return come before it, and a carriage return before it.
    const char* newLine = nullptr;
    for (const char* start = bytes.data(); start < end;) {
        if (!newLine || newLine < start) {
            newLine = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
            if (!newLine)
                newLine = end;
        }
        const char* lineEnd = newLine;
        if (const void* ret = std::memchr(start, '\r', size_t(lineEnd - start)))
            lineEnd = static_cast<const char*>(ret);
        const char* next = lineEnd;
        if (next < end && *next == '\r')
            ++next;
        if (next < end && *next == '\n' && (next == lineEnd || next[-1] == '\r'))
            ++next;
        readLine(QByteArrayView(start, lineEnd), QByteArrayView(start, next));
        start = next;
    }
}

namespace {

struct SectionWriter {
    QByteArray& out;
    const StoredSection& written;
    const StoredSection& kept;
    int highest; // the highest index with a key to write, plus one

    // Ours where we write one, else what the file holds at index, if anything.
    const QString* at(QString Config::*text, int index) const
    {
        if (index < written.configs.size())
            return &(written.configs.at(index).*text);
        if (index < kept.configs.size() && !(kept.configs.at(index).*text).isNull())
            return &(kept.configs.at(index).*text);
        return nullptr;
    }

    void key(int index, char letter, const QString* value)
    {
        if (!value)
            return;
        // A save writes 65,534 keys, and QByteArray::number would make an array for each.
        char key[16] = "%20";
        char* end = std::to_chars(key + 3, std::end(key) - 2, index).ptr;
        *end++ = letter;
        *end++ = '=';
        out.append(key, end - key);
        ini::appendValue(out, *value);
        out += '\n';
    }

    // QSettings writes the keys in the order of their texts: " 10c" before " 1c", so an index
    // comes after every index its digits begin.
    void indexAndLonger(int index)
    {
        if (index > 0) {
            for (int digit = 0; digit < 10; ++digit) {
                const qint64 longer = qint64(index) * 10 + digit;
                if (longer >= highest)
                    break;
                indexAndLonger(int(longer));
            }
        }
        key(index, 'c', at(&Config::cmdLine, index));
        key(index, 'n', at(&Config::name, index));
    }
};

} // namespace

QByteArray StoreFile::bytes(const StoredSection& written) const
{
    QByteArray out;
    const qsizetype highest = std::max(written.configs.size(), configs.configs.size());
    // Room for every value with its key and quotes and a few letters beyond ASCII: most are
    // written nearly as they are.
    qsizetype room = mark.size() + before.size() + others.size() + after.size() + 64;
    for (const Config& config : written.configs)
        room += config.name.size() + config.cmdLine.size() + 48;
    for (qsizetype i = written.configs.size(); i < configs.configs.size(); ++i)
        room += configs.configs.at(i).name.size() + configs.configs.at(i).cmdLine.size() + 48;
    out.reserve(room);
    out += mark;
    out += before;
    if (!before.isEmpty() && !before.endsWith('\n') && !before.endsWith('\r'))
        out += '\n';
    if (!before.isEmpty() && !out.endsWith("\n\n") && !out.endsWith("\r\n\r\n")
        && !out.endsWith("\r\r"))
        out += '\n';
    out += "[configs]\n";
    SectionWriter writer { out, written, configs, int(highest) };
    for (int first = 0; first < 10 && first < highest; ++first)
        writer.indexAndLonger(first);
    if (written.count) {
        out += "Anzahl=";
        ini::appendValue(out, *written.count);
        out += '\n';
    }
    out += others;
    if (!after.isEmpty()) {
        out += '\n';
        out += after;
    }
    return out;
}

void StoreFile::wrote(const StoredSection& written)
{
    // Shared where the file holds no keys of higher indexes, which is nearly always.
    if (configs.configs.size() <= written.configs.size())
        configs.configs = written.configs;
    else
        std::copy(written.configs.begin(), written.configs.end(), configs.configs.begin());
    configs.count = written.count;
}

} // namespace tarvolin
