/*
 * Starts real programs through NativeProcessStarter and checks what a user would notice: which
 * command lines are refused and why, which arguments arrive, how an early end is reported and
 * where the output is kept. Most tests write a small recorder program into a temporary folder,
 * script it with recorderThen(), start it by name and read back what it recorded. start() answers
 * at once; watch() must follow it and reports through a callback, which the tests catch in an
 * optional and wait for with the QTRY macros. The place of the start log follows XDG_CACHE_HOME,
 * which the whole process shares, so a test that changes it sets it back at its end.
 */
#include "app/process_start.h"
#include "scripts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tarvolin::testing;
using namespace tarvolin;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without that ending then runs once for each row,
// reading the columns by name with QFETCH.
class TestProcessStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache; // every start's log goes here, not into the user's cache

private slots:
    // Qt Test calls this slot once, before the first test, so no program is started while the log
    // would still go to the user's own cache.
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // Windows has no variable for the cache folder; Qt's test mode moves it aside.
        QStandardPaths::setTestModeEnabled(true);
#endif
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    // The reason is only a part of the message that must appear in it, so the wording around it
    // may change. %dir% and %exe% stand for values that are known only when the row runs.
    void refusesWhatCannotStart_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << ""
                               << "empty";
        QTest::newRow("only spaces") << "   "
                                     << "empty";
        QTest::newRow("missing program") << "no-such-program-here -f 1"
                                         << "no-such-program-here";
        QTest::newRow("a folder") << "%dir%"
                                  << "folder";
        QTest::newRow("not executable") << "%dir%/plain.txt"
                                        << "not executable";
        // The file has the executable permission and, on Windows, the .exe ending, so neither can
        // be the reason for the refusal. It is the system that fails to run its three bytes.
        QTest::newRow("not a program") << "%dir%/garbage%exe%"
                                       << "could not be started";
#ifndef Q_OS_WIN
        // Faults of a POSIX shell's split; on Windows every line splits.
        QTest::newRow("double quote left open")
            << "uae -0 \"a.adf -s 1"
            << "the double quote (\") at character 8 is never closed (from there: \"a.adf -s 1)";
        // Positions count from 1: "uae " takes 4 characters and "--floppy_drive_0=" takes 17, so
        // the quote is character 22.
        QTest::newRow("single quote left open")
            << "uae --floppy_drive_0='/My Games/a.adf"
            << "the single quote (') at character 22 is never closed";
        // The line reads uae "a\" b. The quote at character 8 is escaped and so is plain text,
        // which leaves the one at character 5 open.
        QTest::newRow("an escaped quote closes nothing")
            << "uae \"a\\\" b"
            << "the double quote (\") at character 5 is never closed";
        // The message shows 40 characters of the rest, here the quote and 39 of the 100 letters,
        // and then an ellipsis.
        QTest::newRow("a long rest is cut") << "uae '"
                + QString(100, u'x') << "(from there: '" + QString(39, u'x') + QChar(0x2026) + ")";
        // The apostrophe at character 8 lies in the comment and must not be reported. The line
        // break, character 10, ends the comment, so the double quote at 11 counts again.
        QTest::newRow("a quote in a comment opens nothing, after it one does")
            << "uae #it's\n\"x"
            << "the double quote (\") at character 11 is never closed";
        // The symbol takes two UTF-16 units in a QString. Counting units would put the quote at 8,
        // while a reader of the line counts 7.
        QTest::newRow("counted in characters, not UTF-16 units")
            << u"uae \U0001F3AE 'x"_s << "the single quote (') at character 7 is never closed";
        QTest::newRow("ends in a backslash") << "uae -0 a.adf\\"
                                             << "ends in a backslash (\\) at character 13";
        // The NUL is added as a QChar because a QString made from a C string literal stops at the
        // first NUL, and the "b" after it would be lost.
        QTest::newRow("a NUL character") << QString("uae a") + QChar(0) + "b"
                                         << "holds a NUL character at character 6";
