#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace tarvolin::testing {

struct DropOutcome {
    bool entered = false; // the drag was let in
    bool dropped = false; // the drop was taken
    Qt::DropAction action = Qt::IgnoreAction; // as what it was taken
};

// Sends what a file manager sends: an enter, a move and the drop, each proposing a move or a
// copy, as file managers do by default.
inline DropOutcome sendFileManagerDrop(QWidget* target, const QMimeData& data)
{
    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, {});
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    return { enter.isAccepted(), drop.isAccepted(), drop.dropAction() };
}

} // namespace tarvolin::testing
