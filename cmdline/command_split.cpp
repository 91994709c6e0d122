#include "cmdline/command_split.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <glib.h>
#endif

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

QString checkRunnable(const QString& path, const QString& program)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The program \"%1\" does not exist.").arg(program);
    if (info.isDir())
        return QStringLiteral("\"%1\" is a folder, not a program.").arg(program);
    if (!info.isExecutable())
        return QStringLiteral("The program \"%1\" may not be run (it is not executable).")
            .arg(program);
    return {};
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

#ifndef Q_OS_WIN

// GLib says only that a quote is left open, not where. This walks the line by the same rules
// as its split, keeping nothing, to the quote that never closes, or the backslash that ends
// the line; -1 when there is none.
qsizetype openQuoteAt(const QString& line)
{
    const qsizetype size = line.size();
    bool atWordStart = true;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = line.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n') {
            atWordStart = true;
            ++i;
            continue;
        }
        if (c == u'#' && atWordStart) { // a comment, to the end of its line
            i = line.indexOf(u'\n', i);
            if (i < 0)
                return -1;
            continue;
        }
        atWordStart = false;
        if (c == u'\\') {
            if (i + 1 == size)
                return i;
            i += 2;
        } else if (c == u'\'') {
            const qsizetype close = line.indexOf(u'\'', i + 1);
            if (close < 0)
                return i;
            i = close + 1;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            while (j < size && line.at(j) != u'"')
                j += line.at(j) == u'\\' ? 2 : 1;
            if (j >= size)
                return i;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return -1;
}

QString unsplittableMessage(const QString& line, const QString& glibMessage)
{
    const QString intro = QStringLiteral("The command line cannot be split into words: ");
    const qsizetype at = line.contains(QChar(0)) ? line.indexOf(QChar(0)) : openQuoteAt(line);
    if (at < 0)
        return intro + glibMessage;
    constexpr qsizetype kShown = 40;
    QString from = line.mid(at, kShown);
    if (line.size() - at > kShown)
        from += QChar(0x2026);
    // Counted in characters as the user sees them, not in UTF-16 units.
    const QString where = QString::number(QStringView(line).left(at).toUcs4().size() + 1);
    switch (line.at(at).unicode()) {
    case u'"':
        return intro
            + QStringLiteral("the double quote (\") at character %1 is never closed (from there: "
                             "%2). Close it, or write \\\" for a double quote inside a word.")
                  .arg(where, from);
    case u'\'':
        return intro
            + QStringLiteral("the single quote (') at character %1 is never closed (from there: "
                             "%2). Close it, or write \\' for a single quote inside a word.")
                  .arg(where, from);
    case u'\\':
        return intro
            + QStringLiteral("it ends in a backslash (\\) at character %1, which has nothing to "
                             "escape. Take it away, or write \\\\ for a backslash itself.")
                  .arg(where);
    default:
        return intro
            + QStringLiteral("it holds a NUL character at character %1, which no program can "
                             "receive.")
                  .arg(where);
    }
}

#endif

} // namespace

QStringList splitCommandLine(const QString& commandLine, QString* error)
{
    if (error)
        error->clear();
#ifdef Q_OS_WIN
    return QProcess::splitCommand(commandLine);
#else
    // GLib reads a C string, which a NUL would end early: the rest of the line would be lost.
    if (commandLine.contains(QChar(0))) {
        if (error)
            *error = unsplittableMessage(commandLine, {});
        return {};
    }
    const QByteArray bytes = commandLine.toUtf8();
    int count = 0;
    char** words = nullptr;
    GError* failure = nullptr;
    if (!g_shell_parse_argv(bytes.constData(), &count, &words, &failure)) {
        // A line of blanks (or a comment alone) is no fault of splitting: it has no words.
        const bool empty = g_error_matches(failure, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING);
        if (error && !empty)
            *error = unsplittableMessage(commandLine, QString::fromUtf8(failure->message));
        g_error_free(failure);
        // The words before an open quote, such as the program of a line being typed.
        const qsizetype open = empty ? -1 : openQuoteAt(commandLine);
        return open > 0 ? splitCommandLine(commandLine.left(open)) : QStringList();
    }
    QStringList result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(QString::fromUtf8(words[i]));
    g_strfreev(words);
    return result;
#endif
}

ResolvedCommand resolveCommandLine(const QString& commandLine, const QString& programFolder)
{
    ResolvedCommand result;
    QStringList words = splitCommandLine(commandLine, &result.error);
    if (!result.error.isEmpty())
        return result;
    if (words.isEmpty() || words.front().isEmpty()) {
        result.error = QStringLiteral("The command line is empty: it names no program to start.");
        return result;
    }
    result.program = words.takeFirst();
    result.arguments = words;

    if (hasFolder(result.program)) {
        result.error = checkRunnable(result.program, result.program);
        if (result.error.isEmpty())
            result.executable = QFileInfo(result.program).absoluteFilePath();
        return result;
    }

    // An empty list of folders would make findExecutable search all of PATH.
    QString found;
    if (QDir::isAbsolutePath(programFolder))
        found = QStandardPaths::findExecutable(result.program, { programFolder });
    const QStringList searchPath = absoluteSearchPath();
    if (found.isEmpty() && !searchPath.isEmpty())
        found = QStandardPaths::findExecutable(result.program, searchPath);
    if (found.isEmpty()) {
        const QString besideUs = QDir(programFolder).filePath(result.program);
        if (QFileInfo::exists(besideUs)) {
            result.error = checkRunnable(besideUs, result.program);
        } else {
            result.error = QStringLiteral("The program \"%1\" was found neither in %2 nor on the "
                                          "search path (PATH).")
                               .arg(result.program, QDir::toNativeSeparators(programFolder));
        }
        return result;
    }
    result.executable = QDir::toNativeSeparators(found);
    return result;
}

} // namespace tarvolin
