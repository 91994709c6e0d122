#include "app/launcher_app.h"

#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/screen.h"
#include "app/services.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "store/stored_launcher_state.h"
#ifdef Q_OS_WIN
#include "store/registry_store.h"
#endif

#include <QApplication>

namespace tarvolin {

int runLauncher(int& argc, char** argv)
{
#ifdef Q_OS_WIN
    // A pattern matched on a thread beside the window's (the import, the file checks) leaves that
    // thread a compiled-pattern stack of its own, whose end hung the program's end now and then
    // under Wine, in the C++ runtime's unloading, after every other thread had ended. Patterns
    // are matched without it: a little slower, and no such stack.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(keys::application);
    QApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));
    // Wayland compositors and docks match the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvane.Tarvolin"));

    NativeProcessStarter starter(programFolder());
    QMessageBoxDialogs dialogs;
    const Services services { starter, dialogs, ScreenMetrics::primary(), programFolder() };

#ifdef Q_OS_WIN
    RegistryStore platform(RegistryStore::userKey(keys::application));
#else
    IniFileStore platform(IniFileStore::userPath(keys::application));
#endif
    ConfigStore store(platform);
    StoredLauncherState state(platform);
    LauncherWindow window(store, services);
    window.keepStateIn(state);
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}

} // namespace tarvolin
