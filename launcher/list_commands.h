#pragma once

namespace tarvolin {

class ConfigStore;
class NameList;

// The data changes of the launcher's list commands. Each keeps ConfigCount, CmdLines (with its
// spare slot) and the names in step; the windows add the selection, the editor and the save.

// Appends "unnamed" with an empty command line. Gives its index, or -1 when the list is full.
int addConfig(ConfigStore& store, NameList& names);
// Appends a duplicate of configuration index. Gives the copy's index, or -1 when full.
int copyConfig(ConfigStore& store, NameList& names, int index);
// Removes configuration index; the command lines behind it move down one slot.
void deleteConfig(ConfigStore& store, NameList& names, int index);
// The configuration to select after index was deleted, given the new count (-1: none).
int selectionAfterDelete(int deletedIndex, int newCount);
// Before a command on configuration selected (-1: none): where another launcher saved since this
// one last read or wrote the store, reads it again into the list. Gives false when the selected
// configuration is no longer there as it was: the command must then do nothing, and the list
// shows the store. A store that cannot be read now leaves the list as it is; the save says why.
bool catchUp(ConfigStore& store, NameList& names, int selected);
// Swaps the names and command lines of two configurations; the items keep their places.
void swapConfigs(ConfigStore& store, NameList& names, int first, int second);

} // namespace tarvolin
