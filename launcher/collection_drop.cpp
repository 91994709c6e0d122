#include "launcher/collection_drop.h"

#include "app/bounded_answer.h"

#include <QProgressDialog>
#include <atomic>
#include <mutex>

namespace tarvolin {

namespace {

// Short enough that Cancel ends a walk at once; the window is never held by a step.
constexpr int kStepMs = 15;
// How often the window looks how far the walk got.
constexpr int kPollMs = 30;

} // namespace

// What the walk's thread and the window share; the thread keeps it alive for as long as it
// runs, also after the window let go of it.
struct CollectionDrop::Shared {
    std::atomic<bool> cancelled { false };
    std::atomic<bool> done { false };
    std::atomic<int> folders { 0 };
    std::atomic<qsizetype> images { 0 };
    std::atomic<qsizetype> fsUaeFiles { 0 };
    std::atomic<bool> grouping { false };
    std::mutex lock; // over the two below, written once before done
    CollectionFinds finds;
    CollectionImport import;
};

CollectionDrop::CollectionDrop(
    const QList<QUrl>& urls, QWidget* window, int showAfterMs, Import import)
    : QObject(window)
    , m_urls(urls)
    , m_import(std::move(import))
    , m_shared(std::make_shared<Shared>())
    , m_window(window)
    , m_showAfterMs(showAfterMs)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CollectionDrop::poll);
}

CollectionDrop::~CollectionDrop()
{
    m_shared->cancelled = true;
    delete m_progress;
}

void CollectionDrop::start()
{
    m_clock.start();
    runDetached([shared = m_shared, urls = m_urls, import = m_import] {
        CollectionWalk walk(urls);
        bool more = true;
        while (more && !shared->cancelled) {
            more = walk.step(kStepMs);
            shared->folders = walk.foldersSeen();
            shared->images = walk.finds().images.size();
            shared->fsUaeFiles = walk.finds().fsUaeFiles.size();
        }
        if (shared->cancelled)
            return;
        shared->grouping = true;
        CollectionImport made = import ? import(walk.finds()) : CollectionImport {};
        {
            const std::lock_guard<std::mutex> hold(shared->lock);
            shared->finds = walk.finds();
            shared->import = std::move(made);
        }
        shared->done = true;
    });
    m_poll.start();
}

void CollectionDrop::poll()
{
    if (m_shared->cancelled)
        return;
    if (m_shared->done) {
        m_poll.stop();
        delete m_progress;
        CollectionFinds finds;
        CollectionImport import;
        {
            const std::lock_guard<std::mutex> hold(m_shared->lock);
            finds = std::move(m_shared->finds);
            import = std::move(m_shared->import);
        }
        emit found(finds, import);
        return;
    }
    if (!m_progress && m_window && m_clock.elapsed() >= m_showAfterMs) {
        m_progress = new QProgressDialog(m_window);
        m_progress->setObjectName(QStringLiteral("dlgImport"));
        m_progress->setWindowTitle(tr("Tarvolin"));
        m_progress->setCancelButtonText(tr("Cancel"));
        m_progress->setRange(0, 0); // how many folders are still to come is not known
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        m_progress->setWindowModality(Qt::WindowModal);
        connect(m_progress, &QProgressDialog::canceled, this, [this] {
            m_shared->cancelled = true;
            m_poll.stop();
            m_progress->deleteLater();
            emit cancelled();
        });
        m_progress->show();
    }
    if (m_progress) {
        m_progress->setLabelText(m_shared->grouping
                ? tr("Making games of %1 disk images and %2 FS-UAE configurations.")
                      .arg(m_shared->images.load())
                      .arg(m_shared->fsUaeFiles.load())
                : tr("Looking through the dropped folders: %1 folders, %2 disk "
                     "images and %3 FS-UAE configurations so far.")
                      .arg(m_shared->folders.load())
                      .arg(m_shared->images.load())
                      .arg(m_shared->fsUaeFiles.load()));
    }
}

} // namespace tarvolin
