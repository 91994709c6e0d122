#include "launcher/collection_import.h"

#include "cmdline/command_split.h"
#include "cmdline/dropped_items.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/game_disks.h"
#include "cmdline/named_files.h"
#include "cmdline/natural_order.h"
#include "launcher/disk_set.h"
#include "launcher/list_commands.h"
#include "launcher/zip_listing.h"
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

bool endsWith(const QString& fileName, QLatin1String suffix)
{
    return fileName.size() > suffix.size() && fileName.endsWith(suffix, Qt::CaseInsensitive);
}

bool isKickstart(const QString& fileName)
{
    return endsWith(fileName, QLatin1String(".rom"))
        || fileName.contains(QLatin1String("kickstart"), Qt::CaseInsensitive);
}

// Why a zip is no disk, or empty when it holds exactly one disk image.
QString whyNoZippedDisk(const QString& path)
{
    const std::optional<QStringList> names = zipFileNames(path);
    if (!names)
        return QCoreApplication::translate("CollectionWalk", ": could not be read as a zip");
    const qsizetype images = std::count_if(names->begin(), names->end(),
        [](const QString& name) { return isFloppyImage(fileNameOf(name)); });
    if (images == 0)
        return QCoreApplication::translate("CollectionWalk", ": a zip that holds no disk image");
    if (images > 1)
        return QCoreApplication::translate(
            "CollectionWalk", ": a zip of %1 disk images; only a zip of one is taken as a disk")
            .arg(images);
    return {};
}

// A folder's subfolder that makes it boot: an "s" holding a startup-sequence, in any letter
// case as the Amiga reads names.
bool holdsStartupSequence(const QFileInfo& folder)
{
    if (folder.fileName().compare(QLatin1String("s"), Qt::CaseInsensitive) != 0)
        return false;
    QDir s(folder.filePath());
    s.setNameFilters({ QStringLiteral("startup-sequence") });
    s.setFilter(QDir::Files | QDir::System | QDir::Hidden);
    return !s.entryList().isEmpty();
}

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

// A configuration's name as the folder fs-uae keeps its saves in: what a folder's name cannot
// hold (a separator, ":", a control character) becomes "-", a name too long for a file system's
// 255 bytes is cut, the blanks and dots a Windows folder cannot end in go, and a name already
// in taken (letter case aside, as on Windows) gets a number.
QString stateFolderName(const QString& name, QSet<QString>& taken)
{
    // At most 3 bytes a character in UTF-8, with room for the number.
    constexpr qsizetype kLongest = 75;
    QString folder = name;
    for (QChar& c : folder) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    if (folder.size() > kLongest)
        folder.truncate(folder.at(kLongest - 1).isHighSurrogate() ? kLongest - 1 : kLongest);
    while (!folder.isEmpty() && (folder.back() == u'.' || folder.back().isSpace()))
        folder.chop(1);
    folder = folder.trimmed();
    if (folder.isEmpty())
        folder = QStringLiteral("Game");
    QString unique = folder;
    for (int n = 2; taken.contains(unique.toCaseFolded()); ++n)
        unique = folder + QStringLiteral(" (%1)").arg(n);
    taken.insert(unique.toCaseFolded());
    return unique;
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
        const QString name = info.fileName();
        return info.isDir() || isFsUaeConfig(name) || endsWith(name, QLatin1String(".hdf"))
            || endsWith(name, QLatin1String(".zip"));
    });
}

CollectionWalk::CollectionWalk(const QList<QUrl>& urls)
{
    Listed dropped;
    for (const QUrl& url : urls) {
        const DroppedPath path = droppedPathOf(url);
        if (path.path.isEmpty()) {
            dropped.finds.leftOut.append(
                url.toDisplayString() + QStringLiteral(": ") + path.refused);
            continue;
        }
        const QFileInfo info(QDir::cleanPath(path.path));
        const QString shownAs = info.fileName().isEmpty()
            ? QDir::toNativeSeparators(info.filePath())
            : info.fileName();
        // A link dropped by the user is what they meant; only links met on the walk stay out.
        take(QFileInfo(info.absoluteFilePath()), shownAs, false, 0, dropped);
    }
    keep(std::move(dropped), nullptr);
}

CollectionWalk::~CollectionWalk() = default;

