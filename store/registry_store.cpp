#include "store/registry_store.h"

#include "store/config_store.h"
#include "store/windows_error.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>
#include <windows.h>

namespace tarvolin {

namespace {

// An open key, closed when it goes.
struct Key {
    HKEY handle = nullptr;
    ~Key()
    {
        if (handle)
            RegCloseKey(handle);
    }
};

// The key's last-write time with its number and longest of values: a write by any program
// moves the time, and the other two catch a second write within the clock's resolution
// (about 16 ms on Windows) that adds a value or lengthens one.
QByteArray fingerprint(const QString& subKey)
{
    Key key;
    const LSTATUS opened = RegOpenKeyExW(
        HKEY_CURRENT_USER, subKey.toStdWString().c_str(), 0, KEY_QUERY_VALUE, &key.handle);
    if (opened == ERROR_FILE_NOT_FOUND)
        return QByteArrayLiteral("none");
    DWORD values = 0, longestName = 0, longestData = 0;
    FILETIME written {};
    if (opened != ERROR_SUCCESS
        || RegQueryInfoKeyW(key.handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               &values, &longestName, &longestData, nullptr, &written)
            != ERROR_SUCCESS)
        return QByteArrayLiteral("unreadable");
    return QByteArray::number(quint64(written.dwHighDateTime) << 32 | written.dwLowDateTime) + ' '
        + QByteArray::number(values) + ' ' + QByteArray::number(longestName) + ' '
        + QByteArray::number(longestData);
}

// The registry's name of a value's type, as regedit shows it.
QString typeName(DWORD type)
{
    static constexpr const char* kNames[] = { "REG_NONE", "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY",
        "REG_DWORD", "REG_DWORD_BIG_ENDIAN", "REG_LINK", "REG_MULTI_SZ", "REG_RESOURCE_LIST",
        "REG_FULL_RESOURCE_DESCRIPTOR", "REG_RESOURCE_REQUIREMENTS_LIST", "REG_QWORD" };
    if (type < std::size(kNames))
        return QString::fromLatin1(kNames[type]);
    return QCoreApplication::translate("RegistryStore", "type %1").arg(type);
}

// A value's data as the text it holds; nothing, and in why what it holds, for any other type
// than the strings a program stores and a number a user typed in as a DWORD.
std::optional<QString> textOf(DWORD type, const std::vector<BYTE>& data, DWORD size, QString& why)
{
    if (type == REG_SZ || type == REG_EXPAND_SZ) { // a command line's %VARIABLE% stays as written
        const auto* chars = reinterpret_cast<const QChar*>(data.data());
        qsizetype length = size / sizeof(QChar);
        // The terminating null is the API's, not the text's; a value stored without one is
        // whole as it stands.
        if (length > 0 && chars[length - 1].isNull())
            --length;
        return QString(chars, length); // never a null text, which would be a missing value
    }
    if (type == REG_DWORD && size == sizeof(DWORD))
        return QString::number(qFromLittleEndian<quint32>(data.data()));
    why = size == 1
        ? QCoreApplication::translate("RegistryStore", "%1 data (1 byte)").arg(typeName(type))
        : QCoreApplication::translate("RegistryStore", "%1 data (%2 bytes)")
              .arg(typeName(type))
              .arg(size);
    return std::nullopt;
}

} // namespace

RegistryStore::RegistryStore(const QString& subKey)
    : m_subKey(subKey)
{
}

QString RegistryStore::userKey(const QString& application)
{
    return QStringLiteral("Software\\VB and VBA Program Settings\\") + application
        + QLatin1Char('\\') + keys::section;
}

bool RegistryStore::read(StoredSection& section, QString* error)
{
    // Taken first: a save that lands while the key is read shows as a change afterwards.
    const QByteArray seen = fingerprint(m_subKey);
    Key key;
    const LSTATUS opened = RegOpenKeyExW(
        HKEY_CURRENT_USER, m_subKey.toStdWString().c_str(), 0, KEY_READ, &key.handle);
    if (opened == ERROR_FILE_NOT_FOUND) {
        // Nothing stored yet: the first save creates the key.
        section = {};
        m_seen = seen;
        return true;
    }
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    DWORD longestData = 0;
    const LSTATUS sized = opened == ERROR_SUCCESS
        ? RegQueryInfoKeyW(key.handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, &longestData, nullptr, nullptr)
        : opened;
    if (sized != ERROR_SUCCESS)
        return fail(
            QCoreApplication::translate("RegistryStore", "the registry key %1 cannot be read (%2)")
                .arg(location(), windowsErrorText(sized)));

    StoredSection read;
    QHash<QString, QString> kept;
    // A value that holds no text matters only where it is read: the count always, a
    // configuration's below the count. Which those are is known once the count is.
    struct Unreadable {
        QString name;
        int index = -1; // the count's: -1
        QString why;
    };
    std::vector<Unreadable> unreadable;
    std::vector<wchar_t> name(16384); // the longest value name the registry holds, and a null
    // Never empty: given no buffer, the API tells the size alone.
    std::vector<BYTE> data(longestData + 1);
    for (DWORD index = 0;;) {
        DWORD nameLength = DWORD(name.size());
        DWORD size = DWORD(data.size());
        DWORD type = 0;
        const LSTATUS got = RegEnumValueW(
            key.handle, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (got == ERROR_NO_MORE_ITEMS)
            break;
        if (got == ERROR_MORE_DATA) {
            // Another program lengthened the value meanwhile; size is what it needs now.
            data.resize(size);
            continue;
        }
        if (got != ERROR_SUCCESS)
            return fail(QCoreApplication::translate(
                "RegistryStore", "the registry key %1 cannot be read (%2)")
                            .arg(location(), windowsErrorText(got)));
        ++index;
        const QString valueName = QString::fromWCharArray(name.data(), nameLength);
        const bool isCount = valueName == keys::count;
        const std::optional<std::pair<int, char16_t>> at = keys::indexOf(valueName);
        if (!isCount && !at)
            continue; // another program's value: none of ours
        QString why;
        const std::optional<QString> text = textOf(type, data, size, why);
        if (!text) {
            unreadable.push_back({ valueName, isCount ? -1 : at->first, why });
            continue;
        }
        if (type != REG_SZ)
            kept.insert(valueName, *text);
        if (isCount) {
            read.count = *text;
            continue;
        }
        read.put(at->first, at->second, *text);
    }
    // The configurations read are those below the count; a count that is no number is refused
    // by itself, and without one they are those from index 0 on to the first gap.
    int readBelow = 0;
    if (read.count) {
        const std::optional<qint16> count = keys::countValue(*read.count);
        readBelow = count && *count >= 0 ? *count : 0;
    } else {
        auto stored = [&](int index) {
            if (index < read.configs.size()
                && !(read.configs.at(index).name.isNull()
                    && read.configs.at(index).cmdLine.isNull()))
                return true;
            return std::any_of(unreadable.cbegin(), unreadable.cend(),
                [index](const Unreadable& value) { return value.index == index; });
        };
        while (readBelow < kMaxConfigs && stored(readBelow))
            ++readBelow;
    }
    for (const Unreadable& value : unreadable) {
        if (value.index >= readBelow)
            continue;
        return fail(QCoreApplication::translate("RegistryStore",
            "the value \"%1\" in the registry key %2 holds %3, not a text; make it a string "
            "value (REG_SZ)")
                        .arg(value.name, location(), value.why));
    }
    section = std::move(read);
    m_kept = std::move(kept);
    m_seen = seen;
    return true;
}

bool RegistryStore::changed()
{
    return fingerprint(m_subKey) != m_seen;
}

PlatformStore::Written RegistryStore::write(const StoredSection& section, QString* error)
{
    auto fail = [&](const QString& what, DWORD status) {
        if (error)
            *error = QStringLiteral("%1 (%2)").arg(what, windowsErrorText(status));
        return Written::Failed;
    };
    // Two launchers of ours never write at once, so neither writes over what the other saved
    // between its look and its write. Local\: the user's session, as the key is the user's; the
    // key's own backslashes would name folders of the system's object names, which do not exist.
    const QString mutexName
        = QStringLiteral("Local\\Tarvolin store ") + QString(m_subKey).replace(u'\\', u'/');
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.toStdWString().c_str());
    if (!mutex) {
        const DWORD why = GetLastError();
        return fail(QCoreApplication::translate(
                        "RegistryStore", "the registry key %1 cannot be locked for writing")
                        .arg(location()),
            why);
    }
    const auto close = qScopeGuard([&] { CloseHandle(mutex); });
    const DWORD waited = WaitForSingleObject(mutex, 10000);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        if (error)
            *error = QCoreApplication::translate("RegistryStore",
                "another launcher has kept the registry key %1 for more "
                "than 10 seconds")
                         .arg(location());
        return Written::Failed;
    }
    const auto release = qScopeGuard([&] { ReleaseMutex(mutex); });

