#pragma once

namespace tarvolin {

// The whole program: starts the toolkit, builds the real services and the launcher window on the
// user's store, loads it, shows it and runs the event loop; gives the program's exit status.
int runLauncher(int& argc, char** argv);

} // namespace tarvolin
