#pragma once

#include "launcher/list_commands.h"

#include <QUndoCommand>

namespace tarvolin {

class ConfigListModel;

// The configuration to select once a command is done or undone: found by its name and command
// line, the nearest to place, as a save may have made the command again on what another
// launcher saved, where it stands elsewhere. Nothing is selected where place is -1.
struct ListPick {
    Config config;
    int place = -1;
};

// One list command in the history: its edit, done again and taken back on the model.
class ListCommand final : public QUndoCommand {
public:
    ListCommand(
        ConfigListModel& model, const QString& text, ListEdit edit, ListPick done, ListPick undone);

    void redo() override;
    void undo() override;
    const ListPick& done() const { return m_done; }
    const ListPick& undone() const { return m_undone; }

private:
    ConfigListModel& m_model;
    ListEdit m_edit;
    ListPick m_done;
    ListPick m_undone;
};

} // namespace tarvolin
