#include "launcher/launcher_controls.h"

#include "widgets/accessible_names.h"
#include "widgets/fonts.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTextDocumentFragment>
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

namespace {

constexpr const char* kPreviewDescription
    = QT_TRANSLATE_NOOP("LauncherControls", "The command line of the selected configuration");

} // namespace

// What a screen reader says for each control. The arrow buttons show no words, the list and the
// preview have no label of their own, and the buttons are named too so that the table is the
// one place to read them all. A description holds the keys, which a reader cannot take from
// the tooltips it hides.
void nameLauncherControls(QWidget& window)
{
    static constexpr ControlName names[] = {
        { "lstConfigs", QT_TRANSLATE_NOOP("LauncherControls", "Configurations"),
            QT_TRANSLATE_NOOP("LauncherControls",
                "Enter or a double-click starts the selected configuration, F2 edits it, Del "
                "deletes it, Alt+Up and Alt+Down move it; Home and End go to the first and the "
                "last, Ctrl+F filters by name, Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes, the "
                "Menu key or Shift+F10 opens more commands") },
        { "cmdAdd", QT_TRANSLATE_NOOP("LauncherControls", "Add"),
            QT_TRANSLATE_NOOP("LauncherControls", "Add a configuration and edit it (Alt+A)") },
        { "cmdChange", QT_TRANSLATE_NOOP("LauncherControls", "Edit"),
            QT_TRANSLATE_NOOP("LauncherControls", "Edit the selected configuration (Alt+E, F2)") },
        { "cmdCopy", QT_TRANSLATE_NOOP("LauncherControls", "Copy"),
            QT_TRANSLATE_NOOP(
                "LauncherControls", "Append a copy of the selected configuration (Alt+C)") },
        { "cmdDelete", QT_TRANSLATE_NOOP("LauncherControls", "Delete"),
            QT_TRANSLATE_NOOP(
                "LauncherControls", "Delete the selected configuration (Alt+D, Del)") },
        { "cmdUp", QT_TRANSLATE_NOOP("LauncherControls", "Move up"),
            QT_TRANSLATE_NOOP("LauncherControls", "Move the selected configuration up (Alt+Up)") },
        { "cmdDown", QT_TRANSLATE_NOOP("LauncherControls", "Move down"),
            QT_TRANSLATE_NOOP(
                "LauncherControls", "Move the selected configuration down (Alt+Down)") },
        { "cmdRun", QT_TRANSLATE_NOOP("LauncherControls", "Run"),
            QT_TRANSLATE_NOOP("LauncherControls",
                "Start the selected configuration and close Tarvolin (Alt+R, Enter)") },
        { "txtConfig", QT_TRANSLATE_NOOP("LauncherControls", "Command line"), kPreviewDescription },
    };
    nameControls(window, "LauncherControls", names);
}

void describePreview(QWidget& preview, const QString& startTip)
{
    // The tip says how the line will start; a reader that shows the description hides it.
    const QString base = QCoreApplication::translate("LauncherControls", kPreviewDescription);
    // The tip is drawn from rich text; a reader would spell out its tags.
    const QString tip = Qt::mightBeRichText(startTip)
        ? QTextDocumentFragment::fromHtml(startTip).toPlainText()
        : startTip;
    preview.setAccessibleDescription(tip.isEmpty() ? base : base + QLatin1String(".\n") + tip);
}

} // namespace tarvolin
