#pragma once

#include "store/launcher_state.h"

class QWidget;

namespace tarvolin {

// Where window stands now, as the launcher keeps it.
WindowPlace placeOf(const QWidget& window);

// Puts window where place says, never smaller than its minimum size (the size its layout
// opens at) and only on a screen there is now: a place off every screen (a monitor since
// unplugged) keeps the window where its layout opens it, at the size kept, within that screen.
void putWindowAt(QWidget& window, const WindowPlace& place);

} // namespace tarvolin