void CollectionWalk::take(
    const QFileInfo& entry, const QString& shownAs, bool metOnWalk, int depth, Listed& into) const
{
    const QString path = entry.filePath();
    const QString name = fileNameOf(path);
    QStringList& leftOut = into.finds.leftOut;
    if (metOnWalk && entry.isSymLink() && !entry.exists()) {
        leftOut.append(
            shownAs + QCoreApplication::translate("CollectionWalk", ": a link that leads nowhere"));
        return;
    }
    if (entry.isDir()) {
        if (metOnWalk && entry.isSymLink()) {
            leftOut.append(QCoreApplication::translate(
                "CollectionWalk", "%1%2: a link to a folder, not followed")
                               .arg(shownAs, QString(QDir::separator())));
        } else if (depth > kCollectionDepth) {
            leftOut.append(
                QCoreApplication::translate("CollectionWalk", "%1%2: more than %3 folders deep")
                    .arg(shownAs, QString(QDir::separator()), QString::number(kCollectionDepth)));
        } else {
            if (metOnWalk && holdsStartupSequence(entry))
                into.boots = true;
            into.folders.append({ path, shownAs, depth });
        }
        return;
    }
    if (!entry.isFile()) {
        leftOut.append(shownAs
            + QCoreApplication::translate(
                "CollectionWalk", ": no plain file (a pipe, a device or a socket)"));
        return;
    }
    if (isFloppyImage(name)) {
        into.finds.images.append(path);
    } else if (isFsUaeConfig(name)) {
        into.finds.fsUaeFiles.append(path);
    } else if (endsWith(name, QLatin1String(".hdf"))) {
        into.finds.hardDrives.append(path);
    } else if (endsWith(name, QLatin1String(".zip"))) {
        const QString why = whyNoZippedDisk(path);
        if (why.isEmpty())
            into.finds.images.append(path);
        else
            leftOut.append(shownAs + why);
    } else if (metOnWalk && endsWith(name, QLatin1String(".slave"))) {
        into.whdload = true;
    } else if (isKickstart(name)) {
        leftOut.append(shownAs
            + QCoreApplication::translate(
                "CollectionWalk", ": Kickstart ROM: set it with ROM in the editor"));
    } else {
        leftOut.append(shownAs
            + QCoreApplication::translate(
                "CollectionImport", ": no disk image or FS-UAE configuration"));
    }
}

void CollectionWalk::keep(Listed&& listed, const Folder* folder)
{
    if (folder && listed.boots) {
        m_finds.hardDrives.append(folder->path);
        return;
    }
    if (folder && listed.whdload) {
        m_finds.leftOut.append(folder->shownAs + QDir::separator()
            + QCoreApplication::translate(
                "CollectionWalk", ": WHDLoad game (needs a WHDLoad boot volume)"));
        return;
    }
    m_finds.images += listed.finds.images;
    m_finds.hardDrives += listed.finds.hardDrives;
    m_finds.fsUaeFiles += listed.finds.fsUaeFiles;
    m_finds.leftOut += listed.finds.leftOut;
    m_folders += listed.folders;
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
            m_listed = Listed();
#ifdef Q_OS_UNIX
            for (const QString& name : namesNotUtf8(m_current.path)) {
                m_listed.finds.leftOut.append(m_current.shownAs + u'/' + name
                    + QCoreApplication::translate("CollectionWalk",
                        ": its name is not valid UTF-8, which a command line cannot hold"));
            }
#endif
        }
        while (m_listing->hasNext()) {
            m_listing->next();
            const QFileInfo entry = m_listing->fileInfo();
            take(entry, m_current.shownAs + QDir::separator() + entry.fileName(), true,
                m_current.depth + 1, m_listed);
            if (++entries % kEntriesBetweenLooks == 0 && clock.elapsed() >= budgetMs)
                return true;
        }
        m_listing.reset();
        keep(std::move(m_listed), &m_current);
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
    QStringList titles;
    QList<QStringList> flags; // each group's edition flags, as written in its first disk
    for (const QString& path : imagePaths) {
        DiskName disk = diskName(fileNameOf(path));
        const QString key = folderOf(path) + u'\n' + disk.key();
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, groups.size());
            groups.append(QStringList());
            titles.append(std::move(disk.title));
            flags.append(std::move(disk.flags));
        }
        groups[*found].append(path);
    }
    QStringList names;
    QHash<QString, QList<qsizetype>> editionsOf; // the groups of each name, folded
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QStringList& disks = groups.at(g);
        QString name;
        if (titles.at(g).isEmpty()) {
            // "Disk1.adf", "Disk2.adf": the folder is what says which game they are.
            name = fileNameOf(folderOf(disks.front()));
            if (name.isEmpty())
                name = diskSetName({ fileNameOf(disks.front()) });
        } else {
            // The disks' titles differ in letter case at most: the first one's is the game's.
            name = titles.at(g);
        }
        names.append(name);
        editionsOf[name.toCaseFolded()].append(g);
    }
    QList<CollectionGame> games;
    games.reserve(groups.size());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QString name = names.at(g);
        const QList<qsizetype>& editions = editionsOf.value(name.toCaseFolded());
        if (editions.size() > 1) {
            // The flags every edition of the title has say nothing about this one.
            QString told;
            for (const QString& flag : flags.at(g)) {
                const bool shared = std::all_of(editions.begin(), editions.end(),
                    [&](qsizetype e) { return flags.at(e).contains(flag, Qt::CaseInsensitive); });
                if (!shared)
                    told += flag;
            }
            if (!told.isEmpty())
                name += u' ' + told;
        }
        addGames(games, name, groups.at(g));
    }
    sortByName(games);
    return games;
}

