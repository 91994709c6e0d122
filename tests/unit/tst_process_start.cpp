#include "app/process_start.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_process_start.moc"
