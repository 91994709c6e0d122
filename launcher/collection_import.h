#pragma once

#include "store/config.h"

#include <QChar>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace tarvolin {

// What a walk of a drop found: paths with "/" separators.
struct CollectionFinds {
    QStringList images; // floppy disk images, and zips that hold one
    QStringList hardDrives; // hard-disk images (.hdf) and folders that boot (s/startup-sequence)
    QStringList fsUaeFiles; // FS-UAE configuration files
    QStringList leftOut; // what is neither, or could not be looked into, each with why
};

// Whether a drop is a collection: a folder, an FS-UAE configuration file, a hard-disk image or
// a zip is among its local files. Any other drop is one game's disks.
bool isCollectionDrop(const QList<QUrl>& urls);

// Looks through dropped files and folders, the folders' subfolders too, a few entries at a time
// so that a step ends soon also in a folder of a hundred thousand files. Links to folders are not
// followed, so the walk never leaves what was dropped and never goes round in a circle. What is
// no file nor folder (a pipe, a device, a socket, a link to nothing) and a name that is no UTF-8,
// which no command line can hold as it is, are left out, each with why. A folder that boots (it
// holds s/startup-sequence) is a hard drive, and a folder holding a WHDLoad slave one left-out
// game: neither is walked into, nor are their files listed one by one.
class CollectionWalk {
public:
    explicit CollectionWalk(const QList<QUrl>& urls);
    ~CollectionWalk();

    // Looks at entries until about budgetMs have passed, at least one. Gives false once every
    // folder has been looked through.
    bool step(int budgetMs);
    bool done() const { return m_folders.isEmpty() && !m_listing; }
    int foldersSeen() const { return m_foldersSeen; }
    const CollectionFinds& finds() const { return m_finds; }

private:
    struct Folder {
        QString path;
        QString shownAs; // the path from the dropped folder's parent on, for messages
        int depth;
    };
    // What one folder's listing found, kept apart until the listing ends: a bootable folder or
    // a WHDLoad game takes it back.
    struct Listed {
        CollectionFinds finds;
        QList<Folder> folders;
        bool boots = false;
        bool whdload = false;
    };
    void take(const QFileInfo& entry, const QString& shownAs, bool metOnWalk, int depth,
        Listed& into) const;
    void keep(Listed&& listed, const Folder* folder);

    QList<Folder> m_folders;
    // The folder being listed, where its listing stands and what it found so far.
    Folder m_current;
    std::unique_ptr<QDirIterator> m_listing;
    Listed m_listed;
    int m_foldersSeen = 0;
    CollectionFinds m_finds;
};

// One game: its name and its disks in disk order.
struct CollectionGame {
    QString name;
    QStringList disks;
};

// The disk images as games. Images of one folder whose names differ only in their disk marker
// (gameKey(), letter case aside) are one game; images whose title is empty ("Disk1.adf") are the
// game of their folder, named after it. Each edition of a title (its flags: date, publisher,
// language, video, version, "(demo)") is a game of its own, named with the flags that tell it
// from the title's other editions in imagePaths ("Populous (de)"); a title of one edition is
// named alone. Where one disk of a game comes more than once, told apart only by their
// square-bracketed tags (TOSEC's "[a]", "[cr Skid Row]"), each set of tags is a game of its own,
// named with its tags, and the disks that come once are in each of them. Games in name order,
// numbers by value.
QList<CollectionGame> groupGames(QStringList imagePaths);

// What a drop of a collection adds, in the order to append it.
struct CollectionImport {
    QList<Config> configs;
    QStringList fileSets; // each configuration's fileSetKey(), in the same order
    QStringList leftOut; // what the finds left out, then disks no drive takes
    int alreadyListed = 0; // games whose disks a listed configuration already names
    QSet<QString> comparedLines; // the listed lines the games were compared with
};

// The disks, hard drives and FS-UAE configuration file a command line names, as one text that
// is the same for every line naming the same files, whatever else the lines hold and in
// whatever order; empty for a line that names none.
QString fileSetKey(const QString& cmdLine);

// Every game's line as diskSetLine() writes it for program, every hard drive's as a hard drive
// (on the classic form a bootable folder as a mounted volume, an image left out), and every
// FS-UAE configuration file as "fs-uae PATH" named after the file; all in name order. The
// fs-uae lines of games and hard drives keep their saves apart: "--state_dir_name=NAME", the
// name made a folder's name, unique in the drop. A game whose fileSetKey() is that of one of
// listedLines, or of one before it in the drop, is not added.
CollectionImport importCollection(const CollectionFinds& finds, const QString& program,
    const QString& programFolder, const QStringList& listedLines,
    QChar separator = QDir::separator());

} // namespace tarvolin
