// The files a command line names for the emulator, and which of them are missing.

#include "cmdline/command_split.h"
#include "cmdline/named_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;

namespace {

// "option path" for each file the line names.
QStringList namedIn(const QString& line)
{
    // The first word is the program and decides, through programForm(), which options count; the
    // rest are its arguments. value(0) and mid(1) also work on a line without words, where at(0)
    // would not.
    const QStringList words = splitCommandLine(line);
    QStringList named;
    // A file that stands alone without an option gives an entry that begins with the blank.
    for (const NamedFile& file : namedFiles(words.mid(1), programForm(words.value(0))))
        named << file.option + u' ' + file.path;
    return named;
}

} // namespace

// The first test reads lines without looking at the disk; the second sets up a folder with some of
// the files and asks which are missing.
class TestNamedFiles : public QObject {
    Q_OBJECT

private slots:
    void eachOptionKindNamesItsFile_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("floppy drive")
            << "fs-uae --floppy_drive_0=/d/a.adf" << QStringList { "--floppy_drive_0 /d/a.adf" };
        // The number at the end of the key may have more than one digit, as in 12.
        QTest::newRow("swap list")
            << "fs-uae --floppy_image_0=/d/a.adf --floppy_image_12=/d/b.adf"
            << QStringList { "--floppy_image_0 /d/a.adf", "--floppy_image_12 /d/b.adf" };
        // A key that merely begins like a drive's is not one: the label holds a name, not a path.
        QTest::newRow("hard drive, not its label")
            << "fs-uae --hard_drive_0=/d/Work --hard_drive_0_label=Work"
            << QStringList { "--hard_drive_0 /d/Work" };
        QTest::newRow("CD") << "fs-uae --cdrom_drive_0=/d/cd.iso"
                            << QStringList { "--cdrom_drive_0 /d/cd.iso" };
        QTest::newRow("Kickstart") << "fs-uae --kickstart_file=/r/kick31.rom"
                                   << QStringList { "--kickstart_file /r/kick31.rom" };
        QTest::newRow("extended Kickstart") << "fs-uae --kickstart_ext_file=/r/ext.rom"
                                            << QStringList { "--kickstart_ext_file /r/ext.rom" };
        // "internal" is a word that the option understands and must not be taken for a path, or it
        // would be reported as missing.
        QTest::newRow("FS-UAE's own Kickstart")
            << "fs-uae --kickstart_file=internal" << QStringList {};
        // A bare argument counts by its ending, whatever its letter case.
        QTest::newRow("configuration file")
            << "fs-uae \"/g/Kick Off 2.FS-UAE\"" << QStringList { " /g/Kick Off 2.FS-UAE" };
        QTest::newRow("quoted path") << "fs-uae --floppy_drive_1=\"/my disks/b.adf\""
                                     << QStringList { "--floppy_drive_1 /my disks/b.adf" };
        // The program is known in spite of its case and its ending, and the key matches with
        // dashes for underscores. The option is still given back as it was typed.
        QTest::newRow("key spelled with dashes") << "FS-UAE.exe --Floppy-Drive-0=/d/a.adf"
                                                 << QStringList { "--Floppy-Drive-0 /d/a.adf" };
        // The last argument has the right key but no equals sign, so it has no value and names no
        // file.
        QTest::newRow("empty value, other keys")
            << "fs-uae --floppy_drive_0= --chip_memory=2048 --state_dir_name=x --floppy_drive_0"
            << QStringList {};
        // Classic options take their file from the next word, not from behind an equals sign.
        QTest::newRow("classic drives")
            << "uae -0 a.adf -1 b.adf -2 c.adf -3 d.adf"
            << QStringList { "-0 a.adf", "-1 b.adf", "-2 c.adf", "-3 d.adf" };
        QTest::newRow("classic ROM") << "uae -r /r/kick.rom" << QStringList { "-r /r/kick.rom" };
        // Only what follows the colon is the path; a volume with nothing behind it names no
        // folder.
        QTest::newRow("classic volume's folder")
            << "uae -m Work:/home/me/Work -m Empty:" << QStringList { "-m /home/me/Work" };
        // The word after -0 is another option and is not taken for its file, and -r has no word
        // after it at all.
        QTest::newRow("classic options without files")
            << "uae -f 1 -s 2 -0 -c 4 -r" << QStringList {};
        QTest::newRow("fs-uae keys on a classic line")
            << "uae --floppy_drive_0=/d/a.adf" << QStringList {};
        // Each form of program knows only its own options, so the same -0 that names a disk for
        // uae means nothing here.
        QTest::newRow("classic options on an fs-uae line")
            << "fs-uae -0 /d/a.adf" << QStringList {};
    }
    void eachOptionKindNamesItsFile()
    {
        QFETCH(QString, line);
        QTEST(namedIn(line), "named");
    }

    void missingAreThoseNotThere()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The blank in the name makes the quotes in the lines below necessary.
        const QString here = dir.filePath("Here Disk.adf");
        QFile file(here);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A folder counts as there just like a file, since a drive may be one.
        QVERIFY(QDir(dir.path()).mkdir("Work"));
        const QString gone = dir.filePath("Gone Disk.adf");
        const QString goneRom = dir.filePath("kick.rom");

        // Passing all four paths to one arg() call replaces them in a single pass, so a percent
        // sign within a path is not taken for another place marker. %1 stands twice, for a drive
        // and for the swap list, and both must be found.
        const QList<NamedFile> fsUae = missingFiles(
            QStringLiteral("fs-uae --floppy_drive_0=\"%1\" --floppy_image_0=\"%1\" "
                           "--floppy_image_1=\"%2\" --hard_drive_0=%3 --kickstart_file=%4 "
                           "--floppy_drive_1=relative.adf")
                .arg(here, gone, dir.filePath("Work"), goneRom));
        // A relative path on an fs-uae line may be in FS-UAE's own folders: not checked.
        QCOMPARE(fsUae,
            (QList<NamedFile> { { "--floppy_image_1", gone }, { "--kickstart_file", goneRom } }));

        // Classic lines are checked against the current folder, so their relative paths can be
        // found only once it is set.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QList<NamedFile> classic = missingFiles(QStringLiteral(
            "uae -0 \"Here Disk.adf\" -1 \"Gone Disk.adf\" -m Work:Work -m Old:Old"));
        // The path comes back as the line has it, still relative, and in the order of the line.
        QCOMPARE(classic, (QList<NamedFile> { { "-1", "Gone Disk.adf" }, { "-m", "Old" } }));
#ifndef Q_OS_WIN
        // A line that cannot start names nothing; on Windows a quote left open ends the line.
        QVERIFY(missingFiles("uae -0 \"open quote").isEmpty());
#endif
    }
};

QTEST_APPLESS_MAIN(TestNamedFiles)
#include "tst_named_files.moc"
