#include "store/config_store.h"

#include "app/conversions.h"
#include "app/settings_store.h"

namespace tarvolin {

QString keys::name(int index)
{
    return signedStr(index) + QLatin1Char('n');
}
QString keys::cmdLine(int index)
{
    return signedStr(index) + QLatin1Char('c');
}

ConfigStore::ConfigStore(SettingsStore& settings)
    : m_settings(settings)
{
}

void ConfigStore::resizeCmdLines()
{
    const qsizetype slotCount = qsizetype(ConfigCount) + 1;
    if (CmdLines.size() > slotCount)
        CmdLines.resize(slotCount);
    while (CmdLines.size() < slotCount)
        CmdLines.append(QString());
}

StoreResult ConfigStore::LoadConfigs(NameList& lstConfigs)
{
    const QString stored = m_settings.read(keys::section, keys::count, QStringLiteral("0"));
    const std::optional<qint16> count = toInt16(stored);
    if (!count || *count < 0) {
        return { false,
            QStringLiteral("The number of configurations stored under the key \"%1\" in "
                           "section \"%2\" of %3 is \"%4\", which is not a whole number from 0 "
                           "to %5.\n\nTarvolin has not changed the store. Correct or remove the "
                           "value and start Tarvolin again.")
                .arg(keys::count, keys::section, m_settings.location(), stored)
                .arg(kMaxConfigCount) };
    }
    ConfigCount = *count;
    resizeCmdLines();
    QStringList names;
    names.reserve(ConfigCount);
    for (int i = 0; i < ConfigCount; ++i) {
        names.append(m_settings.read(keys::section, keys::name(i), keys::defaultName));
        CmdLines[i] = m_settings.read(keys::section, keys::cmdLine(i), keys::defaultCmdLine);
    }
    lstConfigs.appendItems(names);
    return {};
}

StoreResult ConfigStore::SaveConfigs(const NameList& lstConfigs)
{
    m_settings.write(keys::section, keys::count, plainStr(ConfigCount));
    for (int i = 0; i < ConfigCount; ++i) {
        m_settings.write(keys::section, keys::name(i), lstConfigs.item(i));
        m_settings.write(keys::section, keys::cmdLine(i), CmdLines.at(i));
    }
    QString reason;
    if (!m_settings.sync(&reason)) {
        return { false,
            QStringLiteral("The configurations could not be saved to %1: %2.\n\nThe list in this "
                           "window is kept as it is, and every later change tries to save all of "
                           "it again.")
                .arg(m_settings.location(), reason) };
    }
    return {};
}

} // namespace tarvolin
