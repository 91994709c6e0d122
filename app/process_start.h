#pragma once

#include <QString>
#include <QStringList>

namespace tarvolin {

// The window state a launch asks for: minimized, with the focus.
inline constexpr int kMinimizedFocus = 2;

// A command line taken apart the way it will be started.
struct ResolvedCommand {
    QString program; // as written in the command line
    QStringList arguments;
    QString executable; // full path of what will run; empty when nothing can be started
    QString error; // why nothing can be started; empty when executable is set
};

// Splits the line without a shell (double quotes group words; ";", "|", "$" and "*" stay
// literal) and finds the program: a name without a folder in programFolder first, then on
// PATH, never in the current folder; a name with a folder as written.
ResolvedCommand resolveCommandLine(const QString& commandLine, const QString& programFolder);

struct StartOutcome {
    bool started = false;
    QString error; // for the user: names the program and the reason
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts the line as a new process without waiting for it.
    virtual StartOutcome start(const QString& commandLine, int windowState) = 0;
};

class QProcessStarter final : public ProcessStarter {
public:
    explicit QProcessStarter(const QString& programFolder);
    StartOutcome start(const QString& commandLine, int windowState) override;

private:
    QString m_programFolder;
};

} // namespace tarvolin
