/*
 * Builds the text that the editor's file and folder buttons add to a command line, and the caret
 * position that goes with it. insertFile and insertPath each make a fragment, quoted where needed,
 * and hand it to appendToCmdline. Fragments end in a space, so the next one starts a new word.
 */
#include "file_insertion.h"

#include "option_palette.h"

#include <QtGlobal>
#include <algorithm>

namespace tarvolin {

using namespace Qt::StringLiterals;

namespace {

// The characters on which QProcess::splitCommand splits or which it consumes.
bool needsQuoting(const QString& argument)
{
    return std::any_of(
        argument.cbegin(), argument.cend(), [](QChar c) { return c.isSpace() || c == u'"'; });
}

} // namespace

// Folders are compared as plain text, so one folder spelt two ways still gets its full prefix.
QString folderPrefix(const QString& fileListFolder, const QString& programFolder, QChar separator)
{
    if (fileListFolder == programFolder)
        return {};
    // Only a root ends in the separator already; adding one would double it after "D:".
    if (fileListFolder.isEmpty() || fileListFolder.endsWith(separator))
        return fileListFolder;
    return fileListFolder + separator;
}

QString quoteArgument(const QString& argument)
{
    // An empty argument comes back empty, without quotes.
    if (!needsQuoting(argument))
        return argument;
    QString inner = argument;
    inner.replace(u'"', u"\"\"\""_s);
    return u'"' + inner + u'"';
}

QString addFileFragment(int cmdAddFileIndex, const QString& prefix, const QString& fileName)
{
    Q_ASSERT(cmdAddFileIndex >= 0 && cmdAddFileIndex < kAddFileButtonCount);
    QString option;
    // 0 to 3 give "-0 " to "-3 ", 4 gives "-r "; a higher index leaves the option empty and the
    // file stands alone.
    if (cmdAddFileIndex <= 3)
        option = u'-' + QString::number(cmdAddFileIndex) + u' ';
    else if (cmdAddFileIndex == 4)
        option = u"-r "_s;
    return option + quoteArgument(prefix + fileName) + u' ';
}

QString addPathFragment(const QString& folder)
{
    return u"-m "_s + quoteArgument(u':' + folder) + u' ';
}

CmdlineInsertion insertFile(const QString& cmdline, int cmdAddFileIndex,
    const QString& fileListFolder, const QString& fileName, const QString& programFolder,
    QChar separator)
{
    const QString prefix = folderPrefix(fileListFolder, programFolder, separator);
    const QString text
        = appendToCmdline(cmdline, addFileFragment(cmdAddFileIndex, prefix, fileName));
    return { text, text.size() };
}

CmdlineInsertion insertPath(const QString& cmdline, const QString& folder)
{
    const QString fragment = addPathFragment(folder);
    const QString text = appendToCmdline(cmdline, fragment);
    // Just before the ":", which is right after the opening quote when there is one.
    const qsizetype colon = fragment.indexOf(u':');
    // The first ":" is the one addPathFragment wrote, even for "C:\x": offset 3 unquoted, 4 after
    // a quote.
    return { text, std::min(cmdline.size() + colon, text.size()) };
}

} // namespace tarvolin
