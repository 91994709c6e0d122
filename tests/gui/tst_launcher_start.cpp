/*
 * Follows a start from the selected configuration to its outcome: a program that fails early, one
 * that runs on or ends well, a start that fails at once, and one refused because files are
 * missing. The fixture's starter records the command lines and watches, and a test ends a watch
 * itself with a chosen EarlyEnd. The preview's tooltip is checked too, since it shows beforehand
 * how a line will be split and which of its files are missing. The file checks answer some time
 * after the window is made, so their results are polled for.
 */
#include "launcher/config_list_model.h"
#include "launcher/start_messages.h"
#include "launcher_fixture.h"
#include "scripts.h"

#include <QFile>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

using namespace tarvolin;
using namespace tarvolin::testing;

// Lets EarlyEnd values travel through the columns of the test tables. The macro has to stand
// outside any namespace, hence the full type name.
Q_DECLARE_METATYPE(tarvolin::EarlyEnd)

class TestLauncherStart : public QObject {
    Q_OBJECT

private slots:
    void programEndingWithFailureBringsTheLauncherBack_data()
    {
        QTest::addColumn<EarlyEnd>("end");
        QTest::addColumn<QString>("how");
        // Going by the rows, the values say whether the program ended, whether a signal ended it,
        // and the exit status or signal number.
        QTest::newRow("exit status") << EarlyEnd { true, false, 1 } << "with exit status 1";
        QTest::newRow("signal") << EarlyEnd { true, true, 6 } << "by signal 6";
    }
    void programEndingWithFailureBringsTheLauncherBack()
    {
        QFETCH(EarlyEnd, end);
        QFETCH(QString, how);
        // The quotes and the space in the broken line show whether the report repeats it exactly
        // as written.
        Launcher l({ "A", "Broken", "C" }, { "a", "uae -f \"no such.adf\"", "c" });
        l.select(1);
        QTest::keyClick(l.list(), Qt::Key_Return);
        // Gone at once and saved, as with any launch; the watch runs on.
        QVERIFY(!l.window->isVisible());
        QCOMPARE(l.settings.syncs, 1);
        QCOMPARE(l.starter.watches, 1);
        QVERIFY(l.dialogs.errors.isEmpty());

        l.list()->setListIndex(-1); // the report must select it again, not rely on the old state
        // Plays the program's end. The error, the window and the selection must all be in place
        // when this call returns; only the focus is waited for.
        QVERIFY(l.starter.endWatch(end));
        QCOMPARE(l.dialogs.errors.size(), 1);
        QCOMPARE(l.dialogs.errors.front().first, QString("Tarvolin - start failed"));
        const QString text = l.dialogs.errors.front().second;
        // The report has to name the configuration, say how the program ended and close with the
        // command line on a line of its own.
        QVERIFY2(text.contains("\"Broken\"") && text.contains(how)
                && text.endsWith("\nuae -f \"no such.adf\""),
            qPrintable(text));
        QVERIFY(l.window->isVisible());
        QCOMPARE(l.list()->listIndex(), 1);
        QCOMPARE(l.preview(), QString("uae -f \"no such.adf\""));
        QTRY_VERIFY(l.list()->hasFocus());
        QCOMPARE(l.settings.syncs, 1); // nothing changed, nothing more written

        // The launcher still works: Enter starts it again.
        QTest::keyClick(l.list(), Qt::Key_Return);
        // The count includes the first start, so 2 means exactly one more.
        QCOMPARE(l.starter.started.size(), 2);
        QVERIFY(!l.window->isVisible());
    }

    void programRunningOnOrEndingWellChangesNothing_data()
    {
        QTest::addColumn<EarlyEnd>("end");
        // A default EarlyEnd stands for a program that had not ended when the watch was over.
        QTest::newRow("still running") << EarlyEnd {};
        QTest::newRow("exit status 0") << EarlyEnd { true, false, 0 };
    }
    void programRunningOnOrEndingWellChangesNothing()
    {
        QFETCH(EarlyEnd, end);
        Launcher l;
        l.select(0);
        l.button("cmdRun")->click();
        QVERIFY(l.starter.endWatch(end));
        QVERIFY(l.dialogs.errors.isEmpty());
        // The window stays hidden, as after any launch that went well; only a failure brings it
        // back.
        QVERIFY(!l.window->isVisible());
        QCOMPARE(l.settings.syncs, 1);
    }

    void startThatFailsAtOnceIsNotWatched()
    {
        Launcher l;
        l.starter.failWith = "The program \"a\" does not exist.";
        l.select(0);
        l.button("cmdRun")->click();
        // With no program running there is nothing to watch. The error is shown directly and the
        // window never goes away.
        QCOMPARE(l.starter.watches, 0);
        QCOMPARE(l.dialogs.errors.size(), 1);
        QVERIFY(l.window->isVisible());
    }

    void previewTooltipShowsHowTheSelectionWillStart()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix programs and paths; not yet made for Windows");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Puts a program called uae into the directory that the launcher is given below, so the
        // first line finds it there while nosuchuae stays unknown.
        writeScript(dir, "uae");
        Launcher l({ "Found", "Missing", "Open quote", "Empty" },
            { "uae -0 \"My Disks/a b.adf\" -r <kick>.rom", "nosuchuae -s", "uae -0 'a.adf", "" },
            dir.path());
        QCOMPARE(l.txtConfig()->toolTip(), QString()); // nothing selected yet

