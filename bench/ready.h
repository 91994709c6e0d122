#pragma once

// Tells the start-up benchmark the moment a window is on the screen and the event loop answers:
// the window is exposed, then an event posted after that is handled. The line, "ready" and the
// process's peak resident memory until then in kB (VmHWM: its own pages, not those it shared with
// the benchmark that forked it), goes to the file descriptor named by TARVOLIN_BENCH_READY_FD,
// and the program quits.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <unistd.h>

namespace tarvolin::bench {

inline void reportWhenAnswering(QWidget* window)
{
    auto* timer = new QTimer(window);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer] {
        if (!window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        timer->stop();
        QTimer::singleShot(0, window, [] {
            QFile status(QStringLiteral("/proc/self/status"));
            QByteArray peak = "0";
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : status.readAll().split('\n')) {
                    if (line.startsWith("VmHWM:"))
                        peak = line.mid(6).trimmed().split(' ').value(0);
                }
            }
            const QByteArray line = "ready " + peak + '\n';
            const int fd = qEnvironmentVariableIntValue("TARVOLIN_BENCH_READY_FD");
            if (fd > 0 && ::write(fd, line.constData(), size_t(line.size())) != line.size())
                ::_exit(3);
            QCoreApplication::quit();
        });
    });
    timer->start();
}

} // namespace tarvolin::bench
