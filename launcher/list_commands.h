#pragma once

#include "store/config.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvolin {

class ConfigStore;

// The launcher's list commands as plain functions on the list of configurations; the window adds
// the selection, the editor and the history.

// What Add appends and the editor opens on: "unnamed" with an empty command line.
Config newConfig();

// One change of the list: the configurations from first that stood there before, and those that
// stand there after. Every list command is one.
struct ListEdit {
    int first = 0;
    QList<Config> before;
    QList<Config> after;
    // The edit that takes this one back.
    ListEdit undone() const { return { first, after, before }; }
};
// Whether configs holds what edit changes, where edit expects it.
bool fits(const QList<Config>& configs, const ListEdit& edit);
// Makes edit on configs. Gives false, changing nothing, where it does not fit.
bool apply(QList<Config>& configs, const ListEdit& edit);

// Add, Copy and drops: rows appended; nothing where they do not all fit below kMaxConfigs.
std::optional<ListEdit> appended(const QList<Config>& configs, const QList<Config>& rows);
// Delete: configuration index taken out.
ListEdit removed(const QList<Config>& configs, int index);
// Edit: configuration index made config.
ListEdit replaced(const QList<Config>& configs, int index, const Config& config);
// Move up and down: configurations first and first + 1 exchanged.
ListEdit swapped(const QList<Config>& configs, int first);
// Sort by name: every configuration in the order sortByNameOrder gives.
ListEdit sortedByName(const QList<Config>& configs);

// The configuration to select after index was deleted, given the new count (-1: none).
int selectionAfterDelete(int deletedIndex, int newCount);

// Where the configuration picked at place stands in now: found by its name and command line, its
// place choosing only among equal ones. -1 where none has both: one of the same name with another
// line is another configuration (Add names every new one "unnamed", Copy repeats a name).
int whereNow(const QList<Config>& now, const Config& picked, int place);

// What catchUp found.
struct CaughtUp {
    // Where the selected configuration stands now (-1: gone, or none was selected).
    int selected = -1;
    // The list is what another launcher saved: edits made on the old one no longer fit.
    bool listChanged = false;
    QString message; // for the user, from ConfigStore::readAgain
};
// Before a command on configuration selected (-1: none): where another launcher saved since this
// one last read or wrote the store, reads it again into configs (ConfigStore::readAgain), and
// finds the selected configuration there (whereNow).
CaughtUp catchUp(ConfigStore& store, QList<Config>& configs, int selected);

// The order "Sort by name" puts names in: entry i is the index of the name that goes to place i.
// Natural order without regard to case; equal names keep their order among themselves.
QList<int> sortByNameOrder(const QStringList& names);
// Whether "Sort by name" would leave every configuration where it is.
bool isSortedByName(const QList<Config>& configs);
// Items with a name, in the order sortByNameOrder gives for their names.
template <typename Named> void sortByName(QList<Named>& items)
{
    QStringList names;
    names.reserve(items.size());
    for (const Named& item : items)
        names.append(item.name);
    QList<Named> sorted;
    sorted.reserve(items.size());
    for (int from : sortByNameOrder(names))
        sorted.append(std::move(items[from]));
    items = std::move(sorted);
}

} // namespace tarvolin
