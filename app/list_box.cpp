#include "app/list_box.h"

namespace tarvolin {

ListBox::ListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row has the height of one line of text; saying so spares Qt measuring each of
    // thousands of items.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_assigning)
            emit click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit dblClick(); });
}

int ListBox::listIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::setListIndex(int index)
{
    m_assigning = true;
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    m_assigning = false;
    emit click();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected, the row Qt made current on focus is forgotten, so that the first
    // arrow key selects the first item instead of moving past it.
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QListWidget::keyPressEvent(event);
}

} // namespace tarvolin
