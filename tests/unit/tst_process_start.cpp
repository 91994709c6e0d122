#include "app/process_start.h"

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

using namespace tarvolin;

namespace {

// A script that writes each of its arguments on a line of its own into a file.
QString writeRecorder(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/"
                 "mark\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList readMark(const QTemporaryDir& dir)
{
    QFile mark(dir.filePath("mark"));
    if (!mark.open(QIODevice::ReadOnly))
        return { QStringLiteral("<no mark>") };
    return QString::fromUtf8(mark.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestProcessStart : public QObject {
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
        QProcessStarter starter("/nonexistent");
        const StartOutcome outcome = starter.start(commandLine, kMinimizedFocus);
        QVERIFY(!outcome.started);
        QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    }

    void startedProgramReceivesEachArgumentAsWritten()
    {
        QTemporaryDir dir;
        const QString recorder = writeRecorder(dir, "record");
        QProcessStarter starter(dir.path());
        const StartOutcome outcome
            = starter.start("record -0 \"disk one.adf\" ;|$HOME*", kMinimizedFocus);
        QVERIFY2(outcome.started, qPrintable(outcome.error));
        QTRY_COMPARE(readMark(dir), (QStringList { "-0", "disk one.adf", ";|$HOME*" }));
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
        QProcessStarter starter("/nonexistent", 8000);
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
        QProcessStarter starter("/nonexistent", 300);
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
        QProcessStarter starter("/nonexistent", 300);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QVERIFY(end.has_value());
        QVERIFY(!end->ended);
    }

    // The program's output goes where ours goes: here, into a file in place of our stdout and
    // stderr.
    void startedProgramWritesToOurOutput()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("out"));
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(file >= 0);
        const int savedOut = ::dup(1), savedErr = ::dup(2);
        ::dup2(file, 1);
        ::dup2(file, 2);
        QProcessStarter starter("/nonexistent", 8000);
        const bool started
            = starter.start("/bin/sh -c \"echo to-out; echo to-err >&2\"", kMinimizedFocus).started;
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        ::close(savedOut);
        ::close(savedErr);
        ::close(file);
        QVERIFY(started);
        std::optional<EarlyEnd> end;
        starter.watch([&end](const EarlyEnd& e) { end = e; });
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 8000);
        QFile out(dir.filePath("out"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("to-out\nto-err\n"));
    }
};

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_process_start.moc"
