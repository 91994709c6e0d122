// Where the editor's browser opens for a command line: the folder of the first file the line
// names that exists, in either form, on real files in a temporary folder.

#include "cmdline/start_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;

// Checks startFolderFor against a small tree of empty files, made once in initTestCase and then
// only read. Each data row pairs a command line with the folder expected for it, both written
// relative to the temporary root: "@" in a line becomes the root's path just before the call. The
// test body also moves the process into Here for that call, so relative names in a line have a
// known meaning, and moves it back before comparing.
class TestStartFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QDir root(m_root.path());
        // Made before the files, because QFile::open creates a file but not its missing parent
        // folders.
        for (const char* folder : { "Games/Lotus", "My Disks", "Roms", "HD/Work", "Here" })
            QVERIFY(root.mkpath(folder));
        // Here/1 and Here/512 are named like option values: since the current folder is Here
        // during the call, a value wrongly taken for a path would find a file.
        for (const char* file : { "Games/Lotus/Lotus (Disk 1 of 2).adf", "My Disks/Disk 1.adf",
                 "Roms/kick13.rom", "HD/work.hdf", "Here/local.adf", "Here/1", "Here/512" }) {
            QFile f(root.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void opensWhereTheFirstNamedFileIs_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("folder"); // under the temporary root; "-" for none

        QTest::newRow("classic floppy") << R"(uae -0 "@/Games/Lotus/Lotus (Disk 1 of 2).adf")"
                                        << "Games/Lotus";
        // Both the disk and the ROM exist, so this row also fixes the order: the disk stands
        // earlier in the line and wins.
        QTest::newRow("classic floppy, quoted")
            << R"(uae -s 2 -1 "@/My Disks/Disk 1.adf" -r @/Roms/kick13.rom)"
            << "My Disks";
        QTest::newRow("classic ROM") << "uae -c 2 -r @/Roms/kick13.rom"
                                     << "Roms";
        // A named folder is itself the answer, HD/Work and not its parent HD; the path begins
        // after the volume's colon.
        QTest::newRow("classic mounted folder") << "uae -m work:@/HD/Work"
                                                << "HD/Work";
        // Games exists although gone.adf does not, so an existing parent folder is not enough for
        // a missing file.
        QTest::newRow("a missing disk gives way to the next")
            << "uae -0 @/Games/gone.adf -1 @/Roms/kick13.rom"
            << "Roms";
        QTest::newRow("fs-uae floppy")
            << R"(fs-uae --floppy_drive_0="@/My Disks/Disk 1.adf" --chip_memory=1024)"
            << "My Disks";
        QTest::newRow("fs-uae ROM, dashes for underscores")
            << "fs-uae --chip-memory=512 --kickstart-file=@/Roms/kick13.rom"
            << "Roms";
        // fs-uae reads its keys in any letter case, with "-" as "_".
        QTest::newRow("fs-uae floppy, a key in other letters")
            << R"(fs-uae --Floppy_Drive_0="@/My Disks/Disk 1.adf")"
            << "My Disks";
        QTest::newRow("fs-uae ROM, a key in capitals and dashes")
            << "fs-uae --KICKSTART-FILE=@/Roms/kick13.rom"
            << "Roms";
        QTest::newRow("fs-uae hard-disk folder")
            << "fs-uae --hard_drive_0=@/HD/Work --hard_drive_0_label=Work"
            << "HD/Work";
        // An image file gives the folder that holds it, unlike the mounted folder in HD/Work.
        QTest::newRow("fs-uae hard-disk image") << "fs-uae --hard_drive_1=@/HD/work.hdf"
                                                << "HD";
        QTest::newRow("fs-uae swap list") << "fs-uae --floppy_image_3=@/Roms/kick13.rom"
                                          << "Roms";
        QTest::newRow("fs-uae bare disk image")
            << R"(fs-uae "@/Games/Lotus/Lotus (Disk 1 of 2).adf")"
            << "Games/Lotus";
        QTest::newRow("relative to the current folder") << "uae -0 local.adf"
                                                        << "Here";

        // The program's own folder holds the emulator, not the disks.
        QTest::newRow("program word") << "@/Roms/kick13.rom -c 2"
                                      << "-";
        QTest::newRow("empty line") << ""
                                    << "-";
        QTest::newRow("nothing exists") << "uae -0 @/nowhere.adf -r /no/such.rom"
                                        << "-";
        // "1" exists in the current folder here, yet the value of -c must not lead to Here.
        QTest::newRow("an option's value that happens to be a file") << "uae -c 1 -s 2"
                                                                     << "-";
        QTest::newRow("fs-uae value that happens to be a file")
            << "fs-uae --chip_memory=512 --hard_drive_0_label=Here"
            << "-";
#ifndef Q_OS_WIN
        // On Windows the folder's own drive colon reads as the volume's.
        QTest::newRow("mounted folder without a volume's colon") << "uae -m @/HD/Work"
                                                                 << "-";
#endif
    }
    void opensWhereTheFirstNamedFileIs()
    {
        QFETCH(QString, line);
        QFETCH(QString, folder);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_root.filePath("Here")));
        // The replacement works on a copy, as QString::replace changes the string it is called on.
        const QString found = startFolderFor(QString(line).replace(u'@', m_root.path()));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later rows in Here.
        QDir::setCurrent(before);
        // Qt compares a null and an empty string as equal, so either passes for "-".
        QCOMPARE(found, folder == "-" ? QString() : QDir::cleanPath(m_root.filePath(folder)));
    }

private:
    // Lives as long as the test object, so the rows share one tree; its destructor removes the
    // folder.
    QTemporaryDir m_root;
};

QTEST_GUILESS_MAIN(TestStartFolder)
#include "tst_start_folder.moc"
