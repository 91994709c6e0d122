#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace tarvolin {

// Files and folders dragged from a file manager onto the window are appended to txtCmdline
// as their buttons would append them (cmdline/dropped_items.h). The window's text boxes get
// the same treatment, so that a file dropped on a box does not come in as a "file://" text;
// text drags still go into them as text.
void acceptFileDrops(QWidget* window, QLineEdit* txtCmdline, const QList<QWidget*>& textBoxes,
    const QString& programFolder);

} // namespace tarvolin
