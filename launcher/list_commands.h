#pragma once

#include <QList>
#include <QString>

namespace tarvolin {

class ConfigStore;
class NameList;

// The data changes of the launcher's list commands. Each keeps ConfigCount, CmdLines (with its
// spare slot) and the names in step; the windows add the selection, the editor and the save.

// Appends "unnamed" with an empty command line. Gives its index, or -1 when the list is full.
int addConfig(ConfigStore& store, NameList& names);
// Removes configuration index; the command lines behind it move down one slot.
void deleteConfig(ConfigStore& store, NameList& names, int index);
// The configuration to select after index was deleted, given the new count (-1: none).
int selectionAfterDelete(int deletedIndex, int newCount);
// What catchUp found.
struct CaughtUp {
    // Where the selected configuration stands now (-1: gone, or none was selected).
    int selected = -1;
    // The list shows what another launcher saved: steps taken on the old one no longer fit.
    bool listChanged = false;
    QString message; // for the user, from ConfigStore::readAgain
};
// Before a command on configuration selected (-1: none): where another launcher saved since this
// one last read or wrote the store, reads it again into the list (ConfigStore::readAgain), and
// finds the selected configuration by its name and command line, the nearest to where it was;
// where no configuration has both, one of its name where it stood is the one, edited there.
CaughtUp catchUp(ConfigStore& store, NameList& names, int selected);
// Swaps the names and command lines of two configurations; the items keep their places.
void swapConfigs(ConfigStore& store, NameList& names, int first, int second);

// Appends a configuration with this name and command line. Gives its index, or -1 when full.
int appendConfig(ConfigStore& store, NameList& names, const QString& name, const QString& cmdLine);
// Puts a configuration back at index (0 to the count); those from index on move up one slot.
// Gives false, changing nothing, when the list is full or index is out of range.
bool insertConfig(
    ConfigStore& store, NameList& names, int index, const QString& name, const QString& cmdLine);
// Replaces the name and command line of configuration index.
void setConfig(
    ConfigStore& store, NameList& names, int index, const QString& name, const QString& cmdLine);

// The order "Sort by name" puts the configurations in: entry i is the index of the
// configuration that goes to place i. Names in natural order without regard to case;
// configurations of equal names keep their order among themselves.
QList<int> sortByNameOrder(const NameList& names);
// Whether "Sort by name" would leave every configuration where it is; quicker than asking
// sortByNameOrder.
bool isSortedByName(const NameList& names);
// Moves configuration order[i] to place i, names and command lines alike. order must hold each
// index from 0 to the count - 1 once; any other order changes nothing and gives false.
bool reorderConfigs(ConfigStore& store, NameList& names, const QList<int>& order);
// The order that undoes order.
QList<int> inverseOrder(const QList<int>& order);

} // namespace tarvolin
