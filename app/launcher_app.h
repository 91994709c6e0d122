#pragma once

#include <functional>

class QWidget;

namespace tarvolin {

// The whole program: starts the toolkit, builds the real services and the launcher window on the
// user's store, loads it, shows it and runs the event loop; gives the program's exit status.
// shown, when given, is called once the window is shown (the start-up benchmark watches it from
// there).
int runLauncher(int& argc, char** argv, const std::function<void(QWidget&)>& shown = {});

} // namespace tarvolin
