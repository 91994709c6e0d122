#pragma once

#include "store/platform_store.h"

#include <QHash>
#include <QString>

namespace tarvolin {

// The store in the Windows registry, under the key where the settings functions of classic
// Windows desktop programs keep their values, so that configurations stored by earlier
// launchers of this kind carry over. Every value is a plain REG_SZ string, read and written
// through the Win32 registry API exactly as it stands: QSettings would read "@Rect(…)" or
// "@ByteArray(…)" as other types and write "@home" as "@@home". A DWORD or an expandable string
// typed in by hand reads as its text, and keeps its type while a save leaves that text as it is.
class RegistryStore final : public PlatformStore {
public:
    // subKey is below HKEY_CURRENT_USER, the section's own key included.
    explicit RegistryStore(const QString& subKey);

    // "Software\VB and VBA Program Settings\<application>\configs".
    static QString userKey(const QString& application);

    bool read(StoredSection& section, QString* error) override;
    bool changed() override;
    Written write(const StoredSection& section, QString* error) override;
    QString location() const override;
    QString describeKey(const QString& section, const QString& key, int line) const override;
    // The key "launcher" beside the configurations' (registry_state.cpp).
    bool readState(QMap<QString, QString>& values) override;
    bool writeState(const QMap<QString, QString>& values, QString* error) override;

private:
    QString m_subKey;
    QByteArray m_seen; // what changed() compares: the key as it was after the last read or write
    // The values of ours last read as a text of another type than REG_SZ (a DWORD, an
    // expandable string), with that text.
    QHash<QString, QString> m_kept;
};

} // namespace tarvolin
