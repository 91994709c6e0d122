// A mount that never answers, as a FUSE file system whose program hangs or an NFS server that is
// gone: no window waits on it. The mount is a FUSE one that this test holds and never serves,
// made afresh for each case in a mount namespace of the test's own, so no other program sees it;
// it needs the FUSE device and the right to mount, and the cases that use it are skipped, with
// why, without them. A window's thread that waits on the mount all the same would hang the
// whole run: a watchdog then ends the mount, which ends every call waiting on it, and the case
// fails saying so.

#include "app/bounded_answer.h"
#include "app/process_start.h"
#include "editor_fixture.h"
#include "file_manager_drop.h"
#include "launcher/config_list_model.h"
#include "launcher_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// Before any thread: a mount namespace of the process's own, so that the mount it makes is its
// alone and goes with it. Gives why not, or nothing.
QString privateMounts()
{
#ifdef Q_OS_LINUX
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return QStringLiteral("no FUSE device (/dev/fuse) to use");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace of our own: %1").arg(std::strerror(errno));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: %1").arg(std::strerror(errno));
    return {};
#else
    return QStringLiteral("FUSE mounts are made here on Linux only");
#endif
}

// The entries of a folder of /proc, such as this process's threads; -1 where there is none.
int procEntries(const QString& folder)
{
    const QDir dir(folder);
    return dir.exists() ? int(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()) : -1;
}

int threadCount()
{
    return procEntries(QStringLiteral("/proc/self/task"));
}

// This process's children that have not ended (or not been reaped).
int childCount()
{
    int children = 0;
    const QStringList tasks
        = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (list.open(QIODevice::ReadOnly))
            children
                += int(QString::fromLatin1(list.readAll()).split(u' ', Qt::SkipEmptyParts).size());
    }
    return children;
}

bool isMounted(const QString& point)
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    return mounts.readAll().contains(' ' + QFile::encodeName(point) + ' ');
}

} // namespace

// In the case itself: QSKIP ends the function it is written in.
#define SKIP_WITHOUT_MOUNT()                                                                       \
    do {                                                                                           \
        if (!m_noMount.isEmpty())                                                                  \
            QSKIP(qPrintable(m_noMount));                                                          \
    } while (false)

class TestHungMount : public QObject {
    Q_OBJECT

public:
    explicit TestHungMount(const QString& noMounts)
        : m_noMount(noMounts)
    {
    }

private slots:
    void initTestCase()
    {
        m_threads = threadCount();
        m_children = childCount();
        m_point = m_dir.filePath("hung");
        QVERIFY(QDir().mkpath(m_point));
    }

    void init()
    {
        if (!m_noMount.isEmpty())
            return;
        mount();
        m_watchdogFired = false;
        m_caseDone = false;
        m_watchdog = std::thread([this] {
            std::unique_lock<std::mutex> hold(m_watchdogLock);
            if (m_watchdogWakes.wait_for(
                    hold, std::chrono::milliseconds(kWatchdogMs), [this] { return m_caseDone; }))
                return;
            m_watchdogFired = true;
            hold.unlock();
            endMount();
        });
    }

    void cleanup()
    {
        if (m_watchdog.joinable()) {
            {
                const std::lock_guard<std::mutex> hold(m_watchdogLock);
                m_caseDone = true;
            }
            m_watchdogWakes.notify_all();
            m_watchdog.join();
        }
        endMount();
        if (m_watchdogFired)
            QFAIL(qPrintable(QStringLiteral("the window's thread waited on the mount that does "
                                            "not answer: the watchdog ended it after %1 s")
                                 .arg(kWatchdogMs / 1000)));
    }

    // Once the mounts are gone, so is every thread and process the cases started: none is left
    // waiting on them.
    void cleanupTestCase()
    {
        QVERIFY(!isMounted(m_point));
        QThreadPool::globalInstance()->waitForDone();
        QTRY_VERIFY2_WITH_TIMEOUT(threadCount() <= m_threads,
            qPrintable(
                QStringLiteral("%1 threads, %2 at the start").arg(threadCount()).arg(m_threads)),
            10000);
        QCOMPARE(childCount(), m_children);
    }

