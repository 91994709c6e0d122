#include "cmdline/start_folder.h"

#include "cmdline/command_split.h"
#include "cmdline/emulator_forms.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvolin {

namespace {

// The FS-UAE keys whose value is a file or a folder.
bool isPathKey(const QString& key)
{
    static const QRegularExpression pathKeys(QStringLiteral(
        "^(floppy_drive_\\d+|floppy_image_\\d+|kickstart_file|hard_drive_\\d+|cdrom_drive_\\d+)$"));
    return pathKeys.match(key).hasMatch();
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

QString startFolderFor(const QString& commandLine)
{
    QString error;
    const QStringList words = splitCommandLine(commandLine, &error).mid(1);
    if (!error.isEmpty())
        return {}; // a line that cannot start names nothing the emulator would read
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        QString named;
        if (word.startsWith(u"--")) {
            if (word.contains(u'=') && isPathKey(optionKey(word)))
                named = word.section(u'=', 1);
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
