// The words a started program receives and the program a start finds, on real files in
// temporary folders.

#include "cmdline/command_split.h"
#include "scripts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin::testing;
using namespace tarvolin;

namespace {

// A program every system has on its search path.
#ifdef Q_OS_WIN
const QString kOnPath = QStringLiteral("cmd");
#else
const QString kOnPath = QStringLiteral("sh");
#endif

} // namespace

class TestCommandSplit : public QObject {
    Q_OBJECT

private slots:
    void splitsWithoutAShell_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << "uae -f 1 -s 2"
                               << "uae" << QStringList { "-f", "1", "-s", "2" };
        QTest::newRow("quotes group") << "uae -0 \"My Disks/a b.adf\""
                                      << "uae" << QStringList { "-0", "My Disks/a b.adf" };
        QTest::newRow("shell characters stay literal")
            << "uae ; rm -rf x | $HOME *"
            << "uae" << QStringList { ";", "rm", "-rf", "x", "|", "$HOME", "*" };
        QTest::newRow("trailing space") << "uae.exe "
                                        << "uae.exe" << QStringList {};
#ifndef Q_OS_WIN
        // A POSIX shell's rules; Windows splits as QProcess::splitCommand.
        QTest::newRow("empty quotes are an empty argument")
            << "uae \"\" '' -a"
            << "uae" << QStringList { "", "", "-a" };
        QTest::newRow("a comment at a word's start") << "uae -f 1 #-s 2\n-a"
                                                     << "uae" << QStringList { "-f", "1", "-a" };
        QTest::newRow("blanks: space, tab, newline; a backslash joins lines")
            << "uae\t-f\n1 a\\\nb"
            << "uae" << QStringList { "-f", "1", "ab" };
#endif
    }
    void splitsWithoutAShell()
    {
        QFETCH(QString, commandLine);
        const ResolvedCommand command = resolveCommandLine(commandLine, "/nonexistent");
        QTEST(command.program, "program");
        QTEST(command.arguments, "arguments");
    }

    void findsProgramBesideUsBeforePathButNeverInCurrentFolder()
    {
        QTemporaryDir ours, elsewhere;
        const QString shadow = writeRecorder(ours, kOnPath); // shadows the system's on purpose
        writeRecorder(elsewhere, "onlyhere");
        QCOMPARE(resolveCommandLine(kOnPath + " -c x", ours.path()).executable,
            QDir::toNativeSeparators(shadow));
        QCOMPARE(resolveCommandLine(kOnPath + " -c x", elsewhere.path()).executable,
            QDir::toNativeSeparators(QStandardPaths::findExecutable(kOnPath)));

        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const ResolvedCommand command = resolveCommandLine("onlyhere", ours.path());
        QDir::setCurrent(before);
        QVERIFY(command.executable.isEmpty());
        QVERIFY(command.error.contains("\"onlyhere\""));
    }

    // An empty or relative entry of PATH names the current folder, or one below it, and no
    // program is looked for there; the absolute entries around them still count.
    void pathEntriesThatNameTheCurrentFolderAreSkipped_data()
    {
        QTest::addColumn<QString>("path"); // %here% the current folder's program, %there% another
        QTest::addColumn<bool>("found");
        QTest::newRow("dot") << ".:%there%" << false;
        QTest::newRow("empty entry in front") << ":%there%" << false;
        QTest::newRow("empty entry at the end") << "%there%:" << false;
        QTest::newRow("relative folder") << "bin:%there%" << false;
        QTest::newRow("the same folder, absolute") << "%here%:%there%" << true;
    }
    void pathEntriesThatNameTheCurrentFolderAreSkipped()
    {
#ifdef Q_OS_WIN
        QSKIP("PATH of ':'-parted entries is Unix's; Windows looks in its own folder first");
#endif
        QFETCH(QString, path);
        QTemporaryDir here, there;
        QVERIFY(QDir(here.path()).mkdir("bin"));
        writeRecorder(here, "onlyhere");
        writeRecorder(here, "bin/onlyhere");
        writeRecorder(there, "elsewhere");
        path.replace("%here%", here.path()).replace("%there%", there.path());
        const QByteArray before = qgetenv("PATH");
        const QString folder = QDir::currentPath();
        qputenv("PATH", QFile::encodeName(path));
        QDir::setCurrent(here.path());
        const ResolvedCommand command = resolveCommandLine("onlyhere", "/nonexistent");
        const QString elsewhere = resolveCommandLine("elsewhere", "/nonexistent").executable;
        QDir::setCurrent(folder);
        qputenv("PATH", before);
        QFETCH(bool, found);
        QCOMPARE(command.executable, found ? here.filePath("onlyhere") : QString());
        QCOMPARE(elsewhere, there.filePath("elsewhere"));
    }

#ifndef Q_OS_WIN
    // Unix splits as a POSIX shell does; Windows as QProcess::splitCommand.
    // The words before the fault stay readable (the editor's form follows the program word
    // while a quote is being typed), but the line is never started.
    void anOpenQuoteKeepsTheWordsBeforeIt()
    {
        QString error;
        QCOMPARE(splitCommandLine("fs-uae -s 'a b' --floppy_drive_0=\"/My Ga", &error),
            (QStringList { "fs-uae", "-s", "a b", "--floppy_drive_0=" }));
        QVERIFY(error.contains("never closed"));
        QCOMPARE(splitCommandLine("'fs-uae", &error), QStringList {});
        QVERIFY(resolveCommandLine("sh -c 'x", "/nonexistent").executable.isEmpty());
    }
#endif
};

QTEST_GUILESS_MAIN(TestCommandSplit)
#include "tst_command_split.moc"
