// A launcher reduced to its saves, for the tests that kill a save half-way or run two at once:
//   store_writer FILE flip           saves version 0 and 1 of every configuration in turn, forever
//   store_writer FILE churn ROUNDS   appends configurations and removes the last one, saving each
//                                    time, once a line on its standard input says go; says
//                                    "added NAME" and "removed NAME" for each
//   store_writer FILE load           loads the store and ends, with its message where it fails
//   store_writer FILE hold           takes the store's lock, says so, and waits to be killed
// Each configuration's command line is "cmd " followed by its name, so a store mixed from two
// writers shows as a name that does not match its command line.

#include "store/config_store.h"
#include "store/ini_file_store.h"

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>
#include <unistd.h>

using namespace tarvolin;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    if (args[2] == QLatin1String("hold")) {
        QLockFile lock(args[1] + QStringLiteral(".lock"));
        if (!lock.lock())
            return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    auto settings = std::make_unique<IniFileStore>(args[1]);
    ConfigStore store(*settings);
    QList<Config> configs;
    const StoreResult loaded = store.LoadConfigs(configs);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.message));
        return 1;
    }
    if (args[2] == QLatin1String("load"))
        return 0;
    if (args[2] == QLatin1String("flip")) {
        for (int version = 1;; version = 1 - version) {
            for (int i = 0; i < configs.size(); ++i) {
                const QString name
                    = QStringLiteral("v%1 config %2, \"quoted\"").arg(version).arg(i);
                configs[i] = { name, QStringLiteral("cmd ") + name };
            }
            if (!store.SaveConfigs(configs))
                return 1;
        }
    }
    const int rounds = args.value(3).toInt();
    const QString me = QString::number(::getpid());
    // Both writers start from the same store: each says it has loaded, and waits for the word.
    std::printf("loaded\n");
    std::fflush(stdout);
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) { }
    for (int round = 0; round < rounds; ++round) {
        if (round % 3 == 2 && !configs.isEmpty()) {
            std::printf("removed %s\n", qPrintable(configs.last().name));
            configs.removeLast();
        } else {
            const QString name = QStringLiteral("%1 round %2").arg(me).arg(round);
            configs.append({ name, QStringLiteral("cmd ") + name });
            std::printf("added %s\n", qPrintable(name));
        }
        const StoreResult saved = store.SaveConfigs(configs);
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.message));
            return 1;
        }
    }
    return 0;
}
