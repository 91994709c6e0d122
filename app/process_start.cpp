#include "app/process_start.h"

#include "app/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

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

QString lastStartLogPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return cache + QStringLiteral("/Tarvolin/last-start.log");
}

QStringList lastLinesOf(const QString& path, int count)
{
    // Enough for the lines shown, however much a program wrote before it ended.
    constexpr qint64 kTail = 64 * 1024;
    constexpr qsizetype kLongestLine = 300;
    QFile file(path);
    if (count <= 0 || !file.open(QIODevice::ReadOnly))
        return {};
    const qint64 start = std::max<qint64>(0, file.size() - kTail);
    file.seek(start);
    QByteArray tail = file.readAll();
    if (start > 0)
        tail = tail.mid(tail.indexOf('\n') + 1); // a line cut at its start is not shown
    QStringList lines = QString::fromLocal8Bit(tail).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line's end
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() > kLongestLine)
            line = line.left(kLongestLine) + QChar(0x2026);
    }
    return lines;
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

NativeProcessStarter::NativeProcessStarter(const QString& programFolder, int watchMs)
    : m_programFolder(programFolder)
    , m_watchMs(watchMs)
{
}

StartOutcome NativeProcessStarter::start(const QString& commandLine, int windowState)
{
    const ResolvedCommand command = resolveCommandLine(commandLine, m_programFolder);
    if (command.executable.isEmpty())
        return { false, command.error };

    QString reason;
    const QString log = lastStartLogPath();
    if (!log.isEmpty())
        QDir().mkpath(QFileInfo(log).path());
    bool logged = false;
#ifdef Q_OS_WIN
    releaseChild(m_child); // a start that was never watched
    m_child = spawnChild(command.executable, command.arguments, windowState == kMinimizedFocus, log,
        &reason, &logged);
    const qint64 pid = m_child.pid;
#else
    Q_UNUSED(windowState); // X11 and Wayland let no starter ask for a minimized first window
    const qint64 pid = spawnChild(command.executable, command.arguments, log, &reason, &logged);
    m_pid = pid;
#endif
    m_logFile = logged ? log : QString();
    if (pid == 0) {
        return { false,
            QStringLiteral("The program \"%1\" could not be started: %2")
                .arg(command.program, reason) };
    }
    return { true, {}, pid };
}

void NativeProcessStarter::watch(WatchDone done)
{
    auto withLog = [done = std::move(done), log = m_logFile](EarlyEnd end) {
        if (end.failed() && !log.isEmpty()) {
            end.logFile = QDir::toNativeSeparators(log);
            end.lastLines = lastLinesOf(log, kLastLinesShown);
        }
        done(end);
    };
#ifdef Q_OS_WIN
    if (m_child.process) {
        watchChild(std::exchange(m_child, {}), m_watchMs, std::move(withLog));
        return;
    }
#else
    if (const qint64 pid = std::exchange(m_pid, 0)) {
        watchChild(pid, m_watchMs, std::move(withLog));
        return;
    }
#endif
    withLog({});
}

NativeProcessStarter::~NativeProcessStarter()
{
#ifdef Q_OS_WIN
    releaseChild(m_child);
#endif
}

} // namespace tarvolin
