#pragma once

#include <Qt>

class QAbstractButton;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace tarvolin {

// A button of the launcher's commands, named name, at geometry in pixels.
QPushButton* commandButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
// A button of an arrow: the glyph in Marlett where it is installed, else Qt's arrow.
QAbstractButton* arrowButton(QWidget* parent, const char* name, const QString& marlettGlyph,
    Qt::ArrowType arrow, const QRect& geometry);
// Names every control of the launcher for screen readers.
void nameLauncherControls(QWidget& window);
// The preview's description: what it is, then how its line will start (its tooltip).
void describePreview(QWidget& preview, const QString& startTip);

} // namespace tarvolin
