/*
 * Checks the way from what is dropped on the launcher to the command lines it lists. Dropped URLs
 * go through a walk of the disk that sorts what it meets into images, FS-UAE configurations, hard
 * drives and things left out with a reason; the import then groups images into games by their
 * names and writes one line a game, skipping games that a listed line already starts. Most of the
 * tests run that chain on a temporary folder of empty files and compare the lists it yields, while
 * the naming and line-reading rules are checked on bare strings, without a disk. A walk's finds
 * are read only once its steps have run out. The tests share no state, so they can be run singly
 * or in another order.
 */
#include "cmdline/game_disks.h"
#include "empty_files.h"
#include "launcher/collection_import.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace tarvolin;

namespace {

// Games as "Name = first disk + second disk", the disks by file name.
QStringList described(const QList<CollectionGame>& games)
{
    // Keeps the order of the games and of the disks in each, so a comparison with the result
    // checks sorting as well as grouping. The folder is cut away: a disk in EU and one of the same
    // name in US read alike here. A path without a slash is kept whole, as lastIndexOf gives -1
    // and the cut then starts at 0.
    QStringList result;
    for (const CollectionGame& game : games) {
        QStringList disks;
        for (const QString& disk : game.disks)
            disks.append(disk.mid(disk.lastIndexOf(u'/') + 1));
        result.append(game.name + " = " + disks.join(" + "));
    }
    return result;
}

// The content does not matter to the tests that use this, only the path. A failed QVERIFY records
// the failure but returns from this helper alone; the calling test runs on and may fail a second
// time on the file it misses.
void makeFile(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A zip of empty files, stored, as any zip tool writes one.
void makeZip(const QString& path, const QStringList& names)
{
    // Entries are gathered in two buffers side by side, the local headers with their names and the
    // directory that points back at them, since the directory has to follow all the entries. Size
    // and checksum fields can stay zero because each file is empty, and the checksum of no bytes
    // is 0.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QByteArray local;
    QByteArray directory;
    // Little-endian; a run of more than four bytes is zeros after value's own.
    const auto le = [](QByteArray& to, quint32 value, int bytes) {
        // Lowest byte first: 0x04034b50 in 4 bytes becomes 50 4b 03 04. The test for b < 4 also
        // keeps the shift below the 32 bits of value, beyond which it would be undefined, so one
        // call can fill a run of neighbouring zero fields.
        for (int b = 0; b < bytes; ++b)
            to.append(b < 4 ? char((value >> (8 * b)) & 0xff) : '\0');
    };
    for (const QString& name : names) {
        const QByteArray bytes = name.toUtf8();
        // Taken before this entry's header is appended, so that it is where the header begins. A
        // header is 30 bytes and the name follows: after a first name of 33 bytes the second
        // entry's offset is 63.
        const quint32 offset = quint32(local.size());
        le(local, 0x04034b50, 4);
        le(local, 20, 2);
        // Flags, method, time, date, checksum and both sizes in one run of 20 zero bytes; method 0
        // is "stored". The name's length comes next, then a zero length for the extra field.
        le(local, 0, 2 + 2 + 2 + 2 + 4 + 4 + 4);
        le(local, quint32(bytes.size()), 2);
        le(local, 0, 2);
        local += bytes;
        le(directory, 0x02014b50, 4);
        le(directory, 20, 2);
        le(directory, 20, 2);
        le(directory, 0, 2 + 2 + 2 + 2 + 4 + 4 + 4);
        le(directory, quint32(bytes.size()), 2);
        // The lengths of the extra field and the comment, the disk number and the attributes, 12
        // bytes in all. They have to stand between the name's length and the offset, or a reader
        // would take the offset from the wrong place.
        le(directory, 0, 2 + 2 + 2 + 2 + 4);
        le(directory, offset, 4);
        directory += bytes;
    }
    QByteArray end;
    le(end, 0x06054b50, 4);
    le(end, 0, 4);
    le(end, quint32(names.size()), 2);
    le(end, quint32(names.size()), 2);
    le(end, quint32(directory.size()), 4);
    // The directory's offset in the file. It equals the size of the local part because the
    // directory is written straight after it; anything put in front of or between the two would
    // have to be added here and, if in front, to each entry's offset.
    le(end, quint32(local.size()), 4);
    le(end, 0, 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(local + directory + end) > 0);
}

// Runs a walk to its end with the smallest budget used here, so that the finds must come out whole
// even when the work is cut into many steps. step returns true while there is more to do, and
// finds is asked for only after it has returned false.
CollectionFinds walked(const QList<QUrl>& urls)
{
    CollectionWalk walk(urls);
    while (walk.step(1)) { }
    return walk.finds();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the test of the same name, which then runs once for each row. A failed check leaves only the
// current run of that function. Folders are made inside each test and removed when its
// QTemporaryDir goes out of scope.
class TestCollectionImport : public QObject {
    Q_OBJECT

private slots:
    // Names as TOSEC sets, scene releases and hand-named backups have them, each row a folder
    // (or two) of a collection.
    void gamesFromNames_data()
    {
        // files are paths below one made-up collection folder, often listed out of order on
        // purpose; games is what described must give, in exactly that order. A new row has to name
        // each of its files in some game, because the test looks every file up among the games.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("games");
        QTest::newRow("one disk, TOSEC flags")
            << QStringList { "Another World (1991)(Delphine)[cr Skid Row].adf" }
            << QStringList { "Another World = Another World (1991)(Delphine)[cr Skid Row].adf" };
        // Sorted as text, disks 10 and 11 would come before disk 2. The input is shuffled so that
        // neither its own order nor the text's gives the expected one.
        QStringList eleven;
        QStringList elevenInOrder;
        for (int disk : { 10, 2, 11, 1, 3, 4, 5, 6, 7, 8, 9 })
            eleven << QString("Monkey Island 2 - LeChuck's Revenge (1992)(LucasArts)(Disk %1 of "
                              "11).adf")
                          .arg(disk);
        for (int disk = 1; disk <= 11; ++disk)
            elevenInOrder << QString("Monkey Island 2 - LeChuck's Revenge (1992)(LucasArts)(Disk "
                                     "%1 of 11).adf")
                                 .arg(disk);
        QTest::newRow("eleven disks, numbers by value")
            << eleven
            << QStringList { "Monkey Island 2 - LeChuck's Revenge = " + elevenInOrder.join(" + ") };
        // There is just one file for each disk number, so nothing has to be told apart: the tag
        // neither splits the set nor shows in the game's name.
        QTest::newRow("a crack tag on one disk only")
            << QStringList { "Pinball Dreams (1992)(21st Century)(Disk 2 of 2).adf",
                   "Pinball Dreams (1992)(21st Century)(Disk 1 of 2)[cr Skid Row].adf" }
            << QStringList { "Pinball Dreams = Pinball Dreams (1992)(21st Century)(Disk 1 of "
                             "2)[cr Skid Row].adf + Pinball Dreams (1992)(21st Century)(Disk 2 "
                             "of 2).adf" };
        // Disk 1 exists twice and disk 2 once, so there are two games and both use the same disk
        // 2. Only the game with the trained disk bears the tag in its name. A disk can therefore
        // belong to more than one game, which matters for the lookup in gamesFromNames.
        QTest::newRow("a trained first disk beside the plain one")
            << QStringList { "Turrican II (1991)(Rainbow Arts)(Disk 1 of 2).adf",
                   "Turrican II (1991)(Rainbow Arts)(Disk 1 of 2)[t +2].adf",
                   "Turrican II (1991)(Rainbow Arts)(Disk 2 of 2).adf" }
            << QStringList {
                   "Turrican II = Turrican II (1991)(Rainbow Arts)(Disk 1 of 2).adf + Turrican "
                   "II (1991)(Rainbow Arts)(Disk 2 of 2).adf",
                   "Turrican II [t +2] = Turrican II (1991)(Rainbow Arts)(Disk 1 of 2)[t "
                   "+2].adf + Turrican II (1991)(Rainbow Arts)(Disk 2 of 2).adf",
               };
        // Here each tag has a full set of its own, so disks are joined by tag and never mixed, and
        // both names need the tag to differ.
        QTest::newRow("two cracks of both disks")
            << QStringList { "Lotus III (1992)(Gremlin)(Disk 1 of 2)[cr Fairlight].adf",
                   "Lotus III (1992)(Gremlin)(Disk 2 of 2)[cr Fairlight].adf",
                   "Lotus III (1992)(Gremlin)(Disk 1 of 2)[cr Skid Row].adf",
                   "Lotus III (1992)(Gremlin)(Disk 2 of 2)[cr Skid Row].adf" }
            << QStringList {
                   "Lotus III [cr Fairlight] = Lotus III (1992)(Gremlin)(Disk 1 of 2)[cr "
                   "Fairlight].adf + Lotus III (1992)(Gremlin)(Disk 2 of 2)[cr Fairlight].adf",
                   "Lotus III [cr Skid Row] = Lotus III (1992)(Gremlin)(Disk 1 of 2)[cr Skid "
                   "Row].adf + Lotus III (1992)(Gremlin)(Disk 2 of 2)[cr Skid Row].adf",
               };
        QTest::newRow("Disk A and Disk B") << QStringList { "Zool Disk B.dms",
            "Zool Disk A.dms" } << QStringList { "Zool = Zool Disk A.dms + Zool Disk B.dms" };
        QTest::newRow("scene names")
            << QStringList { "Banshee_Disk2.adf", "Banshee_Disk1.adf" }
            << QStringList { "Banshee = Banshee_Disk1.adf + Banshee_Disk2.adf" };
        QTest::newRow("letter case and extensions mixed")
            << QStringList { "SPEEDBALL 2 (Disk 1 of 2).ADF", "speedball 2 (disk 2 of 2).adz" }
            << QStringList {
                   "SPEEDBALL 2 = SPEEDBALL 2 (Disk 1 of 2).ADF + speedball 2 (disk 2 of 2).adz"
               };
        // A number after a blank is part of the title, not a disk number, so the two Lemmings stay
        // two games, with 2 sorted before 10. F-16 has no partner and keeps its number, unlike the
        // Apache pair below.
        QTest::newRow("names that share nothing, numbers by value")
            << QStringList { "Xenon 2.ipf", "Lemmings 10.adf", "Lemmings 2.adf", "F-16.adf" }
            << QStringList { "F-16 = F-16.adf", "Lemmings 2 = Lemmings 2.adf",
                   "Lemmings 10 = Lemmings 10.adf", "Xenon 2 = Xenon 2.ipf" };
        QTest::newRow("disks named only by number take their folder's name") << QStringList {
            "Lotus Turbo Challenge/Disk2.adf", "Lotus Turbo Challenge/Disk1.adf", "Elite/disk-1.adf"
        } << QStringList { "Elite = disk-1.adf", "Lotus Turbo Challenge = Disk1.adf + Disk2.adf" };
        // When a name has a proper disk mark, that mark gives the disk's number and the -N stays
        // in the title. In the next row the -N is the only number there is, and the same two
        // titles become disks 1 and 2 of a single game.
        QTest::newRow("-N beside (Disk x of y): two games")
            << QStringList { "Apache-2 (Disk 1 of 2).adf", "Apache-1 (Disk 2 of 2).adf",
                   "Apache-1 (Disk 1 of 2).adf", "Apache-2 (Disk 2 of 2).adf" }
            << QStringList {
                   "Apache-1 = Apache-1 (Disk 1 of 2).adf + Apache-1 (Disk 2 of 2).adf",
                   "Apache-2 = Apache-2 (Disk 1 of 2).adf + Apache-2 (Disk 2 of 2).adf",
               };
        QTest::newRow("-N alone: one game") << QStringList { "Apache-2.adf",
            "Apache-1.adf" } << QStringList { "Apache = Apache-1.adf + Apache-2.adf" };
        // Disks are not joined across folders: the US disk 1 stays a game with one disk, although
        // the EU folder has a disk 2 that would fit it. The two games keep the same name, as
        // nothing in the file names tells them apart.
        QTest::newRow("the same name in two folders")
            << QStringList { "US/Xenon 2 (Disk 1 of 2).adf", "EU/Xenon 2 (Disk 1 of 2).adf",
                   "EU/Xenon 2 (Disk 2 of 2).adf" }
            << QStringList { "Xenon 2 = Xenon 2 (Disk 1 of 2).adf + Xenon 2 (Disk 2 of 2).adf",
                   "Xenon 2 = Xenon 2 (Disk 1 of 2).adf" };
        // The label is what differs between games of one title, here the language alone; date and
        // publisher are the same in all three and stay out of the names. The French one gets its
        // label too, though it lies in another folder.
        QTest::newRow("languages: an edition each, named by its language")
            << QStringList { "Populous (1989)(Electronic Arts)(de).adf",
                   "Populous (1989)(Electronic Arts)(en).adf",
                   "FR/Populous (1989)(Electronic Arts)(fr).adf" }
            << QStringList { "Populous (de) = Populous (1989)(Electronic Arts)(de).adf",
                   "Populous (en) = Populous (1989)(Electronic Arts)(en).adf",
                   "Populous (fr) = Populous (1989)(Electronic Arts)(fr).adf" };
        QTest::newRow("disks of two editions in one folder")
            << QStringList { "Monkey Island (1990)(LucasArts)(de)(Disk 2 of 2).adf",
                   "Monkey Island (1990)(LucasArts)(en)(Disk 1 of 2).adf",
                   "Monkey Island (1990)(LucasArts)(de)(Disk 1 of 2).adf",
                   "Monkey Island (1990)(LucasArts)(en)(Disk 2 of 2).adf" }
            << QStringList { "Monkey Island (de) = Monkey Island (1990)(LucasArts)(de)(Disk 1 of "
                             "2).adf + Monkey Island (1990)(LucasArts)(de)(Disk 2 of 2).adf",
                   "Monkey Island (en) = Monkey Island (1990)(LucasArts)(en)(Disk 1 of 2).adf + "
                   "Monkey Island (1990)(LucasArts)(en)(Disk 2 of 2).adf" };
        QTest::newRow("video") << QStringList { "Xenon (1988)(Melbourne House)(PAL).adf",
            "Xenon (1988)(Melbourne House)(NTSC).adf" }
                               << QStringList {
                                      "Xenon (NTSC) = Xenon (1988)(Melbourne House)(NTSC).adf",
                                      "Xenon (PAL) = Xenon (1988)(Melbourne House)(PAL).adf"
                                  };
        // Both date and publisher differ, so both go into the name. In the next row the version is
        // already part of the title, so the Elite II games need no label, while the Speedball 2
        // games get their country.
        QTest::newRow("date and publisher")
            << QStringList { "Lemmings (1992)(Hit Squad).adf", "Lemmings (1991)(Psygnosis).adf" }
            << QStringList { "Lemmings (1991)(Psygnosis) = Lemmings (1991)(Psygnosis).adf",
                   "Lemmings (1992)(Hit Squad) = Lemmings (1992)(Hit Squad).adf" };
        QTest::newRow("country, and a version in the title")
            << QStringList { "Speedball 2 (1990)(Image Works)(US).adf",
                   "Speedball 2 (1990)(Image Works)(Eu).adf", "Elite II v1.03 (1993)(GameTek).adf",
                   "Elite II v1.00 (1993)(GameTek).adf" }
            << QStringList { "Elite II v1.00 = Elite II v1.00 (1993)(GameTek).adf",
                   "Elite II v1.03 = Elite II v1.03 (1993)(GameTek).adf",
                   "Speedball 2 (Eu) = Speedball 2 (1990)(Image Works)(Eu).adf",
                   "Speedball 2 (US) = Speedball 2 (1990)(Image Works)(US).adf" };
        // Only the demo gets a label; the full game has no mark of its own to show and keeps the
        // plain title. Its three disks are still collected from around the demo's file.
        QTest::newRow("a demo beside the full game")
            << QStringList { "Agony (1992)(Psygnosis)(Disk 2 of 3).adf",
                   "Agony (demo)(1992)(Psygnosis).adf", "Agony (1992)(Psygnosis)(Disk 1 of 3).adf",
                   "Agony (1992)(Psygnosis)(Disk 3 of 3).adf" }
            << QStringList { "Agony = Agony (1992)(Psygnosis)(Disk 1 of 3).adf + Agony "
                             "(1992)(Psygnosis)(Disk 2 of 3).adf + Agony (1992)(Psygnosis)(Disk "
                             "3 of 3).adf",
                   "Agony (demo) = Agony (demo)(1992)(Psygnosis).adf" };
        QTest::newRow("sides are disks of one game")
            << QStringList { "Dungeon Master (1988)(FTL)(Side B).adf",
                   "Dungeon Master (1988)(FTL)(Side A).adf" }
            << QStringList { "Dungeon Master = Dungeon Master (1988)(FTL)(Side A).adf + Dungeon "
                             "Master (1988)(FTL)(Side B).adf" };
        // Each game gets as much of a label as it needs: the language is enough for the German
        // one, while the two English ones also need their crack tag.
        QTest::newRow("editions beside cracks of one of them")
            << QStringList { "Lotus II (1991)(Gremlin)(de).adf",
                   "Lotus II (1991)(Gremlin)(en)[cr Skid Row].adf",
                   "Lotus II (1991)(Gremlin)(en)[cr Fairlight].adf" }
            << QStringList { "Lotus II (de) = Lotus II (1991)(Gremlin)(de).adf",
                   "Lotus II (en) [cr Fairlight] = Lotus II (1991)(Gremlin)(en)[cr "
                   "Fairlight].adf",
                   "Lotus II (en) [cr Skid Row] = Lotus II (1991)(Gremlin)(en)[cr Skid Row].adf" };
    }
    void gamesFromNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, games);
        QStringList paths;
        // No such files are created, so grouping has to work from the paths' text alone. A file
        // without a subfolder in its row has Amiga as its folder.
        for (const QString& file : files)
            paths << "/home/me/Amiga/" + file;
        const QList<CollectionGame> grouped = groupGames(paths);
        QCOMPARE(described(grouped), games);
        // The editor's DF0: finds a disk's set among its folder's files by the same rules: the
        // first game that holds it.
        for (const QString& path : paths) {
            const QString folder = QFileInfo(path).path();
            // The listing holds bare names from the disk's own folder, as ownDiskSet is given no
            // paths. The text file is there to show that what is no disk image does not get into a
            // set.
            QStringList folderFiles { "readme.txt" };
            for (const QString& other : paths) {
                if (QFileInfo(other).path() == folder)
                    folderFiles << QFileInfo(other).fileName();
            }
            // The first match counts: the second disk of the trained Turrican II is in two games,
            // and the plain one, listed first, is the set expected for it. The result is used
            // without a test for end(), which holds because the comparison above has passed and
            // the rows name each file in a game.
            const auto game = std::find_if(grouped.begin(), grouped.end(),
                [&](const CollectionGame& g) { return g.disks.contains(path); });
            QStringList set;
            for (const QString& disk : game->disks)
                set << QFileInfo(disk).fileName();
            QCOMPARE(ownDiskSet(QFileInfo(path).fileName(), folderFiles), set);
        }
        // A file that is no disk image is a set of its own, even beside an image.
        QCOMPARE(
            ownDiskSet("readme.txt", { "readme.txt", "Disk1.adf" }), QStringList { "readme.txt" });
    }

    // A collection on disk: subfolders, an FS-UAE configuration beside images, what is neither,
    // a link out of it and a folder too deep.
    void walkFindsTheCollection()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString games = root.filePath("Games");
        makeFile(games + "/Action/Turrican II (Disk 1 of 2).adf");
        makeFile(games + "/Action/Turrican II (Disk 2 of 2).adf");
        makeFile(games + "/Action/Turrican II.nfo");
        // Expected in neither list below: the walk passes this file over without a reason, where
        // the .nfo beside it is reported.
        makeFile(games + "/Action/.DS_Store");
        makeFile(games + "/Sports/Kick Off 2.fs-uae");
        makeFile(games + "/Sports/Kick Off 2.ADF");
        // Can be reached only through the link made below, so its absence from the images shows
        // that the link was not followed.
        makeFile(root.filePath("Elsewhere/Outside.adf"));
#ifndef Q_OS_WIN
        // On Windows a link made this way is a shortcut file, which the walk rightly takes
        // for a file of no known kind.
        QVERIFY(QFile::link(root.filePath("Elsewhere"), games + "/Link"));
#endif
        QString deep = games;
        // Makes Games/1/2/3/4/5/6/7/8/9. The eighth folder down is still looked into; the ninth is
        // reported by its own path, and the image inside it is neither found nor listed.
        for (int level = 1; level <= 9; ++level)
            deep += QString("/%1").arg(level);
        makeFile(deep + "/Buried.adf");

        const CollectionFinds finds = walked({ QUrl::fromLocalFile(games) });
        QStringList images = finds.images;
        // The walk's order within a folder is not part of what is tested, so both sides are put in
        // sorted order here and for leftOut below.
        images.sort();
        QCOMPARE(images,
            QStringList({ games + "/Action/Turrican II (Disk 1 of 2).adf",
                games + "/Action/Turrican II (Disk 2 of 2).adf",
                games + "/Sports/Kick Off 2.ADF" }));
        QCOMPARE(finds.fsUaeFiles, QStringList { games + "/Sports/Kick Off 2.fs-uae" });
        QStringList leftOut = finds.leftOut;
        leftOut.sort();
        // In the separators a user of the platform reads.
        QStringList expected { QDir::toNativeSeparators("Games/1/2/3/4/5/6/7/8/9/")
                + ": more than 8 folders deep",
            QDir::toNativeSeparators("Games/Action/Turrican II.nfo")
                + ": no disk image or FS-UAE configuration" };
#ifndef Q_OS_WIN
        // Can simply be appended: after "Games/" the sorted order is 1, Action, Link.
        expected << "Games/Link/: a link to a folder, not followed";
#endif
        QCOMPARE(leftOut, expected);
    }

#ifdef Q_OS_UNIX
    // What is no file nor folder, and a name that is no UTF-8, is neither imported nor lost from
    // sight: each is listed as left out with why.
    void walkLeavesOutWhatIsNoFileWithWhy()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString games = root.filePath("Games");
        makeFile(games + "/Lemmings.adf");
        // The system calls below take bytes, not a QString. This also lets one name hold the bytes
        // ff and fe, which occur nowhere in UTF-8.
        const QByteArray folder = QFile::encodeName(games);
        // This and the other odd entries end in .adf, so that it is what they are, or how their
        // names are encoded, that leaves them out and not an unknown extension.
        QCOMPARE(::mkfifo(folder + "/Pipe.adf", 0600), 0);
        // Gone.adf is never created, so the link has no target.
        QVERIFY(QFile::link(games + "/Gone.adf", games + "/Dangling.adf"));
        const int bad = ::open(folder + "/Bad\xff\xfe.adf", O_WRONLY | O_CREAT, 0600);
        QVERIFY(bad >= 0);
        ::close(bad);
        // Creating a device needs rights an ordinary user lacks. A failure is therefore no test
        // failure: the device is then left out of the expected list as well.
        const bool device = ::mknod(folder + "/Device.adf", S_IFCHR | 0600, makedev(1, 3)) == 0;

