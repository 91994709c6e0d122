#pragma once

#include "app/process_start.h"
#include "cmdline/command_split.h"
#include "cmdline/named_files.h"

#include <QString>

namespace tarvolin {

// What txtConfig's tooltip tells about a command line: the program as it will be found ("not
// found" and the reason otherwise), then each argument on a line of its own, exactly as the
// program will receive it. A line that names no program (empty, or a quote left open) shows
// only why. On an fs-uae line each argument that fs-uae will ignore is followed by
// "[fs-uae ignores it: " and why, "]". Plain text.
QString startPreview(const ResolvedCommand& command);

// The same as rich text for a tooltip, so that a "<b>" in a command line shows as typed, with the
// files it names that are missing (missingFiles) after it; empty for an empty line.
QString startPreviewTooltip(const QString& commandLine, const QString& programFolder);

// Each missing file on a line of its own, after the option that names it:
// "--floppy_drive_0: /games/Arkanoid.adf".
QString missingFilesList(const QList<NamedFile>& missing);

// Why the configuration name was not started: the files its line names that are missing.
QString missingFilesMessage(const QString& name, const QList<NamedFile>& missing);

// Why the configuration name was not started: a disk its line names does not answer.
QString notAnsweringMessage(const QString& name);

// "with exit status 1", "by signal 11 (Segmentation fault)".
QString describeEnd(const EarlyEnd& end);

// The caption of that message.
QString failedStartTitle();

// The message after a started configuration ended at once with a failure.
QString failedStartMessage(const QString& name, const QString& commandLine, const EarlyEnd& end);

} // namespace tarvolin
