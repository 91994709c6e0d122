#include "app/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace tarvolin {

QSettingsStore::QSettingsStore(const QString& application)
    : m_application(application)
{
    m_settings = open();
}

std::unique_ptr<QSettingsStore> QSettingsStore::atIniFile(const QString& path)
{
    std::unique_ptr<QSettingsStore> store(new QSettingsStore);
    store->m_iniPath = path;
    store->m_settings = store->open();
    return store;
}

QSettingsStore::~QSettingsStore() = default;

std::unique_ptr<QSettings> QSettingsStore::open() const
{
    if (!m_iniPath.isEmpty())
        return std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
#ifdef Q_OS_WIN
    // Where the settings functions of classic Windows desktop programs keep their values, so
    // that configurations stored by earlier launchers of this kind carry over.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
            + m_application,
        QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, m_application, m_application);
#endif
}

QString QSettingsStore::read(
    const QString& section, const QString& key, const QString& defaultValue)
{
    m_settings->beginGroup(section);
    const QVariant value = m_settings->value(key);
    const bool exists = m_settings->contains(key);
    m_settings->endGroup();
    if (!exists)
        return defaultValue;
    // An INI value edited by hand with an unquoted comma reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

void QSettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    m_settings->beginGroup(section);
    m_settings->setValue(key, value);
    m_settings->endGroup();
}

bool QSettingsStore::sync(QString* error)
{
    m_settings->sync();
    switch (m_settings->status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        if (error)
            *error = QStringLiteral("the store cannot be written (no permission, or the disk is "
                                    "full)");
        break;
    case QSettings::FormatError:
        if (error)
            *error = QStringLiteral("the stored file is not in a form that can be read");
        break;
    }
    // QSettings keeps its first error for good; a fresh object lets the next save try again,
    // and since every save rewrites every key, nothing of this one is lost by it.
    m_settings = open();
    return false;
}

QString QSettingsStore::location() const
{
    return QDir::toNativeSeparators(m_settings->fileName());
}

} // namespace tarvolin
