#include "cmdline/start_folder.h"

#include "cmdline/command_split.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvolin {

namespace {

// The FS-UAE keys whose value is a file or a folder; "-" and "_" are alike in its keys.
bool isPathKey(QString key)
{
    static const QRegularExpression pathKeys(QStringLiteral(
        "^(floppy_drive_\\d+|floppy_image_\\d+|kickstart_file|hard_drive_\\d+|cdrom_drive_\\d+)$"));
    return pathKeys.match(key.replace(u'-', u'_')).hasMatch();
}

// The place a named path stands for: a folder is itself, a file its folder.
QString folderOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

} // namespace

QString startFolderFor(const QString& commandLine, const QString& programFolder)
{
    const QStringList words = resolveCommandLine(commandLine, programFolder).arguments;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        QString named;
        if (word.startsWith(u"--")) {
            const qsizetype equals = word.indexOf(u'=');
            if (equals > 2 && isPathKey(word.mid(2, equals - 2)))
                named = word.mid(equals + 1);
        } else if (word.startsWith(u'-')) {
            // A classic option takes the next word as its value, unless that is an option too.
            if (i + 1 >= words.size() || words.at(i + 1).startsWith(u'-'))
                continue;
            const QString& value = words.at(++i);
            static const QStringList fileOptions { QStringLiteral("-0"), QStringLiteral("-1"),
                QStringLiteral("-2"), QStringLiteral("-3"), QStringLiteral("-r") };
            if (fileOptions.contains(word))
                named = value;
            else if (word == u"-m" && value.contains(u':'))
                named = value.section(u':', 1); // VOLUME:folder
        } else {
            named = word; // a disk image or a configuration file, as FS-UAE takes them
        }
        if (const QString folder = folderOf(named); !folder.isEmpty())
            return folder;
    }
    return {};
}

} // namespace tarvolin
