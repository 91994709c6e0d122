#pragma once

#include "store/store_file.h"

#include <QString>

namespace tarvolin {

// Where the platform keeps the section "configs": an INI file on Linux and other Unix systems,
// the registry on Windows.
class PlatformStore {
public:
    virtual ~PlatformStore() = default;

    // What the store holds now. On failure gives false and, in error, why.
    virtual bool read(StoredSection& section, QString* error) = 0;
    // Whether the store may hold something other than what this program last read or wrote
    // there: another launcher saved meanwhile.
    virtual bool changed() = 0;

    enum class Written { Yes, Changed, Failed };
    // Writes the count and, for each index below it, the name and the command line, and makes
    // them permanent; every other key stays as it is. Changed: the store changed since it was
    // last read, and nothing was written. Failed: why is in error.
    virtual Written write(const StoredSection& section, QString* error) = 0;
    // Where the store lives, for messages: a file path or a registry key.
    virtual QString location() const = 0;
    // Where a key of the section stands, for messages, in the store's own words; line is the
    // key's line in a file, 0 where the store has no lines.
    virtual QString describeKey(const QString& section, const QString& key, int line) const
    {
        const QString where
            = line > 0 ? QStringLiteral("on line %1 of %2").arg(line).arg(location()) : location();
        return QStringLiteral("the key \"%1\" in section [%2] %3").arg(key, section, where);
    }
};

} // namespace tarvolin
