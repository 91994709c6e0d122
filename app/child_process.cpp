#include "app/child_process.h"

#ifdef Q_OS_UNIX

#include <QElapsedTimer>
#include <QEventLoopLocker>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Why not QProcess: QProcess::startDetached double-forks, so the started program is never our
// child and its exit status cannot be seen; a QProcess started with start() kills the program
// and waits for it in its destructor (Qt 6.4), which would take the emulator down with the
// launcher. So the program is spawned here as our own child, which waitpid(WNOHANG) can look
// at for two seconds without blocking. When the launcher then exits, the still-running child
// is adopted by init (or the session's subreaper), which reaps it: nothing is killed, nothing
// is left as a zombie. A session of its own keeps a terminal's Ctrl+C and hang-up away from
// it, as startDetached does.

namespace tarvolin {

namespace {

constexpr int kPollMs = 25;

EarlyEnd endOf(int status)
{
    if (WIFEXITED(status))
        return { true, false, WEXITSTATUS(status) };
    if (WIFSIGNALED(status))
        return { true, true, WTERMSIG(status) };
    return {};
}

class ChildWatch final : public QObject {
public:
    ChildWatch(pid_t pid, int periodMs, WatchDone done)
        : m_pid(pid)
        , m_periodMs(periodMs)
        , m_done(std::move(done))
    {
        m_clock.start();
        m_timer.setInterval(kPollMs);
        connect(&m_timer, &QTimer::timeout, this, &ChildWatch::poll);
        m_timer.start();
    }

private:
    void poll()
    {
        int status = 0;
        const pid_t result = ::waitpid(m_pid, &status, WNOHANG);
        if (result == m_pid) {
            finish(endOf(status));
            return;
        }
        // ECHILD: someone else has reaped it (a SIGCHLD set to be ignored); nothing to tell.
        if ((result == -1 && errno != EINTR) || m_clock.elapsed() >= m_periodMs)
            finish({});
    }

    void finish(const EarlyEnd& end)
    {
        m_timer.stop();
        // The deferred delete waits for the event loop this poll runs in, so the locker holds
        // the application open through a message box that done may show.
        deleteLater();
        const WatchDone done = std::move(m_done);
        if (done)
            done(end);
    }

    pid_t m_pid;
    int m_periodMs;
    WatchDone m_done;
    QEventLoopLocker m_keepRunning;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace

qint64 spawnChild(const QString& executable, const QStringList& arguments,
    const QString& outputPath, QString* error, bool* outputOpened)
{
    int output = outputPath.isEmpty()
        ? -1
        : ::open(QFile::encodeName(outputPath).constData(),
            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (outputOpened)
        *outputOpened = output >= 0;
    if (output < 0)
        output = ::open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (output >= 0) {
        // dup2 clears close-on-exec on the copies only; the original closes at the exec.
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&files, output, STDERR_FILENO);
    }

    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()) + 1);
    encoded.push_back(QFile::encodeName(executable));
    for (const QString& argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : encoded)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults; // as startDetached does: a program expects SIGPIPE to end it
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = 0;
    const int failure
        = posix_spawn(&pid, encoded.front().constData(), &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (output >= 0)
        ::close(output);
    if (failure != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(failure));
        return 0;
    }
    return pid;
}

void watchChild(qint64 pid, int periodMs, WatchDone done)
{
    new ChildWatch(pid_t(pid), periodMs, std::move(done));
}

} // namespace tarvolin

#endif
