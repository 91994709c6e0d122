/*
 * Finds each table row's control by object name, at any depth below the window, and sets its
 * accessible texts, read as Latin-1.
 */
#include "widgets/accessible_names.h"

#include <QWidget>

namespace tarvolin {

void nameControls(QWidget& window, std::span<const ControlName> names)
{
    for (const ControlName& n : names) {
        if (auto* control = window.findChild<QWidget*>(QLatin1String(n.control))) {
            control->setAccessibleName(QLatin1String(n.name));
            control->setAccessibleDescription(QLatin1String(n.description));
        }
    }
}

} // namespace tarvolin