    // A question that never comes back is given up after its time, and the windows paint
    // meanwhile; one that comes back at once is answered at once.
    void aQuestionThatBlocksIsGivenUp()
    {
        auto release = std::make_shared<std::atomic<bool>>(false);
        QTimer paint;
        int ticks = 0;
        connect(&paint, &QTimer::timeout, this, [&ticks] { ++ticks; });
        paint.start(10);
        QElapsedTimer clock;
        clock.start();
        const std::optional<int> never = answerWithin<int>(200, [release] {
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 1;
        });
        const qint64 waited = clock.elapsed();
        *release = true;
        QVERIFY(!never);
        QVERIFY2(waited >= 190 && waited < 400, qPrintable(QString::number(waited)));
#ifndef Q_OS_WIN
        // Windows handles no events while it waits (bounded_answer.h says why).
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
#endif
        clock.restart();
        QCOMPARE(answerWithin<int>(5000, [] { return 42; }), std::optional<int>(42));
        QVERIFY(clock.elapsed() < 100);
    }

    // The editor opens at once with the mount in its drive list, greyed and said not to answer.
    void editorOpensAtOnceBesideAHungMount()
    {
        SKIP_WITHOUT_MOUNT();
        QElapsedTimer clock;
        clock.start();
        EditorFixture e({ "A", "uae" }, "/opt/uae");
        const qint64 opened = clock.elapsed();
        qInfo("the editor opened in %lld ms beside a mount that does not answer", opened);
        QVERIFY2(opened < 500, qPrintable(QString::number(opened)));
        const int row = e.drive1()->findData(QDir::cleanPath(m_point));
        QStringList drives;
        for (int i = 0; i < e.drive1()->count(); ++i)
            drives << e.drive1()->itemText(i);
        QVERIFY2(row >= 0, qPrintable(drives.join(", ")));
        QVERIFY(e.drive1()->itemText(row).contains("not answering"));
        auto* items = qobject_cast<QStandardItemModel*>(e.drive1()->model());
        QVERIFY(items);
        QVERIFY(!items->item(row)->isEnabled());
        // The root and the other mounts are there to browse as ever.
        QCOMPARE(e.drive1()->itemData(0).toString(), QString("/"));
    }

    // A line whose disk is on the mount: the editor opens at once, in the current folder.
    void editorOnALineWithADiskOnTheMount()
    {
        SKIP_WITHOUT_MOUNT();
        QElapsedTimer clock;
        clock.start();
        EditorFixture e({ "A", "uae -0 " + m_point + "/disk1.adf" }, "/opt/uae");
        const qint64 opened = clock.elapsed();
        qInfo("the editor on a disk of the mount opened in %lld ms", opened);
        QVERIFY2(opened < 500, qPrintable(QString::number(opened)));
        QCOMPARE(e.browser().Dir1Path(), QDir::toNativeSeparators(QDir::currentPath()));
    }

