#include "launcher/list_commands.h"

#include "cmdline/natural_order.h"
#include "store/config_change.h"
#include "store/config_store.h"

#include <algorithm>
#include <numeric>
#include <vector>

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

CaughtUp catchUp(ConfigStore& store, NameList& names, int selected)
{
    if (selected >= names.count())
        selected = -1;
    const QString name = selected >= 0 ? names.item(selected) : QString();
    const QString cmdLine = selected >= 0 ? store.CmdLines.at(selected) : QString();
    const ReadAgain again = store.readAgain(names);
    CaughtUp caught { selected, again.listChanged, again.message };
    if (again.listChanged && selected >= 0) {
        const Configs now = store.configs(names);
        caught.selected = now.find(name, cmdLine, selected);
        // Edited in place by the other: the same name where it stood, with the line it has now.
        if (caught.selected < 0 && selected < now.count() && now.names.at(selected) == name)
            caught.selected = selected;
    }
    return caught;
}

void swapConfigs(ConfigStore& store, NameList& names, int first, int second)
{
    const QString name = names.item(first);
    names.setItem(first, names.item(second));
    names.setItem(second, name);
    store.CmdLines.swapItemsAt(first, second);
}

int appendConfig(ConfigStore& store, NameList& names, const QString& name, const QString& cmdLine)
{
    if (!insertConfig(store, names, store.ConfigCount, name, cmdLine))
        return -1;
    return store.ConfigCount - 1;
}

int appendConfigs(
    ConfigStore& store, NameList& names, const QStringList& newNames, const QStringList& cmdLines)
{
    const int first = store.ConfigCount;
    if (newNames.size() != cmdLines.size() || newNames.size() > kMaxConfigCount - first)
        return -1;
    store.ConfigCount = static_cast<qint16>(first + newNames.size());
    store.resizeCmdLines();
    for (qsizetype i = 0; i < cmdLines.size(); ++i)
        store.CmdLines[first + i] = cmdLines.at(i);
    names.appendItems(newNames);
    return first;
}

void removeLastConfigs(ConfigStore& store, NameList& names, int count)
{
    count = std::min(count, int(store.ConfigCount));
    for (int i = 0; i < count; ++i)
        names.removeItem(names.count() - 1);
    store.ConfigCount = static_cast<qint16>(store.ConfigCount - count);
    store.resizeCmdLines();
    store.CmdLines[store.ConfigCount] = QString(); // the spare slot
}

bool insertConfig(
    ConfigStore& store, NameList& names, int index, const QString& name, const QString& cmdLine)
{
    if (store.ConfigCount >= kMaxConfigCount || index < 0 || index > store.ConfigCount)
        return false;
    ++store.ConfigCount;
    store.resizeCmdLines();
    // The last pass moves the old last command line into the slot that was the spare one.
    for (int j = store.ConfigCount - 1; j > index; --j)
        store.CmdLines[j] = store.CmdLines.at(j - 1);
    store.CmdLines[index] = cmdLine;
    names.addItem(name, index);
    return true;
}

void setConfig(
    ConfigStore& store, NameList& names, int index, const QString& name, const QString& cmdLine)
{
    names.setItem(index, name);
    store.CmdLines[index] = cmdLine;
}

QList<int> sortByNameOrder(const NameList& names)
{
    return naturalOrder(names.items());
}

bool isSortedByName(const NameList& names)
{
    return isInNaturalOrder(names.items());
}

bool reorderConfigs(ConfigStore& store, NameList& names, const QList<int>& order)
{
    const int count = store.ConfigCount;
    if (order.size() != count || names.count() != count)
        return false;
    std::vector<bool> seen(size_t(count), false);
    for (int from : order) {
        if (from < 0 || from >= count || seen[size_t(from)])
            return false;
        seen[size_t(from)] = true;
    }
    const QStringList oldNames = names.items();
    QStringList newNames;
    newNames.reserve(count);
    QStringList newLines;
    newLines.reserve(count + 1);
    for (int from : order) {
        newNames.append(oldNames.at(from));
        newLines.append(store.CmdLines.at(from));
    }
    newLines.append(QString()); // the spare slot
    store.CmdLines = std::move(newLines);
    names.setItems(newNames);
    return true;
}

QList<int> inverseOrder(const QList<int>& order)
{
    QList<int> inverse(order.size());
    for (int i = 0; i < order.size(); ++i)
        inverse[order.at(i)] = i;
    return inverse;
}

} // namespace tarvolin
