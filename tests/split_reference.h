#pragma once

// The reading splitLine() is held to: GLib's g_shell_parse_argv on Unix, QProcess::splitCommand
// on Windows. Shared by the unit test and the fuzz target.

#include "cmdline/line_words.h"

#include <QString>
#include <QStringList>
#include <optional>

#ifdef Q_OS_WIN
#include <QProcess>
#else
#include <glib.h>
#endif

namespace tarvolin::testing {

// The words the reference reads in a line without NUL characters; none where it refuses the
// line. A line of blanks has no words.
inline std::optional<QStringList> referenceWords(const QString& line)
{
#ifdef Q_OS_WIN
    return QProcess::splitCommand(line);
#else
    const QByteArray bytes = line.toUtf8();
    int count = 0;
    char** words = nullptr;
    GError* failure = nullptr;
    if (!g_shell_parse_argv(bytes.constData(), &count, &words, &failure)) {
        const bool empty = g_error_matches(failure, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING);
        g_error_free(failure);
        return empty ? std::optional<QStringList>(QStringList()) : std::nullopt;
    }
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QString::fromUtf8(words[i]));
    g_strfreev(words);
    return result;
#endif
}

inline QString shown(const QString& line)
{
    QString text = line;
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\t', QStringLiteral("\\t")).replace(u'\r', QStringLiteral("\\r"));
    return u'[' + text + u']';
}

// Where splitLine() and the reference part ways on a line without NUL characters; empty where
// they agree. They agree when the words stand in order inside the line, and
// - the line splits: the reference reads the same words;
// - a quote is left open (or a backslash ends the line): the reference refuses the line and
//   reads the words before the fault as splitLine() gives them.
// One difference is meant: GLib refuses a line whose comment begins at its very last character
// ("uae #"); it is a comment to the end of the line, as GLib reads it once a line end follows.
inline QString splitMismatch(const QString& line)
{
    const LineSplit split = splitLine(line);
    qsizetype behind = 0;
    QStringList values;
    QStringList before;
    for (const LineWord& word : split.words) {
        if (word.start < behind || word.length <= 0 || word.start + word.length > line.size())
            return shown(line) + QStringLiteral(": a word out of place");
        behind = word.start + word.length;
        values.append(word.value);
        if (split.openAt < 0 || word.start < split.openAt)
            before.append(word.value);
    }
    const std::optional<QStringList> reference = referenceWords(line);
    if (split.openAt >= 0) {
        if (reference)
            return shown(line)
                + QStringLiteral(": open at %1, but the reference reads %2")
                      .arg(split.openAt)
                      .arg(reference->join(u'|'));
        const std::optional<QStringList> head = referenceWords(line.left(split.openAt));
        if (head != before)
            return shown(line)
                + QStringLiteral(": before the fault %1, the reference %2")
                      .arg(before.join(u'|'), head ? head->join(u'|') : "refused");
        return {};
    }
    std::optional<QStringList> agreed = reference;
#ifndef Q_OS_WIN
    if (!agreed && line.endsWith(u'#'))
        agreed = referenceWords(line + u'\n');
#endif
    if (agreed != values)
        return shown(line)
            + QStringLiteral(": %1, the reference %2")
                  .arg(values.join(u'|'), agreed ? agreed->join(u'|') : "refused");
    return {};
}

} // namespace tarvolin::testing
