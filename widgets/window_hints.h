#pragma once

class QWidget;

namespace tarvolin {

// Asks the window manager to leave the window off the taskbar and the pager. Call it before the
// window is first shown. Windows gives tool windows no taskbar button anyway; on X11 the toolkit
// marks a tool window only as a utility window, which some taskbars still list.
void keepOffTaskbar(QWidget* window);

} // namespace tarvolin
