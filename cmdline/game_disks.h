#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvolin {

// A disk's name as a game's name: without its extension, its disk marker ("(Disk 1 of 3)",
// "Disk1", "Disk B", "-1", "_2") and the bracketed groups at its end ("(1991)(Rainbow Arts)",
// "[cr Skid Row]"). Empty when nothing is left.
QString gameTitle(const QString& fileName);

// A name without the separators and the bracketed groups at its end, also a group left open
// there: "Game (1991)(Publisher)[cr" gives "Game".
QString withoutTrailingBrackets(QString text);

// A disk's name read as a game's: its gameTitle() and its edition flags, the round-bracketed
// groups TOSEC puts after the title (date, publisher, language, video, country, version,
// "(demo)") but the disk marker, as written and in their order.
// "Populous (1989)(Electronic Arts)(de).adf" has the flags "(1989)", "(Electronic Arts)", "(de)".
struct DiskName {
    QString title;
    QStringList flags;
    // What the disks of one game share, letter case aside: disks whose names differ only in
    // their disk marker (and square-bracketed tags) have the same key.
    QString key() const;
};
DiskName diskName(const QString& fileName);

// diskName(fileName).key().
QString gameKey(const QString& fileName);

// gameTitle() of a name that has no extension to take away.
QString cleanTitle(const QString& name);

// One edition of a game: the square-bracketed tags that tell it apart, as written in its
// first disk that has them (empty for a game of one edition), and its disks in disk order.
struct GameEdition {
    QString tags;
    QStringList disks;
};

// The disks of one game (one folder, one title) as its editions. Where one disk comes more
// than once, told apart only by their square-bracketed tags (TOSEC's "[a]", "[cr Skid Row]"),
// each set of tags is an edition, in the order met, holding the disks of those tags and the
// disks that come once; otherwise the game is one edition of every disk.
QList<GameEdition> gameEditions(const QStringList& diskPaths);

// The set a disk belongs to among the files of its folder (file names, without the folder),
// by the rules a collection's games go by: the floppy images of its gameKey(),
// of the first of its editions that holds it, in disk order. Just the disk itself when it is
// no floppy image or the only one of its title.
QStringList ownDiskSet(const QString& diskFileName, const QStringList& folderFileNames);

} // namespace tarvolin
