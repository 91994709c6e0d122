#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/screen.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarvolin::keys::application);
    QApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));
    // Wayland compositors and docks match the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvane.Tarvolin"));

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
    return app.exec();
}
