#pragma once

#include "widgets/single_pick_list.h"

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QItemSelectionModel>
#include <QListView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QStringListModel;

namespace tarvolin {

// What one folder holds, as the browser lists it: its subfolders and its ordinary files, each
// sorted as a file manager sorts them. Hidden entries stay out, as in a file manager.
struct FolderListing {
    QString path;
    bool readable = false;
    QStringList folders;
    QStringList files;
};

// What the folder list shows for an open folder: the folder's ancestors from its root down to
// the folder itself, each a step further in, then its subfolders one more step in. The
// ancestors are what lets the user go back up, also from a folder that cannot be read.
class FolderListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, DepthRole };
    enum class Kind { Ancestor, Open, Child, Message };

    using QAbstractListModel::QAbstractListModel;

    // path in '/' form, cleaned; its subfolders follow with setListing.
    void setFolder(const QString& path);
    void setListing(const FolderListing& listing);
    QString folder() const { return m_path; }
    // The row of the open folder itself.
    int openRow() const { return int(m_ancestors.size()) - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Kind kindOf(int row) const;
    int childOffset() const { return int(m_ancestors.size()); }

    QString m_path;
    QStringList m_ancestors; // full paths, root first, the open folder last
    QStringList m_children;
    bool m_readable = true;
};

// A list of the browser that can say why it is empty, such as a folder that cannot be read.
class BrowserList : public SinglePickList {
    Q_OBJECT

public:
    using SinglePickList::SinglePickList;
    void setPlaceholder(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A row whose name the list cuts shows it whole in a tip; a row with a tip of its own
    // shows that.
    bool viewportEvent(QEvent* event) override;

private:
    bool isCut(const QModelIndex& index) const;

    QString m_placeholder;
};

// The drive, folder and file lists of the editor and their wiring: a change of drive opens
// that drive in the folder list, and a change of folder lists its files. It opens where
// setDir1Path() first tells it, and never changes the process's current folder. Folders are
// read in a worker thread, so a folder of tens of thousands of files, or a slow drive, never
// holds the window up.
class FileBrowser : public QObject {
    Q_OBJECT

public:
    FileBrowser(QComboBox* drive1, BrowserList* dir1, BrowserList* file1, QObject* parent);
    ~FileBrowser() override;

    // In native separators, as they go into the command line.
    QString Dir1Path() const;
    // The folder whose files File1 lists.
    QString File1Folder() const;
    // The selected file's name without its folder; empty when none is selected.
    QString File1FileName() const;

    // Opens path (any separators) in the folder list, which moves the file list along.
    void setDir1Path(const QString& path);

signals:
    void File1DblClick();

private:
    void Drive1_Change();
    void Dir1_Change();
    void openDir1Row(const QModelIndex& index);
    void showListing(const FolderListing& listing);
    bool eventFilter(QObject* watched, QEvent* event) override;
#ifndef Q_OS_WIN
    // The volume in the drive list that holds path; empty where none does.
    QString volumeOf(const QString& path) const;
#endif

    QComboBox* Drive1;
    BrowserList* Dir1;
    BrowserList* File1;
    QWidget* m_dir1Viewport;
    FolderListModel* m_folders;
    QStringListModel* m_files;
    QFutureWatcher<FolderListing> m_reading;
    QString m_startFolder;
    QString m_file1Folder;
};

} // namespace tarvolin
