#include "editor/option_palette.h"
#include "editor_fixture.h"
#include "fakes.h"
#include "file_manager_drop.h"
#include "store/config_store.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// A temporary folder of disks and ROMs, with the emulator and a hard disk folder beside them.
struct DiskFolder {
    QTemporaryDir dir;

    DiskFolder()
    {
        QDir root(dir.path());
        root.mkpath("emu");
        root.mkpath("disks");
        root.mkpath("My HD");
        for (const char* name :
            { "emu/uae", "disks/Work.adf", "disks/Games.ADF", "disks/kick13.rom", "disks/extra.adz",
                "disks/more.dms", "disks/notes.txt", "My HD/a b.hdf" }) {
            QFile file(root.filePath(name));
            file.open(QIODevice::WriteOnly);
        }
        QFile::setPermissions(
            root.filePath("emu/uae"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path(const QString& relative) const
    {
        return QDir::toNativeSeparators(QDir(dir.path()).filePath(relative));
    }
};

// An editor whose program folder is the disk folder.
struct Editor : DiskFolder, EditorFixture {
    explicit Editor(const QString& line = "uae ")
        : EditorFixture({ "Home", line }, path("disks"))
    {
    }

    // Sends what a file manager sends: an enter, a move, then the drop, all proposing a move.
    // Gives whether the drop was taken, and checks it was taken as a copy.
    bool drop(QWidget* target, const QStringList& relativePaths, const QString& text = {})
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& relative : relativePaths)
            urls << QUrl::fromLocalFile(QDir(dir.path()).filePath(relative));
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isNull())
            data.setText(text);
        const DropOutcome drop = sendFileManagerDrop(target, data);
        if (drop.dropped && !text.isNull() && urls.isEmpty())
            return true; // a plain text drop, taken by the box itself
        if (drop.dropped && drop.action != Qt::CopyAction)
            qWarning("a drop was taken as %d, not as a copy", int(drop.action));
        return drop.entered && drop.dropped && drop.action == Qt::CopyAction;
    }
};

} // namespace

class TestEditorDrop : public QObject {
    Q_OBJECT

private slots:
    void droppedFilesGoInAsTheirButtonsWould()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows a file next to Tarvolin goes in by its bare name, as the classic program "
              "wrote it");
