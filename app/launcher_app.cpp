#include "app/launcher_app.h"

#include "app/alongside.h"
#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/screen.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"

#include <QApplication>
#include <QThread>
#include <future>

namespace tarvolin {

int runLauncher(int& argc, char** argv, const std::function<void(QWidget&)>& shown)
{
    // Qt takes the first thread that asks for its thread data as the main one; the reading
    // below must not be that thread.
    QThread::currentThread();
    QSettingsStore settings(keys::application);
    ConfigStore store(settings);
    // A large store takes about as long to read as the toolkit takes to start, so the two go on
    // at once; nothing else touches the store until the window takes what was read.
    std::future<StoredConfigs> stored
        = std::async(kAlongside, [&store] { return store.readConfigs(); });

    QApplication app(argc, argv);
    QApplication::setApplicationName(keys::application);
    QApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));
    // Wayland compositors and docks match the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvane.Tarvolin"));
    startDecodingProgramIcon();

    QProcessStarter starter(programFolder());
    QMessageBoxDialogs dialogs;
    const Services services { starter, dialogs, ScreenMetrics::primary(), programFolder() };

    LauncherWindow window(store, services);
    if (!window.Load(stored.get()))
        return 1;
    window.show();
    if (shown)
        shown(window);
    return QApplication::exec();
}

} // namespace tarvolin
