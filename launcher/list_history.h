#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <functional>

namespace tarvolin {

class ConfigStore;
class NameList;

// What a step of the list's history hands on after it changed the data, done or undone: the
// window saves and selects there, the same way for the command itself and for its undo and redo.
class ListStepTarget {
public:
    virtual ~ListStepTarget() = default;
    // Saves, then selects the configuration selection gives, -1 for none: asked only after the
    // save, which may have made the change again on what another launcher saved, where an
    // appended configuration lands after theirs. replay is false when the command itself has
    // just run, true for an undo or a redo.
    virtual void stepDone(const std::function<int()>& selection, bool replay) = 0;
};

// One list command as a step that can be undone and done again. Each restores the names and
// command lines exactly and keeps ConfigCount and the spare slot of CmdLines in step. The
// history is linear, so a step always finds the list as it left it.
class ListStep : public QUndoCommand {
public:
    void undo() final;
    void redo() final;

protected:
    // alreadyDone: the command made its change itself (through the editor), so the first
    // redo only hands on.
    ListStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
        bool alreadyDone);
    virtual void apply() = 0;
    virtual void revert() = 0;
    // The configuration to select once the step is done, and once it is undone.
    virtual int doneSelection() const = 0;
    virtual int undoneSelection() const = 0;

    ConfigStore& m_store;
    NameList& m_names;

private:
    ListStepTarget& m_target;
    bool m_pending;
    bool m_first = true;
};

// Add, Copy and a dropped disk set: one configuration appended at the end.
class AppendStep final : public ListStep {
public:
    // selectAfter is the configuration to select once it is appended (-1: the new one),
    // selectBefore the one to select once it is taken away again.
    AppendStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
        const QString& name, const QString& cmdLine, int selectBefore, int selectAfter,
        bool alreadyDone);

private:
    void apply() override;
    void revert() override;
    int doneSelection() const override;
    int undoneSelection() const override;
    QString m_name;
    QString m_cmdLine;
    int m_selectBefore;
    int m_selectAfter;
};

// Edit: the name and the command line of one configuration replaced.
class EditStep final : public ListStep {
public:
    EditStep(ConfigStore& store, NameList& names, ListStepTarget& target, int index,
        const QString& oldName, const QString& oldCmdLine, const QString& newName,
        const QString& newCmdLine);

private:
    void apply() override;
    void revert() override;
    int doneSelection() const override;
    int undoneSelection() const override;
    int m_index;
    QString m_oldName, m_oldCmdLine, m_newName, m_newCmdLine;
};

// Delete: the configuration taken out, and put back at its place.
class DeleteStep final : public ListStep {
public:
    DeleteStep(ConfigStore& store, NameList& names, ListStepTarget& target, int index,
        const QString& name, const QString& cmdLine);

private:
    void apply() override;
    void revert() override;
    int doneSelection() const override;
    int undoneSelection() const override;
    int m_index;
    QString m_name;
    QString m_cmdLine;
};

// Move up and move down: the configuration at from swapped with the one at to.
class MoveStep final : public ListStep {
public:
    MoveStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
        int from, int to);

private:
    void apply() override;
    void revert() override;
    int doneSelection() const override;
    int undoneSelection() const override;
    int m_from;
    int m_to;
};

// Sort by name: every configuration moved at once; the selected one stays selected.
class ReorderStep final : public ListStep {
public:
    ReorderStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
        QList<int> order, int selected);

private:
    void apply() override;
    void revert() override;
    int doneSelection() const override;
    int undoneSelection() const override;
    QList<int> m_order;
    QList<int> m_inverse;
    int m_selected;
};

// A dropped collection: many configurations appended at the end in one step.
class ImportStep final : public ListStep {
public:
    ImportStep(ConfigStore& store, NameList& names, ListStepTarget& target, const QString& text,
        QStringList newNames, QStringList cmdLines, int selectBefore);

private:
    void apply() override;
    void revert() override;
    int doneSelection() const override;
    int undoneSelection() const override;
    QStringList m_newNames;
    QStringList m_cmdLines;
    int m_first = -1;
    int m_selectBefore;
};

} // namespace tarvolin
