// The launcher as app/main.cpp starts it, on the user's native store, reporting when its window
// is shown and answering.

#include "app/launcher_app.h"
#include "ready.h"
#include "store/config_store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarvolin::keys::application);
    return tarvolin::runLauncher(
        [](QWidget& window) { tarvolin::bench::reportWhenAnswering(&window); });
}
