#include "launcher/launcher_keys.h"

#include "app/list_box.h"

#include <QAbstractButton>
#include <QShortcut>

namespace tarvolin {

namespace {

void pressOn(ListBox* list, const QKeySequence& keys, QAbstractButton* button)
{
    // Bound to the list and not to the window: Enter on a focused button or Delete in the
    // preview box must not start or delete a configuration.
    auto* shortcut = new QShortcut(keys, list);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // click(), not the handler: a key does exactly what its button does, no more.
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

} // namespace

void installLauncherKeys(ListBox* list, const LauncherButtons& buttons)
{
    pressOn(list, QKeySequence(Qt::Key_Return), buttons.run);
    pressOn(list, QKeySequence(Qt::Key_Enter), buttons.run);
    pressOn(list, QKeySequence(Qt::Key_Delete), buttons.remove);
    pressOn(list, QKeySequence(Qt::Key_F2), buttons.edit);
    pressOn(list, QKeySequence(Qt::AltModifier | Qt::Key_Up), buttons.up);
    pressOn(list, QKeySequence(Qt::AltModifier | Qt::Key_Down), buttons.down);
}

void setLauncherKeyTooltips(QWidget* window)
{
    const struct {
        const char* name;
        const char* tip;
    } tips[] = {
        { "cmdAdd", "Add (Alt+A)" },
        { "cmdChange", "Edit (Alt+E, F2)" },
        { "cmdCopy", "Copy (Alt+C)" },
        { "cmdDelete", "Delete (Alt+D, Del)" },
        { "cmdUp", "Move up (Alt+Up)" },
        { "cmdDown", "Move down (Alt+Down)" },
        { "cmdRun", "Run (Alt+R, Enter)" },
    };
    for (const auto& tip : tips) {
        if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(tip.name)))
            button->setToolTip(QLatin1String(tip.tip));
    }
}

} // namespace tarvolin
