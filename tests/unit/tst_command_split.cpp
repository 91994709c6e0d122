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

// QTest runs each private slot as a test. Where a slot has a partner ending in _data, the partner
// fills a table first and the slot then runs once for each row. Every test goes through
// resolveCommandLine or splitCommandLine and looks at the words, the program found or the message;
// no found program is started.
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
        // Without the C++ escapes the line reads uae -0 "My Disks/a b.adf". The quotes hold the
        // blanks together and are then dropped, so two arguments come out, not four.
        QTest::newRow("quotes group") << "uae -0 \"My Disks/a b.adf\""
                                      << "uae" << QStringList { "-0", "My Disks/a b.adf" };
        // There is no shell to act on ; | $HOME or *, so each arrives as an ordinary argument:
        // nothing is chained, piped, expanded or matched against files.
        QTest::newRow("shell characters stay literal")
            << "uae ; rm -rf x | $HOME *"
            << "uae" << QStringList { ";", "rm", "-rf", "x", "|", "$HOME", "*" };
        // A blank only ends a word. With nothing after it no empty argument may appear, unlike the
        // empty quotes below.
        QTest::newRow("trailing space") << "uae.exe "
                                        << "uae.exe" << QStringList {};
#ifndef Q_OS_WIN
        // A POSIX shell's rules; Windows splits as QProcess::splitCommand.
        QTest::newRow("empty quotes are an empty argument")
            << "uae \"\" '' -a"
            << "uae" << QStringList { "", "", "-a" };
        // The # hides the rest of its own line only: "#-s 2" is dropped, the newline ends the
        // comment, and -a is an argument again.
        QTest::newRow("a comment at a word's start") << "uae -f 1 #-s 2\n-a"
                                                     << "uae" << QStringList { "-f", "1", "-a" };
        // The literal ends in a, backslash, newline, b. Backslash and newline vanish together, so
        // the word is "ab", while the bare newline before 1 parts two words.
        QTest::newRow("blanks: space, tab, newline; a backslash joins lines")
            << "uae\t-f\n1 a\\\nb"
            << "uae" << QStringList { "-f", "1", "ab" };
