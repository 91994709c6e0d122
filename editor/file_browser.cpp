#include "editor/file_browser.h"

#include "app/bounded_answer.h"
#include "app/mount_points.h"
#include "cmdline/natural_order.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#endif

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

#ifdef Q_OS_WIN
QString volumeOf(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? cleanFolder(storage.rootPath()) : QString();
}
#endif

// How long the editor waits for the mounts to say what they are: a mount that does not answer
// by then is shown as such, and the editor opens well within half a second.
constexpr int kVolumesMs = 150;
constexpr int kMountMs = 100;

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

// The drive box as described, its field grey with the drive in white, in every style: the
// styles draw a box's field in their own button colours (Fusion a light grey gradient, under
// which white text is hard to read), so the field is drawn here; the frame and the arrow
// button stay the style's own.
void paintDriveBox(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    option.currentText = box->currentText();
    if (box->view() && box->view()->isVisible())
        option.state |= QStyle::State_On;
    QPainter painter(box);
    QStyle* style = box->style();
    style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, box);
    const QRect field
        = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    painter.fillRect(field, QColor(0x80, 0x80, 0x80));
    if (box->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(box);
        focus.rect = field;
        focus.backgroundColor = QColor(0x80, 0x80, 0x80);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, box);
    }
    painter.setPen(Qt::white);
    const QRect text = field.adjusted(2, 0, -2, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        box->fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width()));
}

// The folders a user can pick in one volume, as the drive list offers them: on Windows the
// drive letters, elsewhere the mounted volumes with the root first. Each is a root path in
// '/' form ("/", "/media/usb", "C:/") with the text the list shows.
struct Volume {
    QString rootPath;
    QString text;
    bool answering = true; // false: a mount that did not say what it is in time
};

#ifndef Q_OS_WIN
// The mount points as the kernel lists them, read without asking any mount; none where the
// system keeps no such list. Pseudo file systems of the kernel are no place for disk images.
QStringList listedMountPoints()
{
    static const QStringList kernelOwn { QStringLiteral("/proc"), QStringLiteral("/sys"),
        QStringLiteral("/dev"), QStringLiteral("/run") };
    QStringList points = mountPoints();
    points.removeIf([](const QString& root) {
        return std::any_of(kernelOwn.cbegin(), kernelOwn.cend(),
            [&](const QString& top) { return root == top || root.startsWith(top + u'/'); });
    });
    return points;
}
#endif

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = cleanFolder(drive.absoluteFilePath());
        volumes.append({ root, QDir::toNativeSeparators(root) });
    }
#else
    // Qt asks every mount for its sizes, and one that never answers would hold the window
    // for good; so it is asked beside the window, and where it does not answer in time each
    // mount the kernel lists is asked on its own.
    const std::optional<QList<QStorageInfo>> all = answerWithin<QList<QStorageInfo>>(
        kVolumesMs, [] { return QStorageInfo::mountedVolumes(); });
    if (all) {
        for (const QStorageInfo& storage : *all) {
            if (!storage.isValid())
                continue;
            const QString root = cleanFolder(storage.rootPath());
            // A folder mounted twice (bind mounts) is still one place to the user.
            if (std::any_of(volumes.cbegin(), volumes.cend(),
                    [&](const Volume& v) { return v.rootPath == root; }))
                continue;
            volumes.append({ root, root });
        }
    } else {
        const QStringList points = listedMountPoints();
        std::vector<BoundedAnswer<bool>> asked;
        asked.reserve(size_t(points.size()));
        for (const QString& point : points) {
            asked.emplace_back([path = QFile::encodeName(point)] {
                struct statvfs info { };
                return ::statvfs(path.constData(), &info) == 0;
            });
        }
        // All are asked at once, so one that hangs costs the time of one.
        for (qsizetype i = 0; i < points.size(); ++i) {
            const std::optional<bool> answered = asked[size_t(i)].within(kMountMs);
            if (answered && !*answered)
                continue;
            const QString& root = points.at(i);
            volumes.append({ root,
                answered
                    ? root
                    : QCoreApplication::translate("FileBrowser", "%1 (not answering)").arg(root),
                bool(answered) });
        }
    }
    // In a chroot or a container the mount table may not name our own root at all; the root
    // folder is always there to browse.
    if (std::none_of(volumes.cbegin(), volumes.cend(),
            [](const Volume& v) { return v.rootPath == QLatin1String("/"); }))
        volumes.append({ QStringLiteral("/"), QStringLiteral("/") });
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

