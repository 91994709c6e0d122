#pragma once

// A store that hides the one-pass reading of a section, so that a load reads key by key: the
// tests and the fuzz target load each file both ways and compare.

#include "app/settings_store.h"

namespace tarvolin::testing {

class KeyByKeyStore final : public SettingsStore {
public:
    explicit KeyByKeyStore(SettingsStore& inner)
        : m_inner(inner)
    {
    }
    QString read(const QString& section, const QString& key, const QString& defaultValue) override
    {
        return m_inner.read(section, key, defaultValue);
    }
    std::optional<QString> readExact(const QString& section, const QString& key,
        const QString& defaultValue, QString* problem) override
    {
        return m_inner.readExact(section, key, defaultValue, problem);
    }
    void write(const QString& section, const QString& key, const QString& value) override
    {
        m_inner.write(section, key, value);
    }
    bool sync(QString* error) override { return m_inner.sync(error); }
    QString location() const override { return m_inner.location(); }

private:
    SettingsStore& m_inner;
};

} // namespace tarvolin::testing
