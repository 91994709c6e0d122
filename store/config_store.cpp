#include "store/config_store.h"

#include "app/conversions.h"
#include "app/settings_store.h"

namespace tarvolin {

namespace {
// signedStr(index) and the letter, built without the intermediate texts into key, whose room is
// used again when it is not shared: a load looks up 65,534 keys and a save writes them.
void writeIndexKey(QString& key, int index, char letter)
{
    if (index < 0) {
        key = signedStr(index) + QLatin1Char(letter);
        return;
    }
    char buffer[16];
    char* end = buffer + sizeof buffer;
    char* p = end;
    *--p = letter;
    do {
        *--p = char('0' + index % 10);
        index /= 10;
    } while (index > 0);
    *--p = ' ';
    if (key.size() != end - p)
        key.resize(end - p);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    while (p < end)
        *out++ = char16_t(*p++);
}

QString indexKey(int index, char letter)
{
    QString key;
    writeIndexKey(key, index, letter);
    return key;
}
} // namespace

QString keys::name(int index)
{
    return indexKey(index, 'n');
}
QString keys::cmdLine(int index)
{
    return indexKey(index, 'c');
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
    QString problem;
    const std::optional<QString> exact
        = m_settings.readExact(keys::section, keys::count, QStringLiteral("0"), &problem);
    if (!exact) {
        return { false,
            QStringLiteral("Tarvolin cannot read the number of configurations. %1\n\nTarvolin has "
                           "not changed the store. Correct the value and start Tarvolin again.")
                .arg(problem) };
    }
    const QString& stored = *exact;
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
    // Nothing is changed until every configuration has been read.
    QStringList names;
    names.reserve(*count);
    QStringList cmdLines;
    cmdLines.reserve(*count + 1);
    QString key;
    for (int i = 0; i < *count; ++i) {
        writeIndexKey(key, i, 'n');
        std::optional<QString> name
            = m_settings.readExact(keys::section, key, keys::defaultName, &problem);
        if (name)
            writeIndexKey(key, i, 'c');
        std::optional<QString> cmdLine = name
            ? m_settings.readExact(keys::section, key, keys::defaultCmdLine, &problem)
            : std::nullopt;
        if (!cmdLine) {
            return { false,
                QStringLiteral("Tarvolin cannot read the %1 of configuration %2 exactly as it is "
                               "stored. %3\n\nTarvolin has not changed the store. Correct the "
                               "value and start Tarvolin again.")
                    .arg(name ? QStringLiteral("command line") : QStringLiteral("name"))
                    .arg(i + 1)
                    .arg(problem) };
        }
        names.append(std::move(*name));
        cmdLines.append(std::move(*cmdLine));
    }
    cmdLines.append(QString());
    ConfigCount = *count;
    CmdLines = std::move(cmdLines);
    lstConfigs.appendItems(names);
    return {};
}

StoreResult ConfigStore::SaveConfigs(const NameList& lstConfigs)
{
    m_settings.write(keys::section, keys::count, plainStr(ConfigCount));
    QString key;
    for (int i = 0; i < ConfigCount; ++i) {
        writeIndexKey(key, i, 'n');
        m_settings.write(keys::section, key, lstConfigs.item(i));
        writeIndexKey(key, i, 'c');
        m_settings.write(keys::section, key, CmdLines.at(i));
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
