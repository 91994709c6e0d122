#include "store/registry_store.h"

#include "app/windows_error.h"
#include "store/config_store.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
#include <windows.h>

namespace tarvolin {

namespace {

const QString kUserRoot = QStringLiteral("HKEY_CURRENT_USER\\");
// The fingerprint of a key that does not exist yet.
const QByteArray kNoKey = QByteArrayLiteral("none");

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

class Key {
public:
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The key's last-write time with its number and longest of values: a write by any program
// moves the time, and the other two catch a second write within the clock's resolution
// (about 16 ms on Windows) that adds a value or lengthens one.
QByteArray fingerprintOf(HKEY key)
{
    DWORD values = 0, longestName = 0, longestData = 0;
    FILETIME written {};
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
            &longestName, &longestData, nullptr, &written)
        != ERROR_SUCCESS)
        return QByteArrayLiteral("unreadable");
    return QByteArray::number(quint64(written.dwHighDateTime) << 32 | written.dwLowDateTime) + ' '
        + QByteArray::number(values) + ' ' + QByteArray::number(longestName) + ' '
        + QByteArray::number(longestData);
}

QByteArray fingerprintAt(const QString& subKey)
{
    Key key;
    const LSTATUS opened
        = RegOpenKeyExW(HKEY_CURRENT_USER, wide(subKey).c_str(), 0, KEY_QUERY_VALUE, key.out());
    if (opened == ERROR_FILE_NOT_FOUND)
        return kNoKey;
    if (opened != ERROR_SUCCESS)
        return QByteArrayLiteral("unreadable");
    return fingerprintOf(key.get());
}

// A value's data as the text it holds; nullopt where it holds none, with the type in why.
std::optional<QString> textOf(DWORD type, const std::vector<BYTE>& data, DWORD size, QString* why)
{
    const auto* chars = reinterpret_cast<const wchar_t*>(data.data());
    qsizetype length = qsizetype(size / sizeof(wchar_t));
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: // as written: a command line's %VARIABLE% is the emulator's business
        // The terminating null is the API's, not the text's; a value stored without one is
        // whole as it stands.
        if (length > 0 && chars[length - 1] == L'\0')
            --length;
        return QString::fromWCharArray(chars, length);
    case REG_MULTI_SZ: {
        // A value edited by hand into a multi-string: its lines, as one text.
        QStringList lines = QString::fromWCharArray(chars, length).split(QChar(0));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1String(", "));
    }
    case REG_DWORD:
        if (size == sizeof(DWORD))
            return QString::number(*reinterpret_cast<const DWORD*>(data.data()));
        break;
    case REG_QWORD:
        if (size == sizeof(quint64))
            return QString::number(*reinterpret_cast<const quint64*>(data.data()));
        break;
    default:
        break;
    }
    if (why)
        *why = type == REG_BINARY
            ? QStringLiteral("binary data (REG_BINARY)")
            : QStringLiteral("no text (type %1, %2 bytes)").arg(type).arg(size);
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
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    Key key;
    const LSTATUS opened
        = RegOpenKeyExW(HKEY_CURRENT_USER, wide(m_subKey).c_str(), 0, KEY_READ, key.out());
    if (opened == ERROR_FILE_NOT_FOUND) {
        // Nothing stored yet: the first save creates the key.
        section = {};
        m_seen = kNoKey;
        return true;
    }
    if (opened != ERROR_SUCCESS)
        return fail(QStringLiteral("the registry key %1 cannot be opened (%2)")
                        .arg(location(), windowsErrorText(opened)));

    // Taken first: a save that lands while the key is read shows as a change afterwards.
    const QByteArray seen = fingerprintOf(key.get());
    StoredSection read;
    DWORD longestName = 0, longestData = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            &longestName, &longestData, nullptr, nullptr)
        != ERROR_SUCCESS)
        longestName = longestData = 0;
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(longestData + sizeof(wchar_t));
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = DWORD(name.size());
        DWORD size = DWORD(data.size());
        DWORD type = 0;
        const LSTATUS got = RegEnumValueW(
            key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (got == ERROR_NO_MORE_ITEMS)
            break;
        if (got == ERROR_MORE_DATA) {
            // Another program lengthened a value meanwhile: ask again with room for it.
            name.resize(name.size() * 2);
            data.resize(data.size() * 2);
            --index;
            continue;
        }
        if (got != ERROR_SUCCESS)
            return fail(QStringLiteral("the registry key %1 cannot be read (%2)")
                            .arg(location(), windowsErrorText(got)));
        const QString valueName = QString::fromWCharArray(name.data(), int(nameLength));
        const bool isCount = valueName == keys::count;
        const std::optional<std::pair<int, char16_t>> at = keys::indexOf(valueName);
        if (!isCount && !at)
            continue; // another program's value: none of ours
        QString why;
        const std::optional<QString> text = textOf(type, data, size, &why);
        if (!text)
            return fail(QStringLiteral("the value \"%1\" in the registry key %2 holds %3, not a "
                                       "text; make it a string value (REG_SZ)")
                            .arg(valueName, location(), why));
        if (isCount) {
            read.count = *text;
            continue;
        }
        auto put = [&](auto& texts) {
            if (texts.size() <= at->first)
                texts.resize(at->first + 1);
            texts[at->first] = text->isNull() ? QString(QLatin1String("")) : *text;
        };
        if (at->second == u'n')
            put(read.names);
        else
            put(read.cmdLines);
    }
    section = std::move(read);
    m_seen = seen;
    return true;
}

