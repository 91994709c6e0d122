#pragma once

#include "launcher/collection_import.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QProgressDialog;

namespace tarvolin {

// Walks a dropped collection in short steps from the event loop, so that the window keeps
// answering while thousands of files are looked through. Once the walk has taken showAfterMs,
// a progress dialog on the window says how far it got and offers to cancel. It is a child of
// the window, and ends with it.
class CollectionDrop : public QObject {
    Q_OBJECT

public:
    CollectionDrop(const QList<QUrl>& urls, QWidget* window, int showAfterMs = 500);
    ~CollectionDrop() override;

    // The first step runs once the event loop is back, after the drop has been answered.
    void start();

signals:
    void found(const tarvolin::CollectionFinds& finds);
    void cancelled();

private:
    void step();

    CollectionWalk m_walk;
    QPointer<QWidget> m_window;
    QPointer<QProgressDialog> m_progress;
    QElapsedTimer m_clock;
    int m_showAfterMs;
    bool m_cancelled = false;
};

} // namespace tarvolin
