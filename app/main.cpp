#include "app/launcher_app.h"
#include "store/config_store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarvolin::keys::application);
    QApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));
    // Wayland compositors and docks match the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvane.Tarvolin"));
    return tarvolin::runLauncher();
}
