#pragma once

#include "app/services.h"
#include "launcher/launcher_session.h"
#include "launcher/name_filter.h"
#include "store/launcher_state.h"
#include "widgets/edge_anchors.h"
#include "widgets/list_box.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tarvolin {

class CollectionDrop;
class ConfigStore;
struct CollectionImport;

// frmMain: the list of configurations, the preview of the selected command line, the list
// commands and the launch. What the list holds and how it keeps up with the store is the
// session's; the window lays out the controls and wires them to it.
class LauncherWindow : public QWidget {
    Q_OBJECT

public:
    LauncherWindow(ConfigStore& store, const Services& services, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // Where the window keeps what it remembers between runs (the configuration started last and
    // where its windows stood); called before Load. Without it nothing is kept.
    void keepStateIn(LauncherStateStore& store) { m_stateStore = &store; }

    // The Load handler. Gives false when the stored configurations cannot be read; the user
    // has then been told why, and nothing was written.
    bool Load();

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
    // The list's marks of missing files are looked at again when the window is active again.
    void changeEvent(QEvent* event) override;
    // Shows the banner drawn at load; the drawing itself never runs again.
    void paintEvent(QPaintEvent* event) override;
    // The list grows with the window; the buttons and the preview move with its edges.
    void resizeEvent(QResizeEvent* event) override;
    // Disk images dropped from a file manager become one configuration; folders and FS-UAE
    // configuration files, a configuration a game.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The list's context menu, from the mouse or the keyboard, and a double-click whose first
    // click found the list replaced.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The title of the launcher's message boxes.
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("tarvolin::LauncherWindow", "Tarvolin");
    // What the list shows while it holds no configuration.
    static constexpr const char* kEmptyListHint
        = QT_TRANSLATE_NOOP("tarvolin::LauncherWindow", "No configurations yet: Add makes one.");
    void createControls();
    // The editor on config; gives the configuration as edited.
    Config edit(const Config& config);
    // At load, the game started last as the list's current row and the window where it stood;
    // at close, both kept for the next start.
    void restoreState();
    void keepState();
    // Before a command, the list as the store holds it when another launcher saved meanwhile,
    // the selection on the configuration it was on. Gives where that one stands now, -1 where
    // it is gone or none was selected; a command on a configuration that moved does nothing.
    // byClick: the user's pick, which a double-click may follow.
    int upToDate(bool byClick = false);
    // For a command on the selected configuration: upToDate, and where the configuration is
    // gone, the user told that nothing was done. -1 also where none is selected.
    int pickedNow();
    // The configuration name (null: unknown) picked for a command is gone.
    void tellPickGone(const QString& name);
    // Selects row (-1: none) without the list's click, whose look at the store would only read
    // again what the session has just read or written, and shows its line; without a row, the
    // line goes where an undo or a redo (again) took the configuration away.
    void select(int row, bool again = true);
    void showLine(const QString& line);
    // The selected configuration's row in the whole list, -1 for none.
    int selectedRow() const;
    // Where the list shows configuration row, or for a row the filter hides the nearest match
    // after it; -1 for none.
    int shownRow(int row) const;
    // The filter closed, the selection kept: before a command that adds rows, and after an
    // edit that the filter would hide, so that the user sees what it did.
    void showWholeList();
    // The filter: its bar, Ctrl+F, what it shows and the keys of its box.
    void createFilterBar();
    void openFilter();
    void closeFilter();
    void filterChanged(const QString& query);
    void applyQuery(const QString& query);
    bool filterKey(const QKeyEvent& key);
    const QList<Config>& configs() const { return m_session.model().configs(); }
    QString dropProgram() const;
    void addDiskSet(const QList<QUrl>& urls);
    void tellAfterTheDrop(const QString& text);
    // A drop whose files are on a disk that did not answer in time.
    void tellNoAnswer();
    // The games of a dropped collection, made on the walk's thread against the list as it was
    // then: appended, but for those whose line the list now holds.
    void addCollection(CollectionImport import);
    static QString listFullText(const QString& what);
    void tellListFull(const QString& what);

    QSize m_openingSize;
    EdgeAnchors m_anchors;
    bool m_menuOpen = false;
    QPointer<CollectionDrop> m_collectionDrop; // the walk of a dropped collection, while it runs

    LauncherSession m_session;
    LauncherStateStore* m_stateStore = nullptr;
    LauncherState m_state; // as loaded, and as it will be saved at the close
    ConfigFilterModel m_filter; // what the list shows of the session's model
    Services m_services;
    QImage m_banner;

    ListBox* lstConfigs = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdDelete = nullptr;
    QAbstractButton* cmdUp = nullptr;
    QAbstractButton* cmdDown = nullptr;
    QPushButton* cmdRun = nullptr;
    QLineEdit* txtConfig = nullptr;
    QLineEdit* txtFilter = nullptr;
};

} // namespace tarvolin
