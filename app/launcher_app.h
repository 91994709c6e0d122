#pragma once

#include <functional>

class QWidget;

namespace tarvolin {

// Builds the real services and the launcher window on the user's store, loads it, shows it and
// runs the event loop; gives the program's exit status. A QApplication must exist. shown, when
// given, is called once the window is shown (the start-up benchmark watches it from there).
int runLauncher(const std::function<void(QWidget&)>& shown = {});

} // namespace tarvolin
