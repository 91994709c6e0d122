/*
 * Checks the texts shown around starting a program: the preview of a command line, its tooltip
 * form, and the message for a program that ended early. Preview tests pass a line and a program
 * folder through resolveCommandLine and compare startPreview's text, mostly whole, so wording and
 * line breaks count. The failure tests build EarlyEnd values by hand and start no program. Program
 * files are written to a fresh temporary folder in each test that needs them, so the tests share
 * no state.
 */
#include "launcher/start_messages.h"
#include "scripts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin::testing;
using namespace tarvolin;

// Lets an EarlyEnd travel through a QVariant, which the data table's column and QFETCH need; the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tarvolin::EarlyEnd)

class TestStartMessages : public QObject {
    Q_OBJECT

private slots:
    void previewShowsProgramAndEachArgument_data()
    {
        // $DIR is the program folder; in the preview a path in it is in native separators, and
        // a program's extension is %exe% (".exe" on Windows).
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("preview");

        QTest::newRow("unquoted, beside the launcher")
            << "uae -f 1 -0 disk.adf"
            << "Program: $DIR/uae%exe%\nArgument 1: -f\nArgument 2: 1\nArgument 3: -0\n"
               "Argument 4: disk.adf";
#ifdef Q_OS_WIN
        // The program in backslashes, however it was written; the arguments as they arrive.
        QTest::newRow("quoted program and arguments")
            << "\"$DIR/my uae\" -0 \"My Disks/a  b.adf\" \"\" x\"\"\"y"
            << "Program: $DIR/my uae%exe%\nArgument 1: -0\nArgument 2: My Disks/a  b.adf\n"
               "Argument 3: x\"y"; // an empty "" is no argument at all
        // With .exe already written, the preview must not add a second one.
        QTest::newRow("a path in backslashes") << "$NATIVE\\uae.exe -0 C:/a.adf"
                                               << "Program: $DIR/uae%exe%\nArgument 1: -0\n"
                                                  "Argument 2: C:/a.adf";
#else
        // After C++ unescaping the line holds x\"y and 'it'\''s'. The latter closes the single
        // quotes, adds an escaped quote and opens them again, giving it's. The two spaces inside
        // "a  b.adf" must survive.
        QTest::newRow("quoted program and arguments")
            << "\"$DIR/my uae\" -0 \"My Disks/a  b.adf\" \"\" x\\\"y 'it'\\''s'"
            << "Program: $DIR/my uae\nArgument 1: -0\nArgument 2: My Disks/a  b.adf\n"
               "Argument 3: \nArgument 4: x\"y\nArgument 5: it's"; // "" an empty argument
        // Characters count from 1: "uae -0 " takes seven, so the open quote is the 8th. The error
        // takes the place of the whole preview, with no Program line.
        QTest::newRow("quote left open")
            << "uae -0 \"My Disks/a b.adf -s 1"
            << "The command line cannot be split into words: the double quote (\") at character "
               "8 is never closed (from there: \"My Disks/a b.adf -s 1). Close it, or write \\\" "
               "for a double quote inside a word.";
#endif
        // No shell reads the line, so $HOME is not expanded, * matches no files and ; ends
        // nothing: each is a plain argument.
        QTest::newRow("shell characters reach the program")
            << "uae ; rm $HOME *"
            << "Program: $DIR/uae%exe%\nArgument 1: ;\nArgument 2: rm\nArgument 3: $HOME\n"
               "Argument 4: *";
        QTest::newRow("no arguments") << "\"$DIR/uae\""
                                      << "Program: $DIR/uae%exe%\nNo arguments";
        // A bare name is looked for in two places and the message names both. The arguments are
        // still listed below it.
        QTest::newRow("missing program")
            << "nosuchuae -f 1"
            << "Program: not found\nThe program \"nosuchuae\" was found neither in $DIR nor on "
               "the search path (PATH).\nArgument 1: -f\nArgument 2: 1";
        // A name with a folder is not searched for elsewhere, hence the shorter message.
        QTest::newRow("missing program with a folder")
            << "$DIR/gone -s"
            << "Program: not found\nThe program \"$DIR/gone\" does not exist.\nArgument 1: -s";
        QTest::newRow("only spaces") << "   "
                                     << "The command line is empty: it names no program to start.";
    }
    void previewShowsProgramAndEachArgument()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, preview);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
