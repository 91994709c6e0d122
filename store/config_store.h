#pragma once

#include "store/config.h"
#include "store/platform_store.h"

#include <QString>
#include <optional>

namespace tarvolin {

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

// The configurations as the store keeps them, read and written whole.
class ConfigStore {
public:
    explicit ConfigStore(PlatformStore& store);

    // Reads every configuration into configs. A count that is no number from 0 to 32767 is
    // refused with a message, and configs is left as it is.
    StoreResult LoadConfigs(QList<Config>& configs);
    // Writes the count and then every configuration, and makes it permanent; keys of higher
    // indexes stay as they are. Where another launcher saved since this one last read or
    // wrote the store, the change made since then is made again on what that one saved, and
    // configs becomes the result; a change whose configurations are no longer where they were
    // is dropped, and the result, though saved, carries a message that says so.
    StoreResult SaveConfigs(QList<Config>& configs);

    // Before a command: where another program wrote the store since this one last read or
    // wrote it, reads it again into configs. A change of this window's that no
    // save has written yet (the last save failed) is made again on what the store holds, or,
    // where it does not fit there, the list is kept as it is and the message says so. A store
    // that cannot be read now leaves the list as it is; the save says why. A count refused
    // now keeps the list and stops every later save, and the message says so once.
    ReadAgain readAgain(QList<Config>& configs);

private:
    struct Read {
        StoreResult result;
        bool countRefused = false;
        QList<Config> configs;
    };
    Read readStore();
    // The first count configurations of section, the missing keys as their defaults.
    static Read readCounted(StoredSection section, int count);
    // A read that refused the count after the first: nothing is written from then on.
    StoreResult refuse(const StoreResult& read);

    PlatformStore& m_store;
    // The configurations as the store held them when this program last read or wrote it; none
    // before it did.
    std::optional<QList<Config>> m_seen;
    QString m_refused; // why nothing is written any more; empty while saves go ahead
    bool m_refusalTold = false;
};

} // namespace tarvolin
