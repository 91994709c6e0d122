#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;

namespace tarvolin {

// The folders a user can pick in one volume, as the drive list offers them: on Windows the
// drive letters, elsewhere the mounted volumes with the root first. Each is a root path in
// '/' form ("/", "/media/usb", "C:/") with the text the list shows.
struct Volume {
    QString rootPath;
    QString text;
};
QList<Volume> mountedVolumes();

// What the folder list shows for an open folder: the folder's ancestors from its root down to
// the folder itself, each a step further in, then its subfolders one more step in. The
// ancestors are what lets the user go back up. The subfolders come from a QFileSystemModel,
// which lists in a thread of its own, so a huge folder fills in without blocking the window.
class FolderListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, DepthRole, KindRole };
    enum class Kind { Ancestor, Open, Child, Message };

    explicit FolderListModel(QObject* parent = nullptr);

    // path in '/' form, cleaned; readable says whether it can be listed at all.
    void setFolder(const QString& path, bool readable);
    QString folder() const { return m_path; }
    // The row of the open folder itself.
    int openRow() const { return int(m_ancestors.size()) - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int childOffset() const { return int(m_ancestors.size()); }
    bool fromRoot(const QModelIndex& parent) const { return parent == m_root; }

    QFileSystemModel* m_source;
    QString m_path;
    QStringList m_ancestors; // full paths, root first, the open folder last
    QPersistentModelIndex m_root;
    bool m_readable = true;
    QList<QPersistentModelIndex> m_layoutSource;
};

// A list of the browser that can say why it is empty, such as a folder that cannot be read.
class BrowserList : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;
    void setPlaceholder(const QString& text);
    QString placeholder() const { return m_placeholder; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_placeholder;
};

// The drive, folder and file lists of the editor and their wiring: a change of drive opens
// that drive in the folder list, and a change of folder lists its files. It starts at the
// process's current folder and never changes it.
class FileBrowser : public QObject {
    Q_OBJECT

public:
    FileBrowser(QComboBox* drive1, BrowserList* dir1, BrowserList* file1, QObject* parent);

    // In native separators, as they go into the command line.
    QString Dir1Path() const;
    QString File1Path() const;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

    QComboBox* Drive1;
    BrowserList* Dir1;
    BrowserList* File1;
    FolderListModel* m_folders;
    QFileSystemModel* m_files;
    QString m_startFolder;
    QString m_filePath;
};

} // namespace tarvolin
