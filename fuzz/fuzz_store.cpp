// libFuzzer target: any bytes as the settings file, and any text as a stored value.
// - Loading never crashes, hangs or trips a sanitizer, and refuses nothing but the count.
// - What loads is saved and loads again as the same texts, a byte order mark kept.
// - Every text the writer writes reads back as itself through the reader and through QSettings.

#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "store/ini_value.h"

#include <QDir>
#include <QFile>
#include <QSettings>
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

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file can be written");
    file.write(bytes);
}

// A fresh name each time: QSettings keeps the files it read, and may not see a rewrite within
// the same moment.
QString freshPath()
{
    static int next = 0;
    return folder().filePath(QStringLiteral("qt%1.conf").arg(next++));
}

// The text as QSettings reads it from a file the writer wrote.
QString settingsReading(const QString& key, const QString& text)
{
    QByteArray bytes = "[configs]\n" + key.toUtf8() + '=';
    ini::appendValue(bytes, text);
    bytes += '\n';
    const QString path = freshPath();
    writeFile(path, bytes);
    const QString read = QSettings(path, QSettings::IniFormat).value("configs/" + key).toString();
    QFile::remove(path);
    return read;
}

void checkWritten(const QString& text)
{
    QByteArray raw;
    ini::appendValue(raw, text);
    check(ini::valueText(raw) == text, "a written text reads back as itself");
    check(settingsReading(QStringLiteral("k"), text) == text, "QSettings reads a written text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The input's bytes as UTF-16 units, halves of pairs and NULs included, and as UTF-8.
    checkWritten(QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2)));
    checkWritten(QString::fromUtf8(bytes.left(200)));
    const QString path = folder().filePath(QStringLiteral("Tarvolin.conf"));
    writeFile(path, bytes);
    IniFileStore settings(path);
    ConfigStore store(settings);
    QList<Config> configs;
    const StoreResult loaded = store.LoadConfigs(configs);
    if (!loaded) {
        check(loaded.message.contains(QStringLiteral("\"Anzahl\"")), "only the count is refused");
        return 0;
    }
    check(configs.size() <= kMaxConfigs, "no more than the count can hold");
    for (int i = 0; i < std::min<int>(int(configs.size()), 4); ++i) {
        checkWritten(configs.at(i).name);
        checkWritten(configs.at(i).cmdLine);
    }

    // Saved into the same file, other sections and lines kept: it reads as the same texts.
    check(bool(store.SaveConfigs(configs)), "save");
    QFile saved(path);
    check(saved.open(QIODevice::ReadOnly), "the saved file can be read");
    check(saved.read(3).startsWith("\xEF\xBB\xBF") == bytes.startsWith("\xEF\xBB\xBF"),
        "a byte order mark is kept, and none is added");
    IniFileStore reread(path);
    ConfigStore second(reread);
    QList<Config> secondConfigs;
    check(bool(second.LoadConfigs(secondConfigs)), "a saved store loads");
    check(secondConfigs == configs, "names and command lines come back the same");
    return 0;
}
