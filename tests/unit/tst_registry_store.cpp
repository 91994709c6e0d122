// The registry store on a real registry key of its own (Windows, or Wine), read back and
// written behind the store's back through the registry API itself, as another program would.

#include "store/config_store.h"
#include "store/registry_store.h"

#include <QSemaphore>
#include <QTest>
#include <QUuid>
#include <string>
#include <thread>
#include <windows.h>

using namespace tarvolin;

namespace {

struct RawValue {
    DWORD type = REG_NONE;
    QString text;
};

// A key below HKEY_CURRENT_USER that only this test uses, removed with everything in it.
class TestKey {
public:
    TestKey()
        : m_subKey(QStringLiteral("Software\\Tarvolin tests\\")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("\\configs"))
    {
    }
    ~TestKey()
    {
        RegDeleteTreeW(
            HKEY_CURRENT_USER, m_subKey.left(m_subKey.lastIndexOf(u'\\')).toStdWString().c_str());
    }
    const QString& subKey() const { return m_subKey; }

    void set(const QString& name, DWORD type, const QByteArray& data) const
    {
        HKEY key = nullptr;
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, m_subKey.toStdWString().c_str(), 0, nullptr, 0,
                     KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        const LSTATUS set = RegSetValueExW(key, name.toStdWString().c_str(), 0, type,
            reinterpret_cast<const BYTE*>(data.constData()), DWORD(data.size()));
        RegCloseKey(key);
        QCOMPARE(set, ERROR_SUCCESS);
    }
    void setText(const QString& name, const QString& text) const
    {
        const std::wstring wide = text.toStdWString();
        set(name, REG_SZ,
            QByteArray(reinterpret_cast<const char*>(wide.c_str()),
                qsizetype((wide.size() + 1) * sizeof(wchar_t))));
    }
    RawValue get(const QString& name) const
    {
        RawValue value;
        DWORD size = 0;
        const std::wstring wideName = name.toStdWString();
        if (RegGetValueW(HKEY_CURRENT_USER, m_subKey.toStdWString().c_str(), wideName.c_str(),
                RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size)
            != ERROR_SUCCESS)
            return value;
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        RegGetValueW(HKEY_CURRENT_USER, m_subKey.toStdWString().c_str(), wideName.c_str(),
            RRF_RT_ANY | RRF_NOEXPAND, nullptr, data.data(), &size);
        data.resize(size / sizeof(wchar_t));
        if (!data.empty() && data.back() == L'\0')
            data.pop_back();
        value.text = QString::fromStdWString(data);
        return value;
    }

private:
    QString m_subKey;
};

} // namespace

