#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tarvolin {

// One word of a command line: where it stands in the text, quotes included, and what a start
// gives the program for it.
struct LineWord {
    qsizetype start = 0;
    qsizetype length = 0;
    QString value;
};

// A command line read into words, the one reading of a line that the start, the editor and the
// preview share. On Unix the words a POSIX shell makes, as GLib's g_shell_parse_argv reads them:
// blanks (space, tab, line end) part words; single quotes keep everything; double quotes all but
// a backslash before '"', "\", "$", "`" or a line end; outside quotes a backslash makes the next
// character an ordinary one (a line end it takes away); "#" at the line's start or after a
// space or line end begins a comment to the end of its line. On Windows the words
// QProcess::splitCommand makes. Nothing is expanded.
struct LineSplit {
    // In order. A word whose quote is never closed runs to the end of the line and holds what
    // stands before that quote.
    QList<LineWord> words;
    // Where the quote that is never closed stands, or the backslash that ends the line with
    // nothing to escape; -1 when there is none (always on Windows, where every line splits).
    qsizetype openAt = -1;
};

LineSplit splitLine(QStringView line);

// The words of the line in order, so that an edit can replace one argument in place and leave
// the rest of the line exactly as the user wrote it.
inline QList<LineWord> lineWords(QStringView cmdline)
{
    return splitLine(cmdline).words;
}

} // namespace tarvolin
