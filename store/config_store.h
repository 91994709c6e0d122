#pragma once

#include "store/config_change.h"
#include "store/name_list.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <utility>

namespace tarvolin {

class PlatformStore;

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
// The index and letter of a key's text after its leading space, as name and cmdLine write it
// ("12n"), below kMaxConfigCount; of bytes (std::string_view) or of a text (std::u16string_view).
template <typename View> std::optional<std::pair<int, char16_t>> indexAfterSpace(View rest)
{
    if (rest.size() < 2 || rest.size() > 6 || (rest.size() > 2 && rest.front() == '0'))
        return std::nullopt;
    const char16_t letter = char16_t(rest.back());
    int index = 0;
    for (size_t i = 0; i + 1 < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return std::nullopt;
        index = index * 10 + (rest[i] - '0');
    }
    if ((letter != u'n' && letter != u'c') || index >= kMaxConfigCount)
        return std::nullopt;
    return std::pair { index, letter };
}
inline std::optional<std::pair<int, char16_t>> indexOf(QStringView key)
{
    if (!key.startsWith(u' '))
        return std::nullopt;
    return indexAfterSpace(std::u16string_view(key.utf16() + 1, size_t(key.size() - 1)));
}
} // namespace keys

// What a load or a save gives back: nothing, or a message for the user (also with ok, for a
// save that dropped a change).
struct StoreResult {
    bool ok = true;
    QString message;
    // A save that found another launcher's save: the list now holds that one's changes too.
    bool merged = false;
    explicit operator bool() const { return ok; }
};

// What reading the store again before a command did.
struct ReadAgain {
    bool listChanged = false; // the list now shows what another program saved
    QString message; // for the user, where this window's own changes were kept or refused
};

// The configurations' count and command lines, shared by both windows. The names are the
// items of the launcher's list, which LoadConfigs fills and SaveConfigs reads.
class ConfigStore {
public:
    explicit ConfigStore(PlatformStore& store);

    qint16 ConfigCount = 0;
    // Slots 0 to ConfigCount; the highest is the spare slot and holds the empty text.
    QStringList CmdLines;

    // Gives CmdLines the slots 0 to ConfigCount, keeping the texts of those that remain.
    void resizeCmdLines();
    // The configurations as lstConfigs and CmdLines hold them, without the spare slot.
    Configs configs(const NameList& lstConfigs) const;

    // Reads every configuration, appending the names to lstConfigs. A count that is no
    // number from 0 to 32767 is refused with a message, and nothing is changed.
    StoreResult LoadConfigs(NameList& lstConfigs);
    // Writes the count and then every configuration, and makes it permanent; keys of higher
    // indexes stay as they are. Where another launcher saved since this one last read or
    // wrote the store, the change made since then is made again on what that one saved, and
    // lstConfigs and CmdLines show the result; a change whose configurations are no longer
    // where they were is dropped, and the result, though saved, carries a message that says so.
    StoreResult SaveConfigs(NameList& lstConfigs);

    // Before a command: where another program wrote the store since this one last read or
    // wrote it, reads it again into lstConfigs and CmdLines. A change of this window's that no
    // save has written yet (the last save failed) is made again on what the store holds, or,
    // where it does not fit there, the list is kept as it is and the message says so. A store
    // that cannot be read now leaves the list as it is; the save says why. A count refused
    // now keeps the list and stops every later save, and the message says so once.
    ReadAgain readAgain(NameList& lstConfigs);

private:
    struct Read {
        StoreResult result;
        bool countRefused = false;
        Configs configs;
    };
    Read readStore();
    // Makes configs the list and the command lines, with the spare slot.
    void show(Configs configs, NameList& lstConfigs);
    // A read that refused the count after the first: nothing is written from then on.
    StoreResult refuse(const StoreResult& read);

    PlatformStore& m_store;
    // The configurations as the store held them when this program last read or wrote it; none
    // before it did.
    std::optional<Configs> m_seen;
    QString m_refused; // why nothing is written any more; empty while saves go ahead
    bool m_refusalTold = false;
};

} // namespace tarvolin
