#include "store/config_store.h"

#include "store/key_format.h"
#include "store/platform_store.h"

namespace tarvolin {

QString keys::name(int index)
{
    return signedStr(index) + QLatin1Char('n');
}

QString keys::cmdLine(int index)
{
    return signedStr(index) + QLatin1Char('c');
}

ConfigStore::ConfigStore(PlatformStore& store)
    : m_store(store)
{
}

void ConfigStore::resizeCmdLines()
{
    CmdLines.resize(qsizetype(ConfigCount) + 1);
}

namespace {

// The number of indices from 0 on that have a name or a command line.
int configurationsFound(const StoredSection& section)
{
    int found = 0;
    auto has = [](const auto& texts, int i) { return i < texts.size() && !texts.at(i).isNull(); };
    while (found < kMaxConfigCount && (has(section.names, found) || has(section.cmdLines, found)))
        ++found;
    return found;
}

QString countInvalid(const StoredSection& section, const PlatformStore& store)
{
    const int found = configurationsFound(section);
    const QString held = found == 0 ? QStringLiteral("no configurations")
        : found == 1
        ? QStringLiteral("1 configuration (index 0)")
        : QStringLiteral("%1 configurations (indexes 0 to %2)").arg(found).arg(found - 1);
    return QStringLiteral("The number of configurations, %1, is \"%2\", which is not a whole "
                          "number from 0 to %3.\n\nThe store holds %4: set the value to %5 and "
                          "start Tarvolin again. Tarvolin has not changed the store.")
        // One substitution for all: a "%1" in the stored value or the path stays as it is.
        .arg(store.describeKey(keys::section, keys::count, section.countLine), *section.count,
            QString::number(kMaxConfigCount), held, QString::number(found));
}

} // namespace

ConfigStore::Read ConfigStore::readStore()
{
    StoredSection section;
    QString error;
    if (!m_store.read(section, &error)) {
        return { { false,
                     QStringLiteral(
                         "Tarvolin cannot read its configurations: %1.\n\nTarvolin has not "
                         "changed the store.")
                         .arg(error) },
            false, {} };
    }
    // Without a count, every configuration from index 0 on is kept.
    int count = section.count ? 0 : configurationsFound(section);
    if (section.count) {
        const std::optional<qint16> stored = toInt16(*section.count);
        if (!stored || *stored < 0)
            return { { false, countInvalid(section, m_store) }, true, {} };
        count = *stored;
    }
    // Resized only where needed: the lists are shared with the store's, and a change copies them.
    if (section.names.size() != count)
        section.names.resize(count);
    if (section.cmdLines.size() != count)
        section.cmdLines.resize(count);
    for (int i = 0; i < count; ++i) {
        if (section.names.at(i).isNull())
            section.names[i] = keys::defaultName;
        if (section.cmdLines.at(i).isNull())
            section.cmdLines[i] = keys::defaultCmdLine;
    }
    return { {}, false, { std::move(section.names), std::move(section.cmdLines) } };
}

Configs ConfigStore::configs(const NameList& lstConfigs) const
{
    return { lstConfigs.items(), CmdLines.first(ConfigCount) };
}

void ConfigStore::show(Configs configs, NameList& lstConfigs)
{
    ConfigCount = qint16(configs.count());
    CmdLines = std::move(configs.cmdLines);
    CmdLines.append(QString());
    lstConfigs.replaceItems(configs.names);
}

StoreResult ConfigStore::refuse(const StoreResult& read)
{
    if (m_refused.isEmpty())
        m_refused = read.message
            + QStringLiteral("\n\nThe list in this window is kept as it was, and this Tarvolin "
                             "saves nothing from now on.");
    if (m_refusalTold)
        return { false, QString() };
    m_refusalTold = true;
    return { false, m_refused };
}

StoreResult ConfigStore::LoadConfigs(NameList& lstConfigs)
{
    Read read = readStore();
    if (read.result) {
        m_seen = read.configs;
        show(std::move(read.configs), lstConfigs);
    }
    return read.result;
}

ReadAgain ConfigStore::readAgain(NameList& lstConfigs)
{
    if (!m_refused.isEmpty() || !m_seen || !m_store.changed())
        return {};
    Read read = readStore();
    // Only a refused count stops the saves; a file that cannot be read now may be readable at
    // the save, which says why where it is not.
    if (!read.result)
        return { false, read.countRefused ? refuse(read.result).message : QString() };
    const Configs base = std::exchange(*m_seen, read.configs);
    if (read.configs == base)
        return {}; // touched, or written again with the same configurations
    const Configs ours = configs(lstConfigs);
    if (ours != base && !replayChange(base, ours, read.configs, kMaxConfigCount)) {
        return { false,
            QStringLiteral("Another program changed the configurations in %1 while this "
                           "window's changes were not saved. The list in this window is kept "
                           "as it is, and the next change saves all of it over what the file "
                           "holds now.")
                .arg(m_store.location()) };
    }
    show(std::move(read.configs), lstConfigs);
    return { true, QString() };
}

StoreResult ConfigStore::SaveConfigs(NameList& lstConfigs)
{
    if (!m_refused.isEmpty())
        return refuse({});
    // Whether this launcher's change could not be made on what another launcher saved.
    bool dropped = false;
    bool merged = false;
    // A few rounds: another launcher may save again between this one's reading and writing.
    for (int round = 0; round < 10; ++round) {
        QString error;
        if (!m_seen) {
            // Nothing of this program's to make again: the store is read only for the lines
            // it keeps.
            StoredSection ignored;
            if (!m_store.read(ignored, &error))
                return { false,
                    QStringLiteral("The configurations could not be saved to %1: %2.")
                        .arg(m_store.location(), error) };
            m_seen = Configs();
        }
        const Configs ours = configs(lstConfigs);
        switch (m_store.write({ plainStr(ConfigCount), 0, ours.names, ours.cmdLines }, &error)) {
        case PlatformStore::Written::Yes:
            m_seen = ours;
            if (dropped) {
                // Saved, but not what the user did: say so rather than lose it without a word.
                return { true,
                    QStringLiteral("Another Tarvolin saved the configurations in %1 while this "
                                   "one was changing them, and this change no longer fits "
                                   "what it saved: a configuration it touched was changed, "
                                   "moved or deleted there. The change was not saved; the "
                                   "list now shows what the store holds, so make the change "
                                   "again if you still want it.")
                        .arg(m_store.location()),
                    merged };
            }
            return { true, QString(), merged };
        case PlatformStore::Written::Failed:
            return { false,
                QStringLiteral("The configurations could not be saved to %1: %2.\n\nThe list "
                               "in this window is kept as it is, and every later change tries "
                               "to save all of it again.")
                    .arg(m_store.location(), error),
                merged };
        case PlatformStore::Written::Changed:
            break;
        }
        // Another program saved since this one last looked: this window's change is made again
        // on what it saved.
        Read read = readStore();
        if (!read.result)
            return read.countRefused ? refuse(read.result) : read.result;
        const Configs base = std::exchange(*m_seen, read.configs);
        if (read.configs != base) {
            merged = true;
            dropped |= !replayChange(base, ours, read.configs, kMaxConfigCount);
            show(std::move(read.configs), lstConfigs);
        }
    }
    return { false,
        QStringLiteral("The configurations could not be saved to %1: other programs kept "
                       "changing it.\n\nThe list in this window is kept as it is, and every "
                       "later change tries to save all of it again.")
            .arg(m_store.location()),
        merged };
}

} // namespace tarvolin
