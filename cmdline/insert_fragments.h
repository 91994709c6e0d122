#pragma once

#include "cmdline/emulator_forms.h"

#include <QChar>
#include <QDir>
#include <QString>

namespace tarvolin {

inline constexpr int kAddFileButtonCount = 6;

// What goes in front of a file name picked in folder fileListFolder: nothing for a file next
// to the program (exact, case-sensitive comparison), so it is written by its bare name;
// otherwise the folder with one trailing separator. Folders are expected in native separators.
QString folderPrefix(const QString& fileListFolder, const QString& programFolder,
    QChar separator = QDir::separator());

// What goes in front of a file name that is no program: on Unix (separator "/") always its
// folder, since the emulator does not start in Tarvolin's folder; elsewhere folderPrefix().
QString filePrefix(const QString& fileListFolder, const QString& programFolder,
    QChar separator = QDir::separator());

// cmdAddFile(index) in the form given: the option of floppy drive 0..3 or of the ROM, nothing
// for the program file; then the path (prefix + fileName, quoted when needed) and one space.
// Classic: "-0 " to "-3 ", "-r "; FS-UAE: "--floppy_drive_0=" to "--floppy_drive_3=",
// "--kickstart_file=". An empty fileName (no file selected) still gives the option, the prefix
// and the space.
QString addFileFragment(int cmdAddFileIndex, const QString& prefix, const QString& fileName,
    EmulatorForm form = EmulatorForm::Classic);

// The new text of txtCmdline and where its caret goes.
struct CmdlineInsertion {
    QString text;
    qsizetype caret;
};

// Click of cmdAddFile (also the double-click on a file, with index 5), written in the form of
// the line's program (emulatorForm(cmdline)). With no file selected nothing changes. The
// program goes to the start of the line in place of the program word there, and the line's
// fragments follow it into its form (inForm()); the caret then stands after it. A drive or the
// ROM on an fs-uae line replaces an argument of the same key in place (placeOptions()); else
// the fragment is appended and the caret goes to the end so the user can type on.
CmdlineInsertion insertFile(const QString& cmdline, int cmdAddFileIndex,
    const QString& fileListFolder, const QString& fileName, const QString& programFolder,
    QChar separator = QDir::separator());

// Click of DF0:..DF3: (cmdAddFileIndex 0..3), given the file names of the file list's folder:
// insertFile(), and on an fs-uae line also fs-uae's swap list. DF0: with a disk the swap list
// does not hold makes the swap list that disk's own set (ownDiskSet(), in disk order, in
// place of the list the line held), or takes the list away when the disk has no set. DF1: to DF3:
// add their disk to a swap list the line has.
CmdlineInsertion insertDrive(const QString& cmdline, int cmdAddFileIndex,
    const QString& fileListFolder, const QString& fileName, const QStringList& folderFileNames,
    const QString& programFolder, QChar separator = QDir::separator());

// Click of cmdAddPath, in the form of the line's program; the caret waits for the volume name:
// classic just before the ":" (inside the opening quote when quoted), FS-UAE right after
// "label=".
CmdlineInsertion insertPath(const QString& cmdline, const QString& folder);

} // namespace tarvolin
