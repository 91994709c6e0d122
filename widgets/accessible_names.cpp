/*
 * Finds each table entry's control among the window's descendants and gives it translated
 * accessible texts, passing a list box its description to manage itself.
 */
#include "widgets/accessible_names.h"

#include "widgets/list_box.h"

#include <QCoreApplication>
#include <QWidget>

namespace tarvolin {

void nameControls(QWidget& window, const char* context, std::span<const ControlName> names)
{
    for (const ControlName& n : names) {
        if (auto* control = window.findChild<QWidget*>(QLatin1String(n.control))) {
            // Where context has no translation for a text, translate() gives the text back
            // unchanged.
            control->setAccessibleName(QCoreApplication::translate(context, n.name));
            const QString description = QCoreApplication::translate(context, n.description);
            // A list box adds what it shows while it is empty.
            if (auto* list = qobject_cast<ListBox*>(control))
                list->setDescription(description);
            else
                control->setAccessibleDescription(description);
        }
    }
}

} // namespace tarvolin
