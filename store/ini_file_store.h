#pragma once

#include "store/platform_store.h"

#include <functional>
#include <optional>

namespace tarvolin {

// The store as an INI file in QSettings' format, read whole and closed again. A save writes a
// temporary file, checks every step of it, and renames it over the old one under QSettings'
// lock file, so that it is all or nothing and never mixes with another writer's.
class IniFileStore final : public PlatformStore {
public:
    explicit IniFileStore(const QString& path);
    // Where QSettings keeps a user's settings of application on these systems.
    static QString userPath(const QString& application);

    bool read(StoredSection& section, QString* error) override;
    bool changed() override;
    Written write(const StoredSection& section, QString* error) override;
    QString location() const override;
    // The section [launcher] of the same file; a save of it keeps every other line as it stands.
    bool readState(QMap<QString, QString>& values) override;
    bool writeState(const QMap<QString, QString>& values, QString* error) override;

private:
    // Under the lock, replaces the file with what make gives for what it holds now (its bytes
    // and what changed() compares of them), or writes nothing where make gives nothing
    // (Changed). wrote gets the bytes written, before what was compared of the file replaced.
    Written save(
        const std::function<std::optional<QByteArray>(const QByteArray&, const QByteArray&)>& make,
        QByteArray* wrote, QByteArray* before, QString* error);

    QString m_path;
    StoreFile m_file; // as last read or written
    // The file then: its size and modification time, and a hash of its bytes for an edit in place
    // that left those as they were.
    QByteArray m_seen;
};

} // namespace tarvolin
