/*
 * Reads and rewrites one section of INI text held in memory; no file is opened here. Both entry
 * points walk the bytes through forEachLine and let each header line switch a flag that tells
 * whether the lines below belong to the section. Reader and writer share plainName, so a key that
 * one would skip is never written by the other.
 */
#include "store/launcher_section.h"

#include "store/ini_value.h"
#include "store/store_file.h"

namespace tarvolin {

namespace {

const QString kSection = QStringLiteral("launcher");

// Calls line(text, whole) for each line of file: its text without its end, and with it.
template <typename Line> void forEachLine(QByteArrayView file, Line line)
{
    for (qsizetype start = 0; start < file.size();) {
        qsizetype end = start;
        while (end < file.size() && file[end] != '\n' && file[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < file.size() && file[next] == '\r')
            ++next;
        // "\r\n" is one line end, while "\n\r" is two. next always ends up beyond start, so the
        // loop finishes even on blank lines.
        if (next < file.size() && file[next] == '\n' && (next == end || file[end] == '\r'))
            ++next;
        line(file.sliced(start, end - start), file.sliced(start, next - start));
        start = next;
    }
}

// The ASCII limit makes toLatin1 lossless when the key is written, and bars "=", "[" and line
// ends, which would break the line.
bool plainName(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

} // namespace

QMap<QString, QString> launcherState(QByteArrayView file)
{
    QMap<QString, QString> values;
    bool inSection = false;
    forEachLine(file, [&](QByteArrayView line, QByteArrayView) {
        if (const std::optional<QString> header = sectionHeader(line)) {
            inSection = *header == kSection;
            return;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || equals <= 0)
            return;
        // A commented line such as ";a=1" gives the key ";a", which plainName refuses.
        const QString key = ini::keyText(line.first(equals));
        if (plainName(key))
            values.insert(key, ini::valueText(line.sliced(equals + 1)));
    });
    return values;
}

QByteArray withLauncherState(QByteArrayView file, const QMap<QString, QString>& values)
{
    QByteArray section = "[launcher]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!plainName(it.key()))
            continue;
        section += it.key().toLatin1() + '=';
        ini::appendValue(section, it.value());
        section += '\n';
    }
    QByteArray out;
    bool inSection = false;
    bool written = false;
    forEachLine(file, [&](QByteArrayView line, QByteArrayView whole) {
        if (const std::optional<QString> header = sectionHeader(line)) {
            inSection = *header == kSection;
            // The old header is never copied: the first is replaced by the new section, later ones
            // vanish, and their remaining comments join whatever precedes them.
            if (inSection) {
                if (!written)
                    out += section;
                written = true;
                return;
            }
        }
        // Only the section's keys are replaced: its blank lines, comments and other lines stay,
        // as every line that is no key does in a save.
        const QByteArrayView text = line.trimmed();
        const bool key = text.contains('=') && !text.startsWith(';') && !text.startsWith('#');
        if (!inSection || !key)
            out += whole;
    });
    if (!written) {
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += '\n';
        // "a=1" without a line end becomes "a=1\n\n[launcher]\n"; an empty file gets no blank
        // line.
        if (!out.isEmpty() && !out.endsWith("\n\n") && !out.endsWith("\r\n\r\n"))
            out += '\n';
        out += section;
    }
    return out;
}

} // namespace tarvolin
