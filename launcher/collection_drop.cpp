#include "launcher/collection_drop.h"

#include <QProgressDialog>
#include <QTimer>

namespace tarvolin {

namespace {

// Long enough to list a folder of a few hundred files, short enough that a click or a key
// waits no longer than a frame.
constexpr int kStepMs = 15;

} // namespace

CollectionDrop::CollectionDrop(const QList<QUrl>& urls, QWidget* window, int showAfterMs)
    : QObject(window)
    , m_walk(urls)
    , m_window(window)
    , m_showAfterMs(showAfterMs)
{
}

CollectionDrop::~CollectionDrop()
{
    delete m_progress;
}

void CollectionDrop::start()
{
    m_clock.start();
    QTimer::singleShot(0, this, &CollectionDrop::step);
}

void CollectionDrop::step()
{
    if (m_cancelled)
        return;
    if (!m_walk.step(kStepMs)) {
        delete m_progress;
        emit found(m_walk.finds());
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
            m_cancelled = true;
            m_progress->deleteLater();
            emit cancelled();
        });
        m_progress->show();
    }
    if (m_progress) {
        const CollectionFinds& finds = m_walk.finds();
        m_progress->setLabelText(
            tr("Looking through the dropped folders: %1 folders, %2 disk images and "
               "%3 FS-UAE configurations so far.")
                .arg(m_walk.foldersSeen())
                .arg(finds.images.size())
                .arg(finds.fsUaeFiles.size()));
    }
    QTimer::singleShot(0, this, &CollectionDrop::step);
}

} // namespace tarvolin
