// The launcher's filter: a find bar over the list's last rows, opened with Ctrl+F, that shows
// the configurations whose names hold every word typed in it.

#include "launcher/launcher_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace tarvolin {

void LauncherWindow::createFilterBar()
{
    txtFilter = new QLineEdit;
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setPlaceholderText(tr("Filter: words of the name, Escape to close"));
    txtFilter->setAccessibleName(tr("Filter"));
    txtFilter->setAccessibleDescription(
        tr("Shows the configurations whose names hold every word typed here"));
    txtFilter->hide();
    lstConfigs->setFooter(txtFilter);
    txtFilter->installEventFilter(this);
    connect(txtFilter, &QLineEdit::textChanged, this, &LauncherWindow::filterChanged);

    auto* find = new QAction(tr("Filter"), this);
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, &LauncherWindow::openFilter);
}

void LauncherWindow::openFilter()
{
    txtFilter->show();
    txtFilter->setFocus(Qt::ShortcutFocusReason);
    txtFilter->selectAll();
}

void LauncherWindow::closeFilter()
{
    txtFilter->clear();
    txtFilter->hide();
    lstConfigs->setFocus();
}

void LauncherWindow::filterChanged(const QString& query)
{
    const int selected = selectedRow();
    applyQuery(query);
    if (!m_filter.isFiltering())
        select(selected);
    else
        select(m_filter.configRow(m_filter.rowCount() > 0 ? 0 : -1));
}

void LauncherWindow::applyQuery(const QString& query)
{
    {
        // The rows go and come back with the new filter; that is no pick of the user's.
        const QSignalBlocker quiet(lstConfigs);
        m_filter.setQuery(query);
    }
    // The list's hint for no rows: an empty list's, or the filter's.
    if (!m_filter.isFiltering())
        lstConfigs->setPlaceholder(tr(kEmptyListHint));
    else if (m_filter.rowCount() == 0)
        lstConfigs->setPlaceholder(tr("No configuration's name holds every word of the filter."));
    // They need the whole list in view.
    cmdUp->setEnabled(!m_filter.isFiltering());
    cmdDown->setEnabled(!m_filter.isFiltering());
}

bool LauncherWindow::filterKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Escape:
        closeFilter();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdRun->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int shown = m_filter.rowCount();
        if (shown == 0)
            return true;
        const int at = lstConfigs->listIndex();
        const int step = key.key() == Qt::Key_Up ? -1 : 1;
        const int next = at < 0 ? 0 : std::clamp(at + step, 0, shown - 1);
        if (next != at)
            lstConfigs->setListIndex(next); // as the user's pick in the list
        return true;
    }
    default:
        return false;
    }
}

int LauncherWindow::selectedRow() const
{
    return m_filter.configRow(lstConfigs->listIndex());
}

int LauncherWindow::shownRow(int row) const
{
    const int shown = m_filter.shownRow(row);
    if (row < 0 || shown >= 0)
        return shown;
    // A row the filter hides (where Delete or an undo took the selection): the match after it,
    // else the last match.
    const int count = m_filter.rowCount();
    int first = 0;
    for (int last = count; first < last;) {
        const int middle = (first + last) / 2;
        if (m_filter.configRow(middle) < row)
            first = middle + 1;
        else
            last = middle;
    }
    return first < count ? first : count - 1;
}

void LauncherWindow::showWholeList()
{
    if (!m_filter.isFiltering())
        return;
    const bool typing = txtFilter->hasFocus();
    {
        const QSignalBlocker quiet(txtFilter);
        txtFilter->clear();
    }
    txtFilter->hide();
    const int selected = selectedRow();
    applyQuery(QString());
    select(selected);
    if (typing)
        lstConfigs->setFocus();
}

} // namespace tarvolin
