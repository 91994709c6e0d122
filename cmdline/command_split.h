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

// The words of a command line as the started program receives them: the values of
// splitLine(). A line that holds a NUL character (on Unix, where an argument ends at one) or
// a quote left open cannot be started: error (when given) says why and where, and the words
// are those before the fault, so that a line being typed keeps its program.
QStringList splitCommandLine(const QString& commandLine, QString* error = nullptr);

// Splits the line as splitCommandLine does and finds the program: a name without a folder in
// programFolder first, then in the absolute folders of PATH, never in the current folder
// (whatever PATH says); a name with a folder as written. On Windows a file name without an
// extension is found with ".exe", then ".com", as CreateProcessW finds it, and a batch file
// (.bat, .cmd), which only a shell runs, is refused. executable is in native separators.
ResolvedCommand resolveCommandLine(const QString& commandLine, const QString& programFolder);

// The program as a start finds a bare name on PATH: in its absolute folders, in their order;
// empty when none holds it. It looks at the file system, which a mount that no longer answers
// can hold up.
QString findOnSearchPath(const QString& program);

} // namespace tarvolin
