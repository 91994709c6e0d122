#include "launcher/disk_set.h"

#include "cmdline/command_split.h"
#include "cmdline/dropped_items.h"
#include "store/config_store.h"

#include <QFileInfo>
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

// "Game (1991)(Publisher)[cr]" to "Game"; also a group left open at the end, as a shared part
// may end inside one.
QString withoutTrailingBrackets(QString text)
{
    for (;;) {
        text = trimSeparators(text);
        if (text.isEmpty())
            return text;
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
            return text;
        text.truncate(cut);
    }
}

QString withoutDiskMarker(const QString& text)
{
    // "Disk 1", "Disk1of3", "- Disc B" at the end, or a number joined by "-" or "_" to a word
    // ("Game-1", but not "F-16").
    static const QRegularExpression marker(
        QStringLiteral(
            "(?:[\\s_.,-]*(?<![a-z])(?:disk|disc)[\\s_.-]*(?:\\d+(?:\\s*of\\s*\\d+)?|[a-z])"
            "|(?<=\\w\\w)[-_]\\d{1,2})$"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.remove(marker);
    return result;
}

QString cleanTitle(const QString& base)
{
    QString title = withoutTrailingBrackets(base);
    title = withoutDiskMarker(title);
    return withoutTrailingBrackets(title);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// A cut between two letters or two digits splits a word or a number.
bool splitsWord(QChar before, QChar after)
{
    return isWordChar(before) && isWordChar(after) && before.isDigit() == after.isDigit();
}

} // namespace

QString gameTitle(const QString& fileName)
{
    return cleanTitle(withoutExtension(fileName));
}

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
    const QList<QUrl>& urls, const QString& program, const QString& programFolder, QChar separator)
{
    DiskSetDrop drop;
    QStringList disks;
    for (const QUrl& url : urls) {
        const std::optional<QString> path = localPathOf(url);
        if (!path) {
            drop.refused.append(url.toDisplayString());
            continue;
        }
        const QFileInfo info(QDir::cleanPath(*path));
        if (!info.isDir() && isFloppyImage(info.fileName()))
            disks.append(QDir::toNativeSeparators(info.absoluteFilePath()));
        else
            drop.refused.append(info.fileName().isEmpty()
                    ? QDir::toNativeSeparators(info.absoluteFilePath())
                    : info.fileName());
    }
    if (disks.isEmpty())
        return drop;
    disks = inDiskOrder(disks);
    const int capacity = diskSetCapacity(emulatorForm(program));
    QStringList names;
    for (const QString& disk : disks.mid(0, capacity))
        names.append(fileNameOf(disk));
    for (const QString& disk : disks.mid(capacity))
        drop.leftOut.append(fileNameOf(disk));
    drop.config.cmdLine = diskSetLine(program, disks, programFolder, separator);
    drop.disks = disks.mid(0, capacity);
    drop.config.name = diskSetName(names);
    return drop;
}

} // namespace tarvolin
