/*
 * Turns dropped files and folders into text on an emulator command line. Each path is first split
 * into folder and file name, then the items are worked in one by one, the file name's ending or
 * wording deciding where a file goes. Every step starts from the line the previous one left, so
 * the order of the items matters.
 */
#include "editor/dropped_items.h"

#include "editor/emulator_forms.h"

#include <QFileInfo>

namespace tarvolin {

namespace {

bool isFloppyImage(const QString& fileName)
{
    for (const char* suffix : { ".adf", ".adz", ".dms", ".ipf", ".fdi", ".hdf" }) {
        if (fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isHardFile(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".hdf"), Qt::CaseInsensitive);
}

bool isRomImage(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".rom"), Qt::CaseInsensitive)
        || fileName.contains(QLatin1String("kick"), Qt::CaseInsensitive);
}

} // namespace

int addFileIndexForDrop(const QString& fileName, const QString& cmdline)
{
    // The disk endings are tested before the ROM names, since "kick" may stand anywhere in a name:
    // "Kickoff.adf" is a disk, not a ROM.
    if (isFloppyImage(fileName))
        return lowestFreeFloppy(cmdline);
    if (isRomImage(fileName))
        return 4;
    return 5;
}

DroppedItem droppedItem(const QString& localPath)
{
    // A path that does not exist is no directory, so it comes out as a file.
    const QFileInfo info(QDir::cleanPath(localPath));
    if (info.isDir())
        return { true, QDir::toNativeSeparators(info.absoluteFilePath()), {} };
    return { false, QDir::toNativeSeparators(info.absolutePath()), info.fileName() };
}

CmdlineInsertion insertDropped(const QString& cmdline, const QList<DroppedItem>& items,
    const QString& programFolder, QChar separator)
{
    // With no items the line comes back unchanged, the caret at its end.
    CmdlineInsertion result { cmdline, cmdline.size() };
    for (const DroppedItem& item : items) {
        if (item.isFolder) {
            // Passing result.text rather than cmdline keeps what earlier items added.
            result = insertPath(result.text, item.folder);
        } else if (isHardFile(item.fileName) && emulatorForm(result.text) == EmulatorForm::FsUae) {
            // fs-uae mounts a hard-disk image as a hard drive; as a floppy it would not boot.
            const QString path
                = folderPrefix(item.folder, programFolder, separator) + item.fileName;
            result.text += hardFileFragment(result.text, path);
            // The fragment is appended by hand here, so the caret has to be moved behind it too.
            result.caret = result.text.size();
        } else {
            // The index is worked out from the line so far, so a second floppy image sees the
            // drive the first one took.
            result = insertFile(result.text, addFileIndexForDrop(item.fileName, result.text),
                item.folder, item.fileName, programFolder, separator);
        }
    }
    return result;
}

} // namespace tarvolin
