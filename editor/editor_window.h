#pragma once

#include "app/services.h"
#include "editor/emulator_forms.h"
#include "editor/file_browser.h"
#include "editor/insert_fragments.h"
#include "editor/option_palette.h"
#include "store/config.h"
#include "widgets/edge_anchors.h"
#include "widgets/list_box.h"

#include <QDialog>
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
    void Load(const Config& config);

    void anchorControls();

    QSize m_openingSize;
    EdgeAnchors m_anchors;
    Services m_services;
    QString m_acceptedCmdline; // txtCmdline's text as last let through
    int m_acceptedCaret = 0;
    bool m_guarding = false;
    bool m_refusalShowing = false;
    EmulatorForm m_form = EmulatorForm::Classic;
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
