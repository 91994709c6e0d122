#include "editor/drop_target.h"

#include "app/bounded_answer.h"
#include "cmdline/dropped_items.h"
#include "widgets/file_drops.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace tarvolin {

namespace {

// A drop's checks look at the files, which a mount that does not answer would hold for good.
constexpr int kDropMs = 1000;

// While dragging, what the URLs say, without a look at the files.
bool hasLocalPath(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(
        urls.begin(), urls.end(), [](const QUrl& url) { return localPathOf(url).has_value(); });
}

// On the drop, the files and folders that exist, as they go into cmdline; nothing where none
// does, or where the disk they are on does not answer in time.
std::optional<CmdlineInsertion> droppedInto(
    const QList<QUrl>& urls, const QString& cmdline, const QString& programFolder)
{
    const auto made = answerWithin<std::optional<CmdlineInsertion>>(
        kDropMs, [=]() -> std::optional<CmdlineInsertion> {
            QList<DroppedItem> items;
            for (const QUrl& url : urls) {
                if (const DroppedPath path = droppedPathOf(url); !path.path.isEmpty())
                    items.append(droppedItem(path.path));
            }
            if (items.isEmpty())
                return std::nullopt;
            return insertDropped(cmdline, items, programFolder);
        });
    return made ? *made : std::nullopt;
}

class FileDropFilter final : public QObject {
public:
    // The window as parent deletes the filter with itself.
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
            if (!hasLocalPath(drag->mimeData()))
                return false;
            return takeAsCopy(drag);
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!hasLocalPath(drop->mimeData()))
                return false;
            const std::optional<CmdlineInsertion> insertion
                = droppedInto(drop->mimeData()->urls(), m_txtCmdline->text(), m_programFolder);
            if (!insertion || !takeAsCopy(drop))
                return false;
            insert(*insertion);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    void insert(const CmdlineInsertion& insertion)
    {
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
    // Qt sends a drag over a box to that box, past the window's filter.
    for (QWidget* box : textBoxes)
        box->installEventFilter(filter);
}

} // namespace tarvolin
