/*
 * Takes a settings file's bytes apart into the section "configs" and the text around it, and puts
 * them together again. StoreFile::read sorts each line by whether the section is still to come,
 * open or past, and StoreFile::bytes joins the same parts around a newly written section.
 * StoreFile::wrote then brings the held configurations in line with that output, so that the next
 * call of bytes starts from it. read adds to the members, so it needs a fresh StoreFile.
 */
#include "store/store_file.h"

#include "store/ini_value.h"
#include "store/platform_store.h"

namespace tarvolin {

namespace {

QByteArrayView skipBlanks(QByteArrayView line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line = line.sliced(1);
    return line;
}

// Ours where we write one, else what the file holds at index, if anything.
const QString* textAt(
    QString Config::*text, const StoredSection& written, const StoredSection& kept, qsizetype index)
{
    // Below written's size the text is returned even if null, so both keys of such an index are
    // written.
    if (index < written.configs.size())
        return &(written.configs.at(index).*text);
    if (index < kept.configs.size() && !(kept.configs.at(index).*text).isNull())
        return &(kept.configs.at(index).*text);
    return nullptr;
}

void appendKey(QByteArray& out, qsizetype index, char letter, const QString* value)
{
    if (!value)
        return;
    // "%20" is the escaped space that begins the key: index 12 with 'c' gives "%2012c=".
    out += "%20" + QByteArray::number(index) + letter + '=';
    ini::appendValue(out, *value);
    out += '\n';
}

// QSettings writes the keys in the order of their texts: " 10c" before " 1c", so an index
// comes after every index its digits begin.
void appendKeys(QByteArray& out, qsizetype index, qsizetype end, const StoredSection& written,
    const StoredSection& kept)
{
    // With end 12, index 1 writes 10 and 11 before itself. Index 0 must not descend, as 0 * 10 + 0
    // is 0 again.
    for (qsizetype digit = 0; index > 0 && digit < 10 && index * 10 + digit < end; ++digit)
        appendKeys(out, index * 10 + digit, end, written, kept);
    appendKey(out, index, 'c', textAt(&Config::cmdLine, written, kept, index));
    appendKey(out, index, 'n', textAt(&Config::name, written, kept, index));
}

} // namespace

std::optional<QString> sectionHeader(QByteArrayView line)
{
    line = skipBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line = line.sliced(1);
    // A header that lacks its "]" runs to the end of the line; whatever follows a "]" is ignored.
    const qsizetype end = line.indexOf(']');
    if (end >= 0)
        line.truncate(end);
    return ini::keyText(line);
}

void StoreFile::read(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        mark = bytes.first(3).toByteArray();
        bytes = bytes.sliced(3);
    }
    enum { Before, InSection, After } reading = Before;
    int lineNumber = 0;
    qsizetype newLine = -1; // the next "\n": lines that end in a lone "\r" may come before it
    for (qsizetype start = 0; start < bytes.size();) {
        // Searched again only once start has passed the last one found, so that many lone "\r"
        // lines don't each scan the rest of the file.
        if (newLine < start && (newLine = bytes.indexOf('\n', start)) < 0)
            newLine = bytes.size();
        qsizetype end = bytes.first(newLine).indexOf('\r', start);
        if (end < 0)
            end = newLine;
        qsizetype next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n')
            ++next;
        const QByteArrayView line = bytes.sliced(start, end - start);
        const QByteArrayView whole = bytes.sliced(start, next - start);
        start = next;
        ++lineNumber;

        if (const std::optional<QString> header = sectionHeader(line)) {
            if (*header == keys::section) {
                reading = InSection; // a later part of the section joins the first
                continue;
            }
            // Headers ahead of the section leave reading at Before; only one that follows it
            // begins after.
            if (reading != Before)
                reading = After;
        }
        if (reading != InSection) {
            (reading == Before ? before : after) += whole;
            continue;
        }
        if (skipBlanks(line).empty())
            continue;
        const qsizetype equals = line.indexOf('=');
        // A line that begins with "=" has no key, and one that begins with ";" is a comment: both
        // go to others.
        if (equals > 0 && !skipBlanks(line).startsWith(';')) {
            const QString key = ini::keyText(line.first(equals));
            if (const auto index = keys::indexOf(key)) {
                configs.put(index->first, index->second, ini::valueText(line.sliced(equals + 1)));
                continue;
            }
            if (key == keys::count) {
                configs.count = ini::valueText(line.sliced(equals + 1));
                configs.countLine = lineNumber;
                continue;
            }
        }
        others += line;
        others += '\n';
    }
}

QByteArray StoreFile::bytes(const StoredSection& written) const
{
    QByteArray out = mark + before;
    if (!before.isEmpty() && !before.endsWith('\n') && !before.endsWith('\r'))
        out += '\n';
    // The blank line is added only where before does not end in one, so repeated saves don't pile
    // them up.
    if (!before.isEmpty() && !out.endsWith("\n\n") && !out.endsWith("\r\n\r\n")
        && !out.endsWith("\r\r"))
        out += '\n';
    out += "[configs]\n";
    const qsizetype end = std::max(written.configs.size(), configs.configs.size());
    // Each first digit brings in the indexes that begin with it, so every index below end is
    // visited once.
    for (qsizetype first = 0; first < 10 && first < end; ++first)
        appendKeys(out, first, end, written, configs);
    if (written.count) {
        out += "Anzahl=";
        ini::appendValue(out, *written.count);
        out += '\n';
    }
    out += others;
    // read drops blank lines inside the section, the one ahead of after included, so this puts
    // back a single one.
    if (!after.isEmpty())
        out += '\n' + after;
    return out;
}

void StoreFile::wrote(const StoredSection& written)
{
    // With 2 written and 5 held, indexes 0 and 1 are the written ones and 2 to 4 stay.
    configs.configs = written.configs + configs.configs.mid(written.configs.size());
    configs.count = written.count;
}

} // namespace tarvolin