bool RegistryStore::changed()
{
    return fingerprintAt(m_subKey) != m_seen;
}

PlatformStore::Written RegistryStore::write(const StoredSection& section, QString* error)
{
    auto fail = [&](const QString& what, LSTATUS status) {
        if (error)
            *error = QStringLiteral("%1 (%2)").arg(what, windowsErrorText(status));
        return Written::Failed;
    };
    // Two launchers of ours never write at once, so neither writes over what the other saved
    // between its look and its write. Local\: the user's session, as the key is the user's.
    const std::wstring mutexName = L"Local\\Tarvolin store " + wide(m_subKey).substr(0, 200);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (mutex) {
        const DWORD waited = WaitForSingleObject(mutex, 10000);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            CloseHandle(mutex);
            if (error)
                *error = QStringLiteral("another launcher has kept the registry key %1 for more "
                                        "than 10 seconds")
                             .arg(location());
            return Written::Failed;
        }
    }
    struct Release {
        HANDLE mutex;
        ~Release()
        {
            if (mutex) {
                ReleaseMutex(mutex);
                CloseHandle(mutex);
            }
        }
    } release { mutex };

    if (changed())
        return Written::Changed;
    Key key;
    const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, wide(m_subKey).c_str(), 0, nullptr,
        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, key.out(), nullptr);
    if (created != ERROR_SUCCESS)
        return fail(
            QStringLiteral("the registry key %1 cannot be created").arg(location()), created);
    auto set = [&](const QString& name, const QString& text) {
        const std::wstring value = wide(text);
        return RegSetValueExW(key.get(), wide(name).c_str(), 0, REG_SZ,
            reinterpret_cast<const BYTE*>(value.c_str()),
            DWORD((value.size() + 1) * sizeof(wchar_t)));
    };
    const LSTATUS counted = set(keys::count, section.count.value_or(QStringLiteral("0")));
    if (counted != ERROR_SUCCESS)
        return fail(QStringLiteral("the value \"%1\" in the registry key %2 cannot be written")
                        .arg(keys::count, location()),
            counted);
    for (qsizetype i = 0; i < section.names.size(); ++i) {
        for (const auto& [name, text] : { std::pair { keys::name(int(i)), section.names.at(i) },
                 std::pair { keys::cmdLine(int(i)), section.cmdLines.at(i) } }) {
            const LSTATUS written = set(name, text);
            if (written != ERROR_SUCCESS)
                return fail(QStringLiteral("the value \"%1\" in the registry key %2 cannot be "
                                           "written")
                                .arg(name, location()),
                    written);
        }
    }
    // On disk before the save is reported done, as a file save is.
    const LSTATUS flushed = RegFlushKey(key.get());
    if (flushed != ERROR_SUCCESS)
        return fail(QStringLiteral("the registry key %1 cannot be saved").arg(location()), flushed);
    m_seen = fingerprintOf(key.get());
    return Written::Yes;
}

QString RegistryStore::location() const
{
    return kUserRoot + m_subKey;
}

QString RegistryStore::describeKey(const QString& section, const QString& key, int line) const
{
    Q_UNUSED(section); // the key's path ends in it
    Q_UNUSED(line);
    return QStringLiteral("the value \"%1\" in the registry key %2").arg(key, location());
}

} // namespace tarvolin
