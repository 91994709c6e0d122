// Start-up and peak memory: the launcher with 0, 1,000 and 32,767 stored configurations against
// the bare window, started in turns, from fork to "shown and answering".

#include "app/settings_store.h"
#include "bench_util.h"
#include "store/config_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sys/resource.h>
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
    char buffer[16];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    Run run;
    run.ms = timer.nsecsElapsed() / 1e6;
    ::close(fds[0]);
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s did not start (status %d)", qPrintable(program), status);
    run.peakMiB = usage.ru_maxrss / 1024.0;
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
    for (int count : { 0, 1000, int(kMaxConfigCount) }) {
        const QString home = dir.path() + QStringLiteral("/home%1").arg(count);
        QDir().mkpath(home + QStringLiteral("/Tarvolin"));
        writeSampleStore(home + QStringLiteral("/Tarvolin/Tarvolin.conf"), count);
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
        printFigure(QStringLiteral("Start-up, %1 configurations").arg(count), app,
            QStringLiteral("bare window"), base, "ms");
        if (count == kMaxConfigCount)
            printFigure(QStringLiteral("Peak memory, %1 configurations").arg(count), appMem,
                QStringLiteral("bare window"), baseMem, "MiB");
    }
    return 0;
}
