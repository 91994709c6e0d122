#include "store/ini_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#ifndef Q_OS_UNIX
#include <QDateTime>
#endif

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tarvolin {

namespace {

// Changes whenever another program saves: a save renames a new file over the old one.
QByteArray fingerprint(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArrayLiteral("none");
    return QByteArray::number(qulonglong(st.st_dev)) + ' '
        + QByteArray::number(qulonglong(st.st_ino)) + ' '
        + QByteArray::number(qlonglong(st.st_size)) + ' '
        + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
#else
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArrayLiteral("none");
    return QByteArray::number(info.size()) + ' '
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
#endif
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
    const QByteArray seen = fingerprint(m_path);
    auto file = std::make_unique<QFile>(m_path);
    StoreFile read;
    if (file->exists()) {
        const bool folder = QFileInfo(m_path).isDir();
        QString why = folder ? QStringLiteral("it is a folder") : QString();
        // Unbuffered: the reader and the command lines read blocks of their own.
        if (!folder && !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            why = file->errorString();
        else if (!folder && !StoreFile::read(std::move(file), read))
            why = QStringLiteral("it cannot be read to its end");
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 cannot be read (%2)").arg(location(), why);
            return false;
        }
    }
    m_file = std::move(read);
    m_seen = seen;
    section = m_file.configs;
    return true;
}

bool IniFileStore::changed()
{
    return fingerprint(m_path) != m_seen;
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
    // it cannot even be created, the write below fails with the real reason.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(10000) && lock.error() == QLockFile::LockFailedError)
        return fail(QStringLiteral("another program has kept the store locked (%1) for more than "
                                   "10 seconds")
                        .arg(QDir::toNativeSeparators(lock.fileName())));
    if (changed())
        return Written::Changed;
    const QByteArray bytes = m_file.bytes(section);
    QSaveFile file(m_path);
    // Never into the old file in place: a crash then would leave half of each.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(QStringLiteral("the file cannot be written (%1)").arg(file.errorString()));
    m_file.wrote(section);
    m_seen = fingerprint(m_path);
    return Written::Yes;
}

QString IniFileStore::location() const
{
    return QDir::toNativeSeparators(m_path);
}

} // namespace tarvolin
