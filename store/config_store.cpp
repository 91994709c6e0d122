#include "store/config_store.h"

#include "store/config_change.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <limits>

namespace tarvolin {

std::optional<qint16> keys::countValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    // QString::toLongLong would take digits of other scripts too; the store holds ASCII digits.
    const qsizetype start = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    if (start == trimmed.size())
        return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < u'0' || trimmed.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min()
        || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

ConfigStore::ConfigStore(PlatformStore& store)
    : m_store(store)
{
}

namespace {

// The number of configurations a store holds without a count: one past the highest index that
// has a name or a command line, so that a gap loses nothing stored.
int configurationsFound(const StoredSection& section)
{
    return int(std::min<qsizetype>(section.configs.size(), kMaxConfigs));
}

QString countInvalid(const StoredSection& section, const PlatformStore& store)
{
    const int found = configurationsFound(section);
    const QString held = found == 0
        ? QCoreApplication::translate("ConfigStore", "no configurations")
        : found == 1
        ? QCoreApplication::translate("ConfigStore", "1 configuration (index 0)")
        : QCoreApplication::translate("ConfigStore", "%1 configurations (indexes 0 to %2)")
              .arg(found)
              .arg(found - 1);
    return QCoreApplication::translate("ConfigStore",
        "The number of configurations, %1, is \"%2\", which is not a whole "
        "number from 0 to %3.\n\nThe store holds %4: set the value to %5 and "
        "start Tarvolin again. Tarvolin has not changed the store.")
        // One substitution for all: a "%1" in the stored value or the path stays as it is.
        .arg(store.describeKey(keys::section, keys::count, section.countLine), *section.count,
            QString::number(kMaxConfigs), held, QString::number(found));
}

} // namespace

ConfigStore::Read ConfigStore::readStore()
{
    StoredSection section;
    QString error;
    auto unreadable = [&]() -> Read {
        return { { false,
                     QCoreApplication::translate("ConfigStore",
                         "Tarvolin cannot read its configurations: %1.\n\nTarvolin has not "
                         "changed the store.")
                         .arg(error) },
            false, {} };
    };
    if (!m_store.read(section, &error))
        return unreadable();
    // Without a count, every configuration stored is kept.
    int count = section.count ? 0 : configurationsFound(section);
    if (section.count) {
        std::optional<qint16> stored = keys::countValue(*section.count);
        if (!stored || *stored < 0) {
            // Another program may be writing the file in place and have written half the
            // count: only a count refused again a moment later is the store's.
            QThread::msleep(50);
            if (!m_store.read(section, &error))
                return unreadable();
            if (!section.count)
                return readCounted(std::move(section), configurationsFound(section));
            stored = keys::countValue(*section.count);
            if (!stored || *stored < 0)
                return { { false, countInvalid(section, m_store) }, true, {} };
        }
        count = *stored;
    }
    return readCounted(std::move(section), count);
}

ConfigStore::Read ConfigStore::readCounted(StoredSection section, int count)
{
    // Changed only where needed: the list is shared with the store's, and a change copies it.
    QList<Config>& configs = section.configs;
    if (configs.size() != count)
        configs.resize(count);
    for (int i = 0; i < count; ++i) {
        if (configs.at(i).name.isNull())
            configs[i].name = keys::defaultName;
        if (configs.at(i).cmdLine.isNull())
            configs[i].cmdLine = keys::defaultCmdLine;
    }
    return { {}, false, std::move(configs) };
}

StoreResult ConfigStore::refuse(const StoreResult& read)
{
    if (m_refused.isEmpty())
        m_refused = read.message
            + QCoreApplication::translate("ConfigStore",
                "\n\nThe list in this window is kept as it was, and this Tarvolin "
                "saves nothing from now on.");
    if (m_refusalTold)
        return { false, QString() };
    m_refusalTold = true;
    return { false, m_refused };
}

StoreResult ConfigStore::LoadConfigs(QList<Config>& configs)
{
    Read read = readStore();
    if (read.result) {
        m_seen = read.configs;
        configs = std::move(read.configs);
    }
    return read.result;
}

ReadAgain ConfigStore::readAgain(QList<Config>& configs)
{
    if (!m_refused.isEmpty() || !m_seen || !m_store.changed())
        return {};
    Read read = readStore();
    // Only a refused count stops the saves; a file that cannot be read now may be readable at
    // the save, which says why where it is not.
    if (!read.result)
        return { false, read.countRefused ? refuse(read.result).message : QString() };
    const QList<Config> base = std::exchange(*m_seen, read.configs);
    if (read.configs == base)
        return {}; // touched, or written again with the same configurations
    if (configs != base && !replayChange(base, configs, read.configs, kMaxConfigs)) {
        return { false,
            QCoreApplication::translate("ConfigStore",
                "Another program changed the configurations in %1 while this "
                "window's changes were not saved. The list in this window is kept "
                "as it is, and the next change saves all of it over what the file "
                "holds now.")
                .arg(m_store.location()) };
    }
    configs = std::move(read.configs);
    return { true, QString() };
}

StoreResult ConfigStore::SaveConfigs(QList<Config>& configs)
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
                    QCoreApplication::translate(
                        "ConfigStore", "The configurations could not be saved to %1: %2.")
                        .arg(m_store.location(), error) };
            m_seen = QList<Config>();
        }
        switch (m_store.write({ QString::number(configs.size()), 0, configs }, &error)) {
        case PlatformStore::Written::Yes:
            m_seen = configs;
            if (dropped) {
                // Saved, but not what the user did: say so rather than lose it without a word.
                return { true,
                    QCoreApplication::translate("ConfigStore",
                        "Another Tarvolin saved the configurations in %1 while this "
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
                QCoreApplication::translate("ConfigStore",
                    "The configurations could not be saved to %1: %2.\n\nThe list "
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
        const QList<Config> base = std::exchange(*m_seen, read.configs);
        if (read.configs != base) {
            merged = true;
            dropped |= !replayChange(base, configs, read.configs, kMaxConfigs);
            configs = std::move(read.configs);
        }
    }
    return { false,
        QCoreApplication::translate("ConfigStore",
            "The configurations could not be saved to %1: other programs kept "
            "changing it.\n\nThe list in this window is kept as it is, and every "
            "later change tries to save all of it again.")
            .arg(m_store.location()),
        merged };
}

} // namespace tarvolin
