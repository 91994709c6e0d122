/*
 * Builds the texts a user reads about starting a configuration: a preview of how its command line
 * will be run, the reasons it was not started, and the report of a program that ended early. The
 * functions keep no state between calls. Most work on results handed to them, but the preview
 * looks up bare paths on the disk, and the tooltip resolves the line and asks for missing files
 * itself. The longer texts are put together from the shorter ones.
 */
#include "launcher/start_messages.h"

#include "cmdline/emulator_forms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

namespace tarvolin {

QString startPreview(const ResolvedCommand& command)
{
    // A line that names no program (empty, or not to be split into words) has only the reason.
    if (command.program.isEmpty())
        return command.error;
    QString text = QCoreApplication::translate("StartMessages", "Program: ");
    if (command.executable.isEmpty())
        text += QCoreApplication::translate("StartMessages", "not found\n") + command.error;
    else
        text += command.executable;
    // Argument pieces carry their newline in front, so nothing has to be trimmed after the last
    // one.
    if (command.arguments.isEmpty())
        text += QCoreApplication::translate("StartMessages", "\nNo arguments");
    // fs-uae passes over what it does not take without a word; the preview is where to see it.
    // Bare paths are looked at as the started program will, from the current folder it
    // inherits.
    const QStringList ignored = programForm(command.program) == EmulatorForm::FsUae
        ? fsUaeIgnoredArguments(
            command.arguments, [](const QString& path) { return QFileInfo(path).isFile(); })
        : QStringList();
    for (qsizetype i = 0; i < command.arguments.size(); ++i) {
        text += QCoreApplication::translate("StartMessages", "\nArgument %1: ").arg(i + 1)
            + command.arguments.at(i);
        // ignored runs parallel to the arguments, an empty entry marking one without a note. value
        // gives an empty string past the list's end, so the empty list of any other program adds
        // no notes.
        if (!ignored.value(i).isEmpty())
            text += QStringLiteral("   [") + ignored.at(i) + u']';
    }
    return text;
}

QString startPreviewTooltip(const QString& commandLine, const QString& programFolder)
{
    if (commandLine.isEmpty())
        return {};
    // pre-wrap keeps runs of spaces inside an argument visible and still wraps a long one.
    QString text = startPreview(resolveCommandLine(commandLine, programFolder));
    if (const QList<NamedFile> missing = missingFiles(commandLine); !missing.isEmpty())
        text += QLatin1String("\n\n")
            + QCoreApplication::translate("StartMessages", "Missing, so it will not start:") + u'\n'
            + missingFilesList(missing);
    // Escaping comes before the line breaks are put in: the other way round, the break tags would
    // show as text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style=\"white-space:pre-wrap\">") + html + QLatin1String("</p>");
}

QString missingFilesList(const QList<NamedFile>& missing)
{
    QStringList lines;
    for (const NamedFile& file : missing) {
        const QString option = file.option.isEmpty()
            ? QCoreApplication::translate("StartMessages", "configuration file")
            : file.option;
        lines << option + QLatin1String(": ") + file.path;
    }
    return lines.join(u'\n');
}

QString missingFilesMessage(const QString& name, const QList<NamedFile>& missing)
{
    const QString what = missing.size() == 1
        ? QCoreApplication::translate("StartMessages",
            "\"%1\" was not started: a file its command line names cannot be found.")
              .arg(name)
        : QCoreApplication::translate("StartMessages",
            "\"%1\" was not started: %2 files its command line names cannot be found.")
              .arg(name)
              .arg(missing.size());
    return what + QLatin1String("\n\n") + missingFilesList(missing) + QLatin1String("\n\n")
        + QCoreApplication::translate(
            "StartMessages", "Put the files back, or mend the command line with Edit.");
}

QString notAnsweringMessage(const QString& name)
{
    return QCoreApplication::translate("StartMessages",
        "\"%1\" was not started: a disk its command line names does not answer.\n\n"
        "Its server or program may be gone. Try again once it answers, or mend the command "
        "line with Edit.")
        .arg(name);
}

QString describeEnd(const EarlyEnd& end)
{
    if (!end.bySignal)
        return QCoreApplication::translate("StartMessages", "with exit status %1").arg(end.status);
    QString text = QCoreApplication::translate("StartMessages", "by signal %1").arg(end.status);
#ifdef Q_OS_UNIX
    // strsignal gives its text in the locale's encoding, in a buffer a later call may overwrite,
    // so it is copied into a QString at once.
    if (const char* name = ::strsignal(end.status))
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(name));
#endif
    return text;
}

QString failedStartTitle()
{
    return QCoreApplication::translate("StartMessages", "Tarvolin - start failed");
}

QString failedStartMessage(const QString& name, const QString& commandLine, const EarlyEnd& end)
{
    // One arg call with four values fills all the places in a single pass, so a %1 inside the name
    // or command line stays as typed. The seconds come from an integer division: 2500 ms would
    // read as 2.
    QString text
        = QCoreApplication::translate("StartMessages",
            "The configuration \"%1\" was started, but its program ended "
            "within %2 seconds, %3.\n\nCommand line:\n%4")
              .arg(name, QString::number(kStartWatchMs / 1000), describeEnd(end), commandLine);
    // A refused log is told first, and an empty file name then adds nothing; past both checks
    // logFile is set, as the two endings below need.
    if (!end.logRefused.isEmpty()) {
        return text
            + QCoreApplication::translate("StartLog", "\n\nIts output was not kept: %1.")
                  .arg(end.logRefused);
    }
    if (end.logFile.isEmpty())
        return text;
    if (end.lastLines.isEmpty())
        return text
            + QCoreApplication::translate("StartMessages", "\n\nIt wrote nothing to %1.")
                  .arg(end.logFile);
    // arg is called on the last piece alone, so percent signs in the program's output are left as
    // they are.
    return text + QCoreApplication::translate("StartMessages", "\n\nThe last lines it wrote:\n")
        + end.lastLines.join(u'\n')
        + QCoreApplication::translate("StartMessages", "\n\nAll of its output is in %1.")
              .arg(end.logFile);
}

} // namespace tarvolin