#endif
    }
    void refusesWhatCannotStart()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain.txt"));
        plain.open(QIODevice::WriteOnly);
        plain.write("text");
        plain.close();
        // Readable and writable but without the executable bit, which is what the "not executable"
        // row needs on POSIX systems.
        plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
#ifdef Q_OS_WIN
        const QString exe = ".exe";
#else
        const QString exe;
#endif
        QFile garbage(dir.filePath("garbage" + exe));
        garbage.open(QIODevice::WriteOnly);
        garbage.write("\x01\x02\x03");
        garbage.close();
        garbage.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        commandLine.replace("%dir%", dir.path()).replace("%exe%", exe);
        NativeProcessStarter starter("/nonexistent");
        // No program runs in these rows, so the refusal and its message have to be in the outcome
        // that start() returns; there is nothing to wait for.
        const StartOutcome outcome = starter.start(commandLine, kMinimizedFocus);
        QVERIFY(!outcome.started);
        QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    }

    // Each argument arrives whole, in the launcher's own folder and environment, and on
    // Windows the program's window is asked to open minimized.
    void startedProgramReceivesEachArgumentAsWritten_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("arguments");
        // The last word holds characters that a shell would act on. It must arrive as the one
        // argument ;|$HOME* with nothing run, piped or expanded.
        QTest::newRow("blanks and shell characters")
            << "record -0 \"disk one.adf\" ;|$HOME*"
            << QStringList { "-0", "disk one.adf", ";|$HOME*" };
#ifdef Q_OS_WIN
        // What the C runtime's split of the command line CreateProcess gets must give back.
        QTest::newRow("quotes inside") << "record \"say \"\"\"hi\"\"\" now\" a\"\"\"b"
                                       << QStringList { "say \"hi\" now", "a\"b" };
        // The C runtime reads a backslash before a quote as escaping that quote, so the first
        // argument cannot be handed on just as typed. The row expects the folder's last backslash
        // to survive and the next word to stay an argument of its own.
        QTest::newRow("backslashes")
            << "record \"C:\\My Disks\\\" C:\\x\\ \\\\server\\share"
            << QStringList { "C:\\My Disks\\", "C:\\x\\", "\\\\server\\share" };
        QTest::newRow("not Latin")
            << QString::fromUtf8("record \xc3\xa4\xe2\x86\x92\xe6\xb8\xb8")
            << QStringList { QString::fromUtf8("\xc3\xa4\xe2\x86\x92\xe6\xb8\xb8") };
        // As CreateProcessW, cmd.exe and the Run box find it.
        QTest::newRow("a path without .exe")
            << "\"%dir%\\record\" -f 2" << QStringList { "-f", "2" };
#endif
    }
    void startedProgramReceivesEachArgumentAsWritten()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        writeRecorder(dir, "record");
        // The separators are made native because the Windows row joins the folder and the program
        // name with a backslash.
        commandLine.replace("%dir%", QDir::toNativeSeparators(dir.path()));
        NativeProcessStarter starter(dir.path());
        const StartOutcome outcome = starter.start(commandLine, kMinimizedFocus);
        QVERIFY2(outcome.started, qPrintable(outcome.error));
        // start() does not wait for the program to do its work, so the comparison is repeated
        // until the recorder has written its arguments or the time runs out.
        QTRY_COMPARE(recordedArguments(dir.path()), arguments);
        // The recorder writes its state after its arguments, so it may not be there yet.
        QTRY_COMPARE(
            recordedState(dir.path(), "folder"), QDir::toNativeSeparators(QDir::currentPath()));
#ifdef Q_OS_WIN
        // This is compared once, without a wait, so the recorder must have written "show" by the
        // time its "folder" can be read.
        QCOMPARE(recordedState(dir.path(), "show"), QString::number(SW_SHOWMINIMIZED));
#endif
    }

