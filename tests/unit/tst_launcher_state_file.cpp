// The launcher's state in the section [launcher] of a real settings file, beside the
// configurations, whose bytes it never changes.

#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "store/launcher_state_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;

namespace {

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opened without text mode, so the line ends reach the disk as given. A failed check here leaves
// only this helper, and the calling test goes on with its next line.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Mixes what a rewrite could easily disturb: a comment above the first section, CRLF line ends, a
// quoted value and a foreign section. It holds one configuration.
const QByteArray kStore = "; kept by hand\r\n[configs]\r\n%200c=\"uae -f 1, x\"\r\n%200n=Zool\r\n"
                          "Anzahl=1\r\n\r\n[other]\r\nkey=value ; note\r\n";

} // namespace

class TestLauncherStateFile : public QObject {
    Q_OBJECT

private slots:
    void theStateReadsBackAndEveryOtherByteStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path, kStore);
        LauncherStateFile file(path);
        // A settings file without the section reads as a default state, not as an error.
        QCOMPARE(file.load(), LauncherState());

        LauncherState state;
        state.lastStarted
            = Config { "Say \"hi\", you; C:\\x", "fs-uae \"--floppy_drive_0=/a b.adf\"" };
        // A screen left of the main one gives negative coordinates, so the sign must survive. The
        // two places also cover both values of the flag.
        state.launcher = WindowPlace { QRect(-20, 30, 800, 500), false };
        state.editor = WindowPlace { QRect(10, 20, 1000, 700), true };
        file.save(state);
        const QByteArray saved = bytesOf(path);
        QVERIFY(saved.startsWith(kStore));
        // The new section follows a blank line and uses plain \n, even though the rest of the file
        // has CRLF.
        QVERIFY2(saved.mid(kStore.size()).startsWith("\n[launcher]\n"), saved.constData());
        QCOMPARE(file.load(), state);

        // Saved again, only the section changes, wherever it stands.
        writeBytes(path, "[launcher]\nlastStartedName=Old\nlastStartedCmdLine=old\n\n" + kStore);
        // The section now stands first and holds older values. It is replaced where it is, and the
        // absent editor place must read back as absent.
        state.editor.reset();
        file.save(state);
        QVERIFY(bytesOf(path).endsWith("\n\n" + kStore));
        QCOMPARE(file.load(), state);
    }

    // The configurations' saves keep the section, and it is no configuration of theirs.
    void theStoresSavesKeepTheSection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path, kStore);
        // The order matters: the store reads the file before the section exists, so its later save
        // must keep a section it did not see when loading.
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));

        LauncherStateFile file(path);
        LauncherState state;
        state.lastStarted = Config { "Zool", "uae -f 1, x" };
        file.save(state);

        configs.append(Config { "Lemmings", "fs-uae" });
        QVERIFY(store.SaveConfigs(configs));
        QCOMPARE(configs.size(), 2);
        QCOMPARE(file.load(), state);
        QList<Config> again;
        // A fresh reader shows what is on disk. The count of 2 is the one from kStore plus
        // Lemmings, so the section was not taken for a third.
        IniFileStore reread(path);
        ConfigStore fresh(reread);
        QVERIFY(fresh.LoadConfigs(again));
        QCOMPARE(again.size(), 2);
    }

    void aSectionWrittenByHandGivesWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<bool>("lastStarted");
        QTest::addColumn<bool>("launcher");
        // A value that cannot be read costs only its own entry: the window place is dropped, the
        // last started configuration stays.
        QTest::newRow("a place that is no place")
            << QByteArray("launcherWindow=here\nlastStartedName=A\nlastStartedCmdLine=a\n") << true
            << false;
        // Name and command line count only as a pair, so the name alone gives no configuration.
        // The four numbers are enough for a window place.
        QTest::newRow("a name without its line")
            << QByteArray("lastStartedName=A\nlauncherWindow=1 2 700 400\n") << false << true;
        QTest::newRow("lines that are no keys")
            << QByteArray("; note\ngarbage\n=\n") << false << false;
    }
    void aSectionWrittenByHandGivesWhatItCan()
    {
        QFETCH(QByteArray, section);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path, kStore + "[launcher]\n" + section);
        const LauncherState state = LauncherStateFile(path).load();
        // QTEST compares with the column of that name in the current row. Only presence is checked
        // here, since the values are covered by the round trip above.
        QTEST(state.lastStarted.has_value(), "lastStarted");
        QTEST(state.launcher.has_value(), "launcher");
    }

    void noSettingsFileNoState()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        LauncherStateFile file(path);
        LauncherState state;
        state.lastStarted = Config { "A", "a" };
        file.save(state); // nothing to keep it beside: no file is made for it
        QVERIFY(!QFile::exists(path));
        // A missing file reads like one without the section.
        QCOMPARE(file.load(), LauncherState());
    }
};

QTEST_GUILESS_MAIN(TestLauncherStateFile)
#include "tst_launcher_state_file.moc"
