// The editor opened while the process's current folder holds 100,000 files, against a folder
// of one file: from construction to shown and answering, and the longest the event loop then
// stalls in the next second (while a browser may still be listing the folder).

#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/services.h"
#include "bench_util.h"
#include "editor/editor_window.h"
#include "store/config_store.h"
#include "tests/fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

using namespace tarvolin;
using namespace tarvolin::bench;

namespace {

// Fills the folder with empty files numbered from 0 and padded to six digits: i = 42 gives "Disk
// 000042.adf". A file that cannot be created ends the program, since a partly filled folder would
// make the figures meaningless.
void fillFolder(const QString& path, int files)
{
    QDir().mkpath(path);
    for (int i = 0; i < files; ++i) {
        const QByteArray name = QFile::encodeName(
            path + QStringLiteral("/Disk %1.adf").arg(i, 6, 10, QLatin1Char('0')));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            qFatal("cannot create %s", name.constData());
        ::close(fd);
    }
}

struct Opening {
    double ms = 0;
    double stallMs = 0;
};

// Opens one editor with the given folder as the process's current one and measures it in two
// phases: first until the event loop answers, then one second of probing for stalls. The inner
// block destroys the editor before the current folder is changed back, and its destruction is in
// neither figure.
Opening openEditor(const QString& folder, const Services& services)
{
    QDir::setCurrent(folder);
    Opening result;
    QElapsedTimer timer;
    timer.start();
    {
        EditorWindow editor({ QStringLiteral("Game"), sampleCmdLine(0) }, services);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the editor was not shown");
        bool answered = false;
        // A zero timer fires only from the event loop, so answered turns true once the loop is
        // handling events again after the window was exposed.
        QTimer::singleShot(0, &editor, [&] { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        result.ms = timer.nsecsElapsed() / 1e6;

        QElapsedTimer beat;
        beat.start();
        qint64 last = 0;
        qint64 worst = 0;
        QTimer probe;
        probe.setInterval(5);
        // Each tick measures the gap since the one before, the first from the start of beat. Ticks
        // at 5, 10 and 48 ms give gaps of 5, 5 and 38 ms, so worst becomes 38 ms. An idle loop
        // still gives about the 5 ms of the interval.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = beat.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        probe.start();
        while (beat.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        result.stallMs = worst / 1e6;
    }
    // Leaves the measured folder, so that the process does not stay in a directory that main's
    // QTemporaryDir removes at the end.
    QDir::setCurrent(QDir::tempPath());
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // On disk: a tmpfs /tmp would hide what listing a real folder costs.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-editor-XXXXXX"));
    const QString big = dir.filePath(QStringLiteral("many"));
    const QString small = dir.filePath(QStringLiteral("one"));
    fillFolder(big, 100000);
    fillFolder(small, 1);
    testing::ScriptedDialogs dialogs;
    testing::RecordingStarter starter;
    const Services services { starter, dialogs, ScreenMetrics::primary(), dir.path() };
    openEditor(small, services); // warm up
    openEditor(big, services);
    Sample many, one, manyStall, oneStall;
    // The two folders take turns within a round, so that a change in the machine's load falls on
    // both samples alike.
    for (int r = 0; r < runs(); ++r) {
        const Opening a = openEditor(small, services);
        const Opening b = openEditor(big, services);
        one.values.append(a.ms);
        many.values.append(b.ms);
        oneStall.values.append(a.stallMs);
        manyStall.values.append(b.stallMs);
    }
    printFigure(QStringLiteral("Editor open, 100,000 files in folder"), many,
        QStringLiteral("one file"), one, "ms");
    printFigure(QStringLiteral("Editor longest stall next 1 s, 100,000"), manyStall,
        QStringLiteral("one file"), oneStall, "ms");
    return 0;
}