#ifndef Q_OS_WIN
    // Lines as they are pasted from a terminal or an emulator's documentation, and what the
    // started program receives: the words a shell would make, with nothing expanded or run.
    void startedProgramReceivesTheWordsAShellWouldMake_data()
    {
        QTest::addColumn<QString>("line"); // after the program's name
        QTest::addColumn<QStringList>("received");
        QTest::newRow("double quotes group")
            << "-0 \"disk one.adf\" -s 2" << QStringList { "-0", "disk one.adf", "-s", "2" };
        // The quotes may begin in the middle of a word: they are dropped, and the text before them
        // and inside them stays one argument.
        QTest::newRow("single quotes group")
            << "--floppy_drive_0='/home/me/My Games/Lotus.adf'"
            << QStringList { "--floppy_drive_0=/home/me/My Games/Lotus.adf" };
        QTest::newRow("an escaped double quote inside double quotes")
            << "--floppy_drive_0=\"/home/me/My \\\"Best\\\" Games/a.adf\""
            << QStringList { "--floppy_drive_0=/home/me/My \"Best\" Games/a.adf" };
        // The line holds \$HOME, \`id\`, \\, \q and \' in double quotes. The first three kinds
        // lose their backslash, while \q and \' keep it.
        QTest::newRow("inside double quotes a backslash escapes only \" \\ $ `")
            << "\"\\$HOME \\`id\\` \\\\ \\q \\'\"" << QStringList { "$HOME `id` \\ \\q \\'" };
        // A backslash means nothing here either, so each \" arrives as two characters.
        QTest::newRow("inside single quotes all is literal")
            << "'\\\"$HOME\\\" `id`'" << QStringList { "\\\"$HOME\\\" `id`" };
        QTest::newRow("a backslash outside quotes escapes the next character")
            << "My\\ Games/a.adf a\\\\b \\'x\\\""
            << QStringList { "My Games/a.adf", "a\\b", "'x\"" };
        // 'it', \' and 's' touch each other and so make the one word it's. Only a blank outside
        // quotes ends a word.
        QTest::newRow("quoted parts join into one word")
            << "'it'\\''s' \"a\"'b'c" << QStringList { "it's", "abc" };
        QTest::newRow("shell characters reach the program")
            << ";|&>out <in $HOME * ? `id` $(id) ~ a=b"
            << QStringList { ";|&>out", "<in", "$HOME", "*", "?", "`id`", "$(id)", "~", "a=b" };
        // The open quote after the hash is part of the comment, so it neither reaches the program
        // nor makes start() refuse the line.
        QTest::newRow("a comment at a word's start ends the line")
            << "-f 1 #-s 2 'x" << QStringList { "-f", "1" };
        QTest::newRow("a hash inside a word is kept") << "a#b" << QStringList { "a#b" };
        QTest::newRow("non-ASCII letters") << "'/home/jörg/Über Straße 日本.adf'"
                                           << QStringList { "/home/jörg/Über Straße 日本.adf" };
        // The blanks at the start and the end of the line make no empty arguments.
        QTest::newRow("tabs and runs of blanks part words")
            << "\t-f   1\t\t-s " << QStringList { "-f", "1", "-s" };
    }
    void startedProgramReceivesTheWordsAShellWouldMake()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, received);
        QTemporaryDir dir;
        writeRecorder(dir, "record");
        NativeProcessStarter starter(dir.path());
        const StartOutcome outcome = starter.start("record " + line, kMinimizedFocus);
        QVERIFY2(outcome.started, qPrintable(outcome.error));
        QTRY_COMPARE(recordedArguments(dir.path()), received);
    }
#endif

    // Rows with steps are a recorder that takes them ("record"); the others are the system's
    // own programs.
    void watchTellsHowTheProgramEnded_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<bool>("bySignal");
        // For a program ended by a signal this is the signal's number, otherwise its exit code. It
        // is signed, so a Windows status above 2^31 is negative here: 3221225781 becomes
        // -1073741515.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("exit status") << "record" << QByteArray("exit 3") << false << 3 << true;
        QTest::newRow("success") << "record" << QByteArray("exit 0") << false << 0 << false;
#ifdef Q_OS_WIN
        // A program Windows cannot load ends with an NTSTATUS (here: a DLL not found).
        QTest::newRow("status above 2^31")
            << "record" << QByteArray("exit -1073741515") << false << -1073741515 << true;
