#include "launcher/list_commands.h"

#include "store/config_store.h"

namespace tarvolin {

int addConfig(ConfigStore& store, NameList& names)
{
    if (store.ConfigCount >= kMaxConfigCount)
        return -1;
    ++store.ConfigCount;
    store.resizeCmdLines();
    const int index = store.ConfigCount - 1;
    store.CmdLines[index] = QString();
    names.addItem(keys::defaultName, index);
    return index;
}

int copyConfig(ConfigStore& store, NameList& names, int index)
{
    if (store.ConfigCount >= kMaxConfigCount)
        return -1;
    ++store.ConfigCount;
    store.resizeCmdLines();
    const int copy = store.ConfigCount - 1;
    store.CmdLines[copy] = store.CmdLines.at(index);
    names.addItem(names.item(index));
    return copy;
}

void deleteConfig(ConfigStore& store, NameList& names, int index)
{
    names.removeItem(index);
    const int oldCount = store.ConfigCount;
    for (int j = index; j < oldCount; ++j)
        store.CmdLines[j] = store.CmdLines.at(j + 1); // the last pass reads the spare slot
    --store.ConfigCount;
    store.resizeCmdLines();
}

int selectionAfterDelete(int deletedIndex, int newCount)
{
    return deletedIndex < newCount ? deletedIndex : deletedIndex - 1;
}

bool catchUp(ConfigStore& store, NameList& names, int selected)
{
    if (!store.changedUnderneath())
        return true;
    const bool hadSelection = selected >= 0 && selected < names.count();
    const QString name = hadSelection ? names.item(selected) : QString();
    const QString cmdLine = hadSelection ? store.CmdLines.at(selected) : QString();
    if (!store.reloadConfigs(names))
        return true;
    if (selected < 0)
        return true;
    return hadSelection && selected < names.count() && names.item(selected) == name
        && store.CmdLines.at(selected) == cmdLine;
}

void swapConfigs(ConfigStore& store, NameList& names, int first, int second)
{
    const QString name = names.item(first);
    names.setItem(first, names.item(second));
    names.setItem(second, name);
    store.CmdLines.swapItemsAt(first, second);
}

} // namespace tarvolin
