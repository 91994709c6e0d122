#pragma once

#include "cmdline/emulator_forms.h"
#include "cmdline/game_disks.h"
#include "cmdline/natural_order.h"
#include "store/config.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarvolin {

// The name of a game given the file names of its disks, without folders: the part the titles
// of all of them share (compared without regard to case, as written in the first disk, and
// ending where a word ends). With no such part it is "unnamed"; a single disk whose title is
// empty gives its name without the extension.
QString diskSetName(const QStringList& fileNames);

// What a drop of files on the launcher becomes.
struct DiskSetDrop {
    Config config;
    QStringList disks; // the paths put in, in disk order, in native separators
    QStringList leftOut; // disks beyond what the form takes, by file name
    QStringList refused; // what is no disk image, by file or folder name
    QStringList unusable; // what is no file here to take (droppedPathOf): the URL and why
    bool isEmpty() const { return disks.isEmpty(); }
};

// The program word the new configuration starts with: the first word of the selected
// configuration's command line as the start would split it (quoted again where needed), else
// fs-uae when it is on PATH (fsUaeFound), else "uae".
QString diskSetProgram(const QString& selectedCmdLine, bool fsUaeFound);

// The configuration made from dropped URLs: the disk images in disk order, in the line
// diskSetLine() writes for program, named after what their names share.
DiskSetDrop diskSetFromDrop(
    const QList<QUrl>& urls, const QString& program, const QString& programFolder);

} // namespace tarvolin
