/*
 * Checks how a set of floppy images becomes a named command line for an emulator. The table-driven
 * slots take the steps one by one: the name from the file names, the program from the selected
 * line, then the drive and swap options. dropOfFiles() runs the whole path on real files in a
 * temporary folder, from URLs to the finished line and the lists of what was not used. Expected
 * texts are compared whole, so order, quoting and the closing blank all count.
 */
#include "cmdline/natural_order.h"
#include "launcher/disk_set.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;

// Lets the enum be a test column, which is stored by its meta type; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(tarvolin::EmulatorForm)

class TestDiskSet : public QObject {
    Q_OBJECT

private slots:
    // Names as they come from TOSEC sets, scene releases and hand-named backups.
    void gameName_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::newRow("TOSEC set")
            << QStringList { "Turrican II (1991)(Rainbow Arts)(Disk 1 of 3).adf",
                   "Turrican II (1991)(Rainbow Arts)(Disk 2 of 3).adf",
                   "Turrican II (1991)(Rainbow Arts)(Disk 3 of 3).adf" }
            << "Turrican II";
        // The bracketed flag is on the first disk alone, so the names differ in more than the disk
        // number and still have to give one title.
        QTest::newRow("TOSEC with flags on one disk")
            << QStringList { "Pinball Dreams (1992)(21st Century)(Disk 1 of 2)[cr Skid Row].adf",
                   "Pinball Dreams (1992)(21st Century)(Disk 2 of 2).adf" }
            << "Pinball Dreams";
        QTest::newRow("TOSEC single disk")
            << QStringList { "Another World (1991)(Delphine)[cr Skid Row].adf" } << "Another World";
        QTest::newRow("Game_Disk1") << QStringList { "Game_Disk1.adf", "Game_Disk2.adf" } << "Game";
        QTest::newRow("game-1") << QStringList { "game-1.adf", "game-2.adf" } << "game";
        QTest::newRow("name_1") << QStringList { "Lotus2_1.adz", "Lotus2_2.adz" } << "Lotus2";
        // With no separator before it, the number counts as a marker because it differs between
        // the two files; a lone "F-16.ipf" below keeps its number.
        QTest::newRow("number joined") << QStringList { "game1.adf", "game2.adf" } << "game";
        QTest::newRow("Disk A and B")
            << QStringList { "Zool Disk A.dms", "Zool Disk B.dms" } << "Zool";
        QTest::newRow("marker after brackets")
            << QStringList { "Banshee (AGA) Disk1.adf", "Banshee (AGA) Disk2.adf" } << "Banshee";
        QTest::newRow("dash and of")
            << QStringList { "Monkey Island 2 - Disk 1 of 4.adf" } << "Monkey Island 2";
        // Here "(Disk 1 of 2)" already numbers the disks, so "-1" stays in the title, although the
        // same ending is a marker in "game-1.adf".
        QTest::newRow("-N beside another marker is part of the title") << QStringList {
            "Apache-1 (1990)(Disk 1 of 2).adf", "Apache-1 (1990)(Disk 2 of 2).adf"
        } << "Apache-1";
        QTest::newRow("-N beside a Disk word")
            << QStringList { "Lotus-3 Disk1.adf", "Lotus-3 Disk2.adf" } << "Lotus-3";
        QTest::newRow("single disk") << QStringList { "Lemmings.adf" } << "Lemmings";
        QTest::newRow("single disk, number in the title") << QStringList { "F-16.ipf" } << "F-16";
        // Taking the marker away would leave no name at all, so it is kept.
        QTest::newRow("single disk, only a marker") << QStringList { "Disk1.adf" } << "Disk1";
        // The files match without regard to case, and the name is spelled as on the first disk.
        QTest::newRow("other letter case")
            << QStringList { "TURRICAN II (Disk 1 of 3).ADF", "turrican ii (disk 2 of 3).adf" }
            << "TURRICAN II";
        // The common start is "Game 1", but a number is not split between its digits: 12 and 13 go
        // whole and "Game" is left.
        QTest::newRow("numbers differ") << QStringList { "Game 12.adf", "Game 13.adf" } << "Game";
        QTest::newRow("no common part") << QStringList { "Lemmings.adf", "Worms.dms" } << "unnamed";
        // "Tur" is common to both, but a piece of a word is no name.
        QTest::newRow("only half a word in common")
            << QStringList { "Turrican.adf", "Turbo.adf" } << "unnamed";
    }
    void gameName()
    {
        QFETCH(QStringList, files);
        // The files are put in disk order first, as a drop may bring them in any order.
        QTEST(diskSetName(inDiskOrder(files)), "name");
    }

    void programOfTheNewLine_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("fsUae");
        QTest::addColumn<QString>("program");
        // A selected line decides the program even when fs-uae is there; the flag counts only when
        // nothing is selected.
        QTest::newRow("selected line") << "uae -0 a.adf" << true << "uae";
        // The quotes stay on, so the result can begin a new command line as it is.
        QTest::newRow("quoted program")
            << "\"/opt/My UAE/uae\" -W" << false << "\"/opt/My UAE/uae\"";
        QTest::newRow("fs-uae line") << "fs-uae --floppy_drive_0=a.adf" << false << "fs-uae";
        QTest::newRow("nothing selected, fs-uae on PATH") << "" << true << "fs-uae";
        QTest::newRow("nothing selected, no fs-uae") << "" << false << "uae";
        QTest::newRow("blank line") << "   " << false << "uae";
    }
    void programOfTheNewLine()
    {
        QFETCH(QString, selected);
        QFETCH(bool, fsUae);
        QTEST(diskSetProgram(selected, fsUae), "program");
    }

    void diskSetArguments_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<EmulatorForm>("form");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("classic, none") << 0 << EmulatorForm::Classic << "";
        QTest::newRow("classic, two") << 2 << EmulatorForm::Classic << "-0 /g/d1.adf -1 /g/d2.adf ";
        // The classic form has options -0 to -3 only, so the fifth disk gets none.
        QTest::newRow("classic, five: four drives")
            << 5 << EmulatorForm::Classic << "-0 /g/d1.adf -1 /g/d2.adf -2 /g/d3.adf -3 /g/d4.adf ";
        QTest::newRow("fs-uae, one: no swap list")
            << 1 << EmulatorForm::FsUae << "--floppy_drive_0=/g/d1.adf ";
        // The first disk is written twice, once in the drive and once as image 0 of the swap list.
        QTest::newRow("fs-uae, three") << 3 << EmulatorForm::FsUae
                                       << "--floppy_drive_0=/g/d1.adf --floppy_image_0=/g/d1.adf "
                                          "--floppy_image_1=/g/d2.adf --floppy_image_2=/g/d3.adf ";
    }
    void diskSetArguments()
    {
        QFETCH(int, count);
        QFETCH(EmulatorForm, form);
        QStringList disks;
        for (int i = 1; i <= count; ++i)
            disks << QStringLiteral("/g/d%1.adf").arg(i);
        // The namespace is needed: inside the class the plain name means this slot, not the
        // function under test.
        QTEST(tarvolin::diskSetArguments(disks, form), "arguments");
    }

    // The swap list ends at fs-uae's twenty images; a quoted path stays one argument.
    void swapListLimitAndQuoting()
    {
        QStringList disks;
        // Counting from 0 makes image n hold dn.adf, so image 19 is the twentieth and d20 to d24
        // have to be missing.
        for (int i = 0; i < 25; ++i)
            disks << QStringLiteral("/my games/d%1.adf").arg(i);
        const QString text = tarvolin::diskSetArguments(disks, EmulatorForm::FsUae);
        QVERIFY(text.contains("--floppy_image_19=\"/my games/d19.adf\" "));
        QVERIFY(!text.contains("floppy_image_20"));
        QVERIFY(text.startsWith("--floppy_drive_0=\"/my games/d0.adf\" "));
    }

    // Six disks, a text and a folder: four disks go in, two are left out, the rest refused; what
    // is no file here to take (another scheme, a missing file, a relative path, a NUL) with why.
    void dropOfFiles()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        // A folder whose name ends like a disk image, to show that the suffix alone does not make
        // a disk. This also creates "My Games", which the files below need.
        root.mkpath("My Games/Extras.adf");
        QList<QUrl> urls;
        // Out of order on purpose. The checks below use positions in this list: urls[2] is the
        // text file and urls[3] is disk 1.
        for (const char* name : { "Ork (Disk 6 of 6).adf", "Ork (Disk 2 of 6).adf", "readme.txt",
                 "Ork (Disk 1 of 6).ADF", "Ork (Disk 4 of 6).adz", "Ork (Disk 3 of 6).dms",
                 "Ork (Disk 5 of 6).adf" }) {
            QFile file(root.filePath(QStringLiteral("My Games/") + name));
            // Opening for writing creates the file; it stays empty, as no content is needed to
            // take it as a disk.
            QVERIFY(file.open(QIODevice::WriteOnly));
            urls << QUrl::fromLocalFile(file.fileName());
        }
        // These become urls[7] to urls[11]: the folder, then four that give no usable path.
        urls << QUrl::fromLocalFile(root.filePath("My Games/Extras.adf"))
             << QUrl("https://example.org/Ork.adf")
             << QUrl(QUrl::fromLocalFile(dir.path()).toString() + "/nope%0A.adf")
             << QUrl("file:Ork (Disk 1 of 6).ADF") << QUrl("file:///Ork%00.adf");
        // Ends in a separator, so a file name can follow "%1" directly in the expected lines.
        const QString folder
            = QDir::toNativeSeparators(root.filePath("My Games")) + QDir::separator();
        const DiskSetDrop drop = diskSetFromDrop(urls, "uae", "/opt/uae");
        QCOMPARE(drop.config.name, QString("Ork"));
        QCOMPARE(drop.config.cmdLine,
            QString("uae -0 \"%1Ork (Disk 1 of 6).ADF\" -1 \"%1Ork (Disk 2 of 6).adf\" "
                    "-2 \"%1Ork (Disk 3 of 6).dms\" -3 \"%1Ork (Disk 4 of 6).adz\" ")
                .arg(folder));
        // Disks past the fourth drive are reported by bare name in disk order, apart from the
        // files that are no disks.
        QCOMPARE(drop.leftOut, (QStringList { "Ork (Disk 5 of 6).adf", "Ork (Disk 6 of 6).adf" }));
        QCOMPARE(drop.refused, (QStringList { "readme.txt", "Extras.adf" }));
        QCOMPARE(drop.unusable,
            (QStringList { "https://example.org/Ork.adf: not a local file",
                urls[9].toDisplayString() + ": not found",
                "file:Ork (Disk 1 of 6).ADF: not an absolute path",
                urls[11].toDisplayString() + ": its name holds a NUL character" }));

        // An fs-uae line takes all six in its swap list, every path whole past 256 characters.
        const DiskSetDrop fsUae = diskSetFromDrop(urls, "fs-uae", "/opt/uae");
        // The same URLs as before; the program word alone changes the form of the line.
        QCOMPARE(fsUae.config.cmdLine,
            QString("fs-uae --floppy_drive_0=\"%1Ork (Disk 1 of 6).ADF\" "
                    "--floppy_image_0=\"%1Ork (Disk 1 of 6).ADF\" "
                    "--floppy_image_1=\"%1Ork (Disk 2 of 6).adf\" "
                    "--floppy_image_2=\"%1Ork (Disk 3 of 6).dms\" "
                    "--floppy_image_3=\"%1Ork (Disk 4 of 6).adz\" "
                    "--floppy_image_4=\"%1Ork (Disk 5 of 6).adf\" "
                    "--floppy_image_5=\"%1Ork (Disk 6 of 6).adf\" ")
                .arg(folder));
        QVERIFY(fsUae.leftOut.isEmpty());
        QCOMPARE(fsUae.disks.size(), 6);

        // Next to Tarvolin a disk keeps its folder too, as the DF buttons write it: the
        // emulator does not start in Tarvolin's folder.
        const DiskSetDrop near = diskSetFromDrop(
            { urls[3] }, "uae", QDir::toNativeSeparators(root.filePath("My Games")));
#ifdef Q_OS_WIN
        // Windows keeps the classic form: the bare name beside Tarvolin.
        QCOMPARE(near.config.cmdLine, QString("uae -0 \"Ork (Disk 1 of 6).ADF\" "));
#else
        QCOMPARE(near.config.cmdLine, QString("uae -0 \"%1Ork (Disk 1 of 6).ADF\" ").arg(folder));
#endif
        QCOMPARE(near.config.name, QString("Ork"));

        // With no disk among the files the result is empty, but it still says what was refused.
        const DiskSetDrop none = diskSetFromDrop({ urls[2] }, "uae", "/opt/uae");
        QVERIFY(none.isEmpty());
        QCOMPARE(none.refused, QStringList { "readme.txt" });
    }
};

// No application object is created, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(TestDiskSet)
#include "tst_disk_set.moc"
