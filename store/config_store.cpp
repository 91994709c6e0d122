#include "store/config_store.h"

#include "app/conversions.h"
#include "app/settings_store.h"

#include <vector>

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
    return takeConfigs(readConfigs(), lstConfigs);
}

namespace {

QString countRefused(const QString& problem)
{
    return QStringLiteral("Tarvolin cannot read the number of configurations. %1\n\nTarvolin has "
                          "not changed the store. Correct the value and start Tarvolin again.")
        .arg(problem);
}

QString countInvalid(const QString& text, const QString& location)
{
    return QStringLiteral("The number of configurations stored under the key \"%1\" in section "
                          "\"%2\" of %3 is \"%4\", which is not a whole number from 0 to "
                          "%5.\n\nTarvolin has not changed the store. Correct or remove the "
                          "value and start Tarvolin again.")
        .arg(keys::count, keys::section, location, text)
        .arg(kMaxConfigCount);
}

// The index and letter of a key as keys::name and keys::cmdLine write it (" 12n"), or -1.
int indexOfKey(QStringView key, char16_t& letter)
{
    if (key.size() < 3 || key.size() > 7 || key.front() != u' ')
        return -1;
    letter = key.back().unicode();
    if (letter != u'n' && letter != u'c')
        return -1;
    const QStringView digits = key.sliced(1, key.size() - 2);
    if (digits.size() > 1 && digits.front() == u'0')
        return -1;
    int index = 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return -1;
        index = index * 10 + (digit.unicode() - u'0');
    }
    return index;
}

} // namespace

StoredConfigs ConfigStore::readConfigs()
{
    if (std::optional<StoredConfigs> stored = readConfigsAtOnce())
        return std::move(*stored);
    StoredConfigs stored;
    auto refuse = [&stored](const QString& message) {
        stored.result = { false, message };
        return std::move(stored);
    };
    QString problem;
    const std::optional<QString> exact
        = m_settings.readExact(keys::section, keys::count, QStringLiteral("0"), &problem);
    if (!exact)
        return refuse(countRefused(problem));
    const std::optional<qint16> count = toInt16(*exact);
    if (!count || *count < 0)
        return refuse(countInvalid(*exact, m_settings.location()));
    stored.names.reserve(*count);
    stored.cmdLines.reserve(*count + 1);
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
            return refuse(
                QStringLiteral("Tarvolin cannot read the %1 of configuration %2 exactly as it is "
                               "stored. %3\n\nTarvolin has not changed the store. Correct the "
                               "value and start Tarvolin again.")
                    .arg(name ? QStringLiteral("command line") : QStringLiteral("name"))
                    .arg(i + 1)
                    .arg(problem));
        }
        stored.names.append(std::move(*name));
        stored.cmdLines.append(std::move(*cmdLine));
    }
    stored.cmdLines.append(QString());
    stored.count = *count;
    return stored;
}

std::optional<StoredConfigs> ConfigStore::readConfigsAtOnce()
{
    // By index, as the keys come; a missing one has the default.
    std::optional<QString> countText;
    QStringList names;
    QStringList cmdLines;
    std::vector<bool> hasName;
    std::vector<bool> hasCmdLine;
    const bool read
        = m_settings.readSection(keys::section, [&](QStringView key, const QString& text) {
              char16_t letter = 0;
              const int index = indexOfKey(key, letter);
              if (index < 0 || index >= kMaxConfigCount) {
                  if (key == keys::count)
                      countText = text;
                  return;
              }
              QStringList& texts = letter == u'n' ? names : cmdLines;
              std::vector<bool>& has = letter == u'n' ? hasName : hasCmdLine;
              if (texts.size() <= index) {
                  texts.resize(index + 1);
                  has.resize(size_t(index) + 1);
              }
              texts[index] = text;
              has[size_t(index)] = true;
          });
    if (!read)
        return std::nullopt;
    StoredConfigs stored;
    const QString text = countText.value_or(QStringLiteral("0"));
    const std::optional<qint16> count = toInt16(text);
    if (!count || *count < 0) {
        stored.result = { false, countInvalid(text, m_settings.location()) };
        return stored;
    }
    names.resize(*count);
    cmdLines.resize(*count + 1);
    hasName.resize(size_t(*count));
    hasCmdLine.resize(size_t(*count));
    for (int i = 0; i < *count; ++i) {
        if (!hasName[size_t(i)])
            names[i] = keys::defaultName;
        if (!hasCmdLine[size_t(i)])
            cmdLines[i] = keys::defaultCmdLine;
    }
    cmdLines[*count] = QString();
    stored.count = *count;
    stored.names = std::move(names);
    stored.cmdLines = std::move(cmdLines);
    return stored;
}

StoreResult ConfigStore::takeConfigs(StoredConfigs stored, NameList& lstConfigs)
{
    // Nothing is changed unless every configuration was read.
    if (!stored.result)
        return stored.result;
    ConfigCount = stored.count;
    CmdLines = std::move(stored.cmdLines);
    lstConfigs.appendItems(stored.names);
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
