/*
 * Runs each change to the configuration list as a command on an undo stack and saves after every
 * step. An edit goes through change(), whose push makes the stack signal a new index; stepped()
 * answers that signal, and undo and redo reach it the same way. It then saves and emits the row to
 * select. When a catch-up or a merged save brings in another list, the model is replaced and the
 * history dropped, as its commands were made for the old rows.
 */
#include "launcher/launcher_session.h"

#include "store/config_store.h"

#include <QSignalBlocker>

namespace tarvolin {

LauncherSession::LauncherSession(ConfigStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_history, &QUndoStack::indexChanged, this, &LauncherSession::stepped);
}

LauncherSession::~LauncherSession()
{
    // The history ends with the session, and that is no step to save.
    m_history.blockSignals(true);
}

StoreResult LauncherSession::load()
{
    QList<Config> configs;
    const StoreResult loaded = m_store.LoadConfigs(configs);
    if (loaded)
        m_model.setConfigs(configs);
    return loaded;
}

CaughtUp LauncherSession::catchUp(int picked)
{
    QList<Config> configs = m_model.configs();
    const CaughtUp caught = tarvolin::catchUp(m_store, configs, picked);
    if (caught.listChanged)
        listReplaced(configs);
    if (!caught.message.isEmpty())
        emit message(caught.message);
    return caught;
}

CaughtUp LauncherSession::pick(int row)
{
    const CaughtUp caught = catchUp(row);
    if (caught.listChanged) {
        m_pickedAtReload = caught.selected;
        m_reloadedByPick.start();
    }
    return caught;
}

// Answers once: the pick is forgotten even when the interval has passed. A negative row, unlike
// nullopt, means that the list was reloaded and the picked configuration is gone.
std::optional<int> LauncherSession::doubleClickPick(int interval)
{
    const bool within = m_reloadedByPick.isValid() && m_reloadedByPick.elapsed() <= interval;
    m_reloadedByPick.invalidate();
    if (!within)
        return std::nullopt;
    return m_pickedAtReload;
}

ListPick LauncherSession::pickAt(int row) const
{
    return row >= 0 && row < m_model.count() ? ListPick { m_model.at(row), row } : ListPick {};
}

bool LauncherSession::append(const QString& text, const QList<Config>& rows, int selected)
{
    const std::optional<ListEdit> add = appended(m_model.configs(), rows);
    if (!add || rows.isEmpty())
        return false;
    change(text, *add, { rows.first(), add->first }, pickAt(selected));
    return true;
}

bool LauncherSession::copy(int index)
{
    const std::optional<ListEdit> add = appended(m_model.configs(), { m_model.at(index) });
    if (!add)
        return false;
    change(tr("Copy"), *add, pickAt(index), pickAt(index));
    return true;
}

void LauncherSession::edit(int index, const Config& config)
{
    change(
        tr("Edit"), replaced(m_model.configs(), index, config), { config, index }, pickAt(index));
}

void LauncherSession::remove(int index)
{
    // The one after it takes its place, or the one before where it was the last.
    const int next = selectionAfterDelete(index, m_model.count() - 1);
    // next counts rows as they stand after the deletion, but the model still holds the deleted
    // row. Of three rows, deleting row 1 gives next 1, read from row 2; deleting row 2 gives next
    // 1, read from row 1.
    const ListPick after = next < 0
        ? ListPick {}
        : ListPick { pickAt(next < index ? next : index + 1).config, next };
    change(tr("Delete"), removed(m_model.configs(), index), after, pickAt(index));
}

void LauncherSession::move(int index, bool up)
{
    const int to = up ? index - 1 : index + 1;
    // The swap is named by its upper row: moving row 3 up and row 2 down both swap at 2.
    change(up ? tr("Move up") : tr("Move down"), swapped(m_model.configs(), std::min(index, to)),
        { m_model.at(index), to }, pickAt(index));
}

void LauncherSession::sortByName(int selected)
{
    const ListPick picked = pickAt(selected);
    const ListEdit sort = sortedByName(m_model.configs());
    const ListPick sorted = picked.place < 0
        ? ListPick {}
        : ListPick { picked.config, findConfig(sort.after, picked.config, picked.place) };
    change(tr("Sort by name"), sort, sorted, picked);
}

void LauncherSession::change(
    const QString& text, const ListEdit& edit, const ListPick& done, const ListPick& undone)
{
    // The push signals before it returns, so stepped() sees this flag and can tell a new change
    // from an undo or redo.
    m_doing = true;
    m_history.push(new ListCommand(m_model, text, edit, done, undone)); // does it, and so saves
    m_doing = false;
}

void LauncherSession::undo()
{
    m_history.undo();
}

void LauncherSession::redo()
{
    m_history.redo();
}

void LauncherSession::stepped(int index)
{
    const bool undone = index < m_index;
    // Set before the save, which may replace the list and reset the index to 0.
    m_index = index;
    // Command 2 lies between indexes 2 and 3, so it is meant both when undoing from 3 to 2 and
    // when doing from 2 to 3.
    const auto* command
        = static_cast<const ListCommand*>(m_history.command(undone ? index : index - 1));
    if (!command)
        return;
    // Taken before the save, which may end the history and the command with it.
    const ListPick pick = undone ? command->undone() : command->done();
    save();
    // Searched for after the save, since a merge may have moved the row.
    emit selected(
        pick.place < 0 ? -1 : findConfig(m_model.configs(), pick.config, pick.place), !m_doing);
}

StoreResult LauncherSession::save()
{
    QList<Config> configs = m_model.configs();
    const StoreResult saved = m_store.SaveConfigs(configs);
    if (saved.merged)
        listReplaced(configs);
    if (!saved.message.isEmpty())
        emit message(saved.message);
    return saved;
}

void LauncherSession::listReplaced(const QList<Config>& configs)
{
    m_model.setConfigs(configs);
    // Quietly: the stack may be running a command, and an index of 0 is no step.
    const QSignalBlocker quiet(m_history);
    m_history.clear();
    // The quiet clear does not reach stepped(), so the index is reset by hand.
    m_index = 0;
}

} // namespace tarvolin
