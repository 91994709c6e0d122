/*
 * Wraps the list's changes as steps for Qt's undo stack, which calls redo when a step is pushed
 * and again at each later redo. ListStep fixes the sequence: the data changes through apply or
 * revert, then stepDone gets a function that tells the selection. The subclasses keep indexes and
 * texts, not a copy of the list, so they depend on being run in the order of the history. Store,
 * names and target are held by reference and must outlive the steps.
 */
#include "launcher/list_history.h"

#include "launcher/list_commands.h"
#include "store/config_change.h"
#include "store/config_store.h"

namespace tarvolin {

ListStep::ListStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
    bool alreadyDone)
    : QUndoCommand(text)
    , m_store(store)
    , m_names(names)
    , m_target(target)
    , m_pending(alreadyDone)
{
}

void ListStep::redo()
{
    // Read before the flag is cleared: the push itself is the command, and each later call is a
    // replay.
    const bool replay = !m_first;
    m_first = false;
    if (m_pending)
        m_pending = false;
    else
        apply();
    // The selection goes over as a function, not a number, so that it is worked out from the list
    // as it stands when the target asks.
    m_target.stepDone([this] { return doneSelection(); }, replay);
}

void ListStep::undo()
{
    revert();
    m_target.stepDone([this] { return undoneSelection(); }, true);
}

AppendStep::AppendStep(ConfigStore& store, NameList& names, ListStepTarget& target,
    const QString& text, const QString& name, const QString& cmdLine, int selectBefore,
    int selectAfter, bool alreadyDone)
    : ListStep(store, names, target, text, alreadyDone)
    , m_name(name)
    , m_cmdLine(cmdLine)
    , m_selectBefore(selectBefore)
    , m_selectAfter(selectAfter)
{
}

void AppendStep::apply()
{
    appendConfig(m_store, m_names, m_name, m_cmdLine);
}

void AppendStep::revert()
{
    // The last configuration is taken, not a remembered index, as the appended one is at the end
    // wherever that has come to be.
    if (m_store.ConfigCount > 0)
        deleteConfig(m_store, m_names, m_store.ConfigCount - 1);
}

int AppendStep::doneSelection() const
{
    return m_selectAfter >= 0 ? m_selectAfter : m_store.ConfigCount - 1;
}

int AppendStep::undoneSelection() const
{
    // The count here is the one after the removal. A selectBefore of -1 passes the test and stays
    // -1.
    return m_selectBefore < m_store.ConfigCount ? m_selectBefore : -1;
}

EditStep::EditStep(ConfigStore& store, NameList& names, ListStepTarget& target, int index,
    const QString& oldName, const QString& oldCmdLine, const QString& newName,
    const QString& newCmdLine)
    : ListStep(store, names, target, QStringLiteral("Edit"), true)
    , m_index(index)
    , m_oldName(oldName)
    , m_oldCmdLine(oldCmdLine)
    , m_newName(newName)
    , m_newCmdLine(newCmdLine)
{
}

void EditStep::apply()
{
    // setConfig does not check the index itself, so a step that no longer fits the list is passed
    // over here.
    if (m_index < m_store.ConfigCount)
        setConfig(m_store, m_names, m_index, m_newName, m_newCmdLine);
}

void EditStep::revert()
{
    if (m_index < m_store.ConfigCount)
        setConfig(m_store, m_names, m_index, m_oldName, m_oldCmdLine);
}

int EditStep::doneSelection() const
{
    // The save may have made the edit on what another launcher saved, where the configuration
    // stands elsewhere.
    const Configs now = m_store.configs(m_names);
    // Gives -1 where no configuration has both the new name and the new command line.
    return now.find(m_newName, m_newCmdLine, m_index);
}

int EditStep::undoneSelection() const
{
    return m_index;
}

DeleteStep::DeleteStep(ConfigStore& store, NameList& names, ListStepTarget& target, int index,
    const QString& name, const QString& cmdLine)
    : ListStep(store, names, target, QStringLiteral("Delete"), false)
    , m_index(index)
    , m_name(name)
    , m_cmdLine(cmdLine)
{
}

void DeleteStep::apply()
{
    if (m_index < m_store.ConfigCount)
        deleteConfig(m_store, m_names, m_index);
}

void DeleteStep::revert()
{
    // insertConfig does its own range check, so none is needed here, and an index equal to the
    // count puts the last one back.
    insertConfig(m_store, m_names, m_index, m_name, m_cmdLine);
}

int DeleteStep::doneSelection() const
{
    return selectionAfterDelete(m_index, m_store.ConfigCount);
}

int DeleteStep::undoneSelection() const
{
    return m_index;
}

MoveStep::MoveStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
    int from, int to)
    : ListStep(store, names, target, text, false)
    , m_from(from)
    , m_to(to)
{
}

void MoveStep::apply()
{
    // swapConfigs checks neither index, so both must be in the list before it is called.
    if (m_from < m_store.ConfigCount && m_to < m_store.ConfigCount)
        swapConfigs(m_store, m_names, m_to, m_from);
}

void MoveStep::revert()
{
    apply(); // a swap undoes itself
}

int MoveStep::doneSelection() const
{
    return m_to;
}

int MoveStep::undoneSelection() const
{
    return m_from;
}

// m_inverse is made from the member m_order, not from the parameter, which has been moved from by
// then. This relies on m_order being declared before m_inverse.
ReorderStep::ReorderStep(ConfigStore& store, NameList& names, ListStepTarget& target,
    const QString& text, QList<int> order, int selected)
    : ListStep(store, names, target, text, false)
    , m_order(std::move(order))
    , m_inverse(inverseOrder(m_order))
    , m_selected(selected)
{
}

void ReorderStep::apply()
{
    reorderConfigs(m_store, m_names, m_order);
}

void ReorderStep::revert()
{
    reorderConfigs(m_store, m_names, m_inverse);
}

int ReorderStep::doneSelection() const
{
    // m_order tells which configuration goes to a place, and the inverse tells where a
    // configuration went. With the order 2, 0, 1 and 2 selected, the inverse 1, 2, 0 gives place
    // 0.
    return m_selected >= 0 && m_selected < m_inverse.size() ? m_inverse.at(m_selected) : -1;
}

int ReorderStep::undoneSelection() const
{
    return m_selected;
}

ImportStep::ImportStep(ConfigStore& store, NameList& names, ListStepTarget& target,
    const QString& text, QStringList newNames, QStringList cmdLines, int selectBefore)
    : ListStep(store, names, target, text, false)
    , m_newNames(std::move(newNames))
    , m_cmdLines(std::move(cmdLines))
    , m_selectBefore(selectBefore)
{
}

void ImportStep::apply()
{
    // This m_first is the index of the first imported configuration, not the private flag of that
    // name in ListStep. It is -1 when the import was refused, and then revert removes nothing and
    // nothing is selected.
    m_first = appendConfigs(m_store, m_names, m_newNames, m_cmdLines);
}

void ImportStep::revert()
{
    // appendConfigs takes all or none, so the number of new names is the number to remove.
    if (m_first >= 0)
        removeLastConfigs(m_store, m_names, int(m_newNames.size()));
}

int ImportStep::doneSelection() const
{
    return m_first;
}

int ImportStep::undoneSelection() const
{
    return m_selectBefore < m_store.ConfigCount ? m_selectBefore : -1;
}

} // namespace tarvolin
