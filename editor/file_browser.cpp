#include "editor/file_browser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace tarvolin {

namespace {

// Deep folders would push their names out of the narrow list; past this depth the rows stop
// moving right.
constexpr int kMaxIndentSteps = 6;
constexpr int kIndentStep = 6;

QString cleanFolder(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// A folder can be listed, and its entries looked at, only with both permissions on Unix.
bool isListable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir() || !QDir(path).isReadable())
        return false;
#ifndef Q_OS_WIN
    if (!info.isExecutable())
        return false;
#endif
    return true;
}

QString volumeOf(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? cleanFolder(storage.rootPath()) : QString();
}

// The root first, then its folders one by one: "/a/b" gives "/", "/a", "/a/b". Worked out from
// the text, so a folder that has gone or cannot be read still shows the way back up.
QStringList ancestorsOf(const QString& path)
{
    QStringList result { path };
    QString folder = path;
    while (!folder.endsWith(u'/')) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        if (slash < 0)
            break;
        QString up = folder.left(slash);
        if (up.isEmpty() || up.endsWith(u':'))
            up += u'/'; // "/" and "C:/" are roots and keep their separator
        result.prepend(up);
        folder = up;
    }
    return result;
}

// Moves each folder row in by its depth, so the open folder's ancestors read as a path.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += indent(index);
        return size;
    }

private:
    static int indent(const QModelIndex& index)
    {
        return std::min(index.data(FolderListModel::DepthRole).toInt(), kMaxIndentSteps)
            * kIndentStep;
    }
};

void setGreyColours(QWidget* widget)
{
    // Grey with white text, as the browser has always looked; the highlight stays the
    // system's so the selection keeps its contrast.
    QPalette palette = widget->palette();
    const QColor grey(0x80, 0x80, 0x80);
    for (QPalette::ColorRole role : { QPalette::Base, QPalette::Window, QPalette::Button })
        palette.setColor(role, grey);
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        palette.setColor(role, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = cleanFolder(drive.absoluteFilePath());
        volumes.append({ root, QDir::toNativeSeparators(root) });
    }
#else
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        const QString root = cleanFolder(storage.rootPath());
        // A folder mounted twice (bind mounts) is still one place to the user.
        if (std::any_of(volumes.cbegin(), volumes.cend(),
                [&](const Volume& v) { return v.rootPath == root; }))
            continue;
        volumes.append({ root, root });
    }
    std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
        const bool aRoot = a.rootPath == QLatin1String("/");
        const bool bRoot = b.rootPath == QLatin1String("/");
        if (aRoot != bRoot)
            return aRoot;
        return a.rootPath < b.rootPath;
    });
#endif
    return volumes;
}

FolderListModel::FolderListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_source(new QFileSystemModel(this))
{
    m_source->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_source->setReadOnly(true);

    // The subfolders of the open folder are the source's rows under m_root, shifted down past
    // the ancestors; everything else the source holds is not shown.
    connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex& parent, int first, int last) {
            if (fromRoot(parent))
                beginInsertRows({}, childOffset() + first, childOffset() + last);
        });
    connect(m_source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (fromRoot(parent))
            endInsertRows();
    });
    connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex& parent, int first, int last) {
            if (fromRoot(parent))
                beginRemoveRows({}, childOffset() + first, childOffset() + last);
        });
    connect(m_source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
        if (fromRoot(parent))
            endRemoveRows();
    });
    connect(m_source, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            if (fromRoot(topLeft.parent()))
                emit dataChanged(
                    index(childOffset() + topLeft.row()), index(childOffset() + bottomRight.row()));
        });
    // The source sorts its rows after they arrive; the selection follows its folder.
    connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        emit layoutAboutToBeChanged();
        m_layoutSource.clear();
        for (const QModelIndex& ours : persistentIndexList()) {
            const int childRow = ours.row() - childOffset();
            m_layoutSource.append(m_readable && childRow >= 0
                    ? QPersistentModelIndex(m_source->index(childRow, 0, m_root))
                    : QPersistentModelIndex());
        }
    });
    connect(m_source, &QAbstractItemModel::layoutChanged, this, [this] {
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        for (qsizetype i = 0; i < from.size(); ++i) {
            const QPersistentModelIndex& source
                = i < m_layoutSource.size() ? m_layoutSource[i] : QPersistentModelIndex();
            if (from[i].row() < childOffset())
                to.append(from[i]);
            else if (source.isValid() && source.parent() == m_root)
                to.append(index(childOffset() + source.row()));
            else
                to.append(QModelIndex());
        }
        changePersistentIndexList(from, to);
        m_layoutSource.clear();
        emit layoutChanged();
    });
    connect(
        m_source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(m_source, &QAbstractItemModel::modelReset, this, [this] {
        m_root
            = m_readable ? QPersistentModelIndex(m_source->index(m_path)) : QPersistentModelIndex();
        endResetModel();
    });
}

