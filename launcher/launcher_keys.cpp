#include "launcher/launcher_keys.h"

#include "widgets/list_box.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>

namespace tarvolin {

namespace {

// Watches the key presses the list itself receives, not a shortcut of the window: Enter on a
// focused button, Delete in the preview box or any key in the open editor must not start or
// delete a configuration.
class LauncherKeys final : public QObject {
public:
    LauncherKeys(ListBox* list, const LauncherButtons& buttons)
        : QObject(list)
        , m_buttons(buttons)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (opensMenu(key)) {
            // As the mouse's menu request, from the keyboard: the window places it.
            auto* list = static_cast<QWidget*>(parent());
            QContextMenuEvent request(
                QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
            QCoreApplication::sendEvent(list, &request);
            return true;
        }
        QAbstractButton* button = buttonFor(key);
        if (!button)
            return false;
        // click(), not the handler: a key does exactly what its button does and no more, so
        // without a selection it does nothing; the list never sees the key, so Alt+Down does
        // not pick an item either.
        button->click();
        return true;
    }

private:
    static bool opensMenu(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
            || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    }

    QAbstractButton* buttonFor(const QKeyEvent& key) const
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier) {
            switch (key.key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return m_buttons.run;
            case Qt::Key_Delete:
                return m_buttons.remove;
            case Qt::Key_F2:
                return m_buttons.edit;
            default:
                return nullptr;
            }
        }
        if (modifiers == Qt::AltModifier) {
            if (key.key() == Qt::Key_Up)
                return m_buttons.up;
            if (key.key() == Qt::Key_Down)
                return m_buttons.down;
        }
        return nullptr;
    }

    LauncherButtons m_buttons;
};

} // namespace

void installLauncherKeys(ListBox* list, const LauncherButtons& buttons)
{
    list->installEventFilter(new LauncherKeys(list, buttons));
}

void setLauncherKeyTooltips(QWidget* window)
{
    const struct {
        const char* name;
        const char* tip;
    } tips[] = {
        { "cmdAdd", QT_TRANSLATE_NOOP("LauncherKeys", "Add (Alt+A)") },
        { "cmdChange", QT_TRANSLATE_NOOP("LauncherKeys", "Edit (Alt+E, F2)") },
        { "cmdCopy", QT_TRANSLATE_NOOP("LauncherKeys", "Copy (Alt+C)") },
        { "cmdDelete", QT_TRANSLATE_NOOP("LauncherKeys", "Delete (Alt+D, Del)") },
        { "cmdUp", QT_TRANSLATE_NOOP("LauncherKeys", "Move up (Alt+Up)") },
        { "cmdDown", QT_TRANSLATE_NOOP("LauncherKeys", "Move down (Alt+Down)") },
        { "cmdRun", QT_TRANSLATE_NOOP("LauncherKeys", "Run (Alt+R, Enter)") },
        { "lstConfigs",
            // Short lines: one long one ran wider than the window.
            QT_TRANSLATE_NOOP("LauncherKeys",
                "First and last configuration: Home, End\n"
                "Filter by name: Ctrl+F\n"
                "Undo (Ctrl+Z), Redo (Ctrl+Shift+Z, Ctrl+Y)\n"
                "More commands: right click, Menu, Shift+F10\n"
                "Drop floppy disk images here to add them as one configuration") },
    };
    for (const auto& tip : tips) {
        if (auto* control = window->findChild<QWidget*>(QLatin1String(tip.name)))
            control->setToolTip(QCoreApplication::translate("LauncherKeys", tip.tip));
    }
}

} // namespace tarvolin