namespace {

// fileSetKey() of the paths a line names.
QString fileSetKeyOf(QStringList paths)
{
    for (QString& path : paths) {
        path = QDir::cleanPath(QDir::fromNativeSeparators(path));
#ifdef Q_OS_WIN
        path = path.toCaseFolded(); // one file, however its name's letters are written
#endif
    }
    paths.sort();
    paths.removeDuplicates();
    return paths.join(u'\n');
}

} // namespace

QString fileSetKey(const QString& cmdLine)
{
    QStringList arguments = splitCommandLine(cmdLine);
    if (arguments.isEmpty())
        return {};
    arguments.removeFirst();
    QStringList paths;
    for (const NamedFile& file : namedFiles(arguments, emulatorForm(cmdLine))) {
        // A Kickstart or a CD added to a game's line leaves it the same game.
        if (file.option.contains(QLatin1String("kickstart"), Qt::CaseInsensitive)
            || file.option.contains(QLatin1String("cdrom"), Qt::CaseInsensitive)
            || file.option == QLatin1String("-r"))
            continue;
        paths.append(file.path);
    }
    return fileSetKeyOf(std::move(paths));
}

CollectionImport importCollection(const CollectionFinds& finds, const QString& program,
    const QString& programFolder, const QStringList& listedLines, QChar separator)
{
    CollectionImport result;
    result.leftOut = finds.leftOut;
    QSet<QString> listedFileSets;
    for (const QString& line : listedLines) {
        if (QString files = fileSetKey(line); !files.isEmpty())
            listedFileSets.insert(std::move(files));
        result.comparedLines.insert(line);
    }
    struct Made {
        QString name;
        QString cmdLine;
        bool ownSaves; // a line whose saves the import keeps apart
        QString files; // its fileSetKey()
    };
    QList<Made> lines;
    const EmulatorForm form = emulatorForm(program + u' ');
    const bool fsUae = form == EmulatorForm::FsUae;
    const int capacity = diskSetCapacity(form);
    for (const CollectionGame& game : groupGames(finds.images)) {
        for (const QString& disk : game.disks.mid(capacity))
            result.leftOut.append(fileNameOf(disk)
                + QCoreApplication::translate(
                    "CollectionImport", ": more disks than the drives take"));
        // The line's key from the paths it is written with, which reading the line back would
        // give too.
        const QStringList paths = diskSetPaths(game.disks, form, programFolder, separator);
        lines.append({ game.name, program + u' ' + diskSetArguments(paths, form), fsUae,
            fileSetKeyOf(paths) });
    }
    for (const QString& path : finds.hardDrives) {
        const QFileInfo info(path);
        const QString native = QDir::toNativeSeparators(path);
        const bool image = !info.isDir();
        const QString name = image ? diskSetName({ info.fileName() }) : info.fileName();
        QString line = program + u' ';
        if (fsUae) {
            line += hardFileFragment(line, native);
        } else if (image) {
            result.leftOut.append(native
                + QCoreApplication::translate(
                    "CollectionImport", ": a hard-disk image, which only an fs-uae line mounts"));
            continue;
        } else {
            // The volume's name is the folder's, without what would end it early.
            QString volume = info.fileName();
            volume.remove(u':');
            line += QStringLiteral("-m ") + quoteArgument(volume + u':' + native) + u' ';
        }
        lines.append({ name, line, fsUae, fileSetKey(line) });
    }
    for (const QString& path : finds.fsUaeFiles) {
        const QString fileName = fileNameOf(path);
        const QString line = QStringLiteral("fs-uae ") + quotedPath(QDir::toNativeSeparators(path));
        lines.append({ fileName.chopped(kFsUaeSuffix.size()), line, false, fileSetKey(line) });
    }
    sortByName(lines);
    QSet<QString> added;
    QSet<QString> stateFolders;
    for (Made& line : lines) {
        const QString& files = line.files;
        if (listedFileSets.contains(files)) {
            ++result.alreadyListed;
            continue;
        }
        if (added.contains(files))
            continue;
        added.insert(files);
        if (line.ownSaves) {
            line.cmdLine += QStringLiteral("--state_dir_name=")
                + quoteArgument(stateFolderName(line.name, stateFolders)) + u' ';
        }
        result.configs.append({ line.name, line.cmdLine });
        result.fileSets.append(files);
    }
    return result;
}

} // namespace tarvolin
