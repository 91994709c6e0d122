#pragma once

#include "app/services.h"
#include "launcher/list_history.h"
#include "widgets/edge_anchors.h"
#include "widgets/list_box.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QUndoStack>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tarvolin {

class CollectionDrop;
class ConfigStore;
struct CollectionFinds;
struct StoreResult;

// frmMain: the list of configurations, the preview of the selected command line, the list
// commands and the launch.
class LauncherWindow : public QWidget, private ListStepTarget {
    Q_OBJECT

public:
    LauncherWindow(ConfigStore& store, const Services& services, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // The Load handler. Gives false when the stored configurations cannot be read; the user
    // has then been told why, and nothing was written.
    bool Load();

    // The index of the configuration the editor is to open, as decimal text.
    QString Tag;
    qint16 TwipsX = 15;
    qint16 TwipsY = 15;

public slots:
    void lstConfigs_Click();
    void cmdRun_Click();
    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdCopy_Click();
    void cmdDelete_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    // Beyond the buttons: the list's history, its menu and its sorting.
    void undoListStep();
    void redoListStep();
    void sortByName();
    // The list's menu, at globalPos; for the keyboard (no position) below the selection.
    void showListMenu(std::optional<QPoint> globalPos = std::nullopt);

protected:
    // The Unload handler: saves, and never keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    // Shows the banner drawn at load; the drawing itself never runs again.
    void paintEvent(QPaintEvent* event) override;
    // The list grows with the window; the buttons and the preview move with its edges.
    void resizeEvent(QResizeEvent* event) override;
    // Disk images dropped from a file manager become one configuration; folders and FS-UAE
    // configuration files, a configuration a game.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The list's context menu, from the mouse or the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The title of the launcher's message boxes.
    static inline const QString kTitle = QStringLiteral("Tarvolin");
    void createControls();
    void showEditor();
    // Before a command, the list as the store holds it when another launcher saved meanwhile,
    // the selection on the configuration it was on. Gives where that one stands now, -1 where
    // it is gone or none was selected; a command on a configuration that moved does nothing.
    int upToDate(bool* listChanged = nullptr);
    // A double-click whose first click read the list again: selects and starts the picked
    // configuration, or nothing where it is gone. False for any other double-click.
    bool doubleClickAfterReload();
    // Selects index without the list's click: its look at the store would only read again,
    // whole, what this window has just read or written. The caller shows the line.
    void select(int index);
    void showLine(const QString& line);
    // SaveConfigs, and the user is told when it fails.
    StoreResult save();
    // Clears the history where a save made it out of step with the list.
    void dropStaleHistory();
    // Every change of the list goes through here: the step is done (or, for Add and Edit,
    // taken as done), saved and put on the history.
    void record(std::unique_ptr<ListStep> step);
    // After a step or its undo: the save, then the selection and the preview.
    void stepDone(const std::function<int()>& selection, bool replay) override;
    ListStepTarget& stepTarget() { return *this; }
    QString dropProgram() const;
    void addDiskSet(const QList<QUrl>& urls);
    void addCollection(const CollectionFinds& finds);
    static QString listFullText(const QString& what);
    void tellListFull(const QString& what);

    QSize m_openingSize;
    EdgeAnchors m_anchors;
    QUndoStack m_history;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    bool m_menuOpen = false;
    QPointer<CollectionDrop> m_collectionDrop; // the walk of a dropped collection, while it runs
    bool m_historyStale = false;
    QElapsedTimer m_reloadedByClick;
    int m_pickedAtReload = -1;

    ConfigStore& m_store;
    Services m_services;
    QImage m_banner;

    ListBox* lstConfigs = nullptr;
    ListBoxNames m_names;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdDelete = nullptr;
    QAbstractButton* cmdUp = nullptr;
    QAbstractButton* cmdDown = nullptr;
    QPushButton* cmdRun = nullptr;
    QLineEdit* txtConfig = nullptr;
};

} // namespace tarvolin
