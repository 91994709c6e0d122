#pragma once

#include "app/process_start.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarvolin {

#ifdef Q_OS_UNIX
// Starts the executable as a child of ours in a session of its own, with our environment,
// current folder, standard input, output and error. Gives its pid, or 0 and the reason in
// error.
qint64 spawnChild(const QString& executable, const QStringList& arguments, QString* error);

// Looks every few milliseconds whether the child has ended, for periodMs at most, then calls
// done once. Holds the application open meanwhile; never kills or waits on the child beyond
// that period.
void watchChild(qint64 pid, int periodMs, WatchDone done);
#endif

} // namespace tarvolin
