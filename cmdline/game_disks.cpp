#include "cmdline/game_disks.h"

#include "cmdline/emulator_forms.h"
#include "cmdline/natural_order.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace tarvolin {

namespace {

bool isSeparator(QChar c)
{
    return c.isSpace() || c == u'_' || c == u'-' || c == u'.' || c == u',';
}

QString trimSeparators(QString text)
{
    while (!text.isEmpty() && isSeparator(text.back()))
        text.chop(1);
    while (!text.isEmpty() && isSeparator(text.front()))
        text.remove(0, 1);
    return text;
}

// A disk word and its number or letter: "Disk 1", "Disk1of3", "Disc B".
const QString kDiskWord
    = QStringLiteral("(?<![a-z])(?:disk|disc)[\\s_.-]*(?:\\d+(?:\\s*of\\s*\\d+)?|[a-z])(?![a-z])");

// numberToo: a number joined by "-" or "_" to a word at the end ("Game-1", but not "F-16") is a
// marker too, where nothing else in the name marks the disk.
QString withoutDiskMarker(const QString& text, bool numberToo)
{
    static const QRegularExpression word(
        QStringLiteral("[\\s_.,-]*") + kDiskWord + u'$', QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression wordOrNumber(
        QStringLiteral("(?:[\\s_.,-]*") + kDiskWord + QStringLiteral("|(?<=\\w\\w)[-_]\\d{1,2})$"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.remove(numberToo ? wordOrNumber : word);
    return result;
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

// A name without the separators and the bracketed groups at its end, each group put in
// groups (when given) in the order written.
QString withoutTrailingGroups(QString text, QStringList* groups)
{
    QStringList found;
    for (;;) {
        text = trimSeparators(text);
        if (text.isEmpty())
            break;
        const QChar last = text.back();
        const QChar open = last == u')' ? u'(' : last == u']' ? u'[' : QChar();
        qsizetype cut = -1;
        if (!open.isNull()) {
            cut = text.lastIndexOf(open);
        } else {
            const qsizetype round = text.lastIndexOf(u'(');
            const qsizetype square = text.lastIndexOf(u'[');
            const qsizetype opened = std::max(round, square);
            const QChar close = opened == round ? u')' : u']';
            if (opened >= 0 && text.indexOf(close, opened) < 0)
                cut = opened;
        }
        if (cut < 0)
            break;
        found.prepend(text.mid(cut));
        text.truncate(cut);
    }
    if (groups)
        *groups = found + *groups;
    return text;
}

// A group that names a disk of a game rather than an edition: "(Disk 2 of 3)", "(Side B)".
bool isDiskMarkerGroup(const QString& group)
{
    // Most groups are no marker, which their first letter tells without the expression.
    const QChar first = group.size() > 1 ? group.at(1).toLower() : QChar();
    if (first != u'd' && first != u's')
        return false;
    static const QRegularExpression marker(
        QStringLiteral("^\\((?:side[\\s_.-]*(?:\\d+|[a-z])|") + kDiskWord + QStringLiteral(")\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    return marker.match(group).hasMatch();
}

} // namespace

QString withoutTrailingBrackets(QString text)
{
    return withoutTrailingGroups(std::move(text), nullptr);
}

namespace {

// The title of a name without its extension and, where groups is given, its edition flags.
QString titleOf(const QString& name, QStringList* flags)
{
    // "Apache-1 (Disk 1 of 2)" is disk 1 of the game Apache-1, not disk 1 of Apache.
    static const QRegularExpression diskWord(kDiskWord, QRegularExpression::CaseInsensitiveOption);
    const bool markedOtherwise = name.contains(diskWord);
    // The groups at the end, and those before a disk marker that follows them ("Game (1991)
    // Disk 1").
    QStringList groups;
    QStringList* kept = flags ? &groups : nullptr;
    QString title = withoutTrailingGroups(name, kept);
    title = withoutTrailingGroups(withoutDiskMarker(title, !markedOtherwise), kept);
    for (const QString& group : std::as_const(groups)) {
        if (group.startsWith(u'(') && group.endsWith(u')') && !isDiskMarkerGroup(group))
            flags->append(group);
    }
    return title;
}

} // namespace

QString cleanTitle(const QString& name)
{
    return titleOf(name, nullptr);
}

QString gameTitle(const QString& fileName)
{
    return cleanTitle(withoutExtension(fileName));
}

QString DiskName::key() const
{
    return (title + u'\n' + flags.join(QString())).toCaseFolded();
}

DiskName diskName(const QString& fileName)
{
    DiskName result;
    result.title = titleOf(withoutExtension(fileName), &result.flags);
    return result;
}

QString gameKey(const QString& fileName)
{
    return diskName(fileName).key();
}

QList<GameEdition> gameEditions(const QStringList& diskPaths)
{
    QList<Tagged> tagged;
    QHash<QString, int> timesSeen;
    for (const QString& path : diskPaths) {
        tagged.append(splitTags(withoutExtension(fileNameOf(path))));
        ++timesSeen[tagged.back().untagged];
    }
    QStringList variants; // the tags of the disks that come more than once, folded, as met
    QStringList shownTags;
    for (const Tagged& disk : tagged) {
        const QString key = disk.tags.toCaseFolded();
        if (timesSeen.value(disk.untagged) > 1 && !variants.contains(key)) {
            variants.append(key);
            shownTags.append(disk.tags);
        }
    }
    if (variants.isEmpty())
        return { { QString(), inDiskOrder(diskPaths) } };
    QList<GameEdition> editions;
    for (qsizetype v = 0; v < variants.size(); ++v) {
        QStringList paths;
        for (qsizetype d = 0; d < diskPaths.size(); ++d) {
            const bool once = timesSeen.value(tagged.at(d).untagged) == 1;
            if (once || tagged.at(d).tags.toCaseFolded() == variants.at(v))
                paths.append(diskPaths.at(d));
        }
        editions.append({ shownTags.at(v), inDiskOrder(paths) });
    }
    return editions;
}

QStringList ownDiskSet(const QString& diskFileName, const QStringList& folderFileNames)
{
    if (!isFloppyImage(diskFileName))
        return { diskFileName };
    const QString key = gameKey(diskFileName);
    // In the order a collection's walk sorts them, which decides the order of the editions.
    QStringList names = folderFileNames;
    std::sort(names.begin(), names.end());
    QStringList disks;
    for (const QString& name : names) {
        if (isFloppyImage(name) && gameKey(name) == key)
            disks.append(name);
    }
    for (const GameEdition& edition : gameEditions(disks)) {
        if (edition.disks.contains(diskFileName))
            return edition.disks;
    }
    return { diskFileName };
}

} // namespace tarvolin
