// libFuzzer target: any bytes as the settings file. Loading never crashes, hangs or trips a
// sanitizer; what loads is saved and loads again as the same texts; and every loaded text is
// written the way QSettings writes it and read back unchanged.

#include "app/ini_file.h"
#include "app/settings_store.h"
#include "store/config_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace tarvolin;

namespace {

// In memory where the system has it: every save ends in an fsync.
const QTemporaryDir& folder()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/tarvolin-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/tarvolin-fuzz-XXXXXX"));
    return dir;
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder().filePath(QStringLiteral("Tarvolin.conf"));
    const QString again = folder().filePath(QStringLiteral("again.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(again);

    auto settings = QSettingsStore::atIniFile(path);
    ConfigStore store(*settings);
    StringNameList names;
    if (!store.LoadConfigs(names)) {
        return 0;
    }
    check(names.count() == store.ConfigCount, "names and count agree");
    check(store.CmdLines.size() == store.ConfigCount + 1, "a spare slot");
    for (int i = 0; i < store.ConfigCount; ++i) {
        for (const QString& text : { names.item(i), store.CmdLines.at(i) }) {
            ini::Entry entry;
            entry.rawValue = ini::escapedValue(text);
            entry.qtValueLength = entry.rawValue.size();
            const ini::ExactValue back = ini::exactValue(entry);
            check(back.text && *back.text == text, "an escaped text reads back as itself");
        }
    }

    // Saved into the same file (other sections and keys kept) and into a fresh one.
    check(bool(store.SaveConfigs(names)), "save");
    for (const QString& target : { path, again }) {
        if (target == again) {
            auto fresh = QSettingsStore::atIniFile(again);
            ConfigStore copy(*fresh);
            copy.ConfigCount = store.ConfigCount;
            copy.CmdLines = store.CmdLines;
            check(bool(copy.SaveConfigs(names)), "save to a fresh file");
        }
        auto reread = QSettingsStore::atIniFile(target);
        ConfigStore second(*reread);
        StringNameList secondNames;
        check(bool(second.LoadConfigs(secondNames)), "a saved store loads");
        check(secondNames.names == names.names, "names come back the same");
        check(second.CmdLines == store.CmdLines, "command lines come back the same");
    }
    return 0;
}