#ifdef Q_OS_WIN
        writeRecorder(dir, "uae");
        writeRecorder(dir, "my uae");
        preview.replace("%exe%", ".exe");
#else
        writeScript(dir, "uae");
        writeScript(dir, "my uae");
        preview.replace("%exe%", "");
#endif
        const QString native = QDir::toNativeSeparators(dir.path());
        commandLine.replace("$DIR", dir.path()).replace("$NATIVE", native);
        // "$DIR/" goes first so that the slash after the folder becomes native too. Replacing the
        // bare "$DIR" first would leave "/uae" behind a Windows path. The second pass serves texts
        // such as "neither in $DIR nor on".
        preview.replace("$DIR/", native + QDir::separator()).replace("$DIR", native);
        QCOMPARE(startPreview(resolveCommandLine(commandLine, dir.path())), preview);
    }

    void previewFindsProgramOnThePath()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix programs and paths; not yet made for Windows");
#endif
        // Asks Qt where sh is, since its folder differs between systems.
        const QString sh = QStandardPaths::findExecutable("sh");
        QVERIFY(!sh.isEmpty());
        // A program folder that does not exist leaves the search path as the one place to find sh.
        QCOMPARE(startPreview(resolveCommandLine("sh -c \"echo a b\"", "/nonexistent")),
            "Program: " + sh + "\nArgument 1: -c\nArgument 2: echo a b");
    }

    void previewMarksWhatFsUaeIgnores()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix programs and paths; not yet made for Windows");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeScript(dir, "fs-uae");
        writeScript(dir, "uae");
        // The disk must exist, or the bare path in argument 4 would be marked as ignored too. The
        // temporary QFile closes at the end of the statement.
        QFile(dir.filePath("Disk 1.adf")).open(QIODevice::WriteOnly);
        const QString disk = dir.filePath("Disk 1.adf");
        // The path holds a space, so both uses of it are quoted; in the second the quotes enclose
        // the key as well, and the word still arrives as one argument.
        const QString args = " -c 1 --chip_memory=1024 \"" + disk + "\" \"--floppy_drive_1=" + disk
            + "\" -m WORK:/tmp";
        // Four of the seven arguments are marked. -c and -m are options of the wrong form, while 1
        // and WORK:/tmp are neither options nor existing files: the volume prefix keeps the latter
        // from naming /tmp.
        QCOMPARE(startPreview(resolveCommandLine("fs-uae" + args, dir.path())),
            "Program: " + dir.filePath("fs-uae")
                + "\nArgument 1: -c   [fs-uae ignores it: it takes only --key=value options]"
                  "\nArgument 2: 1   [fs-uae ignores it: neither an option nor an existing file]"
                  "\nArgument 3: --chip_memory=1024\nArgument 4: "
                + disk + "\nArgument 5: --floppy_drive_1=" + disk
                + "\nArgument 6: -m   [fs-uae ignores it: it takes only --key=value options]"
                  "\nArgument 7: WORK:/tmp   [fs-uae ignores it: neither an option nor an "
                  "existing file]");
        // Another program's line is shown as it stands.
        QVERIFY(!startPreview(resolveCommandLine("uae" + args, dir.path())).contains("["));
        // So is an fs-uae that cannot be found, by the name it was looked for.
        QVERIFY(startPreview(resolveCommandLine("/nonexistent/FS-UAE -c 1", dir.path()))
                    .endsWith("Argument 2: 1   [fs-uae ignores it: neither an option nor an "
                              "existing file]"));
    }

    void tooltipShowsMarkupAsTypedAndNothingForAnEmptyLine()
    {
        // The text is shown as rich text, so markup typed in the line has to be escaped, while the
        // preview's own line breaks become <br>. Looking for "<b>" does not trip over those
        // breaks.
        const QString tip = startPreviewTooltip("nosuch <b>bold</b>", "/nonexistent");
        QVERIFY(tip.contains("&lt;b&gt;bold&lt;/b&gt;"));
        QVERIFY(!tip.contains("<b>"));
        QVERIFY2(tip.contains("Program: not found<br>"), qPrintable(tip));
        QCOMPARE(startPreviewTooltip(QString(), "/nonexistent"), QString());
    }

    void failureNamesStatusAndCommandLine_data()
    {
        QTest::addColumn<EarlyEnd>("end");
        QTest::addColumn<QString>("how");
        // The values are whether the program ended, whether a signal ended it, and the exit status
        // or signal number.
        QTest::newRow("exit status") << EarlyEnd { true, false, 1 } << "with exit status 1";
        QTest::newRow("high exit status")
            << EarlyEnd { true, false, 127 } << "with exit status 127";
        QTest::newRow("signal") << EarlyEnd { true, true, 11 } << "by signal 11";
    }
    void failureNamesStatusAndCommandLine()
    {
        QFETCH(EarlyEnd, end);
        QFETCH(QString, how);
        QVERIFY(end.failed());
        // Compares just the start, because a signal's name may follow its number.
        QVERIFY2(describeEnd(end).startsWith(how), qPrintable(describeEnd(end)));
#ifdef Q_OS_UNIX
        if (end.bySignal) // and the signal's name, as the system gives it
            QVERIFY2(describeEnd(end).startsWith(how + " (") && describeEnd(end).endsWith(")"),
                qPrintable(describeEnd(end)));
#endif
        // A "%1" in a name or a line must come through as typed.
        const QString text = failedStartMessage("Fails %1", "/bin/false %2 \"a b\"", end);
        QVERIFY2(text.startsWith("The configuration \"Fails %1\" was started, but its program "
                                 "ended within 2 seconds, "
                     + how),
            qPrintable(text));
        // With no log file, last lines or refusal set, the command line closes the message.
        QVERIFY(text.endsWith("\n\nCommand line:\n/bin/false %2 \"a b\""));
    }

    // Below the line: the last lines the program wrote, and the file that holds them all.
    void failureShowsTheLastOutputAndNamesTheLog()
    {
        EarlyEnd end { true, false, 1 };
        end.logFile = "/home/ann/.cache/Tarvolin/last-start.log";
        end.lastLines = { "Cannot open %1", "kick.rom: no such file" };
        const QString text = failedStartMessage("A", "uae -r kick.rom", end);
        QVERIFY2(text.endsWith("\n\nCommand line:\nuae -r kick.rom\n\nThe last lines it wrote:\n"
                               "Cannot open %1\nkick.rom: no such file\n\nAll of its output is in "
                               "/home/ann/.cache/Tarvolin/last-start.log."),
            qPrintable(text));
        // The log's name stays set while the lines are gone, which selects the wording for a
        // silent program.
        end.lastLines.clear();
        QVERIFY(failedStartMessage("A", "uae", end)
                    .endsWith("\n\nIt wrote nothing to /home/ann/.cache/Tarvolin/last-start.log."));
        // Where the log was refused, the message says why the output is nowhere.
        end = { true, false, 1 };
        // The reason is given without a full stop; the message adds it. Assigning a new EarlyEnd
        // above also cleared the log file's name, so the refusal alone decides the ending.
        end.logRefused = "/home/ann/.cache/Tarvolin/last-start.log is a link, which Tarvolin does "
                         "not follow";
        QVERIFY2(failedStartMessage("A", "uae", end)
                     .endsWith("\n\nIts output was not kept: /home/ann/.cache/Tarvolin/"
                               "last-start.log is a link, which Tarvolin does not follow."),
            qPrintable(failedStartMessage("A", "uae", end)));
    }

    void onlyAnEndWithFailureIsAFailure()
    {
        QVERIFY(!EarlyEnd {}.failed()); // still running
        // The extra parentheses keep the preprocessor from splitting the macro's argument at the
        // commas inside the braces. Status 0 without a signal is a normal end, however early.
        QVERIFY(!(EarlyEnd { true, false, 0 }.failed()));
        QVERIFY((EarlyEnd { true, false, 2 }.failed()));
        // An end by signal counts as a failure, as does any of the nonzero statuses tried here.
        QVERIFY((EarlyEnd { true, true, 9 }.failed()));
    }
};

// Creates no application object, as these tests run no event loop. The moc include after it is
// needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_APPLESS_MAIN(TestStartMessages)
#include "tst_start_messages.moc"