// Reads a folder in full; meant for a worker thread, as a large or slow folder takes a while.
// Gives up early, with what it has, once cancelled() says so.
FolderListing listFolder(const QString& path, const std::function<bool()>& cancelled)
{
    FolderListing listing;
    listing.path = path;
    listing.readable = isListable(path);
    if (!listing.readable)
        return listing;
    // Without QDir::Hidden and QDir::System: no dot files, no sockets, pipes or broken links.
    QDirIterator entries(path, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        if (cancelled && cancelled())
            return listing;
        entries.next();
        const QFileInfo info = entries.fileInfo();
        (info.isDir() ? listing.folders : listing.files).append(info.fileName());
    }
    // "disk2" before "disk10", and letter case aside, as file managers sort.
    const NaturalOrder less;
    std::sort(listing.folders.begin(), listing.folders.end(), less);
    std::sort(listing.files.begin(), listing.files.end(), less);
    return listing;
}

} // namespace

void FolderListModel::setFolder(const QString& path)
{
    beginResetModel();
    m_path = path;
    m_ancestors = ancestorsOf(path);
    m_children.clear();
    m_readable = true;
    endResetModel();
}

void FolderListModel::setListing(const FolderListing& listing)
{
    if (listing.path != m_path)
        return;
    // Only rows behind the open folder change, so the selection on it stays.
    const int first = childOffset();
    const int oldCount = rowCount() - first;
    if (oldCount > 0) {
        beginRemoveRows({}, first, first + oldCount - 1);
        m_children.clear();
        m_readable = true;
        endRemoveRows();
    }
    const int newCount = listing.readable ? int(listing.folders.size()) : 1;
    if (newCount == 0)
        return;
    beginInsertRows({}, first, first + newCount - 1);
    m_readable = listing.readable;
    m_children = listing.folders;
    endInsertRows();
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return childOffset() + (m_readable ? int(m_children.size()) : 1);
}

FolderListModel::Kind FolderListModel::kindOf(int row) const
{
    if (row < openRow())
        return Kind::Ancestor;
    if (row == openRow())
        return Kind::Open;
    return m_readable ? Kind::Child : Kind::Message;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const Kind kind = kindOf(row);
    switch (role) {
    case Qt::DisplayRole:
        if (kind == Kind::Message)
            return tr("This folder cannot be read.");
        if (kind == Kind::Child)
            return m_children[row - childOffset()];
        if (row == 0)
            return QDir::toNativeSeparators(m_ancestors.front());
        return QFileInfo(m_ancestors[row]).fileName();
    case Qt::ToolTipRole:
        if (kind == Kind::Message)
            return data(index, Qt::DisplayRole);
        return QDir::toNativeSeparators(data(index, PathRole).toString());
    case Qt::AccessibleTextRole:
        // A screen reader has no indent to see which row is the open folder.
        if (kind == Kind::Open)
            return tr("%1, open").arg(data(index, Qt::DisplayRole).toString());
        return data(index, Qt::DisplayRole);
    case Qt::AccessibleDescriptionRole: {
        const QString path = data(index, Qt::ToolTipRole).toString();
        if (kind == Kind::Ancestor)
            return tr("A folder above the open one: %1").arg(path);
        if (kind == Kind::Open)
            return tr("The open folder: %1").arg(path);
        if (kind == Kind::Child)
            return tr("A folder in the open one: %1").arg(path);
        return {};
    }
    case Qt::DecorationRole:
        if (kind == Kind::Message)
            return {};
        return QApplication::style()->standardIcon(
            kind == Kind::Child ? QStyle::SP_DirClosedIcon : QStyle::SP_DirOpenIcon);
    case PathRole:
        if (kind == Kind::Message)
            return {};
        if (kind == Kind::Child)
            return QDir(m_path).filePath(m_children[row - childOffset()]);
        return m_ancestors[row];
    case DepthRole:
        return std::min(row, childOffset());
    default:
        return {};
    }
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && kindOf(index.row()) == Kind::Message)
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index);
}

