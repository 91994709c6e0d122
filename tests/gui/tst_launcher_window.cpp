/*
 * Drives the launcher window through its own widgets, with mouse clicks, access keys and button
 * presses, then checks the list, the preview, the recorded starts and dialogs, and what reached
 * the settings. Most tests build a Launcher over a recording store, so that writes and syncs can
 * be counted; the tests of a configuration that is gone use FileLauncher, because two launchers
 * have to share one settings file. A typical test selects a row, issues one command and compares
 * window and store. Where a command opens the editor, whenEditorOpens must be set up before that
 * command, since a click on the button returns only once the editor has closed.
 */
#include "editor/editor_window.h"
#include "fakes.h"
#include "file_manager_drop.h"
#include "launcher/launcher_window.h"
#include "launcher_fixture.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "widgets/list_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// A launcher as the program makes it: its own store on a settings file, shown and active.
struct FileLauncher {
    // The order of these members matters: store is built on settings, and window on store, starter
    // and dialogs. Destruction runs the other way, so the window goes before the objects it was
    // given.
    IniFileStore settings;
    ConfigStore store { settings };
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    LauncherWindow window { store, Services { starter, dialogs, { 15, 15 }, "/opt/uae" } };

    explicit FileLauncher(const QString& path)
        : settings(path)
    {
        // qFatal ends the whole run. A QVERIFY in a constructor would only return from it, and the
        // test would go on with a launcher that is not ready.
        if (!window.Load())
            qFatal("load failed");
        window.show();
        window.activateWindow();
        // Activation comes from the window system some time after the request, so the constructor
        // waits for it before a test sends input.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("launcher not active");
    }
    ListBox* list() { return window.findChild<ListBox*>("lstConfigs"); }
    void click(int row)
    {
        // An item view takes its mouse events on the viewport, so the click goes there and not to
        // the list itself. The row has to exist.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->itemRect(row).center());
    }
};

// Reads the file through a store of its own, so the result is what was saved and not what an open
// launcher shows. A failed load ends the run, so an empty result means a stored list without
// entries.
QList<Config> storedIn(const QString& path)
{
    IniFileStore file(path);
    ConfigStore reader(file);
    QList<Config> configs;
    if (!reader.LoadConfigs(configs))
        qFatal("cannot read the store back");
    return configs;
}

} // namespace

// Qt Test runs the private slots one by one, and each test builds its own objects, so none depends
// on an earlier one. A slot ending in _data is no test: it fills the rows for the slot of the same
// name without that ending.
class TestLauncherWindow : public QObject {
    Q_OBJECT

private slots:
    void opensWithVersionInCaptionAndNothingSelected()
    {
        Launcher l;
        QCOMPARE(l.window->windowTitle(), QString("Tarvolin by Quorvane v1.0"));
        QCOMPARE(l.names(), (QStringList { "A", "B", "C" }));
        QCOMPARE(l.list()->listIndex(), -1);
        QCOMPARE(l.preview(), QString());
        // The layout is given in twips: 7305 by 4215 at 15 twips per pixel makes 487 by 281.
        QCOMPARE(l.window->size(), QSize(487, 281));
        QCOMPARE(l.button("cmdRun")->geometry(), QRect(400, 208, 65, 25));
    }

    // Qt makes the first row current when the list takes the focus; that is no selection.
    void commandsWithoutSelectionDoNothing()
    {
        Launcher l;
        l.list()->setFocus();
        // Both -1 and 0 pass, because it is left open whether the focus makes the first row
        // current. The commands below must do nothing in either case.
        QVERIFY(l.list()->currentRow() <= 0);
        // Alt+A is left out because Add needs no selection.
        for (char key : { 'r', 'e', 'c', 'd' })
            QTest::keyClick(l.window.get(), key, Qt::AltModifier);
        // The checks below expect that nothing happens, so there is no condition to poll for.
        // Without a fixed wait they would pass before a late button press could show its effect.
        QTest::qWait(300); // access keys press their button after a short animation
        l.button("cmdUp")->click();
        l.button("cmdDown")->click();
        QVERIFY(l.window->isVisible());
        QVERIFY(l.starter.started.isEmpty());
        QVERIFY(l.dialogs.questions.isEmpty());
        QVERIFY(l.settings.writes.isEmpty());
        QCOMPARE(l.names(), (QStringList { "A", "B", "C" }));
    }

