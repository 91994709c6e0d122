#include "app/settings_store.h"

#include "app/alongside.h"
#include "app/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <future>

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

    // The file's bytes as they are now; seen is its fingerprint when it stayed the same while
    // it was read.
    struct Bytes {
        QByteArray data; // empty when there is no file
        QString error;
        QByteArray seen;
    };
    static Bytes readBytes(const QString& path)
    {
        Bytes bytes;
        const QByteArray before = fingerprint(path);
        QFile file(path);
        if (!file.exists()) {
            if (fingerprint(path) == before)
                bytes.seen = before;
            return bytes;
        }
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            bytes.error = QStringLiteral("%1 cannot be read (%2)")
                              .arg(QDir::toNativeSeparators(path),
                                  QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                          : file.errorString());
            return bytes;
        }
        bytes.data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            bytes.error = QStringLiteral("%1 cannot be read (%2)")
                              .arg(QDir::toNativeSeparators(path), file.errorString());
            return bytes;
        }
        if (fingerprint(path) == before)
            bytes.seen = before;
        return bytes;
    }

    // The document of bytes read from path, or its load error.
    static std::unique_ptr<Ini> load(
        const Bytes& bytes, const QString& path, const ini::SectionTexts* known = nullptr)
    {
        auto loaded = std::make_unique<Ini>();
        QString why;
        std::optional<ini::Document> doc = parse(bytes, path, &why, known);
        if (doc) {
            loaded->document = std::move(*doc);
            loaded->seen = bytes.seen;
        } else {
            loaded->loadError = why;
        }
        return loaded;
    }

    static std::optional<ini::Document> parse(const Bytes& bytes, const QString& path,
        QString* error, const ini::SectionTexts* known = nullptr)
    {
        if (!bytes.error.isEmpty()) {
            *error = bytes.error;
            return std::nullopt;
        }
        QString why;
        std::optional<ini::Document> doc = ini::Document::parse(bytes.data, &why, known);
        if (!doc)
            *error
                = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
        return doc;
    }

    // The file as it is now: an empty document when there is none.
    static std::optional<ini::Document> readFile(const QString& path, QString* error)
    {
        return parse(readBytes(path), path, error);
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
    if (!m_iniPath.isEmpty())
        return nullptr; // the file is read at first use: see ini()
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

QSettingsStore::Ini& QSettingsStore::ini()
{
    if (!m_ini)
        m_ini
            = m_reading.valid() ? m_reading.get() : Ini::load(Ini::readBytes(m_iniPath), m_iniPath);
    return *m_ini;
}

bool QSettingsStore::readSection(
    const QString& section, const std::function<void(QStringView, const QString&)>& visit)
{
    if (m_iniPath.isEmpty() || m_ini || m_reading.valid())
        return false;
    Ini::Bytes bytes = Ini::readBytes(m_iniPath);
    ini::SectionTexts texts;
    const bool quick
        = bytes.error.isEmpty() && ini::readSectionQuickly(bytes.data, section, visit, &texts);
    // The document that every write goes into is read from the same bytes meanwhile, on another
    // thread, reusing the texts just decoded; the first use waits for it.
    m_reading = std::async(
        kAlongside, [bytes = std::move(bytes), path = m_iniPath, texts = std::move(texts), quick] {
            return Ini::load(bytes, path, quick ? &texts : nullptr);
        });
    return quick;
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
    if (!m_iniPath.isEmpty()) {
        Ini& file = ini();
        if (!file.loadError.isEmpty()) {
            if (problem)
                *problem = file.loadError;
            return std::nullopt;
        }
        ini::Entry* entry = file.document.find(section, key);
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
    if (!m_iniPath.isEmpty()) {
        ini().document.set(section, key, value);
        return;
    }
    m_settings->beginGroup(section);
    m_settings->setValue(key, value);
    m_settings->endGroup();
}

bool QSettingsStore::sync(QString* error)
{
    if (!m_iniPath.isEmpty())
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
    Ini& state = ini();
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
    if (now.isEmpty() || now != state.seen) {
        QString why;
        std::optional<ini::Document> current = Ini::readFile(m_iniPath, &why);
        if (!current)
            return fail(why);
        // Until a save works, everything written since the last one that did counts as
        // written: a failed save is made good by the next.
        state.document.applyWritesTo(*current);
        state.document = std::move(*current);
    }
    state.seen.clear();
    const QByteArray bytes = state.document.serialize();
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
    state.seen = Ini::fingerprint(m_iniPath);
    state.document.forgetWrites();
    return true;
}

QString QSettingsStore::location() const
{
    if (!m_iniPath.isEmpty())
        return QDir::toNativeSeparators(m_iniPath);
    return QDir::toNativeSeparators(m_settings->fileName());
}

} // namespace tarvolin