        const CollectionFinds finds = walked({ QUrl::fromLocalFile(games) });
        QCOMPARE(finds.images, QStringList { games + "/Lemmings.adf" });
        QStringList leftOut = finds.leftOut;
        leftOut.sort();
        QStringList expected {
            "Games/Bad\ufffd\ufffd.adf: its name is not valid UTF-8, which a command line cannot "
            "hold",
            "Games/Dangling.adf: a link that leads nowhere",
            "Games/Pipe.adf: no plain file (a pipe, a device or a socket)",
        };
        // Position 2 keeps the list sorted as leftOut is: Bad, Dangling, Device, Pipe.
        if (device)
            expected.insert(2, "Games/Device.adf: no plain file (a pipe, a device or a socket)");
        else
            qInfo("no device file: mknod is for root");
        // QTemporaryDir would meet the name that is no UTF-8 by its decoded name, and miss it.
        ::unlink(folder + "/Bad\xff\xfe.adf");
        QCOMPARE(leftOut.join("\n"), expected.join("\n"));
    }
#endif

    // One folder of tens of thousands of images is looked through in steps that each end within
    // the budget, the window's to answer in between.
    void walkOfOneHugeFolderStepsShortly()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString games = root.filePath("Games");
        QVERIFY(QDir().mkpath(games));
