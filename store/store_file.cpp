#include "store/store_file.h"

#include "store/config_store.h"
#include "store/ini_value.h"

namespace tarvolin {

namespace {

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

void put(QStringList& texts, qsizetype index, const QString& text)
{
    if (texts.size() <= index)
        texts.resize(index + 1);
    texts[index] = text;
}

// Ours where we write one, else what the file holds at index, if anything.
const QString* textAt(const QStringList& ours, const QStringList& stored, qsizetype index)
{
    if (index < ours.size())
        return &ours.at(index);
    if (index < stored.size() && !stored.at(index).isNull())
        return &stored.at(index);
    return nullptr;
}

void appendKey(QByteArray& out, qsizetype index, char letter, const QString* value)
{
    if (!value)
        return;
    out += "%20" + QByteArray::number(index) + letter + '=';
    ini::appendValue(out, *value);
    out += '\n';
}

// QSettings writes the keys in the order of their texts: " 10c" before " 1c", so an index
// comes after every index its digits begin.
void appendKeys(QByteArray& out, qsizetype index, qsizetype end, const StoredSection& written,
    const StoredSection& kept)
{
    for (qsizetype digit = 0; index > 0 && digit < 10 && index * 10 + digit < end; ++digit)
        appendKeys(out, index * 10 + digit, end, written, kept);
    appendKey(out, index, 'c', textAt(written.cmdLines, kept.cmdLines, index));
    appendKey(out, index, 'n', textAt(written.names, kept.names, index));
}

} // namespace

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

        if (const std::optional<QString> header = headerName(line)) {
            if (*header == keys::section) {
                reading = InSection; // a later part of the section joins the first
                continue;
            }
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
        if (equals > 0 && !skipBlanks(line).startsWith(';')) {
            const QString key = ini::keyText(line.first(equals));
            if (const auto index = keys::indexOf(key)) {
                put(index->second == u'n' ? configs.names : configs.cmdLines, index->first,
                    ini::valueText(line.sliced(equals + 1)));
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
    if (!before.isEmpty() && !out.endsWith("\n\n") && !out.endsWith("\r\n\r\n")
        && !out.endsWith("\r\r"))
        out += '\n';
    out += "[configs]\n";
    const qsizetype end = std::max({ written.names.size(), written.cmdLines.size(),
        configs.names.size(), configs.cmdLines.size() });
    for (qsizetype first = 0; first < 10 && first < end; ++first)
        appendKeys(out, first, end, written, configs);
    if (written.count) {
        out += "Anzahl=";
        ini::appendValue(out, *written.count);
        out += '\n';
    }
    out += others;
    if (!after.isEmpty())
        out += '\n' + after;
    return out;
}

void StoreFile::wrote(const StoredSection& written)
{
    configs.names = written.names + configs.names.mid(written.names.size());
    configs.cmdLines = written.cmdLines + configs.cmdLines.mid(written.cmdLines.size());
    configs.count = written.count;
}

} // namespace tarvolin