void FolderListModel::setFolder(const QString& path, bool readable)
{
    beginResetModel();
    m_path = path;
    m_readable = readable;
    m_ancestors = ancestorsOf(path);
    // An unreadable folder is not handed to the source, which would only show it empty.
    m_root
        = readable ? QPersistentModelIndex(m_source->setRootPath(path)) : QPersistentModelIndex();
    endResetModel();
    if (m_root.isValid() && m_source->canFetchMore(m_root))
        m_source->fetchMore(m_root);
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_readable)
        return childOffset() + 1;
    return childOffset() + (m_root.isValid() ? m_source->rowCount(m_root) : 0);
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    Kind kind = Kind::Child;
    if (row < openRow())
        kind = Kind::Ancestor;
    else if (row == openRow())
        kind = Kind::Open;
    else if (!m_readable)
        kind = Kind::Message;

    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (kind == Kind::Message)
            return tr("This folder cannot be read.");
        if (role == Qt::ToolTipRole)
            return QDir::toNativeSeparators(data(index, PathRole).toString());
        if (kind == Kind::Child)
            return m_source->fileName(m_source->index(row - childOffset(), 0, m_root));
        if (row == 0)
            return QDir::toNativeSeparators(m_ancestors.front());
        return QFileInfo(m_ancestors[row]).fileName();
    case Qt::DecorationRole:
        if (kind == Kind::Message)
            return {};
        return QApplication::style()->standardIcon(
            kind == Kind::Child ? QStyle::SP_DirClosedIcon : QStyle::SP_DirOpenIcon);
    case PathRole:
        if (kind == Kind::Message)
            return {};
        if (kind == Kind::Child)
            return m_source->filePath(m_source->index(row - childOffset(), 0, m_root));
        return m_ancestors[row];
    case DepthRole:
        return std::min(row, childOffset());
    case KindRole:
        return int(kind);
    default:
        return {};
    }
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex& index) const
{
    if (index.data(KindRole).toInt() == int(Kind::Message))
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index);
}

void BrowserList::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