    // The editor opened in the folder that holds the mount: the folder is read beside the
    // window, which answers while the reading waits on the mount, and closes as ever.
    void editorInTheMountsFolderStaysAnswering()
    {
        SKIP_WITHOUT_MOUNT();
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        {
            QElapsedTimer clock;
            clock.start();
            EditorFixture e({ "A", "uae" }, "/opt/uae");
            QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
            QTest::keyClicks(e.cmdline(), " -f 1");
            QCOMPARE(e.cmdline()->text(), QString("uae -f 1"));
            e.button("cmdOK")->click();
            QVERIFY(!e.window->isVisible());
        }
        // The application's pool, which the program waits for when it ends, holds no reading
        // that waits on the mount.
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 3000);
        QVERIFY(QDir::setCurrent(before));
    }

    // A program on the mount: the preview says it cannot be looked for, Run says why and starts
    // nothing, and neither holds the window for good.
    void previewAndRunOfAProgramOnAHungMount()
    {
        SKIP_WITHOUT_MOUNT();
        const QString line = m_point + "/uae -0 " + m_point + "/a.adf";
        Launcher l({ "A" }, { line });
        QElapsedTimer clock;
        clock.start();
        l.select(0);
        qInfo("the preview said its program does not answer in %lld ms", clock.elapsed());
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(l.txtConfig()->toolTip().contains("does not answer"),
            qPrintable(l.txtConfig()->toolTip()));

        NativeProcessStarter starter("/opt/uae");
        clock.restart();
        const StartOutcome outcome = starter.start(line, kMinimizedFocus);
        qInfo("the start said its program does not answer in %lld ms", clock.elapsed());
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!outcome.started);
        QVERIFY2(outcome.error.contains("does not answer"), qPrintable(outcome.error));
    }

    // Disks dropped from the mount: nothing added, and the message says why, once the drop has
    // its answer.
    void dropFromAHungMount()
    {
        SKIP_WITHOUT_MOUNT();
        Launcher l({ "A" });
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(m_point + "/a.adf") });
        QElapsedTimer clock;
        clock.start();
        sendFileManagerDrop(l.window.get(), data);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(l.dialogs.errors.size(), 1);
        qInfo("the drop said a disk does not answer in %lld ms", clock.elapsed());
        QVERIFY(l.dialogs.errors.front().second.contains("does not answer"));
        QCOMPARE(l.names(), QStringList { "A" });
    }

    // The list marks each row whose disk is on the mount as not answering, and the rows before
    // and after it as ever, while the window goes on painting; one thread at most is left to
    // the mount. Run on such a row says so and starts nothing, at once where the list knows.
    void listAndRunOfRowsOnAHungMount()
    {
        SKIP_WITHOUT_MOUNT();
        QTemporaryDir games;
        QVERIFY(games.isValid());
        QFile there(games.filePath("there.adf"));
        QVERIFY(there.open(QIODevice::WriteOnly));
        there.close();
        QStringList names { "Missing", "There" };
        QStringList lines { "uae -0 " + games.filePath("gone.adf"), "uae -0 " + there.fileName() };
        constexpr int kOnTheMount = 20;
        for (int i = 0; i < kOnTheMount; ++i) {
            names << QStringLiteral("Hung %1").arg(i);
            lines << QStringLiteral("fs-uae --floppy_drive_0=%1/game%2.adf").arg(m_point).arg(i);
        }
        names << "Missing too";
        lines << "uae -0 " + games.filePath("gone too.adf");
        const int hungRow = 2;
        const int lastRow = int(names.size()) - 1;
        QElapsedTimer clock;
        clock.start();
        auto l = std::make_unique<Launcher>(names, lines);
        // At once, before the list has any answer: Run waits a while for its own.
        l->select(hungRow);
        l->button("cmdRun")->click();
        qInfo(
            "Run before the list's marks said a disk does not answer in %lld ms", clock.elapsed());
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(l->dialogs.errors.size(), 1);
        QVERIFY2(l->dialogs.errors.back().second.startsWith(
                     "\"Hung 0\" was not started: a disk its command line names does not answer."),
            qPrintable(l->dialogs.errors.back().second));
        QVERIFY(l->starter.started.isEmpty());

        QTimer paint;
        QElapsedTimer sincePaint;
        qint64 longestStall = 0;
        connect(&paint, &QTimer::timeout, this,
            [&] { longestStall = std::max(longestStall, sincePaint.restart()); });
        sincePaint.start();
        paint.start(10);
        const QAbstractItemModel& shown = *l->list()->model();
        auto said = [&](int row) {
            return shown.index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
        };
        const QString missing = "A file its command line names is missing";
        const QString notAnswering = "A disk its command line names does not answer";
        QTRY_COMPARE(said(0), missing);
        for (int row = hungRow; row < hungRow + kOnTheMount; ++row)
            QTRY_COMPARE(said(row), notAnswering);
        QTRY_COMPARE(said(lastRow), missing);
        const auto* configs = dynamic_cast<const ConfigListModel*>(
            qobject_cast<const QSortFilterProxyModel*>(&shown)->sourceModel());
        QVERIFY(configs);
        QTRY_VERIFY(configs->filesOf(1) == LineFiles::There);
        QVERIFY(!shown.index(hungRow, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(shown.index(hungRow, 0).data(Qt::ToolTipRole).toString(), notAnswering);
        // Looked at again, as when the launcher is active again, the rows on the mount keep
        // their mark and cost no thread more (counted below), past the time a look may take.
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(l->window.get(), &activated);
        for (int row = 0; row <= lastRow; ++row)
            said(row);
        QTest::qWait(700);
        for (int row = hungRow; row < hungRow + kOnTheMount; ++row)
            QCOMPARE(said(row), notAnswering);
        QCOMPARE(said(lastRow), missing);
        paint.stop();
        qInfo("the list marked %d rows on a mount that does not answer; the window stalled at "
              "most %lld ms",
            kOnTheMount, longestStall);
        QVERIFY2(longestStall < 200, qPrintable(QString::number(longestStall)));
        l->select(hungRow + 1);
        clock.restart();
        l->button("cmdRun")->click();
        qInfo("Run on a row of the mount said so in %lld ms", clock.elapsed());
        QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(l->dialogs.errors.size(), 2);
        QVERIFY(l->dialogs.errors.back().second.startsWith("\"Hung 1\" was not started"));
        QVERIFY(l->starter.started.isEmpty());

        // Only the threads that still wait on the mount end with it.
        l.reset();
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(100);
        const int waiting = threadCount();
        endMount();
        QTest::qWait(500);
        const int left = waiting - threadCount();
        qInfo("%d threads were left to the mount", left);
        // The list's one, the preview's of each of the two rows selected, the first Run's own.
        QVERIFY2(left >= 1 && left <= 4, qPrintable(QString::number(left)));
    }

private:
    // A FUSE mount at m_point whose device is never read: the kernel's first request goes
    // unanswered, so every call on the mount waits.
    void mount()
    {
#ifdef Q_OS_LINUX
        const std::lock_guard<std::mutex> hold(m_fuseLock);
        m_fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        QVERIFY2(m_fuse >= 0, std::strerror(errno));
        const QByteArray options
            = "fd=" + QByteArray::number(m_fuse) + ",rootmode=40000,user_id=0,group_id=0";
        if (::mount("tarvolin-test", QFile::encodeName(m_point).constData(), "fuse.hung",
                MS_NOSUID | MS_NODEV, options.constData())
            != 0) {
            m_noMount = QStringLiteral("no FUSE mount: %1").arg(std::strerror(errno));
            ::close(m_fuse);
            m_fuse = -1;
        }
#endif
    }

    // Closing the device ends the connection, and with it every call that waits on the mount,
    // on whatever thread; then the mount goes.
    void endMount()
    {
#ifdef Q_OS_LINUX
        const std::lock_guard<std::mutex> hold(m_fuseLock);
        if (m_fuse < 0)
            return;
        ::close(m_fuse);
        m_fuse = -1;
        ::umount2(QFile::encodeName(m_point).constData(), MNT_DETACH);
#endif
    }

    static constexpr int kWatchdogMs = 20000;

    QString m_noMount; // why there is no hung mount to test with
    QTemporaryDir m_dir;
    QString m_point;
    std::mutex m_fuseLock;
    int m_fuse = -1;
    std::thread m_watchdog;
    std::mutex m_watchdogLock;
    std::condition_variable m_watchdogWakes;
    bool m_caseDone = false;
    std::atomic<bool> m_watchdogFired = false;
    int m_threads = 0; // at the start
    int m_children = 0;
};

int main(int argc, char* argv[])
{
    const QString noMounts = privateMounts();
    QApplication app(argc, argv);
    TestHungMount test(noMounts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hung_mount.moc"
