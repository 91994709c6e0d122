#include "widgets/single_pick_list.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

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

void SinglePickList::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    if (!model)
        return;
    // Qt 6.4 keeps a screen reader's object of each row by its first place and lets it follow
    // its item when rows move (a filter's layout change does that); the row at that place would
    // then be spoken by another's name. Dropped, they are made afresh for the new places.
    auto forget = [this] {
        if (!QAccessible::isActive())
            return;
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    };
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, forget);
    // A reader keeps what it heard of a row until told it changed, and Qt 6.4 does not tell it
    // when the row's text does: a command that moves a configuration changes two rows' texts.
    connect(model, &QAbstractItemModel::dataChanged, this,
        [this, forget](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
            if (!QAccessible::isActive())
                return;
            const auto told = [&roles](std::initializer_list<int> of) {
                return roles.isEmpty()
                    || std::any_of(of.begin(), of.end(), [&](int r) { return roles.contains(r); });
            };
            const bool names = told({ Qt::DisplayRole, Qt::AccessibleTextRole });
            const bool descriptions = told({ Qt::ToolTipRole, Qt::AccessibleDescriptionRole });
            if (!names && !descriptions)
                return;
            constexpr int kRowsToldOneByOne = 100;
            if (to.row() - from.row() >= kRowsToldOneByOne) {
                forget();
                return;
            }
            for (int row = from.row(); row <= to.row(); ++row) {
                if (isRowHidden(row))
                    continue;
                if (names) {
                    QAccessibleEvent event(this, QAccessible::NameChanged);
                    event.setChild(row);
                    QAccessible::updateAccessibility(&event);
                }
                if (descriptions) {
                    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
                    event.setChild(row);
                    QAccessible::updateAccessibility(&event);
                }
            }
        });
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
    // QListView's own reports the new row as focused wherever the focus is, and, as the list
    // takes the focus, before the list itself; focusInEvent() names the row after the list.
    if (hasFocus() && !m_takingFocus)
        QListView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void SinglePickList::focusInEvent(QFocusEvent* event)
{
    m_takingFocus = true;
    QListView::focusInEvent(event);
    m_takingFocus = false;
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
    // Passes over hidden and disabled rows: with 5 rows and the last one disabled, End goes to row
    // 3.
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
    // Clear alone would empty the selection; Clear together with Select moves it to another row
    // and is let through.
    if (!index.isValid()
        || (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        || (command & QItemSelectionModel::Clear && !(command & QItemSelectionModel::Select)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

} // namespace tarvolin
