// The launcher as app/main.cpp starts it, on the user's native store, reporting when its window
// is shown and answering.

#include "app/launcher_app.h"
#include "ready.h"

int main(int argc, char* argv[])
{
    return tarvolin::runLauncher(
        argc, argv, [](QWidget& window) { tarvolin::bench::reportWhenAnswering(&window); });
}
