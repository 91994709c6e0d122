#pragma once

#include "store/platform_store.h"

#include <memory>

class QSettings;

namespace tarvolin {

// The store through QSettings' native format: on Windows the registry key where the settings
// functions of classic Windows desktop programs keep their values, so that configurations
// stored by earlier launchers of this kind carry over; on macOS the user's preferences.
class RegistryStore final : public PlatformStore {
public:
    explicit RegistryStore(const QString& application);
    ~RegistryStore() override;

    bool read(StoredSection& section, QString* error) override;
    // The registry cannot tell cheaply whether another program wrote, so it is read again.
    bool changed() override { return true; }
    Written write(const StoredSection& section, QString* error) override;
    QString location() const override;

private:
    std::unique_ptr<QSettings> open() const;

    QString m_application;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tarvolin
