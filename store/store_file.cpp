#include "store/store_file.h"

#include "store/config_store.h"
#include "store/ini_value.h"

#include <QIODevice>
#include <cstring>
#include <iterator>
#include <type_traits>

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
    while (!line.empty() && line.back() == '\r')
        line.chop(1);
    return ini::keyText(line);
}

// The same from the key's bytes where they are "%20", digits and the letter, as the program
// writes them; any other spelling goes through keyText.
int indexKey(QByteArrayView raw, char16_t& letter)
{
    if (raw.size() >= 5 && raw.size() <= 9 && raw.startsWith("%20")) {
        const char last = raw.back();
        const QByteArrayView digits = raw.sliced(3, raw.size() - 4);
        bool plain = last == 'n' || last == 'c';
        int index = 0;
        for (const char digit : digits) {
            plain = plain && digit >= '0' && digit <= '9';
            index = index * 10 + (digit - '0');
        }
        if (plain) {
            letter = char16_t(last);
            const bool padded = digits.size() > 1 && digits.front() == '0';
            return !padded && index < kMaxConfigCount ? index : -1;
        }
    }
    const std::optional<std::pair<int, char16_t>> index = keys::indexOf(ini::keyText(raw));
    if (!index)
        return -1;
    letter = index->second;
    return index->first;
}

template <typename List, typename Text> void put(List& texts, int index, Text text)
{
    if (texts.size() <= index)
        texts.resize(index + 1);
    texts[index] = std::move(text);
}

bool isBlankLine(QByteArrayView line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

} // namespace

namespace {

// Takes the file a line at a time, so that its bytes need never be in memory all at once.
struct Reader {
    StoreFile& file;
    QExplicitlySharedDataPointer<const TextSource> source;
    enum { Before, InSection, After } where = Before;
    int lineNumber = 0;

    // line without its end, whole with it; offset is where it starts in the file.
    void take(QByteArrayView line, QByteArrayView whole, qint64 offset)
    {
        ++lineNumber;
        if (const std::optional<QString> header = headerName(line)) {
            if (*header == kSection) {
                where = InSection; // a later part of the section joins the first
                return;
            }
            if (where != Before)
                where = After;
        }
        if (where != InSection) {
            (where == Before ? file.before : file.after) += whole;
            return;
        }
        if (isBlankLine(line))
            return;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || skipBlanks(line).startsWith(';')) {
            keep(line);
            return;
        }
        const QByteArrayView rawKey = line.first(equals);
        char16_t letter = 0;
        const int index = indexKey(rawKey, letter);
        if (index >= 0 && letter == u'n') {
            put(file.configs.names, index, ini::valueText(line.sliced(equals + 1)));
        } else if (index >= 0) {
            put(file.configs.cmdLines, index,
                CmdLine(source, offset + equals + 1, line.size() - equals - 1));
        } else if (ini::keyText(rawKey) == keys::count) {
            file.configs.count = ini::valueText(line.sliced(equals + 1));
            file.configs.countLine = lineNumber;
        } else {
            keep(line);
        }
    }

    void keep(QByteArrayView line)
    {
        file.others += line;
        file.others += '\n';
    }
};

} // namespace

bool StoreFile::read(std::unique_ptr<QIODevice> opened, StoreFile& file)
{
    file = {};
    QIODevice& device = *opened;
    Reader reader { file,
        QExplicitlySharedDataPointer<const TextSource>(new ReadFile(std::move(opened))) };
    qint64 blockOffset = device.pos(); // where the block's first byte stands in the file
    // One block, read into again and again: the lines are taken where they lie, and only a line
    // that runs past the block's end is moved to its start.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    qsizetype kept = 0; // the bytes of an unfinished line at the block's start
    for (;;) {
        if (kept == block.size())
            block.resize(block.size() * 2); // a line longer than the block
        const qint64 got = device.read(block.data() + kept, block.size() - kept);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const char* const data = block.constData();
        const qsizetype filled = kept + got;
        qsizetype start = 0;
        for (const char* end; (end = static_cast<const char*>(
                                   std::memchr(data + start, '\n', size_t(filled - start))));
             start = end - data + 1) {
            reader.take(QByteArrayView(data + start, end), QByteArrayView(data + start, end + 1),
                blockOffset + start);
        }
        kept = filled - start;
        blockOffset += start;
        std::memmove(block.data(), data + start, size_t(kept));
    }
    if (kept > 0)
        reader.take(block.first(kept), block.first(kept), blockOffset);
#ifndef Q_OS_UNIX
    // Elsewhere an open file cannot be renamed over: the texts are read now and it is closed.
    for (CmdLine& cmdLine : file.configs.cmdLines)
        cmdLine = cmdLine.text();
#endif
    // An index more with no key, where the program keeps its spare slot: its list of command
    // lines is then this one, shared, and not a copy.
    file.configs.cmdLines.append(QString());
    return true;
}

namespace {

// The index's decimal digits: a save writes 65,534 of them, and QByteArray::number makes a
// new array for each.
void appendDigits(QByteArray& out, int index)
{
    char digits[12];
    char* first = std::end(digits);
    do {
        *--first = char('0' + index % 10);
        index /= 10;
    } while (index > 0);
    out.append(first, std::end(digits) - first);
}

struct SectionWriter {
    QByteArray& out;
    const StoredSection& written;
    const StoredSection& kept;
    int highest; // the highest index with a key to write, plus one

    // Ours where we write one, else what the file holds at index, if anything.
    template <typename List>
    static const typename List::value_type* at(const List& ours, const List& stored, int index)
    {
        if (index < ours.size())
            return &ours.at(index);
        if (index < stored.size() && !stored.at(index).isNull())
            return &stored.at(index);
        return nullptr;
    }

    template <typename Text> void key(int index, char letter, const Text* value)
    {
        if (!value)
            return;
        out += "%20";
        appendDigits(out, index);
        out += letter;
        out += '=';
        if constexpr (std::is_same_v<Text, CmdLine>)
            value->appendValue(out);
        else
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
        key(index, 'c', at(written.cmdLines, kept.cmdLines, index));
        key(index, 'n', at(written.names, kept.names, index));
    }
};

} // namespace

QByteArray StoreFile::bytes(const StoredSection& written) const
{
    const ReadFile::WholeFiles wholeFiles;
    QByteArray out;
    const qsizetype highest = std::max({ written.names.size(), written.cmdLines.size(),
        configs.names.size(), configs.cmdLines.size() });
    out.reserve(before.size() + others.size() + after.size() + highest * 160 + 64);
    out += before;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += '\n';
    if (!out.isEmpty() && !out.endsWith("\n\n") && !out.endsWith("\r\n\r\n"))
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
    auto take = [](const auto& ours, auto& stored) {
        if (stored.size() < ours.size())
            stored.resize(ours.size());
        std::copy(ours.begin(), ours.end(), stored.begin());
    };
    take(written.names, configs.names);
    take(written.cmdLines, configs.cmdLines);
    configs.count = written.count;
}

} // namespace tarvolin