#else
        // This program is not in the starter's own folder, where only the recorder lies, so the
        // row also needs the system's programs to be found.
        QTest::newRow("false") << "false" << QByteArray() << false << 1 << true;
        QTest::newRow("signal") << "record" << QByteArray("signal 15") << true << int(SIGTERM)
                                << true;
#endif
    }
    void watchTellsHowTheProgramEnded()
    {
        QFETCH(QString, commandLine);
        QFETCH(QByteArray, steps);
        QTemporaryDir dir;
        writeRecorder(dir, "record");
        recorderThen(dir.path(), steps);
        // The second argument is how long the watch lasts, in milliseconds. It is well above the
        // 5000 allowed below, so a report that came only when the watch ran out would fail the
        // test.
        NativeProcessStarter starter(dir.path(), 8000);
        QVERIFY(starter.start(commandLine, kMinimizedFocus).started);
        QElapsedTimer clock;
        clock.start();
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QVERIFY2(clock.elapsed() < 5000, "told at the end of the watch, not when it ended");
        QVERIFY(end->ended);
        // QTEST compares with the column of that name in the current row, so these columns need no
        // QFETCH.
        QTEST(end->bySignal, "bySignal");
        QTEST(end->status, "status");
        QTEST(end->failed(), "failed");
    }

    void watchLeavesARunningProgramAlone()
    {
        QTemporaryDir dir;
        writeRecorder(dir, "record");
        recorderThen(dir.path(), "sleep 30000\n");
        // The watch lasts 300 ms and the recorder sleeps for 30 seconds, so the watch runs out
        // first. The callback still comes, with ended false, which is no failure.
        NativeProcessStarter starter(dir.path(), 300);
        const StartOutcome outcome = starter.start("record", kMinimizedFocus);
        QVERIFY(outcome.started);
        QVERIFY(outcome.pid > 0);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QVERIFY(!end); // asynchronous
        QTRY_VERIFY(end.has_value());
        QVERIFY(!end->ended);
        QVERIFY(!end->failed());
#ifdef Q_OS_WIN
        // The process is opened anew by its id, with the right to end it as well, because the test
        // has to stop the sleeping recorder itself.
        HANDLE process = OpenProcess(
            PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, DWORD(outcome.pid));
        QVERIFY(process);
        DWORD code = 0;
        QVERIFY(GetExitCodeProcess(process, &code));
        // STILL_ACTIVE is what Windows gives as the exit code of a process that has not ended.
        QCOMPARE(code, DWORD(STILL_ACTIVE)); // neither killed nor waited for
        TerminateProcess(process, 1);
        CloseHandle(process);
#else
        const pid_t pid = pid_t(outcome.pid);
        // With WNOHANG, waitpid gives 0 only for a child that exists and has not ended. Had the
        // starter already reaped it, the result would be -1.
        QCOMPARE(::waitpid(pid, nullptr, WNOHANG), 0); // still running, neither killed nor reaped
        // A process whose session id is its own id leads a session of its own, apart from the
        // session of the terminal the test runs in.
        QCOMPARE(::getsid(pid), pid); // Ctrl+C in our terminal does not reach it
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
#endif
    }

    void watchWithNothingStartedHearsNothingEnded()
    {
        NativeProcessStarter starter("/nonexistent", 300);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        // Checked with no wait in between: with nothing to watch, the callback runs inside watch()
        // itself. After a start that worked it comes later, from the event loop.
        QVERIFY(end.has_value());
        QVERIFY(!end->ended);
    }

    // The program's standard output and error go to the start log in the cache folder (made
    // when missing), replaced at each start; a failure hears its last lines and the file.
    void startedProgramWritesToTheStartLog_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<QStringList>("lastLines");
        QTest::addColumn<bool>("failed");
        // Both streams end up in the one log, and their lines keep the order in which they were
        // written.
        QTest::newRow("both streams") << QByteArray("out to-out\nerr to-err\nexit 4")
                                      << QStringList { "to-out", "to-err" } << true;
        QByteArray thirty;
        QStringList last20;
        for (int i = 1; i <= 30; ++i) {
            thirty += "out " + QByteArray::number(i) + '\n';
            if (i > 10)
                last20 << QString::number(i);
        }
        QTest::newRow("last 20 of 30 lines") << thirty + "exit 1" << last20 << true;
        QTest::newRow("nothing written") << QByteArray("exit 2") << QStringList {} << true;
        // The program does write a line, but after a success the log is not read, so lastLines
        // stays empty.
        QTest::newRow("success is not read") << QByteArray("out fine") << QStringList {} << false;
    }
    void startedProgramWritesToTheStartLog()
    {
        QFETCH(QByteArray, steps);
        QTemporaryDir dir, earlier;
        // The folder "cache" does not exist yet, so the first start has to make it and the folder
        // below it before it can open the log.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        // Built here from Qt's cache folder and not taken from lastStartLogPath(), so that the
        // comparison below tests that function.
        const QString log = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + "/Tarvolin/last-start.log";
#ifdef Q_OS_UNIX
        QCOMPARE(log, dir.filePath("cache/Tarvolin/last-start.log"));
#endif
        QCOMPARE(lastStartLogPath(), log);
        writeRecorder(earlier, "record");
        // This first start puts a known line in the log. It has to end before the second start, or
        // it could still be writing while that one's log is checked.
        recorderThen(earlier.path(), "out from an earlier start\n");
        NativeProcessStarter before(earlier.path(), 8000);
        QVERIFY(before.start("record", kMinimizedFocus).started);
        std::optional<EarlyEnd> end;
        before.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);

        // Without this the next wait would be over at once, on the end reported for the earlier
        // start.
        end.reset();
        writeRecorder(dir, "record");
        recorderThen(dir.path(), steps);
        NativeProcessStarter starter(dir.path(), 8000);
        QVERIFY(starter.start("record", kMinimizedFocus).started);
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QTEST(end->failed(), "failed");
        QTEST(end->lastLines, "lastLines");
        // The file is named only for a failure, in the form the user's system writes paths; after
        // a success the name is empty.
        QCOMPARE(end->logFile, end->failed() ? QDir::toNativeSeparators(log) : QString());
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("earlier")); // replaced, not appended to
        // The variable outlives this test, but the folder it names is removed with dir when the
        // test returns.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

