#pragma once

#include "launcher/collection_import.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QProgressDialog;

namespace tarvolin {

// Walks a dropped collection and makes its games on a thread of its own, so that the window
// keeps answering while thousands of files are looked through and grouped, also in one huge
// folder or on a disk that stops answering. Once it has taken showAfterMs, a progress dialog on
// the window says how far it got and offers to cancel. It is a child of the window, and ends
// with it; a walk that never comes back (a hung mount) is left to itself.
class CollectionDrop : public QObject {
    Q_OBJECT

public:
    // What the finds become, run on the walk's thread once it is done: nothing that touches a
    // window or the list, only values it was given.
    using Import = std::function<CollectionImport(const CollectionFinds&)>;

    CollectionDrop(
        const QList<QUrl>& urls, QWidget* window, int showAfterMs = 500, Import import = {});
    ~CollectionDrop() override;

    // The walk begins once the event loop is back, after the drop has been answered.
    void start();

signals:
    // import: what the Import made of finds (empty without one).
    void found(const tarvolin::CollectionFinds& finds, const tarvolin::CollectionImport& import);
    void cancelled();

private:
    struct Shared;
    void poll();

    QList<QUrl> m_urls;
    Import m_import;
    std::shared_ptr<Shared> m_shared;
    QPointer<QWidget> m_window;
    QPointer<QProgressDialog> m_progress;
    QElapsedTimer m_clock;
    QTimer m_poll;
    int m_showAfterMs;
};

} // namespace tarvolin
