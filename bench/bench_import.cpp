// A collection of 2,000 games (4,000 TOSEC-named images in 200 folders) dropped on the launcher:
// from the drop to the list shown and the settings file saved and synced, against the store's
// own save of the same 2,000 configurations, which any import has to do at least.
// --one-folder: one folder of 200,000 images (25,000 games of 8 disks) dropped, from the drop to
// the list shown and synced, and the longest the window's thread was held meanwhile.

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

struct Collection {
    int folders;
    int gamesAFolder;
    int disks;
    int games() const { return folders * gamesAFolder; }
};
constexpr Collection kFolders { 200, 10, 2 };
constexpr Collection kOneFolder { 1, 25000, 8 };

void makeCollection(const QString& root, const Collection& collection)
{
    for (int f = 0; f < collection.folders; ++f) {
        const QString folder = root + QStringLiteral("/Games %1").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int g = 0; g < collection.gamesAFolder; ++g) {
            for (int disk = 1; disk <= collection.disks; ++disk) {
                const QByteArray name = QFile::encodeName(folder
                    + QStringLiteral("/Game %1 (1991)(Pub)(Disk %2 of %3).adf")
                          .arg(f * collection.gamesAFolder + g)
                          .arg(disk)
                          .arg(collection.disks));
                const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
                if (fd < 0)
                    qFatal("cannot create %s", name.constData());
                ::close(fd);
            }
        }
    }
}

struct DropTimes {
    double ms = 0; // from the drop to the list shown and the file synced
    double longestHeldMs = 0; // the longest the window's thread did not come back to its loop
};

DropTimes dropCollection(const QString& root, const QString& settingsPath, const Services& services,
    int games = kFolders.games())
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
    DropTimes times;
    QElapsedTimer held;
    held.start();
    while (list->count() < games) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times.longestHeldMs = std::max(times.longestHeldMs, double(held.nsecsElapsed()) / 1e6);
        held.start();
    }
    times.ms = double(clock.nsecsElapsed()) / 1e6;
    IniFileStore check(settingsPath);
    ConfigStore reread(check);
    QList<Config> configs;
    if (!reread.LoadConfigs(configs) || configs.size() != games)
        qFatal("the collection was not saved");
    return times;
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
    const QString settingsPath = dir.filePath(QStringLiteral("Tarvolin.conf"));
    testing::ScriptedDialogs dialogs;
    testing::RecordingStarter starter;
    const Services services { starter, dialogs, ScreenMetrics::primary(), dir.path() };
    if (QCoreApplication::arguments().contains(QStringLiteral("--one-folder"))) {
        makeCollection(root, kOneFolder);
        Sample drop, held;
        for (int r = 0; r < runs(); ++r) {
            const DropTimes times
                = dropCollection(root, settingsPath, services, kOneFolder.games());
            drop.values.append(times.ms);
            held.values.append(times.longestHeldMs);
        }
        if (!dialogs.errors.isEmpty())
            qFatal("the drop said: %s", qPrintable(dialogs.errors.front().second));
        printFigure(QStringLiteral("One folder, 200,000 images, to synced file"), drop,
            QStringLiteral("window held at most"), held, "ms");
        return 0;
    }
    makeCollection(root, kFolders);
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
        drop.values.append(dropCollection(root, settingsPath, services).ms);
        save.values.append(saveAlone(settingsPath, configs));
    }
    if (!dialogs.errors.isEmpty())
        qFatal("the drop said: %s", qPrintable(dialogs.errors.front().second));
    printFigure(QStringLiteral("Collection drop, 2,000 games, to synced file"), drop,
        QStringLiteral("save alone"), save, "ms");
    return 0;
}
