#include "store/registry_store.h"

#include "store/config_store.h"

#include <QDir>
#include <QSettings>

namespace tarvolin {

RegistryStore::RegistryStore(const QString& application)
    : m_application(application)
    , m_settings(open())
{
}

RegistryStore::~RegistryStore() = default;

std::unique_ptr<QSettings> RegistryStore::open() const
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
            + m_application,
        QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, m_application, m_application);
#endif
}

bool RegistryStore::read(StoredSection& section, QString* error)
{
    Q_UNUSED(error);
    m_settings->sync(); // what other programs wrote meanwhile
    section = {};
    m_settings->beginGroup(keys::section);
    auto text = [this](const QString& key) {
        const QVariant value = m_settings->value(key);
        // A value edited by hand into a multi-string reads as a list.
        QString text = value.typeId() == QMetaType::QStringList
            ? value.toStringList().join(QLatin1String(", "))
            : value.toString();
        return text.isNull() ? QString(QLatin1String("")) : text;
    };
    for (const QString& key : m_settings->childKeys()) {
        if (key == keys::count) {
            section.count = text(key);
            continue;
        }
        const std::optional<std::pair<int, char16_t>> index = keys::indexOf(key);
        if (!index)
            continue;
        auto put = [&](auto& texts) {
            if (texts.size() <= index->first)
                texts.resize(index->first + 1);
            texts[index->first] = text(key);
        };
        if (index->second == u'n')
            put(section.names);
        else
            put(section.cmdLines);
    }
    m_settings->endGroup();
    return true;
}

PlatformStore::Written RegistryStore::write(const StoredSection& section, QString* error)
{
    m_settings->beginGroup(keys::section);
    m_settings->setValue(keys::count, section.count.value_or(QStringLiteral("0")));
    for (qsizetype i = 0; i < section.names.size(); ++i) {
        m_settings->setValue(keys::name(int(i)), section.names.at(i));
        m_settings->setValue(keys::cmdLine(int(i)), section.cmdLines.at(i));
    }
    m_settings->endGroup();
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return Written::Yes;
    if (error)
        *error = m_settings->status() == QSettings::AccessError
            ? QStringLiteral("the store cannot be written (no permission, or the disk is full)")
            : QStringLiteral("the stored values are not in a form that can be read");
    // QSettings keeps its first error for good; a fresh object lets the next save try again,
    // and since every save rewrites every key, nothing of this one is lost by it.
    m_settings = open();
    return Written::Failed;
}

QString RegistryStore::location() const
{
    return QDir::toNativeSeparators(m_settings->fileName());
}

} // namespace tarvolin
