#include "editor/drop_target.h"

#include "cmdline/dropped_items.h"
#include "widgets/file_drops.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace tarvolin {

namespace {

// While dragging, what the URLs say; on the drop, only files and folders that exist.
QList<DroppedItem> localItems(const QMimeData* data, bool dropped = false)
{
    QList<DroppedItem> items;
    if (!data || !data->hasUrls())
        return items;
    for (const QUrl& url : data->urls()) {
        if (!dropped) {
            if (const std::optional<QString> path = localPathOf(url))
                items.append(droppedItem(*path));
        } else if (const DroppedPath path = droppedPathOf(url); !path.path.isEmpty()) {
            items.append(droppedItem(path.path));
        }
    }
    return items;
}

class FileDropFilter final : public QObject {
public:
    FileDropFilter(QWidget* window, QLineEdit* txtCmdline, const QString& programFolder)
        : QObject(window)
        , m_window(window)
        , m_txtCmdline(txtCmdline)
        , m_programFolder(programFolder)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (localItems(drag->mimeData()).isEmpty())
                return false;
            return takeAsCopy(drag);
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QList<DroppedItem> items = localItems(drop->mimeData(), true);
            if (items.isEmpty() || !takeAsCopy(drop))
                return false;
            insert(items);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    void insert(const QList<DroppedItem>& items)
    {
        const CmdlineInsertion insertion
            = insertDropped(m_txtCmdline->text(), items, m_programFolder);
        m_txtCmdline->setText(insertion.text);
        // The drop comes from another program's window; the caret is to take typing at once,
        // e.g. the volume name in front of a dropped folder.
        m_window->activateWindow();
        m_txtCmdline->setFocus();
        m_txtCmdline->setCursorPosition(int(insertion.caret));
    }

    QWidget* m_window;
    QLineEdit* m_txtCmdline;
    QString m_programFolder;
};

} // namespace

void acceptFileDrops(QWidget* window, QLineEdit* txtCmdline, const QList<QWidget*>& textBoxes,
    const QString& programFolder)
{
    auto* filter = new FileDropFilter(window, txtCmdline, programFolder);
    window->setAcceptDrops(true);
    window->installEventFilter(filter);
    for (QWidget* box : textBoxes)
        box->installEventFilter(filter);
}

} // namespace tarvolin
