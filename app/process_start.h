#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvolin {

// The window state a launch asks for: minimized, with the focus.
inline constexpr int kMinimizedFocus = 2;

struct StartOutcome {
    bool started = false;
    QString error; // for the user: names the program and the reason
    qint64 pid = 0; // of the started program, where the platform tells it
};

// How long after its start a program is watched for ending with a failure.
inline constexpr int kStartWatchMs = 2000;

// How a started program fared while it was watched.
struct EarlyEnd {
    bool ended = false; // false: still running when the watch was over, or nothing to watch
    bool bySignal = false;
    int status = 0; // the exit status, or the number of the signal that ended it
    // After a failure: the file the program's output went to (empty where there is none), and
    // the last lines it wrote there, standard output and error together.
    QString logFile = {};
    QStringList lastLines = {};
    // Where the output went nowhere: why the start log was not written (a link or a pipe
    // there, a folder that cannot be written).
    QString logRefused = {};
    bool failed() const { return ended && (bySignal || status != 0); }
};

// How many of the last lines of its output a failed start shows.
inline constexpr int kLastLinesShown = 20;

// Where a start's output goes: $XDG_CACHE_HOME/Tarvolin/last-start.log (by default
// ~/.cache/Tarvolin/), replaced at each start. Empty where there is no such folder.
QString lastStartLogPath();

// The last count lines of a text file, each cut to a readable length; reads only its end.
QStringList lastLinesOf(const QString& path, int count);

using WatchDone = std::function<void(const EarlyEnd&)>;

#ifdef Q_OS_WIN
// A started program: its id, and a handle to it that keeps its exit code readable however
// soon it ends.
struct StartedChild {
    qint64 pid = 0;
    Qt::HANDLE process = nullptr;
};
#endif

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts the line as a new process without waiting for it.
    virtual StartOutcome start(const QString& commandLine, int windowState) = 0;
    // After a start that succeeded: calls done once, from the event loop or at once, with how
    // the program fared in its first moments. The program is never killed, and the watch keeps
    // the application from quitting until done has run. Without a way to watch, done hears
    // that nothing ended.
    virtual void watch(WatchDone done) { done({}); }
};

class NativeProcessStarter final : public ProcessStarter {
public:
    explicit NativeProcessStarter(const QString& programFolder, int watchMs = kStartWatchMs);
    ~NativeProcessStarter() override;
    NativeProcessStarter(const NativeProcessStarter&) = delete;
    NativeProcessStarter& operator=(const NativeProcessStarter&) = delete;
    StartOutcome start(const QString& commandLine, int windowState) override;
    void watch(WatchDone done) override;

private:
    QString m_programFolder;
    int m_watchMs;
    qint64 m_pid = 0; // the last program started and not yet watched
#ifdef Q_OS_WIN
    StartedChild m_child; // the last program started and not yet watched
#endif
    QString m_logFile; // where its output went; empty when nowhere to read
    QString m_logRefused; // why it went nowhere
};

} // namespace tarvolin