#endif
        Editor e;
        QVERIFY(e.window->acceptDrops());
        QVERIFY(e.drop(e.window.get(),
            { "disks/Work.adf", "disks/Games.ADF", "disks/kick13.rom", "emu/uae", "disks/notes.txt",
                "disks/extra.adz", "disks/more.dms" }));
        // Every file keeps its folder; the program goes first, in place of the one there, a
        // file that cannot start is an argument, and the disks take the drives in drive order.
        const QString disks = e.path("disks/");
        QCOMPARE(e.cmdline()->text(),
            e.path("emu/uae") + " -0 " + disks + "extra.adz -1 " + disks + "Games.ADF -r " + disks
                + "kick13.rom " + disks + "notes.txt -2 " + disks + "more.dms -3 " + disks
                + "Work.adf ");
        QVERIFY(e.cmdline()->hasFocus());
        QCOMPARE(e.cmdline()->cursorPosition(), e.cmdline()->text().size());

        // All four drives in use: the next floppy goes to DF0: again.
        QVERIFY(e.drop(e.window.get(), { "disks/Work.adf" }));
        QVERIFY(e.cmdline()->text().endsWith("Work.adf -0 " + disks + "Work.adf "));
    }

    // A file manager sends the disks in the order they were picked; the line gets them in
    // the order the launcher gives a dropped set, by their numbers as people read them.
    void disksDroppedOutOfOrderGoInInDriveOrder_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("classic drives") << "uae "
                                        << "uae -0 D/game disk1.adf -1 D/Game Disk2.adf "
                                           "-2 D/Game Disk10.adf ";
        QTest::newRow("fs-uae swap list")
            << "fs-uae "
            << "fs-uae --floppy_drive_0=D/game disk1.adf --floppy_image_0=D/game disk1.adf "
               "--floppy_image_1=D/Game Disk2.adf --floppy_image_2=D/Game Disk10.adf ";
    }
    void disksDroppedOutOfOrderGoInInDriveOrder()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        Editor e(line);
        QDir root(e.dir.path());
        root.mkpath("set");
        for (const char* name :
            { "set/Game Disk10.adf", "set/Game Disk2.adf", "set/game disk1.adf" }) {
            QFile file(root.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(e.drop(
            e.window.get(), { "set/Game Disk10.adf", "set/Game Disk2.adf", "set/game disk1.adf" }));
        // Each path is quoted as a whole, as it holds a blank.
        QString want = expected;
        for (const char* name : { "game disk1.adf", "Game Disk2.adf", "Game Disk10.adf" })
            want.replace(QString("D/") + name, "\"" + e.path("set/") + name + "\"");
        QCOMPARE(e.cmdline()->text(), want);
    }

    void droppedFolderWaitsForTheVolumeName()
    {
        Editor e;
        QVERIFY(e.drop(e.window.get(), { "My HD/" }));
        const QString fragment = "-m \":" + e.path("My HD") + "\" ";
        QCOMPARE(e.cmdline()->text(), "uae " + fragment);
        QCOMPARE(e.cmdline()->cursorPosition(), 8); // inside the quote, before the ":"
        QTest::keyClicks(e.cmdline(), "Work");
        QCOMPARE(e.cmdline()->text(), "uae -m \"Work:" + e.path("My HD") + "\" ");

        // A hard-disk image is no floppy; a classic line has no option for it.
        QVERIFY(e.drop(e.window.get(), { "My HD/a b.hdf" }));
        QCOMPARE(e.cmdline()->text(), "uae -m \"Work:" + e.path("My HD") + "\" ");
    }

    // A file manager also offers the path as text; dropped on a box it must not come in as
    // "file://...", and the name keeps its text.
    void fileDroppedOnATextBoxGoesIntoTheCommandLine()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows a file next to Tarvolin goes in by its bare name, as the classic program "
              "wrote it");
#endif
        Editor e;
        const QString url = QUrl::fromLocalFile(e.path("disks/Work.adf")).toString();
        QVERIFY(e.drop(e.cmdline(), { "disks/Work.adf" }, url));
        QVERIFY(e.drop(e.name(), { "disks/kick13.rom" }, url));
        QCOMPARE(e.cmdline()->text(),
            "uae -0 " + e.path("disks/Work.adf") + " -r " + e.path("disks/kick13.rom") + " ");
        QCOMPARE(e.name()->text(), QString("Home"));
        e.window->close();
        QCOMPARE(e.window->config().cmdLine, e.cmdline()->text());
    }

    void textDragStillGoesIntoTheBox()
    {
        Editor e("uae");
        QVERIFY(e.drop(e.cmdline(), {}, " -s 2"));
        QVERIFY2(e.cmdline()->text().contains("-s 2"), qPrintable(e.cmdline()->text()));
    }

    void onlyLocalFilesAreTaken()
    {
        Editor e;
        QMimeData web;
        web.setUrls({ QUrl("https://example.org/disk.adf") });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, {});
        QApplication::sendEvent(e.window.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &web, Qt::LeftButton, {});
        QApplication::sendEvent(e.window.get(), &drop);
        QCOMPARE(e.cmdline()->text(), QString("uae "));
    }

    // A drop that would pass the length limit is refused whole, with a message once the drop
    // is over, never cut.
    void dropPastTheLimitIsRefusedWhole()
    {
        const QString nearlyFull = "uae " + QString(kCmdlineMaxLength - 10, 'x') + ' ';
        Editor e(nearlyFull);
        QVERIFY(e.drop(e.window.get(), { "disks/Work.adf" }));
        QCOMPARE(e.cmdline()->text(), nearlyFull);
        QTRY_COMPARE(e.dialogs.errors.size(), 1);
        QVERIFY(e.dialogs.errors.front().second.contains("32,767"));
        e.window->close();
        QCOMPARE(e.window->config().cmdLine, nearlyFull);
    }
};

QTEST_MAIN(TestEditorDrop)
#include "tst_editor_drop.moc"