    void arrowKeysSelectAndPreviewLikeTheMouse()
    {
        Launcher l;
        l.list()->setFocus();
        // The first Down selects row 0, not row 1, even if the focus has already made row 0 the
        // current one.
        QTest::keyClick(l.list(), Qt::Key_Down);
        QCOMPARE(l.list()->listIndex(), 0);
        QCOMPARE(l.preview(), QString("a"));
        QTest::keyClick(l.list(), Qt::Key_Down);
        QCOMPARE(l.preview(), QString("b"));
        l.select(2);
        QCOMPARE(l.preview(), QString("c"));
    }

    // A line longer than the box shows from its start: the program and its options.
    void longLinePreviewShowsItsStart()
    {
        const QString line = QStringLiteral("fs-uae --chip_memory=1024 ") + QString(300, u'x');
        Launcher l({ "A" }, { line });
        l.select(0);
        QCOMPARE(l.preview(), line);
        // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail.
        // With the cursor at 0 the box shows the beginning of these 326 characters.
        QCOMPARE(l.txtConfig()->cursorPosition(), 0);
    }

    void doubleClickStartsMinimizedSavesAndCloses()
    {
        Launcher l;
        l.doubleClick(1);
        // The whole list is compared, so a second start from the same double-click would fail here
        // too.
        QCOMPARE(l.starter.started, (QList<QPair<QString, int>> { { "b", 2 } }));
        QVERIFY(!l.window->isVisible());
        // Closing saves as well, so one sync shows that the start and the close that follows it
        // save once between them.
        QCOMPARE(l.settings.syncs, 1);
    }

