/*
 * Sets copy, or failing that link, as the drop action before accepting, since the proposed action
 * may be a move.
 */
#include "widgets/file_drops.h"

#include <QDropEvent>

namespace tarvolin {

bool takeAsCopy(QDropEvent* event)
{
    for (Qt::DropAction action : { Qt::CopyAction, Qt::LinkAction }) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    return false;
}

} // namespace tarvolin
