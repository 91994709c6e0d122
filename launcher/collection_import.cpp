#include "launcher/collection_import.h"

#include "cmdline/dropped_items.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/game_disks.h"
#include "cmdline/natural_order.h"
#include "launcher/disk_set.h"
#include "launcher/list_commands.h"
#include "store/config_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace tarvolin {

namespace {

// Folders below a dropped one deeper than this are not looked into: a collection is a few
// levels deep, and a drop of a home folder must not walk the whole disk.
constexpr int kCollectionDepth = 8;

const QLatin1String kFsUaeSuffix(".fs-uae");

#ifdef Q_OS_UNIX
// The names in folder whose bytes are no UTF-8, decoded with U+FFFD for the user. Qt's listing
// passes over them without a word, as it finds no file by the decoded name.
QStringList namesNotUtf8(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue; // hidden, as the walk passes over them
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(name);
        if (utf8.hasError())
            names.append(decoded);
    }
    ::closedir(dir);
    return names;
}
#endif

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

// A path as one argument of the start's split, always in double quotes as FS-UAE users write
// it; a path that needs no quoting has nothing in it the quotes would change.
QString quotedPath(const QString& path)
{
    const QString quoted = quoteArgument(path);
    return quoted.startsWith(u'"') ? quoted : u'"' + quoted + u'"';
}

// One folder's images of one title as games: one an edition, named with its tags.
void addGames(QList<CollectionGame>& games, const QString& name, const QStringList& disks)
{
    for (const GameEdition& edition : gameEditions(disks))
        games.append({ edition.tags.isEmpty() ? name : name + u' ' + edition.tags, edition.disks });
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
        const DroppedPath dropped = droppedPathOf(url);
        if (dropped.path.isEmpty()) {
            m_finds.leftOut.append(url.toDisplayString() + QStringLiteral(": ") + dropped.refused);
            continue;
        }
        const QFileInfo info(QDir::cleanPath(dropped.path));
        const QString shownAs = info.fileName().isEmpty() ? QDir::toNativeSeparators(info.filePath())
                                                         : info.fileName();
        // A link dropped by the user is what they meant; only links met on the walk stay out.
        take(QFileInfo(info.absoluteFilePath()), shownAs, false, 0);
    }
}

CollectionWalk::~CollectionWalk() = default;

void CollectionWalk::take(const QFileInfo& entry, const QString& shownAs, bool metOnWalk, int depth)
{
    const QString path = entry.filePath();
    const QString name = fileNameOf(path);
    if (metOnWalk && entry.isSymLink() && !entry.exists()) {
        m_finds.leftOut.append(
            shownAs + QCoreApplication::translate("CollectionWalk", ": a link that leads nowhere"));
        return;
    }
    if (entry.isDir()) {
        if (metOnWalk && entry.isSymLink())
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
    if (!entry.isFile()) {
        m_finds.leftOut.append(shownAs
            + QCoreApplication::translate(
                "CollectionWalk", ": no plain file (a pipe, a device or a socket)"));
        return;
    }
    if (isFloppyImage(name))
        m_finds.images.append(path);
    else if (isFsUaeConfig(name))
        m_finds.fsUaeFiles.append(path);
    else
        m_finds.leftOut.append(shownAs
            + QCoreApplication::translate(
                "CollectionImport", ": no disk image or FS-UAE configuration"));
}

bool CollectionWalk::step(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is read every few entries: a look at it costs more than a name.
    constexpr int kEntriesBetweenLooks = 64;
    int entries = 0;
    while (!done()) {
        if (!m_listing) {
            m_current = m_folders.takeLast();
            ++m_foldersSeen;
            if (!QDir(m_current.path).isReadable()) {
                m_finds.leftOut.append(
                    QCoreApplication::translate("CollectionWalk", "%1%2: could not be read")
                        .arg(m_current.shownAs, QString(QDir::separator())));
                continue;
            }
            // Hidden files are a file manager's or a system's, not the collection's; System
            // brings the pipes, devices and links to nothing, to be named as left out.
            m_listing = std::make_unique<QDirIterator>(
                m_current.path, QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
#ifdef Q_OS_UNIX
            for (const QString& name : namesNotUtf8(m_current.path)) {
                m_finds.leftOut.append(m_current.shownAs + u'/' + name
                    + QCoreApplication::translate("CollectionWalk",
                        ": its name is not valid UTF-8, which a command line cannot hold"));
            }
#endif
        }
        while (m_listing->hasNext()) {
            m_listing->next();
            const QFileInfo entry = m_listing->fileInfo();
            take(entry, m_current.shownAs + QDir::separator() + entry.fileName(), true, m_current.depth + 1);
            if (++entries % kEntriesBetweenLooks == 0 && clock.elapsed() >= budgetMs)
                return true;
        }
        m_listing.reset();
        if (clock.elapsed() >= budgetMs)
            break;
    }
    return !done();
}

QList<CollectionGame> groupGames(QStringList imagePaths)
{
    // Games of the same name come in the order of their paths, whatever order the walk met
    // them in.
    std::sort(imagePaths.begin(), imagePaths.end());
    QHash<QString, qsizetype> groupOf;
    QList<QStringList> groups;
    QStringList names;
    for (const QString& path : imagePaths) {
        const QString fileName = fileNameOf(path);
        const QString folder = folderOf(path);
        const QString title = gameTitle(fileName);
        const QString key = folder + u'\n' + title.toCaseFolded();
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, groups.size());
            groups.append(QStringList());
            names.append(title);
        }
        groups[*found].append(path);
    }
    QList<CollectionGame> games;
    games.reserve(groups.size());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QStringList& disks = groups.at(g);
        QString name;
        if (names.at(g).isEmpty()) {
            // "Disk1.adf", "Disk2.adf": the folder is what says which game they are.
            name = fileNameOf(folderOf(disks.front()));
            if (name.isEmpty())
                name = diskSetName({ fileNameOf(disks.front()) });
        } else {
            QStringList fileNames;
            for (const QString& disk : disks)
                fileNames.append(fileNameOf(disk));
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
            result.leftOut.append(fileNameOf(disk)
                + QCoreApplication::translate(
                    "CollectionImport", ": more disks than the drives take"));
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