    if (changed())
        return Written::Changed;
    Key key;
    const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, m_subKey.toStdWString().c_str(), 0,
        nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &key.handle,
        nullptr);
    if (created != ERROR_SUCCESS)
        return fail(
            QCoreApplication::translate("RegistryStore", "the registry key %1 cannot be created")
                .arg(location()),
            created);
    auto set = [&](const QString& name, const QString& text) {
        // A number or an expandable string that a save leaves as it was keeps its type.
        if (const auto kept = m_kept.constFind(name); kept != m_kept.cend() && *kept == text)
            return true;
        m_kept.remove(name);
        const std::wstring value = text.toStdWString();
        const LSTATUS status = RegSetValueExW(key.handle, name.toStdWString().c_str(), 0, REG_SZ,
            reinterpret_cast<const BYTE*>(value.c_str()),
            DWORD((value.size() + 1) * sizeof(wchar_t)));
        if (status != ERROR_SUCCESS)
            fail(QCoreApplication::translate(
                     "RegistryStore", "the value \"%1\" in the registry key %2 cannot be written")
                     .arg(name, location()),
                status);
        return status == ERROR_SUCCESS;
    };
    if (!set(keys::count, section.count.value_or(QStringLiteral("0"))))
        return Written::Failed;
    for (qsizetype i = 0; i < section.configs.size(); ++i) {
        if (!set(keys::name(int(i)), section.configs.at(i).name)
            || !set(keys::cmdLine(int(i)), section.configs.at(i).cmdLine))
            return Written::Failed;
    }
    // On disk before the save is reported done, as a file save is.
    const LSTATUS flushed = RegFlushKey(key.handle);
    if (flushed != ERROR_SUCCESS)
        return fail(
            QCoreApplication::translate("RegistryStore", "the registry key %1 cannot be saved")
                .arg(location()),
            flushed);
    m_seen = fingerprint(m_subKey);
    return Written::Yes;
}

QString RegistryStore::location() const
{
    return QStringLiteral("HKEY_CURRENT_USER\\") + m_subKey;
}

// The key's path ends in the section, and the registry has no lines.
QString RegistryStore::describeKey(const QString&, const QString& key, int) const
{
    return QCoreApplication::translate("RegistryStore", "the value \"%1\" in the registry key %2")
        .arg(key, location());
}

} // namespace tarvolin
