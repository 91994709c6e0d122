#include "app/child_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoopLocker>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#ifdef Q_OS_WIN
#include <QDir>
#include <QRegularExpression>
#include <string>
#endif

namespace tarvolin {

namespace {

constexpr int kPollMs = 25;

// Looks every few milliseconds whether the program has ended, through endedYet (nullopt while
// it runs, and an empty EarlyEnd where nothing more can be known), for periodMs at most.
class ChildWatch final : public QObject {
public:
    using Poll = std::function<std::optional<EarlyEnd>()>;
    ChildWatch(Poll endedYet, int periodMs, WatchDone done, std::function<void()> release)
        : m_endedYet(std::move(endedYet))
        , m_periodMs(periodMs)
        , m_done(std::move(done))
        , m_release(std::move(release))
    {
        m_clock.start();
        m_timer.setInterval(kPollMs);
        connect(&m_timer, &QTimer::timeout, this, &ChildWatch::poll);
        m_timer.start();
    }
    ~ChildWatch() override
    {
        if (m_release)
            m_release();
    }

private:
    void poll()
    {
        if (const std::optional<EarlyEnd> end = m_endedYet()) {
            finish(*end);
            return;
        }
        if (m_clock.elapsed() >= m_periodMs)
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

    Poll m_endedYet;
    int m_periodMs;
    WatchDone m_done;
    std::function<void()> m_release;
    QEventLoopLocker m_keepRunning;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace

} // namespace tarvolin

#ifdef Q_OS_UNIX

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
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

// The start log, opened for the child's output. A link there is not followed and a FIFO is not
// waited on (another user or program may have planted either to have a start overwrite a file or
// hang the launcher), and a file with another name as well is not emptied; each is refused, and
// refused says why. Emptied only once it is known to be the log alone.
int openStartLog(const QString& path, QString* refused)
{
    const int file = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (file < 0) {
        const int why = errno;
        if (refused) {
            *refused = why == ELOOP ? QCoreApplication::translate("StartLog",
                           "%1 is a link, which Tarvolin does not "
                           "follow")
                                          .arg(path)
                : why == ENXIO ? QCoreApplication::translate(
                      "StartLog", "%1 is a pipe, which Tarvolin does not write to")
                                     .arg(path)
                               : QCoreApplication::translate("StartLog", "%1 cannot be written: %2")
                                     .arg(path, QString::fromLocal8Bit(std::strerror(why)));
        }
        return -1;
    }
    struct stat info { };
    const bool plain = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink <= 1;
    if (!plain) {
        ::close(file);
        if (refused) {
            *refused = QCoreApplication::translate("StartLog",
                "%1 is no plain file of its own (a pipe, a device or a second name "
                "of another file), which Tarvolin does not write to")
                           .arg(path);
        }
        return -1;
    }
    // The program writes to it as to any file, waiting where it must.
    const int flags = ::fcntl(file, F_GETFL);
    if (flags == -1 || ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == -1
        || ::ftruncate(file, 0) != 0) {
        const int why = errno;
        ::close(file);
        if (refused) {
            *refused = QCoreApplication::translate("StartLog", "%1 cannot be written: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(why)));
        }
        return -1;
    }
    return file;
}

EarlyEnd endOf(int status)
{
    if (WIFEXITED(status))
        return { true, false, WEXITSTATUS(status) };
    if (WIFSIGNALED(status))
        return { true, true, WTERMSIG(status) };
    return {};
}

} // namespace

qint64 spawnChild(const QString& executable, const QStringList& arguments,
    const QString& outputPath, QString* error, bool* outputOpened, QString* outputRefused)
{
    int output = outputPath.isEmpty() ? -1 : openStartLog(outputPath, outputRefused);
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
    auto endedYet = [pid = pid_t(pid)]() -> std::optional<EarlyEnd> {
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid)
            return endOf(status);
        // ECHILD: someone else has reaped it (a SIGCHLD set to be ignored); nothing to tell.
        if (result == -1 && errno != EINTR)
            return EarlyEnd {};
        return std::nullopt;
    };
    new ChildWatch(std::move(endedYet), periodMs, std::move(done), {});
}

} // namespace tarvolin

#endif

#ifdef Q_OS_WIN

#include "store/windows_error.h"

#include <windows.h>

// Why not QProcess::startDetached: it closes the process handle at once, so a program that
// fails at its start (a DLL missing, a bad argument) cannot be told from one that runs; and it
// gives the program no standard output to write to. CreateProcess here keeps the handle for
// the watch and hands the program the start log as its standard output and error.

namespace tarvolin {

namespace {

// An argument as the C runtime's split (CommandLineToArgvW) gives it back: quoted where it is
// empty or holds a blank or a quote, with the backslashes before a quote, and before the
// closing quote, doubled.
QString quoted(const QString& argument)
{
    if (!argument.isEmpty()
        && !argument.contains(QRegularExpression(QStringLiteral("[ \t\n\v\"]"))))
        return argument;
    QString result = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"')
            result += QString(backslashes * 2 + 1, u'\\');
        else
            result += QString(backslashes, u'\\');
        backslashes = 0;
        result += c;
    }
    result += QString(backslashes * 2, u'\\');
    result += u'"';
    return result;
}

} // namespace

QString windowsCommandLine(const QString& executable, const QStringList& arguments)
{
    // A path holds no quote, so quotes around it are all the program name needs.
    QString line = u'"' + QDir::toNativeSeparators(executable) + u'"';
    for (const QString& argument : arguments)
        line += u' ' + quoted(argument);
    return line;
}

StartedChild spawnChild(const QString& executable, const QStringList& arguments, bool minimized,
    const QString& outputPath, QString* error, bool* outputOpened)
{
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    // Shared for reading and deleting: the launcher reads its end after a failure, and a
    // next start replaces it while this program may still hold it.
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE output = outputPath.isEmpty()
        ? INVALID_HANDLE_VALUE
        : CreateFileW(
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(outputPath).utf16()),
            GENERIC_WRITE, sharing, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (outputOpened)
        *outputOpened = output != INVALID_HANDLE_VALUE;
    if (output == INVALID_HANDLE_VALUE)
        output = CreateFileW(L"NUL", GENERIC_WRITE, sharing, &inherited, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    if (minimized) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWMINIMIZED;
    }
    if (output != INVALID_HANDLE_VALUE) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    std::wstring commandLine = windowsCommandLine(executable, arguments).toStdWString();
    const std::wstring program = QDir::toNativeSeparators(executable).toStdWString();
    PROCESS_INFORMATION started {};
    // No console window: a console program's output goes to the start log, as on Unix.
    const BOOL ok = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
        output != INVALID_HANDLE_VALUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    const DWORD failure = ok ? 0 : GetLastError();
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (!ok) {
        if (error)
            *error = windowsErrorText(failure);
        return {};
    }
    CloseHandle(started.hThread);
    return { qint64(started.dwProcessId), started.hProcess };
}

void watchChild(StartedChild child, int periodMs, WatchDone done)
{
    HANDLE process = child.process;
    auto endedYet = [process]() -> std::optional<EarlyEnd> {
        if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        if (!GetExitCodeProcess(process, &code))
            return EarlyEnd {};
        // An NTSTATUS such as 0xC0000135 (a DLL not found) reads as a negative int.
        return EarlyEnd { true, false, int(code) };
    };
    new ChildWatch(
        std::move(endedYet), periodMs, std::move(done), [process] { CloseHandle(process); });
}

void releaseChild(StartedChild& child)
{
    if (child.process)
        CloseHandle(child.process);
    child = {};
}

} // namespace tarvolin

#endif
