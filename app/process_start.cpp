/*
 * Starts a command line as a separate process and reports how it fares at first. start() resolves
 * the line under a time limit, spawns the program with the log for its output, and keeps the child
 * and the log's details in members. watch() takes the child out of them, passes it to watchChild
 * and adds the log's last lines to the report of a failure. It therefore serves the latest start,
 * and must be called before another one replaces those members.
 */
#include "app/process_start.h"

#include "app/bounded_answer.h"
#include "app/child_process.h"
#include "cmdline/command_split.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace tarvolin {

QString lastStartLogPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return cache + QStringLiteral("/Tarvolin/last-start.log");
}

QStringList lastLinesOf(const QString& path, int count)
{
    // Enough for the lines shown, however much a program wrote before it ended.
    constexpr qint64 kTail = 64 * 1024;
    constexpr qsizetype kLongestLine = 300;
    QFile file(path);
    if (count <= 0 || !file.open(QIODevice::ReadOnly))
        return {};
    // Of 100,000 bytes, reading starts at byte 34,464; a file of up to 65,536 bytes is read whole.
    const qint64 start = std::max<qint64>(0, file.size() - kTail);
    file.seek(start);
    QByteArray tail = file.readAll();
    if (start > 0)
        tail = tail.mid(tail.indexOf('\n') + 1); // a line cut at its start is not shown
    QStringList lines = QString::fromLocal8Bit(tail).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line's end
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    for (QString& line : lines) {
        // The carriage return goes first, so that it does not count towards the limit: 300
        // characters stay as they are, 301 become 300 and an ellipsis.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() > kLongestLine)
            line = line.left(kLongestLine) + QChar(0x2026);
    }
    return lines;
}

NativeProcessStarter::NativeProcessStarter(const QString& programFolder, int watchMs)
    : m_programFolder(programFolder)
    , m_watchMs(watchMs)
{
}

StartOutcome NativeProcessStarter::start(const QString& commandLine, int windowState)
{
    // The lookup and the check of the line's files look at disks, one of which may not
    // answer: the launcher waits for them a while, never for good.
    constexpr int kLookupMs = 1500;
    // The lookup works on copies of the line and the folder, so it holds no reference to this
    // object. No value means no answer in time; a command without an executable is an answer, with
    // its own error.
    const std::optional<ResolvedCommand> found
        = answerWithin<ResolvedCommand>(kLookupMs, [commandLine, folder = m_programFolder] {
              return resolveCommandLine(commandLine, folder);
          });
    if (!found) {
        return { false,
            QCoreApplication::translate("ProcessStart",
                "The command line cannot be started now: a disk that its program or its files "
                "are looked for on does not answer.") };
    }
    const ResolvedCommand& command = *found;
    // Returning here leaves the members of the previous start as they were, so watch() belongs
    // only after a start that succeeded.
    if (command.executable.isEmpty())
        return { false, command.error };

    QString reason;
    const QString log = lastStartLogPath();
    if (!log.isEmpty())
        QDir().mkpath(QFileInfo(log).path());
    bool logged = false;
#ifdef Q_OS_WIN
    releaseChild(m_child); // a start that was never watched
    m_child = spawnChild(command.executable, command.arguments, windowState == kMinimizedFocus, log,
        &reason, &logged);
    const qint64 pid = m_child.pid;
#else
    Q_UNUSED(windowState); // X11 and Wayland let no starter ask for a minimized first window
    m_logRefused.clear();
    const qint64 pid
        = spawnChild(command.executable, command.arguments, log, &reason, &logged, &m_logRefused);
    m_pid = pid;
    if (!m_logRefused.isEmpty())
        qWarning("Tarvolin: the started program's output is dropped: %s", qPrintable(m_logRefused));
#endif
    m_logFile = logged ? log : QString();
    if (pid == 0) {
        return { false,
            QCoreApplication::translate(
                "NativeProcessStarter", "The program \"%1\" could not be started: %2")
                .arg(QDir::toNativeSeparators(command.program), reason) };
    }
    return { true, {}, pid };
}

void NativeProcessStarter::watch(WatchDone done)
{
    // Path and refusal are copied now, since a later start() overwrites the members while this
    // watch may still be running.
    auto withLog = [done = std::move(done), log = m_logFile, refused = m_logRefused](EarlyEnd end) {
        if (end.failed() && !log.isEmpty()) {
            end.logFile = QDir::toNativeSeparators(log);
            end.lastLines = lastLinesOf(log, kLastLinesShown);
        }
        if (end.failed())
            end.logRefused = refused;
        done(end);
    };
#ifdef Q_OS_WIN
    if (m_child.process) {
        watchChild(std::exchange(m_child, {}), m_watchMs, std::move(withLog));
        return;
    }
#else
    // Exchanging the pid for 0 lets a start be watched once; a second call reaches withLog({}) and
    // reports that nothing ended.
    if (const qint64 pid = std::exchange(m_pid, 0)) {
        watchChild(pid, m_watchMs, std::move(withLog));
        return;
    }
#endif
    withLog({});
}

NativeProcessStarter::~NativeProcessStarter()
{
#ifdef Q_OS_WIN
    // After watch() has handed the child on, m_child is empty here.
    releaseChild(m_child);
#endif
}

} // namespace tarvolin
