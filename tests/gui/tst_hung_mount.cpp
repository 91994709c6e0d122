// A mount that never answers, as a FUSE file system whose program hangs or an NFS server that is
// gone: no window waits on it. The mount is a FUSE one that this test holds and never serves,
// made in a mount namespace of the test's own, so no other program sees it; it needs the FUSE
// device and the right to mount, and the cases that use it are skipped, with why, without them.

#include "app/bounded_answer.h"
#include "app/process_start.h"
#include "editor_fixture.h"
#include "file_manager_drop.h"
#include "launcher_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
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

} // namespace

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
#ifdef Q_OS_LINUX
        if (!m_noMount.isEmpty())
            return;
        m_point = m_dir.filePath("hung");
        QVERIFY(QDir().mkpath(m_point));
        m_fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        QVERIFY(m_fuse >= 0);
        // The kernel's first request is never read, so every call on the mount waits.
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

    void cleanupTestCase()
    {
#ifdef Q_OS_LINUX
        if (m_fuse < 0)
            return;
        // Closing the device ends every call that waits on the mount, on the threads left to it.
        ::umount2(QFile::encodeName(m_point).constData(), MNT_DETACH);
        ::close(m_fuse);
#endif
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
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        clock.restart();
        QCOMPARE(answerWithin<int>(5000, [] { return 42; }), std::optional<int>(42));
        QVERIFY(clock.elapsed() < 100);
    }

    // The editor opens at once with the mount in its drive list, greyed and said not to answer.
    void editorOpensAtOnceBesideAHungMount()
    {
        skipWithoutMount();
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
        skipWithoutMount();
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
        skipWithoutMount();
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
        skipWithoutMount();
        const QString line = m_point + "/uae -0 " + m_point + "/a.adf";
        Launcher l({ "A" }, { line });
        QElapsedTimer clock;
        clock.start();
        l.select(0);
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(l.txtConfig()->toolTip().contains("does not answer"),
            qPrintable(l.txtConfig()->toolTip()));

        NativeProcessStarter starter("/opt/uae");
        clock.restart();
        const StartOutcome outcome = starter.start(line, kMinimizedFocus);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!outcome.started);
        QVERIFY2(outcome.error.contains("does not answer"), qPrintable(outcome.error));
    }

    // Disks dropped from the mount: nothing added, and the message says why, once the drop has
    // its answer.
    void dropFromAHungMount()
    {
        skipWithoutMount();
        Launcher l({ "A" });
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(m_point + "/a.adf") });
        QElapsedTimer clock;
        clock.start();
        sendFileManagerDrop(l.window.get(), data);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(l.dialogs.errors.size(), 1);
        QVERIFY(l.dialogs.errors.front().second.contains("does not answer"));
        QCOMPARE(l.names(), QStringList { "A" });
    }

private:
    void skipWithoutMount()
    {
        if (!m_noMount.isEmpty())
            QSKIP(qPrintable(m_noMount));
    }

    QString m_noMount; // why there is no hung mount to test with
    QTemporaryDir m_dir;
    QString m_point;
    int m_fuse = -1;
};

int main(int argc, char* argv[])
{
    const QString noMounts = privateMounts();
    QApplication app(argc, argv);
    TestHungMount test(noMounts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hung_mount.moc"
