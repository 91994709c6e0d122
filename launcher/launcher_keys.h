#pragma once

class QAbstractButton;
class QWidget;

namespace tarvolin {

class ListBox;

// The buttons the keys of the list press.
struct LauncherButtons {
    QAbstractButton* run;
    QAbstractButton* edit;
    QAbstractButton* remove;
    QAbstractButton* up;
    QAbstractButton* down;
};

// Keys the list receives while it has the focus: Enter (and keypad Enter) presses Run, Delete
// presses Delete, F2 Edit, Alt+Up and Alt+Down the arrow buttons. Each button does nothing
// without a selection, so neither does its key. The Menu key and Shift+F10 ask the list for its
// context menu. Typing letters is left to the list, which jumps to the next name that starts
// with them.
void installLauncherKeys(ListBox* list, const LauncherButtons& buttons);

// Names each button's keys in its tooltip, e.g. "Run (Alt+R, Enter)", and in the list's
// tooltip the keys that have no button: undo, redo and the menu.
void setLauncherKeyTooltips(QWidget* window);

} // namespace tarvolin
