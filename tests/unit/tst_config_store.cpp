/*
 * Checks how a list of configurations travels between a key-value store and memory, with the names
 * in a StringNameList and the command lines in CmdLines of ConfigStore. Most tests use a recording
 * store: they fill it with put or read back its writes, so the exact order of keys can be checked.
 * The last two use a real path in a temporary folder, to cover escaping, leftover keys and a path
 * that can't be written. Before a save with configurations, the test makes ConfigCount, CmdLines
 * and the names agree.
 */
#include "fakes.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "tests/string_name_list.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;
using tarvolin::testing::RecordingStore;

class TestConfigStore : public QObject {
    Q_OBJECT

private slots:
    // The number goes in without padding to a fixed width, so the key grows with it: 0 gives " 0n"
    // and 32766 gives " 32766n".
    void keysHaveOneLeadingSpaceAndNoPadding_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("nameKey");
        QTest::addColumn<QString>("cmdLineKey");
        QTest::newRow("0") << 0 << " 0n"
                           << " 0c";
        QTest::newRow("1") << 1 << " 1n"
                           << " 1c";
        QTest::newRow("10") << 10 << " 10n"
                            << " 10c";
        QTest::newRow("12") << 12 << " 12n"
                            << " 12c";
        QTest::newRow("32766") << 32766 << " 32766n"
                               << " 32766c";
    }
    void keysHaveOneLeadingSpaceAndNoPadding()
    {
        QFETCH(int, index);
        QTEST(keys::name(index), "nameKey");
        QTEST(keys::cmdLine(index), "cmdLineKey");
    }

    // A store without the count key is a valid, empty one: the load succeeds instead of reporting
    // a bad count.
    void emptyStoreLoadsNothing()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        StringNameList names;
        QVERIFY(store.LoadConfigs(names));
        QCOMPARE(store.ConfigCount, 0);
        QCOMPARE(names.count(), 0);
        // CmdLines is one entry longer than the count, so no configurations still leave one empty
        // string.
        QCOMPARE(store.CmdLines, QStringList { QString() });
    }

    // Index 0 has neither key and gets both defaults, index 1 has both keys with empty text and
    // keeps it, and index 2 has a name but no command line, so only the latter falls back to
    // "uae.exe".
    void missingKeysGiveDefaultsButEmptyTextStaysEmpty()
    {
        RecordingStore settings;
        settings.put("Anzahl", "3");
        settings.put(" 1n", "");
        settings.put(" 1c", "");
        settings.put(" 2n", "Work");
        ConfigStore store(settings);
        StringNameList names;
        QVERIFY(store.LoadConfigs(names));
        QCOMPARE(names.names, (QStringList { "unnamed", "", "Work" }));
        QCOMPARE(store.CmdLines, (QStringList { "uae.exe", "", "uae.exe", "" }));
    }

    // The rows fail for different reasons: "abc" and "" are no numbers, "-1" is a number but no
    // count, and 40000 is above the 16-bit maximum of 32767. Empty text under the key is an error,
    // although a missing key is not.
    void badCountIsRefusedAndNothingWritten_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("letters") << "abc";
        QTest::newRow("negative") << "-1";
        QTest::newRow("above 16 bits") << "40000";
        QTest::newRow("empty") << "";
    }
    void badCountIsRefusedAndNothingWritten()
    {
        QFETCH(QString, count);
        RecordingStore settings;
        settings.put("Anzahl", count);
        settings.put(" 0n", "Keep me");
        ConfigStore store(settings);
        StringNameList names;
        const StoreResult result = store.LoadConfigs(names);
        QVERIFY(!result);
        // The message has to quote the text as it was found, so that an empty count shows up as
        // "".
        QVERIFY2(result.message.contains('"' + count + '"'), qPrintable(result.message));
        QVERIFY(result.message.contains("Anzahl"));
        QVERIFY(result.message.contains("the test store"));
        // A refused load must leave the stored configurations alone, so it may not repair the
        // count by writing a new one.
        QVERIFY(settings.writes.isEmpty());
        QCOMPARE(names.count(), 0);
    }

    void saveWritesCountThenEachNameBeforeItsCommandLine()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        StringNameList names({ "A", "B", "C" });
        store.ConfigCount = 3;
        // The fourth, spare entry is not saved: three configurations give one count and three
        // pairs, seven writes in all.
        store.CmdLines = QStringList({ "a", "b", "c", "" });
        QVERIFY(store.SaveConfigs(names));
        const QList<QPair<QString, QString>> expected = { { "Anzahl", "3" }, { " 0n", "A" },
            { " 0c", "a" }, { " 1n", "B" }, { " 1c", "b" }, { " 2n", "C" }, { " 2c", "c" } };
        QCOMPARE(settings.writes, expected);
        // One sync covers the whole save, not one for each key.
        QCOMPARE(settings.syncs, 1);
    }

    void saveOfNoConfigurationsWritesOnlyTheCount()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        // ConfigCount is left as the constructor set it; the "0" expected below shows that a new
        // store starts with no configurations.
        store.resizeCmdLines();
        StringNameList names;
        QVERIFY(store.SaveConfigs(names));
        QCOMPARE(settings.writes, (QList<QPair<QString, QString>> { { "Anzahl", "0" } }));
    }

    void failedSyncIsReportedWithTheLocation()
    {
        RecordingStore settings;
        settings.failSync = true;
        ConfigStore store(settings);
        store.resizeCmdLines();
        StringNameList names;
        const StoreResult result = store.SaveConfigs(names);
        QVERIFY(!result);
        QVERIFY(result.message.contains("the test store"));
        QVERIFY(result.message.contains("the disk is full"));
    }

    // The real store: an INI file in a temporary folder.
    void realFileRoundTripKeepsOldHigherKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        {
            // The store objects live in this block, so they are gone before the file is read as
            // raw bytes and loaded again through new ones.
            auto settings = std::make_unique<IniFileStore>(path);
            ConfigStore store(*settings);
            StringNameList names({ "A", " spaced ", "C, with comma" });
            store.ConfigCount = 3;
            store.CmdLines
                = QStringList({ "uae.exe -f 1", "", "\"C:\\Program Files\\uae.exe\" -s 1;x", "" });
            QVERIFY(store.SaveConfigs(names));
            // Count, command lines and names shrink together. The second save rewrites indexes 0
            // and 1 and leaves the keys of index 2 in the file.
            store.ConfigCount = 2;
            store.resizeCmdLines();
            names.removeItem(2);
            QVERIFY(store.SaveConfigs(names));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("[configs]"), text.constData());
        QVERIFY2(text.contains("%200n=A"), text.constData()); // the leading space is escaped
        QVERIFY(text.contains("Anzahl=2"));
        QVERIFY(text.contains("%202n")); // never deleted

        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        StringNameList names;
        QVERIFY(store.LoadConfigs(names));
        QCOMPARE(names.names, (QStringList { "A", " spaced " }));
        // The second command line comes back empty and not as "uae.exe", so the empty value was
        // really written.
        QCOMPARE(store.CmdLines, (QStringList { "uae.exe -f 1", "", "" }));
        // LoadConfigs stops at the count, so the leftover name is read with QSettings directly. It
        // must come back as one string: a comma taken as a list separator would give a list, which
        // toString() turns into empty text.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("configs/ 2n").toString(),
            QString("C, with comma"));
    }

    void realFileThatCannotBeWrittenIsReported()
    {
        // A folder where the file should be: no permission trick that root would step over.
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        // Makes the folder under the very name that the store will try to use as its file.
        QVERIFY(QDir().mkpath(path));
        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        store.resizeCmdLines();
        StringNameList names;
        const StoreResult result = store.SaveConfigs(names);
        QVERIFY(!result);
        QVERIFY2(
            result.message.contains(QDir::toNativeSeparators(path)), qPrintable(result.message));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_config_store.moc"
