#pragma once

#include "app/process_start.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarvolin {

#ifdef Q_OS_UNIX
// Starts the executable as a child of ours in a session of its own, with our environment,
// current folder and standard input; its standard output and error go to the file at
// outputPath, emptied first. Never a pipe: a pipe's reader goes with the launcher, and a
// program that writes on would then stop or die. The file is opened without following a link
// and without waiting on a pipe, and only a plain file is written. Where it cannot be opened, or
// is refused, the output goes to /dev/null, outputOpened hears false and outputRefused why; the
// start goes ahead either way. Gives the pid, or 0 and the reason in error.
qint64 spawnChild(const QString& executable, const QStringList& arguments,
    const QString& outputPath, QString* error, bool* outputOpened = nullptr,
    QString* outputRefused = nullptr);

// Looks every few milliseconds whether the child has ended, for periodMs at most, then calls
// done once. Holds the application open meanwhile; never kills or waits on the child beyond
// that period.
void watchChild(qint64 pid, int periodMs, WatchDone done);
#endif

#ifdef Q_OS_WIN
// Starts the executable with our environment and current folder, each argument whole as the C
// runtime splits a command line, its window minimized where minimized is set; its standard
// output and error go to the file at outputPath, emptied first (where it cannot be opened, to
// NUL, and outputOpened hears false). Gives no handle and the reason in error on failure.
StartedChild spawnChild(const QString& executable, const QStringList& arguments, bool minimized,
    const QString& outputPath, QString* error, bool* outputOpened = nullptr);

// The command line CreateProcess is given: the program quoted, and each argument quoted and
// escaped so that the C runtime's split gives it back unchanged.
QString windowsCommandLine(const QString& executable, const QStringList& arguments);

// As on Unix, but on the process handle, which the watch closes when it is done.
void watchChild(StartedChild child, int periodMs, WatchDone done);
// Gives up a handle no watch took.
void releaseChild(StartedChild& child);
#endif

} // namespace tarvolin
