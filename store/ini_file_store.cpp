#include "store/ini_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDateTime>
#include <filesystem>
#include <system_error>
#endif

namespace tarvolin {

namespace {

const QByteArray kNoFile = QByteArrayLiteral("none");

// The file's identity, size and times: a save renames a new file over the old one, and an edit
// in place changes the change time even where it sets the modification time back. kNoFile
// where there is none; on another failure empty, and why in error.
QByteArray statOf(const QString& path, QString* error = nullptr)
{
#ifdef Q_OS_UNIX
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return kNoFile;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("it is a folder");
        return {};
    }
    return QByteArray::number(qulonglong(st.st_dev)) + ' '
        + QByteArray::number(qulonglong(st.st_ino)) + ' '
        + QByteArray::number(qlonglong(st.st_size)) + ' '
        + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ' '
        + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
#else
    const QFileInfo info(path);
    if (!info.exists())
        return kNoFile;
    if (info.isDir()) {
        if (error)
            *error = QStringLiteral("it is a folder");
        return {};
    }
    return QByteArray::number(info.size()) + ' '
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' '
        + QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
#endif
}

// The whole file, closed again before this returns.
bool readWhole(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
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
    // Unbuffered, so that a full disk shows at the write that meets it, with its reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(file.errorString());
#ifdef Q_OS_UNIX
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote
            = ::write(file.handle(), bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return fail(QString::fromLocal8Bit(std::strerror(wrote < 0 ? errno : ENOSPC)));
        done += wrote;
    }
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#else
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}

// Renames from over to in one step, replacing what to held.
bool renameOver(const QString& from, const QString& to, QString* error)
{
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#else
    std::error_code failed;
    std::filesystem::rename(from.toStdWString(), to.toStdWString(), failed);
    if (failed)
        *error = QString::fromStdString(failed.message());
    return !failed;
#endif
}

// Of the file's bytes, for an edit in place that left its size and times as they were; a
// cheap hash suffices, as the bytes are compared with what this program read or wrote. Taken a
// block at a time, so that changed() reads the file through a buffer that stays in the cache.
constexpr qsizetype kHashBlock = 1 << 20;

size_t hashOf(QByteArrayView bytes)
{
    size_t hash = 0;
    for (qsizetype at = 0; at < bytes.size(); at += kHashBlock) {
        const QByteArrayView block = bytes.sliced(at, std::min(kHashBlock, bytes.size() - at));
        hash = hash * 31
            + std::hash<std::string_view>()(std::string_view(block.data(), size_t(block.size())));
    }
    return hash;
}

// The same of the file as it is now; nothing where it cannot be read.
std::optional<size_t> hashOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    QByteArray block(kHashBlock, Qt::Uninitialized);
    size_t hash = 0;
    for (qsizetype filled = kHashBlock; filled == kHashBlock;) {
        for (filled = 0; filled < kHashBlock;) {
            const qint64 got = file.read(block.data() + filled, kHashBlock - filled);
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            filled += got;
        }
        if (filled > 0)
            hash = hash * 31 + hashOf(block.first(filled));
    }
    return hash;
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
    // Taken first: a save that lands while the file is read shows as a change afterwards.
    QString why;
    const QByteArray stat = statOf(m_path, &why);
    QByteArray bytes;
    if (stat.isEmpty() || (stat != kNoFile && !readWhole(m_path, bytes, &why))) {
        if (error)
            *error = QStringLiteral("%1 cannot be read (%2)").arg(location(), why);
        return false;
    }
    m_file = StoreFile::read(bytes);
    m_seenStat = stat;
    m_seenHash = hashOf(bytes);
    section = m_file.configs;
    return true;
}

bool IniFileStore::changed()
{
    const QByteArray stat = statOf(m_path);
    if (stat != m_seenStat)
        return true;
    if (stat == kNoFile)
        return false;
    // The same size and times: an edit in place within their granularity, or with the times
    // set back, shows only in the bytes.
    return hashOfFile(m_path) != m_seenHash;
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
    if (!renameOver(temporary, target, &why)) {
        QFile::remove(temporary);
        return fail(QStringLiteral("the file cannot be written (%1)").arg(why));
    }
    m_file.wrote(section);
    m_seenStat = statOf(m_path);
    m_seenHash = hashOf(bytes);
    return Written::Yes;
}

QString IniFileStore::location() const
{
    return QDir::toNativeSeparators(m_path);
}

} // namespace tarvolin