#ifdef Q_OS_UNIX
    // A cache folder that cannot be made does not hold the start up; the output goes nowhere.
    void startGoesAheadWithoutALog()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The cache folder's name belongs to an ordinary file, so no folder can be made below it,
        // not even by a user with every right.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("not-a-folder")));
        NativeProcessStarter starter(dir.path());
        writeRecorder(dir, "record");
        recorderThen(dir.path(), "out lost\nexit 1\n");
        // The two extra words come back as recorded arguments further down and so prove that the
        // program itself ran.
        QVERIFY(starter.start("record went ahead", kMinimizedFocus).started);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QVERIFY(end->failed());
        // The failure is still reported, but with no log there is no file to name.
        QCOMPARE(end->logFile, QString());
        QCOMPARE(recordedArguments(dir.path()), (QStringList { "went", "ahead" }));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    // A link, a pipe or a second name of another file where the start log goes is refused, never
    // followed nor waited on: the start goes ahead, what the link or the other name leads to is
    // left as it was, and a failure says why the output was not kept.
    void startLogThatIsNoPlainFileIsRefused_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("why");
        QTest::newRow("link to a file") << "link"
                                        << "is a link";
        QTest::newRow("link to nowhere") << "dangling link"
                                         << "is a link";
        QTest::newRow("pipe") << "fifo"
                              << "is a pipe";
        // With a reader at the other end, opening the pipe for writing succeeds, so the refusal
        // cannot rest on a failed open.
        QTest::newRow("pipe with a reader") << "fifo with a reader"
                                            << "no plain file";
        // By its type a hard link is an ordinary file. Only its link count, 2 instead of 1, shows
        // that another name leads to the same bytes.
        QTest::newRow("second name of a file") << "hard link"
                                               << "no plain file";
    }
    void startLogThatIsNoPlainFileIsRefused()
    {
        QFETCH(QString, planted);
        QFETCH(QString, why);
        QTemporaryDir dir;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        // The folder is made here because the link or pipe has to be in the log's place before the
        // first start.
        QVERIFY(QDir().mkpath(dir.filePath("cache/Tarvolin")));
        const QByteArray log = QFile::encodeName(lastStartLogPath());
        const QString victim = dir.filePath("victim");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the victim's own bytes\n");
        file.close();
        const QByteArray target = QFile::encodeName(victim);
        int reader = -1;
        if (planted == "link") {
            QCOMPARE(::symlink(target.constData(), log.constData()), 0);
        } else if (planted == "dangling link") {
            // The target "made" does not exist. Opening the log through the link with leave to
            // create would make it, which the check near the end looks for.
            QCOMPARE(
                ::symlink(QFile::encodeName(dir.filePath("made")).constData(), log.constData()), 0);
        } else if (planted == "hard link") {
            QCOMPARE(::link(target.constData(), log.constData()), 0);
        } else {
            QCOMPARE(::mkfifo(log.constData(), 0600), 0);
            if (planted == "fifo with a reader") {
                // Without O_NONBLOCK this open would wait for a writer and the test would hang
                // before it starts anything.
                reader = ::open(log.constData(), O_RDONLY | O_NONBLOCK);
                QVERIFY(reader >= 0);
            }
        }
        writeRecorder(dir, "record");
        recorderThen(dir.path(), "out overwritten\nexit 1\n");
        NativeProcessStarter starter(dir.path(), 8000);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(starter.start("record went ahead", kMinimizedFocus).started);
        // Opening a pipe without a reader for writing blocks until one comes, unless it is asked
        // not to. The limit of one second covers start() alone, not the run of the program.
        QVERIFY2(clock.elapsed() < 1000, "the start waited on the log");
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        // The reading end stays open until the program has ended, so the pipe had its reader
        // during the whole start.
        if (reader >= 0)
            ::close(reader);
        QVERIFY(end->failed());
        QCOMPARE(end->logFile, QString());
        // logRefused takes the place of logFile here: it gives the reason and, as checked next,
        // the path of the log.
        QVERIFY2(end->logRefused.contains(why), qPrintable(end->logRefused));
        QVERIFY(end->logRefused.contains(QFile::decodeName(log)));
        QCOMPARE(recordedArguments(dir.path()), (QStringList { "went", "ahead" }));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The same bytes as before mean that the file was neither emptied when the log was opened
        // nor written to by the program.
        QCOMPARE(file.readAll(), QByteArray("the victim's own bytes\n"));
        QVERIFY(!QFile::exists(dir.filePath("made")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }
#endif

    // lastLinesOf() is called directly here, without a program, on a log that is long and ends in
    // an overlong line.
    void lastLinesOfALongLog()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("log"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The numbers and their line ends make 128890 bytes, so the wanted lines have to be found
        // from the end of the file.
        for (int i = 0; i < 20000; ++i) // far more than the part that is read
            file.write(QByteArray::number(i) + "\r\n");
        file.write(QByteArray(1000, 'w')); // a last line without its end
        file.close();
        const QStringList lines = lastLinesOf(file.fileName(), 3);
        QCOMPARE(lines.size(), 3);
        // The lines were written with \r\n, so this also checks that no carriage return is left on
        // them.
        QCOMPARE(lines[0], QString("19998"));
        QCOMPARE(lines[1], QString("19999"));
        // The text after the last line end counts as a line, and a line is cut to 300 characters
        // with an ellipsis after it.
        QCOMPARE(lines[2], QString(300, 'w') + QChar(0x2026));
        // A log that is not there gives an empty list, the same as one with nothing in it, so
        // callers need no check beforehand.
        QCOMPARE(lastLinesOf(dir.filePath("missing"), 3), QStringList {});
    }
};

// Makes a QCoreApplication, so the tests need no display. The QTRY waits process its events,
// without which the callbacks of watch() could not arrive.
QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_process_start.moc"
