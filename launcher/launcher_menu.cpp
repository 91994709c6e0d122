// The launcher list's context menu (the commands, the history and the sorting) and its
// double-click.

#include "launcher/launcher_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>

namespace tarvolin {

void LauncherWindow::showListMenu(std::optional<QPoint> globalPos)
{
    // The Menu key may come as a key and as a menu request at once; one menu is enough.
    if (m_menuOpen)
        return;
    const int index = selectedRow();
    const bool wholeList = !m_filter.isFiltering();
    const int count = int(configs().size());
    const QUndoStack& history = m_session.history();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuConfigs"));
    auto item = [&menu](const QString& text, const QKeySequence& keys, bool enabled, auto handler) {
        QAction* action = menu.addAction(text, handler);
        // The keys as the action's own, not after a tab in its text: a screen reader speaks
        // the text as the item's name and the shortcut as its keys. The list's keys act on
        // their own; this shortcut is live only in the open menu, which takes Enter for the
        // highlighted item before any shortcut sees it.
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(enabled);
        return action;
    };
    item(tr("&Run"), QKeySequence(Qt::Key_Enter), index >= 0, [this] { cmdRun->click(); });
    item(tr("&Edit"), QKeySequence(Qt::Key_F2), index >= 0, [this] { cmdChange->click(); });
    item(tr("&Copy"), {}, index >= 0 && count < kMaxConfigs, [this] { cmdCopy->click(); });
    item(tr("&Delete"), QKeySequence(Qt::Key_Delete), index >= 0, [this] { cmdDelete->click(); });
    menu.addSeparator();
    item(tr("Move &up"), QKeySequence(Qt::ALT | Qt::Key_Up), wholeList && index > 0,
        [this] { cmdUp->click(); });
    item(tr("Move do&wn"), QKeySequence(Qt::ALT | Qt::Key_Down),
        wholeList && index >= 0 && index < count - 1, [this] { cmdDown->click(); });
    menu.addSeparator();
    const QString undoText
        = history.canUndo() ? tr("U&ndo %1").arg(history.undoText()) : tr("U&ndo");
    const QString redoText
        = history.canRedo() ? tr("Red&o %1").arg(history.redoText()) : tr("Red&o");
    item(undoText, QKeySequence(Qt::CTRL | Qt::Key_Z), history.canUndo(),
        [this] { undoListStep(); });
    item(redoText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), history.canRedo(),
        [this] { redoListStep(); });
    menu.addSeparator();
    item(
        tr("&Sort by name"), {}, wholeList && !isSortedByName(configs()), [this] { sortByName(); });

    QPoint at;
    if (globalPos) {
        at = *globalPos;
    } else {
        const QRect row = index >= 0 ? lstConfigs->itemRect(m_filter.shownRow(index)) : QRect();
        at = lstConfigs->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
    }
    m_menuOpen = true;
    // Opened from the keyboard, the menu starts on its first item that acts, so that a screen
    // reader speaks that item and not the key that opened it. Once it shows: before, Qt would
    // set the item without telling the reader.
    if (!globalPos) {
        QTimer::singleShot(0, &menu, [&menu] {
            for (QAction* action : menu.actions()) {
                if (action->isEnabled() && !action->isSeparator()) {
                    menu.setActiveAction(action);
                    break;
                }
            }
        });
    }
    menu.exec(at);
    m_menuOpen = false;
}

bool LauncherWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFilter) {
        if (event->type() == QEvent::KeyPress && filterKey(*static_cast<QKeyEvent*>(event)))
            return true;
        // An empty filter box the user left is no filter to show.
        if (event->type() == QEvent::FocusOut && txtFilter->text().isEmpty())
            txtFilter->hide();
        return QWidget::eventFilter(watched, event);
    }
    // The second click lands on what now stands where the picked row stood.
    if (event->type() == QEvent::MouseButtonDblClick && watched == lstConfigs->viewport()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (const std::optional<int> picked = m_session.doubleClickPick(
                QGuiApplication::styleHints()->mouseDoubleClickInterval())) {
            lstConfigs->setListIndex(m_filter.shownRow(*picked));
            if (*picked >= 0)
                cmdRun_Click();
            else if (lstConfigs->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint())
                         .isValid())
                tellPickGone({}); // a row was double-clicked, and what it showed is gone
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu
        && (watched == lstConfigs || watched == lstConfigs->viewport())) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Mouse)
            showListMenu(request->globalPos());
        else
            showListMenu();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvolin
