#pragma once

#include "cmdline/insert_fragments.h"

#include <QChar>
#include <QDir>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace tarvolin {

// The cmdAddFile index a dropped file goes in as, given the command line it is added to: a
// floppy image (isFloppyImage()) the lowest drive DF0:..DF3: that no
// argument of the line uses yet in either form (DF0: when all four are), a ROM image (.rom in any
// case, or a name that holds "kick" in any case) 4, a hard-disk image (.hdf) -1 (no button
// takes it), anything else 5 ("&exe"). fileName is the
// name without its folder.
int addFileIndexForDrop(const QString& fileName, const QString& cmdline);

// One file or folder dropped onto the editor, in native separators.
struct DroppedItem {
    bool isFolder = false;
    QString folder; // a file's own folder, or the folder itself
    QString fileName; // a file's name without its folder; empty for a folder
};

// The path of a dropped URL on this machine: a "file:" URL whose host is empty, "localhost" or
// this machine's name, with an absolute path that can be stored. Another host's file is none,
// not a path under "/": a file manager writes "file://HOST/..." for a file it reached on another
// machine. A relative path ("file:x.adf") is none either, as it would be taken in whatever folder
// Tarvolin runs, and so is a path holding a NUL or bytes that are no UTF-8, which no command line
// can hold as they are. Looks at the URL alone, never at the file system.
std::optional<QString> localPathOf(const QUrl& url);
// Why url has no localPathOf, for the user after the URL; empty where it has one.
QString whyNoLocalPath(const QUrl& url);

// A dropped URL as a file or folder of this machine that exists: its path, or why it is none.
struct DroppedPath {
    QString path; // empty where refused
    QString refused; // for the user, after the URL or the file's name
};
DroppedPath droppedPathOf(const QUrl& url);

// Looks at what a local path names; a path that does not exist counts as a file.
DroppedItem droppedItem(const QString& localPath);

// Appends each item in turn as its button would (a folder as "Add Path"), each file with its
// own folder as the file list's folder, so each in the form of the line's program. Several
// floppy images at once on an fs-uae line go in as diskSetArguments() writes a game, in the
// order dropped, replacing the drive 0 and the swap list the line held. A hard-disk
// image (.hdf) is mounted as a hard drive on an fs-uae line and left out on a classic one; a
// file that cannot be started goes in as a plain argument, not as the program. The caret goes
// where the volume name of a dropped folder goes, whatever the order of the items, else where
// the last item's button puts it.
CmdlineInsertion insertDropped(const QString& cmdline, const QList<DroppedItem>& items,
    const QString& programFolder, QChar separator = QDir::separator());

// The disks of a game as diskSetLine() writes their paths for form, before any quoting.
QStringList diskSetPaths(const QStringList& disks, EmulatorForm form, const QString& programFolder,
    QChar separator = QDir::separator());

// The command line of a game: program (a line's first word, quoted where needed), then the disks
// in the order given as diskSetArguments() writes them for the program's form, each path (in
// either separator) as the editor's DF buttons write a file, however long the paths are. Disks
// beyond diskSetCapacity() of the form are not written.
QString diskSetLine(const QString& program, const QStringList& disks, const QString& programFolder,
    QChar separator = QDir::separator());

} // namespace tarvolin
