// A collection of 2,000 games (4,000 TOSEC-named images in 200 folders) dropped on the launcher:
// from the drop to the list shown and the settings file saved and synced, against the store's
// own save of the same 2,000 configurations, which any import has to do at least.

#include "app/services.h"
#include "bench_util.h"
#include "launcher/launcher_window.h"
#include "launcher/list_commands.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "tests/fakes.h"
#include "tests/gui/file_manager_drop.h"
#include "widgets/list_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

using namespace tarvolin;
using namespace tarvolin::bench;

namespace {

constexpr int kFolders = 200;
constexpr int kGamesAFolder = 10;

void makeCollection(const QString& root)
{
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/Games %1").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int g = 0; g < kGamesAFolder; ++g) {
            for (int disk = 1; disk <= 2; ++disk) {
                const QByteArray name = QFile::encodeName(folder
                    + QStringLiteral("/Game %1 (1991)(Pub)(Disk %2 of 2).adf")
                          .arg(f * kGamesAFolder + g)
                          .arg(disk));
                const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
                if (fd < 0)
                    qFatal("cannot create %s", name.constData());
                ::close(fd);
            }
        }
    }
}

double dropCollection(const QString& root, const QString& settingsPath, const Services& services)
{
    QFile::remove(settingsPath);
    IniFileStore settings(settingsPath);
    ConfigStore store(settings);
    LauncherWindow window(store, services);
    if (!window.Load())
        qFatal("load failed");
    window.show();
    auto* list = window.findChild<ListBox*>(QStringLiteral("lstConfigs"));
    QCoreApplication::processEvents();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(root) });
    QElapsedTimer clock;
    clock.start();
    testing::sendFileManagerDrop(&window, data);
    // The step that appends the games saves before the event loop runs again.
    while (list->count() < kFolders * kGamesAFolder)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    IniFileStore check(settingsPath);
    ConfigStore reread(check);
    QList<Config> configs;
    if (!reread.LoadConfigs(configs) || configs.size() != kFolders * kGamesAFolder)
        qFatal("the collection was not saved");
    return ms;
}

double saveAlone(const QString& settingsPath, const QList<Config>& configs)
{
    QFile::remove(settingsPath);
    IniFileStore settings(settingsPath);
    ConfigStore store(settings);
    QList<Config> list;
    QElapsedTimer clock;
    clock.start();
    list.append(configs);
    if (!store.SaveConfigs(list))
        qFatal("save failed");
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // On disk: a tmpfs /tmp would hide what walking real folders and syncing cost.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-import-XXXXXX"));
    const QString root = dir.filePath(QStringLiteral("TOSEC"));
    makeCollection(root);
    const QString settingsPath = dir.filePath(QStringLiteral("Tarvolin.conf"));
    testing::ScriptedDialogs dialogs;
    testing::RecordingStarter starter;
    const Services services { starter, dialogs, ScreenMetrics::primary(), dir.path() };
    dropCollection(root, settingsPath, services); // warm up
    // The lines the drop wrote, for the save alone.
    IniFileStore written(settingsPath);
    ConfigStore store(written);
    QList<Config> configs;
    store.LoadConfigs(configs);
    QStringList lines;
    for (const Config& config : configs)
        lines.append(config.cmdLine);
    std::printf("Command lines of %lld to %lld characters\n",
        static_cast<long long>(std::min_element(lines.begin(), lines.end(),
            [](auto& a, auto& b) {
                return a.size() < b.size();
            })->size()),
        static_cast<long long>(std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) {
            return a.size() < b.size();
        })->size()));
    Sample drop, save;
    for (int r = 0; r < runs(); ++r) {
        drop.values.append(dropCollection(root, settingsPath, services));
        save.values.append(saveAlone(settingsPath, configs));
    }
    if (!dialogs.errors.isEmpty())
        qFatal("the drop said: %s", qPrintable(dialogs.errors.front().second));
    printFigure(QStringLiteral("Collection drop, 2,000 games, to synced file"), drop,
        QStringLiteral("save alone"), save, "ms");
    return 0;
}
