// The settings file under faults, hand edits and a second launcher: what was stored is never
// lost, every value reads as QSettings reads it or, where QSettings would make it something other
// than one text or drop part of it, as it was written.

#include "fakes.h"
#include "launcher/list_commands.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The settings file of a test, written with the given bytes into dir.
QString storeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("Tarvolin.conf");
    writeBytes(path, bytes);
    return path;
}

struct Loaded {
    StoreResult result;
    QStringList names;
    QStringList cmdLines;
};

Loaded load(const QString& path)
{
    IniFileStore settings(path);
    ConfigStore store(settings);
    QList<Config> configs;
    Loaded loaded;
    loaded.result = store.LoadConfigs(configs);
    for (const Config& config : configs) {
        loaded.names.append(config.name);
        loaded.cmdLines.append(config.cmdLine);
    }
    return loaded;
}

// What QSettings itself reads under a key of [configs].
QVariant settingsValue(const QString& path, const QString& key)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("configs/") + key);
}

StoreResult save(const QString& path, const QStringList& names, const QStringList& cmdLines)
{
    IniFileStore settings(path);
    ConfigStore store(settings);
    QList<Config> configs;
    for (qsizetype i = 0; i < names.size(); ++i)
        configs.append({ names.at(i), cmdLines.at(i) });
    return store.SaveConfigs(configs);
}

// Loads the store and saves it again unchanged, its command lines still where the file holds
// them.
StoreResult resave(const QString& path)
{
    IniFileStore settings(path);
    ConfigStore store(settings);
    QList<Config> configs;
    if (const StoreResult loaded = store.LoadConfigs(configs); !loaded)
        return loaded;
    return store.SaveConfigs(configs);
}

bool chattr(const char* flag, const QString& path)
{
    return QProcess::execute(QStringLiteral("chattr"), { QLatin1String(flag), path }) == 0;
}

// Rewrites the file in place, as an editor that keeps the file's inode does.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A tmpfs of its own, unmounted when it goes.
struct SmallDisk {
    QTemporaryDir dir;
    QString path = dir.filePath("disk");
    bool mounted = false;
    explicit SmallDisk(const char* size)
    {
        QDir().mkpath(path);
        mounted = QProcess::execute(QStringLiteral("mount"),
                      { "-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(size), "tmpfs", path })
            == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), { path });
    }
};

// A store of count configurations with command lines such as users have.
void realisticLists(int count, QStringList& names, QStringList& cmdLines)
{
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("Game %1").arg(i);
        cmdLines << QStringLiteral("uae -c 4 -0 \"/home/me/My Disks/game %1.adf\"").arg(i);
    }
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT

