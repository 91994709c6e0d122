#pragma once

#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QSettings;

namespace tarvolin {

// The per-user store of texts keyed by section and key, for one application.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored text, or defaultValue when the key does not exist. A key that exists with the
    // empty text gives the empty text.
    virtual QString read(const QString& section, const QString& key, const QString& defaultValue)
        = 0;
    // Like read, but a value that cannot be told exactly as it was written gives nothing and,
    // in problem, what is wrong and where.
    virtual std::optional<QString> readExact(
        const QString& section, const QString& key, const QString& defaultValue, QString* problem)
    {
        Q_UNUSED(problem);
        return read(section, key, defaultValue);
    }
    // Every key of section with its text, in the order stored, when the store can give them
    // all at once and each exactly as it was written. Gives false when it cannot (this one never
    // can), and the caller then forgets what it was given and reads key by key with readExact.
    // A key stored twice may come twice; the last counts.
    virtual bool readSection(const QString& section,
        const std::function<void(QStringView key, const QString& text)>& visit)
    {
        Q_UNUSED(section);
        Q_UNUSED(visit);
        return false;
    }
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
    // Makes what was written permanent. On failure gives false and, in error, why.
    virtual bool sync(QString* error) = 0;
    // Where the store lives, for messages: a file path or a registry key.
    virtual QString location() const = 0;
};

// The platform's native store: an INI file under the user's configuration folder on Linux and
// other Unix systems, the registry on Windows. The INI file is read and written by the program
// itself in QSettings' format (ini_file.h), through a temporary file renamed over the old one
// and under QSettings' lock file, so that a save is all or nothing.
class QSettingsStore final : public SettingsStore {
public:
    // The user's native store for the application.
    explicit QSettingsStore(const QString& application);
    // An INI file at a given path; the tests and the benchmarks use it.
    static std::unique_ptr<QSettingsStore> atIniFile(const QString& path);
    ~QSettingsStore() override;

    QString read(const QString& section, const QString& key, const QString& defaultValue) override;
    std::optional<QString> readExact(const QString& section, const QString& key,
        const QString& defaultValue, QString* problem) override;
    // On the INI file, the first reading of a section: it does not wait for the whole file to be
    // read into the document that writes need.
    bool readSection(const QString& section,
        const std::function<void(QStringView key, const QString& text)>& visit) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    bool sync(QString* error) override;
    QString location() const override;

private:
    struct Ini;

    QSettingsStore();
    std::unique_ptr<QSettings> open();
    // The INI file as read at first use, so that the store can be made before it is needed and
    // read on another thread.
    Ini& ini();
    bool syncIni(QString* error);

    QString m_application;
    QString m_iniPath;
    std::unique_ptr<QSettings> m_settings; // the registry (and macOS' own store)
    std::unique_ptr<Ini> m_ini; // read at first use
    // After a quick reading, the document being read on another thread; ini() takes it.
    std::future<std::unique_ptr<Ini>> m_reading;
};

} // namespace tarvolin
