#pragma once

#include "app/services.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/insert_fragments.h"
#include "cmdline/option_palette.h"
#include "editor/file_browser.h"
#include "store/config.h"
#include "widgets/edge_anchors.h"
#include "widgets/list_box.h"

#include <QDialog>
#include <QFutureWatcher>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvolin {

class OptionItemDelegate;

// frmChange: edits the name and the command line of one configuration. Every way of closing
// it keeps the edits; there is no cancel.
class EditorWindow : public QDialog {
    Q_OBJECT

public:
    EditorWindow(const Config& config, const Services& services, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // The configuration as edited, whichever way the window closed.
    Config config() const;

public slots:
    void cmdOK_Click();
    void lstCmd_DblClick(int Index);
    void cmdAddFile_Click(int Index);
    void cmdAddPath_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Space in an option list toggles the entry with the focus, as a double-click does.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The browser and the command line grow with the window; the rest moves with its edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void fillOptionLists();
    // Puts text into txtCmdline unless it would pass the length limit; then says so and
    // changes nothing.
    bool setCmdline(const QString& text);
    void refuseLongCmdline(qsizetype length);
    // After every change of the line: the palette's marks, and when the program word changed
    // form, the palette and the line's fragments in the new form.
    void followProgram(const QString& text);
    // Puts text into txtCmdline as one edit that Ctrl+Z takes back, within the length limit.
    void replaceCmdline(const QString& text);
    // Takes back an edit of the user's (typing, pasting, a drop) that passed the limit.
    void guardCmdline(const QString& text);
    // Shows the palette as the form writes it: entries without an option greyed, their tips
    // and the note saying so.
    void showForm(EmulatorForm form);
    // The form the tools write on a line: its program's, or the installed emulator's on a
    // line that names none.
    EmulatorForm toolsForm(const QString& text) const;
    // The line a tool acts on: txtCmdline's, or "fs-uae " in place of one that names no
    // program where fs-uae is the installed emulator.
    QString toolLine() const;
    // The files the file list shows, by name.
    QStringList File1Names() const;
    void Load(const Config& config);
    // Looks on PATH in a worker for the form of a line that names no program.
    void findInstalledEmulator();

    void anchorControls();

    QSize m_openingSize;
    EdgeAnchors m_anchors;
    Services m_services;
    QString m_acceptedCmdline; // txtCmdline's text as last let through
    int m_acceptedCaret = 0;
    bool m_guarding = false;
    bool m_refusalShowing = false;
    EmulatorForm m_form = EmulatorForm::Classic; // the palette's
    EmulatorForm m_lineForm = EmulatorForm::Classic; // the program word's, classic for none
    // Classic until the worker has looked on PATH.
    EmulatorForm m_emptyLineForm = EmulatorForm::Classic;
    QFutureWatcher<EmulatorForm> m_installed;
    std::array<OptionItemDelegate*, kOptionListCount> m_delegates {};

    QLineEdit* txtName = nullptr;
    QLineEdit* txtCmdline = nullptr;
    QPushButton* cmdOK = nullptr;
    std::array<QLabel*, 3> label {};
    std::array<QLabel*, 3> Label1 {};
    std::array<ListBox*, kOptionListCount> lstCmd {};
    QComboBox* Drive1 = nullptr;
    BrowserList* Dir1 = nullptr;
    BrowserList* File1 = nullptr;
    FileBrowser* m_browser = nullptr;
    QPushButton* cmdAddPath = nullptr;
    std::array<QPushButton*, kAddFileButtonCount> cmdAddFile {};
};

} // namespace tarvolin
