/*
 * Checks how files and folders dropped on the command line editor become options in its text. URLs
 * are first turned into local paths or refused with a reason, a path is then split into a
 * DroppedItem, and insertDropped() adds the items to the line and says where the caret goes. Most
 * tables use made-up paths and need no disk; the slots that ask what exists build a temporary
 * folder. The last table covers diskSetLine(), which writes a whole line from disks already in
 * order.
 */
#include "cmdline/dropped_items.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/option_palette.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvolin;

namespace {
// The separator is handed to insertDropped(), so Windows paths can be tested on every system.
const QChar kBackslash = u'\\';
const QChar kSlash = u'/';

DroppedItem file(const QString& folder, const QString& name)
{
    return { false, folder, name };
}
// A folder has its whole path in the folder field and an empty file name.
DroppedItem folder(const QString& path)
{
    return { true, path, {} };
}
} // namespace

Q_DECLARE_METATYPE(QList<tarvolin::DroppedItem>)

class TestDroppedItems : public QObject {
    Q_OBJECT

private slots:
    // Buttons 0 to 3 are the drives DF0 to DF3, 4 takes a ROM and 5 any other file, programs
    // included; -1 means that no button fits.
    void choosesTheButtonOfEachFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<int>("button");

        QTest::newRow("adf, empty line") << u"disk.adf"_s << QString() << 0;
        QTest::newRow("adf, DF0 taken") << u"disk.adf"_s << u"uae -0 a.adf "_s << 1;
        QTest::newRow("adf, DF0 and DF1 taken")
            << u"disk.adf"_s << u"uae -1 b.adf -0 a.adf "_s << 2;
        // The search starts at DF0 again and fills gaps; it does not go on after the highest drive
        // in use.
        QTest::newRow("lowest free drive, DF1 only taken") << u"d.adf"_s << u"uae -1 b.adf "_s << 0;
        QTest::newRow("DF3 last free") << u"d.adf"_s << u"uae -0 a -1 b -2 c "_s << 3;
        // With no drive free the drop goes to DF0, not to -1.
        QTest::newRow("all four taken: DF0") << u"d.adf"_s << u"uae -0 a -1 b -2 c -3 d "_s << 0;
        // The option counts as taken even with no value and no blank after it.
        QTest::newRow("option at the very end") << u"d.adf"_s << u"uae -0"_s << 1;
        // An option has to match as a whole word: "-10" is neither "-1" nor "-0", and the 0 after
        // "-s" is a value.
        QTest::newRow("-10 is no drive") << u"d.adf"_s << u"uae -10 -s 0 "_s << 0;
        QTest::newRow("-0 inside a quoted path is no drive")
            << u"d.adf"_s << u"uae \"/my -0 disks/x\" "_s << 0;
        QTest::newRow("fs-uae line, DF0 and DF2 taken")
            << u"d.adf"_s << u"fs-uae --floppy_drive_0=a.adf --floppy_drive_2=c.adf "_s << 1;
        QTest::newRow("adz") << u"d.adz"_s << QString() << 0;
        QTest::newRow("dms") << u"d.dms"_s << QString() << 0;
        QTest::newRow("ipf") << u"d.ipf"_s << QString() << 0;
        QTest::newRow("fdi") << u"d.fdi"_s << QString() << 0;
        QTest::newRow("hdf is no floppy") << u"work.hdf"_s << QString() << -1;
        QTest::newRow("upper case ADF") << u"DISK.ADF"_s << u"uae -0 a "_s << 1;
        QTest::newRow("mixed case Hdf") << u"Work.Hdf"_s << QString() << -1;
        // Only the last suffix counts, so a packed image is treated as any other file.
        QTest::newRow("adf only in the middle") << u"disk.adf.gz"_s << QString() << 5;
        QTest::newRow("rom") << u"a500.rom"_s << QString() << 4;
        QTest::newRow("upper case ROM") << u"A500.ROM"_s << QString() << 4;
        QTest::newRow("name holds kick") << u"kick13"_s << QString() << 4;
        QTest::newRow("name holds Kick") << u"Kickstart 3.1.bin"_s << QString() << 4;
        // The floppy suffix is looked at before "kick" in the name; the other way round this would
        // give 4.
        QTest::newRow("floppy with kick in its name") << u"kickstart-disk.adf"_s << QString() << 0;
        QTest::newRow("program") << u"uae"_s << QString() << 5;
        QTest::newRow("other file") << u"notes.txt"_s << u"uae -0 a "_s << 5;
        QTest::newRow("no suffix dot") << u"adf"_s << QString() << 5;
    }
    void choosesTheButtonOfEachFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, cmdline);
        QTEST(addFileIndexForDrop(fileName, cmdline), "button");
    }

    // A caret of -1 stands for the end of the expected text. Any other number is a position in it,
    // counted from 0.
    void appendsEachItemAsItsButtonWould_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QList<DroppedItem>>("items");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        const QString unixProgram = u"/opt/uae"_s;
        // Each item is placed against the line as the one before left it: a.adf takes DF0, so
        // b.adf finds DF1 as the lowest free drive.
        QTest::newRow("two floppies take DF0 and DF1")
            << u"uae "_s
            << QList { file(u"/home/ann/adf"_s, u"a.adf"_s), file(u"/home/ann/adf"_s, u"b.adf"_s) }
            << kSlash << u"uae -0 /home/ann/adf/a.adf -1 /home/ann/adf/b.adf "_s << -1;
        QTest::newRow("next to Tarvolin a file keeps its folder; no program, no program word")
            << QString() << QList { file(unixProgram, u"uae"_s), file(unixProgram, u"kick.rom"_s) }
            << kSlash << u"/opt/uae/uae -r /opt/uae/kick.rom "_s << -1;
        // The image adds nothing, and the floppy after it is still taken.
        QTest::newRow("classic: a hard-disk image is left out")
            << u"uae "_s << QList { file(u"/x"_s, u"w.hdf"_s), file(u"/x"_s, u"a.adf"_s) } << kSlash
            << u"uae -0 /x/a.adf "_s << -1;
        // The folder already ends in a slash, so no second one is put before the name.
        QTest::newRow("file at the root") << u"uae "_s << QList { file(u"/"_s, u"w.adf"_s) }
                                          << kSlash << u"uae -0 /w.adf "_s << -1;
        QTest::newRow("space in the folder is quoted")
            << u"uae -0 x "_s << QList { file(u"/home/ann/My Disks"_s, u"b.adf"_s) } << kSlash
            << u"uae -0 x -1 \"/home/ann/My Disks/b.adf\" "_s << -1;
        // "uae -m " is 7 characters long, so caret 7 is just before the colon, where the volume
        // name is to be typed.
        QTest::newRow("folder: caret before the colon")
            << u"uae "_s << QList { folder(u"/home/ann/hd"_s) } << kSlash
            << u"uae -m :/home/ann/hd "_s << 7;
        QTest::newRow("quoted folder: caret inside the quote")
            << u"uae "_s << QList { folder(u"/home/ann/my hd"_s) } << kSlash
            << u"uae -m \":/home/ann/my hd\" "_s << 8;
        // The file is added behind the folder, yet the caret stays at 7 and does not move to the
        // end.
        QTest::newRow("folder then file: the caret waits for the volume")
            << u"uae "_s << QList { folder(u"/hd"_s), file(u"/adf"_s, u"a.adf"_s) } << kSlash
            << u"uae -m :/hd -0 /adf/a.adf "_s << 7;
        // "uae -0 /adf/a.adf -m " is 21 characters long, which puts the caret before the colon
        // again.
        QTest::newRow("file then folder: caret waits for the volume")
            << u"uae "_s << QList { file(u"/adf"_s, u"a.adf"_s), folder(u"/hd"_s) } << kSlash
            << u"uae -0 /adf/a.adf -m :/hd "_s << 21;
        QTest::newRow("fs-uae: a hard-disk image is a hard drive, quoted after the =")
            << u"fs-uae "_s << QList { file(u"/home/ann/My HD"_s, u"a b.HDF"_s) } << kSlash
            << u"fs-uae --hard_drive_0=\"/home/ann/My HD/a b.HDF\" "_s << -1;
        // Number 0 is in use, and its label option does not count as another drive, so the image
        // gets 1. Floppies are numbered on their own and start at 0.
        QTest::newRow("fs-uae: the next free hard drive, floppies apart")
            << u"fs-uae --hard_drive_0=/hd --hard_drive_0_label=WORK "_s
            << QList { file(u"/x"_s, u"w.hdf"_s), file(u"/x"_s, u"a.adf"_s) } << kSlash
            << u"fs-uae --hard_drive_0=/hd --hard_drive_0_label=WORK --hard_drive_1=/x/w.hdf "
               u"--floppy_drive_0=/x/a.adf "_s
            << -1;
        // Two disks replace the old set where it stood: drive 0 and images 0 and 1 are new, and
        // the old image 2 goes, or the game would list a foreign disk. "--fullscreen=0" keeps its
        // place, and the folder dropped between the disks goes to the end.
        QTest::newRow("fs-uae: disks dropped together are a game's swap list")
            << u"fs-uae --floppy_drive_0=/old/a.adf --floppy_image_0=/old/a.adf "
               u"--floppy_image_1=/old/b.adf --floppy_image_2=/old/c.adf --fullscreen=0 "_s
            << QList { file(u"/g"_s, u"d1.adf"_s), folder(u"/hd"_s), file(u"/g"_s, u"d2.adf"_s) }
            << kSlash
            << u"fs-uae --floppy_drive_0=/g/d1.adf --floppy_image_0=/g/d1.adf "
               u"--floppy_image_1=/g/d2.adf --fullscreen=0 "
               u"--hard_drive_0=/hd --hard_drive_0_label= "_s
            << 143; // after "label="
        // A single disk does not replace anything; it is added beside the one already there.
        QTest::newRow("fs-uae: one disk takes the lowest free drive")
            << u"fs-uae --floppy_drive_0=/old/a.adf "_s << QList { file(u"/g"_s, u"d1.adf"_s) }
            << kSlash << u"fs-uae --floppy_drive_0=/old/a.adf --floppy_drive_1=/g/d1.adf "_s << -1;
        // "D:\" already ends in a separator and gets no other. quoteArgument() builds the expected
        // text because quoting differs between systems.
        QTest::newRow("windows folders")
            << u"uae.exe "_s
            << QList { file(u"C:\\ADF"_s, u"disk.adf"_s), file(u"D:\\"_s, u"kick.rom"_s) }
            << kBackslash
            << u"uae.exe -0 "_s + quoteArgument(u"C:\\ADF\\disk.adf"_s) + u" -r "_s
                + quoteArgument(u"D:\\kick.rom"_s) + u' '
            << -1; // quoted on Unix, where a backslash escapes
    }
    void appendsEachItemAsItsButtonWould()
    {
        QFETCH(QString, cmdline);
        QFETCH(QList<DroppedItem>, items);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        // The third argument is the same folder as unixProgram in the table, so those rows test
        // files lying in it.
        const CmdlineInsertion result = insertDropped(cmdline, items, "/opt/uae", separator);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.caret, caret == -1 ? expected.size() : caret);
    }

    void onlyThisMachinesFilesArePaths_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("path"); // empty: none
        QTest::newRow("no host") << QUrl(u"file:///home/ann/a.adf"_s) << u"/home/ann/a.adf"_s;
        QTest::newRow("localhost") << QUrl(u"file://localhost/a.adf"_s) << u"/a.adf"_s;
        // The name is asked for at run time, so the row holds on whatever machine runs the test.
        QTest::newRow("this machine by name")
            << QUrl(u"file://"_s + QSysInfo::machineHostName() + u"/a.adf"_s) << u"/a.adf"_s;
        QTest::newRow("another machine") << QUrl(u"file://otherhost/home/a.adf"_s) << QString();
        QTest::newRow("not a file") << QUrl(u"https://example.org/a.adf"_s) << QString();
        QTest::newRow("relative") << QUrl(u"file:relative/x.adf"_s) << QString();
        QTest::newRow("NUL") << QUrl(u"file:///home/ann/a%00b.adf"_s) << QString();
        // The bytes ff fe are no valid UTF-8, so the name cannot be turned into text and back
        // unchanged.
        QTest::newRow("no UTF-8") << QUrl(u"file:///home/ann/%ff%fe.adf"_s) << QString();
        QTest::newRow("a line end, which a file name may hold")
            << QUrl(u"file:///home/ann/a%0A.adf"_s) << u"/home/ann/a\n.adf"_s;
        QTest::newRow("UTF-8") << QUrl(u"file:///home/ann/%C3%A9t%C3%A9.adf"_s)
                               << u"/home/ann/\u00e9t\u00e9.adf"_s;
    }
    void onlyThisMachinesFilesArePaths()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, path);
        QCOMPARE(localPathOf(url).value_or(QString()), path);
        // A URL gives either a path or a reason, never both and never neither.
        QCOMPARE(whyNoLocalPath(url).isEmpty(), !path.isEmpty());
    }

    // A drop takes only files and folders that exist, by an absolute local path that can be
    // stored; every other is refused with why.
    void dropTakesOnlyWhatExists_data()
    {
        QTest::addColumn<QString>("url"); // %1: the folder, as a URL's path
        QTest::addColumn<QString>("why"); // empty: taken
        QTest::newRow("a file") << u"file://%1/a.adf"_s << QString();
        QTest::newRow("a folder") << u"file://%1/hd"_s << QString();
        QTest::newRow("missing") << u"file://%1/nope%0A.adf"_s << u"not found"_s;
        QTest::newRow("a link to nowhere") << u"file://%1/dangling.adf"_s << u"not found"_s;
        QTest::newRow("relative") << u"file:relative/x.adf"_s << u"not an absolute path"_s;
        QTest::newRow("NUL") << u"file://%1/a.adf%00.adf"_s << u"NUL"_s;
        QTest::newRow("no UTF-8") << u"file://%1/%ff%fe.adf"_s << u"UTF-8"_s;
        QTest::newRow("another machine") << u"file://otherhost%1/a.adf"_s << u"another machine"_s;
        QTest::newRow("not a file") << u"https://example.org%1/a.adf"_s << u"not a local file"_s;
    }
    void dropTakesOnlyWhatExists()
    {
        QFETCH(QString, url);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("hd"));
        QFile disk(dir.filePath("a.adf"));
        QVERIFY(disk.open(QIODevice::WriteOnly));
        disk.close();
