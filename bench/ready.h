#pragma once

// Tells the start-up benchmark the moment a window is on the screen and the event loop answers:
// the window is exposed, then an event posted after that is handled. The line goes to the file
// descriptor named by TARVOLIN_BENCH_READY_FD, and the program quits.

#include <QCoreApplication>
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
            const int fd = qEnvironmentVariableIntValue("TARVOLIN_BENCH_READY_FD");
            if (fd > 0 && ::write(fd, "ready\n", 6) != 6)
                ::_exit(3);
            QCoreApplication::quit();
        });
    });
    timer->start();
}

} // namespace tarvolin::bench
