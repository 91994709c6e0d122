#include "launcher/launcher_controls.h"

#include "widgets/accessible_names.h"
#include "widgets/fonts.h"

#include <QCoreApplication>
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
        { "lstConfigs", QT_TRANSLATE_NOOP("LauncherControls", "Configurations"),
            QT_TRANSLATE_NOOP("LauncherControls", "Double-click a configuration to start it") },
        { "cmdAdd", QT_TRANSLATE_NOOP("LauncherControls", "Add"),
            QT_TRANSLATE_NOOP("LauncherControls", "Add a configuration and edit it") },
        { "cmdChange", QT_TRANSLATE_NOOP("LauncherControls", "Edit"),
            QT_TRANSLATE_NOOP("LauncherControls", "Edit the selected configuration") },
        { "cmdCopy", QT_TRANSLATE_NOOP("LauncherControls", "Copy"),
            QT_TRANSLATE_NOOP("LauncherControls", "Append a copy of the selected configuration") },
        { "cmdDelete", QT_TRANSLATE_NOOP("LauncherControls", "Delete"),
            QT_TRANSLATE_NOOP("LauncherControls", "Delete the selected configuration") },
        { "cmdUp", QT_TRANSLATE_NOOP("LauncherControls", "Move up"),
            QT_TRANSLATE_NOOP("LauncherControls", "Move the selected configuration up") },
        { "cmdDown", QT_TRANSLATE_NOOP("LauncherControls", "Move down"),
            QT_TRANSLATE_NOOP("LauncherControls", "Move the selected configuration down") },
        { "cmdRun", QT_TRANSLATE_NOOP("LauncherControls", "Run"),
            QT_TRANSLATE_NOOP(
                "LauncherControls", "Start the selected configuration and close Tarvolin") },
        { "txtConfig", QT_TRANSLATE_NOOP("LauncherControls", "Command line"),
            QT_TRANSLATE_NOOP(
                "LauncherControls", "The command line of the selected configuration") },
    };
    nameControls(window, "LauncherControls", names);
}

} // namespace tarvolin