#ifdef Q_OS_UNIX
        // The target is never created: the link itself is there, but what it names is not.
        QVERIFY(QFile::link(dir.filePath("gone.adf"), dir.filePath("dangling.adf")));
#else
        // Skips this one row; the others still run, as the slot is called once for each.
        if (QTest::currentDataTag() == QLatin1String("a link to nowhere"))
            QSKIP("links are a Unix matter here");
#endif
        // The encoded form keeps special characters of the temporary path intact when it is pasted
        // into the URL text.
        const QString folder = QUrl::fromLocalFile(dir.path()).path(QUrl::FullyEncoded);
        // replace() changes only "%1"; arg() looks for numbered markers itself, and the rows hold
        // sequences such as "%00".
        const QUrl dropped(QString(url).replace(u"%1"_s, folder));
        const DroppedPath path = droppedPathOf(dropped);
        if (why.isEmpty()) {
            QCOMPARE(path.path, dropped.toLocalFile());
            QVERIFY(path.refused.isEmpty());
        } else {
            QVERIFY(path.path.isEmpty());
            // The table holds just a part of each reason, so the wording around it may change; a
            // failure prints the whole text.
            QVERIFY2(path.refused.contains(why), qPrintable(path.refused));
        }
    }

    // A drop is appended whole; the editor refuses it whole when it would pass the limit.
    void isNeverCut()
    {
        // This is 4 + (limit - 20) + 1 characters, 15 below the limit. The two items add 23 and
        // 17, so the result is 25 over.
        const QString nearlyFull = "uae " + QString(kCmdlineMaxLength - 20, 'x') + ' ';
        const CmdlineInsertion result = insertDropped(nearlyFull,
            { file("/home/ann/adf", "a.adf"), folder("/home/ann/hd") }, "/opt/uae", kSlash);
        QCOMPARE(result.text, nearlyFull + "-0 /home/ann/adf/a.adf -m :/home/ann/hd ");
        // insertDropped() itself knows no limit; fitsCmdline() is asked afterwards with the old
        // and the new text.
        QVERIFY(!fitsCmdline(nearlyFull, result.text));
    }

    void looksAtWhatAPathNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("hd"));
        QFile disk(dir.filePath("a.adf"));
        QVERIFY(disk.open(QIODevice::WriteOnly));
        disk.close();
        const QString root = QDir::toNativeSeparators(dir.path());

        const DroppedItem file = droppedItem(dir.filePath("a.adf"));
        QVERIFY(!file.isFolder);
        QCOMPARE(file.folder, root);
        QCOMPARE(file.fileName, QString("a.adf"));

        // The slash at the end must not stay in the folder, or the path written to the line would
        // carry it.
        const DroppedItem hd = droppedItem(dir.filePath("hd") + "/");
        QVERIFY(hd.isFolder);
        QCOMPARE(hd.folder, QDir::toNativeSeparators(dir.filePath("hd")));

        // A path that names nothing is treated as a file; refusing it is the work of
        // droppedPathOf(), not of droppedItem().
        const DroppedItem gone = droppedItem(dir.filePath("gone.rom"));
        QVERIFY(!gone.isFolder);
        QCOMPARE(gone.fileName, QString("gone.rom"));
    }

    // A game's line from disks already in order, as a collection's import has them.
    void gameLineFromItsDisks_data()
    {
        // "@" stands for a folder that is filled in below, as an absolute path looks different on
        // each system.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("disks");
        QTest::addColumn<QString>("line");
        // b.adf stays in DF0: unlike a drop, this function does not sort.
        QTest::newRow("classic, in the order given")
            << "uae" << QStringList { "@b.adf", "@a.adf" } << "uae -0 @b.adf -1 @a.adf ";
        QTest::newRow("classic, four drives")
            << "uae" << QStringList { "@1.adf", "@2.adf", "@3.adf", "@4.adf", "@5.adf" }
            << "uae -0 @1.adf -1 @2.adf -2 @3.adf -3 @4.adf ";
        // The form follows from the program's own name at the end of the quoted path, and the
        // quotes are kept.
        QTest::newRow("fs-uae, quoted program")
            << "\"/opt/My UAE/fs-uae\"" << QStringList { "@a.adf", "@b.adf" }
            << "\"/opt/My UAE/fs-uae\" --floppy_drive_0=@a.adf --floppy_image_0=@a.adf "
               "--floppy_image_1=@b.adf ";
    }
    void gameLineFromItsDisks()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, disks);
        QFETCH(QString, line);
        const QString folder = QDir::rootPath() + "g/";
        disks.replaceInStrings("@", folder);
        // The disks go in with forward slashes and are expected with the system's own separators.
        QCOMPARE(diskSetLine(program, disks, "/opt/uae"),
            line.replace("@", QDir::toNativeSeparators(folder)));
    }
};

QTEST_APPLESS_MAIN(TestDroppedItems)
#include "tst_dropped_items.moc"
