#include "cmdline/command_split.h"

#include "cmdline/line_words.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvolin {

namespace {

bool hasFolder(const QString& program)
{
#ifdef Q_OS_WIN
    return program.contains(u'/') || program.contains(u'\\') || program.contains(u':');
#else
    return program.contains(u'/');
#endif
}

// A batch file is run by cmd.exe alone, and a start here goes through no shell.
bool isBatchFile(const QFileInfo& info)
{
#ifdef Q_OS_WIN
    const QString suffix = info.suffix();
    return suffix.compare(u"bat", Qt::CaseInsensitive) == 0
        || suffix.compare(u"cmd", Qt::CaseInsensitive) == 0;
#else
    Q_UNUSED(info);
    return false;
#endif
}

QString checkRunnable(const QString& path, const QString& written)
{
    // Named as written, in the separators its platform's users read.
    const QString program = QDir::toNativeSeparators(written);
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("CommandSplit", "The program \"%1\" does not exist.")
            .arg(program);
    if (info.isDir())
        return QCoreApplication::translate("CommandSplit", "\"%1\" is a folder, not a program.")
            .arg(program);
    if (isBatchFile(info))
        return QCoreApplication::translate("CommandSplit",
            "\"%1\" is a batch file, which only a command shell (cmd.exe) runs, and Tarvolin "
            "starts programs without one. Name the program the batch file starts instead.")
            .arg(program);
    if (!info.isExecutable())
        return QCoreApplication::translate(
            "CommandSplit", "The program \"%1\" may not be run (it is not executable).")
            .arg(program);
    return {};
}

// The file a program path names, as CreateProcessW finds it on Windows: a file name without
// an extension is looked for with ".exe", then with ".com", before it is taken as written (where
// a folder or a file of that very name then says why it cannot run). Elsewhere the path itself.
QString programFile(const QString& path)
{
#ifdef Q_OS_WIN
    if (!QFileInfo(path).fileName().contains(u'.')) {
        for (const QString& extension : { QStringLiteral(".exe"), QStringLiteral(".com") }) {
            if (QFileInfo(path + extension).isFile())
                return path + extension;
        }
    }
#endif
    return path;
}

// The first of folders that holds the program as a start finds it. Windows finds a name by
// the same rule as a path; elsewhere it is the file of that name that may be run.
QString findProgram(const QString& program, const QStringList& folders)
{
#ifdef Q_OS_WIN
    for (const QString& folder : folders) {
        const QFileInfo found(programFile(QDir(folder).filePath(program)));
        if (found.isFile() && found.isExecutable())
            return found.absoluteFilePath();
    }
    return {};
#else
    // An empty list of folders would make findExecutable search all of PATH.
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(program, folders);
#endif
}

// The folders of PATH that stand by themselves: an empty or relative entry ("", ".", "bin")
// would be read from the current folder, and no program is looked for there.
QStringList absoluteSearchPath()
{
    QStringList folders;
    const QStringList entries
        = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (QDir::isAbsolutePath(entry))
            folders.append(entry);
    }
    return folders;
}

// Why the line cannot be split, and where: at is the NUL character or what splitLine() found
// left open.
QString unsplittableMessage(const QString& line, qsizetype at)
{
    const QString intro = QCoreApplication::translate(
        "CommandSplit", "The command line cannot be split into words: ");
    constexpr qsizetype kShown = 40;
    QString from = line.mid(at, kShown);
    if (line.size() - at > kShown)
        from += QChar(0x2026);
    // Counted in characters as the user sees them, not in UTF-16 units.
    const QString where = QString::number(QStringView(line).left(at).toUcs4().size() + 1);
    switch (line.at(at).unicode()) {
    case u'"':
        return intro
            + QCoreApplication::translate("CommandSplit",
                "the double quote (\") at character %1 is never closed (from there: "
                "%2). Close it, or write \\\" for a double quote inside a word.")
                  .arg(where, from);
    case u'\'':
        return intro
            + QCoreApplication::translate("CommandSplit",
                "the single quote (') at character %1 is never closed (from there: "
                "%2). Close it, or write \\' for a single quote inside a word.")
                  .arg(where, from);
    case u'\\':
        return intro
            + QCoreApplication::translate("CommandSplit",
                "it ends in a backslash (\\) at character %1, which has nothing to "
                "escape. Take it away, or write \\\\ for a backslash itself.")
                  .arg(where);
    default:
        return intro
            + QCoreApplication::translate("CommandSplit",
                "it holds a NUL character at character %1, which no program can "
                "receive.")
                  .arg(where);
    }
}

} // namespace

QStringList splitCommandLine(const QString& commandLine, QString* error)
{
    if (error)
        error->clear();
#ifndef Q_OS_WIN
    // A program receives each argument as a C string, which a NUL would end early.
    if (const qsizetype nul = commandLine.indexOf(QChar(0)); nul >= 0) {
        if (error)
            *error = unsplittableMessage(commandLine, nul);
        return {};
    }
#endif
    const LineSplit split = splitLine(commandLine);
    if (split.openAt >= 0 && error)
        *error = unsplittableMessage(commandLine, split.openAt);
    // Before an open quote the words stand, such as the program of a line being typed.
    QStringList words;
    for (const LineWord& word : split.words) {
        if (split.openAt < 0 || word.start < split.openAt)
            words.append(word.value);
    }
    return words;
}

QString findOnSearchPath(const QString& program)
{
    return findProgram(program, absoluteSearchPath());
}

ResolvedCommand resolveCommandLine(const QString& commandLine, const QString& programFolder)
{
    ResolvedCommand result;
    QStringList words = splitCommandLine(commandLine, &result.error);
    if (!result.error.isEmpty())
        return result;
    if (words.isEmpty() || words.front().isEmpty()) {
        result.error = QCoreApplication::translate(
            "CommandSplit", "The command line is empty: it names no program to start.");
        return result;
    }
    result.program = words.takeFirst();
    result.arguments = words;

    if (hasFolder(result.program)) {
        const QString path = programFile(result.program);
        result.error = checkRunnable(path, result.program);
        if (result.error.isEmpty())
            result.executable = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        return result;
    }

    QString found;
    if (QDir::isAbsolutePath(programFolder))
        found = findProgram(result.program, { programFolder });
    if (found.isEmpty())
        found = findOnSearchPath(result.program);
    if (found.isEmpty()) {
        const QString besideUs = QDir(programFolder).filePath(result.program);
        if (QFileInfo::exists(besideUs)) {
            result.error = checkRunnable(besideUs, result.program);
        } else {
            result.error = QCoreApplication::translate("CommandSplit",
                "The program \"%1\" was found neither in %2 nor on the search path (PATH).")
                               .arg(result.program, QDir::toNativeSeparators(programFolder));
        }
        return result;
    }
    // A batch file found by its name is refused as one named by its path.
    result.error = checkRunnable(found, result.program);
    if (result.error.isEmpty())
        result.executable = QDir::toNativeSeparators(found);
    return result;
}

} // namespace tarvolin
