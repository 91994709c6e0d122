/*
 * Shows a list with at most one selected row, over its own texts or a model its owner supplies,
 * and reports selection changes through click(). The built-in model keeps tips, spoken texts and
 * states in lists parallel to the texts, each left empty until first needed. The flag m_assigning
 * holds back the selection's own signal while setListIndex() or a removal of rows is at work.
 * Changes in the number of rows lead to describe(), which keeps the accessible description in step
 * with the placeholder that is painted while the list is empty.
 */
#include "widgets/list_box.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>

namespace tarvolin {

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_texts.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_texts.at(index.row());
    case Qt::AccessibleTextRole:
        // An empty spoken name counts as none, so the row is then named by its text.
        if (index.row() < m_names.size() && !m_names.at(index.row()).isEmpty())
            return m_names.at(index.row());
        return m_texts.at(index.row());
    case Qt::AccessibleDescriptionRole:
        if (index.row() < m_descriptions.size())
            return m_descriptions.at(index.row());
        return {};
    case Qt::ToolTipRole:
        if (index.row() < m_tips.size() && !m_tips.at(index.row()).isEmpty())
            return m_tips.at(index.row());
        return {};
    case Qt::CheckStateRole:
        if (index.row() < m_checked.size())
            return m_checked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case UnavailableRole:
        return index.row() < m_unavailable.size() && m_unavailable.at(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    // Qt names a row checkable for a screen reader only with this flag; the row's owner, not a
    // click on a box, changes the state.
    return m_checked.isEmpty() ? flags : flags | Qt::ItemIsUserCheckable;
}

void ListBoxModel::setText(int row, const QString& text)
{
    m_texts[row] = text;
    const QModelIndex changed = index(row);
    // Naming no roles means that any may have changed, so SinglePickList tells a screen reader of
    // both name and description.
    emit dataChanged(changed, changed);
}

void ListBoxModel::setToolTip(int row, const QString& tip)
{
    // The first tip makes the list full length: with three texts and a tip for row 1, rows 0 and 2
    // get empty ones, which data() treats as no tip.
    fit(m_tips, m_texts.size(), true);
    m_tips[row] = tip;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { Qt::ToolTipRole });
}

void ListBoxModel::setSpoken(int row, const QString& name, const QString& description)
{
    fit(m_names, m_texts.size(), true);
    fit(m_descriptions, m_texts.size(), true);
    m_names[row] = name;
    m_descriptions[row] = description;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole });
}

void ListBoxModel::setEnabled(int row, bool enabled)
{
    fit(m_unavailable, m_texts.size(), true);
    // Kept inverted, so that the false which fills new entries means available.
    m_unavailable[row] = !enabled;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

bool ListBoxModel::setChecked(int row, bool checked)
{
    // The list's first state is no change of one a screen reader knew.
    const bool first = m_checked.isEmpty();
    // Has to follow the test for the first state, since the list is no longer empty afterwards.
    fit(m_checked, m_texts.size(), true);
    if (!first && m_checked.at(row) == checked)
        return false;
    m_checked[row] = checked;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { Qt::CheckStateRole });
    // A first setChecked(0, true) gives false although it stores the state; a following
    // setChecked(0, false) gives true.
    return !first;
}

void ListBoxModel::append(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const int first = int(m_texts.size());
    // The last row is inclusive: two texts added to three make rows 3 to 5 - 1 = 4.
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    if (m_texts.isEmpty())
        m_texts = texts; // shared, not copied
    else
        m_texts.append(texts);
    // The extras in use grow before endInsertRows(), because views may ask for the new rows' data
    // as soon as it is called.
    fit(m_tips, m_texts.size());
    fit(m_names, m_texts.size());
    fit(m_descriptions, m_texts.size());
    fit(m_unavailable, m_texts.size());
    fit(m_checked, m_texts.size());
    endInsertRows();
}

ListBox::ListBox(QWidget* parent)
    : ListBox(nullptr, parent)
{
}

