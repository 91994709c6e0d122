#include "store/stored_launcher_state.h"

#include "store/platform_store.h"

#include <QMap>

namespace tarvolin {

namespace {

const QString kLastName = QStringLiteral("lastStartedName");
const QString kLastCmdLine = QStringLiteral("lastStartedCmdLine");
const QString kLauncherPlace = QStringLiteral("launcherWindow");
const QString kEditorPlace = QStringLiteral("editorWindow");

} // namespace

StoredLauncherState::StoredLauncherState(PlatformStore& store)
    : m_store(store)
{
}

LauncherState StoredLauncherState::load()
{
    QMap<QString, QString> values;
    if (!m_store.readState(values))
        return {};
    LauncherState state;
    // A name without its line, or a place that is none, is a value of no use: it is left out.
    if (values.contains(kLastName) && values.contains(kLastCmdLine))
        state.lastStarted = Config { values.value(kLastName), values.value(kLastCmdLine) };
    state.launcher = placeFromText(values.value(kLauncherPlace));
    state.editor = placeFromText(values.value(kEditorPlace));
    return state;
}

void StoredLauncherState::save(const LauncherState& state)
{
    QMap<QString, QString> values;
    if (state.lastStarted) {
        values.insert(kLastName, state.lastStarted->name);
        values.insert(kLastCmdLine, state.lastStarted->cmdLine);
    }
    if (state.launcher)
        values.insert(kLauncherPlace, placeText(*state.launcher));
    if (state.editor)
        values.insert(kEditorPlace, placeText(*state.editor));
    // A convenience: where it cannot be written it is lost, and no configuration with it.
    m_store.writeState(values, nullptr);
}

} // namespace tarvolin