private slots:
    // Every kind of text the program may store, written as QSettings itself writes it.
    void writesWhatQSettingsWrites_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Work";
        QTest::newRow("empty") << "";
        QTest::newRow("comma") << "Work, WHDLoad";
        QTest::newRow("semicolon and equals") << "uae -s a=b;c";
        QTest::newRow("quotes") << "\"C:\\Program Files\\uae.exe\" -f \"my disk.adf\"";
        QTest::newRow("backslashes") << "\\\\server\\share\\";
        QTest::newRow("leading at") << "@at";
        QTest::newRow("looks like a variant") << "@Variant(AAAAAQ==)";
        QTest::newRow("looks like a byte array") << "@ByteArray(abc)";
        QTest::newRow("spaces at the ends") << "  spaced  ";
        QTest::newRow("tab and new line") << "a\tb\nc\r\n";
        QTest::newRow("control then digits") << QString("\x01"
                                                        "2ab\x1f"
                                                        "f\x7f");
        QTest::newRow("nul then digits") << QString::fromUtf16(u"nul\u0000"
                                                               "1a");
        QTest::newRow("nul and a semicolon") << QString::fromUtf16(u"a;b\u0000", 4);
        QTest::newRow("at and a comma") << "@a,b";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Größe 日本語 \xF0\x9F\x98\x80 ü");
        QTest::newRow("long") << QString(100000, QLatin1Char('x')) + QStringLiteral(", end");
    }
    void writesWhatQSettingsWrites()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString ours = dir.filePath("ours.conf");
        const QString qts = dir.filePath("qt.conf");
        QVERIFY(save(ours, { value }, { value + QStringLiteral(" cmd") }));
        {
            QSettings settings(qts, QSettings::IniFormat);
            settings.beginGroup("configs");
            settings.setValue("Anzahl", "1");
            settings.setValue(" 0n", value);
            settings.setValue(" 0c", value + QStringLiteral(" cmd"));
        }
        QCOMPARE(readBytes(ours), readBytes(qts));
        // Saved again from what was read, where the command line is copied as it stands.
        const QByteArray qtBytes = readBytes(qts);
        QVERIFY(resave(qts));
        QCOMPARE(readBytes(qts), qtBytes);
        const Loaded loaded = load(qts);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names, QStringList { value });
        QCOMPARE(loaded.cmdLines, QStringList { value + QStringLiteral(" cmd") });
    }

    // A name or command line edited by hand: what QSettings reads, or the text as written
    // where QSettings would read something other than one text or drop part of it. Nothing is
    // refused.
    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("asQSettings"); // false: QSettings reads something else
        QTest::newRow("unquoted comma") << QByteArray("Work, WHDLoad") << "Work, WHDLoad" << false;
        QTest::newRow("comma without space")
            << QByteArray("Work,WHDLoad") << "Work,WHDLoad" << false;
        QTest::newRow("unquoted semicolon") << QByteArray("uae -s a;b") << "uae -s a;b" << false;
        QTest::newRow("quoted comma") << QByteArray("\"Work, WHDLoad\"") << "Work, WHDLoad" << true;
        QTest::newRow("quoted plain") << QByteArray("\"Work\"") << "Work" << true;
        QTest::newRow("quoted as QSettings quotes")
            << QByteArray("\"Say \\\"hi\\\"\"") << "Say \"hi\"" << true;
        QTest::newRow("quoted part") << QByteArray("a \"b, c\"") << "a b, c" << true;
        QTest::newRow("escaped backslash") << QByteArray("C:\\\\uae") << "C:\\uae" << true;
        QTest::newRow("escapes without needed quotes")
            << QByteArray("\\\"uae\\\" -s a=b") << "\"uae\" -s a=b" << true;
        QTest::newRow("tab typed") << QByteArray("a\tb") << "a\tb" << true;
        QTest::newRow("blanks around") << QByteArray("  Work  ") << "Work" << true;
        QTest::newRow("equals") << QByteArray("a=b") << "a=b" << true;
        QTest::newRow("at") << QByteArray("@home") << "@home" << true;
        QTest::newRow("doubled at") << QByteArray("@@home") << "@home" << true;
        QTest::newRow("string wrapper") << QByteArray("@String(abc)") << "abc" << true;
        QTest::newRow("non-ASCII")
            << QByteArray("Größe 日本") << QString::fromUtf8("Größe 日本") << true;
        QTest::newRow("not UTF-8")
            << QByteArray("caf\xe9") << QString::fromUtf8("caf\uFFFD") << false;
        QTest::newRow("long") << QByteArray(70000, 'y') << QString(70000, QLatin1Char('y')) << true;
        QTest::newRow("format escapes")
            << QByteArray("a\\tb\\\\c\\x41\\101") << "a\tb\\cAA" << true;
        QTest::newRow("lone backslashes")
            << QByteArray("C:\\WinUAE\\uae.exe") << "C:\\WinUAE\\uae.exe" << false;
        QTest::newRow("backslash at the end") << QByteArray("C:\\") << "C:\\" << false;
        QTest::newRow("inner quotes") << QByteArray("say \"hi\" now") << "say \"hi\" now" << false;
        QTest::newRow("quoted program")
            << QByteArray("\"/usr/bin/uae\" -f 1") << "\"/usr/bin/uae\" -f 1" << false;
        QTest::newRow("unbalanced quote") << QByteArray("\"Work") << "\"Work" << false;
        QTest::newRow("variant") << QByteArray("@Variant(AAAAAQ==)") << "@Variant(AAAAAQ==)"
                                 << false;
        QTest::newRow("byte array") << QByteArray("@ByteArray(abc)") << "@ByteArray(abc)" << false;
        QTest::newRow("rectangle") << QByteArray("@Rect(1 2 3 4)") << "@Rect(1 2 3 4)" << false;
        QTest::newRow("quotes and a comment")
            << QByteArray("\"a\" ; note") << "\"a\" ; note" << false;
    }
    void handEditedValues()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        QFETCH(bool, asQSettings);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        const QByteArray file
            = "[configs]\nAnzahl=2\n%200n=" + raw + "\n%200c=uae\n%201n=B\n%201c=" + raw + "\n";
        writeBytes(path, file);
        const QVariant qt = settingsValue(path, " 0n");
        QCOMPARE(qt.typeId() == QMetaType::QString && qt.toString() == expected, asQSettings);
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names, (QStringList { expected, "B" }));
        QCOMPARE(loaded.cmdLines, (QStringList { "uae", expected }));
        QCOMPARE(readBytes(path), file);
        // Saved from where the file holds it, the command line is written as QSettings reads it.
        QVERIFY(resave(path));
        QCOMPARE(settingsValue(path, " 1c").toString(), expected);
        QCOMPARE(load(path).cmdLines, (QStringList { "uae", expected }));
        writeBytes(path, file);
        // Saved and read again, it is still the same text, and QSettings now reads it so too.
        QVERIFY(save(path, loaded.names, loaded.cmdLines));
        QCOMPARE(load(path).names, loaded.names);
        QCOMPARE(settingsValue(path, " 0n").toString(), expected);
    }

    void counts_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("letters") << QByteArray("abc") << -1;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        QTest::newRow("above 16 bits") << QByteArray("40000") << -1;
        QTest::newRow("above the most") << QByteArray("32768") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("a list") << QByteArray("3, 4") << -1;
        QTest::newRow("blanks around") << QByteArray(" 3 ") << 3;
        QTest::newRow("quoted with blanks") << QByteArray("\" 3 \"") << 3;
        QTest::newRow("more than stored") << QByteArray("4") << 4;
    }
    void counts()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        const QByteArray file = "[configs]\nAnzahl=" + raw
            + "\n%200n=A\n%200c=a\n%201n=B\n%201c=b\n%202n=C\n%202c=c\n";
        writeBytes(path, file);
        const Loaded loaded = load(path);
        if (expected < 0) {
            // The message names the key, the line, the file and the value, and tells the
            // number that reads every configuration stored.
            const QString& message = loaded.result.message;
            QVERIFY(!loaded.result);
            QVERIFY2(message.contains("\"Anzahl\""), qPrintable(message));
            QVERIFY2(message.contains("line 2"), qPrintable(message));
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
            QVERIFY2(message.contains("set the value to 3"), qPrintable(message));
            QVERIFY2(!message.contains("remove", Qt::CaseInsensitive), qPrintable(message));
            QCOMPARE(readBytes(path), file);
            return;
        }
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names.size(), expected);
        if (expected == 4) {
            QCOMPARE(loaded.names.last(), QString("unnamed"));
            QCOMPARE(loaded.cmdLines.last(), QString("uae.exe"));
        }
    }

    // Ways a file may be laid out by hand or by other programs that the load must read as the
    // keys say, whichever way it reads them (load() compares both).
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a key written twice: the last counts")
            << QByteArray("[configs]\nAnzahl=1\n%200n=Old\n%200n=New\n") << QStringList { "New" };
        QTest::newRow("the section twice")
            << QByteArray("[configs]\n%200n=A\n[General]\nx=1\n[configs]\nAnzahl=2\n%201n=B\n")
            << QStringList { "A", "B" };
        QTest::newRow("the same keys in another section")
            << QByteArray("[General]\nAnzahl=5\n%200n=Other\n[configs]\nAnzahl=1\n")
            << QStringList { "unnamed" };
        QTest::newRow("keys before any section are another section") << QByteArray(
            "%200n=Other\n[configs]\nAnzahl=1\n%200c=x\n") << QStringList { "unnamed" };
        QTest::newRow("out of order and sparse")
            << QByteArray("[configs]\n%202n=C\nAnzahl=3\n%200n=A\n")
            << QStringList { "A", "unnamed", "C" };
        QTest::newRow("keys no configuration is written under")
            << QByteArray("[configs]\nAnzahl=1\n%2000n=Zero\n0n=Bare\n%20+0n=Plus\n%2032767n=Far\n")
            << QStringList { "unnamed" };
        QTest::newRow("keys past the count")
            << QByteArray("[configs]\nAnzahl=1\n%200n=A\n%201n=Kept on disk\n")
            << QStringList { "A" };
        QTest::newRow("a hand-written value past the count")
            << QByteArray("[configs]\nAnzahl=1\n%200n=A\n%201n=say \"hi\"\n")
            << QStringList { "A" };
        QTest::newRow("a comment after a value")
            << QByteArray("[configs]\nAnzahl=1\n%200n=A ; mine\n") << QStringList { "A ; mine" };
        QTest::newRow("comment lines and blank lines")
            << QByteArray("; mine\n\n[configs]\n\n;x\nAnzahl=1\n\n%200n=A\n")
            << QStringList { "A" };
        QTest::newRow("Windows line ends")
            << QByteArray("[configs]\r\nAnzahl=1\r\n%200n=A\r\n") << QStringList { "A" };
        QTest::newRow("a general section by another case") << QByteArray(
            "[general]\nAnzahl=3\n[configs]\nAnzahl=1\n") << QStringList { "unnamed" };
    }
    void layouts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString path = storeFile(dir, file);
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names, names);
        // What was read is saved, and what no configuration uses stays as it was.
        QVERIFY(save(path, loaded.names, loaded.cmdLines));
        QCOMPARE(load(path).names, names);
    }

    // Lines that are no key, and values that QSettings would read on into the lines below, are
    // kept as they stand; the keys around them read as they are.
    void linesThatAreNoKeysAreKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("kept"); // in the file after a save
        QTest::newRow("text in the section")
            << QByteArray("[configs]\nAnzahl=1\nthis is no key\n%200n=A\n") << QStringList { "A" }
            << QByteArray("\nthis is no key\n");
        QTest::newRow("a note in the section")
            << QByteArray("[configs]\n; mine\nAnzahl=1\n%200n=A\n") << QStringList { "A" }
            << QByteArray("\n; mine\n");
        QTest::newRow("text in another section")
            << QByteArray("[other]\nx=1\ngarbage\n[configs]\nAnzahl=0\n") << QStringList {}
            << QByteArray("[other]\nx=1\ngarbage\n");
        QTest::newRow("section without end")
            << QByteArray("[configs\nAnzahl=1\n%200n=A\n") << QStringList { "A" } << QByteArray();
        QTest::newRow("quote left open")
            << QByteArray("[configs]\nAnzahl=2\n%200n=\"Work\n%200c=uae\n%201n=B\n")
            << QStringList { "\"Work", "B" } << QByteArray("%200c=uae\n");
        QTest::newRow("backslash at the end")
            << QByteArray("[configs]\nAnzahl=1\n%200n=C:\\\n%200c=uae\n") << QStringList { "C:\\" }
            << QByteArray("%200c=uae\n");
        QTest::newRow("a key of another program ending in an escaped blank") << QByteArray(
            "[configs]\nAnzahl=0\nold\\ =x\n") << QStringList {} << QByteArray("\nold\\ =x\n");
    }
    void linesThatAreNoKeysAreKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QByteArray, kept);
        QTemporaryDir dir;
        const QString path = storeFile(dir, file);
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names, names);
        QVERIFY(save(path, loaded.names, loaded.cmdLines));
        const QByteArray after = readBytes(path);
        QVERIFY2(after.contains(kept), after.constData());
        QCOMPARE(load(path).names, names);
        QCOMPARE(load(path).cmdLines, loaded.cmdLines);
    }

    // With no count, the count is one past the highest index stored; a gap reads as the
    // defaults, and the next save writes the count without overwriting any of them.
    void storeWithoutCountKeepsEveryConfiguration_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("cmdLines");
        QTest::newRow("gaps in names, lines and indexes")
            << QByteArray("[configs]\n%200n=A\n%200c=a\n%201c=b\n%202n=C\n%204n=Beyond a gap\n")
            << QStringList { "A", "unnamed", "C", "unnamed", "Beyond a gap" }
            << QStringList { "a", "b", "uae.exe", "uae.exe", "uae.exe" };
        QTest::newRow("0 and 2") << QByteArray("[configs]\n%200n=X\n%200c=x\n%202n=Z\n%202c=z\n")
                                 << QStringList { "X", "unnamed", "Z" }
                                 << QStringList { "x", "uae.exe", "z" };
    }
    void storeWithoutCountKeepsEveryConfiguration()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, cmdLines);
        QTemporaryDir dir;
        const QString path = storeFile(dir, bytes);
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        QCOMPARE(namesOf(configs), names);
        QCOMPARE(linesOf(configs), cmdLines);
        configs.append(configs.at(0)); // Copy of the first
        QVERIFY(store.SaveConfigs(configs));
        const QByteArray after = readBytes(path);
        const QByteArray last = QByteArray::number(names.size());
        QVERIFY2(after.contains("Anzahl=" + QByteArray::number(names.size() + 1) + "\n"),
            after.constData());
        QVERIFY2(
            after.contains("%20" + last + "n=" + names.at(0).toUtf8() + "\n"), after.constData());
        const Loaded again = load(path);
        QCOMPARE(again.names, names + QStringList { names.at(0) });
        QCOMPARE(again.cmdLines, cmdLines + QStringList { cmdLines.at(0) });
    }

    // A store whose every value was quoted by hand reads as the same store unquoted.
    void storeQuotedByHandReadsAsUnquoted()
    {
        QTemporaryDir dir;
        QByteArray plain = "[configs]\nAnzahl=\"300\"\n";
        QByteArray quoted = "[configs]\nAnzahl=\"300\"\n";
        for (int i = 0; i < 300; ++i) {
            const QByteArray index = QByteArray::number(i);
            plain += "%20" + index + "n=Game " + index + "\n%20" + index + "c=uae -0 g" + index
                + ".adf\n";
            quoted += "%20" + index + "n=\"Game " + index + "\"\n%20" + index + "c=\"uae -0 g"
                + index + ".adf\"\n";
        }
        const Loaded a = load(storeFile(dir, plain));
        QTemporaryDir other;
        const Loaded b = load(storeFile(other, quoted));
        QVERIFY2(b.result, qPrintable(b.result.message));
        QCOMPARE(b.names.size(), 300);
        QCOMPARE(b.names, a.names);
        QCOMPARE(b.cmdLines, a.cmdLines);
        QCOMPARE(b.names.at(299), QString("Game 299"));
    }

    void commentsAndOtherSectionsSurviveASave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(
            path, "; a note\n[other]\nkeep=Work, WHDLoad\n[configs]\nAnzahl=1\n%200n=A\n%200c=a\n");
        const Loaded loaded = load(path);
        QVERIFY(loaded.result);
        QVERIFY(save(path, { "B" }, { "b" }));
        const QByteArray after = readBytes(path);
        QVERIFY2(after.contains("[other]\nkeep=Work, WHDLoad\n"), after.constData());
        QCOMPARE(load(path).names, QStringList { "B" });
    }

    // As QSettings reads it: a key written twice (in another spelling, too) counts with its last
    // value, and a section may come in parts. The parts of [configs] are written as one; other
    // sections stay as they stand.
    void keyWrittenTwiceAndSectionInParts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path,
            "[configs]\nAnzahl=2\n%200n=First\n%200c=a\n[other]\nx=1\n[configs]\n%201n=B\n"
            "%201c=b\n%20%30n=Second\n[other]\nx=2\n");
        {
            QSettings settings(path, QSettings::IniFormat);
            QCOMPARE(settings.value("configs/ 0n").toString(), QString("Second"));
            QCOMPARE(settings.value("other/x").toString(), QString("2"));
        }
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names, (QStringList { "Second", "B" }));
        QCOMPARE(loaded.cmdLines, (QStringList { "a", "b" }));
        QVERIFY(save(path, loaded.names, loaded.cmdLines));
        const QByteArray after = readBytes(path);
        QCOMPARE(after.count("[configs]"), 1);
        QCOMPARE(after.count("[other]"), 2);
        QCOMPARE(after.count("First"), 0);
        QCOMPARE(load(path).names, loaded.names);
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value("configs/ 0n").toString(), QString("Second"));
        QCOMPARE(settings.value("other/x").toString(), QString("2"));
    }

    // A vertical tab or form feed hides the "[" from the section test: such a line is a key of
    // another section, kept as it stands.
    void keyBehindAVerticalTabSurvivesASave_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key"); // as QSettings reads it; empty: not asked
        QTest::newRow("vertical tab") << QByteArray("\v[co= 91") << "[co";
        QTest::newRow("form feed, ending in a slash") << QByteArray("\f[c\xc3\xa9/=s") << "";
    }
    void keyBehindAVerticalTabSurvivesASave()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        writeBytes(path, line + "\n[configs]\nAnzahl=1\n%200n=A\n%200c=a\n");
        const QString value = QSettings(path, QSettings::IniFormat).value(key).toString();
        QVERIFY2(load(path).result, qPrintable(load(path).result.message));
        QVERIFY(save(path, { "B" }, { "b" }));
        const Loaded again = load(path);
        QVERIFY2(again.result, qPrintable(again.result.message));
        QCOMPARE(again.names, QStringList { "B" });
        if (!key.isEmpty())
            QCOMPARE(QSettings(path, QSettings::IniFormat).value(key).toString(), value);
    }

    void missingFolderIsCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("not/yet/Tarvolin.conf");
        QVERIFY(load(path).result);
        QVERIFY(save(path, { "A" }, { "a" }));
        QCOMPARE(load(path).names, QStringList { "A" });
    }

    void storeThatIsAFolderIsRefusedAndKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(QDir().mkpath(path + "/inside"));
        const Loaded loaded = load(path);
        QVERIFY(!loaded.result);
        QVERIFY2(
            loaded.result.message.contains("it is a folder"), qPrintable(loaded.result.message));
        QVERIFY(QFileInfo(path + "/inside").isDir());
    }

    // chattr +i stops even root. A failed save keeps the file as it was and the list in memory;
    // once the store can be written again the next save writes all of it.
    void immutableFileOrFolder_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void immutableFileOrFolder()
    {
        QFETCH(bool, folder);
        // Under the build folder: /tmp may be a tmpfs, which has no such attribute.
        QTemporaryDir dir(QDir::currentPath() + "/faults-XXXXXX");
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A", "B" }, { "a", "b" }));
        const QByteArray before = readBytes(path);
        const QString locked = folder ? dir.path() : path;
        if (!chattr("+i", locked))
            QSKIP("chattr +i needs root and a file system that has the attribute");
        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        QList<Config> configs;
        QVERIFY(store.LoadConfigs(configs));
        configs.append(configs.at(1));
        const StoreResult failed = store.SaveConfigs(configs);
        const QByteArray during = readBytes(path);
        chattr("-i", locked);
        QVERIFY(!failed);
        QVERIFY2(
            failed.message.contains(QDir::toNativeSeparators(path)), qPrintable(failed.message));
        QVERIFY2(failed.message.contains("cannot be written"), qPrintable(failed.message));
        QCOMPARE(during, before);
        QCOMPARE(namesOf(configs), (QStringList { "A", "B", "B" }));

        configs.append(configs.at(0));
        QVERIFY(store.SaveConfigs(configs));
        const Loaded after = load(path);
        QCOMPARE(after.names, (QStringList { "A", "B", "B", "A" }));
        QCOMPARE(after.cmdLines, (QStringList { "a", "b", "b", "a" }));
    }

    // A writer killed at random moments while it saves, over and over: the file is always one
    // of the two whole stores it alternates between.
    void killedDuringSaveLeavesOldOrNewStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        const int count = 3000;
        QByteArray version[2];
        for (int v = 0; v < 2; ++v) {
            QStringList names, cmdLines;
            for (int i = 0; i < count; ++i) {
                names.append(QStringLiteral("v%1 config %2, \"quoted\"").arg(v).arg(i));
                cmdLines.append(QStringLiteral("cmd ") + names.last());
            }
            const QString other = dir.filePath(QStringLiteral("v%1.conf").arg(v));
            QVERIFY(save(other, names, cmdLines));
            version[v] = readBytes(other);
        }
        QVERIFY(version[0] != version[1]);
        writeBytes(path, version[0]);
        int seen[2] = { 0, 0 };
        auto* random = QRandomGenerator::global();
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(TARVOLIN_STORE_WRITER), { path, "flip" });
            QVERIFY(writer.waitForStarted());
            QTest::qSleep(int(random->bounded(20, 120)));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            const QByteArray now = readBytes(path);
            QVERIFY2(now == version[0] || now == version[1],
                qPrintable(QStringLiteral("round %1: a file of %2 bytes is neither store")
                               .arg(round)
                               .arg(now.size())));
            ++seen[now == version[1] ? 1 : 0];
        }
        qInfo("killed 40 times: the old store was left %d times, the new one %d times", seen[0],
            seen[1]);
        QVERIFY(load(path).result);
    }

    // Two launchers saving on one store at once: both finish, what is left is a whole store
    // whose every configuration has its own command line, and neither lost the other's work:
    // every configuration either added stays unless one of them removed it, and none removed
    // comes back.
    void twoLaunchersKeepTheStoreWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "first", "second" }, { "cmd first", "cmd second" }));
        QProcess a, b;
        a.start(QStringLiteral(TARVOLIN_STORE_WRITER), { path, "churn", "150" });
        b.start(QStringLiteral(TARVOLIN_STORE_WRITER), { path, "churn", "150" });
        // Both have read the two configurations before either saves.
        for (QProcess* writer : { &a, &b }) {
            while (!writer->canReadLine())
                QVERIFY(writer->waitForReadyRead(60000));
            QCOMPARE(writer->readLine(), QByteArray("loaded\n"));
        }
        a.write("go\n");
        b.write("go\n");
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.exitStatus(), QProcess::NormalExit);
        QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        // Each writer's every change is made on what the other saved: 2 + 2 x 100 added, at most
        // 2 x 50 removed (a removal of a configuration the other removed first does nothing).
        QStringList expected { "first", "second" };
        QSet<QString> removed;
        for (QProcess* writer : { &a, &b }) {
            for (const QByteArray& line : writer->readAllStandardOutput().split('\n')) {
                if (line.startsWith("added "))
                    expected.append(QString::fromUtf8(line.mid(6)));
                else if (line.startsWith("removed "))
                    removed.insert(QString::fromUtf8(line.mid(8)));
            }
        }
        QCOMPARE(expected.size(), 2 + 2 * 100);
        expected.removeIf([&removed](const QString& name) { return removed.contains(name); });
        QStringList stored = loaded.names;
        QStringList lost;
        for (const QString& name : std::as_const(expected)) {
            if (!stored.removeOne(name))
                lost.append(name);
        }
        QVERIFY2(lost.isEmpty(), qPrintable("lost: " + lost.join(", ")));
        QVERIFY2(
            stored.isEmpty(), qPrintable("removed or twice, yet stored: " + stored.join(", ")));
        QVERIFY2(loaded.names.size() >= 102, qPrintable(QString::number(loaded.names.size())));
        for (int i = 0; i < loaded.names.size(); ++i)
            QCOMPARE(loaded.cmdLines.at(i), QStringLiteral("cmd ") + loaded.names.at(i));
    }

    // Two launchers on one file, each with its own store: what one saved is never lost by the
    // other's commands or its closing save.
    void secondLauncherKeepsWhatTheFirstSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A", "B", "C" }, { "a", "b", "c" }));
        IniFileStore fileA(path), fileB(path);
        ConfigStore a(fileA), b(fileB);
        QList<Config> configsA, configsB;
        QVERIFY(a.LoadConfigs(configsA));
        QVERIFY(b.LoadConfigs(configsB));
        QCOMPARE(catchUp(b, configsB, 2).selected, 2);
        configsB.append(configsB.at(2));
        QVERIFY(b.SaveConfigs(configsB));
        // A still shows three; before its delete it reads what B saved.
        QCOMPARE(catchUp(a, configsA, 0).selected, 0);
        QCOMPARE(namesOf(configsA), (QStringList { "A", "B", "C", "C" }));
        configsA.removeFirst();
        QVERIFY(a.SaveConfigs(configsA));
        // B's closing save, without a command before it: A's delete stays.
        QVERIFY(b.SaveConfigs(configsB));
        QCOMPARE(configsB, configsOf({ "B", "C", "C" }));
        const Loaded loaded = load(path);
        QCOMPARE(loaded.names, (QStringList { "B", "C", "C" }));
        QCOMPARE(loaded.cmdLines, (QStringList { "b", "c", "c" }));
    }

    // While one launcher's editor is open the other saves: the edit is made on what the other
    // saved, wherever the configuration being edited now stands, unless the other removed it.
    void editIsMadeOnWhatTheOtherSaved_data()
    {
        QTest::addColumn<QString>("other"); // what the second launcher does meanwhile
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("cmdLines");
        QTest::newRow("adds") << "add" << QStringList { "A", "B edited", "C", "unnamed" }
                              << QStringList { "a", "b edited", "c", "" };
        QTest::newRow("edits another") << "edit 0" << QStringList { "A2", "B edited", "C" }
                                       << QStringList { "a2", "b edited", "c" };
        QTest::newRow("deletes the edited one")
            << "delete 1" << QStringList { "A", "C" } << QStringList { "a", "c" };
        QTest::newRow("deletes one above")
            << "delete 0" << QStringList { "B edited", "C" } << QStringList { "b edited", "c" };
        QTest::newRow("moves the edited one") << "down 1" << QStringList { "A", "C", "B edited" }
                                              << QStringList { "a", "c", "b edited" };
    }
    void editIsMadeOnWhatTheOtherSaved()
    {
        QFETCH(QString, other);
        QFETCH(QStringList, names);
        QFETCH(QStringList, cmdLines);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A", "B", "C" }, { "a", "b", "c" }));
        IniFileStore fileA(path), fileB(path);
        ConfigStore a(fileA), b(fileB);
        QList<Config> configsA, configsB;
        QVERIFY(a.LoadConfigs(configsA));
        QVERIFY(b.LoadConfigs(configsB));
        QCOMPARE(catchUp(a, configsA, 1).selected, 1);
        configsA[1] = { "B edited", "b edited" }; // what the editor gives back when it closes
        if (other == "add") {
            configsB.append(newConfig());
        } else if (other == "edit 0") {
            configsB[0] = { "A2", "a2" };
        } else if (other.startsWith("delete ")) {
            configsB.removeAt(other.back().digitValue());
        } else {
            configsB.swapItemsAt(2, 1);
        }
        QVERIFY(b.SaveConfigs(configsB));
        QVERIFY(a.SaveConfigs(configsA));
        QCOMPARE(namesOf(configsA), names);
        QCOMPARE(linesOf(configsA), cmdLines);
        const Loaded loaded = load(path);
        QCOMPARE(loaded.names, names);
        QCOMPARE(loaded.cmdLines, cmdLines);
    }

    // A full disk: every save fails with the reason and the file's name, and the store stays
    // as it was to the byte, whether the disk takes none of the new file or part of it. Once
    // there is room the next save writes all of it.
    void fullDiskKeepsTheStore_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("room for the lock only") << 4096;
        QTest::newRow("room for a page of the file") << 8192;
        QTest::newRow("room for most of it") << 12288;
    }
    void fullDiskKeepsTheStore()
    {
        QFETCH(int, room);
        SmallDisk disk("64k");
        if (!disk.mounted)
            QSKIP("mounting a tmpfs needs root");
        const QString path = QDir(disk.path).filePath("Tarvolin.conf");
        QStringList names, cmdLines;
        realisticLists(200, names, cmdLines);
        QVERIFY(save(path, names, cmdLines));
        const QByteArray before = readBytes(path);
        QVERIFY(before.size() > room);
        QFile filler(QDir(disk.path).filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) { }
        QVERIFY(filler.resize(filler.size() / 4096 * 4096 - room));
        filler.close();

        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> list;
        QVERIFY(store.LoadConfigs(list));
        list.append(list.at(7));
        const StoreResult failed = store.SaveConfigs(list);
        QVERIFY(!failed);
        QVERIFY2(failed.message.contains("No space left on device"), qPrintable(failed.message));
        QVERIFY2(failed.message.contains(path), qPrintable(failed.message));
        QCOMPARE(readBytes(path), before);
        QCOMPARE(QDir(disk.path).entryList(QDir::Files, QDir::Name),
            (QStringList { "Tarvolin.conf", "filler" }));

        QVERIFY(filler.remove());
        QVERIFY(store.SaveConfigs(list));
        const Loaded after = load(path);
        QCOMPARE(after.names, names + QStringList { "Game 7" });
        QCOMPARE(after.cmdLines.last(), cmdLines.at(7));
    }

    // The file rewritten with a count that is no number while the launcher is open (an editor
    // writing in place, or sed -i renaming a new file over it): the launcher says so once,
    // keeps its list, and writes nothing from then on, closing save included.
    void countRefusedLaterKeepsTheListAndWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("semicolon, in place") << QByteArray("3;") << true;
        QTest::newRow("letter, in place") << QByteArray("3x") << true;
        QTest::newRow("letter, renamed over") << QByteArray("3x") << false;
    }
    void countRefusedLaterKeepsTheListAndWritesNothing()
    {
        QFETCH(QByteArray, count);
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        const QStringList names { "Lotus", "Challenge", "Turrican" };
        const QStringList cmdLines { "uae -0 lotus.adf", "uae -0 challenge.adf", "uae -0 tur.adf" };
        QVERIFY(save(path, names, cmdLines));
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> list;
        QVERIFY(store.LoadConfigs(list));

        QByteArray edited = readBytes(path);
        edited.replace("=Lotus\n", "=Lotus Turbo\n").replace("Anzahl=3", "Anzahl=" + count);
        if (inPlace) {
            rewriteInPlace(path, edited);
        } else {
            writeBytes(path + ".new", edited);
            QVERIFY(QFile::remove(path) && QFile::rename(path + ".new", path));
        }
        const CaughtUp caught = catchUp(store, list, 1);
        QVERIFY2(caught.message.contains("\"Anzahl\"") && caught.message.contains(count),
            qPrintable(caught.message));
        QVERIFY2(caught.message.contains("saves nothing"), qPrintable(caught.message));
        QCOMPARE(caught.selected, 1);
        QCOMPARE(namesOf(list), names);
        QCOMPARE(linesOf(list), cmdLines);

        list.append(Config { "New", "uae" });
        const StoreResult saved = store.SaveConfigs(list);
        QVERIFY(!saved);
        QVERIFY(saved.message.isEmpty()); // said once already
        QVERIFY(catchUp(store, list, 0).message.isEmpty());
        QCOMPARE(readBytes(path), edited);
    }

    // The same number of bytes written in place, within the file system's time granularity or
    // with the modification time set back (cp -p, touch -r): the next command reads them.
    void sameSizeEditInPlaceIsSeen_data()
    {
        QTest::addColumn<bool>("timesSetBack");
        QTest::addColumn<bool>("large"); // the edit megabytes into the file
        QTest::newRow("at once") << false << false;
        QTest::newRow("times set back") << true << false;
        QTest::newRow("times set back, far into a large file") << true << true;
    }
    void sameSizeEditInPlaceIsSeen()
    {
        QFETCH(bool, timesSetBack);
        QFETCH(bool, large);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QStringList names { "Alpha", "Gamma" };
        QStringList cmdLines { "uae -a", "uae -g" };
        if (large) {
            names.prepend("Padding");
            cmdLines.prepend(QString(3 << 20, u'p'));
        }
        QVERIFY(save(path, names, cmdLines));
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> list;
        QVERIFY(store.LoadConfigs(list));
        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        QByteArray edited = readBytes(path);
        edited.replace("Gamma", "Omega").replace("uae -a", "uae -o");
        rewriteInPlace(path, edited);
        if (timesSetBack) {
            const timespec times[2] = { before.st_atim, before.st_mtim };
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }
        const int first = large ? 1 : 0;
        const CaughtUp caught = catchUp(store, list, first);
        QVERIFY(caught.listChanged);
        QCOMPARE(caught.selected, -1); // its line edited: another configuration
        QCOMPARE(namesOf(list).mid(first), (QStringList { "Alpha", "Omega" }));
        QCOMPARE(linesOf(list).mid(first), (QStringList { "uae -o", "uae -g" }));
    }

    // The file is read a megabyte at a time: a line end at, across or just after a block's end,
    // and a first line longer than two blocks after a byte order mark, read as in a small file.
    void largeFileReadsAcrossBlocks_data()
    {
        QTest::addColumn<QByteArray>("end"); // every line's end
        QTest::addColumn<int>("blocks"); // the blocks before the long line's end
        QTest::addColumn<int>("at"); // where the long line's end begins, from those blocks' end
        QTest::addColumn<bool>("longFirstLine");
        QTest::newRow("new line last in a block") << QByteArray("\n") << 1 << -1 << false;
        QTest::newRow("new line first in a block") << QByteArray("\n") << 1 << 0 << false;
        QTest::newRow("carriage return and new line across blocks")
            << QByteArray("\r\n") << 1 << -1 << false;
        QTest::newRow("lone carriage return last in a block")
            << QByteArray("\r") << 1 << -1 << false;
        QTest::newRow("a value longer than two blocks") << QByteArray("\n") << 3 << 0 << false;
        QTest::newRow("byte order mark, then a line longer than two blocks")
            << QByteArray("\n") << 3 << 0 << true;
    }
    void largeFileReadsAcrossBlocks()
    {
        QFETCH(QByteArray, end);
        QFETCH(int, blocks);
        QFETCH(int, at);
        QFETCH(bool, longFirstLine);
        const qsizetype block = 1 << 20;
        QByteArray bytes = longFirstLine
            ? "\xEF\xBB\xBF; " + QByteArray(2 * block + block / 2, 'c') + end
            : QByteArray();
        bytes += "[configs]" + end + "%200n=A" + end + "%200c=";
        const qsizetype target = (blocks + (longFirstLine ? 1 : 0)) * block + at;
        const QByteArray longLine(target - bytes.size(), 'x');
        bytes += longLine + end + "%201n=B" + end + "%201c=b" + end + "Anzahl=2" + end;
        QTemporaryDir dir;
        const QString path = storeFile(dir, bytes);
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        QCOMPARE(loaded.names, (QStringList { "A", "B" }));
        QCOMPARE(loaded.cmdLines, (QStringList { QString::fromLatin1(longLine), "b" }));
        QVERIFY(resave(path));
        const QByteArray saved = readBytes(path);
        QCOMPARE(saved.startsWith("\xEF\xBB\xBF; ccc"), longFirstLine);
        QCOMPARE(load(path).cmdLines, loaded.cmdLines);
    }

    // A store of a few megabytes, read or saved by this program, is not taken for one another
    // program changed: that would read it all again before every command.
    void largeFileIsUnchangedAfterItsOwnReadAndSave_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("two blocks exactly") << qsizetype(2 << 20);
        QTest::newRow("two and a half blocks") << qsizetype(5 << 19);
    }
    void largeFileIsUnchangedAfterItsOwnReadAndSave()
    {
        QFETCH(qsizetype, size);
        QByteArray bytes = "[configs]\n%200n=A\nAnzahl=1\n%200c=";
        bytes += QByteArray(size - bytes.size() - 1, 'x') + '\n';
        QCOMPARE(bytes.size(), size);
        QTemporaryDir dir;
        const QString path = storeFile(dir, bytes);
        IniFileStore settings(path);
        StoredSection section;
        QVERIFY(settings.read(section, nullptr));
        QVERIFY(!settings.changed());
        QCOMPARE(settings.write(section, nullptr), PlatformStore::Written::Yes);
        QVERIFY(!settings.changed());
    }

    // Line ends of a lone carriage return and a byte order mark before the section read as
    // QSettings reads them; a save keeps every configuration, the mark and the other lines.
    void lineEndsAndByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("carriage returns") << QByteArray(
            "[other]\rx=1\r\r[configs]\r%200n=A\r%200c=a\r%201n=B\r%201c=b\rAnzahl=2\r");
        QTest::newRow("carriage returns and new lines")
            << QByteArray("[configs]\r\n%200n=A\r\n%200c=a\r\n%201n=B\r\n%201c=b\r\nAnzahl=2\r\n");
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBF[configs]\n%200n=A\n%200c=a\n%201n=B\n%201c=b\nAnzahl=2\n");
        QTest::newRow("byte order mark before other lines")
            << QByteArray("\xEF\xBB\xBF; mine\n[configs]\n%200n=A\n%200c=a\n%201n=B\n%201c=b\n"
                          "Anzahl=2\n");
    }
    void lineEndsAndByteOrderMark()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = storeFile(dir, bytes);
        QCOMPARE(settingsValue(path, keys::name(1)).toString(), QString("B"));
        const Loaded loaded = load(path);
        QCOMPARE(loaded.names, (QStringList { "A", "B" }));
        QCOMPARE(loaded.cmdLines, (QStringList { "a", "b" }));

        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> list;
        QVERIFY(store.LoadConfigs(list));
        list.append(newConfig());
        QVERIFY(store.SaveConfigs(list));
        const QByteArray saved = readBytes(path);
        QCOMPARE(saved.startsWith("\xEF\xBB\xBF"), bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(load(path).names, (QStringList { "A", "B", "unnamed" }));
        QCOMPARE(settingsValue(path, keys::name(0)).toString(), QString("A"));
        if (bytes.contains("[other]"))
            QCOMPARE(QSettings(path, QSettings::IniFormat).value("other/x").toString(), "1");
        if (bytes.contains("; mine"))
            QVERIFY(saved.startsWith("\xEF\xBB\xBF; mine\n"));
    }

    // A save refused, then the folder writable again and another launcher's save: the next
    // command makes this window's change again on what that one saved or, where several
    // changes wait, keeps the window's list and says so; the next save writes it.
    void unsavedChangesSurviveAnotherSave_data()
    {
        QTest::addColumn<bool>("twoChanges");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one change, made again") << false << QStringList { "A", "B2", "C", "D" };
        QTest::newRow("two changes, kept") << true << QStringList { "A2", "B", "C", "D" };
    }
    void unsavedChangesSurviveAnotherSave()
    {
        QFETCH(bool, twoChanges);
        QFETCH(QStringList, names);
        QTemporaryDir dir(QDir::currentPath() + "/faults-XXXXXX");
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A", "B", "C" }, { "a", "b", "c" }));
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> list;
        QVERIFY(store.LoadConfigs(list));
        if (!chattr("+i", dir.path()))
            QSKIP("chattr +i needs root and a file system that has the attribute");
        list.append(Config { "D", "d" });
        const bool refused = !store.SaveConfigs(list);
        if (twoChanges) {
            list[0] = { "A2", "a2" };
            store.SaveConfigs(list);
        }
        chattr("-i", dir.path());
        QVERIFY(refused);
        {
            IniFileStore otherFile(path);
            ConfigStore other(otherFile);
            QList<Config> otherList;
            QVERIFY(other.LoadConfigs(otherList));
            otherList[1] = { "B2", "b2" };
            QVERIFY(other.SaveConfigs(otherList));
        }
        const CaughtUp caught = catchUp(store, list, -1);
        QCOMPARE(namesOf(list), names);
        QCOMPARE(caught.message.contains("kept as it is"), twoChanges);
        QVERIFY(store.SaveConfigs(list));
        QCOMPARE(load(path).names, names);
    }

    // A store that cannot be read is refused at start with the reason, and not taken as empty.
    void unreadableStoreSaysSoAtStart_data()
    {
        QTest::addColumn<bool>("asAnotherUser");
        QTest::newRow("under a file") << false;
        QTest::newRow("in a folder without permission") << true;
    }
    void unreadableStoreSaysSoAtStart()
    {
        QFETCH(bool, asAnotherUser);
        QTemporaryDir dir;
        if (!asAnotherUser) {
            const QString file = storeFile(dir, "[configs]\n");
            const Loaded loaded = load(file + "/Tarvolin.conf");
            QVERIFY(!loaded.result);
            QVERIFY2(loaded.result.message.contains("cannot be read (Not a directory)"),
                qPrintable(loaded.result.message));
            return;
        }
        if (::geteuid() != 0)
            QSKIP("running as another user needs root");
        const QString folder = dir.filePath("private");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/Tarvolin.conf";
        QVERIFY(save(path, { "A" }, { "a" }));
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther);
        QProcess writer;
        writer.start("setpriv",
            { "--reuid=65534", "--regid=65534", "--clear-groups",
                QStringLiteral(TARVOLIN_STORE_WRITER), path, "load" });
        QVERIFY(writer.waitForFinished(30000));
        const QByteArray said = writer.readAllStandardError();
        if (writer.exitCode() == 127 || said.contains("setpriv"))
            QSKIP("setpriv cannot start the helper as another user here");
        QCOMPARE(writer.exitCode(), 1);
        QVERIFY2(said.contains("cannot be read (Permission denied)"), said.constData());
    }

    // What a crash leaves beside the store: a lock left empty, the lock of a process that is
    // gone, a temporary file. The next save goes ahead at once and leaves none of them.
    void leftoversOfACrashAreCleared_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("empty lock") << "empty lock";
        QTest::newRow("lock of a killed process") << "killed";
        QTest::newRow("temporary file") << "temporary";
    }
    void leftoversOfACrashAreCleared()
    {
        QFETCH(QString, leftover);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A" }, { "a" }));
        if (leftover == "empty lock") {
            writeBytes(path + ".lock", {});
        } else if (leftover == "killed") {
            QProcess holder;
            holder.start(QStringLiteral(TARVOLIN_STORE_WRITER), { path, "hold" });
            QVERIFY(holder.waitForReadyRead(30000));
            QCOMPARE(holder.readLine(), QByteArray("locked\n"));
            ::kill(pid_t(holder.processId()), SIGKILL);
            QVERIFY(holder.waitForFinished());
            QVERIFY(QFile::exists(path + ".lock"));
        } else {
            writeBytes(path + ".saving", "[configs]\n%200n=half");
        }
        QElapsedTimer took;
        took.start();
        QVERIFY(save(path, { "A", "B" }, { "a", "b" }));
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(load(path).names, (QStringList { "A", "B" }));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "Tarvolin.conf" });
    }

    // What stands where the save writes its new file and is no file of this program's own: a
    // link is not followed (its target stays as it is) and a FIFO does not hang the save; the
    // save is refused with what stands there, and the store is kept to the byte.
    void somethingInTheWayOfTheNewFileIsRefused_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<QString>("said");
        QTest::newRow("link to another file") << "link"
                                              << "a link";
        QTest::newRow("link to nowhere") << "dangling"
                                         << "a link";
        QTest::newRow("FIFO") << "fifo"
                              << "a FIFO";
        QTest::newRow("file of another user") << "foreign"
                                              << "a file of another user";
    }
    void somethingInTheWayOfTheNewFileIsRefused()
    {
        QFETCH(QString, thing);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A" }, { "a" }));
        const QByteArray before = readBytes(path);
        const QString victim = dir.filePath("victim");
        writeBytes(victim, "mine\n");
        const QString temporary = path + ".saving";
        if (thing == "link") {
            QVERIFY(QFile::link(victim, temporary));
        } else if (thing == "dangling") {
            QVERIFY(QFile::link(dir.filePath("nowhere"), temporary));
        } else if (thing == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(temporary).constData(), 0600), 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            writeBytes(temporary, "theirs\n");
            QCOMPARE(::chown(QFile::encodeName(temporary).constData(), 65534, 65534), 0);
        }
        const StoreResult saved = save(path, { "A", "B" }, { "a", "b" });
        QVERIFY(!saved);
        QVERIFY2(saved.message.contains(said) && saved.message.contains(temporary),
            qPrintable(saved.message));
        QCOMPARE(readBytes(path), before);
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readBytes(victim), QByteArray("mine\n"));
        QVERIFY(QFileInfo(temporary).isSymLink() || QFileInfo::exists(temporary));
    }

    // The new file has the store's mode from its creation on: a private store never lies open
    // to others during a save, whatever the umask gives a new file. The save is stopped as the
    // file appears, and its mode read then.
    void newFileHasTheStoresModeFromItsCreation()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QStringList names, cmdLines;
        realisticLists(20000, names, cmdLines); // a save long enough to be caught in it
        QVERIFY(save(path, names, cmdLines));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const mode_t umaskWas = ::umask(022);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(
            ::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE) >= 0);
        QProcess writer;
        writer.start(QStringLiteral(TARVOLIN_STORE_WRITER), { path, "churn", "1" });
        while (!writer.canReadLine())
            QVERIFY(writer.waitForReadyRead(60000));
        QCOMPARE(writer.readLine(), QByteArray("loaded\n"));
        writer.write("go\n");
        QVERIFY(writer.waitForBytesWritten());
        bool created = false;
        mode_t during = 0;
        alignas(inotify_event) char events[4096];
        while (!created) {
            const ssize_t got = ::read(watch, events, sizeof events);
            QVERIFY(got > 0);
            for (char* at = events; at < events + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len && QByteArray(event->name) == "Tarvolin.conf.saving") {
                    ::kill(pid_t(writer.processId()), SIGSTOP);
                    struct stat status { };
                    if (::stat(QFile::encodeName(path + ".saving").constData(), &status) == 0) {
                        during = status.st_mode & 07777;
                        created = true;
                    }
                    ::kill(pid_t(writer.processId()), SIGCONT);
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        ::umask(umaskWas);
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(QString::number(during, 8), QString("600"));
        struct stat after { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(QString::number(after.st_mode & 07777, 8), QString("600"));
        QCOMPARE(load(path).names.size(), 20001);
    }

    // A store the user has made read-only, or in a folder made so, is not replaced, though root
    // (as the tests may run) could: the message says which of the two stops the save.
    void readOnlyFileOrFolderIsRefused_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("said");
        QTest::newRow("file 0444") << false << "the file %1 is read-only";
        QTest::newRow("folder 0555") << true << "the folder %1 cannot be written";
    }
    void readOnlyFileOrFolderIsRefused()
    {
        QFETCH(bool, folder);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath("store/Tarvolin.conf");
        QVERIFY(save(path, { "A" }, { "a" }));
        const QByteArray before = readBytes(path);
        const QString locked = folder ? dir.filePath("store") : path;
        const QFile::Permissions was = QFile::permissions(locked);
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
            | (folder ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFile::Permissions());
        QVERIFY(QFile::setPermissions(locked, readOnly));
        const StoreResult saved = save(path, { "A", "B" }, { "a", "b" });
        const QByteArray during = readBytes(path);
        // Without the bits for this user, which root has whatever the mode.
        const QFile::Permissions after
            = QFile::permissions(locked) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QFile::setPermissions(locked, was);
        QVERIFY(!saved);
        QVERIFY2(saved.message.contains(said.arg(QFileInfo(locked).absoluteFilePath())),
            qPrintable(saved.message));
        QCOMPARE(during, before);
        QCOMPARE(after, readOnly);
        QCOMPARE(QDir(dir.filePath("store")).entryList(QDir::Files | QDir::Hidden),
            QStringList { "Tarvolin.conf" });
        QVERIFY(save(path, { "A", "B" }, { "a", "b" }));
        QCOMPARE(load(path).names, (QStringList { "A", "B" }));
    }

    // A store that is a link stays one: a save replaces the file it leads to, also where that
    // file does not exist yet, and is refused where the folder it would stand in does not exist.
    void storeThatIsALinkStaysALink_data()
    {
        QTest::addColumn<QString>("target"); // relative to the link's folder
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("written");
        QTest::newRow("to a file") << "dotfiles/Tarvolin.conf" << true << true;
        QTest::newRow("to no file yet") << "dotfiles/Tarvolin.conf" << false << true;
        QTest::newRow("to a link to no file yet") << "second" << false << true;
        QTest::newRow("into a folder that does not exist")
            << "gone/Tarvolin.conf" << false << false;
    }
    void storeThatIsALinkStaysALink()
    {
        QFETCH(QString, target);
        QFETCH(bool, exists);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("dotfiles"));
        const QString path = dir.filePath("Tarvolin.conf");
        QString file = dir.filePath(target);
        if (target == "second") {
            file = dir.filePath("dotfiles/last.conf");
            QVERIFY(QFile::link("dotfiles/last.conf", dir.filePath(target)));
        }
        if (exists)
            QVERIFY(save(file, { "A" }, { "a" }));
        QVERIFY(QFile::link(target, path)); // relative, as a dotfile manager makes it
        QCOMPARE(load(path).names, exists ? QStringList { "A" } : QStringList());
        const StoreResult saved = save(path, { "A", "B" }, { "a", "b" });
        QCOMPARE(bool(saved), written);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFile::symLinkTarget(path), dir.filePath(target));
        if (written) {
            QCOMPARE(load(file).names, (QStringList { "A", "B" }));
            QCOMPARE(load(path).names, (QStringList { "A", "B" }));
        } else {
            QVERIFY2(saved.message.contains("does not exist")
                    && saved.message.contains(QDir::toNativeSeparators(file)),
                qPrintable(saved.message));
            QVERIFY(!QFileInfo::exists(dir.filePath("gone")));
        }
    }

    // A read while another program writes the file in place: what it sees half-written (a file
    // emptied, a count cut short) is read again a moment later, and only a count still refused
    // then stops the saves.
    void readDuringAnInPlaceWriteIsReadAgain_data()
    {
        QTest::addColumn<QByteArray>("cut"); // the file is cut after this, or empty
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("cut after the count's key") << QByteArray("Anzahl=");
    }
    void readDuringAnInPlaceWriteIsReadAgain()
    {
        QFETCH(QByteArray, cut);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A", "B" }, { "a", "b" }));
        IniFileStore settings(path);
        ConfigStore store(settings);
        QList<Config> list;
        QVERIFY(store.LoadConfigs(list));
        QVERIFY(save(dir.filePath("whole.conf"), { "A", "B", "C" }, { "a", "b", "c" }));
        const QByteArray whole = readBytes(dir.filePath("whole.conf"));
        const QByteArray torn
            = cut.isEmpty() ? QByteArray() : whole.first(whole.indexOf(cut) + cut.size());
        rewriteInPlace(path, torn);
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write(whole.mid(torn.size()));
        });
        const CaughtUp caught = catchUp(store, list, 1);
        writer.join();
        QVERIFY2(caught.message.isEmpty(), qPrintable(caught.message));
        QCOMPARE(namesOf(list), (QStringList { "A", "B", "C" }));
        list.append(Config { "D", "d" });
        QVERIFY(store.SaveConfigs(list));
        QCOMPARE(load(path).names, (QStringList { "A", "B", "C", "D" }));
    }

    // Three launchers saving and an editor that does not take the lock, each edit a new file
    // renamed over the store as sed -i does it, for some seconds. A launcher's save reads the
    // file once more after its new file is on the disk and just before its rename, and makes
    // its change again on an edit it finds: an edit is lost only where it lands between that
    // read and the rename. That instant is measured as the time the read takes, and the edits
    // lost must be no more than it explains, with room for the scheduler's whims.
    void unlockedEditorLosesOnlyTheLastInstant()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "first", "second" }, { "cmd first", "cmd second" }));
        QByteArray bytes = readBytes(path) + "\n[editor]\n";
        writeBytes(path, bytes);
        const int rounds = 600;
        QList<QProcess*> writers;
        for (int i = 0; i < 3; ++i) {
            auto* writer = new QProcess(this);
            writer->start(
                QStringLiteral(TARVOLIN_STORE_WRITER), { path, "churn", QString::number(rounds) });
            writers.append(writer);
        }
        for (QProcess* writer : writers) {
            while (!writer->canReadLine())
                QVERIFY(writer->waitForReadyRead(60000));
            QCOMPARE(writer->readLine(), QByteArray("loaded\n"));
        }
        std::atomic<bool> done = false;
        int edits = 0;
        std::thread editor([&] {
            const QByteArray edited = QFile::encodeName(path + ".sed");
            while (!done) {
                QByteArray now = readBytes(path);
                if (!now.endsWith('\n'))
                    continue;
                now += "e" + QByteArray::number(edits) + "=1\n";
                QFile file(path + ".sed");
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                    || file.write(now) != now.size())
                    break;
                file.close();
                if (::rename(edited.constData(), QFile::encodeName(path).constData()) != 0)
                    break;
                ++edits;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QElapsedTimer took;
        took.start();
        for (QProcess* writer : writers)
            writer->write("go\n");
        // The instant left: the last read of the file, which the rename follows at once. It is
        // timed while the others run, on the same busy machine.
        IniFileStore settings(path);
        StoredSection section;
        QVERIFY(settings.read(section, nullptr));
        qint64 reads = 0, readTime = 0;
        for (QProcess* writer : writers) {
            while (writer->state() != QProcess::NotRunning && took.elapsed() < 120000) {
                QElapsedTimer reading;
                reading.start();
                settings.changed();
                readTime += reading.nsecsElapsed();
                ++reads;
                writer->waitForFinished(5);
            }
        }
        done = true;
        editor.join();
        const qint64 seconds = took.elapsed() / 1000;
        for (QProcess* writer : writers) {
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
        }
        const double window = double(readTime) / std::max<qint64>(1, reads) / 1e9;
        const QByteArray after = readBytes(path);
        int lost = 0;
        for (int i = 0; i < edits; ++i)
            lost += after.contains("\ne" + QByteArray::number(i) + "=1\n") ? 0 : 1;
        const int saves = 3 * rounds;
        // Each save may lose the edits that land in its instant; an edit comes every
        // (elapsed / edits) seconds.
        const double explained
            = saves * window * edits / std::max<qint64>(1, took.elapsed()) * 1000;
        qInfo("%d edits in %lld s beside %d saves: %d lost; the instant left is %.0f us, which "
              "explains %.2f",
            edits, seconds, saves, lost, window * 1e6, explained);
        QVERIFY(edits >= 50);
        QVERIFY2(lost <= 2 + 4 * explained, qPrintable(QString::number(lost)));
        const Loaded loaded = load(path);
        QVERIFY2(loaded.result, qPrintable(loaded.result.message));
        for (int i = 0; i < loaded.names.size(); ++i)
            QCOMPARE(loaded.cmdLines.at(i), QStringLiteral("cmd ") + loaded.names.at(i));
    }

    // A command on a configuration the other launcher has moved does nothing, writes nothing,
    // and the list shows the file.
    void commandOnAConfigurationMovedMeanwhileDoesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        QVERIFY(save(path, { "A", "B", "C" }, { "a", "b", "c" }));
        IniFileStore fileA(path), fileB(path);
        ConfigStore a(fileA), b(fileB);
        QList<Config> configsA, configsB;
        QVERIFY(a.LoadConfigs(configsA));
        QVERIFY(b.LoadConfigs(configsB));
        configsB.swapItemsAt(1, 2);
        QVERIFY(b.SaveConfigs(configsB));
        const QByteArray saved = readBytes(path);
        QCOMPARE(catchUp(a, configsA, 2).selected, 1); // B, moved up
        QCOMPARE(configsA, configsOf({ "A", "C", "B" }));
        QCOMPARE(readBytes(path), saved);
        // The configuration that did not move is still there for a command.
        QCOMPARE(catchUp(a, configsA, 0).selected, 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_store_faults.moc"
