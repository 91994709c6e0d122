#pragma once

#include <QListView>

namespace tarvolin {

// A list where one row at a time is picked, as a desktop list box keeps it: once a row is
// selected it stays so (a click on the blank area below the rows, or Ctrl with a click or
// Space on the selected row, would leave Qt's list with none); only the left button's
// double-click acts; and the row Qt makes current, unselected, when the list takes the focus is
// no pick, so the first arrow key selects the first row instead of moving past it.
class SinglePickList : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

    // Makes row the current one, in view and unselected, as the row to take next: a click on
    // it, or the first arrow key or Space, selects it (-1: none).
    void offerRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Qt takes every key to the first row while no row is current; End goes to the last.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event) const override;

private:
    QPersistentModelIndex m_offered;
};

} // namespace tarvolin
