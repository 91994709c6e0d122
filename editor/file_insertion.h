#pragma once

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

// The argument as QProcess::splitCommand gives it back: unchanged unless it holds white space
// or a double quote, then wrapped in double quotes with each inner quote written as three.
QString quoteArgument(const QString& argument);

// cmdAddFile(index): "-0 " to "-3 " for the floppy drives, "-r " for the ROM, nothing for the
// program file; then the path (prefix + fileName, quoted when needed) and one space. An empty
// fileName (no file selected) still gives the option, the prefix and the space.
QString addFileFragment(int cmdAddFileIndex, const QString& prefix, const QString& fileName);

// cmdAddPath: "-m :" + folder + " ". When the folder needs quoting the whole ":folder" token
// is quoted, so the volume name typed in front of the ":" ends up inside the quotes.
QString addPathFragment(const QString& folder);

// The new text of txtCmdline and where its caret goes.
struct CmdlineInsertion {
    QString text;
    qsizetype caret;
};

// Click of cmdAddFile (also the double-click on a file, with index 5); the caret goes to the
// end so the user can type on.
CmdlineInsertion insertFile(const QString& cmdline, int cmdAddFileIndex,
    const QString& fileListFolder, const QString& fileName, const QString& programFolder,
    QChar separator = QDir::separator());

// Click of cmdAddPath; the caret waits just before the ":" (inside the opening quote when
// quoted) for the volume name.
CmdlineInsertion insertPath(const QString& cmdline, const QString& folder);

} // namespace tarvolin
