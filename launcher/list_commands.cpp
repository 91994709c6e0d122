#include "launcher/list_commands.h"

#include "cmdline/natural_order.h"
#include "store/config_store.h"

#include <algorithm>
#include <numeric>

namespace tarvolin {

Config newConfig()
{
    return { keys::defaultName, QString() };
}

bool fits(const QList<Config>& configs, const ListEdit& edit)
{
    return edit.first >= 0 && edit.first + edit.before.size() <= configs.size()
        && configs.size() - edit.before.size() + edit.after.size() <= kMaxConfigs
        && std::equal(edit.before.begin(), edit.before.end(), configs.begin() + edit.first);
}

bool apply(QList<Config>& configs, const ListEdit& edit)
{
    if (!fits(configs, edit))
        return false;
    configs
        = configs.mid(0, edit.first) + edit.after + configs.mid(edit.first + edit.before.size());
    return true;
}

std::optional<ListEdit> appended(const QList<Config>& configs, const QList<Config>& rows)
{
    if (rows.size() > kMaxConfigs - configs.size())
        return std::nullopt;
    return ListEdit { int(configs.size()), {}, rows };
}

ListEdit removed(const QList<Config>& configs, int index)
{
    return { index, { configs.at(index) }, {} };
}

ListEdit replaced(const QList<Config>& configs, int index, const Config& config)
{
    return { index, { configs.at(index) }, { config } };
}

ListEdit swapped(const QList<Config>& configs, int first)
{
    return { first, { configs.at(first), configs.at(first + 1) },
        { configs.at(first + 1), configs.at(first) } };
}

ListEdit sortedByName(const QList<Config>& configs)
{
    QList<Config> sorted = configs;
    sortByName(sorted);
    return { 0, configs, sorted };
}

int selectionAfterDelete(int deletedIndex, int newCount)
{
    // The one that moved up into the gap is selected, or the new last one: deleting 2 of 3 gives
    // 1, and deleting the only one gives -1.
    return deletedIndex < newCount ? deletedIndex : deletedIndex - 1;
}

int whereNow(const QList<Config>& now, const Config& picked, int place)
{
    return findConfig(now, picked, place);
}

CaughtUp catchUp(ConfigStore& store, QList<Config>& configs, int selected)
{
    if (selected >= configs.size())
        selected = -1;
    const Config picked = selected >= 0 ? configs.at(selected) : Config();
    const ReadAgain again = store.readAgain(configs);
    CaughtUp caught { selected, again.listChanged, again.message };
    if (again.listChanged && selected >= 0)
        caught.selected = whereNow(configs, picked, selected);
    return caught;
}

QList<int> sortByNameOrder(const QStringList& names)
{
    return naturalOrder(names);
}

bool isSortedByName(const QList<Config>& configs)
{
    QStringList names;
    names.reserve(configs.size());
    for (const Config& config : configs)
        names.append(config.name);
    return isInNaturalOrder(names);
}

} // namespace tarvolin
