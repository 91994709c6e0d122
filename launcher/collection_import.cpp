#include "launcher/collection_import.h"

#include "cmdline/dropped_items.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/natural_order.h"
#include "launcher/disk_set.h"
#include "launcher/list_commands.h"
#include "store/config_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace tarvolin {

namespace {

// Folders below a dropped one deeper than this are not looked into: a collection is a few
// levels deep, and a drop of a home folder must not walk the whole disk.
constexpr int kCollectionDepth = 8;

const QLatin1String kFsUaeSuffix(".fs-uae");

bool isFsUaeConfig(const QString& fileName)
{
    return fileName.size() > kFsUaeSuffix.size()
        && fileName.endsWith(kFsUaeSuffix, Qt::CaseInsensitive);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.left(slash) : QStringLiteral("/");
}

// A name without its square-bracketed tags, folded for comparing, and the tags as written:
// "Game (Disk 1 of 2)[cr Skid Row][t +2]" gives "game (disk 1 of 2)" and
// "[cr Skid Row][t +2]". A bracket left open is part of the name.
struct Tagged {
    QString untagged;
    QString tags;
};

Tagged splitTags(const QString& base)
{
    Tagged result;
    qsizetype at = 0;
    while (at < base.size()) {
        const qsizetype open = base.indexOf(u'[', at);
        const qsizetype close = open < 0 ? -1 : base.indexOf(u']', open);
        if (close < 0) {
            result.untagged += QStringView(base).mid(at);
            break;
        }
        result.untagged += QStringView(base).mid(at, open - at);
        result.tags += QStringView(base).mid(open, close - open + 1);
        at = close + 1;
    }
    result.untagged = result.untagged.simplified().toCaseFolded();
    return result;
}

// A path as one argument of the start's split, always in double quotes as FS-UAE users write
// it; a path that needs no quoting has nothing in it the quotes would change.
QString quotedPath(const QString& path)
{
    const QString quoted = quoteArgument(path);
    return quoted.startsWith(u'"') ? quoted : u'"' + quoted + u'"';
}

struct Disk {
    QString path;
    Tagged tagged;
};

// One folder's images of one title as games: one, or one a set of tags where a disk comes
// more than once.
void addGames(QList<CollectionGame>& games, const QString& name, const QList<Disk>& disks)
{
    QHash<QString, int> timesSeen;
    for (const Disk& disk : disks)
        ++timesSeen[disk.tagged.untagged];
    QStringList variants; // the tags of the disks that come more than once, folded, as met
    QStringList shownTags;
    for (const Disk& disk : disks) {
        const QString key = disk.tagged.tags.toCaseFolded();
        if (timesSeen.value(disk.tagged.untagged) > 1 && !variants.contains(key)) {
            variants.append(key);
            shownTags.append(disk.tagged.tags);
        }
    }
    if (variants.isEmpty()) {
        QStringList paths;
        for (const Disk& disk : disks)
            paths.append(disk.path);
        games.append({ name, inDiskOrder(paths) });
        return;
    }
    for (qsizetype v = 0; v < variants.size(); ++v) {
        QStringList paths;
        for (const Disk& disk : disks) {
            const bool once = timesSeen.value(disk.tagged.untagged) == 1;
            if (once || disk.tagged.tags.toCaseFolded() == variants.at(v))
                paths.append(disk.path);
        }
        const QString tags = shownTags.at(v);
        games.append({ tags.isEmpty() ? name : name + u' ' + tags, inDiskOrder(paths) });
    }
}

} // namespace

bool isCollectionDrop(const QList<QUrl>& urls)
{
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) {
        const std::optional<QString> path = localPathOf(url);
        if (!path)
            return false;
        const QFileInfo info(*path);
        return info.isDir() || isFsUaeConfig(info.fileName());
    });
}

CollectionWalk::CollectionWalk(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        const std::optional<QString> path = localPathOf(url);
        if (!path) {
            m_finds.leftOut.append(url.toDisplayString() + QStringLiteral(": not a local file"));
            continue;
        }
        const QFileInfo info(QDir::cleanPath(*path));
        const QString shownAs = info.fileName().isEmpty()
            ? QDir::toNativeSeparators(info.filePath())
            : info.fileName();
        if (!info.exists()) {
            m_finds.leftOut.append(shownAs + QStringLiteral(": not found"));
            continue;
        }
        // A link dropped by the user is what they meant; only links met on the walk stay out.
        take(info.absoluteFilePath(), shownAs, info.isDir(), false, 0);
    }
}