        l.select(0);
        QString tip = l.txtConfig()->toolTip();
        QCOMPARE(tip, startPreviewTooltip("uae -0 \"My Disks/a b.adf\" -r <kick>.rom", dir.path()));
        // The quoted path is one argument and loses its quotes, while the angle brackets are
        // escaped because the tooltip is HTML.
        QVERIFY2(tip.contains("Program: " + dir.filePath("uae")
                     + "<br>Argument 1: -0<br>"
                       "Argument 2: My Disks/a b.adf<br>Argument 3: -r<br>"
                       "Argument 4: &lt;kick&gt;.rom"),
            qPrintable(tip));

        QTest::keyClick(l.list(), Qt::Key_Down);
        tip = l.txtConfig()->toolTip();
        QVERIFY2(
            tip.contains("Program: not found<br>") && tip.contains("nosuchuae"), qPrintable(tip));

#ifndef Q_OS_WIN
        // A line that cannot be split says why and where, and shows no program or arguments.
        QTest::keyClick(l.list(), Qt::Key_Down);
        // Characters are counted from 1: in "uae -0 'a.adf" seven characters come before the
        // quote, so it is number 8.
        tip = l.txtConfig()->toolTip();
        QVERIFY2(tip.contains("the single quote (') at character 8 is never closed")
                && !tip.contains("Program:") && !tip.contains("Argument"),
            qPrintable(tip));
        // Back to "Missing" at row 1, so that the edit below starts from the same row whether or
        // not this block was compiled.
        QTest::keyClick(l.list(), Qt::Key_Up);
#endif

        // After an edit the tooltip follows the new line.
        whenEditorOpens([](EditorWindow* editor) {
            editor->findChild<QLineEdit*>("txtCmdline")->setText("uae -f 2");
        });
        QTest::keyClick(l.list(), Qt::Key_F2);
        // The new line "uae -f 2" has -f as its first argument and 2 as its second.
        QVERIFY(l.txtConfig()->toolTip().contains("Argument 2: 2"));

        // Two rows down from "Missing" is "Empty", whose blank line gives neither a preview nor a
        // tooltip.
        QTest::keyClick(l.list(), Qt::Key_Down);
        QTest::keyClick(l.list(), Qt::Key_Down);
        QCOMPARE(l.preview(), QString());
        QCOMPARE(l.txtConfig()->toolTip(), QString());
    }

    // Before a start every file the line names is looked for; the list marks a configuration
    // that names a missing one, its preview's tooltip names them, and Run starts nothing.
    void runRefusesALineWhoseFilesAreMissing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString disk = dir.filePath("Arkanoid (1987)(Discovery).adf");
        const QString rom = dir.filePath("kick40068.A1200");
        // Only the ROM is created. Of the three files in the line, the disk and Gone.adf are
        // therefore missing.
        QFile file(rom);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The quotes keep the disk's option in one piece, as its file name contains a space.
        // Passing the three texts to a single arg() call fills them in together, so a percent sign
        // in a path cannot be taken for a placeholder.
        const QString line = QStringLiteral("fs-uae \"--floppy_drive_0=%1\" --kickstart_file=%2 "
                                            "--floppy_image_0=%3/Gone.adf")
                                 .arg(disk, rom, dir.path());
        Launcher l({ "Arkanoid", "Zool" }, { line, "fs-uae --kickstart_file=" + rom });
        const QAbstractItemModel& shown = *l.list()->model();
        // The files are looked at beside the window; the marks come as the answers do.
        QTRY_VERIFY(!shown.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // The list shows a sorting proxy, so the model that knows the state of the files has to be
        // fetched from behind it.
        const auto* configs = dynamic_cast<const ConfigListModel*>(
            qobject_cast<const QSortFilterProxyModel*>(&shown)->sourceModel());
        QVERIFY(configs);
        // No icon could also mean that the files were not looked at yet. Waiting for There makes
        // the null check below prove that they were found.
        QTRY_VERIFY(configs->filesOf(1) == LineFiles::There);
        QVERIFY(shown.index(1, 0).data(Qt::DecorationRole).isNull());
        QCOMPARE(shown.index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
            QString("A file its command line names is missing"));

        l.select(0);
        const QString tip = l.txtConfig()->toolTip();
        QVERIFY2(tip.contains("Missing, so it will not start:<br>--floppy_drive_0: "
                     + disk.toHtmlEscaped() + "<br>--floppy_image_0: " + dir.filePath("Gone.adf")),
            qPrintable(tip));
        QTest::keyClick(l.list(), Qt::Key_Return);
        QVERIFY(l.starter.started.isEmpty());
        QVERIFY(l.window->isVisible());
        QCOMPARE(l.dialogs.errors.size(), 1);
        // The dialog's text is plain, so the path stands unescaped here, unlike in the tooltip.
        // The missing files come in the order in which the line names them.
        QCOMPARE(l.dialogs.errors.front().second,
            "\"Arkanoid\" was not started: 2 files its command line names cannot be found.\n\n"
            "--floppy_drive_0: "
                + disk + "\n--floppy_image_0: " + dir.filePath("Gone.adf")
                + "\n\nPut the files back, or mend the command line with Edit.");

        // The disks back where the line says, the mark goes once the launcher is active again.
        for (const QString& path : { disk, dir.filePath("Gone.adf") }) {
            // Opening for writing creates an empty file, which is enough. Both files are needed,
            // since one still missing would keep the mark.
            QFile back(path);
            QVERIFY(back.open(QIODevice::WriteOnly));
        }
        QEvent activated(QEvent::ActivationChange);
        // The event is sent by hand to make the launcher look at the files again. The answer comes
        // later, so the mark is polled for.
        QApplication::sendEvent(l.window.get(), &activated);
        QTRY_VERIFY(shown.index(0, 0).data(Qt::DecorationRole).isNull());
        l.select(0);
        QTest::keyClick(l.list(), Qt::Key_Return);
        QCOMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, line);
    }
};

QTEST_MAIN(TestLauncherStart)
#include "tst_launcher_start.moc"
