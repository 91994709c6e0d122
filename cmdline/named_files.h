#pragma once

#include "cmdline/emulator_forms.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tarvolin {

// A file or folder that a command line gives the emulator to read, and the option that names it
// as the line writes it ("--floppy_drive_0", "-0", "-m"); empty for a configuration file given
// alone.
struct NamedFile {
    QString option;
    QString path;
    bool operator==(const NamedFile&) const = default;
};

// The files and folders that the arguments (the words after the program) of a line of form name,
// in their order. FS-UAE: the values of floppy_drive_N, floppy_image_N, hard_drive_N,
// cdrom_drive_N, kickstart_file and kickstart_ext_file (an empty value names nothing, nor does
// kickstart_file=internal, FS-UAE's own ROM), and a ".fs-uae" file given alone. Classic: the
// values of -0 to -3 and -r, and the folder of -m VOLUME:FOLDER.
QList<NamedFile> namedFiles(const QStringList& arguments, EmulatorForm form);

// Of the files that commandLine names, those that are not there. A relative path is looked for
// from the current folder, which the started emulator inherits; FS-UAE also looks for one in
// its own folders, so on fs-uae lines only absolute paths are checked. A line that cannot be
// split names nothing.
QList<NamedFile> missingFiles(const QString& commandLine);

// The same, with there telling whether a path is there.
QList<NamedFile> missingFiles(
    const QString& commandLine, const std::function<bool(const QString&)>& there);

} // namespace tarvolin
