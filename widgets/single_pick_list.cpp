#include "widgets/single_pick_list.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace tarvolin {

void SinglePickList::offerRow(int row)
{
    if (!model() || !selectionModel())
        return;
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    m_offered = index;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (index.isValid())
        scrollTo(index, PositionAtCenter);
}

void SinglePickList::announceCurrentRow()
{
    if (!QAccessible::isActive() || !hasFocus() || !currentIndex().isValid())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(currentIndex().row());
    QAccessible::updateAccessibility(&event);
}

void SinglePickList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QListView's own reports the new row as focused wherever the focus is.
    if (hasFocus())
        QListView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void SinglePickList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // Qt reports the list as focused once this event is done; the row comes after it, so that
    // the reader names the list and then the row the keys work on.
    QTimer::singleShot(0, this, &SinglePickList::announceCurrentRow);
}

void SinglePickList::keyPressEvent(QKeyEvent* event)
{
    if (selectionModel() && !selectionModel()->hasSelection() && currentIndex().isValid()) {
        const bool takes = event->modifiers() == Qt::NoModifier
            && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                || event->key() == Qt::Key_Space);
        if (currentIndex() == m_offered && takes) {
            selectionModel()->setCurrentIndex(currentIndex(), QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        }
        if (currentIndex() != m_offered)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    QListView::keyPressEvent(event);
}

void SinglePickList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a right or middle double-click is only a press.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

QModelIndex SinglePickList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveEnd || currentIndex().isValid() || !model())
        return QListView::moveCursor(action, modifiers);
    for (int row = model()->rowCount(rootIndex()) - 1; row >= 0; --row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        if (!isRowHidden(row) && (index.flags() & Qt::ItemIsEnabled))
            return index;
    }
    return {};
}

QItemSelectionModel::SelectionFlags SinglePickList::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (!selectionModel() || !selectionModel()->hasSelection())
        return command;
    if (!index.isValid()
        || (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        || (command & QItemSelectionModel::Clear && !(command & QItemSelectionModel::Select)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

} // namespace tarvolin
