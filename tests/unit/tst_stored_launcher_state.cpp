// The launcher's state in the section [launcher] of a real settings file, beside the
// configurations, whose bytes it never changes.

#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "store/stored_launcher_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin;

namespace {

// A file that can't be opened gives an empty array, so a missing file and an empty one look the
// same to the caller.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The checks return from this helper alone: when one fails, the test is marked as failed but its
// caller still runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Holds what a careless rewrite would lose: a comment above the first section, CRLF line ends, a
// quoted value with a comma, a note after a value and a second section. It holds one
// configuration, and it ends with a line break so that a section can be appended directly.
const QByteArray kStore = "; kept by hand\r\n[configs]\r\n%200c=\"uae -f 1, x\"\r\n%200n=Zool\r\n"
                          "Anzahl=1\r\n\r\n[other]\r\nkey=value ; note\r\n";

} // namespace

class TestStoredLauncherState : public QObject {
    Q_OBJECT

private slots:
    void theStateReadsBackAndEveryOtherByteStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path, kStore);
        IniFileStore settings(path);
        StoredLauncherState file(settings);
        // Without a [launcher] section, loading gives a default state.
        QCOMPARE(file.load(), LauncherState());

        LauncherState state;
        // The quotes, comma, semicolon and backslash could each be taken for syntax in a settings
        // file, so they test the escaping both ways.
        state.lastStarted
            = Config { "Say \"hi\", you; C:\\x", "fs-uae \"--floppy_drive_0=/a b.adf\"" };
        // A negative left edge has to survive too, and the two places differ in every value, so
        // that a mix-up between them would show.
        state.launcher = WindowPlace { QRect(-20, 30, 800, 500), false };
        state.editor = WindowPlace { QRect(10, 20, 1000, 700), true };
        file.save(state);
        const QByteArray saved = bytesOf(path);
        QVERIFY(saved.startsWith(kStore));
        // Looks only past the original bytes, which shows that the new section was added after
        // them.
        QVERIFY2(saved.mid(kStore.size()).contains("[launcher]"), saved.constData());
        QCOMPARE(file.load(), state);

        // Saved again, only the section changes, wherever it stands.
        writeBytes(path, "[launcher]\nlastStartedName=Old\nlastStartedCmdLine=old\n\n" + kStore);
        // A place with no value must also read back as none.
        state.editor.reset();
        file.save(state);
        // The section now stands first, so the untouched bytes are the end of the file. The file
        // was rewritten behind the settings object's back, so the save has to start from what is
        // on disk now.
        QVERIFY2(bytesOf(path).endsWith(kStore), bytesOf(path).constData());
        QCOMPARE(file.load(), state);
    }

    // The configurations' saves keep the section, and it is no configuration of theirs.
    void theStoresSavesKeepTheSection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path, kStore);
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> configs;
        // Loaded before the section exists, so the later save can't rely on what was read here.
        QVERIFY(store.LoadConfigs(configs));

        IniFileStore other(path); // as another program's, apart from the configurations' store
        StoredLauncherState file(other);
        LauncherState state;
        state.lastStarted = Config { "Zool", "uae -f 1, x" };
        file.save(state);

        configs.append(Config { "Lemmings", "fs-uae" });
        QVERIFY(store.SaveConfigs(configs));
        QCOMPARE(configs.size(), 2);
        // The section has outlived a save by a store that loaded the file without it.
        QCOMPARE(file.load(), state);
        QList<Config> again;
        IniFileStore reread(path);
        ConfigStore fresh(reread);
        QVERIFY(fresh.LoadConfigs(again));
        // One configuration from kStore and the one appended; a third would mean that the section
        // was taken for a configuration.
        QCOMPARE(again.size(), 2);
    }

    void aSectionWrittenByHandGivesWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("section");
        // The two flags say whether load() should give that value at all, not what it holds.
        QTest::addColumn<bool>("lastStarted");
        QTest::addColumn<bool>("launcher");
        // One unreadable value must not cost the others theirs.
        QTest::newRow("a place that is no place")
            << QByteArray("launcherWindow=here\nlastStartedName=A\nlastStartedCmdLine=a\n") << true
            << false;
        // Four numbers are enough for a place, but a name alone is not enough for a configuration.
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
        IniFileStore settings(path);
        const LauncherState state = StoredLauncherState(settings).load();
        QTEST(state.lastStarted.has_value(), "lastStarted");
        QTEST(state.launcher.has_value(), "launcher");
    }

    // With no settings file yet, the state makes one that holds it alone, and the store reads
    // that file as one with no configurations.
    void noSettingsFileYetKeepsTheStateAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        IniFileStore settings(path);
        StoredLauncherState file(settings);
        LauncherState state;
        state.lastStarted = Config { "A", "a" };
        file.save(state);
        QCOMPARE(file.load(), state);
        IniFileStore reread(path);
        ConfigStore store(reread);
        QList<Config> configs;
        // A file without configurations still loads successfully; only the list is empty.
        QVERIFY(store.LoadConfigs(configs));
        QVERIFY(configs.isEmpty());
    }
};

// Nothing here opens a window, so the test runs without a display; QRect needs no GUI.
QTEST_GUILESS_MAIN(TestStoredLauncherState)
#include "tst_stored_launcher_state.moc"
