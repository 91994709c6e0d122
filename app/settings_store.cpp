#include "app/settings_store.h"

#include "app/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tarvolin {

#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr bool kNativeIsIni = false;
#else
constexpr bool kNativeIsIni = true;
#endif

struct QSettingsStore::Ini {
    ini::Document document; // as last read, with this program's writes on top
    QString loadError;
    // The file as this store last read or wrote it; when it is still so at the next save, the
    // document in memory is the file, and it need not be read again.
    QByteArray seen;

    static QByteArray fingerprint(const QString& path)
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
        Q_UNUSED(path);
        return {}; // unknown: always read again
#endif
    }

    // The file as it is now: an empty document when there is none.
    static std::optional<ini::Document> readFile(const QString& path, QString* error)
    {
        QFile file(path);
        if (!file.exists())
            return ini::Document {};
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1 cannot be read (%2)")
                         .arg(QDir::toNativeSeparators(path),
                             QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                     : file.errorString());
            return std::nullopt;
        }
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("%1 cannot be read (%2)")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
            return std::nullopt;
        }
        QString why;
        std::optional<ini::Document> doc = ini::Document::parse(data, &why);
        if (!doc)
            *error
                = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
        return doc;
    }
};

QSettingsStore::QSettingsStore() = default;

QSettingsStore::QSettingsStore(const QString& application)
    : m_application(application)
{
    if (kNativeIsIni) {
        // Where QSettings keeps a user's native settings on these systems.
        m_iniPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QLatin1Char('/') + application + QLatin1Char('/') + application
            + QStringLiteral(".conf");
    }
    m_settings = open();
}

std::unique_ptr<QSettingsStore> QSettingsStore::atIniFile(const QString& path)
{
    std::unique_ptr<QSettingsStore> store(new QSettingsStore);
    store->m_iniPath = path;
    store->m_settings = store->open();
    return store;
}

QSettingsStore::~QSettingsStore() = default;

std::unique_ptr<QSettings> QSettingsStore::open()
{
    if (!m_iniPath.isEmpty()) {
        m_ini = std::make_unique<Ini>();
        const QByteArray before = Ini::fingerprint(m_iniPath);
        if (std::optional<ini::Document> doc = Ini::readFile(m_iniPath, &m_ini->loadError)) {
            m_ini->document = std::move(*doc);
            if (Ini::fingerprint(m_iniPath) == before)
                m_ini->seen = before;
        }
        return nullptr;
    }
#ifdef Q_OS_WIN
    // Where the settings functions of classic Windows desktop programs keep their values, so
    // that configurations stored by earlier launchers of this kind carry over.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
            + m_application,
        QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, m_application, m_application);
#endif
}

QString QSettingsStore::read(
    const QString& section, const QString& key, const QString& defaultValue)
{
    QString problem;
    return readExact(section, key, defaultValue, &problem).value_or(defaultValue);
}

std::optional<QString> QSettingsStore::readExact(
    const QString& section, const QString& key, const QString& defaultValue, QString* problem)
{
    if (m_ini) {
        if (!m_ini->loadError.isEmpty()) {
            if (problem)
                *problem = m_ini->loadError;
            return std::nullopt;
        }
        ini::Entry* entry = m_ini->document.find(section, key);
        if (!entry)
            return defaultValue;
        ini::ExactValue value = ini::exactValue(*entry);
        if (!value.text && problem)
            *problem = QStringLiteral("In section [%1] of %2, %3.")
                           .arg(section, QDir::toNativeSeparators(m_iniPath), value.problem);
        return value.text;
    }
    m_settings->beginGroup(section);
    const QVariant value = m_settings->value(key);
    const bool exists = m_settings->contains(key);
    m_settings->endGroup();
    if (!exists)
        return defaultValue;
    // A value edited by hand into a list (the registry's multi-string) reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

void QSettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    if (m_ini) {
        m_ini->document.set(section, key, value);
        return;
    }
    m_settings->beginGroup(section);
    m_settings->setValue(key, value);
    m_settings->endGroup();
}

bool QSettingsStore::sync(QString* error)
{
    if (m_ini)
        return syncIni(error);
    m_settings->sync();
    switch (m_settings->status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        if (error)
            *error = QStringLiteral("the store cannot be written (no permission, or the disk is "
                                    "full)");
        break;
    case QSettings::FormatError:
        if (error)
            *error = QStringLiteral("the stored file is not in a form that can be read");
        break;
    }
    // QSettings keeps its first error for good; a fresh object lets the next save try again,
    // and since every save rewrites every key, nothing of this one is lost by it.
    m_settings = open();
    return false;
}

bool QSettingsStore::syncIni(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(m_iniPath);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("the folder %1 cannot be created")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    // The same lock QSettings takes, so that two launchers (or QSettings) never write at once;
    // where it cannot even be created the write below fails with the real reason.
    QLockFile lock(m_iniPath + QStringLiteral(".lock"));
    if (!lock.tryLock(10000) && lock.error() == QLockFile::LockFailedError)
        return fail(QStringLiteral("another program has kept the store locked (%1) for more than "
                                   "10 seconds")
                        .arg(QDir::toNativeSeparators(lock.fileName())));
    // What another launcher saved meanwhile stays, and this one's writes go on top of it.
    const QByteArray now = Ini::fingerprint(m_iniPath);
    if (now.isEmpty() || now != m_ini->seen) {
        QString why;
        std::optional<ini::Document> current = Ini::readFile(m_iniPath, &why);
        if (!current)
            return fail(why);
        // Until a save works, everything written since the last one that did counts as
        // written: a failed save is made good by the next.
        m_ini->document.applyWritesTo(*current);
        m_ini->document = std::move(*current);
    }
    m_ini->seen.clear();
    const QByteArray bytes = m_ini->document.serialize();
    QSaveFile file(m_iniPath);
    // Never write into the old file in place: a crash then would leave half of each.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("the file cannot be written (%1)").arg(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(QStringLiteral("the file cannot be written (%1)").arg(file.errorString()));
    }
    if (!file.commit())
        return fail(QStringLiteral("the file cannot be written (%1)").arg(file.errorString()));
    m_ini->seen = Ini::fingerprint(m_iniPath);
    m_ini->document.forgetWrites();
    return true;
}

QString QSettingsStore::location() const
{
    if (m_ini)
        return QDir::toNativeSeparators(m_iniPath);
    return QDir::toNativeSeparators(m_settings->fileName());
}

} // namespace tarvolin
