// Start-up and peak memory: the launcher with 0, 1,000 and 32,767 stored configurations against
// the bare window, started in turns, from fork to "shown and answering".

#include "bench_util.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvolin;
using namespace tarvolin::bench;

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
};

Run startOnce(const QString& program, const QString& configHome)
{
    int fds[2];
    if (::pipe(fds) != 0)
        qFatal("pipe");
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(configHome).constData(), 1);
        ::setenv("TARVOLIN_BENCH_READY_FD", QByteArray::number(fds[1]).constData(), 1);
        const QByteArray path = QFile::encodeName(program);
        ::execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[64] = {};
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    Run run;
    run.ms = timer.nsecsElapsed() / 1e6;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s did not start (status %d)", qPrintable(program), status);
    // The child's own peak, which it read at the ready moment: ru_maxrss of a forked child
    // counts the pages it shared with this process before exec.
    run.peakMiB = QByteArray(buffer, n).mid(6).trimmed().toDouble() / 1024.0;
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString bare = folder + QStringLiteral("/bench_bare_window");
    const QString launcher = folder + QStringLiteral("/bench_launcher_startup");
    QTemporaryDir dir;
    const int quotedByHand = -1;
    for (int count : { 0, 1000, int(kMaxConfigCount), quotedByHand }) {
        const QString home = dir.path() + QStringLiteral("/home%1").arg(count);
        QDir().mkpath(home + QStringLiteral("/Tarvolin"));
        const QString store = home + QStringLiteral("/Tarvolin/Tarvolin.conf");
        if (count == quotedByHand)
            writeHandQuotedStore(store, kMaxConfigCount);
        else
            writeSampleStore(store, count);
        startOnce(bare, home); // warm the caches for both
        startOnce(launcher, home);
        Sample app, base, appMem, baseMem;
        for (int r = 0; r < runs(); ++r) {
            const Run b = startOnce(bare, home);
            const Run a = startOnce(launcher, home);
            base.values.append(b.ms);
            app.values.append(a.ms);
            baseMem.values.append(b.peakMiB);
            appMem.values.append(a.peakMiB);
        }
        printFigure(count == quotedByHand
                ? QStringLiteral("Start-up, %1 quoted by hand").arg(kMaxConfigCount)
                : QStringLiteral("Start-up, %1 configurations").arg(count),
            app, QStringLiteral("bare window"), base, "ms");
        if (count == kMaxConfigCount)
            printFigure(QStringLiteral("Peak memory, %1 configurations").arg(count), appMem,
                QStringLiteral("bare window"), baseMem, "MiB");
    }
    return 0;
}
