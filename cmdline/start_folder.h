#pragma once

#include <QString>

namespace tarvolin {

// Where the browser opens for a command line: the folder of the first file the line names that
// exists (a floppy image, a ROM, a hard-disk image, in the classic form or the FS-UAE one), or
// the first mounted folder itself, whichever comes first; empty when the line names none that
// exists. The program word does not count: its folder holds the emulator, not the disks.
// Relative names are taken from the current folder, as the started emulator takes them.
QString startFolderFor(const QString& commandLine);

} // namespace tarvolin
