#include "fakes.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;
using namespace tarvolin::testing;

class TestConfigStore : public QObject {
    Q_OBJECT

private slots:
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

    void keyIndexHasAPlaceForItsSign_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("withSignPlace");
        QTest::newRow("zero") << 0 << " 0";
        QTest::newRow("three") << 3 << " 3";
        QTest::newRow("twelve") << 12 << " 12";
        QTest::newRow("minus one") << -1 << "-1";
        QTest::newRow("largest") << 32767 << " 32767";
    }
    void keyIndexHasAPlaceForItsSign()
    {
        QFETCH(int, value);
        QFETCH(QString, withSignPlace);
        QCOMPARE(keys::indexed(value, 'n'), withSignPlace + 'n');
    }

    void countValueIsASixteenBitDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "12" << true << 12;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("negative") << "-1" << true << -1;
        QTest::newRow("surrounding spaces") << " 3 " << true << 3;
        QTest::newRow("largest") << "32767" << true << 32767;
        QTest::newRow("smallest") << "-32768" << true << -32768;
        QTest::newRow("above range") << "32768" << false << 0;
        QTest::newRow("far above range") << "40000000000000000000" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("fraction") << "2.5" << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("inner space") << "1 2" << false << 0;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663") << false << 0;
    }
    void countValueIsASixteenBitDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const std::optional<qint16> result = keys::countValue(text);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QTEST(int(*result), "value");
    }

    void emptyStoreLoadsNothing()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs.size(), 0);
    }

    void missingKeysGiveDefaultsButEmptyTextStaysEmpty()
    {
        RecordingStore settings;
        settings.put("Anzahl", "3");
        settings.put(" 1n", "");
        settings.put(" 1c", "");
        settings.put(" 2n", "Work");
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(namesOf(configs), (QStringList { "unnamed", "", "Work" }));
        QCOMPARE(linesOf(configs), (QStringList { "uae.exe", "", "uae.exe" }));
    }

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
        QList<Config> configs;
        const StoreResult result = store.LoadConfigs(configs);
        QVERIFY(!result);
        QVERIFY2(result.message.contains('"' + count + '"'), qPrintable(result.message));
        QVERIFY(result.message.contains("Anzahl"));
        QVERIFY(result.message.contains("the test store"));
        QVERIFY(settings.writes.isEmpty());
        QCOMPARE(configs.size(), 0);
    }

    void saveWritesCountThenEachNameBeforeItsCommandLine()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        QList<Config> configs = configsOf({ "A", "B", "C" });
        QVERIFY(store.SaveConfigs(configs));
        const QList<QPair<QString, QString>> expected = { { "Anzahl", "3" }, { " 0n", "A" },
            { " 0c", "a" }, { " 1n", "B" }, { " 1c", "b" }, { " 2n", "C" }, { " 2c", "c" } };
        QCOMPARE(settings.writes, expected);
        QCOMPARE(settings.syncs, 1);
    }

    void saveOfNoConfigurationsWritesOnlyTheCount()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.SaveConfigs(configs));
        QCOMPARE(settings.writes, (QList<QPair<QString, QString>> { { "Anzahl", "0" } }));
    }

    void failedSyncIsReportedWithTheLocation()
    {
        RecordingStore settings;
        settings.failSync = true;
        ConfigStore store(settings);
        QList<Config> configs;
        const StoreResult result = store.SaveConfigs(configs);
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
            auto settings = std::make_unique<IniFileStore>(path);
            ConfigStore store(*settings);
            QList<Config> configs = configsOf({ "A", " spaced ", "C, with comma" },
                { "uae.exe -f 1", "", "\"C:\\Program Files\\uae.exe\" -s 1;x" });
            QVERIFY(store.SaveConfigs(configs));
            configs.removeLast();
            QVERIFY(store.SaveConfigs(configs));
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
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs, configsOf({ "A", " spaced " }, { "uae.exe -f 1", "" }));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("configs/ 2n").toString(),
            QString("C, with comma"));
    }

    void realFileThatCannotBeWrittenIsReported()
    {
        // A folder where the file should be: no permission trick that root would step over.
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(QDir().mkpath(path));
        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        QList<Config> configs;
        const StoreResult result = store.SaveConfigs(configs);
        QVERIFY(!result);
        QVERIFY2(
            result.message.contains(QDir::toNativeSeparators(path)), qPrintable(result.message));
    }
};

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_config_store.moc"