class TestRegistryStore : public QObject {
    Q_OBJECT

private slots:
    // What a classic Windows program stored is a plain string, whatever it begins with: it
    // comes back, and goes back, exactly as it stands.
    void valuesStayAsStored_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("@Rect") << "@Rect(1 2 3 4)";
        QTest::newRow("@ByteArray") << "@ByteArray(abc)";
        QTest::newRow("@Variant") << "@Variant(\\0\\0\\0\\x7f)";
        QTest::newRow("@@") << "@@home";
        QTest::newRow("typed @") << "@home";
        QTest::newRow("commas") << "a, b, c";
        QTest::newRow("backslashes")
            << "C:\\Program Files\\WinUAE\\winuae.exe -0 \"D:\\Disks\\a b.adf\"";
        QTest::newRow("not Latin")
            << QString::fromUtf8("Spiele \xc3\xa4 \xe2\x86\x92 \xe6\xb8\xb8");
        QTest::newRow("empty") << "";
    }
    void valuesStayAsStored()
    {
        QFETCH(QString, value);
        TestKey key;
        key.setText("Anzahl", "2");
        key.setText(" 0n", value);
        key.setText(" 0c", value);
        key.setText(" 1n", "other");
        key.setText(" 1c", "uae.exe");

        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(
            configs, (QList<Config> { Config { value, value }, Config { "other", "uae.exe" } }));

        // A save rewrites every value, and the one a user types goes in as typed.
        configs[1] = Config { value, value };
        QVERIFY(store.SaveConfigs(configs));
        for (const char* name : { " 0n", " 0c", " 1n", " 1c" }) {
            const RawValue raw = key.get(name);
            QCOMPARE(raw.type, DWORD(REG_SZ));
            QCOMPARE(raw.text, value);
        }
        QCOMPARE(key.get("Anzahl").text, QString("2"));
    }

    // The launcher's own values in the key "launcher" beside the configurations': written and
    // read back as texts, a value that is no text passed over, and the configurations' key
    // neither touched nor seen as changed.
    void launcherValuesAreKeptBesideTheConfigurations()
    {
        TestKey key;
        key.setText("Anzahl", "1");
        key.setText(" 0n", "A");
        key.setText(" 0c", "a");
        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QMap<QString, QString> values;
        QVERIFY(!platform.readState(values)); // none kept yet
        const QMap<QString, QString> mine { { "lastName", "Game, the first" },
            { "lastLine", "uae -0 \"a b.adf\"" }, { "launcherGeometry", "AdnQywADAAA=" } };
        QString error;
        QVERIFY2(platform.writeState(mine, &error), qPrintable(error));
        QVERIFY(platform.readState(values));
        QCOMPARE(values, mine);
        QVERIFY(!platform.changed());

        // Written behind the store's back: a binary value is none of ours; a value left out of
        // the next write goes.
        const QString launcherKey
            = key.subKey().left(key.subKey().lastIndexOf(u'\\')) + QStringLiteral("\\launcher");
        HKEY raw = nullptr;
        QCOMPARE(RegOpenKeyExW(
                     HKEY_CURRENT_USER, launcherKey.toStdWString().c_str(), 0, KEY_SET_VALUE, &raw),
            ERROR_SUCCESS);
        const BYTE bytes[] = { 1, 2, 3 };
        QCOMPARE(RegSetValueExW(raw, L"odd", 0, REG_BINARY, bytes, 3), ERROR_SUCCESS);
        RegCloseKey(raw);
        QVERIFY(platform.readState(values));
        QCOMPARE(values, mine);
        QVERIFY(platform.writeState({ { "lastName", "B" } }, nullptr));
        QVERIFY(platform.readState(values));
        QCOMPARE(values, (QMap<QString, QString> { { "lastName", "B" } }));

        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs, (QList<Config> { Config { "A", "a" } }));
        QCOMPARE(key.get("Anzahl").text, QString("1"));
    }

    // Another launcher's save, or any program's write, shows as a change; this store's own
    // reads and writes do not, so that its undo history and unsaved rows stay.
    void changedOnlyWhenSomeoneElseWrote()
    {
        TestKey key;
        RegistryStore mine(key.subKey());
        ConfigStore store(mine);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QVERIFY(!mine.changed()); // no key yet, and still none

        configs.append(Config { "A", "uae.exe -f 1" });
        QVERIFY(store.SaveConfigs(configs));
        QVERIFY(!mine.changed());
        QVERIFY(!mine.changed()); // asking does not change the answer

        {
            RegistryStore theirs(key.subKey());
            ConfigStore other(theirs);
            QList<Config> otherConfigs;
            QVERIFY(other.LoadConfigs(otherConfigs));
            QVERIFY(!mine.changed()); // a read is no write
            otherConfigs[0].name = "B";
            QVERIFY(other.SaveConfigs(otherConfigs));
        }
        QVERIFY(mine.changed());
        QVERIFY(store.readAgain(configs).listChanged);
        QCOMPARE(configs, (QList<Config> { Config { "B", "uae.exe -f 1" } }));
        QVERIFY(!mine.changed());

        // A value written in place, no longer and no new one: only the key's time tells.
        Sleep(50);
        key.setText(" 0n", "C");
        QVERIFY(mine.changed());

        // A write over it would lose that one: the store says so and writes nothing.
        StoredSection section;
        section.count = "1";
        section.configs = QList<Config> { Config { "D", "uae.exe" } };
        QCOMPARE(mine.write(section, nullptr), PlatformStore::Written::Changed);
        QCOMPARE(key.get(" 0n").text, QString("C"));
    }

    // A value that holds no text is named, with its key; nothing is read, nothing written.
    void valueWithoutTextIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        QTest::newRow("binary name")
            << " 0n" << int(REG_BINARY) << QByteArray("\x01\x02", 2) << "REG_BINARY data (2 bytes)";
        QTest::newRow("short number")
            << " 0c" << int(REG_DWORD) << QByteArray("\x01", 1) << "REG_DWORD data (1 byte)";
        // Types that regedit makes only as a new value, never from a string.
        QTest::newRow("64-bit number")
            << "Anzahl" << int(REG_QWORD) << QByteArray("\x01\0\0\0\0\0\0\0", 8)
            << "REG_QWORD data (8 bytes)";
        QTest::newRow("multi-string") << " 0n" << int(REG_MULTI_SZ) << QByteArray("A\0\0\0\0\0", 6)
                                      << "REG_MULTI_SZ data (6 bytes)";
        QTest::newRow("big-endian number")
            << "Anzahl" << int(REG_DWORD_BIG_ENDIAN) << QByteArray("\0\0\0\x01", 4)
            << "REG_DWORD_BIG_ENDIAN data (4 bytes)";
        QTest::newRow("no type") << " 0c" << int(REG_NONE) << QByteArray()
                                 << "REG_NONE data (0 bytes)";
        QTest::newRow("a type of no name")
            << " 0c" << 0x4321 << QByteArray("x", 1) << "type 17185 data (1 byte)";
    }
    void valueWithoutTextIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        TestKey key;
        key.setText("Anzahl", "1");
        key.setText(" 0n", "A");
        key.setText(" 0c", "uae.exe");
        key.set(name, DWORD(type), data);
        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        const StoreResult result = store.LoadConfigs(configs);
        QVERIFY(!result);
        QVERIFY2(result.message.contains("\"" + name + "\" in the registry key "
                     + platform.location() + " holds " + reason),
            qPrintable(result.message));
        QCOMPARE(configs.size(), 0);
        QCOMPARE(key.get(name).type, DWORD(type));
    }

    // Only what is read must be a text: the count, and the configurations below it (without a
    // count, those from index 0 on to the first gap). Any other value of the key stays as it is
    // through a save, its type and data too.
    void valueNeverReadIsLeftAlone_data()
    {
        QTest::addColumn<QString>("count"); // empty: no count stored
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("loaded");
        QTest::newRow("above the count") << "4"
                                         << " 7n" << false << 4;
        QTest::newRow("at the count") << "1"
                                      << " 1c" << false << 1;
        QTest::newRow("below the count") << "2"
                                         << " 1c" << true << 0;
        QTest::newRow("no count, after a gap") << ""
                                               << " 2n" << false << 1;
        QTest::newRow("no count, next in line") << ""
                                                << " 1n" << true << 0;
        // The count's own message then says what to mend.
        QTest::newRow("a count that is no number") << "vier"
                                                   << " 7n" << true << 0;
    }
    void valueNeverReadIsLeftAlone()
    {
        QFETCH(QString, count);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QFETCH(int, loaded);
        TestKey key;
        if (!count.isEmpty())
            key.setText("Anzahl", count);
        key.setText(" 0n", "A");
        key.setText(" 0c", "uae.exe");
        const QByteArray multi("A\0\0\0B\0\0\0\0\0", 10);
        key.set(name, REG_MULTI_SZ, multi);
        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        const StoreResult result = store.LoadConfigs(configs);
        QCOMPARE(!result, refused);
        QCOMPARE(configs.size(), loaded);
        if (refused) {
            const QString about = count == "vier" ? "\"Anzahl\"" : "\"" + name + "\"";
            QVERIFY2(result.message.contains(about), qPrintable(result.message));
        } else {
            QCOMPARE(configs.front(), (Config { "A", "uae.exe" }));
            configs.front().name = "B";
            QVERIFY(store.SaveConfigs(configs));
            QCOMPARE(key.get(" 0n").text, QString("B"));
        }
        QCOMPARE(key.get(name).type, DWORD(REG_MULTI_SZ));
        QCOMPARE(key.get(name).text, QString::fromUtf16(u"A\0B\0", 4));
    }

    // A number or an expandable string typed in by hand reads as its text; a save that leaves
    // the text as it was leaves the value as it was, one that changes it writes a string.
    void unchangedTextKeepsItsType()
    {
        TestKey key;
        key.set("Anzahl", REG_DWORD, QByteArray("\x02\x00\x00\x00", 4));
        const QString expandable = "%UAEHOME%\\winuae.exe -f 1";
        for (const char* name : { " 0c", " 1c" }) {
            const std::wstring wide = expandable.toStdWString();
            key.set(name, REG_EXPAND_SZ,
                QByteArray(reinterpret_cast<const char*>(wide.c_str()),
                    qsizetype((wide.size() + 1) * sizeof(wchar_t))));
        }
        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs,
            (QList<Config> { Config { "unnamed", expandable }, Config { "unnamed", expandable } }));

        configs[1].cmdLine = "uae.exe";
        QVERIFY(store.SaveConfigs(configs));
        QCOMPARE(key.get("Anzahl").type, DWORD(REG_DWORD));
        QCOMPARE(key.get(" 0c").type, DWORD(REG_EXPAND_SZ));
        QCOMPARE(key.get(" 0c").text, expandable);
        QCOMPARE(key.get(" 1c").type, DWORD(REG_SZ));
        QCOMPARE(key.get(" 1c").text, QString("uae.exe"));
        QCOMPARE(key.get(" 0n").type, DWORD(REG_SZ));

        // A third configuration changes the count, which then is written as a string.
        configs.append(Config { "C", "uae.exe" });
        QVERIFY(store.SaveConfigs(configs));
        QCOMPARE(key.get("Anzahl").type, DWORD(REG_SZ));
        QCOMPARE(key.get("Anzahl").text, QString("3"));
        QCOMPARE(key.get(" 0c").type, DWORD(REG_EXPAND_SZ));

        // As it does for what the next launcher reads.
        RegistryStore again(key.subKey());
        ConfigStore next(again);
        QVERIFY(next.LoadConfigs(configs));
        QVERIFY(next.SaveConfigs(configs));
        QCOMPARE(key.get(" 0c").type, DWORD(REG_EXPAND_SZ));
    }

    // While another launcher holds the key for its save, a save waits for it, then writes.
    void saveWaitsWhileAnotherLauncherWrites()
    {
        TestKey key;
        RegistryStore platform(key.subKey());
        StoredSection section;
        QVERIFY(platform.read(section, nullptr));
        section.count = "1";
        section.configs = QList<Config> { Config { "A", "uae.exe" } };

        // The lock's name is what every launcher of ours agrees on.
        QString lockName = key.subKey();
        lockName.replace(u'\\', u'/').prepend("Local\\Tarvolin store ");
        QSemaphore taken;
        bool lockTaken = false;
        bool writtenWhileHeld = false;
        std::thread other([&] {
            const HANDLE lock = CreateMutexW(nullptr, TRUE, lockName.toStdWString().c_str());
            lockTaken = lock && GetLastError() != ERROR_ALREADY_EXISTS;
            taken.release();
            Sleep(300);
            writtenWhileHeld = key.get("Anzahl").type != REG_NONE;
            if (lock) {
                ReleaseMutex(lock);
                CloseHandle(lock);
            }
        });
        taken.acquire();
        const PlatformStore::Written written = platform.write(section, nullptr);
        other.join();
        QVERIFY(lockTaken);
        QCOMPARE(written, PlatformStore::Written::Yes);
        QVERIFY(!writtenWhileHeld);
        QCOMPARE(key.get(" 0n").text, QString("A"));
    }

    // Numbers typed into the registry by hand as DWORD values read as their decimal text.
    void numberValueReadsAsItsDigits()
    {
        TestKey key;
        key.set("Anzahl", REG_DWORD, QByteArray("\x01\x00\x00\x00", 4));
        key.setText(" 0n", "A");
        key.setText(" 0c", "uae.exe");
        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs, (QList<Config> { Config { "A", "uae.exe" } }));
    }

    // The count's message speaks of a registry value and key, not of an INI file's section.
    void badCountNamesTheRegistryValue()
    {
        TestKey key;
        key.setText("Anzahl", "zwei");
        key.setText(" 0n", "A");
        RegistryStore platform(key.subKey());
        ConfigStore store(platform);
        QList<Config> configs;
        const StoreResult result = store.LoadConfigs(configs);
        QVERIFY(!result);
        const QString expected = "The number of configurations, the value \"Anzahl\" in the "
                                 "registry key HKEY_CURRENT_USER\\"
            + key.subKey() + ", is \"zwei\"";
        QVERIFY2(result.message.startsWith(expected), qPrintable(result.message));
        QVERIFY(!result.message.contains("section ["));
        QCOMPARE(key.get("Anzahl").text, QString("zwei"));
    }

    void userKeyIsWhereClassicProgramsKeepSettings()
    {
        QCOMPARE(RegistryStore(RegistryStore::userKey("Tarvolin")).location(),
            QString("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Tarvolin\\configs"));
    }
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registry_store.moc"