    // Once a row is selected, a click on the blank area below the rows or a Ctrl+click (also
    // Ctrl+Space) on the selected row keeps it; the commands go on working on it.
    void selectionStaysOnceMade_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("blank area") << 0;
        QTest::newRow("ctrl+click on the selected row") << 1;
        QTest::newRow("ctrl+space") << 2;
    }
    void selectionStaysOnceMade()
    {
        QFETCH(int, how);
        Launcher l;
        l.select(1);
        QCOMPARE(l.list()->listIndex(), 1);
        // A point in the column of row 0, 3 pixels above the lower edge of the viewport. It is
        // blank only while the rows do not fill the list, which the next check makes sure of.
        const QPoint blank(l.center(0).x(), l.list()->viewport()->height() - 3);
        QVERIFY(l.list()->indexAt(blank).row() < 0);
        // In a Qt list with single selection, Ctrl+click and Ctrl+Space on the selected row would
        // normally deselect it. These are the inputs that could leave the commands without a
        // configuration.
        if (how == 0)
            QTest::mouseClick(l.list()->viewport(), Qt::LeftButton, {}, blank);
        else if (how == 1)
            QTest::mouseClick(
                l.list()->viewport(), Qt::LeftButton, Qt::ControlModifier, l.center(1));
        else
            QTest::keyClick(l.list(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(l.list()->listIndex(), 1);
        QCOMPARE(l.preview(), QString("b"));
        // Run shows that the commands still have their configuration, not just that the index and
        // the preview look right.
        l.button("cmdRun")->click();
        QCOMPARE(l.starter.started.size(), 1);
    }

    void onlyTheLeftButtonsDoubleClickStarts_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void onlyTheLeftButtonsDoubleClickStarts()
    {
        QFETCH(Qt::MouseButton, button);
        Launcher l;
        QTest::mouseClick(l.list()->viewport(), button, {}, l.center(1));
        QTest::mouseDClick(l.list()->viewport(), button, {}, l.center(1));
        // Row 1 is the one that a left double-click starts in the test above, so the empty list
        // comes down to the button used.
        QVERIFY(l.starter.started.isEmpty());
        QVERIFY(l.window->isVisible());
    }

    // The hint is painted in the empty list; no control, size or tab stop changes for it.
    void emptyListShowsHint()
    {
        // The temporary launcher has the default three rows and is gone after this statement; its
        // list size is kept to compare with the empty list.
        const QSize listSize = Launcher().list()->size();
        // The empty list has to be passed explicitly, because a Launcher without arguments comes
        // with A, B and C.
        Launcher l { QStringList {} };
        QCOMPARE(l.list()->size(), listSize);
        l.list()->setFocus();
        QTest::keyClick(l.list(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), l.button("cmdAdd"));
        // The focus has left the list by now and stays away for all three pictures, so a
        // difference between them comes from the placeholder text and not from a focus frame.
        const QImage withHint = l.list()->viewport()->grab().toImage();
        // The hint is this text: painting it again changes nothing.
        l.list()->setPlaceholder("No configurations yet: Add makes one.");
        QCOMPARE(l.list()->viewport()->grab().toImage(), withHint);
        l.list()->setPlaceholder({});
        QVERIFY(l.list()->viewport()->grab().toImage() != withHint);

        Launcher filled({ "A" });
        const QImage listed = filled.list()->viewport()->grab().toImage();
        filled.list()->setPlaceholder({});
        QCOMPARE(filled.list()->viewport()->grab().toImage(), listed); // shown only when empty
    }

    void runKeyStartsSelected()
    {
        Launcher l;
        l.select(2);
        QTest::keyClick(l.window.get(), 'r', Qt::AltModifier);
        // The access key presses its button after a short delay, so this polls for the start
        // instead of checking at once.
        QTRY_COMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, QString("c"));
    }

    void failedStartIsReportedAndWindowStays()
    {
        Launcher l;
        l.starter.failWith = "The program \"b\" was found neither here nor there.";
        l.select(1);
        l.button("cmdRun")->click();
        QVERIFY(l.window->isVisible());
        QCOMPARE(l.dialogs.errors.size(), 1);
        QVERIFY(l.dialogs.errors.front().second.contains("\"b\""));
        // The save belongs to the closing, and after a failed start the window does not close, so
        // nothing may be written.
        QVERIFY(l.settings.writes.isEmpty());
    }

    void closingSavesWithoutStarting()
    {
        Launcher l;
        l.window->close();
        QVERIFY(l.starter.started.isEmpty());
        // The count is written first, ahead of the names and lines, and it is written although
        // nothing was changed.
        QCOMPARE(l.settings.writes.front(), (QPair<QString, QString> { "Anzahl", "3" }));
        QCOMPARE(l.settings.syncs, 1);
    }

    void commandsOnMiddleConfiguration_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("count");
        // Each row starts with B selected at row 1. Moving takes the selection along with B, to
        // row 0 or 2. Copy appends the new B at the end and stays on the old one. Delete keeps
        // index 1, where C now stands, so the preview changes to its line.
        QTest::newRow("up") << "cmdUp" << QStringList { "B", "A", "C" } << 0 << "b"
                            << "3";
        QTest::newRow("down") << "cmdDown" << QStringList { "A", "C", "B" } << 2 << "b"
                              << "3";
        QTest::newRow("copy") << "cmdCopy" << QStringList { "A", "B", "C", "B" } << 1 << "b"
                              << "4";
        QTest::newRow("delete") << "cmdDelete" << QStringList { "A", "C" } << 1 << "c"
                                << "2";
    }
    void commandsOnMiddleConfiguration()
    {
        QFETCH(QString, button);
        Launcher l;
        l.select(1);
        l.button(qPrintable(button))->click();
        QTEST(l.names(), "names");
        QTEST(l.list()->listIndex(), "selected");
        QTEST(l.preview(), "preview");
        QCOMPARE(l.settings.syncs, 1);
        QTEST(l.settings.get("Anzahl"), "count");
        // Each command line here is its name in lower case, so this catches a name that moved
        // without its line: after "up", row 0 must hold both "B" and "b".
        for (int i = 0; i < l.names().size(); ++i) {
            QCOMPARE(l.settings.get(keys::name(i)), l.names()[i]);
            QCOMPARE(l.settings.get(keys::cmdLine(i)), l.names()[i].toLower());
        }
        // A save after a delete writes rows 0 and 1 and the count 2 but does not remove the keys
        // of the old third row. Readers must therefore go by the count and not by which keys
        // exist.
        if (button == "cmdDelete")
            QCOMPARE(l.settings.get(" 2n"), QString("C")); // left from when there were three
    }

    void deleteAsksWithNameAndNoChangesNothing()
    {
        Launcher l({ "A", "unnamed" });
        l.dialogs.nextAnswer = kAnswerNo;
        l.select(1);
        l.button("cmdDelete")->click();
        QCOMPARE(l.dialogs.questions.size(), 1);
        QCOMPARE(
            l.dialogs.questions.front().first, QString("Really delete this config:\r\nunnamed"));
        QCOMPARE(l.dialogs.questions.front().second, QString("Delete a Tarvolin config"));
        QCOMPARE(l.dialogs.lastButtons, kButtonsYesNo);
        QCOMPARE(l.names(), (QStringList { "A", "unnamed" }));
        QCOMPARE(l.list()->listIndex(), 1);
        // The question comes before any change, so after No there is nothing to undo and nothing
        // to save.
        QVERIFY(l.settings.writes.isEmpty());
    }

    void deleteLastSelectsNewLastAndDeleteOnlyKeepsPreview()
    {
        Launcher l({ "A", "B" });
        l.select(1);
        l.button("cmdDelete")->click();
        // Index 1 no longer exists after the delete, so the selection falls back to the new last
        // row, 0.
        QCOMPARE(l.list()->listIndex(), 0);
        QCOMPARE(l.preview(), QString("a"));
        l.button("cmdDelete")->click();
        QCOMPARE(l.list()->count(), 0);
        QCOMPARE(l.list()->listIndex(), -1);
        // With no row left there is no selection, but the preview is not cleared and still shows
        // the line just deleted.
        QCOMPARE(l.preview(), QString("a"));
        QCOMPARE(l.settings.get("Anzahl"), QString("0"));
        QCOMPARE(l.settings.get(" 0n"), QString("A"));
    }

    void moveAtTheEndsDoesNothing()
    {
        Launcher l;
        l.select(0);
        l.button("cmdUp")->click();
        l.select(2);
        l.button("cmdDown")->click();
        QCOMPARE(l.names(), (QStringList { "A", "B", "C" }));
        // A move that cannot be made must not cause a save either.
        QVERIFY(l.settings.writes.isEmpty());
    }

    // A name and a line past QLineEdit's 32,767 come back unchanged through the preview, the
    // editor (opened, Enter) and the save.
    void longStoredTextsComeBackWholeThroughBothWindows()
    {
        const QString name = "N" + QString(33000, 'n');
        const QString line = "uae " + QString(40000, 'y');
        Launcher l({ "A", name }, { "a", line });
        l.select(1);
        QCOMPARE(l.preview(), line);
        whenEditorOpens([](EditorWindow* editor) {
            QTest::keyClick(editor->findChild<QLineEdit*>("txtName"), Qt::Key_Enter);
        });
        QTest::keyClick(l.window.get(), 'e', Qt::AltModifier);
        // The save follows the closing of the editor, so waiting for a sync also waits until the
        // edit is complete.
        QTRY_VERIFY(l.settings.syncs > 0);
        QCOMPARE(l.names().at(1), name);
        QCOMPARE(l.preview(), line);
        QCOMPARE(l.settings.get(" 1n"), name);
        QCOMPARE(l.settings.get(" 1c"), line);
    }

    void addOpensEditorOnNewUnnamedConfiguration()
    {
        Launcher l;
        whenEditorOpens([&l](EditorWindow* editor) {
            QCOMPARE(editor->windowTitle(), QString("Tarvolin - change Config unnamed"));
            QCOMPARE(l.list()->listIndex(), 3); // the new row, while it is edited
            auto* name = editor->findChild<QLineEdit*>("txtName");
            // The name comes selected, so typing replaces it: the result is "Fresh" and not
            // "unnamedFresh".
            QCOMPARE(name->selectedText(), QString("unnamed"));
            QCOMPARE(editor->findChild<QLineEdit*>("txtCmdline")->text(), QString());
            QTest::keyClicks(name, "Fresh");
            QTest::keyClicks(editor->findChild<QLineEdit*>("txtCmdline"), "uae -f 1");
        });
        QTest::keyClick(l.window.get(), 'a', Qt::AltModifier);
        QTRY_COMPARE(l.settings.syncs, 1);
        QCOMPARE(l.names(), (QStringList { "A", "B", "C", "Fresh" }));
        QCOMPARE(l.list()->listIndex(), 3);
        QCOMPARE(l.preview(), QString("uae -f 1"));
        QCOMPARE(l.settings.syncs, 1);
        QCOMPARE(l.settings.get("Anzahl"), QString("4"));
        QCOMPARE(l.settings.get(" 3c"), QString("uae -f 1"));
    }

    void addOnEmptyListClosedAtOnceKeepsUnnamed()
    {
        Launcher l(QStringList {});
        // Neither a row nor -1, the index for no selection, so a remaining -2 would mean that the
        // editor did not open.
        int editedRow = -2;
        whenEditorOpens([&](EditorWindow* editor) {
            editedRow = l.list()->listIndex();
            editor->close();
        });
        l.button("cmdAdd")->click();
        QCOMPARE(editedRow, 0);
        QCOMPARE(l.names(), QStringList { "unnamed" });
        QCOMPARE(l.settings.get("Anzahl"), QString("1"));
        QCOMPARE(l.settings.get(" 0n"), QString("unnamed"));
        QCOMPARE(l.settings.get(" 0c"), QString(""));
        QCOMPARE(l.preview(), QString());
    }

    void editShowsEditedLineAndKeepsSelection()
    {
        Launcher l;
        l.select(2);
        whenEditorOpens([&l](EditorWindow* editor) {
            QCOMPARE(editor->windowTitle(), QString("Tarvolin - change Config C"));
            QCOMPARE(l.list()->listIndex(), 2);
            editor->findChild<QLineEdit*>("txtCmdline")->setText("uae -w 4");
            editor->close(); // the close box keeps the edits, like OK
        });
        l.button("cmdChange")->click();
        QCOMPARE(l.list()->listIndex(), 2);
        QCOMPARE(l.preview(), QString("uae -w 4"));
        QCOMPARE(l.settings.get(" 2c"), QString("uae -w 4"));
    }

    void fullListRefusesAddCopyAndDropWithMessage()
    {
        QStringList many;
        // Fills the list exactly to its limit, so that a single further configuration is one too
        // many.
        for (int i = 0; i < kMaxConfigs; ++i)
            many << QString::number(i);
        Launcher l(many);
        l.button("cmdAdd")->click();
        // Copy without a selection does nothing and reports nothing, so a row has to be selected
        // for the second message to come.
        l.select(0);
        l.button("cmdCopy")->click();
        QCOMPARE(l.dialogs.errors.size(), 2);
        QVERIFY(l.dialogs.errors.front().second.contains("32767"));

        // A dropped disk set is refused too, once the drop is answered: a box inside the drop
        // would hold up the file manager until OK.
        QTemporaryDir dir;
        QMimeData data;
        QList<QUrl> urls;
        for (const char* name : { "Ork Disk2.adf", "Ork Disk1.adf" }) {
            // The files are created empty, so that the dropped addresses name files that exist.
            QFile disk(QDir(dir.path()).filePath(name));
            QVERIFY(disk.open(QIODevice::WriteOnly));
            urls << QUrl::fromLocalFile(disk.fileName());
        }
        data.setUrls(urls);
        QVERIFY(sendFileManagerDrop(l.window.get(), data).dropped);
        // Still the two messages from Add and Copy. The third comes from the event loop after the
        // drop has returned, which is why the next line polls.
        QCOMPARE(l.dialogs.errors.size(), 2);
        QTRY_COMPARE(l.dialogs.errors.size(), 3);
        QVERIFY2(l.dialogs.errors.back().second.contains("32767")
                && l.dialogs.errors.back().second.contains("adding the disks"),
            qPrintable(l.dialogs.errors.back().second));
        QCOMPARE(l.list()->count(), int(kMaxConfigs));
        QVERIFY(l.settings.writes.isEmpty());
    }

    void failedSaveIsReportedAndListKept()
    {
        Launcher l;
        l.settings.failSync = true;
        l.select(1);
        l.button("cmdUp")->click();
        QCOMPARE(l.dialogs.errors.size(), 1);
        QVERIFY(l.dialogs.errors.front().second.contains("the test store"));
        QCOMPARE(l.names(), (QStringList { "B", "A", "C" }));
        // The failed save did not undo the move in the window. Once the store works again, closing
        // saves the list as it stands, with B first.
        l.settings.failSync = false;
        l.window->close();
        QCOMPARE(l.settings.get(" 0n"), QString("B"));
    }

    void unreadableCountRefusesToOpen()
    {
        // Built by hand because a Launcher comes already loaded and shown, while here the load
        // itself has to fail.
        RecordingStore settings;
        settings.put("Anzahl", "abc");
        ScriptedDialogs dialogs;
        RecordingStarter starter;
        ConfigStore store(settings);
        LauncherWindow window(store, Services { starter, dialogs, ScreenMetrics {}, "/opt" });
        QVERIFY(!window.Load());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.front().second.contains("\"abc\""));
        // The refusal must leave the settings untouched, so that the count nobody could read is
        // not replaced by an empty list.
        QVERIFY(settings.writes.isEmpty());
    }

    // Another launcher saved meanwhile (a put after the load): a command first shows what it
    // saved and works on that; one whose configuration moved does nothing but select it there.
    void commandsWorkOnWhatAnotherLauncherSaved()
    {
        Launcher l;
        l.select(0);
        l.settings.put("Anzahl", "4");
        l.settings.put(keys::name(3), "D");
        l.settings.put(keys::cmdLine(3), "d");
        // The window still lists three rows, so a copy made from that list would land on row 3 and
        // overwrite D. Copy takes in D first and puts the new A at row 4.
        l.button("cmdCopy")->click();
        QCOMPARE(l.names(), (QStringList { "A", "B", "C", "D", "A" }));
        QCOMPARE(l.settings.get(keys::name(3)), QString("D"));
        QCOMPARE(l.settings.get(keys::name(4)), QString("A"));

        // Swaps A and B in the store while the window still has A selected at row 0. These puts do
        // not count as writes.
        l.settings.put(keys::name(0), "B");
        l.settings.put(keys::cmdLine(0), "b");
        l.settings.put(keys::name(1), "A");
        l.settings.put(keys::cmdLine(1), "a");
        l.settings.writes.clear();
        // Delete finds A at row 1 instead of row 0, so it neither asks nor writes and only moves
        // the selection. The copy of A at row 4 is not taken for it, although name and line are
        // the same.
        l.button("cmdDelete")->click();
        QVERIFY(l.dialogs.questions.isEmpty());
        QVERIFY(l.settings.writes.isEmpty());
        QCOMPARE(l.names(), (QStringList { "B", "A", "C", "D", "A" }));
        // The selection follows the configuration to where it now stands.
        QCOMPARE(l.list()->listIndex(), 1);
        QCOMPARE(l.preview(), QString("a"));
    }

    // Two configurations of one name with different lines: the one picked is gone when another
    // program took it out, and no command falls back on the other of its name.
    void commandOnAConfigurationGoneActsOnNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byAnotherLauncher"); // else a program rewrites the file
        for (const char* command : { "cmdDelete", "cmdRun", "cmdChange", "cmdCopy", "cmdDown" })
            QTest::newRow(command) << QString(command) << true;
        QTest::newRow("cmdDelete, the file rewritten") << "cmdDelete" << false;
        QTest::newRow("cmdRun, the file rewritten") << "cmdRun" << false;
        QTest::newRow("double-click") << "double-click" << true;
    }
    void commandOnAConfigurationGoneActsOnNothing()
    {
        QFETCH(QString, command);
        QFETCH(bool, byAnotherLauncher);
        // Lines that name no file: a start is not refused for a disk that is not there.
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvolin.conf");
        // The first two differ only in their lines, so a launcher that looked a configuration up
        // by name, or by its row, would act on the wrong one.
        const QList<Config> start { { "unnamed", "uae -c A" }, { "unnamed", "uae -c B" },
            { "Other", "uae -c O" } };
        {
            // The inner block ends the writer and its store before a launcher opens the same file.
            IniFileStore file(path);
            ConfigStore writer(file);
            QList<Config> configs = start;
            QVERIFY(writer.SaveConfigs(configs));
        }
        FileLauncher mine(path);
        mine.click(0);
        QCOMPARE(mine.list()->listIndex(), 0);
        if (byAnotherLauncher) {
            FileLauncher other(path);
            other.click(0);
            other.window.findChild<QAbstractButton*>("cmdDelete")->click();
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // In Qt's INI format a space in a key is written as %20, so "%200c" is the key " 0c",
            // the line of row 0. The result is the same list that the other launcher leaves: rows
            // 1 and 2 of the start, with a count of 2.
            file.write("[configs]\n%200c=uae -c B\n%200n=unnamed\n"
                       "%201c=uae -c O\n%201n=Other\nAnzahl=2\n");
        }
        const QList<Config> theirs { start.at(1), start.at(2) };
        QCOMPARE(storedIn(path), theirs);

        // The window has not taken in the change yet: its row 0 is still the line ending in A,
        // while row 0 of the file is now the one ending in B.
        if (command == "double-click") {
            mine.click(0);
            QTest::mouseDClick(
                mine.list()->viewport(), Qt::LeftButton, {}, mine.list()->itemRect(0).center());
        } else {
            mine.window.findChild<QAbstractButton*>(qPrintable(command))->click();
        }
        QVERIFY(mine.dialogs.questions.isEmpty()); // no "Really delete" for the other one
        QVERIFY(mine.starter.started.isEmpty());
        QCOMPARE(mine.dialogs.errors.size(), 1);
        QVERIFY2(mine.dialogs.errors.front().second.contains("no longer in the list"),
            qPrintable(mine.dialogs.errors.front().second));
        // The selection is dropped rather than moved to the remaining "unnamed", so a further
        // command cannot hit that one by accident.
        QCOMPARE(mine.list()->listIndex(), -1);
        QCOMPARE(mine.window.findChild<QLineEdit*>("txtConfig")->text(), QString());
        // The three rows the window held before must not be saved over the two in the file.
        QCOMPARE(storedIn(path), theirs);
        // The list shows the file, and a command on the one left acts on that one.
        QCOMPARE(mine.list()->count(), 2);
        // Cleared so that the last check speaks for this Run alone.
        mine.dialogs.errors.clear();
        mine.click(0);
        mine.window.findChild<QAbstractButton*>("cmdRun")->click();
        QCOMPARE(mine.starter.started.size(), 1);
        QCOMPARE(mine.starter.started.front().first, QString("uae -c B"));
        QVERIFY(mine.dialogs.errors.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output has
// to be included after it.
QTEST_MAIN(TestLauncherWindow)
#include "tst_launcher_window.moc"