#ifdef Q_OS_WIN
        // Under Wine each new file is slow: tens of thousands take minutes.
        constexpr int kImages = 4000;
#else
        constexpr int kImages = 40000;
#endif
        QStringList names;
        for (int i = 0; i < kImages; ++i)
            names << QString("Game %1 (Disk 1 of 2).adf").arg(i);
        QVERIFY(testing::makeEmptyFiles(games, names));
        // Driven by hand and not through walked, since each single step has to be timed.
        CollectionWalk walk({ QUrl::fromLocalFile(games) });
        QElapsedTimer clock;
        qint64 longest = 0;
        int steps = 0;
        // The step that returns false is counted and timed like the others, because more is tested
        // only before the next round. The clock starts anew for each step, so longest is the
        // longest single wait and not the sum.
        for (bool more = true; more; ++steps) {
            clock.start();
            more = walk.step(15);
            longest = std::max(longest, clock.elapsed());
        }
        qInfo("%d images in one folder: %d steps, the longest %lld ms", kImages, steps, longest);
        QCOMPARE(walk.finds().images.size(), kImages);
        // Without this, a walk that did all its work in one quick step would pass on a fast
        // machine. The limit below is 50 ms for a budget of 15, which leaves room for a step that
        // overruns a little or a busy machine.
        QVERIFY(steps > 1);
        QVERIFY2(longest <= 50, qPrintable(QString::number(longest)));
    }

    // A file on another machine is refused as such, beside a folder as when dropped alone; this
    // machine's own name for itself is no other machine.
    void walkTakesOnlyThisMachinesFiles()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        makeFile(root.filePath("A/Lemmings.adf"));
        makeFile(root.filePath("B/Xenon 2.adf"));
        // Points at a file that does exist here, so only the host can be the reason for refusing
        // it. The same path with localhost as its host is taken further down.
        QUrl remote = QUrl::fromLocalFile(root.filePath("B/Xenon 2.adf"));
        remote.setHost("otherhost");
        QUrl local = QUrl::fromLocalFile(root.filePath("B/Xenon 2.adf"));
        local.setHost("localhost");

        const CollectionFinds finds = walked({ QUrl::fromLocalFile(root.filePath("A")), remote });
        QCOMPARE(finds.images, QStringList { root.filePath("A/Lemmings.adf") });
        QCOMPARE(finds.leftOut,
            QStringList { remote.toDisplayString() + ": a file on another machine" });

        const CollectionFinds here = walked({ QUrl::fromLocalFile(root.filePath("A")), local });
        QStringList images = here.images;
        images.sort();
        QCOMPARE(images,
            QStringList({ root.filePath("A/Lemmings.adf"), root.filePath("B/Xenon 2.adf") }));
        QVERIFY(here.leftOut.isEmpty());
    }

    void importWritesOneLineAGame()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString games = root.filePath("My Games");
        makeFile(games + "/Zool Disk B.adf");
        makeFile(games + "/Zool Disk A.adf");
        makeFile(games + "/Kick Off 2.fs-uae");
        makeFile(games + "/Elite.adf");
        // The folder is expected in the platform's separators with a "/" before the image's name,
        // while the path of the .fs-uae file is expected in native separators throughout. The two
        // differ only on Windows.
        const QString g = QDir::toNativeSeparators(games);

        const CollectionImport import
            = importCollection(walked({ QUrl::fromLocalFile(games) }), "uae", "/opt/uae", {}, '/');
        // Four files make three games, sorted by name whatever kind of file they come from: Elite,
        // Kick Off 2, Zool. The paths are quoted because of the blank in "My Games". A
        // configuration file starts with fs-uae even though the import was asked for uae lines.
        QCOMPARE(import.configs.size(), 3);
        QCOMPARE(import.configs[0].name, "Elite");
        QCOMPARE(import.configs[0].cmdLine, "uae -0 \"" + g + "/Elite.adf\" ");
        QCOMPARE(import.configs[1].name, "Kick Off 2");
        QCOMPARE(import.configs[1].cmdLine,
            "fs-uae \"" + QDir::toNativeSeparators(games + "/Kick Off 2.fs-uae") + "\"");
        QCOMPARE(import.configs[2].name, "Zool");
        QCOMPARE(import.configs[2].cmdLine,
            "uae -0 \"" + g + "/Zool Disk A.adf\" -1 \"" + g + "/Zool Disk B.adf\" ");
        QVERIFY(import.leftOut.isEmpty());
        // What the import takes a game's disks for is what reading its line back gives.
        QCOMPARE(import.fileSets.size(), import.configs.size());
        // fileSets runs parallel to configs, entry i of one belonging to entry i of the other.
        // Were the two to differ from what fileSetKey reads, a game just imported would not be
        // recognised when its folder is dropped again.
        for (qsizetype i = 0; i < import.configs.size(); ++i)
            QCOMPARE(import.fileSets[i], fileSetKey(import.configs[i].cmdLine));

        // An fs-uae line has the disks in fs-uae's form.
        const CollectionImport fsUae = importCollection(
            walked({ QUrl::fromLocalFile(games) }), "fs-uae", "/opt/uae", {}, '/');
        // Only the start of the line is compared; what follows the first disk is not this test's
        // concern. Index 2 is Zool here too, as the order does not depend on the form of the
        // lines.
        QVERIFY2(fsUae.configs[2].cmdLine.startsWith(
                     "fs-uae --floppy_drive_0=\"" + g + "/Zool Disk A.adf\" "),
            qPrintable(fsUae.configs[2].cmdLine));
    }

    // A path the start's split would change is escaped inside the quotes.
    void fsUaePathKeepsItsCharacters_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("written");
        // A blank needs no escape, as the quotes around the path already hold it together.
        QTest::newRow("blank") << "Kick Off.fs-uae"
                               << "Kick Off.fs-uae";
