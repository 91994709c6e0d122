#pragma once

#include "launcher/config_list_model.h"
#include "launcher/list_commands.h"
#include "launcher/list_history.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUndoStack>
#include <optional>

namespace tarvolin {

class ConfigStore;
struct StoreResult;

// The launcher's list as it is shared with the store and with other launchers: the model the
// window shows, the history of its commands, their saves, and catching up with what another
// launcher saved. No widget: the window shows what this decides.
class LauncherSession final : public QObject {
    Q_OBJECT

public:
    explicit LauncherSession(ConfigStore& store, QObject* parent = nullptr);
    ~LauncherSession() override;

    ConfigListModel& model() { return m_model; }
    const ConfigListModel& model() const { return m_model; }
    const QUndoStack& history() const { return m_history; }

    // LoadConfigs into the model.
    StoreResult load();
    // Before a command on row picked (-1: none): the list as the store holds it, where another
    // launcher saved since this one last read or wrote it. selected is where the picked
    // configuration stands now, -1 where it is gone or none was picked.
    CaughtUp catchUp(int picked);
    // A click's pick, caught up as catchUp does. Where the list was replaced, the rows moved
    // under the pointer, and a double-click begun by this click acts on what it picked.
    CaughtUp pick(int row);
    // The row a double-click acts on where its first click found the list replaced, at most
    // interval milliseconds before; nothing for any other double-click.
    std::optional<int> doubleClickPick(int interval);

    // The list commands, each on the list as caught up: it is made, put in the history and saved,
    // and what to select then is told by selected(), for its undo and redo too. selected is the
    // row selected before it, to select again once it is undone.
    // Add and the drops: rows appended, the first of them selected. False, changing nothing,
    // where they do not fit.
    bool append(const QString& text, const QList<Config>& rows, int selected);
    // Copy: configuration index appended again, and still selected. False where it does not fit.
    bool copy(int index);
    void edit(int index, const Config& config);
    void remove(int index);
    // Configuration index exchanged with the one above (up) or below it.
    void move(int index, bool up);
    void sortByName(int selected);
    void undo();
    void redo();
    // SaveConfigs of the list; the user is told when it fails.
    StoreResult save();

signals:
    // After a command, its undo or its redo: the row to select, -1 for none. again: an undo or
    // a redo, not the command itself.
    void selected(int row, bool again);
    // For the user: a save that failed, a change that no longer fits what another launcher saved.
    void message(const QString& text);

private:
    // Makes edit on the list, puts it in the history and saves. done and undone are what to
    // select once it is done and once it is undone.
    void change(
        const QString& text, const ListEdit& edit, const ListPick& done, const ListPick& undone);
    // The configuration at row, to select again; none for -1.
    ListPick pickAt(int row) const;
    // The history's index moved: a command was done, undone or done again.
    void stepped(int index);
    // The list is what another launcher saved, with this one's change made again on it where it
    // fits: the history's commands were made on the list as it was, and no longer fit.
    void listReplaced(const QList<Config>& configs);

    ConfigStore& m_store;
    ConfigListModel m_model;
    QUndoStack m_history;
    int m_index = 0; // the history's index as last seen
    bool m_doing = false; // while a command is made the first time
    QElapsedTimer m_reloadedByPick;
    int m_pickedAtReload = -1;
};

} // namespace tarvolin
