/*
 * Finds the files and folders that a command line gives the emulator to read, and tells which of
 * them are absent. missingFiles() splits the line, takes the form from its first word and hands
 * the remaining words to namedFiles(), which picks the reader for that form. Each path found is
 * then put to a callback that says whether it is there, so the search itself does not touch the
 * disk.
 */
#include "cmdline/named_files.h"

#include "cmdline/command_split.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvolin {

namespace {

// The FS-UAE keys whose value is a file or a folder to read.
bool isFileKey(const QString& key)
{
    // The anchors make the whole key match, so a longer key that merely contains one of these
    // names is not taken for a file.
    static const QRegularExpression fileKeys(
        QStringLiteral("^(floppy_drive_\\d+|floppy_image_\\d+|hard_drive_\\d+|cdrom_drive_\\d+"
                       "|kickstart_file|kickstart_ext_file)$"));
    return fileKeys.match(key).hasMatch();
}

QList<NamedFile> fsUaeFiles(const QStringList& arguments)
{
    QList<NamedFile> files;
    for (const QString& word : arguments) {
        if (!word.startsWith(u"--")) {
            if (word.endsWith(QLatin1String(".fs-uae"), Qt::CaseInsensitive))
                files.append({ QString(), word });
            continue;
        }
        // Only the first "=" parts key from value: --floppy_drive_0=a=b.adf gives the path
        // a=b.adf.
        const qsizetype equals = word.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = optionKey(word);
        const QString value = word.mid(equals + 1);
        if (!isFileKey(key) || value.isEmpty())
            continue;
        if (key == u"kickstart_file" && value.compare(u"internal", Qt::CaseInsensitive) == 0)
            continue;
        files.append({ word.left(equals), value });
    }
    return files;
}

QList<NamedFile> classicFiles(const QStringList& arguments)
{
    static const QStringList fileOptions { QStringLiteral("-0"), QStringLiteral("-1"),
        QStringLiteral("-2"), QStringLiteral("-3"), QStringLiteral("-r") };
    QList<NamedFile> files;
    // The bound keeps a next word to read, so an option that ends the line names nothing.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        if (!option.startsWith(u'-'))
            continue;
        // A classic option takes the next word as its value, unless that is an option too.
        const QString& value = arguments.at(i + 1);
        // Moving on by one word only lets the next word be read as an option itself: in "-0 -r
        // kick.rom" the -0 names nothing and -r still names kick.rom.
        if (value.startsWith(u'-'))
            continue;
        ++i;
        // For -m only the first colon ends the volume name, so DH0:C:\Games gives C:\Games.
        if (fileOptions.contains(option))
            files.append({ option, value });
        else if (option == u"-m" && value.contains(u':') && !value.section(u':', 1).isEmpty())
            files.append({ option, value.section(u':', 1) }); // VOLUME:FOLDER
    }
    return files;
}

} // namespace

QList<NamedFile> namedFiles(const QStringList& arguments, EmulatorForm form)
{
    return form == EmulatorForm::FsUae ? fsUaeFiles(arguments) : classicFiles(arguments);
}

QList<NamedFile> missingFiles(const QString& commandLine)
{
    // exists() is true for folders too, which hard_drive_N and -m can name.
    return missingFiles(commandLine, [](const QString& path) { return QFileInfo::exists(path); });
}

QList<NamedFile> missingFiles(
    const QString& commandLine, const std::function<bool(const QString&)>& there)
{
    QString error;
    const QStringList words = splitCommandLine(commandLine, &error);
    // The empty line has to leave here as well, since front() below needs a word.
    if (!error.isEmpty() || words.isEmpty())
        return {};
    const EmulatorForm form = programForm(words.front());
    QList<NamedFile> missing;
    for (const NamedFile& file : namedFiles(words.mid(1), form)) {
        if (form == EmulatorForm::FsUae && QDir::isRelativePath(file.path))
            continue;
        if (!there(file.path))
            missing.append(file);
    }
    return missing;
}

} // namespace tarvolin
