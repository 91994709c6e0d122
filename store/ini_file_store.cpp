#include "store/ini_file_store.h"

#include "store/launcher_section.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvolin {

namespace {

namespace fs = std::filesystem;

const QByteArray kNoFile = QByteArrayLiteral("none");

QString tr(const char* text)
{
    return QCoreApplication::translate("IniFileStore", text);
}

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
            *error
                = folder ? tr("it is a folder") : QString::fromLocal8Bit(failed.message().c_str());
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

#ifdef Q_OS_UNIX
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why a save does not write its new file at path, where something it may not replace stands.
QString inTheWay(const struct stat& status, const QString& path)
{
    const QString where = QDir::toNativeSeparators(path);
    if (S_ISLNK(status.st_mode))
        return tr("a link stands where the save writes its new file, %1; it is left as it is")
            .arg(where);
    if (S_ISFIFO(status.st_mode))
        return tr("a FIFO stands where the save writes its new file, %1; it is left as it is")
            .arg(where);
    if (S_ISREG(status.st_mode))
        return tr("a file of another user stands where the save writes its new file, %1; it is "
                  "left as it is")
            .arg(where);
    return tr("a folder or special file stands where the save writes its new file, %1; it is "
              "left as it is")
        .arg(where);
}

// A new file at path, never one that is there: a link planted there is not followed and a FIFO
// does not block. A plain file of this user's that is there is what a crashed save left, and is
// replaced. mode, where given, is the file's from its creation on, before a byte is in it.
int createNew(const QString& path, std::optional<mode_t> mode, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // The umask may only take bits away from the store's mode; fchmod then gives it exactly.
    int fd = ::open(name.constData(), flags, mode ? *mode & 0777 : 0666);
    if (fd < 0 && errno == EEXIST) {
        struct stat there { };
        if (::lstat(name.constData(), &there) != 0) {
            *error = systemError();
            return -1;
        }
        if (!S_ISREG(there.st_mode) || there.st_uid != ::geteuid()) {
            *error = inTheWay(there, path);
            return -1;
        }
        if (::unlink(name.constData()) == 0)
            fd = ::open(name.constData(), flags, mode ? *mode & 0777 : 0666);
    }
    if (fd < 0) {
        *error = systemError();
        return -1;
    }
    if (mode && ::fchmod(fd, *mode) != 0) {
        *error = tr("its permissions cannot be kept (%1)").arg(systemError());
        ::close(fd);
        ::unlink(name.constData());
        return -1;
    }
    return fd;
}

// Writes bytes to a new file at path and makes them permanent; every step checked.
bool writeNew(
    const QString& path, std::optional<mode_t> mode, const QByteArray& bytes, QString* error)
{
    const int fd = createNew(path, mode, error);
    if (fd < 0)
        return false;
    auto fail = [&](const QString& why) {
        *error = why;
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return fail(wrote < 0 ? systemError() : tr("nothing was written"));
        done += wrote;
    }
    if (::fsync(fd) != 0)
        return fail(systemError());
    if (::close(fd) != 0) {
        *error = systemError();
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    return true;
}

// Whether this user may write path, by its permissions: root may write anything, so for root
// a file or folder with no write permission for anyone counts as read-only too.
bool mayWrite(const QString& path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::stat(name.constData(), &status) != 0)
        return true; // the save meets it and says why
    if (::access(name.constData(), folder ? W_OK | X_OK : W_OK) != 0)
        return false;
    return ::geteuid() != 0 || (status.st_mode & 0222) != 0;
}
#else
// Writes bytes to path, replacing what it held, and makes them permanent; every step checked.
bool writeNew(const QString& path, const QByteArray& bytes, QString* error)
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
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}
#endif

