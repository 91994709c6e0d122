#include "cmdline/dropped_items.h"

#include "cmdline/emulator_forms.h"
#include "cmdline/form_rewrite.h"
#include "cmdline/natural_order.h"
#include "cmdline/option_palette.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>
#include <optional>

namespace tarvolin {

using namespace Qt::StringLiterals;

namespace {

bool isHardFile(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".hdf"), Qt::CaseInsensitive);
}

bool isRomImage(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".rom"), Qt::CaseInsensitive)
        || fileName.contains(QLatin1String("kick"), Qt::CaseInsensitive);
}

bool isProgram(const DroppedItem& item, QChar separator)
{
    return QFileInfo(QDir::fromNativeSeparators(item.folder + separator + item.fileName))
        .isExecutable();
}

} // namespace

int addFileIndexForDrop(const QString& fileName, const QString& cmdline)
{
    if (isFloppyImage(fileName))
        return lowestFreeFloppy(cmdline);
    if (isHardFile(fileName))
        return -1;
    if (isRomImage(fileName))
        return 4;
    return 5;
}

DroppedItem droppedItem(const QString& localPath)
{
    const QFileInfo info(QDir::cleanPath(localPath));
    if (info.isDir())
        return { true, QDir::toNativeSeparators(info.absoluteFilePath()), {} };
    return { false, QDir::toNativeSeparators(info.absolutePath()), info.fileName() };
}

CmdlineInsertion insertDropped(const QString& cmdline, const QList<DroppedItem>& items,
    const QString& programFolder, QChar separator)
{
    CmdlineInsertion result { cmdline, cmdline.size() };
    // Disks dropped together go in in drive order, as on the launcher, whatever order the
    // file manager sent them in; the other items keep their places.
    QList<DroppedItem> ordered = items;
    QList<DroppedItem*> floppies;
    for (DroppedItem& item : ordered) {
        if (!item.isFolder && isFloppyImage(item.fileName))
            floppies.append(&item);
    }
    QList<DroppedItem> sorted;
    for (const DroppedItem* item : floppies)
        sorted.append(*item);
    const NaturalOrder order;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const DroppedItem& a, const DroppedItem& b) {
        return order.beforeInDiskOrder(a.fileName, b.fileName);
    });
    for (qsizetype i = 0; i < floppies.size(); ++i)
        *floppies[i] = sorted[i];
    // Several disks dropped at once on an fs-uae line are one game's: its swap list, in place
    // of the set the line held.
    QStringList disks;
    for (const DroppedItem& item : sorted)
        disks.append(filePrefix(item.folder, programFolder, separator) + item.fileName);
    const bool diskSet = disks.size() > 1 && emulatorForm(cmdline) == EmulatorForm::FsUae;
    if (diskSet) {
        QStringList unused;
        for (qsizetype image = disks.size(); image < kFsUaeSwapListSize; ++image)
            unused.append(u"floppy_image_%1"_s.arg(image));
        result.text
            = placeOptions(result.text, diskSetArguments(disks, EmulatorForm::FsUae), unused);
        result.caret = result.text.size();
    }
    // The caret waits for a folder's volume name, whatever was dropped with it.
    std::optional<CmdlineInsertion> mounted;
    for (const DroppedItem& item : ordered) {
        if (diskSet && !item.isFolder && isFloppyImage(item.fileName))
            continue;
        if (item.isFolder) {
            result = insertPath(result.text, item.folder);
            mounted = result;
        } else if (isHardFile(item.fileName)) {
            // fs-uae mounts a hard-disk image as a hard drive; as a floppy it would not boot, and
            // the classic options have no hard-disk image.
            if (emulatorForm(result.text) != EmulatorForm::FsUae)
                continue;
            const QString path = filePrefix(item.folder, programFolder, separator) + item.fileName;
            result.text = appendToCmdline(result.text, hardFileFragment(result.text, path));
            result.caret = result.text.size();
        } else if (const int index = addFileIndexForDrop(item.fileName, result.text);
                   index == 5 && !isProgram(item, separator)) {
            // A file that cannot be started is no program: it goes in as an argument.
            const QString path = filePrefix(item.folder, programFolder, separator) + item.fileName;
            result.text = appendToCmdline(result.text, programFragment(path));
            result.caret = result.text.size();
        } else {
            result = insertFile(
                result.text, index, item.folder, item.fileName, programFolder, separator);
        }
    }
    // Valid while what came after it was only added behind it.
    if (mounted && result.text.startsWith(mounted->text.left(mounted->caret)))
        result.caret = mounted->caret;
    return result;
}

QStringList diskSetPaths(
    const QStringList& disks, EmulatorForm form, const QString& programFolder, QChar separator)
{
    // Written as the DF buttons write a file, but without the editor's length limit for typing:
    // long paths must not lose the last disk's name.
    QStringList written;
    for (const QString& disk : disks.mid(0, diskSetCapacity(form))) {
        const QFileInfo info(QDir::fromNativeSeparators(disk));
        written.append(
            filePrefix(QDir::toNativeSeparators(info.absolutePath()), programFolder, separator)
            + info.fileName());
    }
    return written;
}

QString diskSetLine(
    const QString& program, const QStringList& disks, const QString& programFolder, QChar separator)
{
    const QString line = program + u' ';
    const EmulatorForm form = emulatorForm(line);
    return line + diskSetArguments(diskSetPaths(disks, form, programFolder, separator), form);
}

bool isThisMachine(const QUrl& url)
{
    const QString host = url.host();
    return host.isEmpty() || host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

QString whyNoLocalPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return QCoreApplication::translate("Drop", "not a local file");
    if (!isThisMachine(url))
        return QCoreApplication::translate("Drop", "a file on another machine");
    // The path's bytes as the file manager sent them: QUrl's decoding would put U+FFFD in
    // place of bytes that are no UTF-8, a path to another file.
    const QByteArray bytes
        = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (bytes.contains('\0'))
        return QCoreApplication::translate("Drop", "its name holds a NUL character");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    if (utf8.hasError())
        return QCoreApplication::translate("Drop", "its name is not valid UTF-8");
    QUrl here = url;
    here.setHost(QString());
    if (!QDir::isAbsolutePath(here.toLocalFile()))
        return QCoreApplication::translate("Drop", "not an absolute path");
    return {};
}

std::optional<QString> localPathOf(const QUrl& url)
{
    if (!whyNoLocalPath(url).isEmpty())
        return std::nullopt;
    // Without its host, which toLocalFile() would keep as a network path.
    QUrl here = url;
    here.setHost(QString());
    return here.toLocalFile();
}

DroppedPath droppedPathOf(const QUrl& url)
{
    const std::optional<QString> path = localPathOf(url);
    if (!path)
        return { {}, whyNoLocalPath(url) };
    // A link that leads nowhere is as missing as no file at all.
    if (!QFileInfo::exists(*path))
        return { {}, QCoreApplication::translate("Drop", "not found") };
    return { *path, {} };
}

} // namespace tarvolin
