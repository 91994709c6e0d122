#pragma once

#include "editor/emulator_forms.h"

#include <QChar>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarvolin {

// A disk's name as a game's name: without its extension, its disk marker ("(Disk 1 of 3)",
// "Disk1", "Disk B", "-1", "_2") and the bracketed groups at its end ("(1991)(Rainbow Arts)",
// "[cr Skid Row]"). Empty when nothing is left.
QString gameTitle(const QString& fileName);

// The name of a game given the file names of its disks, without folders: the part the titles
// of all of them share (compared without regard to case, as written in the first disk, and
// ending where a word ends). With no such part it is "unnamed"; a single disk whose title is
// empty gives its name without the extension.
QString diskSetName(const QStringList& fileNames);

// The disks in drive order: by name as people read numbers ("Disk 2" before "Disk 10"),
// without regard to case. Paths sort by their file names.
QStringList inDiskOrder(QStringList paths);

// What a drop of files on the launcher becomes.
struct DiskSetDrop {
    QString name;
    QString cmdLine;
    QStringList disks; // the paths put in, in disk order, in native separators
    QStringList leftOut; // disks beyond what the form takes, by file name
    QStringList refused; // what is no disk image, by file or folder name
    bool isEmpty() const { return disks.isEmpty(); }
};

// How many disks of a set a line of the form takes: the four drives DF0: to DF3: on classic
// lines; fs-uae's swap list (swapped from its F12 menu) on fs-uae lines.
int diskSetCapacity(EmulatorForm form);

// The arguments that put a game's disks in, in the order given, each path written as it
// stands (quoted where needed) and each argument followed by one space. Classic: "-0 PATH "
// to "-3 PATH ". FS-UAE: the first disk in DF0: and every disk in the swap list,
// "--floppy_drive_0=PATH --floppy_image_0=PATH --floppy_image_1=PATH2 ..."; a single disk
// needs no swap list. Disks beyond diskSetCapacity(form) are not written.
QString diskSetArguments(const QStringList& diskPaths, EmulatorForm form);

// The program word the new configuration starts with: the first word of the selected
// configuration's command line as the start would split it (quoted again where needed), else
// fs-uae when it is on PATH (fsUaeFound), else "uae".
QString diskSetProgram(const QString& selectedCmdLine, bool fsUaeFound);

// The configuration made from dropped URLs: program, then the disk images in disk order as
// diskSetArguments() writes them for the program's form, each path as the editor's DF buttons
// write it, however long the paths are.
DiskSetDrop diskSetFromDrop(const QList<QUrl>& urls, const QString& program,
    const QString& programFolder, QChar separator = QDir::separator());

} // namespace tarvolin