void BrowserList::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

void BrowserList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // The style's own focus frame hardly shows on the grey lists; a dotted frame in the text's
    // white marks the row the keys work on, selected or not.
    if (hasFocus() && currentIndex().isValid()) {
        QPainter painter(viewport());
        QPen pen(palette().color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(visualRect(currentIndex()).adjusted(0, 0, -1, -1));
    }
    if (m_placeholder.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(3, 2, -3, -2),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

bool BrowserList::isCut(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect shown = visualRect(index);
    const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return shown.left() < 0 || shown.left() + needed > viewport()->width()
        || shown.width() < needed;
}

bool BrowserList::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !model())
        return SinglePickList::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && !index.data(Qt::ToolTipRole).isValid() && isCut(index)) {
        QToolTip::showText(
            help->globalPos(), index.data().toString(), viewport(), visualRect(index));
        return true;
    }
    return SinglePickList::viewportEvent(event);
}

FileBrowser::FileBrowser(QComboBox* drive1, BrowserList* dir1, BrowserList* file1, QObject* parent)
    : QObject(parent)
    , Drive1(drive1)
    , Dir1(dir1)
    , File1(file1)
    , m_dir1Viewport(dir1->viewport())
    , m_folders(new FolderListModel(this))
    , m_files(new QStringListModel(this))
    , m_startFolder(cleanFolder(QDir::currentPath()))
{
    for (QWidget* w : std::initializer_list<QWidget*> { Drive1, Dir1, File1 })
        setGreyColours(w);
    Drive1->installEventFilter(this);
    // On Unix Qt gives a combo box its current item as its name, so a screen reader takes the
    // box's name from a label that names it; the layout has no room for one, and a hidden label
    // names it all the same.
    if (QWidget* window = Drive1->parentWidget()) {
        auto* label = new QLabel(tr("Drive"), window);
        label->setObjectName(QStringLiteral("lblDrive1"));
        label->setBuddy(Drive1);
        label->hide();
    }

    const QList<Volume> volumes = mountedVolumes();
    auto* items = qobject_cast<QStandardItemModel*>(Drive1->model());
    for (const Volume& volume : volumes) {
        Drive1->addItem(volume.text, volume.rootPath);
        if (!volume.answering && items) {
            QStandardItem* item = items->item(Drive1->count() - 1);
            item->setEnabled(false); // greyed: opening it would only wait
            item->setToolTip(tr("This mount does not answer: its server or program may be gone."));
        }
    }
    const QString startVolume = volumeOf(m_startFolder);
    if (!startVolume.isEmpty() && Drive1->findData(startVolume) < 0)
        Drive1->addItem(QDir::toNativeSeparators(startVolume), startVolume);

    Dir1->setModel(m_folders);
    Dir1->setItemDelegate(new IndentDelegate(Dir1));
    Dir1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dir1->setSelectionMode(QAbstractItemView::SingleSelection);
    Dir1->installEventFilter(this);
    // The scroll bars come and go after the rows change, and with the window's size; the
    // folder just opened stays in view through both.
    m_dir1Viewport->installEventFilter(this);

    File1->setModel(m_files);
    File1->setUniformItemSizes(true); // spares measuring each of thousands of names
    File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(&m_reading, &QFutureWatcher<FolderListing>::finished, this, [this] {
        if (m_reading.future().resultCount() > 0)
            showListing(m_reading.result());
    });
    connect(Drive1, &QComboBox::currentIndexChanged, this, &FileBrowser::Drive1_Change);
    connect(Dir1, &QAbstractItemView::doubleClicked, this, &FileBrowser::openDir1Row);
    connect(File1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit File1DblClick();
    });
}

