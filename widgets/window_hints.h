#pragma once

#include <Qt>

class QWidget;

namespace tarvolin {

// Asks the window manager to leave the window off the taskbar and the pager. Call it before the
// window is first shown. Windows gives tool windows no taskbar button anyway; on X11 the toolkit
// marks a tool window only as a utility window, which some taskbars still list.
void keepOffTaskbar(QWidget* window);

// The editor's frame. On X11 a tool window over the launcher, with a maximize button. On Windows
// a normal window with minimize and maximize in its caption, as its users expect of a window that
// can be made larger: a tool window's caption there holds a close box alone, and a double-click
// on it does nothing.
Qt::WindowFlags editorWindowFlags();

// Keeps the window at least at its minimum size where the window system alone does not. Windows
// itself keeps a drag to it (WM_GETMINMAXINFO, which the toolkit answers), and the toolkit tells
// X11 window managers in the window's size hints; but Wine tells its X window manager no minimum
// (its WM_NORMAL_HINTS hold none), so under Wine the X window is given its size back after the
// window manager made it smaller.
void holdMinimumSize(QWidget* window);

} // namespace tarvolin
