#pragma once

#include <QListView>

namespace tarvolin {

// A list where one row at a time is picked, as a desktop list box keeps it: once a row is
// selected it stays so (a click on the blank area below the rows, or Ctrl with a click or
// Space on the selected row, would leave Qt's list with none); only the left button's
// double-click acts; and the row Qt makes current, unselected, when the list takes the focus is
// no pick, so the first arrow key selects the first row instead of moving past it.
//
// A screen reader hears of the row the keys work on only where the focus is: the program
// changing the current row of a list that has no focus says nothing (Qt's list would report the
// row as focused, and the reader would believe the focus had moved), and a list that takes the
// focus names its current row after itself, selected or not.
class SinglePickList : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

    void setModel(QAbstractItemModel* model) override;

    // Makes row the current one, in view and unselected, as the row to take next: a click on
    // it, or the first arrow key or Space, selects it (-1: none).
    void offerRow(int row);
    // Tells a screen reader that the current row has the focus, as a move onto it would; for a
    // row that moved in the list, or changed while the reader looked at it. Only while the list
    // has the focus.
    void announceCurrentRow();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Qt takes every key to the first row while no row is current; End goes to the last.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event) const override;

private:
    QPersistentModelIndex m_offered;
    bool m_takingFocus = false;
};

} // namespace tarvolin
