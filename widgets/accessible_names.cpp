#include "widgets/accessible_names.h"

#include <QCoreApplication>
#include <QWidget>

namespace tarvolin {

void nameControls(QWidget& window, const char* context, std::span<const ControlName> names)
{
    for (const ControlName& n : names) {
        if (auto* control = window.findChild<QWidget*>(QLatin1String(n.control))) {
            control->setAccessibleName(QCoreApplication::translate(context, n.name));
            control->setAccessibleDescription(QCoreApplication::translate(context, n.description));
        }
    }
}

} // namespace tarvolin
