#include "launcher/launcher_controls.h"

#include "widgets/accessible_names.h"
#include "widgets/fonts.h"

#include <QPushButton>
#include <QToolButton>

namespace tarvolin {

QPushButton* commandButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Only the editor has a default button; Enter here must not press the focused one either.
    button->setAutoDefault(false);
    return button;
}

// The arrow buttons draw "5" and "6" in Marlett, where those are arrowheads; without that font
// the toolkit's own arrows stand in.
QAbstractButton* arrowButton(QWidget* parent, const char* name, const QString& marlettGlyph,
    Qt::ArrowType arrow, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::StrongFocus);
    // Only a face of that name has the arrowheads; looked up once, for both buttons.
    static const bool haveMarlett = isInstalledFamily(QStringLiteral("Marlett"));
    if (haveMarlett) {
        QFont marlett(QStringLiteral("Marlett"));
        marlett.setPointSizeF(9.75);
        button->setFont(marlett);
        button->setText(marlettGlyph);
    } else {
        button->setArrowType(arrow);
    }
    return button;
}

// What a screen reader says for each control. The arrow buttons show no words, the list and the
// preview have no label of their own, and the buttons are named too so that the table is the
// one place to read them all.
void nameLauncherControls(QWidget& window)
{
    static constexpr ControlName names[] = {
        { "lstConfigs", "Configurations", "Double-click a configuration to start it" },
        { "cmdAdd", "Add", "Add a configuration and edit it" },
        { "cmdChange", "Edit", "Edit the selected configuration" },
        { "cmdCopy", "Copy", "Append a copy of the selected configuration" },
        { "cmdDelete", "Delete", "Delete the selected configuration" },
        { "cmdUp", "Move up", "Move the selected configuration up" },
        { "cmdDown", "Move down", "Move the selected configuration down" },
        { "cmdRun", "Run", "Start the selected configuration and close Tarvolin" },
        { "txtConfig", "Command line", "The command line of the selected configuration" },
    };
    nameControls(window, names);
}

} // namespace tarvolin
