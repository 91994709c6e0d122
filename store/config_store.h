#pragma once

#include "store/name_list.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvolin {

class SettingsStore;

inline constexpr qint16 kMaxConfigCount = 32767;

namespace keys {
inline const QString application = QStringLiteral("Tarvolin");
inline const QString section = QStringLiteral("configs");
inline const QString count = QStringLiteral("Anzahl");
inline const QString defaultName = QStringLiteral("unnamed");
inline const QString defaultCmdLine = QStringLiteral("uae.exe");
// " 0n", " 12n": the index with a reserved sign place, then "n".
QString name(int index);
// " 0c", " 12c".
QString cmdLine(int index);
} // namespace keys

// What a load or a save gives back: nothing, or a message for the user.
struct StoreResult {
    bool ok = true;
    QString message;
    explicit operator bool() const { return ok; }
};

// The configurations as read from the store and not yet taken in: what the launcher reads while
// the toolkit starts, before its list exists.
struct StoredConfigs {
    StoreResult result;
    qint16 count = 0;
    QStringList names;
    QStringList cmdLines; // with the spare slot
};

// The configurations' count and command lines, shared by both windows. The names are the
// items of the launcher's list, which LoadConfigs fills and SaveConfigs reads.
class ConfigStore {
public:
    explicit ConfigStore(SettingsStore& settings);

    qint16 ConfigCount = 0;
    // Slots 0 to ConfigCount; the highest is the spare slot and holds the empty text.
    QStringList CmdLines;

    // Gives CmdLines the slots 0 to ConfigCount, keeping the texts of those that remain.
    void resizeCmdLines();

    // Reads every configuration, appending the names to lstConfigs. A count that is no
    // number from 0 to 32767 is refused with a message, and nothing is changed.
    StoreResult LoadConfigs(NameList& lstConfigs);
    // LoadConfigs in two steps. readConfigs only reads the settings store and changes nothing
    // here, so it may run on another thread while nothing else uses that store.
    StoredConfigs readConfigs();
    StoreResult takeConfigs(StoredConfigs stored, NameList& lstConfigs);
    // Writes the count and then every configuration, name before command line, and makes
    // it permanent. Keys of higher indexes stay as they are.
    StoreResult SaveConfigs(const NameList& lstConfigs);

    SettingsStore& settings() { return m_settings; }

private:
    // readConfigs from one reading of the whole section, where the store can give one.
    std::optional<StoredConfigs> readConfigsAtOnce();

    SettingsStore& m_settings;
};

} // namespace tarvolin
