#include "empty_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <vector>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarvolin::testing {

#ifdef Q_OS_WIN
namespace {

// Wine's own entry points for a Unix path and a Unix program; absent on Windows.
using UnixFileName = char* (*)(const wchar_t*);
using UnixSpawn = long (*)(char* const*, int);

// Under Wine, makes the files with the system's touch, in one start; Wine looks for each new
// name among the folder's files, case-blind, before it makes one itself, so that 20,000
// files take a minute and more there, and a second this way.
bool makeThroughUnix(
    UnixFileName unixFileName, UnixSpawn spawn, const QString& folder, const QStringList& names)
{
    const QString native = QDir::toNativeSeparators(folder);
    char* unixFolder = unixFileName(reinterpret_cast<const wchar_t*>(native.utf16()));
    if (!unixFolder)
        return false;
    QList<QByteArray> words { "/bin/sh", "-c", R"(cd -- "$1" && shift && exec touch -- "$@")", "sh",
        unixFolder };
    HeapFree(GetProcessHeap(), 0, unixFolder);
    for (const QString& name : names)
        words.append(name.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), 1) == 0;
}

} // namespace
#endif

bool makeEmptyFiles(const QString& folder, const QStringList& names)
{
#ifdef Q_OS_WIN
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const auto spawn = reinterpret_cast<UnixSpawn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    if (unixFileName && spawn)
        return makeThroughUnix(unixFileName, spawn, folder, names);
#endif
    const QDir dir(folder);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace tarvolin::testing
