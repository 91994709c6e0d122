#include "app/process_start.h"
#include "scripts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvolin::testing;
using namespace tarvolin;

class TestProcessStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache; // every start's log goes here, not into the user's cache

private slots:
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path())); }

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
        writeRecorder(ours, "sh"); // shadows /bin/sh on purpose
        writeRecorder(elsewhere, "onlyhere");
        QCOMPARE(resolveCommandLine("sh -c x", ours.path()).executable, ours.filePath("sh"));
        QCOMPARE(resolveCommandLine("sh -c x", elsewhere.path()).executable,
            QStandardPaths::findExecutable("sh"));

        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const ResolvedCommand command = resolveCommandLine("onlyhere", ours.path());
        QDir::setCurrent(before);
        QVERIFY(command.executable.isEmpty());
        QVERIFY(command.error.contains("\"onlyhere\""));
    }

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
        QTest::newRow("a folder") << "/tmp"
                                  << "folder";
        QTest::newRow("not executable") << "%dir%/plain.txt"
                                        << "not executable";
        QTest::newRow("not a program") << "%dir%/garbage"
                                       << "could not be started";
        QTest::newRow("unbalanced quote") << "\"no such program"
                                          << "no such program";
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
        plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QFile garbage(dir.filePath("garbage"));
        garbage.open(QIODevice::WriteOnly);
        garbage.write("\x01\x02\x03");
        garbage.close();
        garbage.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        commandLine.replace("%dir%", dir.path());
        NativeProcessStarter starter("/nonexistent");
        const StartOutcome outcome = starter.start(commandLine, kMinimizedFocus);
        QVERIFY(!outcome.started);
        QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    }

    void startedProgramReceivesEachArgumentAsWritten()
    {
        QTemporaryDir dir;
        const QString recorder = writeRecorder(dir, "record");
        NativeProcessStarter starter(dir.path());
        const StartOutcome outcome
            = starter.start("record -0 \"disk one.adf\" ;|$HOME*", kMinimizedFocus);
        QVERIFY2(outcome.started, qPrintable(outcome.error));
        QTRY_COMPARE(
            recordedArguments(dir.path()), (QStringList { "-0", "disk one.adf", ";|$HOME*" }));
    }

    void watchTellsHowTheProgramEnded_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("bySignal");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("exit status") << "/bin/sh -c \"exit 3\"" << false << 3 << true;
        QTest::newRow("false") << "false" << false << 1 << true;
        QTest::newRow("signal") << "/bin/sh -c \"kill -TERM $$\"" << true << int(SIGTERM) << true;
        QTest::newRow("success") << "true" << false << 0 << false;
    }
    void watchTellsHowTheProgramEnded()
    {
        QFETCH(QString, commandLine);
        NativeProcessStarter starter("/nonexistent", 8000);
        QVERIFY(starter.start(commandLine, kMinimizedFocus).started);
        QElapsedTimer clock;
        clock.start();
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QVERIFY2(clock.elapsed() < 5000, "told at the end of the watch, not when it ended");
        QVERIFY(end->ended);
        QTEST(end->bySignal, "bySignal");
        QTEST(end->status, "status");
        QTEST(end->failed(), "failed");
    }

    void watchLeavesARunningProgramAloneInItsOwnSession()
    {
        NativeProcessStarter starter("/nonexistent", 300);
        const StartOutcome outcome = starter.start("sleep 30", kMinimizedFocus);
        QVERIFY(outcome.started);
        const pid_t pid = pid_t(outcome.pid);
        QVERIFY(pid > 0);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QVERIFY(!end); // asynchronous
        QTRY_VERIFY(end.has_value());
        QVERIFY(!end->ended);
        QVERIFY(!end->failed());
        QCOMPARE(::waitpid(pid, nullptr, WNOHANG), 0); // still running, neither killed nor reaped
        QCOMPARE(::getsid(pid), pid); // Ctrl+C in our terminal does not reach it
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    void watchWithNothingStartedHearsNothingEnded()
    {
        NativeProcessStarter starter("/nonexistent", 300);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QVERIFY(end.has_value());
        QVERIFY(!end->ended);
    }

    // The program's standard output and error go to the start log in the cache folder (made
    // when missing), replaced at each start; a failure hears its last lines and the file.
    void startedProgramWritesToTheStartLog_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("lastLines");
        QTest::addColumn<bool>("failed");
        QTest::newRow("both streams")
            << "echo to-out; echo to-err >&2; exit 4" << QStringList { "to-out", "to-err" } << true;
        QStringList last20;
        for (int i = 11; i <= 30; ++i)
            last20 << QString::number(i);
        QTest::newRow("last 20 of 30 lines") << "seq 1 30; exit 1" << last20 << true;
        QTest::newRow("nothing written") << "exit 2" << QStringList {} << true;
        QTest::newRow("success is not read") << "echo fine" << QStringList {} << false;
    }
    void startedProgramWritesToTheStartLog()
    {
        QFETCH(QString, script);
        QTemporaryDir dir;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        const QString log = dir.filePath("cache/Tarvolin/last-start.log");
        QCOMPARE(lastStartLogPath(), log);
        NativeProcessStarter starter("/nonexistent", 8000);
        QVERIFY(
            starter.start("/bin/sh -c \"echo from an earlier start\"", kMinimizedFocus).started);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);

        end.reset();
        QVERIFY(starter.start("/bin/sh -c \"" + script + "\"", kMinimizedFocus).started);
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QTEST(end->failed(), "failed");
        QTEST(end->lastLines, "lastLines");
        QCOMPARE(end->logFile, end->failed() ? log : QString());
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("earlier")); // replaced, not appended to
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    // A cache folder that cannot be made does not hold the start up; the output goes nowhere.
    void startGoesAheadWithoutALog()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("not-a-folder")));
        NativeProcessStarter starter(dir.path());
        writeRecorder(dir, "record");
        QVERIFY(starter.start("/bin/sh -c \"echo lost; exit 1\"", kMinimizedFocus).started);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QVERIFY(end->failed());
        QCOMPARE(end->logFile, QString());
        QVERIFY(starter.start("record went ahead", kMinimizedFocus).started);
        QTRY_COMPARE(recordedArguments(dir.path()), (QStringList { "went", "ahead" }));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    void lastLinesOfALongLog()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("log"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20000; ++i) // far more than the part that is read
            file.write(QByteArray::number(i) + "\r\n");
        file.write(QByteArray(1000, 'w')); // a last line without its end
        file.close();
        const QStringList lines = lastLinesOf(file.fileName(), 3);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QString("19998"));
        QCOMPARE(lines[1], QString("19999"));
        QCOMPARE(lines[2], QString(300, 'w') + QChar(0x2026));
        QCOMPARE(lastLinesOf(dir.filePath("missing"), 3), QStringList {});
    }
};

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_process_start.moc"