#ifndef Q_OS_WIN // no Windows file name holds a double quote or a backslash
        QTest::newRow("double quote") << "The \"Best\".fs-uae"
                                      << "The \\\"Best\\\".fs-uae";
        // Without the C++ escapes, the name is a$b\c.fs-uae and is written a\$b\\c.fs-uae: the
        // dollar and the backslash each get one backslash in front.
        QTest::newRow("dollar and backslash") << "a$b\\c.fs-uae"
                                              << "a\\$b\\\\c.fs-uae";
#endif
    }
    void fsUaePathKeepsItsCharacters()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, written);
        // Filled by hand instead of by a walk: the import takes the path as it is given, and no
        // such file has to exist.
        CollectionFinds finds;
        finds.fsUaeFiles = QStringList { "/c/" + fileName };
        const CollectionImport import = importCollection(finds, "uae", "/opt/uae", {}, '/');
        QCOMPARE(import.configs.size(), 1);
        QCOMPARE(import.configs[0].cmdLine,
            "fs-uae \"" + QDir::toNativeSeparators("/c/") + written + "\"");
    }

    // A folder dropped again, or beside its own subfolder, adds nothing twice.
    void gamesAlreadyListedAreNotAddedAgain()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        makeFile(root.filePath("A/Lemmings.adf"));
        makeFile(root.filePath("A/B/Xenon 2.adf"));
        // The second folder lies inside the first, so Xenon 2 can be reached from both URLs. It
        // has to become one game, and the repeat within a single drop does not count as already
        // listed.
        const QList<QUrl> both = { QUrl::fromLocalFile(root.filePath("A")),
            QUrl::fromLocalFile(root.filePath("A/B")) };
        const CollectionImport first = importCollection(walked(both), "uae", "/opt/uae", {}, '/');
        QCOMPARE(first.configs.size(), 2);
        QCOMPARE(first.alreadyListed, 0);

        // Holds the first game by name, Lemmings. The second import therefore gives Xenon 2 alone
        // and counts one game as already listed.
        const QStringList listed { first.configs[0].cmdLine };
        const CollectionImport again
            = importCollection(walked(both), "uae", "/opt/uae", listed, '/');
        QCOMPARE(again.configs.size(), 1);
        QCOMPARE(again.configs[0].name, "Xenon 2");
        QCOMPARE(again.alreadyListed, 1);

        // Edited after the import, the line still names the game's disk.
        const CollectionImport edited = importCollection(walked(both), "uae", "/opt/uae",
            { "uae -r /k/kick13.rom -c 4 " + first.configs[0].cmdLine.mid(4) }, '/');
        // The edited line is the imported one with its first 4 characters, "uae ", cut off and the
        // same command with a ROM and another option put in front. It still has to stand for
        // Lemmings, so games are matched by the files a line names and not by its text.
        QCOMPARE(edited.configs, again.configs);
        QCOMPARE(edited.alreadyListed, 1);
    }

    // A game is already listed when a line names its disks, whatever else the line holds and
    // however it writes them; a line with other disks is another game.
    void fileSetOfALine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("same");
        // T1 is named twice, as the disk in the drive and as the first of the images to swap in,
        // and still counts as one disk. T2 is only an image and counts as well.
        QTest::newRow("as imported") << "fs-uae --floppy_drive_0=/g/T1.adf "
                                        "--floppy_image_0=/g/T1.adf --floppy_image_1=/g/T2.adf "
                                        "--state_dir_name=T "
                                     << true;
        QTest::newRow("another model, a Kickstart, another order")
            << "fs-uae --amiga_model=A1200 --floppy_image_1=/g/T2.adf "
               "--floppy-drive-0=\"/g/T1.adf\" "
               "--kickstart_file=/k/kick31.rom"
            << true;
        // The doubled slash in /g//T2.adf must make no difference, and neither must the ROM, which
        // is no part of what identifies a game.
        QTest::newRow("the classic form")
            << "uae -0 /g/T1.adf -1 /g//T2.adf -r /k/kick13.rom" << true;
        QTest::newRow("one disk fewer") << "fs-uae --floppy_drive_0=/g/T1.adf" << false;
        // The disks are the same, but a hard drive is part of the key too, so this is another
        // game.
        QTest::newRow("a hard drive more")
            << "fs-uae --floppy_drive_0=/g/T1.adf --floppy_drive_1=/g/T2.adf --hard_drive_0=/w"
            << false;
    }
    void fileSetOfALine()
    {
        QFETCH(QString, line);
        QFETCH(bool, same);
        const QString game
            = fileSetKey("fs-uae --floppy_drive_0=/g/T1.adf --floppy_drive_1=/g/T2.adf");
        // Needed for the rows below to mean anything: if no files were read from either line, two
        // empty keys would be equal and a row expecting true would pass.
        QVERIFY(!game.isEmpty());
        QCOMPARE(fileSetKey(line) == game, same);
    }

    // What a collection holds besides floppy images: a zip of one image is that disk, an .hdf
    // and a folder that boots are hard drives, a WHDLoad game and a ROM are named once each.
    void walkTakesZipsAndHardDrives()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString games = root.filePath("Games");
        // Images are counted, not entries, so the text file beside the disk does no harm. It is
        // the zip's own path that goes into images.
        makeZip(games + "/Zipped/Xenon (1988)(Melbourne House).zip",
            { "Xenon (1988)(Melbourne House).adf", "readme.txt" });
        makeZip(games + "/Zipped/Two.zip", { "Two (Disk 1 of 2).adf", "Two (Disk 2 of 2).adf" });
        makeZip(games + "/Zipped/Docs.zip", { "manual.txt" });
        // An empty file, and so no zip at all. It gets a reason of its own, apart from a zip that
        // can be read but holds no image.
        makeFile(games + "/Zipped/Broken.zip");
        makeFile(games + "/Workbench.hdf");
        makeFile(games + "/Kickstart v1.3 rev 34.5 (1987)(Commodore)(A500).rom");
        // The startup sequence makes all of Boots one hard drive. The walk does not also offer
        // what lies inside it: Inner.adf is missing from the images expected below.
        makeFile(games + "/Boots/S/Startup-Sequence");
        makeFile(games + "/Boots/C/Dir");
        makeFile(games + "/Boots/Games/Inner.adf");
        // The folder is reported once as a game, and its three files are not listed one by one.
        makeFile(games + "/Lotus2/Lotus2.slave");
        makeFile(games + "/Lotus2/Lotus2.info");
        makeFile(games + "/Lotus2/data/disk.1");

        const CollectionFinds finds = walked({ QUrl::fromLocalFile(games) });
        QCOMPARE(finds.images, QStringList { games + "/Zipped/Xenon (1988)(Melbourne House).zip" });
        QStringList hardDrives = finds.hardDrives;
        hardDrives.sort();
        QCOMPARE(hardDrives, (QStringList { games + "/Boots", games + "/Workbench.hdf" }));
        QStringList leftOut = finds.leftOut;
        leftOut.sort();
        const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
        QCOMPARE(leftOut.join("\n"),
            (QStringList { shown("Games/Kickstart v1.3 rev 34.5 (1987)(Commodore)(A500).rom")
                     + ": Kickstart ROM: set it with ROM in the editor",
                 shown("Games/Lotus2/") + ": WHDLoad game (needs a WHDLoad boot volume)",
                 shown("Games/Zipped/Broken.zip") + ": could not be read as a zip",
                 shown("Games/Zipped/Docs.zip") + ": a zip that holds no disk image",
                 shown("Games/Zipped/Two.zip")
                     + ": a zip of 2 disk images; only a zip of one is taken as a disk" })
                .join("\n"));
    }

    // Hard drives on both forms, and every fs-uae game with a saved-state folder of its own.
    void importWritesHardDrivesAndOwnSaves()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString games = root.filePath("Games");
        // In lower case here and in mixed case in the test before: the folder counts as one that
        // boots either way.
        makeFile(games + "/Boots/s/startup-sequence");
        makeFile(games + "/Workbench.hdf");
        makeFile(games + "/EU/Xenon 2.adf");
        makeFile(games + "/US/Xenon 2.adf");