void BrowserList::keyPressEvent(QKeyEvent* event)
{
    // The row Qt makes current, unselected, on focus is forgotten, so that the first arrow key
    // selects the first entry instead of moving past it.
    if (selectionModel() && !selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QListView::keyPressEvent(event);
}

void BrowserList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (m_placeholder.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(3, 2, -3, -2),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

FileBrowser::FileBrowser(QComboBox* drive1, BrowserList* dir1, BrowserList* file1, QObject* parent)
    : QObject(parent)
    , Drive1(drive1)
    , Dir1(dir1)
    , File1(file1)
    , m_folders(new FolderListModel(this))
    , m_files(new QFileSystemModel(this))
    , m_startFolder(cleanFolder(QDir::currentPath()))
{
    for (QWidget* w : { static_cast<QWidget*>(Drive1), static_cast<QWidget*>(Dir1),
             static_cast<QWidget*>(File1) })
        setGreyColours(w);

    const QList<Volume> volumes = mountedVolumes();
    for (const Volume& volume : volumes)
        Drive1->addItem(volume.text, volume.rootPath);
    const QString startVolume = volumeOf(m_startFolder);
    if (!startVolume.isEmpty() && Drive1->findData(startVolume) < 0)
        Drive1->addItem(QDir::toNativeSeparators(startVolume), startVolume);

    Dir1->setModel(m_folders);
    Dir1->setItemDelegate(new IndentDelegate(Dir1));
    Dir1->setUniformItemSizes(false);
    Dir1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dir1->setSelectionMode(QAbstractItemView::SingleSelection);
    Dir1->installEventFilter(this);

    // Every ordinary file a user would pick; hidden ones stay out as in a file manager.
    m_files->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    m_files->setReadOnly(true);
    File1->setModel(m_files);
    File1->setUniformItemSizes(true); // spares measuring each of thousands of names
    File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(Drive1, &QComboBox::currentIndexChanged, this, &FileBrowser::Drive1_Change);
    connect(Dir1, &QAbstractItemView::doubleClicked, this, &FileBrowser::openDir1Row);
    connect(File1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit File1DblClick();
    });

    setDir1Path(m_startFolder);
}

QString FileBrowser::Dir1Path() const
{
    return QDir::toNativeSeparators(m_folders->folder());
}

QString FileBrowser::File1Path() const
{
    return QDir::toNativeSeparators(m_filePath);
}

QString FileBrowser::File1FileName() const
{
    if (File1->model() != m_files)
        return {};
    // Only a file of the folder on show counts, not one left selected in the folder before.
    for (const QModelIndex& index : File1->selectionModel()->selectedIndexes()) {
        if (index.parent() == File1->rootIndex())
            return m_files->fileName(index);
    }
    return {};
}

void FileBrowser::setDir1Path(const QString& path)
{
    const QString folder = cleanFolder(path);
    m_folders->setFolder(folder, isListable(folder));
    const QModelIndex open = m_folders->index(m_folders->openRow());
    Dir1->selectionModel()->setCurrentIndex(open, QItemSelectionModel::ClearAndSelect);
    Dir1->scrollTo(open);

    // Walking into a mount point shows that volume in the drive list, without raising its
    // Change, which would jump to the volume's top.
    const int drive = Drive1->findData(volumeOf(folder));
    if (drive >= 0) {
        const QSignalBlocker blocker(Drive1);
        Drive1->setCurrentIndex(drive);
    }
    Dir1_Change();
}

void FileBrowser::Drive1_Change()
{
    const QString drive = Drive1->currentData().toString();
    if (drive.isEmpty())
        return;
    // The drive of the process's current folder opens at that folder, as a drive's current
    // folder does; any other drive at its top.
    setDir1Path(volumeOf(m_startFolder) == drive ? m_startFolder : drive);
}

void FileBrowser::Dir1_Change()
{
    m_filePath = m_folders->folder();
    if (!isListable(m_filePath)) {
        // An empty model of our own: the file model would show its top level for no folder.
        if (File1->model() == m_files)
            File1->setModel(new QStringListModel(File1));
        File1->setPlaceholder(tr("%1 cannot be read.").arg(QDir::toNativeSeparators(m_filePath)));
        return;
    }
    if (File1->model() != m_files) {
        QAbstractItemModel* placeholder = File1->model();
        File1->setModel(m_files);
        delete placeholder;
    }
    File1->selectionModel()->clear();
    const QModelIndex root = m_files->setRootPath(m_filePath);
    File1->setRootIndex(root);
    File1->setPlaceholder({});
    if (m_files->canFetchMore(root))
        m_files->fetchMore(root);
}

void FileBrowser::openDir1Row(const QModelIndex& index)
{
    const QString path = index.data(FolderListModel::PathRole).toString();
    if (!path.isEmpty() && path != m_folders->folder())
        setDir1Path(path);
}

bool FileBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Enter opens the folder the user moved to; on the open folder itself it goes on to the
    // window, which presses OK.
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = Dir1->currentIndex();
            if (current.isValid() && Dir1->selectionModel()->isSelected(current)
                && current.data(FolderListModel::PathRole).toString() != m_folders->folder()
                && !current.data(FolderListModel::PathRole).toString().isEmpty()) {
                openDir1Row(current);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvolin
