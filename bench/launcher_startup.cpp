// The launcher as app/main.cpp starts it, on the user's native store, reporting when its window
// is shown and answering.

#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/screen.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "launcher/launcher_window.h"
#include "ready.h"
#include "store/config_store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarvolin::keys::application);

    tarvolin::QSettingsStore settings(tarvolin::keys::application);
    tarvolin::ConfigStore store(settings);
    tarvolin::QProcessStarter starter(tarvolin::programFolder());
    tarvolin::QMessageBoxDialogs dialogs;
    const tarvolin::Services services { starter, dialogs, tarvolin::ScreenMetrics::primary(),
        tarvolin::programFolder() };

    tarvolin::LauncherWindow window(store, services);
    if (!window.Load())
        return 1;
    window.show();
    tarvolin::bench::reportWhenAnswering(&window);
    return app.exec();
}