#ifndef Q_OS_WIN // no Windows file name holds a ":"
        makeFile(games + "/AC:DC Live.adf");
#endif
        const CollectionFinds finds = walked({ QUrl::fromLocalFile(games) });

        // One set of finds serves both this import and the classic one below, so the two differ
        // only in the form asked for.
        const CollectionImport fsUae = importCollection(finds, "fs-uae", "/opt/uae", {}, '/');
        QStringList lines;
        for (const Config& config : fsUae.configs)
            lines << config.name + " = " + config.cmdLine;
        // The two games called Xenon 2 keep the same name, but the second gets "Xenon 2 (2)" as
        // its folder for saved states; with one folder between them, each would meet the other's
        // saves. The blank at the end of each line is part of what is compared.
        QStringList expected {
            "Boots = fs-uae --hard_drive_0=" + QDir::toNativeSeparators(games + "/Boots")
                + " --state_dir_name=Boots ",
            "Workbench = fs-uae --hard_drive_0="
                + QDir::toNativeSeparators(games + "/Workbench.hdf")
                + " --state_dir_name=Workbench ",
            "Xenon 2 = fs-uae --floppy_drive_0=\"" + QDir::toNativeSeparators(games + "/EU")
                + "/Xenon 2.adf" + "\" --state_dir_name=\"Xenon 2\" ",
            "Xenon 2 = fs-uae --floppy_drive_0=\"" + QDir::toNativeSeparators(games + "/US")
                + "/Xenon 2.adf" + "\" --state_dir_name=\"Xenon 2 (2)\" ",
        };