#endif
    }
    void splitsWithoutAShell()
    {
        QFETCH(QString, commandLine);
        // The second argument is the folder searched before PATH. Here it does not exist, and only
        // the words are compared, so the rows hold whether or not a uae is installed.
        const ResolvedCommand command = resolveCommandLine(commandLine, "/nonexistent");
        QTEST(command.program, "program");
        QTEST(command.arguments, "arguments");
    }

    void findsProgramBesideUsBeforePathButNeverInCurrentFolder()
    {
        QTemporaryDir ours, elsewhere;
        // The returned path is what the first lookup must give, although PATH has a program of the
        // same name.
        const QString shadow = writeRecorder(ours, kOnPath); // shadows the system's on purpose
        writeRecorder(elsewhere, "onlyhere");
        QCOMPARE(resolveCommandLine(kOnPath + " -c x", ours.path()).executable,
            QDir::toNativeSeparators(shadow));
        // This folder holds no program of that name, so the search must go on to PATH. The
        // expected path is asked of Qt because it differs between systems.
        QCOMPARE(resolveCommandLine(kOnPath + " -c x", elsewhere.path()).executable,
            QDir::toNativeSeparators(QStandardPaths::findExecutable(kOnPath)));

        // The current folder belongs to the whole process. It is put back before the checks,
        // because a failing QVERIFY leaves the slot at once and later tests would run in a folder
        // that is about to be deleted.
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        // "onlyhere" lies in the current folder but not in ours, so finding anything here would
        // mean the current folder was searched.
        const ResolvedCommand command = resolveCommandLine("onlyhere", ours.path());
        QDir::setCurrent(before);
        QVERIFY(command.executable.isEmpty());
        QVERIFY(command.error.contains("\"onlyhere\""));
    }

    // A program is found as the platform's own start finds it: on Windows a file name without
    // an extension with ".exe", then ".com" (as CreateProcessW does), by its path and by its name
    // alike; a batch file needs a shell, and none runs here.
    void findsTheProgramAsThePlatformDoes_data()
    {
        QTest::addColumn<QStringList>("files"); // a name ending in "/" is a folder
        QTest::addColumn<QString>("program"); // %dir% the folder of the files
        QTest::addColumn<QString>("found"); // the file found there; empty: nothing starts
        QTest::addColumn<QString>("reason"); // what the message says then
        QTest::newRow("a path with its extension")
            << QStringList { "record.exe" } << "%dir%/record.exe"
            << "record.exe"
            << "";
        QTest::newRow("a folder of the program's name")
            << QStringList { "record/" } << "%dir%/record"
            << ""
            << "is a folder, not a program";
        QTest::newRow("nothing of that name") << QStringList {} << "%dir%/record"
                                              << ""
                                              << "does not exist";
#ifdef Q_OS_WIN
        QTest::newRow("a path without its extension")
            << QStringList { "record.exe" } << "%dir%\\record"
            << "record.exe"
            << "";
        // The result keeps the spelling that was typed and adds ".exe" to it; it does not take
        // over the file's own "record.exe".
        QTest::newRow("a path in any case") << QStringList { "record.exe" } << "%dir%\\RECORD"
                                            << "RECORD.exe"
                                            << "";
        QTest::newRow(".com where no .exe is") << QStringList { "record.com" } << "%dir%\\record"
                                               << "record.com"
                                               << "";
        // Both files exist and .com is created first, so .exe has to win by rule and not by order
        // of creation.
        QTest::newRow(".exe before .com")
            << QStringList { "record.com", "record.exe" } << "%dir%\\record"
            << "record.exe"
            << "";
        // The folder matches the typed path exactly, yet it must not end the search: the name with
        // ".exe" is still tried. Only when no such file exists is the folder itself reported.
        QTest::newRow("a folder of that name beside the program")
            << QStringList { "record/", "record.exe" } << "%dir%\\record"
            << "record.exe"
            << "";
        QTest::newRow("a name without its extension") << QStringList { "record.exe" } << "record"
                                                      << "record.exe"
                                                      << "";
        QTest::newRow("a name, .com") << QStringList { "record.com" } << "record"
                                      << "record.com"
                                      << "";
        QTest::newRow("a batch file") << QStringList { "run.bat" } << "%dir%\\run.bat"
                                      << ""
                                      << "is a batch file";
        QTest::newRow("a command script") << QStringList { "run.cmd" } << "%dir%\\run.cmd"
                                          << ""
                                          << "is a batch file";
        QTest::newRow("a batch file by its name") << QStringList { "run.bat" } << "run.bat"
                                                  << ""
                                                  << "is a batch file";
        QTest::newRow("a batch file is no program without its extension")
            << QStringList { "run.bat" } << "%dir%\\run"
            << ""
            << "does not exist";
        // A bare name is searched for in several places, so its message differs from the "does not
        // exist" given for a path.
        QTest::newRow("a batch file's name without its extension")
            << QStringList { "run.bat" } << "run"
            << ""
            << "was found neither in";
#else
        QTest::newRow("a name as written") << QStringList { "record" } << "record"
                                           << "record"
                                           << "";
        QTest::newRow("no extension added") << QStringList { "record.exe" } << "%dir%/record"
                                            << ""
                                            << "does not exist";
#endif
    }
    void findsTheProgramAsThePlatformDoes()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(QString, found);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The row's files are made in three ways: a trailing "/" is cut off and makes a folder, an
        // .exe goes through writeRecorder, and any other name is a copy of the recorder under
        // exactly that name.
        for (const QString& file : files) {
            if (file.endsWith(u'/'))
                QVERIFY(QDir(dir.path()).mkdir(file.chopped(1)));
            else if (file.endsWith(".exe"))
                writeRecorder(dir, file);
            else
                QVERIFY(QFile::copy(TARVOLIN_RECORDER, dir.filePath(file)));
        }
        program.replace("%dir%", QDir::toNativeSeparators(dir.path()));
        // The quotes keep the program one word even if the temporary folder's path has blanks in
        // it.
        const ResolvedCommand command = resolveCommandLine('"' + program + "\" -f 2", dir.path());
        // The program word stays as typed even when nothing is found; only executable tells
        // whether there is something to start.
        QCOMPARE(command.program, program);
        QCOMPARE(command.arguments, (QStringList { "-f", "2" }));
        QCOMPARE(command.executable,
            found.isEmpty() ? QString() : QDir::toNativeSeparators(dir.filePath(found)));
        QVERIFY2(command.error.contains(reason), qPrintable(command.error));
        if (!reason.isEmpty())
            QVERIFY2(command.error.contains('"' + QDir::toNativeSeparators(program) + '"'),
                qPrintable(command.error));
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
        // The rule goes by how an entry is written, not by the folder it leads to: the current
        // folder counts when PATH gives it as an absolute path.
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
        // Without this copy the row "bin:%there%" would find nothing even if relative entries were
        // followed, and so would prove nothing.
        writeRecorder(here, "bin/onlyhere");
        writeRecorder(there, "elsewhere");
        path.replace("%here%", here.path()).replace("%there%", there.path());
        // PATH and the current folder are shared by the whole process. Both are changed just
        // around the two lookups and restored before the first check that could leave the slot.
        const QByteArray before = qgetenv("PATH");
        const QString folder = QDir::currentPath();
        qputenv("PATH", QFile::encodeName(path));
        QDir::setCurrent(here.path());
        const ResolvedCommand command = resolveCommandLine("onlyhere", "/nonexistent");
        // Every row lists %there%, so this lookup must succeed each time: skipping one entry may
        // not end the search of PATH.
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
        // The closed quotes give "a b" as usual. The last word is cut where the open quote begins,
        // so "/My Ga" is lost and "--floppy_drive_0=" remains.
        QCOMPARE(splitCommandLine("fs-uae -s 'a b' --floppy_drive_0=\"/My Ga", &error),
            (QStringList { "fs-uae", "-s", "a b", "--floppy_drive_0=" }));
        QVERIFY(error.contains("never closed"));
        // Nothing stands before this open quote, so there is no word to keep, not even an empty
        // one.
        QCOMPARE(splitCommandLine("'fs-uae", &error), QStringList {});
        // sh is on PATH and would be found for a sound line; the open quote alone has to leave
        // executable empty.
        QVERIFY(resolveCommandLine("sh -c 'x", "/nonexistent").executable.isEmpty());
    }
#endif
};

QTEST_GUILESS_MAIN(TestCommandSplit)
#include "tst_command_split.moc"
