#include "app/launcher_app.h"

#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/screen.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"

#include <QApplication>

namespace tarvolin {

int runLauncher(const std::function<void(QWidget&)>& shown)
{
    QSettingsStore settings(keys::application);
    ConfigStore store(settings);
    QProcessStarter starter(programFolder());
    QMessageBoxDialogs dialogs;
    const Services services { starter, dialogs, ScreenMetrics::primary(), programFolder() };

    LauncherWindow window(store, services);
    if (!window.Load())
        return 1;
    window.show();
    if (shown)
        shown(window);
    return QApplication::exec();
}

} // namespace tarvolin
