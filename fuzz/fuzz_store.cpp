// libFuzzer target: any bytes as the settings file. Loading never crashes, hangs or trips a
// sanitizer; the one-pass reading of a section and the reading key by key agree; what loads is
// saved and loads again as the same texts; and every loaded text is written the way QSettings
// writes it and read back unchanged.

#include "app/ini_file.h"
#include "app/settings_store.h"
#include "store/config_store.h"
#include "tests/key_by_key.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <map>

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

    // A section read in one pass gives what its document gives, and the document built with the
    // texts of that pass is the document built without them.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::map<QString, QString> visited;
    ini::SectionTexts texts;
    if (ini::readSectionQuickly(
            bytes, keys::section,
            [&](QStringView key, const QString& text) { visited[key.toString()] = text; },
            &texts)) {
        QString why;
        std::optional<ini::Document> plain = ini::Document::parse(bytes, &why);
        std::optional<ini::Document> reused = ini::Document::parse(bytes, &why, &texts);
        check(plain && reused, "a file read in one pass is a document");
        check(plain->serialize() == reused->serialize(), "the same document either way");
        for (const auto& [key, text] : visited) {
            ini::Entry* entry = plain->find(keys::section, key);
            ini::Entry* again = reused->find(keys::section, key);
            check(entry && again, "every key read in one pass is in the document");
            const ini::ExactValue exact = ini::exactValue(*entry);
            check(exact.text && *exact.text == text, "one pass reads what the document reads");
            check(ini::exactValue(*again).text == exact.text, "reused texts are the texts");
        }
    }

    auto settings = QSettingsStore::atIniFile(path);
    ConfigStore store(*settings);
    StringNameList names;
    const StoreResult loaded = store.LoadConfigs(names);
    {
        auto other = QSettingsStore::atIniFile(path);
        testing::KeyByKeyStore slow(*other);
        ConfigStore keyByKey(slow);
        StringNameList slowNames;
        const StoreResult slowLoaded = keyByKey.LoadConfigs(slowNames);
        check(loaded.ok == slowLoaded.ok && loaded.message == slowLoaded.message,
            "read at once and key by key, the same outcome");
        check(slowNames.names == names.names && keyByKey.CmdLines == store.CmdLines,
            "read at once and key by key, the same texts");
    }
    if (!loaded) {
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
