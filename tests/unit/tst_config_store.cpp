/*
 * Checks how a list of configurations becomes keys and values in a store and comes back, and what
 * happens when the stored count is bad, the store cannot be written or two launchers share one
 * file. ConfigStore does the loading and saving through a store it is given, so each test makes
 * the store first and lets it outlive the ConfigStore. RecordingStore stands in where the keys,
 * the writes or a forced failure matter; IniFileStore works on a real file in a temporary folder.
 * The file tests compare raw bytes and also use QSettings as an independent reader or writer of
 * the same format.
 */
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

// Each test makes its own store or temporary folder, so none depends on what another left behind
// or on the order they run in.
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
        // The count is at most 32767 and indexes start at 0, so 32766 is the highest index a
        // configuration can have.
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
        // A minus takes the place that is blank for other numbers: -1 with 'n' gives "-1n", while
        // 12 gives " 12n".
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
        // A negative number is read here as a valid value. Refusing it as a count is left to
        // LoadConfigs, which badCountIsRefusedAndNothingWritten checks.
        QTest::newRow("negative") << "-1" << true << -1;
        QTest::newRow("surrounding spaces") << " 3 " << true << 3;
        QTest::newRow("largest") << "32767" << true << 32767;
        QTest::newRow("smallest") << "-32768" << true << -32768;
        QTest::newRow("above range") << "32768" << false << 0;
        // This number does not fit in 64 bits either, so it must be refused for overflow and not
        // wrapped into some small count.
        QTest::newRow("far above range") << "40000000000000000000" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("fraction") << "2.5" << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("inner space") << "1 2" << false << 0;
        // U+0663 is a decimal digit in Unicode, with the value 3. Only the ASCII digits count, so
        // a general test for digits would be too wide.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663") << false << 0;
    }
    void countValueIsASixteenBitDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const std::optional<qint16> result = keys::countValue(text);
        QCOMPARE(result.has_value(), accepted);
        // For refused texts the 0 in the value column is only a filler and is not compared.
        if (accepted)
            QTEST(int(*result), "value");
    }

    void emptyStoreLoadsNothing()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        QList<Config> configs;
        // A store with no count at all is a fresh one and loads as an empty list. A count that is
        // present but empty is refused instead.
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs.size(), 0);
    }

    void missingKeysGiveDefaultsButEmptyTextStaysEmpty()
    {
        RecordingStore settings;
        // The count alone decides how many entries are loaded. Index 0 has no keys and gets both
        // defaults, index 1 has both keys with empty text, and index 2 lacks only its command
        // line.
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
        // A configuration is there, but without a usable count it must be neither loaded nor
        // overwritten.
        settings.put(" 0n", "Keep me");
        ConfigStore store(settings);
        QList<Config> configs;
        const StoreResult result = store.LoadConfigs(configs);
        QVERIFY(!result);
        // The message has to give the refused text, the key and the store's location, so that a
        // user can find and mend the value by hand.
        QVERIFY2(result.message.contains('"' + count + '"'), qPrintable(result.message));
        QVERIFY(result.message.contains("Anzahl"));
        QVERIFY(result.message.contains("the test store"));
        QVERIFY(settings.writes.isEmpty());
        QCOMPARE(configs.size(), 0);
    }

    // The real file, in the order QSettings writes the section: its keys sorted as texts (so
    // " 10c" before " 1c", each command line before its name), the count among them.
    void saveWritesTheFileInTheOrderQSettingsWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QList<Config> configs;
        // Twelve entries bring in the indexes 10 and 11, which are needed to tell sorting as text
        // from sorting as numbers: a digit sorts before a letter, so " 10c" and " 11n" come before
        // " 1c".
        for (int i = 0; i < 12; ++i)
            configs.append({ QStringLiteral("Game %1").arg(i), QStringLiteral("uae -%1").arg(i) });
        {
            // Both objects are gone before the file is opened below, so the bytes read are what a
            // finished launcher leaves behind.
            IniFileStore settings(path);
            ConfigStore store(settings);
            QVERIFY(store.SaveConfigs(configs));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.startsWith("[configs]\n%200c=uae -0\n%200n=Game 0\n%2010c=uae -10\n"
                                  "%2010n=Game 10\n%2011c=uae -11\n%2011n=Game 11\n%201c=uae -1\n"
                                  "%201n=Game 1\n%202c="),
            saved.constData());
        // The count comes last because every other key begins with a space, which sorts before
        // "A".
        QVERIFY2(saved.endsWith("%209c=uae -9\n%209n=Game 9\nAnzahl=12\n"), saved.constData());

