#include "store/ini_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace tarvolin {

namespace {

namespace fs = std::filesystem;

const QByteArray kNoFile = QByteArrayLiteral("none");

// The file's size and modification time, which a save or an edit nearly always changes; an
// edit that leaves them as they were shows in the hash of the bytes, which follows. kNoFile
// where there is no file; on another failure empty, and why in error.
QByteArray statOf(const QString& path, QString* error = nullptr)
{
    const fs::path file(path.toStdU16String());
    std::error_code failed;
    const bool folder = fs::is_directory(file, failed);
    if (failed == std::errc::no_such_file_or_directory)
        return kNoFile;
    uintmax_t size = 0;
    fs::file_time_type modified;
    if (!failed && !folder) {
        size = fs::file_size(file, failed);
        if (!failed)
            modified = fs::last_write_time(file, failed);
    }
    if (failed || folder) {
        if (error)
            *error = folder ? QStringLiteral("it is a folder")
                            : QString::fromLocal8Bit(failed.message().c_str());
        return {};
    }
    return QByteArray::number(qulonglong(size)) + ' '
        + QByteArray::number(qlonglong(modified.time_since_epoch().count()));
}

// What changed() compares of a file with bytes: its stat and a hash of the bytes. A cheap hash
// suffices, as it is only compared with the one of what this program read or wrote.
QByteArray seenOf(const QByteArray& stat, QByteArrayView bytes)
{
    return stat == kNoFile ? kNoFile : stat + ' ' + QByteArray::number(qHash(bytes, 1));
}

// The file's bytes and what changed() compares of them, the stat taken first, so that a save
// that lands while the file is read shows as a change afterwards; nothing where the file
// cannot be read, and why in error.
std::optional<std::pair<QByteArray, QByteArray>> readWhole(const QString& path, QString* error)
{
    const QByteArray stat = statOf(path, error);
    if (stat == kNoFile)
        return std::pair(QByteArray(), kNoFile);
    if (stat.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return std::pair(bytes, seenOf(stat, bytes));
    }
    if (error)
        *error = file.errorString();
    return std::nullopt;
}

// Writes bytes to path, replacing what it held, and makes them permanent; every step checked.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    auto fail = [&](const QString& why) {
        *error = why;
        file.close();
        file.remove();
        return false;
    };
    // Unbuffered, so that a full disk shows at the write that meets it: the write after a short
    // one gives the reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(file.errorString());
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0)
            return fail(file.errorString());
        done += wrote;
    }
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}

} // namespace

IniFileStore::IniFileStore(const QString& path)
    : m_path(path)
{
}

QString IniFileStore::userPath(const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + application + QLatin1Char('/') + application + QStringLiteral(".conf");
}

bool IniFileStore::read(StoredSection& section, QString* error)
{
    QString why;
    const auto file = readWhole(m_path, &why);
    if (!file) {
        if (error)
            *error = QStringLiteral("%1 cannot be read (%2)").arg(location(), why);
        return false;
    }
    m_file = StoreFile();
    m_file.read(file->first);
    m_seen = file->second;
    section = m_file.configs;
    return true;
}

bool IniFileStore::changed()
{
    const auto file = readWhole(m_path, nullptr);
    return !file || file->second != m_seen;
}

PlatformStore::Written IniFileStore::write(const StoredSection& section, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return Written::Failed;
    };
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("the folder %1 cannot be created")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    // The lock QSettings takes, so that two launchers (or QSettings) never write at once; where
    // it cannot even be created, the write below fails with the real reason. A lock of a process
    // that has ended is taken at once; one left empty by a crash between its creation and its
    // filling (which follow each other at once) is taken after a moment.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    bool locked = lock.tryLock(100);
    if (!locked && lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        if (!lock.getLockInfo(&pid, &host, &application) && lock.removeStaleLockFile())
            locked = lock.tryLock(100);
        else
            locked = lock.tryLock(10000);
        if (!locked && lock.error() == QLockFile::LockFailedError) {
            const QString owner = lock.getLockInfo(&pid, &host, &application)
                ? QStringLiteral("process %1 (%2)").arg(pid).arg(application)
                : QStringLiteral("another program");
            return fail(QStringLiteral("%1 has kept the store locked (%2) for more than 10 "
                                       "seconds")
                            .arg(owner, QDir::toNativeSeparators(lock.fileName())));
        }
    }
    if (changed())
        return Written::Changed;
    const QByteArray bytes = m_file.bytes(section);
    // A store that is a link to a file elsewhere (a dotfile kept in a repository) stays a link:
    // the file it leads to is replaced.
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty()
        ? info.canonicalFilePath()
        : m_path;
    // One name, under the lock: a file a crashed save left there is taken over and renamed.
    const QString temporary = target + QStringLiteral(".saving");
    QString why;
    if (!writeWhole(temporary, bytes, &why))
        return fail(QStringLiteral("the file cannot be written (%1)").arg(why));
    if (QFileInfo::exists(target)
        && !QFile::setPermissions(temporary, QFile::permissions(target))) {
        QFile::remove(temporary);
        return fail(QStringLiteral("the file cannot be written (its permissions cannot be kept)"));
    }
    std::error_code renamed;
    fs::rename(temporary.toStdU16String(), target.toStdU16String(), renamed);
    if (renamed) {
        QFile::remove(temporary);
        return fail(QStringLiteral("the file cannot be written (%1)")
                        .arg(QString::fromLocal8Bit(renamed.message().c_str())));
    }
    m_file.wrote(section);
    m_seen = seenOf(statOf(m_path), bytes);
    return Written::Yes;
}

QString IniFileStore::location() const
{
    return QDir::toNativeSeparators(m_path);
}

} // namespace tarvolin
