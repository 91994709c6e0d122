// The launcher's start of a configuration, and what it keeps of itself between runs: the game
// started last and where its windows stood.

#include "app/bounded_answer.h"
#include "app/dialogs.h"
#include "app/process_start.h"
#include "cmdline/named_files.h"
#include "editor/editor_window.h"
#include "launcher/launcher_window.h"
#include "launcher/start_messages.h"
#include "launcher/window_place.h"

#include <QEventLoopLocker>
#include <QPointer>

namespace tarvolin {

void LauncherWindow::cmdRun_Click()
{
    // The configuration the user picked, wherever another launcher's save has put it.
    const int index = pickedNow();
    if (index == -1)
        return;
    const Config config = configs().at(index);
    // The emulator would start on a grey screen that names the missing file; better to say so
    // here, where the line can be mended. The files may lie on a disk that does not answer: the
    // launcher waits for them a while, and not at all where the list already saw it so.
    constexpr int kFilesMs = 1000;
    const std::optional<QList<NamedFile>> missing
        = m_session.model().filesOf(index) == LineFiles::NotAnswering
        ? std::nullopt
        : answerWithin<QList<NamedFile>>(
            kFilesMs, [line = config.cmdLine] { return missingFiles(line); });
    if (!missing) {
        m_services.dialogs.error(this, tr(kTitle), notAnsweringMessage(config.name));
        return;
    }
    if (!missing->isEmpty()) {
        m_services.dialogs.error(this, tr(kTitle), missingFilesMessage(config.name, *missing));
        return;
    }
    const StartOutcome outcome = m_services.starter.start(config.cmdLine, kMinimizedFocus);
    if (!outcome.started) {
        m_services.dialogs.error(this, tr(kTitle),
            outcome.error + tr("\n\nCommand line of \"%1\":\n%2").arg(config.name, config.cmdLine));
        return;
    }
    m_state.lastStarted = config;
    // Closing the last window would end the program before the watch below could hold it open.
    const QEventLoopLocker keepRunning;
    close();
    // A program that fails at once brings the launcher back on its configuration, to mend it.
    m_services.starter.watch([self = QPointer(this), index, config](const EarlyEnd& end) {
        if (!self || !end.failed())
            return;
        self->m_services.dialogs.error(
            nullptr, failedStartTitle(), failedStartMessage(config.name, config.cmdLine, end));
        self->show();
        self->activateWindow();
        self->lstConfigs->setListIndex(self->shownRow(index));
        self->lstConfigs->setFocus();
    });
}

Config LauncherWindow::edit(const Config& config)
{
    EditorWindow editor(config, m_services, this);
    if (m_stateStore && m_state.editor)
        putWindowAt(editor, *m_state.editor);
    editor.exec();
    m_state.editor = placeOf(editor);
    return editor.config();
}

void LauncherWindow::restoreState()
{
    if (!m_stateStore)
        return;
    m_state = m_stateStore->load();
    if (m_state.launcher)
        putWindowAt(*this, *m_state.launcher);
    // Nothing is selected, as ever, but the game started last is the row one click or the
    // first key takes; gone from the list, it is forgotten.
    const int last = m_state.lastStarted ? findConfig(configs(), *m_state.lastStarted, 0) : -1;
    if (last >= 0)
        lstConfigs->offerRow(m_filter.shownRow(last));
    else
        m_state.lastStarted.reset();
}

void LauncherWindow::keepState()
{
    if (!m_stateStore)
        return;
    m_state.launcher = placeOf(*this);
    m_stateStore->save(m_state);
}

} // namespace tarvolin
