/*
 * Each command holds one edit: redo applies it to the model, and undo applies the same edit with
 * before and after exchanged.
 */
#include "launcher/list_history.h"

#include "launcher/config_list_model.h"

namespace tarvolin {

ListCommand::ListCommand(
    ConfigListModel& model, const QString& text, ListEdit edit, ListPick done, ListPick undone)
    : QUndoCommand(text)
    , m_model(model)
    , m_edit(std::move(edit))
    , m_done(std::move(done))
    , m_undone(std::move(undone))
{
}

void ListCommand::redo()
{
    m_model.apply(m_edit);
}

void ListCommand::undo()
{
    m_model.apply(m_edit.undone());
}

} // namespace tarvolin
