#include "cmdline/insert_fragments.h"

#include "cmdline/command_split.h"
#include "cmdline/form_rewrite.h"
#include "cmdline/game_disks.h"
#include "cmdline/line_words.h"
#include "cmdline/option_palette.h"

#include <QFileInfo>
#include <QHash>
#include <QtGlobal>
#include <algorithm>

namespace tarvolin {

using namespace Qt::StringLiterals;

QString folderPrefix(const QString& fileListFolder, const QString& programFolder, QChar separator)
{
    if (fileListFolder == programFolder)
        return {};
    // Only a root ends in the separator already; adding one would double it after "D:".
    if (fileListFolder.isEmpty() || fileListFolder.endsWith(separator))
        return fileListFolder;
    return fileListFolder + separator;
}

QString filePrefix(const QString& fileListFolder, const QString& programFolder, QChar separator)
{
    // On Unix the emulator does not start in Tarvolin's folder, so no folder goes without.
    return folderPrefix(fileListFolder, separator == u'/' ? QString() : programFolder, separator);
}

QString addFileFragment(
    int cmdAddFileIndex, const QString& prefix, const QString& fileName, EmulatorForm form)
{
    Q_ASSERT(cmdAddFileIndex >= 0 && cmdAddFileIndex < kAddFileButtonCount);
    const QString path = prefix + fileName;
    if (cmdAddFileIndex < kFloppyDriveCount)
        return floppyFragment(form, cmdAddFileIndex, path);
    if (cmdAddFileIndex == 4)
        return romFragment(form, path);
    return programFragment(path);
}

namespace {

// The prefix of a program file ("&exe", a double-click on a file): empty also when a start
// would find that very file by its bare name, the first one a lookup on PATH finds, so that
// "/usr/bin/fs-uae" goes in as "fs-uae". A start looks next to the launcher first, so a file
// of that name there keeps the folder in front of one found on PATH.
QString programPrefix(const QString& fileListFolder, const QString& fileName,
    const QString& programFolder, QChar separator)
{
    const QString prefix = folderPrefix(fileListFolder, programFolder, separator);
    if (prefix.isEmpty() || fileName.isEmpty())
        return prefix;
    // Found as a start finds a bare name, and the same file (a folder on PATH may be a link to
    // another, as /bin is to /usr/bin).
    const QString found = resolveCommandLine(quoteArgument(fileName), programFolder).executable;
    const QString canonical = QFileInfo(prefix + fileName).canonicalFilePath();
    if (!found.isEmpty() && !canonical.isEmpty()
        && QFileInfo(found).canonicalFilePath() == canonical)
        return {};
    return prefix;
}

} // namespace

CmdlineInsertion insertFile(const QString& cmdline, int cmdAddFileIndex,
    const QString& fileListFolder, const QString& fileName, const QString& programFolder,
    QChar separator)
{
    // Without a file the buttons would write the folder as if it were one.
    if (fileName.isEmpty())
        return { cmdline, cmdline.size() };
    if (cmdAddFileIndex == 5) {
        const QString program = addFileFragment(cmdAddFileIndex,
            programPrefix(fileListFolder, fileName, programFolder, separator), fileName);
        const QString text = withProgram(cmdline, program);
        const QString followed = inForm(text, emulatorForm(text));
        return { followed, program.size() };
    }
    const EmulatorForm form = emulatorForm(cmdline);
    const QString fragment = addFileFragment(
        cmdAddFileIndex, filePrefix(fileListFolder, programFolder, separator), fileName, form);
    const QString text = form == EmulatorForm::FsUae ? placeOptions(cmdline, fragment)
                                                     : appendToCmdline(cmdline, fragment);
    return { text, text.size() };
}

namespace {

// The disks of the line's swap list by their place in it, as the emulator receives them.
QHash<int, QString> swapList(const QString& cmdline)
{
    QHash<int, QString> images;
    for (const LineWord& word : lineWords(cmdline).mid(1)) {
        const QString key = optionKey(word.value);
        const QLatin1String stem("floppy_image_");
        bool ok = false;
        const int image = key.startsWith(stem) ? key.mid(stem.size()).toInt(&ok) : -1;
        if (ok && image >= 0 && image < kFsUaeSwapListSize && word.value.contains(u'=')
            && !images.contains(image))
            images.insert(image, word.value.section(u'=', 1));
    }
    return images;
}

} // namespace

CmdlineInsertion insertDrive(const QString& cmdline, int cmdAddFileIndex,
    const QString& fileListFolder, const QString& fileName, const QStringList& folderFileNames,
    const QString& programFolder, QChar separator)
{
    Q_ASSERT(cmdAddFileIndex >= 0 && cmdAddFileIndex < kFloppyDriveCount);
    const CmdlineInsertion inserted
        = insertFile(cmdline, cmdAddFileIndex, fileListFolder, fileName, programFolder, separator);
    if (fileName.isEmpty() || emulatorForm(cmdline) != EmulatorForm::FsUae)
        return inserted;
    const QString prefix = filePrefix(fileListFolder, programFolder, separator);
    const QHash<int, QString> images = swapList(cmdline);
    if (std::find(images.cbegin(), images.cend(), prefix + fileName) != images.cend())
        return inserted;
    QString text;
    if (cmdAddFileIndex == 0) {
        // Another game's disks left in the list would be what F12 offers to swap in.
        const QStringList disks = ownDiskSet(fileName, folderFileNames).mid(0, kFsUaeSwapListSize);
        QString fragment = floppyFragment(EmulatorForm::FsUae, 0, prefix + fileName);
        // A disk alone needs no list to be swapped from.
        const int images = disks.size() > 1 ? int(disks.size()) : 0;
        for (int image = 0; image < images; ++image)
            fragment += swapListFragment(image, prefix + disks.at(image));
        QStringList unused;
        for (int image = images; image < kFsUaeSwapListSize; ++image)
            unused.append(u"floppy_image_%1"_s.arg(image));
        text = placeOptions(cmdline, fragment, unused);
    } else {
        int free = 0;
        while (images.contains(free))
            ++free;
        if (images.isEmpty() || free >= kFsUaeSwapListSize)
            return inserted;
        text = placeOptions(inserted.text, swapListFragment(free, prefix + fileName));
    }
    return { text, text.size() };
}

CmdlineInsertion insertPath(const QString& cmdline, const QString& folder)
{
    const PathFragment fragment = pathFragment(emulatorForm(cmdline), cmdline, folder);
    const QString text = appendToCmdline(cmdline, fragment.text);
    const qsizetype start = text.size() - fragment.text.size();
    return { text, std::min(start + fragment.caret, text.size()) };
}

} // namespace tarvolin