ListBox::ListBox(QAbstractItemModel* model, QWidget* parent)
    : SinglePickList(parent)
{
    QAbstractItemModel* shown = model ? model : &m_items;
    // A selected row its model takes away is no pick of the user's. Told before the view's
    // selection hears of it.
    connect(shown, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_assigning = true; });
    connect(shown, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_assigning = false;
        describe();
    });
    connect(shown, &QAbstractItemModel::rowsInserted, this, &ListBox::describe);
    connect(shown, &QAbstractItemModel::modelReset, this, &ListBox::describe);
    // Comes after the connections above, so that they are served before the view's own, and before
    // the one to selectionModel() below, because setModel() creates a new selection model.
    setModel(shown);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the height of one line of text; saying so spares Qt measuring each of
    // thousands of items.
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_assigning)
            emit click();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit dblClick();
    });
}

QRect ListBox::itemRect(int row) const
{
    return visualRect(model()->index(row, 0));
}

int ListBox::currentRow() const
{
    return currentIndex().row();
}

int ListBox::listIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Single selection allows one row at most, so the first is the only one.
    return selected.isEmpty() ? -1 : selected.front().row();
}

void ListBox::setListIndex(int index)
{
    // Silences the selectionChanged handler, so that the caller gets exactly one click() from the
    // end of this method, whether or not the selection changed.
    m_assigning = true;
    const QPersistentModelIndex before = currentIndex();
    if (index < 0 || index >= count()) {
        // Clearing the selection leaves the current row in place, so that is dropped separately.
        // In a list of five, both -1 and 5 end up here.
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        selectionModel()->setCurrentIndex(
            model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
    }
    m_assigning = false;
    // A row that stays current, as one a command moved, is spoken again at its new place; a
    // new current row was spoken as it became so.
    if (before.isValid() && before == currentIndex())
        announceCurrentRow();
    emit click();
}

void ListBox::setItemChecked(int row, bool checked)
{
    // The model is asked first, so that the state is stored even when no screen reader is active.
    if (!m_items.setChecked(row, checked) || !QAccessible::isActive())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, 0) : nullptr;
    if (!cell)
        return;
    QAccessible::State changed;
    // Marks which state changed, not its new value, so it is true for unchecking as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
}

void ListBox::setFooter(QWidget* footer)
{
    m_footer = footer;
    footer->setParent(this);
    footer->installEventFilter(this);
    // The footer's showing and hiding and the viewport's resizing all reach eventFilter(), which
    // places the footer again.
    viewport()->installEventFilter(this);
    placeFooter();
}

void ListBox::placeFooter()
{
    if (!m_footer)
        return;
    // Asks whether the footer would show along with the list, so the answer also holds before the
    // window is open.
    const int height = m_footer->isVisibleTo(this) ? m_footer->sizeHint().height() : 0;
    // Setting the margin resizes the viewport, which calls this method again through
    // eventFilter(); the comparison ends that loop.
    if (viewportMargins().bottom() != height)
        setViewportMargins(0, 0, 0, height); // lays out the viewport, and so places it again
    const QRect rows = viewport()->geometry();
    // QRect's bottom() is the last row of pixels inside: a viewport with top 1 and height 100 ends
    // at 100, so the footer starts at 101.
    m_footer->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), height);
}

bool ListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (m_footer
        && ((watched == m_footer
                && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            || (watched == viewport() && event->type() == QEvent::Resize)))
        placeFooter();
    // The event is only watched and still goes on to its receiver unless the base class takes it.
    return SinglePickList::eventFilter(watched, event);
}

void ListBox::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
    describe();
}

void ListBox::setDescription(const QString& text)
{
    m_description = text;
    describe();
}

void ListBox::describe()
{
    if (m_description.isEmpty())
        return; // described by its owner, if at all
    // The placeholder is spoken under the same condition under which paintEvent() draws it.
    const bool empty = count() == 0 && !m_placeholder.isEmpty();
    setAccessibleDescription(
        empty ? m_description + QLatin1String(". ") + m_placeholder : m_description);
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (m_placeholder.isEmpty() || count() > 0)
        return;
    QPainter painter(viewport());
    QColor colour = palette().color(QPalette::Text);
    colour.setAlphaF(0.6); // a hint, not an item
    painter.setPen(colour);
    painter.drawText(viewport()->rect().adjusted(4, 2, -4, -2),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

} // namespace tarvolin
