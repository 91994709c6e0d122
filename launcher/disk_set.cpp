/*
 * Makes one configuration out of files dropped on the launcher. diskSetFromDrop() sorts the URLs
 * into disk images and what it cannot take, puts the images in disk order, cuts them at what the
 * program's form holds, and has the line written and a name found by diskSetName().
 * diskSetProgram() picks the program word from the selected configuration's line or a default.
 */
#include "launcher/disk_set.h"

#include "cmdline/command_split.h"
#include "cmdline/dropped_items.h"
#include "cmdline/game_disks.h"
#include "store/config_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tarvolin {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// A cut between two letters or two digits splits a word or a number.
bool splitsWord(QChar before, QChar after)
{
    // "Quest2" may be cut before the 2, as a letter and a digit differ in isDigit().
    return isWordChar(before) && isWordChar(after) && before.isDigit() == after.isDigit();
}

} // namespace

QString diskSetName(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return keys::defaultName;
    QStringList titles;
    for (const QString& name : fileNames)
        titles.append(gameTitle(name));
    if (fileNames.size() == 1) {
        if (!titles.front().isEmpty())
            return titles.front();
        const QString base = withoutExtension(fileNames.front()).trimmed();
        return base.isEmpty() ? keys::defaultName : base;
    }
    const QString& first = titles.front();
    // Each title can only shorten the shared start: "Red Castle" and "Red Cave" agree on 6
    // characters, and the loop further down goes back to 4, since a cut after 6 or 5 would split a
    // word.
    qsizetype common = first.size();
    for (const QString& title : titles) {
        qsizetype k = 0;
        while (k < common && k < title.size()
            && QChar(first[k]).toCaseFolded() == QChar(title[k]).toCaseFolded())
            ++k;
        common = k;
    }
    // Back to where a word ends in every title.
    while (common > 0) {
        bool whole = true;
        for (const QString& title : titles) {
            if (common < title.size() && splitsWord(title[common - 1], title[common]))
                whole = false;
        }
        if (whole)
            break;
        --common;
    }
    QString shared = first.left(common);
    // True as soon as one title runs on past the cut; where all end there, the shared text is a
    // whole title and stays as it is.
    const bool partOfEvery = std::any_of(
        titles.begin(), titles.end(), [common](const QString& t) { return t.size() > common; });
    if (partOfEvery) {
        // What the disks share may end in their marker word: "Game Disk A", "Game Disk B".
        static const QRegularExpression diskWord(
            QStringLiteral("[\\s_.-]*(?<![a-z])(?:disk|disc)$"),
            QRegularExpression::CaseInsensitiveOption);
        shared = withoutTrailingBrackets(shared);
        shared.remove(diskWord);
        shared = cleanTitle(shared);
    }
    return shared.isEmpty() ? keys::defaultName : shared;
}

QString diskSetProgram(const QString& selectedCmdLine, bool fsUaeFound)
{
    const QStringList words = splitCommandLine(selectedCmdLine);
    if (!words.isEmpty() && !words.front().isEmpty())
        return quoteArgument(words.front());
    return fsUaeFound ? QStringLiteral("fs-uae") : QStringLiteral("uae");
}

DiskSetDrop diskSetFromDrop(
    const QList<QUrl>& urls, const QString& program, const QString& programFolder)
{
    DiskSetDrop drop;
    QStringList disks;
    for (const QUrl& url : urls) {
        const DroppedPath dropped = droppedPathOf(url);
        if (dropped.path.isEmpty()) {
            drop.unusable.append(url.toDisplayString() + QStringLiteral(": ") + dropped.refused);
            continue;
        }
        // cleanPath() drops a trailing slash, which would leave fileName() empty for a folder; a
        // root still has no name and is listed by its path.
        const QFileInfo info(QDir::cleanPath(dropped.path));
        if (!info.isDir() && isFloppyImage(info.fileName()))
            disks.append(QDir::toNativeSeparators(info.absoluteFilePath()));
        else
            drop.refused.append(info.fileName().isEmpty()
                    ? QDir::toNativeSeparators(info.absoluteFilePath())
                    : info.fileName());
    }
    if (disks.isEmpty())
        return drop;
    // Ordered before the cut, so that the last disks are the ones left out: with room for 4, six
    // disks leave out the fifth and sixth, which then have no say in the name.
    disks = inDiskOrder(disks);
    const int capacity = diskSetCapacity(emulatorForm(program));
    QStringList names;
    for (const QString& disk : disks.mid(0, capacity))
        names.append(fileNameOf(disk));
    for (const QString& disk : disks.mid(capacity))
        drop.leftOut.append(fileNameOf(disk));
    drop.config.cmdLine = diskSetLine(program, disks, programFolder);
    drop.disks = disks.mid(0, capacity);
    drop.config.name = diskSetName(names);
    return drop;
}

} // namespace tarvolin