// The file a store at path is: path itself, or where the links it is lead, so that a link
// (a dotfile kept in a repository) stays a link and a dangling one gets its file. Nothing where
// the links go round or lead into a folder that does not exist, and why in error.
std::optional<QString> fileOf(const QString& path, QString* error)
{
    QString file = path;
    for (int links = 0; QFileInfo(file).isSymLink(); ++links) {
        if (links == 40) {
            *error = tr("the links from %1 lead round in a circle")
                         .arg(QDir::toNativeSeparators(path));
            return std::nullopt;
        }
        file = QFileInfo(file).symLinkTarget();
    }
    if (file != path && !QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        *error = tr("the link %1 leads to %2, whose folder does not exist")
                     .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(file));
        return std::nullopt;
    }
    return file;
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
    auto file = readWhole(m_path, &why);
    // Another program writing the file in place may have left half of it: where its size or
    // time moved while it was read, or it was emptied since it was last seen, it is read again
    // once that program has had a moment to finish.
    const bool moved = file && file->second != kNoFile
        && (!file->second.startsWith(statOf(m_path) + ' ')
            || (file->first.isEmpty() && !m_seen.isEmpty() && m_seen != kNoFile
                && !m_seen.startsWith("0 ")));
    if (moved) {
        QThread::msleep(50);
        file = readWhole(m_path, &why);
    }
    if (!file) {
        if (error)
            *error = tr("%1 cannot be read (%2)").arg(location(), why);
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

PlatformStore::Written IniFileStore::save(
    const std::function<std::optional<QByteArray>(const QByteArray&, const QByteArray&)>& make,
    QByteArray* wrote, QByteArray* before, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return Written::Failed;
    };
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(tr("the folder %1 cannot be created")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    QString why;
    const std::optional<QString> target = fileOf(m_path, &why);
    if (!target)
        return fail(why);
    const QString folder = QFileInfo(*target).absolutePath();
#ifdef Q_OS_UNIX
    // A file or folder the user has made read-only is not replaced, though its folder would let
    // the rename do it.
    if (!mayWrite(*target, false))
        return fail(tr("the file %1 is read-only and cannot be written")
                        .arg(QDir::toNativeSeparators(*target)));
    if (!mayWrite(folder, true))
        return fail(tr("the folder %1 cannot be written, so the file in it cannot be replaced")
                        .arg(QDir::toNativeSeparators(folder)));
#endif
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
                ? tr("process %1 (%2)").arg(pid).arg(application)
                : tr("another program");
            return fail(tr("%1 has kept the store locked (%2) for more than 10 "
                           "seconds")
                            .arg(owner, QDir::toNativeSeparators(lock.fileName())));
        }
    }
    const auto now = readWhole(m_path, &why);
    if (!now)
        return fail(tr("the file cannot be read (%1)").arg(why));
    if (before)
        *before = now->second;
    const std::optional<QByteArray> bytes = make(now->first, now->second);
    if (!bytes)
        return Written::Changed;
    // One name, under the lock: a file a crashed save left there is taken over.
    const QString temporary = *target + QStringLiteral(".saving");
#ifdef Q_OS_UNIX
    std::optional<mode_t> mode;
    struct stat status { };
    if (::stat(QFile::encodeName(*target).constData(), &status) == 0)
        mode = status.st_mode & 07777;
    if (!writeNew(temporary, mode, *bytes, &why))
        return fail(tr("the file cannot be written (%1)").arg(why));
#else
    if (!writeNew(temporary, *bytes, &why))
        return fail(tr("the file cannot be written (%1)").arg(why));
    if (QFileInfo::exists(*target)
        && !QFile::setPermissions(temporary, QFile::permissions(*target))) {
        QFile::remove(temporary);
        return fail(tr("the file cannot be written (its permissions cannot be kept)"));
    }
#endif
    // A program that does not take the lock (an editor, sed -i, a sync tool) may have written
    // meanwhile: its change is read and this one made again on it, so that only one that lands
    // in the instant before the rename is lost.
    const auto last = readWhole(m_path, nullptr);
    if (!last || last->second != now->second) {
        QFile::remove(temporary);
        return Written::Changed;
    }
    std::error_code renamed;
    fs::rename(temporary.toStdU16String(), target->toStdU16String(), renamed);
    if (renamed) {
        QFile::remove(temporary);
        return fail(tr("the file cannot be written (%1)")
                        .arg(QString::fromLocal8Bit(renamed.message().c_str())));
    }
    if (wrote)
        *wrote = *bytes;
    return Written::Yes;
}

PlatformStore::Written IniFileStore::write(const StoredSection& section, QString* error)
{
    QByteArray bytes;
    const Written written = save(
        [&](const QByteArray&, const QByteArray& seen) -> std::optional<QByteArray> {
            if (seen != m_seen)
                return std::nullopt;
            return m_file.bytes(section);
        },
        &bytes, nullptr, error);
    if (written == Written::Yes) {
        m_file.wrote(section);
        m_seen = seenOf(statOf(m_path), bytes);
    }
    return written;
}

bool IniFileStore::readState(QMap<QString, QString>& values)
{
    const auto file = readWhole(m_path, nullptr);
    if (!file)
        return false;
    values = launcherState(file->first);
    return true;
}

bool IniFileStore::writeState(const QMap<QString, QString>& values, QString* error)
{
    // Rounds, as a program that does not take the lock may write between the read and the rename.
    for (int round = 0; round < 3; ++round) {
        QByteArray bytes, before;
        bool refused = false;
        const Written written = save(
            [&](const QByteArray& now, const QByteArray&) -> std::optional<QByteArray> {
                // A store whose count is refused is left as it is, as the message about it says.
                StoreFile file;
                file.read(now);
                if (file.configs.count) {
                    const std::optional<qint16> count = keys::countValue(*file.configs.count);
                    if (!count || *count < 0) {
                        refused = true;
                        return std::nullopt;
                    }
                }
                return withLauncherState(now, values);
            },
            &bytes, &before, error);
        if (refused) {
            if (error)
                *error = tr("its count of configurations is no valid number, so nothing is "
                            "written to it");
            return false;
        }
        if (written == Written::Failed)
            return false;
        if (written == Written::Changed)
            continue;
        // The configurations are as they were: where the file was as this store last saw it,
        // it still is but for the state, else changed() says so still.
        if (before == m_seen) {
            m_file = StoreFile();
            m_file.read(bytes);
            m_seen = seenOf(statOf(m_path), bytes);
        }
        return true;
    }
    if (error)
        *error = tr("other programs kept changing the file");
    return false;
}

QString IniFileStore::location() const
{
    return QDir::toNativeSeparators(m_path);
}

} // namespace tarvolin