#ifdef Q_OS_UNIX
        // The file is the store on Unix, where QSettings writes it so; on Windows QSettings ends
        // its lines with "\r\n" and keeps the keys in the order they were set.
        const QString byQSettings = dir.filePath("qsettings.conf");
        {
            // QSettings may hold its changes back until it is destroyed, so the block must end
            // before the file is read.
            QSettings settings(byQSettings, QSettings::IniFormat);
            settings.beginGroup("configs");
            // The count is set first, and each name before its command line. Equal bytes at the
            // end therefore show QSettings' own sorting, not the order of these calls.
            settings.setValue("Anzahl", "12");
            for (int i = 0; i < configs.size(); ++i) {
                settings.setValue(keys::name(i), configs.at(i).name);
                settings.setValue(keys::cmdLine(i), configs.at(i).cmdLine);
            }
        }
        QFile other(byQSettings);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(saved, other.readAll());
#endif
    }

    void saveOfNoConfigurationsWritesOnlyTheCount()
    {
        RecordingStore settings;
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.SaveConfigs(configs));
        // The whole list of writes is compared, so a stray name or command line key would fail the
        // test as well.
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
            // These values hold what an INI file has to quote or escape: outer blanks, a comma,
            // backslashes, quotes and a semicolon.
            QList<Config> configs = configsOf({ "A", " spaced ", "C, with comma" },
                { "uae.exe -f 1", "", "\"C:\\Program Files\\uae.exe\" -s 1;x" });
            QVERIFY(store.SaveConfigs(configs));
            // The second save holds two entries. It lowers the count to 2 and leaves the keys of
            // index 2 in the file, where LoadConfigs no longer reaches them.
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

        // A new store has to take everything from the file, so nothing remembered by the first one
        // can hide a fault in the writing.
        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs, configsOf({ "A", " spaced " }, { "uae.exe -f 1", "" }));
        // QSettings reads an unquoted comma as parting a list, and a list of two gives no text
        // through toString. Getting the name back whole shows that it was quoted.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("configs/ 2n").toString(),
            QString("C, with comma"));
    }

    // The launcher's own values in the section [launcher] of the same file: read and written
    // apart from the configurations, every other line kept to the byte, and never a reason to
    // refuse a configuration, whatever the section holds.
    void launcherValuesAreKeptBesideTheConfigurations_data()
    {
        QTest::addColumn<QByteArray>("before"); // the file before the values are written
        QTest::addColumn<QByteArray>("after"); // and after
        const QByteArray configs = "[configs]\n%200c=a\n%200n=A\nAnzahl=1\n";
        const QByteArray values
            = "[launcher]\neditorGeometry=\"1,2,640,480\"\nlastLine=uae -0 \\\"a b.adf\\\"\n"
              "lastName=\"Game, the first\"\n";
        // A missing section is added at the end after one blank line, with its keys sorted.
        QTest::newRow("no section yet") << configs << configs + "\n" + values;
        // The first [launcher] section is replaced where it stands, odd lines included, and the
        // second one at the end is dropped with its "later=1". The comment, the blank lines
        // between sections and [other] stay as they were.
        QTest::newRow("a section among others, holding what makes no sense")
            << QByteArray("; mine\n[launcher]\nlastName=\"open\nodd=@Variant(\\0)\n%zz=\n\n")
                + configs + "\n[other]\nx=1\n[launcher]\nlater=1\n"
            << "; mine\n" + values + "\n" + configs + "\n[other]\nx=1\n";
    }
    void launcherValuesAreKeptBesideTheConfigurations()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        auto bytesOf = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(configs, configsOf({ "A" }));
        QMap<QString, QString> values;
        // The second row's section holds an open quote, a @Variant and a bad escape, and reading
        // it must still succeed.
        QVERIFY(settings.readState(values));
        // The last key is not one the store knows. It must be left out without making the write
        // fail, so the expected map is this one without it.
        const QMap<QString, QString> mine { { "lastName", "Game, the first" },
            { "lastLine", "uae -0 \"a b.adf\"" }, { "editorGeometry", "1,2,640,480" },
            { "not a name", "left out" } };
        QString error;
        QVERIFY2(settings.writeState(mine, &error), qPrintable(error));
        QCOMPARE(bytesOf(), after);
        QVERIFY(settings.readState(values));
        QMap<QString, QString> kept = mine;
        kept.remove("not a name");
        QCOMPARE(values, kept);
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("launcher/lastName").toString(),
            QString("Game, the first"));

        // The next save of the configurations keeps the values, and sees no other program's
        // change in them.
        configs.append(Config { "B", "b" });
        const StoreResult saved = store.SaveConfigs(configs);
        QVERIFY(saved);
        // The file has changed since LoadConfigs, but only through this store's own writeState.
        // That must not be taken for another launcher's save, which is what merged reports.
        QVERIFY(!saved.merged);
        QVERIFY(settings.readState(values));
        QCOMPARE(values, kept);
        IniFileStore again(path);
        ConfigStore reread(again);
        QVERIFY(reread.LoadConfigs(configs));
        QCOMPARE(configs, configsOf({ "A", "B" }));
    }

    // A store whose count is refused is not written, not even its launcher values.
    void launcherValuesAreNotWrittenToAStoreWithARefusedCount()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        const QByteArray bytes = "[configs]\n%200c=a\n%200n=A\nAnzahl=one\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        IniFileStore settings(path);
        QString error;
        // No LoadConfigs came before, so writeState has to look at the count in the file itself
        // before it writes.
        QVERIFY(!settings.writeState({ { "lastName", "A" } }, &error));
        QVERIFY2(error.contains("count"), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // Values written while another launcher saved its configurations lose none of them.
    void launcherValuesWrittenAfterAnotherSaveKeepIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        // Two stores on one path play two launchers running side by side, each with its own idea
        // of what the file holds.
        IniFileStore fileA(path), fileB(path);
        ConfigStore a(fileA), b(fileB);
        QList<Config> configsA = configsOf({ "A" });
        QVERIFY(a.SaveConfigs(configsA));
        QList<Config> configsB;
        QVERIFY(b.LoadConfigs(configsB));
        configsB.append(Config { "B", "b" });
        QVERIFY(b.SaveConfigs(configsB));
        // A has not seen B's entry yet. This write must not put A's older list back into the file,
        // nor make A's next save take B's entry for one that A removed.
        QVERIFY(fileA.writeState({ { "lastName", "A" } }, nullptr));
        configsA.append(Config { "C", "c" });
        // A's list goes in as A and C. The save finds B in the file, keeps it and puts it into the
        // caller's list too, ahead of the new C.
        QVERIFY(a.SaveConfigs(configsA));
        QCOMPARE(configsA, configsOf({ "A", "B", "C" }));
        QMap<QString, QString> values;
        QVERIFY(fileB.readState(values));
        QCOMPARE(values.value("lastName"), QString("A"));
    }

    void realFileThatCannotBeWrittenIsReported()
    {
        // A folder where the file should be: no permission trick that root would step over.
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        // This makes a folder at the very path of the file, so opening it for writing fails for
        // any user.
        QVERIFY(QDir().mkpath(path));
        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        QList<Config> configs;
        // Even an empty list needs its count written, so the save cannot pass by having nothing to
        // do.
        const StoreResult result = store.SaveConfigs(configs);
        QVERIFY(!result);
        QVERIFY2(
            result.message.contains(QDir::toNativeSeparators(path)), qPrintable(result.message));
    }
};

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_config_store.moc"
