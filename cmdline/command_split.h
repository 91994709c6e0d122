#pragma once

#include <QString>
#include <QStringList>

namespace tarvolin {

// A command line taken apart the way it will be started.
struct ResolvedCommand {
    QString program; // as written in the command line; empty when the line names none
    QStringList arguments;
    QString executable; // full path of what will run; empty when nothing can be started
    QString error; // why nothing can be started; empty when executable is set
};

// The words of a command line as the started program receives them, with no shell and no
// expansion ("$", "*", ";", "|", "&", ">" and "`" stay literal). On Unix the words a POSIX
// shell makes: double quotes (in which "\" escapes '"', "\", "$" and "`"), single quotes (all
// literal), a backslash outside quotes escaping the next character, "#" at a word's start
// beginning a comment. On Windows the words QProcess::splitCommand makes. For a line that
// cannot be split (a quote left open) error (when given) says why and where, and the words are
// those before the open quote, so that a line being typed keeps its program.
QStringList splitCommandLine(const QString& commandLine, QString* error = nullptr);

// Splits the line as splitCommandLine does and finds the program: a name without a folder in
// programFolder first, then in the absolute folders of PATH, never in the current folder
// (whatever PATH says); a name with a folder as written.
ResolvedCommand resolveCommandLine(const QString& commandLine, const QString& programFolder);

} // namespace tarvolin
