#pragma once

#include "store/platform_store.h"

namespace tarvolin {

// The store as an INI file in QSettings' format. A save writes a temporary file and renames it
// over the old one, under QSettings' lock file, so that it is all or nothing and never mixes
// with another writer's.
class IniFileStore final : public PlatformStore {
public:
    explicit IniFileStore(const QString& path);
    // Where QSettings keeps a user's settings of application on these systems.
    static QString userPath(const QString& application);

    bool read(StoredSection& section, QString* error) override;
    bool changed() override;
    Written write(const StoredSection& section, QString* error) override;
    QString location() const override;

private:
    QString m_path;
    StoreFile m_file; // as last read or written
    QByteArray m_seen; // the file's identity, size and time then
};

} // namespace tarvolin