void CollectionWalk::take(
    const QString& path, const QString& shownAs, bool isDir, bool isLink, int depth)
{
    if (isDir) {
        if (isLink)
            m_finds.leftOut.append(QCoreApplication::translate(
                "CollectionWalk", "%1%2: a link to a folder, not followed")
                                       .arg(shownAs, QString(QDir::separator())));
        else if (depth > kCollectionDepth)
            m_finds.leftOut.append(
                QCoreApplication::translate("CollectionWalk", "%1%2: more than %3 folders deep")
                    .arg(shownAs, QString(QDir::separator()), QString::number(kCollectionDepth)));
        else
            m_folders.append({ path, shownAs, depth });
        return;
    }
    const QString name = fileNameOf(path);
    if (isFloppyImage(name))
        m_finds.images.append(path);
    else if (isFsUaeConfig(name))
        m_finds.fsUaeFiles.append(path);
    else
        m_finds.leftOut.append(shownAs + QStringLiteral(": no disk image or FS-UAE configuration"));
}

bool CollectionWalk::step(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_folders.isEmpty()) {
        const Folder folder = m_folders.takeLast();
        ++m_foldersSeen;
        const QDir dir(folder.path);
        if (!dir.isReadable()) {
            m_finds.leftOut.append(
                QCoreApplication::translate("CollectionWalk", "%1%2: could not be read")
                    .arg(folder.shownAs, QString(QDir::separator())));
        } else {
            // Hidden files are a file manager's or a system's, not the collection's.
            const QFileInfoList entries
                = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
            for (const QFileInfo& entry : entries) {
                // Shown in the platform's separators, as the user's file manager shows them.
                take(entry.filePath(), folder.shownAs + QDir::separator() + entry.fileName(),
                    entry.isDir(), entry.isSymLink(), folder.depth + 1);
            }
        }
        if (clock.elapsed() >= budgetMs)
            break;
    }
    return !m_folders.isEmpty();
}

QList<CollectionGame> groupGames(QStringList imagePaths)
{
    // Games of the same name come in the order of their paths, whatever order the walk met
    // them in.
    std::sort(imagePaths.begin(), imagePaths.end());
    QHash<QString, qsizetype> groupOf;
    QList<QList<Disk>> groups;
    QStringList names;
    for (const QString& path : imagePaths) {
        const QString fileName = fileNameOf(path);
        const QString folder = folderOf(path);
        const QString title = gameTitle(fileName);
        const QString key = folder + u'\n' + title.toCaseFolded();
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, groups.size());
            groups.append(QList<Disk>());
            names.append(title);
        }
        groups[*found].append({ path, splitTags(withoutExtension(fileName)) });
    }
    QList<CollectionGame> games;
    games.reserve(groups.size());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QList<Disk>& disks = groups.at(g);
        QString name;
        if (names.at(g).isEmpty()) {
            // "Disk1.adf", "Disk2.adf": the folder is what says which game they are.
            name = fileNameOf(folderOf(disks.front().path));
            if (name.isEmpty())
                name = diskSetName({ fileNameOf(disks.front().path) });
        } else {
            QStringList fileNames;
            for (const Disk& disk : disks)
                fileNames.append(fileNameOf(disk.path));
            name = diskSetName(fileNames);
        }
        addGames(games, name, disks);
    }
    sortByName(games);
    return games;
}

CollectionImport importCollection(const CollectionFinds& finds, const QString& program,
    const QString& programFolder, const QSet<QString>& listedLines, QChar separator)
{
    CollectionImport result;
    result.leftOut = finds.leftOut;
    QList<Config> lines;
    const int capacity = diskSetCapacity(emulatorForm(program));
    for (const CollectionGame& game : groupGames(finds.images)) {
        for (const QString& disk : game.disks.mid(capacity))
            result.leftOut.append(
                fileNameOf(disk) + QStringLiteral(": more disks than the drives take"));
        lines.append({ game.name, diskSetLine(program, game.disks, programFolder, separator) });
    }
    for (const QString& path : finds.fsUaeFiles) {
        const QString fileName = fileNameOf(path);
        lines.append({ fileName.chopped(kFsUaeSuffix.size()),
            QStringLiteral("fs-uae ") + quotedPath(QDir::toNativeSeparators(path)) });
    }
    sortByName(lines);
    QSet<QString> added;
    for (Config& line : lines) {
        if (listedLines.contains(line.cmdLine)) {
            ++result.alreadyListed;
            continue;
        }
        if (added.contains(line.cmdLine))
            continue;
        added.insert(line.cmdLine);
        result.configs.append(std::move(line));
    }
    return result;
}

} // namespace tarvolin