#ifndef Q_OS_WIN
        // The game keeps its colon in its name and path, and only the folder for saved states has
        // it replaced by a hyphen. Put in front because the games are sorted by name.
        expected.prepend("AC:DC Live = fs-uae --floppy_drive_0=\"" + games
            + "/AC:DC Live.adf\" --state_dir_name=\"AC-DC Live\" ");
#endif
        QCOMPARE(lines.join("\n"), expected.join("\n"));

        // A name longer than a folder's name can be is cut.
        CollectionFinds longName;
        // 100 characters go in and 75 are expected back. value(0) gives an empty Config if there
        // is no game, so the check then fails with a message instead of reading past the list.
        longName.hardDrives = QStringList { "/c/" + QString(100, 'x') + ".hdf" };
        const QString written
            = importCollection(longName, "fs-uae", "/opt/uae", {}, '/').configs.value(0).cmdLine;
        QVERIFY2(
            written.endsWith(" --state_dir_name=" + QString(75, 'x') + " "), qPrintable(written));

        // The classic form mounts the folder as a volume and has no hard-disk image.
        const CollectionImport classic = importCollection(finds, "uae", "/opt/uae", {}, '/');
        // One fewer, as Workbench.hdf is left out. Boots is fourth from the end of expected, and
        // one place earlier counted from the end of this shorter list: with the AC:DC game there
        // are 5 expected lines and it is at index 1, without it 4 and index 0.
        QCOMPARE(classic.configs.size(), expected.size() - 1);
        QCOMPARE(classic.configs[expected.size() - 4].cmdLine,
            "uae -m Boots:" + QDir::toNativeSeparators(games + "/Boots") + " ");
        QCOMPARE(classic.leftOut,
            QStringList { QDir::toNativeSeparators(games + "/Workbench.hdf")
                + ": a hard-disk image, which only an fs-uae line mounts" });
    }

    void dropKinds_data()
    {
        // The drop as names below the test's folder, and whether it is to be treated as a
        // collection. Plain floppy images alone are not one, but a single folder, zip,
        // configuration or hard-disk image among them is enough. Extensions count in any letter
        // case, and a folder on another machine does not count.
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("collection");
        QTest::newRow("disks alone") << QStringList { "A/Lemmings.adf" } << false;
        QTest::newRow("a folder") << QStringList { "A" } << true;
        QTest::newRow("an FS-UAE configuration") << QStringList { "Kick Off 2.FS-UAE" } << true;
        QTest::newRow("a disk and a folder") << QStringList { "A/Lemmings.adf", "A" } << true;
        QTest::newRow("a zipped disk") << QStringList { "Xenon.ZIP" } << true;
        QTest::newRow("a hard-disk image") << QStringList { "A/Lemmings.adf", "Work.hdf" } << true;
        QTest::newRow("a folder named with this machine")
            << QStringList { "//localhost/A" } << true;
        QTest::newRow("a folder on another machine") << QStringList { "//otherhost/A" } << false;
    }
    void dropKinds()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, collection);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        makeFile(root.filePath("A/Lemmings.adf"));
        makeFile(root.filePath("Kick Off 2.FS-UAE"));
        makeFile(root.filePath("Xenon.ZIP"));
        makeFile(root.filePath("Work.hdf"));
        QList<QUrl> urls;
        // A copy, because the host is cut off it. Split at "/", "//localhost/A" gives two empty
        // fields, then localhost, then A: field 2 is the host, and from field 3 on it is the path
        // below the test's folder.
        for (QString name : dropped) {
            // "//HOST/" in front: the same path in a URL that names a host.
            const QString host = name.startsWith("//") ? name.section('/', 2, 2) : QString();
            if (!host.isEmpty())
                name = name.section('/', 3);
            QUrl url = QUrl::fromLocalFile(root.filePath(name));
            url.setHost(host);
            urls << url;
        }
        QCOMPARE(isCollectionDrop(urls), collection);
    }
};

// Runs the tests with a core application and no GUI, so they need no display.
QTEST_GUILESS_MAIN(TestCollectionImport)
#include "tst_collection_import.moc"
