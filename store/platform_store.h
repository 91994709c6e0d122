#pragma once

#include "store/store_file.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>

namespace tarvolin {

// The names of the store's keys and values, on which the stored data depends exactly.
namespace keys {
inline const QString application = QStringLiteral("Tarvolin");
inline const QString section = QStringLiteral("configs");
inline const QString count = QStringLiteral("Anzahl");
inline const QString defaultName = QStringLiteral("unnamed");
inline const QString defaultCmdLine = QStringLiteral("uae.exe");
// The index in decimal digits with a place for its sign (" 0", " 12", "-1"), then the letter.
inline QString indexed(int index, char letter)
{
    return (index < 0 ? QString() : QStringLiteral(" ")) + QString::number(index)
        + QLatin1Char(letter);
}
// " 0n", " 12n".
inline QString name(int index)
{
    return indexed(index, 'n');
}
// " 0c", " 12c".
inline QString cmdLine(int index)
{
    return indexed(index, 'c');
}
// The index and letter of a key as name and cmdLine write it (" 12n"), below kMaxConfigs.
inline std::optional<std::pair<int, char16_t>> indexOf(QStringView key)
{
    if (key.size() < 3 || key.size() > 7 || !key.startsWith(u' ')
        || (key.size() > 3 && key[1] == u'0'))
        return std::nullopt;
    const char16_t letter = key.back().unicode();
    int index = 0;
    for (const QChar digit : key.sliced(1).chopped(1)) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        index = index * 10 + (digit.unicode() - u'0');
    }
    if ((letter != u'n' && letter != u'c') || index >= kMaxConfigs)
        return std::nullopt;
    return std::pair { index, letter };
}
// The count's value as a number: decimal ASCII digits in the 16-bit signed range, with a sign
// and blanks around them or not; nothing for anything else.
std::optional<qint16> countValue(const QString& text);
} // namespace keys

// Where the platform keeps the section "configs": an INI file on Linux and other Unix systems,
// the registry on Windows.
class PlatformStore {
public:
    virtual ~PlatformStore() = default;

    // What the store holds now. On failure gives false and, in error, why.
    virtual bool read(StoredSection& section, QString* error) = 0;
    // Whether the store may hold something other than what this program last read or wrote
    // there: another launcher saved meanwhile.
    virtual bool changed() = 0;

    enum class Written { Yes, Changed, Failed };
    // Writes the count and, for each index below it, the name and the command line, and makes
    // them permanent; every other key stays as it is. Changed: the store changed since it was
    // last read, and nothing was written. Failed: why is in error.
    virtual Written write(const StoredSection& section, QString* error) = 0;
    // The launcher's own values kept beside the configurations (the configuration started last,
    // the windows' places), texts by their names. They are never a reason to refuse or lose a
    // configuration: a store that cannot read them gives false and no values, a value that
    // makes no sense is the caller's to ignore, and writing them leaves every configuration
    // and every other line as it stands. A store that keeps none gives false.
    virtual bool readState(QMap<QString, QString>& values)
    {
        values.clear();
        return false;
    }
    // Replaces the values kept with values, and makes them permanent; false, and why in error,
    // where they cannot be written.
    virtual bool writeState(const QMap<QString, QString>& values, QString* error)
    {
        Q_UNUSED(values);
        if (error)
            *error = QCoreApplication::translate(
                "PlatformStore", "this store keeps no launcher values");
        return false;
    }
    // Where the store lives, for messages: a file path or a registry key.
    virtual QString location() const = 0;
    // Where a key of the section stands, for messages, in the store's own words; line is the
    // key's line in a file, 0 where the store has no lines.
    virtual QString describeKey(const QString& section, const QString& key, int line) const
    {
        const QString where = line > 0
            ? QCoreApplication::translate("PlatformStore", "on line %1 of %2")
                  .arg(line)
                  .arg(location())
            : location();
        return QCoreApplication::translate("PlatformStore", "the key \"%1\" in section [%2] %3")
            .arg(key, section, where);
    }
};

} // namespace tarvolin