FileBrowser::~FileBrowser()
{
    // The worker stops at its next entry; its result goes nowhere.
    m_reading.cancel();
}

QString FileBrowser::Dir1Path() const
{
    return QDir::toNativeSeparators(m_folders->folder());
}

QString FileBrowser::File1Folder() const
{
    return QDir::toNativeSeparators(m_file1Folder);
}

QString FileBrowser::File1FileName() const
{
    const QModelIndexList selected = File1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.front().data().toString();
}

void FileBrowser::setDir1Path(const QString& path)
{
    const QString folder = cleanFolder(path);
    // The rows are made anew, the focused one too; a screen reader that lost the row it was on
    // speaks the whole window again from its top. On the list, it goes on from there.
    if (Dir1->hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(Dir1, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
    m_folders->setFolder(folder);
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

#ifndef Q_OS_WIN
QString FileBrowser::volumeOf(const QString& path) const
{
    // The longest mount point in the list that holds the path, read from the text: asking the
    // path's own mount could hang on one that does not answer.
    const QString folder = cleanFolder(path);
    QString best;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemData(i).toString();
        const bool holds
            = root == QLatin1String("/") || folder == root || folder.startsWith(root + u'/');
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}
#endif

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
    m_file1Folder = m_folders->folder();
    m_files->setStringList({});
    File1->setPlaceholder(tr("Reading…"));

    m_reading.cancel();
    auto promise = std::make_shared<QPromise<FolderListing>>();
    m_reading.setFuture(promise->future());
    promise->start();
    auto read = [promise, path = m_file1Folder] {
        promise->addResult(listFolder(path, [&] { return promise->isCanceled(); }));
        promise->finish();
    };
#ifdef Q_OS_WIN
    // Windows ends a program's other threads wherever they stand, with what locks they hold, and
    // its end could then wait on one for good: there the program waits for the reading instead.
    QThreadPool::globalInstance()->start(read);
#else
    // A thread of its own, not the application's pool: a folder on a mount that does not
    // answer may never come back, and the pool is waited for when the program ends.
    runDetached(read);
#endif
}

void FileBrowser::showListing(const FolderListing& listing)
{
    if (listing.path != m_file1Folder)
        return;
    m_folders->setListing(listing);
    Dir1->scrollTo(m_folders->index(m_folders->openRow()));
    m_files->setStringList(listing.files);
    File1->setPlaceholder(listing.readable
            ? QString()
            : tr("%1 cannot be read.").arg(QDir::toNativeSeparators(listing.path)));
}

void FileBrowser::openDir1Row(const QModelIndex& index)
{
    // The open folder itself is read again, which brings the lists up to date.
    const QString path = index.data(FolderListModel::PathRole).toString();
    if (!path.isEmpty())
        setDir1Path(path);
}

bool FileBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Drive1 && event->type() == QEvent::Paint) {
        paintDriveBox(Drive1);
        return true;
    }
    // Compared by address only: while the list is being destroyed its viewport is no longer
    // one to ask for.
    if (event->type() == QEvent::Resize && watched == m_dir1Viewport)
        Dir1->scrollTo(m_folders->index(m_folders->openRow()));
    // Enter opens the folder the user moved to; on the open folder itself it goes on to the
    // window, which presses OK.
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = Dir1->currentIndex();
            const QString path = current.data(FolderListModel::PathRole).toString();
            if (current.isValid() && Dir1->selectionModel()->isSelected(current) && !path.isEmpty()
                && path != m_folders->folder()) {
                openDir1Row(current);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvolin
