// The launcher's own values in the registry: the key "launcher" beside the configurations' key,
// each value a REG_SZ text. Kept apart from the configurations' code, as nothing in them
// depends on it.

#include "store/registry_store.h"
#include "store/windows_error.h"

#include <QCoreApplication>
#include <vector>
#include <windows.h>

namespace tarvolin {

namespace {

// "…\Tarvolin\launcher" beside "…\Tarvolin\configs".
std::wstring stateKey(const QString& configsKey)
{
    // Only the last part of the path is swapped: "Software\A\configs" gives "Software\A\launcher".
    // Without a backslash lastIndexOf is -1, left(0) is empty, and the key is plain "launcher".
    return (configsKey.left(configsKey.lastIndexOf(u'\\') + 1) + QStringLiteral("launcher"))
        .toStdWString();
}

} // namespace

bool RegistryStore::readState(QMap<QString, QString>& values)
{
    // Cleared before the key is opened, so that a failed open leaves no entries of the caller's
    // behind.
    values.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, stateKey(m_subKey).c_str(), 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(4096);
    for (DWORD index = 0;;) {
        // Both lengths go in as the buffers' room and come back as what was found, so they are set
        // anew for each call.
        DWORD nameLength = DWORD(name.size());
        DWORD size = DWORD(data.size());
        DWORD type = 0;
        const LSTATUS got = RegEnumValueW(
            key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        // size now holds the bytes needed; index stays, so the same value is read again into the
        // larger buffer.
        if (got == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        if (got != ERROR_SUCCESS)
            break;
        // Moved on before the type is checked, or a value passed over would be read again without
        // end.
        ++index;
        // Only texts: anything else in the key is no value of ours, and is passed over.
        if (type != REG_SZ)
            continue;
        const auto* chars = reinterpret_cast<const QChar*>(data.data());
        // size counts bytes: "ab" stored with its null is 6 bytes, 3 characters, and 2 once the
        // null is dropped.
        qsizetype length = size / sizeof(QChar);
        if (length > 0 && chars[length - 1].isNull())
            --length;
        values.insert(QString::fromWCharArray(name.data(), nameLength), QString(chars, length));
    }
    RegCloseKey(key);
    return true;
}

bool RegistryStore::writeState(const QMap<QString, QString>& values, QString* error)
{
    const QString where
        = QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromStdWString(stateKey(m_subKey));
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, stateKey(m_subKey).c_str(), 0, nullptr,
        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        if (error)
            *error = QCoreApplication::translate(
                "RegistryStore", "the registry key %1 cannot be created (%2)")
                         .arg(where, windowsErrorText(status));
        return false;
    }
    QMap<QString, QString> kept;
    // The names are gathered before the first is deleted, as deleting during an enumeration shifts
    // its indexes. Values of other types are not in kept and so stay. If the read fails, kept is
    // empty and nothing is deleted.
    readState(kept);
    for (auto it = kept.cbegin(); it != kept.cend() && status == ERROR_SUCCESS; ++it) {
        if (!values.contains(it.key()))
            status = RegDeleteValueW(key, it.key().toStdWString().c_str());
    }
    // status runs through both loops: the first failure ends them, skips the flush and is the one
    // reported.
    for (auto it = values.cbegin(); it != values.cend() && status == ERROR_SUCCESS; ++it) {
        const std::wstring text = it.value().toStdWString();
        status = RegSetValueExW(key, it.key().toStdWString().c_str(), 0, REG_SZ,
            reinterpret_cast<const BYTE*>(text.c_str()),
            DWORD((text.size() + 1) * sizeof(wchar_t)));
    }
    if (status == ERROR_SUCCESS)
        status = RegFlushKey(key);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS && error)
        *error = QCoreApplication::translate(
            "RegistryStore", "the registry key %1 cannot be written (%2)")
                     .arg(where, windowsErrorText(status));
    return status == ERROR_SUCCESS;
}

} // namespace tarvolin
