/*
 * Drives the command line editor with synthetic clicks and keys, then compares the text box, the
 * lists and the stored configuration with literal expectations. A typical test fills a temporary
 * folder, makes it the process's current folder, opens an Editor there, waits for the browser
 * lists, picks a row and uses a tool on it. The lists can still be loading when the window is up,
 * so rows are awaited with the QTRY macros before they are clicked. Locals are declared as folder,
 * CurrentFolder, Editor, so that they go in the reverse order and the process has left the folder
 * before it is deleted. Two tests go further and start a recorder program, to see the line as a
 * started program receives it.
 */
#include "app/process_start.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/option_palette.h"
#include "editor/palette_view.h"
#include "editor_fixture.h"
#include "empty_files.h"
#include "fakes.h"
#include "scripts.h"
#include "store/config_store.h"
#include "widgets/list_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace tarvolin;
using namespace tarvolin::testing;
using namespace Qt::StringLiterals;

namespace {

// What a screen reader is told of a list's row.
QAccessibleInterface* entry(ListBox* list, int row)
{
    // Asks through QAccessible instead of the model, so that the tests compare what the
    // accessibility layer hands out. The list is read as a table whose rows are the entries, hence
    // column 0.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
    return table ? table->cellAt(row, 0) : nullptr;
}

// Whether a screen reader hears the entry as a checkable one that is checked now.
bool checkedEntry(ListBox* list, int row)
{
    const QAccessible::State state = entry(list, row)->state();
    // QVERIFY returns without a value, so it cannot stand in a function that returns bool. An
    // entry that is not checkable therefore ends the whole test program through qFatal, rather
    // than passing for an unchecked one.
    if (!state.checkable)
        qFatal("%s row %d is not checkable", qPrintable(list->objectName()), row);
    return state.checked;
}

// Creates the file or empties one that is there, as WriteOnly truncates; without content the
// result is an empty file, which is enough where only the name matters. The data is flushed when
// the QFile closes at the end of the function. By default a failed QVERIFY2 leaves this helper and
// not its caller, though the test is still marked as failed.
void touch(const QString& path, const QByteArray& content = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// The browser starts at the process's current folder, so each editor is opened from inside
// the folder the test wants it to show.
class CurrentFolder {
public:
    // The old folder is stored by the initializer, before the body changes it. In the other order
    // m_before would hold the new folder and the destructor would restore nothing.
    explicit CurrentFolder(const QString& path)
        : m_before(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    // Runs on an early return from a failed check too, so the next test does not start in this
    // one's folder.
    ~CurrentFolder() { QDir::setCurrent(m_before); }

private:
    // Absolute path of the folder the process was in before, as QDir::currentPath() gives it.
    QString m_before;
};

// The program folder decides how a picked program is written: one that lies in it goes in by its
// bare name, such as "uae", one elsewhere with its folder. The default is not a test's temporary
// folder, so a test that wants files beside the program passes that folder itself.
struct Editor : EditorFixture {
    explicit Editor(const QString& line = "uae ", const QString& programFolder = "/opt/uae")
        : EditorFixture({ "Home", line }, programFolder)
    {
    }
};

// What a list shows, in order, from the view's point of view.
QStringList shownNames(const QAbstractItemView* view)
{
    // Counts the rows under the view's root index, as the model may hold more than the branch the
    // view shows. It reads the model and not the screen, so rows scrolled out of sight are
    // included.
    QStringList names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

// Gives the first row whose shown text is exactly name, or an invalid index when there is none.
// While a list is still filling that is the normal answer, so callers retry on isValid(). They
// look the row up again after changes instead of keeping an index that the model may have dropped.
QModelIndex rowNamed(const QAbstractItemView* view, const QString& name)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

void clickRow(QAbstractItemView* view, const QModelIndex& index)
{
    // visualRect() is in the viewport's coordinates, so a row scrolled away has its centre outside
    // the visible part and the click would miss it. Scrolling comes first, and the click goes to
    // the viewport, which is the widget that receives a view's mouse events.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void doubleClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    // The single click brings the row into view and picks it, as the first press of a user's
    // double-click does; only then is the double-click sent to the same spot.
    clickRow(view, index);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Paths typed into the line or shown by the browser have the platform's separators, while
// QTemporaryDir and QDir give "/". Expectations go through here so that both sides agree; on Unix
// the path is unchanged.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The tip a list shows when the pointer rests on row, or nothing.
QString tipOver(QAbstractItemView* view, const QModelIndex& index)
{
    QToolTip::hideText(); // the tip fades out in its own time
    // Waits at most 100 times 10 ms, about a second, for an earlier tip to go. If it were still
    // up, the check at the end would take its text for the tip of this row.
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
        QTest::qWait(10);
    const QPoint at = view->visualRect(index).center();
    // The help event is what Qt sends when the pointer rests. It carries the point twice: in
    // viewport coordinates, by which the view finds the row, and in screen coordinates, where the
    // tip is placed. sendEvent() delivers it at once, so the answer can be read on the next line.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// QTest runs the private slots one after another, and a slot whose name ends in _data fills the
// table for the slot of the same name without that ending. The test then runs once for each row,
// with a fresh Editor each time, so rows cannot affect one another through the window.
class TestEditorTools : public QObject {
    Q_OBJECT

private slots:
    void everyOptionListShowsAllItsItemsUnscrolled_data()
    {
        // One row for each list up to kOptionListCount, so a list added to the table is covered
        // without a change here, and a failure names the list it concerns.
        QTest::addColumn<int>("index");
        for (int i = 0; i < kOptionListCount; ++i)
            QTest::addRow("lstCmd%d", i) << i;
    }
    void everyOptionListShowsAllItsItemsUnscrolled()
    {
        QFETCH(int, index);
        Editor e;
        ListBox* list = e.list(index);
        const OptionList& table = optionLists()[index];
        const TwipsRect& g = table.geometry;
        // The table holds its rectangles in twips. They are turned into pixels with a default
        // ScreenMetrics and must match exactly, so a layout that moves or resizes a list at the
        // opening size fails here.
        QCOMPARE(list->geometry(), ScreenMetrics {}.rect(g.left, g.top, g.width, g.height));

        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->text(row);
        // The raw items are compared, not their labels: other code finds an entry by list and row
        // number and derives its option from the raw text, so sorting or tidying the items would
        // tie rows to the wrong options.
        QCOMPARE(items, table.items); // as given, unsorted, tabs and "@" kept

        QVERIFY(!list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // Hidden scroll bars alone do not prove that the rows fit, so each row's rectangle must
        // also lie wholly inside the viewport and be at least one line of text high.
        const QRect inside = list->viewport()->rect();
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            const QRect shown = list->itemRect(row);
            QVERIFY2(inside.contains(shown), qPrintable(u"row %1 is cut off"_s.arg(row)));
            QVERIFY(shown.height() >= metrics.height());
            const QString label = optionLabel(items[row]);
            // The delegate keeps a margin on both sides, so a label needs its own width plus twice
            // that margin. If the margin were 3, a label 60 pixels wide would need a row of at
            // least 66.
            QVERIFY2(metrics.horizontalAdvance(label) + 2 * OptionItemDelegate::kTextMargin
                    <= shown.width(),
                qPrintable(u"the label \"%1\" is clipped"_s.arg(label)));
            // The whole option, which the narrow list cannot show, is in the row's tip.
            const QString tip = list->model()->index(row, 0).data(Qt::ToolTipRole).toString();
            // A fragment ends in the blank that parts it from the next option; chopped(1) takes it
            // off, so "-c 1 " appears in the tip as "-c 1". An item without a fragment is a
            // comment and has no tip.
            if (const std::optional<QString> fragment = optionFragment(items[row]))
                QCOMPARE(tip, label + u": "_s + fragment->chopped(1));
            else
                QCOMPARE(tip, QString());
        }
        QVERIFY2(list->font().pointSizeF() >= 7.0, "the labels got too small to read");
    }

    void doubleClickTogglesTheOption_data()
    {
        // Each row gives the line at the start, the double-clicks on it and the line they must
        // leave. A click such as "0:3" means list 0, row 3. The line is compared to the last
        // blank, since the blank after an option is part of what is written and removed.
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("clicks"); // list:row, in order
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret"); // after the last click, -1 for the end

        // Entry 0:3 goes in, 4:0 goes in after it, then 0:3 comes out again, leaving "-f 1". The
        // caret stands where the removed option began: "uae.exe " is 8 characters long.
        QTest::newRow("append, append, remove the first") << "uae.exe "
                                                          << "0:3 4:0 0:3"
                                                          << "uae.exe -f 1 " << 8;
        // An option is matched by whole words. If the text alone were searched, "-w 2" would be
        // found at the start of "-w 20" and the click would remove half an option instead of
        // adding one.
        QTest::newRow("-w 2 is not -w 20") << "uae -w 20 "
                                           << "5:0"
                                           << "uae -w 20 -w 2 " << -1;
        QTest::newRow("-s 1 is not -s 1:s") << "uae -s 1:s "
                                            << "2:1"
                                            << "uae -s 1:s -s 1 " << -1;
        // Both entries write the same option, so the second double-click finds what the first put
        // in and takes it out. The state lies in the line and not in the list that was clicked.
        QTest::newRow("one option in two lists") << "uae "
                                                 << "0:8 2:1"
                                                 << "uae " << 4;
        QTest::newRow("parted from the last word") << "uae.exe"
                                                   << "0:0"
                                                   << "uae.exe -c 1 " << -1;
        QTest::newRow("typed without trailing space") << "uae.exe -f 1"
                                                      << "4:0"
                                                      << "uae.exe -f 1 -f 1 " << -1;
        // Only the first "-f 1" goes, together with its blank, and the caret moves to 0 where it
        // stood. The later one stays, so a further click would be needed to remove it.
        QTest::newRow("first of two occurrences") << "-f 1 x -f 1 "
                                                  << "4:0"
                                                  << "x -f 1 " << 0;
        QTest::newRow("from the middle") << "uae.exe -f 1 -w 4 "
                                         << "4:0"
                                         << "uae.exe -w 4 " << 8;
        QTest::newRow("letter case counts") << "uae -F 1 "
                                            << "4:0"
                                            << "uae -F 1 -f 1 " << -1;
        QTest::newRow("ampersand label") << "uae "
                                         << "3:0"
                                         << "uae -a " << -1;
        QTest::newRow("comment item") << "uae "
                                      << "5:10"
                                      << "uae " << -1;
        // Ten characters of room are too few for this entry, so the line must stay exactly as it
        // was. A line cut to the limit would hold a broken option.
        QTest::newRow("past the limit: refused, not cut")
            << QString(kCmdlineMaxLength - 10, u'x') << "7:0"
            << QString(kCmdlineMaxLength - 10, u'x') << -1;
        QTest::newRow("fs-uae: its options, the same toggle")
            << "fs-uae "
            << "0:1 2:5 0:1"
            << "fs-uae --uae_sound_output=normal --uae_sound_channels=stereo " << 7;
        QTest::newRow("fs-uae: a greyed entry changes nothing") << "fs-uae "
                                                                << "0:8 3:0 4:7"
                                                                << "fs-uae " << -1;
        // The key decides here, not the whole text: chip_memory is already on the line with
        // another value, so the value changes and the option keeps its place before --fullscreen.
        // The caret follows the new text and its blank: 7 for "fs-uae ", 18 for
        // "--chip_memory=2048" and 1 make 26.
        QTest::newRow("fs-uae: a second choice of a key replaces the first in place")
            << "fs-uae --chip_memory=512 --fullscreen=0 "
            << "0:2"
            << "fs-uae --chip_memory=2048 --fullscreen=0 " << 26;
        QTest::newRow("fs-uae: one model on a line") << "fs-uae "
                                                     << "5:4 5:9"
                                                     << "fs-uae --amiga_model=CDTV " << -1;
        // The four old keys go as a group, among them --low_resolution, which the new mode does
        // not write. Left behind, it would mix the old screen mode into the new one.
        QTest::newRow("fs-uae: a screen mode replaces another with all its keys")
            << "fs-uae --window_width=320 --window_height=256 --low_resolution=1 --line_doubling=0 "
            << "7:6"
            << "fs-uae --window_width=640 --window_height=480 --line_doubling=1 " << -1;
        QTest::newRow("fs-uae: slow memory and sound no longer share a text")
            << "fs-uae --slow_memory=512 "
            << "2:2"
            << "fs-uae --slow_memory=512 --uae_sound_output=normal --uae_sound_channels=mono "
            << -1;
        // A stored line may be longer than the limit. It is kept whole, and only additions are
        // refused.
        QTest::newRow("long stored line gets nothing appended")
            << QString(kCmdlineMaxLength + 50, u'y') << "7:0"
            << QString(kCmdlineMaxLength + 50, u'y') << -1;
        // Removal makes a line shorter, so the limit does not stop it. The caret lands after the
        // long word and its blank: the limit plus 50 plus 1.
        QTest::newRow("long stored line still loses an option")
            << QString(kCmdlineMaxLength + 50, u'y') + " -a "
            << "3:0" << QString(kCmdlineMaxLength + 50, u'y') + " " << int(kCmdlineMaxLength) + 51;
    }
    void doubleClickTogglesTheOption()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, clicks);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        Editor e(cmdline);
        ListBox* list = nullptr;
        // Splits "0:3 4:0" into clicks and each click at its colon into list and row. The variable
        // list keeps the last one clicked, which must have the focus afterwards.
        for (const QString& click : clicks.split(u' ')) {
            list = e.list(click.section(u':', 0, 0).toInt());
            doubleClickRow(list, list->model()->index(click.section(u':', 1, 1).toInt(), 0));
        }
        QCOMPARE(e.cmdline()->text(), expected);
        // A caret of -1 in the table stands for the end of the line, which is where an appended
        // option leaves it.
        QCOMPARE(e.cmdline()->cursorPosition(), caret < 0 ? expected.size() : caret);
        QCOMPARE(QApplication::focusWidget(), list); // the user can go on picking options
        // A refused append says so; nothing else shows a message.
        QCOMPARE(e.dialogs.errors.size(), cmdline == expected && cmdline.size() > 1000 ? 1 : 0);
    }

    void fsUaeLineGreysWhatFsUaeHasNoOptionFor()
    {
        Editor e("/usr/bin/fs-uae ");
        auto* note = e.find<QLabel>("Label1_1");
        const QPoint notePlace = note->pos();
        const QFont noteFont = note->font();
        // Walks through all entries of all lists for one form of line, and is called again after
        // each change of the program's name, so entries must be greyed and restored as well as
        // start out right. It captures the note's first place and font for the comparison at its
        // end.
        const auto check = [&](EmulatorForm form) {
            for (int i = 0; i < kOptionListCount; ++i) {
                ListBox* list = e.list(i);
                for (int row = 0; row < list->count(); ++row) {
                    const QString item = list->text(row);
                    const QModelIndex index = list->model()->index(row, 0);
                    const QString tip = index.data(Qt::ToolTipRole).toString();
                    // What the form writes for this entry, or nothing when it has no option for
                    // it. The branches below follow from it: an entry that writes something, an
                    // option this form lacks, and a comment, which is no option in any form.
                    const std::optional<QString> fragment = formFragment(form, i, item);
                    const bool enabled = !index.data(ListBoxModel::UnavailableRole).toBool();
                    const QAccessibleInterface* cell = entry(list, row);
                    QCOMPARE(item, optionItems(form, i)[row]); // in its place
                    // A screen reader hears the label alone, and what the entry writes or why
                    // it writes nothing; a greyed entry is reached like any other.
                    QCOMPARE(cell->text(QAccessible::Name), optionLabel(item));
                    // Greyed is a data role of its own and not the item's enabled flag. With the
                    // flag taken away Qt would not let the row be picked, and a screen reader
                    // could not be told why it does nothing.
                    QVERIFY(list->model()->flags(index) & Qt::ItemIsEnabled);
                    if (fragment) {
                        QVERIFY(enabled);
                        QCOMPARE(tip, optionLabel(item) + ": " + fragment->chopped(1));
                        QCOMPARE(
                            cell->text(QAccessible::Description), "writes " + fragment->chopped(1));
                    } else if (optionFragment(item)) {
                        const QString none = form == EmulatorForm::WinUae
                            ? "today's WinUAE has no such option"
                            : "fs-uae has no such option";
                        QCOMPARE(enabled, form == EmulatorForm::Classic);
                        QCOMPARE(tip, optionLabel(item) + ": " + none);
                        QCOMPARE(cell->text(QAccessible::Description), none);
                    } else {
                        QCOMPARE(enabled, form == EmulatorForm::Classic); // the comment
                        QCOMPARE(tip, QString());
                        QCOMPARE(cell->text(QAccessible::Description), QString());
                    }
                }
            }
            // The note changes its words only, not its place or its font.
            QCOMPARE(note->pos(), notePlace);
            QCOMPARE(note->font(), noteFont);
            // The three texts differ in length, and none may run past the window's right edge.
            QVERIFY(note->width() <= e.window->width() - note->x());
        };
        check(EmulatorForm::FsUae);
        QCOMPARE(note->text(),
            QString("Note: This line starts fs-uae: the lists write its --key=value options; "
                    "greyed entries have none."));
        // A greyed entry can be picked, so that a screen reader says why it does nothing, but a
        // double-click on it changes nothing.
        ListBox* special = e.list(3);
        doubleClickRow(special, special->model()->index(0, 0));
        QCOMPARE(special->listIndex(), 0);
        // The fifth index changes its meaning with the form: it offers models on an fs-uae line
        // and CPU speeds otherwise, and its accessible name has to follow. Other tests use this
        // name to tell which palette is shown.
        QCOMPARE(e.list(5)->accessibleName(), QString("Amiga model"));
        QCOMPARE(e.cmdline()->text(), QString("/usr/bin/fs-uae "));

        // Typing another program makes the lists classic again, and back.
        e.cmdline()->setFocus();
        e.cmdline()->setCursorPosition(9); // after "/usr/bin/"
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(e.cmdline(), Qt::Key_Delete);
        // The three deletions have taken "fs-" away, and the caret still stands at 9, so typing
        // "fs-" there later restores the first program name.
        QCOMPARE(e.cmdline()->text(), QString("/usr/bin/uae "));
        check(EmulatorForm::Classic);
        QCOMPARE(note->text(),
            QString("Note: The lists contain most parameters used by WinUAE 0.6.9.12 and may "
                    "change in newer versions!"));
        QTest::keyClicks(e.cmdline(), "fs-");
        check(EmulatorForm::FsUae);

        // A line of today's WinUAE: what it reads otherwise is rewritten, what it has no
        // counterpart for is greyed, and the note says so.
        e.cmdline()->selectAll();
        QTest::keyClicks(e.cmdline(), "uae -f 2 -W -c 1 ");
        check(EmulatorForm::Classic);
        // Putting "win" before "uae" changes the form of a line that already has options. "-f 2"
        // becomes "-s gfx_framerate=2" and "-W" becomes "-s gfx_fullscreen_amiga=false", while "-c
        // 1" reads the same in both forms and stays.
        e.cmdline()->setCursorPosition(0);
        QTest::keyClicks(e.cmdline(), "win");
        QCOMPARE(e.cmdline()->text(),
            QString("winuae -s gfx_framerate=2 -s gfx_fullscreen_amiga=false -c 1 "));
        check(EmulatorForm::WinUae);
        QCOMPARE(note->text(),
            QString("Note: This line starts WinUAE: the lists write what today's WinUAE reads; "
                    "greyed entries have none."));
        QCOMPARE(e.list(5)->accessibleName(), QString("CPU speed"));
    }

    void singleClickOnlySelects()
    {
        Editor e("uae ");
        ListBox* list = e.list(4);
        clickRow(list, list->model()->index(2, 0));
        QCOMPARE(list->currentRow(), 2);
        // currentRow() and listIndex() are compared separately, as the view's current row and the
        // list's picked entry must agree after a click. The line stays as it was: toggling takes a
        // double-click or Space.
        QCOMPARE(list->listIndex(), 2);
        QCOMPARE(e.cmdline()->text(), QString("uae "));
    }

    // Space toggles the entry with the focus, as a double-click does; the first Space after Tab
    // takes the entry the focus mark is on.
    void spaceTogglesTheCurrentOption()
    {
        Editor e("uae ");
        ListBox* list = e.list(4);
        e.list(0)->setFocus();
        // Leaving and coming back by Tab gives the list its focus the way the keyboard does,
        // without a click that would already have picked a row. Space must then act on row 0.
        QTest::keyClick(e.list(0), Qt::Key_Tab); // on to lstCmd(6), then back with Shift+Tab
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), e.list(0));
        QVERIFY(!checkedEntry(e.list(0), 0));
        QTest::keyClick(e.list(0), Qt::Key_Space);
        QCOMPARE(e.cmdline()->text(), QString("uae -c 1 "));
        QCOMPARE(e.list(0)->listIndex(), 0);
        // What is on the line is checked for a screen reader, as it is bold for the eye.
        QVERIFY(checkedEntry(e.list(0), 0));
        QVERIFY(!checkedEntry(e.list(0), 1));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(e.cmdline()->text(), QString("uae -c 1 -f 2 "));
        // The row is read back instead of being written as a number: the two Down keys led to it,
        // and the later checks need the same row. The next Space acts on it again and so takes "-f
        // 2" off.
        const int f2 = list->listIndex();
        QVERIFY(checkedEntry(list, f2));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(e.cmdline()->text(), QString("uae -c 1 "));
        QVERIFY(!checkedEntry(list, f2));
        QVERIFY(checkedEntry(e.list(0), 0));
        // Typed by hand, or stored so, it is checked all the same.
        e.cmdline()->end(false);
        // The removal left the caret where the option had been, so it was moved to the end first.
        // The keys are sent straight to the box, which does not take the focus; the list still has
        // it afterwards while its marks follow the typed text.
        QTest::keyClicks(e.cmdline(), "-f 2 ");
        QVERIFY(checkedEntry(list, f2));
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(e.window->isVisible());
    }

    // A blank-area click or a Ctrl+click keeps the picked file and option; a right or middle
    // double-click inserts and toggles nothing.
    void listsKeepTheirPickAndTakeOnlyLeftDoubleClicks()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows a file next to Tarvolin goes in by its bare name, as the classic program "
              "wrote it");
#endif
        QTemporaryDir dir;
        touch(dir.filePath("disk.adf"));
        const CurrentFolder here(dir.path());
        Editor e("uae ", native(dir.path()));
        QTRY_VERIFY(rowNamed(e.file1(), "disk.adf").isValid());
        const QModelIndex disk = rowNamed(e.file1(), "disk.adf");
        ListBox* options = e.list(0);
        const QModelIndex chip = options->model()->index(1, 0);
        // The file list and an option list go through the same steps, as they share the rule
        // although their double-clicks do different things: one inserts a file, the other toggles
        // an option.
        for (QAbstractItemView* view : { static_cast<QAbstractItemView*>(e.file1()),
                 static_cast<QAbstractItemView*>(options) }) {
            const QModelIndex row = view == options ? chip : disk;
            clickRow(view, row);
            // A point below the rows, two pixels above the viewport's lower edge and in the column
            // of the row just clicked. indexAt() must find nothing there, or the click would test
            // another row instead of the blank area.
            const QPoint blank(view->visualRect(row).center().x(), view->viewport()->height() - 2);
            if (view->indexAt(blank).isValid() && QGuiApplication::platformName() == "windows")
                QSKIP("the Windows style's rows fill the list to its end: no blank area to click");
            QVERIFY(!view->indexAt(blank).isValid());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, blank);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                view->visualRect(row).center());
            QVERIFY(view->selectionModel()->isSelected(row));
            for (Qt::MouseButton button : { Qt::RightButton, Qt::MiddleButton }) {
                QTest::mouseClick(view->viewport(), button, {}, view->visualRect(row).center());
                QTest::mouseDClick(view->viewport(), button, {}, view->visualRect(row).center());
            }
            QCOMPARE(e.cmdline()->text(), QString("uae "));
        }
        QCOMPARE(e.browser().File1FileName(), QString("disk.adf"));
        // Reading the selection back is not enough: the button must still find the picked file
        // after all those clicks and write it as the floppy of DF0:.
        QTest::mouseClick(e.button("cmdAddFile0"), Qt::LeftButton);
        QCOMPARE(e.cmdline()->text(), "uae -0 " + native(dir.path() + "/disk.adf") + " ");
    }

    void enterInAnOptionListPressesOkAndTogglesNothing()
    {
        Editor e("uae ");
        ListBox* list = e.list(0);
        clickRow(list, list->model()->index(1, 0));
        // Space belongs to the list and Enter to the window. Enter closes the editor as OK does,
        // so the stored line must be the one from the start, although a row was picked.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!e.window->isVisible());
        QCOMPARE(e.window->config().cmdLine, QString("uae "));
    }

    void browserStartsAtTheCurrentFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix folders and file names; not yet made for Windows");
#endif
        QTemporaryDir dir;
        // A visible and a hidden folder, and beside them a hidden file. Neither name with a
        // leading dot may appear in the lists compared below.
        QDir(dir.path()).mkdir("sub");
        QDir(dir.path()).mkdir(".hidden folder");
        touch(dir.filePath("kick.rom"));
        touch(dir.filePath("disk.adf"));
        touch(dir.filePath(".hidden"));
        const CurrentFolder here(dir.path());
        Editor e;
        const FileBrowser& browser = e.browser();
        QCOMPARE(browser.Dir1Path(), native(dir.path()));
        QCOMPARE(browser.File1Folder(), native(dir.path()));
        QTRY_COMPARE(shownNames(e.file1()), (QStringList { "disk.adf", "kick.rom" }));
        QCOMPARE(browser.File1FileName(), QString()); // nothing selected yet

        // The folder list: the way up from the root, the open folder selected, its subfolders.
        QStringList expected { QDir::toNativeSeparators("/") };
        // For a folder "/tmp/x" the list is "/", "tmp", "x", "sub". The open folder is the last
        // but one, so its row is the size less 2: 4 - 2 = 2. The comparison retries because the
        // subfolder arrives only when the folder has been read.
        expected << dir.path().split(u'/', Qt::SkipEmptyParts) << "sub";
        QTRY_COMPARE(shownNames(e.dir1()), expected);
        QCOMPARE(e.dir1()->currentIndex().row(), expected.size() - 2);
        QVERIFY(e.dir1()->selectionModel()->isSelected(e.dir1()->currentIndex()));

        // Inside a chroot the mount table may know no volume of the folder; it is then on the
        // root, which the list always offers.
        const QStorageInfo volume(dir.path());
        QCOMPARE(e.drive1()->currentData().toString(),
            volume.isValid() ? QDir::cleanPath(volume.rootPath()) : QString("/"));
        QCOMPARE(e.drive1()->itemData(0).toString(), QString("/")); // the root comes first

        const QColor grey(0x80, 0x80, 0x80);
        // The colours are set on the three browser controls themselves, so each palette is asked
        // on its own.
        for (QWidget* w : std::initializer_list<QWidget*> { e.drive1(), e.dir1(), e.file1() }) {
            QCOMPARE(w->palette().color(QPalette::Base), grey);
            QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::white));
        }
    }

    void browserOpensWhereTheLinesDisksAre_data()
    {
        // In the lines "@" stands for the temporary folder, which is known only when the test
        // runs.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("folder"); // under the temporary folder
        QTest::newRow("classic floppy") << R"(uae -0 "@/Lotus Turbo/disk1.adf")"
                                        << "Lotus Turbo";
        QTest::newRow("fs-uae mounted folder")
            << "fs-uae --hard_drive_0=@/HD --hard_drive_0_label=Work"
            << "HD";
        // The folder that would hold gone.adf is there, yet the browser does not open it: a path
        // on the line counts only if the disk itself exists. With nothing to go by it stays in the
        // current folder.
        QTest::newRow("no such disk: the current folder") << "uae -0 @/gone.adf"
                                                          << "Here";
    }
    void browserOpensWhereTheLinesDisksAre()
    {
        QFETCH(QString, line);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        for (const char* sub : { "Lotus Turbo", "HD", "Here" })
            QDir(dir.path()).mkdir(sub);
        // One file in each of the three folders, so a single shown name means that the list has
        // been read.
        touch(dir.filePath("Lotus Turbo/disk1.adf"));
        touch(dir.filePath("HD/s.info"));
        touch(dir.filePath("Here/here.adf"));
        const CurrentFolder here(dir.filePath("Here"));
        Editor e(line.replace(u'@', dir.path()));
        QCOMPARE(e.browser().Dir1Path(), native(dir.filePath(folder)));
        QCOMPARE(e.browser().File1Folder(), native(dir.filePath(folder)));
        QTRY_COMPARE(shownNames(e.file1()).size(), 1);
        // The browser moved to the disks without moving the process, whose current folder would
        // otherwise change what relative paths mean.
        QCOMPARE(QDir::currentPath(), dir.filePath("Here"));
    }

    void cutNamesShowWholeInATip()
    {
        QTemporaryDir dir;
        const QString longName = "Lotus Turbo Challenge (1990)(Magnetic Fields)(Disk 1 of 2).adf";
        const QString longFolder = "Lotus Turbo Challenge (1990)(Magnetic Fields)";
        touch(dir.filePath(longName));
        touch(dir.filePath("a.adf"));
        QDir(dir.path()).mkdir(longFolder);
        QDir(dir.path()).mkdir("HD");
        const CurrentFolder here(dir.path());
        Editor e;
        QTRY_VERIFY(rowNamed(e.file1(), longName).isValid());
        QTRY_VERIFY(rowNamed(e.dir1(), longFolder).isValid());
        QCOMPARE(tipOver(e.file1(), rowNamed(e.file1(), longName)), longName);
        // A short name is shown whole and has no tip, which proves that the tip above came from
        // the cut and is not given to every file.
        QCOMPARE(tipOver(e.file1(), rowNamed(e.file1(), "a.adf")), QString());
        // A folder's tip is its whole path, cut or not.
        QCOMPARE(
            tipOver(e.dir1(), rowNamed(e.dir1(), longFolder)), native(dir.filePath(longFolder)));
        QCOMPARE(tipOver(e.dir1(), rowNamed(e.dir1(), "HD")), native(dir.filePath("HD")));

        // Grown wide enough, the list shows the name whole and needs no tip for it.
        e.window->resize(e.window->size() + QSize(500, 0));
        // The lists take their new width after the resize, so the tip is asked for again until it
        // stays away. Each try goes through tipOver(), which first clears the tip of the try
        // before.
        QTRY_COMPARE(tipOver(e.file1(), rowNamed(e.file1(), longName)), QString());
    }

    void openedFolderStaysInView_data()
    {
        // How much the window is enlarged before the folder is opened. The same amount is taken
        // off again at the end, so the second row also covers a list that shrinks around its open
        // folder.
        QTest::addColumn<QSize>("growth");
        QTest::newRow("at the opening size") << QSize(0, 0);
        QTest::newRow("grown") << QSize(200, 300);
    }
    void openedFolderStaysInView()
    {
        QFETCH(QSize, growth);
        QTemporaryDir dir;
        // Deep enough that the way up fills the list, with names wide enough for a scroll bar.
        const QString deep = dir.filePath("Amiga/Games/Adventure/Sierra/Classic");
        QVERIFY(QDir().mkpath(deep));
        for (int i = 0; i < 12; ++i)
            QDir(deep).mkdir(QStringLiteral("King's Quest %1 (1990)(Sierra)(Disk Set)").arg(i));
        const CurrentFolder here(dir.path());
        Editor e;
        e.window->resize(e.window->size() + growth);
        e.browser().setDir1Path(deep);
        // The subfolders come in after the folder is opened, and their rows and the scroll bar
        // they cause can move the open row. Looking earlier would test a list that is not yet
        // complete.
        QTRY_VERIFY(rowNamed(e.dir1(), "King's Quest 11 (1990)(Sierra)(Disk Set)").isValid());
        if (growth.isNull())
            QTRY_VERIFY(e.dir1()->horizontalScrollBar()->isVisible());
        // Taken once the rows are in and kept for both checks, so the view before and after the
        // resize is asked about the same folder.
        const QModelIndex open = e.dir1()->currentIndex();
        QCOMPARE(open.data().toString(), QString("Classic"));
        // A row spans the widest name; its start and its whole height are what must show.
        const auto inView = [&] {
            // The right edge is left out on purpose: with a horizontal scroll bar the row is wider
            // than the viewport. The last pixel line of the viewport is its height less 1, hence
            // "less than" for the bottom.
            const QRect row = e.dir1()->visualRect(open);
            return row.left() >= 0 && row.top() >= 0
                && row.bottom() < e.dir1()->viewport()->height();
        };
        QTRY_VERIFY(inView());
        // Smaller again, the open row keeps its place in view.
        e.window->resize(e.window->size() - growth);
        QTRY_VERIFY(inView());
    }

    void openingAFolderMovesTheFileListAndNotTheProcess()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("sub/deeper");
        touch(dir.filePath("top.adf"));
        touch(dir.filePath("sub/inner.adf"));
        const CurrentFolder here(dir.path());
        Editor e;
        FileBrowser& browser = e.browser();

        QTRY_VERIFY(rowNamed(e.dir1(), "sub").isValid());
        doubleClickRow(e.dir1(), rowNamed(e.dir1(), "sub"));
        // Opening "sub" changes the folder list at once, while the names in both lists are
        // awaited.
        QCOMPARE(browser.Dir1Path(), native(dir.filePath("sub")));
        QTRY_COMPARE(shownNames(e.file1()), QStringList { "inner.adf" });
        QTRY_VERIFY(rowNamed(e.dir1(), "deeper").isValid());

        // Up again through the ancestor's row, by keyboard: Enter opens the folder moved to.
        e.dir1()->setFocus();
        // The list shows the way down from the root, so the row above the open folder is its
        // parent. Up only moves the current row; it is Enter that opens it, and as this row is not
        // the open folder the window must stay.
        QTest::keyClick(e.dir1(), Qt::Key_Up);
        QTest::keyClick(e.dir1(), Qt::Key_Return);
        QCOMPARE(browser.Dir1Path(), native(dir.path()));
        QTRY_COMPARE(shownNames(e.file1()), QStringList { "top.adf" });
        QVERIFY(e.window->isVisible());
        QCOMPARE(QDir::currentPath(), dir.path());

        // On the open folder itself Enter is the window's again, and presses OK.
        QTest::keyClick(e.dir1(), Qt::Key_Return);
        QTRY_VERIFY(!e.window->isVisible());
    }

    void pickingADriveOpensItInBothLists()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix folders and file names; not yet made for Windows");
#endif
        QTemporaryDir dir;
        const CurrentFolder here(dir.path());
        Editor e;
        QComboBox* drives = e.drive1();
        const int root = drives->findData(QString("/"));
        // The root is offered on any Unix system. findData() gives -1 when nothing matches, and -1
        // would clear the box instead of picking a drive.
        QVERIFY(root >= 0);
        // Away to another drive first where there is one, so that picking the root is a change.
        const int other = root == 0 ? (drives->count() > 1 ? 1 : -1) : 0;
        if (other >= 0 && drives->currentIndex() != other) {
            drives->setCurrentIndex(other);
            // Picking a drive opens its root, except for the drive that holds the process's
            // current folder: there the browser returns to that folder. The test works out which
            // case applies from the volume the temporary folder is on.
            const QString otherRoot = drives->itemData(other).toString();
            const QString expected
                = QDir::cleanPath(QStorageInfo(dir.path()).rootPath()) == otherRoot ? dir.path()
                                                                                    : otherRoot;
            QCOMPARE(e.browser().Dir1Path(), native(expected));
            QCOMPARE(e.browser().File1Folder(), native(expected));
        }
        // Setting the index a combo box already has gives no change signal, so nothing would be
        // opened and the checks below would prove nothing.
        if (drives->currentIndex() == root)
            QSKIP("the root is the only drive and already picked");
        drives->setCurrentIndex(root);
        const QString expected
            = QDir::cleanPath(QStorageInfo(dir.path()).rootPath()) == "/" ? dir.path() : "/";
        QCOMPARE(e.browser().Dir1Path(), native(expected));
        QCOMPARE(e.browser().File1Folder(), native(expected));
    }

    void addFileButtonsAppendThePickedFile_data()
    {
        // The row gives the button, whether the files lie in the program folder, the file picked
        // and the text that must follow "uae ". An empty file means that the button is pressed
        // with nothing selected.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("programFolderIsHere");
        QTest::addColumn<QString>("file"); // empty: none selected
        QTest::addColumn<QString>("appended"); // %1 is the folder with its separator

#ifndef Q_OS_WIN // there a file next to Tarvolin goes in by its bare name, as the classic program
                 // wrote it
        QTest::newRow("DF0 next to Tarvolin, with its folder")
            << "cmdAddFile0" << true << "disk.adf"
            << "-0 %1disk.adf ";
#endif
        QTest::newRow("DF1 elsewhere") << "cmdAddFile1" << false << "disk.adf"
                                       << "-1 %1disk.adf ";
        QTest::newRow("DF2") << "cmdAddFile2" << false << "disk.adf"
                             << "-2 %1disk.adf ";
        QTest::newRow("DF3") << "cmdAddFile3" << false << "disk.adf"
                             << "-3 %1disk.adf ";
        QTest::newRow("ROM") << "cmdAddFile4" << false << "kick.rom"
                             << "-r %1kick.rom ";
        // The program button replaces the first word instead of appending. "uae" is put in place
        // of "uae", by its bare name since it lies in the program folder, so the line reads as
        // before and the appended part is empty.
        QTest::newRow("exe in place of the program, not after it") << "cmdAddFile5" << true << "uae"
                                                                   << "";
        QTest::newRow("no file selected: nothing") << "cmdAddFile1" << true << ""
                                                   << "";
        QTest::newRow("no file selected elsewhere: nothing") << "cmdAddFile4" << false << ""
                                                             << "";
    }
    void addFileButtonsAppendThePickedFile()
    {
        QFETCH(QString, button);
        QFETCH(bool, programFolderIsHere);
        QFETCH(QString, file);
        QFETCH(QString, appended);
        QTemporaryDir dir;
        for (const char* name : { "disk.adf", "kick.rom", "uae" })
            touch(dir.filePath(name));
        const CurrentFolder here(dir.path());
        Editor e("uae ", programFolderIsHere ? native(dir.path()) : "/opt/uae");
        // All three names must be there before a row is clicked, as rows that arrive later could
        // move the one being aimed at.
        QTRY_COMPARE(shownNames(e.file1()).size(), 3);
        if (!file.isEmpty()) {
            clickRow(e.file1(), rowNamed(e.file1(), file));
            QCOMPARE(e.browser().File1FileName(), file);
        }
        QTest::mouseClick(e.button(button), Qt::LeftButton);
        // Here "%1" is only a mark replaced with the folder and its separator, not QString::arg().
        // The caret then has to stand at the end of the whole line, and the box gets the focus
        // even when nothing was added.
        const QString expected = "uae " + appended.replace("%1", native(dir.path() + "/"));
        QCOMPARE(e.cmdline()->text(), expected);
        QCOMPARE(e.cmdline()->cursorPosition(), expected.size());
        QCOMPARE(QApplication::focusWidget(), e.cmdline());
    }

    // A game's disks as a collection names them, beside another game's and a single disk; the
    // lines name them by the short names in braces.
    void firstDiskBringsItsOwnSwapList_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("clicks"); // button:disk, in order
        QTest::addColumn<QString>("expected");
        const QString turrican2 = "fs-uae --floppy_drive_0={t2d1} --floppy_image_0={t2d1} "
                                  "--floppy_image_1={t2d2} --floppy_image_2={t2d3} ";
        // The first disk goes into DF0: and its own set of two replaces the three images on the
        // line. The second disk is then already image 1, so the second click adds only
        // --floppy_drive_1.
        QTest::newRow("another game's list gives way to the disk's own set")
            << turrican2 << "0:t3d1 1:t3d2"
            << "fs-uae --floppy_drive_0={t3d1} --floppy_image_0={t3d1} --floppy_image_1={t3d2} "
               "--floppy_drive_1={t3d2} ";
        QTest::newRow("a disk of the list changes the drive alone")
            << turrican2 << "0:t2d3"
            << "fs-uae --floppy_drive_0={t2d3} --floppy_image_0={t2d1} --floppy_image_1={t2d2} "
               "--floppy_image_2={t2d3} ";
        QTest::newRow("a disk of its own takes the list away") << turrican2 << "0:ark"
                                                               << "fs-uae --floppy_drive_0={ark} ";
        // The disk picked goes into the drive, and the list still starts with the first disk of
        // the set: drive 0 gets the second disk, image 0 the first and image 1 the second.
        QTest::newRow("a later disk in DF0: brings the whole set, in disk order")
            << "fs-uae --chip_memory=1024 "
            << "0:t3d2"
            << "fs-uae --chip_memory=1024 --floppy_drive_0={t3d2} --floppy_image_0={t3d1} "
               "--floppy_image_1={t3d2} ";
        // Both sb1 and sb1a are a first disk of the same set. The one picked is the one listed,
        // and sb1 stays out, so no disk number appears twice.
        QTest::newRow("an edition's disks, not the other edition's")
            << "fs-uae "
            << "0:sb1a"
            << "fs-uae --floppy_drive_0={sb1a} --floppy_image_0={sb1a} --floppy_image_1={sb2} ";
        // The list of this line has images 0 to 2 and does not contain the disk, so it is added as
        // image 3. A drive other than DF0: never replaces the list in these rows.
        QTest::newRow("DF1: adds its disk to the list")
            << turrican2 << "1:t3d1"
            << "fs-uae --floppy_drive_0={t2d1} --floppy_image_0={t2d1} --floppy_image_1={t2d2} "
               "--floppy_image_2={t2d3} --floppy_drive_1={t3d1} --floppy_image_3={t3d1} ";
        QTest::newRow("DF3: on a line without a list makes none")
            << "fs-uae --floppy_drive_0={ark} "
            << "3:t2d2"
            << "fs-uae --floppy_drive_0={ark} --floppy_drive_3={t2d2} ";
        QTest::newRow("classic lines have no swap list") << "uae -c 1 "
                                                         << "0:t3d1 1:t3d2"
                                                         << "uae -c 1 -0 {t3d1} -1 {t3d2} ";
    }
    void firstDiskBringsItsOwnSwapList()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, clicks);
        QFETCH(QString, expected);
        const QList<std::pair<QString, QString>> disks {
            { "t2d1", "Turrican II (1991)(Rainbow Arts)(Disk 1 of 3).adf" },
            { "t2d2", "Turrican II (1991)(Rainbow Arts)(Disk 2 of 3).adf" },
            { "t2d3", "Turrican II (1991)(Rainbow Arts)(Disk 3 of 3).adf" },
            { "t3d1", "Turrican 3 (1993)(Rainbow Arts)(Disk 1 of 2).adf" },
            { "t3d2", "Turrican 3 (1993)(Rainbow Arts)(Disk 2 of 2).adf" },
            { "ark", "Arkanoid (1987)(Discovery).adf" },
            { "sb1", "Speedball 2 (1990)(Disk 1 of 2).adf" },
            { "sb1a", "Speedball 2 (1990)(Disk 1 of 2)[a].adf" },
            { "sb2", "Speedball 2 (1990)(Disk 2 of 2).adf" },
        };
        QTemporaryDir dir;
        for (const auto& [name, file] : disks)
            touch(dir.filePath(file));
        touch(dir.filePath("readme.txt"));
        // Turns the short names into quoted full paths, in the starting line as in the expected
        // one. The braces belong to the search text: without them "sb1" would also be found at the
        // start of "sb1a".
        const auto named = [&](QString line) {
            for (const auto& [name, file] : disks)
                line.replace("{" + name + "}", quoteArgument(native(dir.filePath(file))));
            return line;
        };
        const CurrentFolder here(dir.path());
        Editor e(named(cmdline), "/opt/uae");
        // The nine disks and readme.txt make ten rows. The text file shows that a neighbour which
        // is no disk does not get into a set.
        QTRY_COMPARE(shownNames(e.file1()).size(), int(disks.size()) + 1);
        for (const QString& click : clicks.split(u' ')) {
            const QString name = click.section(u':', 1);
            // The part after the colon is a short name from the table above, and its pair gives
            // the file whose row is clicked. The part before it completes the button's name: "0"
            // gives cmdAddFile0.
            const auto disk = std::find_if(
                disks.begin(), disks.end(), [&](const auto& d) { return d.first == name; });
            clickRow(e.file1(), rowNamed(e.file1(), disk->second));
            QTest::mouseClick(e.button("cmdAddFile" + click.section(u':', 0, 0)), Qt::LeftButton);
        }
        QCOMPARE(e.cmdline()->text(), named(expected));
    }

    // Each change a tool makes is an edit of the box's own: one Ctrl+Z takes it back to the
    // line as typed.
    void ctrlZTakesBackWhatAToolPutIn_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tool"); // list:row, or a button's name
        QTest::addColumn<QString>("inserted");
        // "-a " is typed first, then the tool adds "-F 1 ". The first Ctrl+Z must give "uae -a "
        // and the second "uae ", so the tool's change and the typing are two steps.
        QTest::newRow("a palette entry on a classic line") << "uae "
                                                           << "-a "
                                                           << "0:3"
                                                           << "uae -a -F 1 ";
        QTest::newRow("a palette entry taken off a classic line") << "uae -c 1 "
                                                                  << "-a "
                                                                  << "0:0"
                                                                  << "uae -a ";
        QTest::newRow("a classic line's ROM") << "uae "
                                              << "-a "
                                              << "cmdAddFile4"
                                              << "uae -a -r {kick.rom} ";
        QTest::newRow("an fs-uae line's palette entry") << "fs-uae "
                                                        << "--x=1 "
                                                        << "0:1"
                                                        << "fs-uae --x=1 --chip_memory=1024 ";
    }
    void ctrlZTakesBackWhatAToolPutIn()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, typed);
        QFETCH(QString, tool);
        QFETCH(QString, inserted);
        QTemporaryDir dir;
        touch(dir.filePath("kick.rom"));
        const CurrentFolder here(dir.path());
        Editor e(cmdline, "/opt/uae");
        QTRY_COMPARE(shownNames(e.file1()).size(), 1);
        e.cmdline()->setFocus();
        e.cmdline()->end(false);
        QTest::keyClicks(e.cmdline(), typed);
        // The line between the typing and the tool, which the first Ctrl+Z has to bring back
        // exactly. It is stored as text because the tool may add at the end or remove from the
        // middle.
        const QString asTyped = e.cmdline()->text();
        if (tool.startsWith("cmdAddFile")) {
            clickRow(e.file1(), rowNamed(e.file1(), "kick.rom"));
            QTest::mouseClick(e.button(tool), Qt::LeftButton);
        } else {
            ListBox* list = e.list(tool.section(u':', 0, 0).toInt());
            doubleClickRow(list, list->model()->index(tool.section(u':', 1).toInt(), 0));
        }
        QCOMPARE(e.cmdline()->text(),
            QString(inserted).replace(
                "{kick.rom}", quoteArgument(native(dir.filePath("kick.rom")))));
        // This works only if the tool edits through the box's own undo history. Setting the whole
        // text anew would clear that history in a QLineEdit, and the typing could no longer be
        // taken back either.
        QTest::keyClick(e.cmdline(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.cmdline()->text(), asTyped);
        QTest::keyClick(e.cmdline(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.cmdline()->text(), cmdline); // the typing is still there to take back
    }

    // Which emulator PATH holds, in folders of the test's: each name a program in a folder of
    // its own.
    void emptyLineFollowsTheInstalledEmulator_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("fsUae"); // the palette an empty line shows
        QTest::addColumn<QString>("tool"); // list:row, a button's name, or "pasted:" and text
        QTest::addColumn<QString>("expected");
        QTest::newRow("fs-uae alone: its palette, its program first")
            << QStringList { "fs-uae" } << true << "0:0"
            << "fs-uae --chip_memory=512 ";
        QTest::newRow("fs-uae alone: a drive, the program first")
            << QStringList { "fs-uae" } << true << "cmdAddFile0"
            << "fs-uae --floppy_drive_0={disk.adf} ";
        QTest::newRow("fs-uae alone: Add Path, the program first")
            << QStringList { "fs-uae" } << true << "cmdAddPath"
            << "fs-uae --hard_drive_0={folder} --hard_drive_0_label= ";
        // Pasted text already names its program, so nothing is put before it, even though "uae" is
        // not the emulator installed here.
        QTest::newRow("fs-uae alone: a line pasted in stands as pasted")
            << QStringList { "fs-uae" } << true << "pasted:uae --floppy_drive_0=a.adf "
            << "uae --floppy_drive_0=a.adf ";
        // With both installed the classic palette wins, whichever is found first on PATH. Its
        // options go in without a program before them, unlike those of the fs-uae palette.
        QTest::newRow("fs-uae and uae: the classic palette")
            << QStringList { "uae", "fs-uae" } << false << "0:0"
            << "-c 1 ";
        QTest::newRow("uae alone") << QStringList { "uae" } << false << "0:0"
                                   << "-c 1 ";
        QTest::newRow("neither: the classic palette") << QStringList {} << false << "cmdAddFile0"
                                                      << "-0 {disk.adf} ";
    }
    void emptyLineFollowsTheInstalledEmulator()
    {
        QFETCH(QStringList, installed);
        QFETCH(bool, fsUae);
        QFETCH(QString, tool);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        touch(dir.filePath("disk.adf"));
        QStringList path;
        for (const QString& program : installed) {
            // Each program gets a folder of its own, so the order and number of folders on PATH
            // follow the row, and a folder never holds two emulators.
            const QString folder = dir.filePath("bin-" + program);
            QVERIFY(QDir().mkpath(folder));
#ifdef Q_OS_WIN
            const QString file = folder + "/" + program + ".exe";
#else
            const QString file = folder + "/" + program;
#endif
            touch(file);
            // A file made by touch() has no execute permission, and a search for programs on PATH
            // passes over such a file on Unix.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ExeOwner));
            path.append(native(folder));
        }
        // Stores PATH when the object is made and puts it back when the test is left, on a failed
        // check too. It must stand before qputenv() below, or it would store the test's own value.
        struct SearchPath {
            QByteArray before = qgetenv("PATH");
            ~SearchPath() { qputenv("PATH", before); }
        } restored;
        // PATH holds only the test's folders, so an emulator installed on the machine that runs
        // the tests has no part in the result. The list separator is ":" on Unix and ";" on
        // Windows.
        qputenv("PATH", QFile::encodeName(path.join(QDir::listSeparator())));
        const CurrentFolder here(dir.path());
        Editor e("", "/opt/uae");
        QTRY_COMPARE(shownNames(e.file1()).size(), 1);
        // The look on PATH is the editor's worker's: the palette changes once it has answered.
        QTRY_COMPARE(e.list(kCpuSpeedList)->accessibleName(),
            fsUae ? QString("Amiga model") : QString("CPU speed"));
        // An empty line may show the classic palette before the worker has answered, so the
        // comparison above could succeed too early. After this pause the same name must still be
        // there, which catches a palette that changes late.
        QTest::qWait(100);
        QCOMPARE(e.list(kCpuSpeedList)->accessibleName(),
            fsUae ? QString("Amiga model") : QString("CPU speed"));
        if (tool.startsWith("pasted:")) {
            // mid(7) skips "pasted:", which is 7 characters long. The text goes in through the
            // clipboard and not by keys, because the line must change from empty to complete in a
            // single edit.
            QApplication::clipboard()->setText(tool.mid(7));
            e.cmdline()->setFocus();
            QTest::keyClick(e.cmdline(), Qt::Key_V, Qt::ControlModifier);
        } else if (tool.startsWith("cmd")) {
            // The file is clicked for Add Path as well, though that button writes the open folder;
            // this shows that a picked file does not change it.
            clickRow(e.file1(), rowNamed(e.file1(), "disk.adf"));
            QTest::mouseClick(e.button(tool), Qt::LeftButton);
        } else {
            ListBox* list = e.list(tool.section(u':', 0, 0).toInt());
            doubleClickRow(list, list->model()->index(tool.section(u':', 1).toInt(), 0));
        }
        QCOMPARE(e.cmdline()->text(),
            QString(expected)
                .replace("{disk.adf}", quoteArgument(native(dir.filePath("disk.adf"))))
                .replace("{folder}", quoteArgument(native(dir.path()))));
        // Emptied again, the line takes the installed emulator's palette back.
        e.cmdline()->selectAll();
        // With the program's name gone the line no longer says which palette it wants, so the
        // answer about PATH has to be remembered and used again.
        QTest::keyClick(e.cmdline(), Qt::Key_Delete);
        QCOMPARE(e.list(kCpuSpeedList)->accessibleName(),
            fsUae ? QString("Amiga model") : QString("CPU speed"));
    }

    // The insert buttons refuse a file or folder that would pass the length limit, with a
    // message; the line keeps every character, the ROM's path is never half gone.
    void insertionsPastTheLimitAreRefused()
    {
        QTemporaryDir dir;
        touch(dir.filePath("kick.rom"));
        const CurrentFolder here(dir.path());
        // The length is 4 + (limit - 16) + 1 = limit - 11. Replacing "uae" with "kick.rom" adds 5,
        // which fits and leaves 6 characters, too few for an option with a full path.
        const QString nearlyFull = "uae " + QString(kCmdlineMaxLength - 16, 'x') + ' ';
        Editor e(nearlyFull, native(dir.path()));
        QTRY_VERIFY(rowNamed(e.file1(), "kick.rom").isValid());
        clickRow(e.file1(), rowNamed(e.file1(), "kick.rom"));
        // "kick.rom" in place of "uae" fits.
        QTest::mouseClick(e.button("cmdAddFile5"), Qt::LeftButton);
        const QString withProgram = "kick.rom" + nearlyFull.mid(3);
        QCOMPARE(e.cmdline()->text(), withProgram);
        // The ROM and the folder are refused separately, so two messages are expected and the line
        // is still the one the program button left.
        for (const char* button : { "cmdAddFile4", "cmdAddPath" })
            QTest::mouseClick(e.button(button), Qt::LeftButton);
        QCOMPARE(e.cmdline()->text(), withProgram);
        QCOMPARE(e.dialogs.errors.size(), 2);
        QCOMPARE(e.dialogs.errors.front().first, QString("Tarvolin - command line too long"));
    }

    // After Tab, the row of the folder and file lists that the keys work on shows a mark that
    // stands out on the grey, selected or not; it goes with the focus.
    void browserListsMarkTheFocusedRow()
    {
        QTemporaryDir dir;
        touch(dir.filePath("a.adf"));
        touch(dir.filePath("b.adf"));
        const CurrentFolder here(dir.path());
        Editor e("uae ");
        QTRY_VERIFY(rowNamed(e.file1(), "b.adf").isValid());
        // Grabs the list as an image and counts white pixels along the top edge of the current
        // row. visualRect() is in logical pixels and the image in device pixels, so positions are
        // scaled: at a ratio of 2, x 10 is column 20. More than a quarter must be white, which is
        // at least 26 on a row 100 wide.
        auto whiteOnTopEdge = [](QAbstractItemView* view) {
            const QImage shot = view->viewport()->grab().toImage();
            const QRect row = view->visualRect(view->currentIndex());
            const qreal ratio = shot.devicePixelRatio();
            int white = 0;
            for (int x = row.left(); x < row.right(); ++x)
                white += shot.pixelColor(QPoint(qRound(x * ratio), qRound(row.top() * ratio)))
                    == QColor(Qt::white);
            return white > row.width() / 4;
        };
        e.cmdline()->setFocus();
        QTest::keyClick(e.cmdline(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.file1());
        // Arriving by Tab has to make a row current without a click, otherwise there would be no
        // row to carry the mark.
        QVERIFY(e.file1()->currentIndex().isValid());
        QVERIFY(whiteOnTopEdge(e.file1()));
        // The count follows the window's tab order between the two lists. A control added or
        // removed there changes it, and the focus check after the loop then fails first.
        for (int i = 0; i < 11; ++i) // on through "&exe", the option lists and Drive1
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.dir1());
        QVERIFY(!whiteOnTopEdge(e.file1()));
        QVERIFY(whiteOnTopEdge(e.dir1())); // on the selected open folder too
    }

    void accessKeyAndDoubleClickOnAFileInsertIt()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows a file next to Tarvolin goes in by its bare name, as the classic program "
              "wrote it");
#endif
        QTemporaryDir dir;
        touch(dir.filePath("disk.adf"));
        touch(dir.filePath("uae"));
        const CurrentFolder here(dir.path());
        Editor e("", native(dir.path()));
        QTRY_VERIFY(rowNamed(e.file1(), "uae").isValid());
        // The line is empty, so the program becomes its first word. It lies in the program folder
        // and goes in by its bare name, while the disk inserted below keeps its full path.
        doubleClickRow(e.file1(), rowNamed(e.file1(), "uae")); // as "&exe"
        QCOMPARE(e.cmdline()->text(), QString("uae "));
        clickRow(e.file1(), rowNamed(e.file1(), "disk.adf"));
        // Alt+2 goes to the window, which has to find the button with that access key. The button
        // may act only once the event loop has run, so the result is awaited.
        QTest::keyClick(e.window.get(), '2', Qt::AltModifier);
        QTRY_COMPARE(e.cmdline()->text(), "uae -2 " + native(dir.path() + "/disk.adf") + " ");
    }

    void addPathLeavesTheCaretForTheVolumeName()
    {
        QTemporaryDir dir;
        const CurrentFolder here(dir.path());
        Editor e("uae ", native(dir.path()));
        // The caret is left after "uae -m ", before the colon and not at the end as for files, so
        // the volume name can be typed straight away.
        QTest::mouseClick(e.button("cmdAddPath"), Qt::LeftButton);
        const QString folder = native(dir.path());
        QCOMPARE(e.cmdline()->text(), "uae -m :" + folder + " "); // the full folder, always
        QCOMPARE(QApplication::focusWidget(), e.cmdline());
        QTest::keyClicks(e.cmdline(), "WORK");
        QCOMPARE(e.cmdline()->text(), "uae -m WORK:" + folder + " ");
    }

    void insertedPathsReachTheStartedProgramWhole()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix folders and file names; not yet made for Windows");
#endif
        QTemporaryDir base;
        // The folder's name holds quotation marks and blanks, and the disk's name two blanks in a
        // row. Quoting that is not undone exactly on the way to the program would split the path,
        // drop the marks or merge the blanks.
        const QString folder = base.filePath("my \"disks\" 1");
        QVERIFY(QDir().mkpath(folder));
        writeRecorder(folder + "/record");
        touch(folder + "/a  b.adf");
        touch(folder + "/kick.rom");
        const CurrentFolder here(folder);
        Editor e("", "/opt/uae");
        QTRY_COMPARE(shownNames(e.file1()).size(), 3);

        clickRow(e.file1(), rowNamed(e.file1(), "record"));
        QTest::mouseClick(e.button("cmdAddFile5"), Qt::LeftButton);
        clickRow(e.file1(), rowNamed(e.file1(), "a  b.adf"));
        QTest::mouseClick(e.button("cmdAddFile0"), Qt::LeftButton);
        clickRow(e.file1(), rowNamed(e.file1(), "kick.rom"));
        QTest::mouseClick(e.button("cmdAddFile4"), Qt::LeftButton);
        QTest::mouseClick(e.button("cmdAddPath"), Qt::LeftButton);
        QTest::keyClicks(e.cmdline(), "WORK");
        ListBox* speed = e.list(5);
        // The caret still stands after the volume name, yet the option must go to the end of the
        // line; at the caret it would cut the folder's path in two.
        doubleClickRow(speed, speed->model()->index(1, 0));

        QTemporaryDir cache; // for the start's log, not the user's cache
        // Set for the start alone and removed before the outcome is checked, so a start that fails
        // does not leave later tests with a cache folder that has been deleted.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        NativeProcessStarter starter("/nonexistent");
        const StartOutcome outcome = starter.start(e.cmdline()->text(), kMinimizedFocus);
        qunsetenv("XDG_CACHE_HOME");
        QVERIFY2(outcome.started, qPrintable(outcome.error));
        QFile mark(folder + "/mark");
        // The start returns before the recorder has finished. A mark file with some content shows
        // that it ran, and only then are its arguments compared, again with retries.
        QTRY_VERIFY(mark.exists() && mark.size() > 0);
        QTRY_COMPARE(recordedArguments(folder),
            (QStringList { "-0", folder + "/a  b.adf", "-r", folder + "/kick.rom", "-m",
                "WORK:" + folder, "-w", "4" }));
    }

    // The program is a recorder named fs-uae, so the line is an fs-uae line and what each tool
    // wrote arrives as a started program receives it. Short names keep the line within the
    // length limit.
    void fsUaeLineReachesTheStartedProgramAsFsUaeOptions()
    {
#ifdef Q_OS_WIN
        QSKIP("written for Unix folders and file names; not yet made for Windows");
#endif
        QTemporaryDir base("/tmp/t-XXXXXX");
        // The blank in the folder's name makes quotes necessary for the program and for the values
        // after "=". The quotes must be gone again in the arguments received.
        const QString folder = base.filePath("a b");
        QVERIFY(QDir().mkpath(folder));
        writeRecorder(folder + "/fs-uae");
        touch(folder + "/1.adf");
        touch(folder + "/2.adf");
        const CurrentFolder here(folder);
        Editor e("", "/opt/uae");
        QTRY_COMPARE(shownNames(e.file1()).size(), 3);

        doubleClickRow(e.file1(), rowNamed(e.file1(), "fs-uae")); // as "&exe"
        // The program's name has to be recognised behind a quoted path: the first word is in
        // quotes, and yet the tools used below must write fs-uae options.
        QCOMPARE(e.cmdline()->text(), "\"" + folder + "/fs-uae\" ");
        clickRow(e.file1(), rowNamed(e.file1(), "1.adf"));
        QTest::mouseClick(e.button("cmdAddFile0"), Qt::LeftButton);
        clickRow(e.file1(), rowNamed(e.file1(), "2.adf"));
        QTest::mouseClick(e.button("cmdAddFile1"), Qt::LeftButton);
        QTest::mouseClick(e.button("cmdAddPath"), Qt::LeftButton);
        // Add Path wrote the folder and an empty label, and left the caret after
        // "--hard_drive_0_label=", so the name typed here completes that option.
        QTest::keyClicks(e.cmdline(), "WORK");
        doubleClickRow(e.list(0), e.list(0)->model()->index(1, 0)); // "1 MB ChipRAM"
        // One entry may write more than one option: this one arrives as two arguments, the sound
        // output and its channels. The two disks bring no swap list in the arguments below, as
        // 1.adf and 2.adf do not count as one set.
        doubleClickRow(e.list(2), e.list(2)->model()->index(5, 0)); // "Sound acc. 2 stereo"

        QTemporaryDir cache; // for the start's log, not the user's cache
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        NativeProcessStarter starter("/nonexistent");
        const StartOutcome outcome = starter.start(e.cmdline()->text(), kMinimizedFocus);
        qunsetenv("XDG_CACHE_HOME");
        QVERIFY2(outcome.started, qPrintable(outcome.error));
        QFile mark(folder + "/mark");
        QTRY_VERIFY(mark.exists() && mark.size() > 0);
        QTRY_COMPARE(recordedArguments(folder),
            (QStringList { "--floppy_drive_0=" + folder + "/1.adf",
                "--floppy_drive_1=" + folder + "/2.adf", "--hard_drive_0=" + folder,
                "--hard_drive_0_label=WORK", "--chip_memory=1024", "--uae_sound_output=normal",
                "--uae_sound_channels=stereo" }));
    }

    void hugeFolderListsWhileTheWindowAnswers()
    {
        constexpr int kFiles = 20000;
        QTemporaryDir dir;
        QStringList names;
        // Numbers are filled with zeros to five digits, so 42 gives "disk00042.adf". Sorted by
        // text the files are then in the order of their numbers, and disk19999.adf is the last.
        for (int i = 0; i < kFiles; ++i)
            names.append(u"disk%1.adf"_s.arg(i, 5, 10, QChar(u'0')));
        QVERIFY(makeEmptyFiles(dir.path(), names));
        const CurrentFolder here(dir.path());

        QElapsedTimer opening;
        opening.start();
        Editor e("");
        // Taken before the list is complete, so it measures only how long the window takes to
        // open.
        const qint64 openMs = opening.elapsed();
        // Still filling in when the window is already up and typing reaches it.
        QVERIFY(e.file1()->model()->rowCount(e.file1()->rootIndex()) < kFiles);
        e.cmdline()->setFocus();
        QTest::keyClicks(e.cmdline(), "uae ");
        QCOMPARE(e.cmdline()->text(), QString("uae "));

        // How long the window goes without handling events while the list fills, for the
        // report; a freeze would show here as the whole listing time.
        QElapsedTimer sinceTick;
        qint64 longestStall = 0;
        QTimer ticker;
        // The timer is due every 5 ms, and it can fire only when the event loop runs. The time
        // between two ticks therefore shows how long the window was busy, and the longest one is
        // kept. It is reported and not checked, since it depends on the machine.
        QObject::connect(&ticker, &QTimer::timeout,
            [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        sinceTick.start();
        ticker.start(5);
        // The row count can be polled cheaply while the list fills. A minute is allowed, as the
        // default of the QTRY macros may be too short for this many files on a slow disk.
        QTRY_COMPARE_WITH_TIMEOUT(
            e.file1()->model()->rowCount(e.file1()->rootIndex()), kFiles, 60000);
        ticker.stop();
        qInfo("opened in %lld ms; %d files listed in %lld ms; longest stall %lld ms", openMs,
            kFiles, opening.elapsed(), longestStall);

        // The last file can be picked and inserted like any other.
        const QModelIndex last = rowNamed(e.file1(), "disk19999.adf");
        clickRow(e.file1(), last);
        QTest::mouseClick(e.button("cmdAddFile0"), Qt::LeftButton);
        QCOMPARE(e.cmdline()->text(), "uae -0 " + native(dir.filePath("disk19999.adf")) + " ");
    }

    void unreadableFolderIsShownAsSuch_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("gone") << "gone";
        QTest::newRow("a file, not a folder") << "file";
        QTest::newRow("no permission") << "locked";
    }
    void unreadableFolderIsShownAsSuch()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        // For "gone" nothing is created, so the path leads nowhere. The other cases put a plain
        // file or a folder without permissions at the same path.
        QString folder = dir.filePath("place");
        if (what == "file")
            touch(folder);
        if (what == "locked") {
#ifdef Q_OS_UNIX
            // Root can read a folder whatever its permissions are, so the list would fill normally
            // and the test would fail for no reason.
            if (geteuid() == 0)
                QSKIP("permissions do not stop root");
#else
            QSKIP("Qt sets no folder's permissions on Windows");
#endif
            QDir().mkdir(folder);
            QFile(folder).setPermissions({});
        }
        const CurrentFolder here(dir.path());
        Editor e("uae ");
        FileBrowser& browser = e.browser();
        browser.setDir1Path(folder);
        // The path asked for is kept even though it cannot be read. The browser does not slip back
        // to another folder without a word.
        QCOMPARE(browser.Dir1Path(), native(folder));
        // The way back up stays, and the list says what is wrong once it is read.
        QTRY_COMPARE(shownNames(e.dir1()).last(), QString("This folder cannot be read."));
        const QStringList shown = shownNames(e.dir1());
        QCOMPARE(shown.last(), QString("This folder cannot be read."));
        // The message is a row of its own below the open folder, so "place" is the last row but
        // one and its ancestors stand above it.
        QCOMPARE(shown[shown.size() - 2], QString("place"));
        QCOMPARE(e.file1()->model()->rowCount(e.file1()->rootIndex()), 0);
        // The file list names the folder it cannot read: painting that text again changes nothing.
        auto* files = static_cast<BrowserList*>(e.file1());
        // The placeholder is painted and is no row of the model, so it is compared as an image. If
        // the list already shows this text, setting it once more gives the same picture; any other
        // text would change it.
        const QImage painted = files->viewport()->grab().toImage();
        files->setPlaceholder(QString("%1 cannot be read.").arg(native(folder)));
        QCOMPARE(files->viewport()->grab().toImage(), painted);

        // No file is selected, so DF0: has nothing to add: the folder is no floppy.
        QTest::mouseClick(e.button("cmdAddFile0"), Qt::LeftButton);
        QCOMPARE(e.cmdline()->text(), QString("uae "));
        // The last part of the temporary folder's path is the name of its row in the folder list.
        // Opening it shows that the browser recovers from a folder it could not read.
        doubleClickRow(e.dir1(), rowNamed(e.dir1(), dir.path().section(u'/', -1)));
        QCOMPARE(browser.Dir1Path(), native(dir.path()));
        // In the parent, "place" is a file to list only in the "file" case. A locked folder is no
        // file, and for "gone" there is nothing.
        QTRY_COMPARE(
            shownNames(e.file1()), what == "file" ? QStringList { "place" } : QStringList {});
        // Gives the permissions back so that the folder can be read and removed when the temporary
        // folder is cleaned up.
        if (what == "locked")
            QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// Makes one QApplication and runs the tests in a single process. The current folder and the
// environment are thus shared by the tests that follow, which is why a test that changes them puts
// them back.
QTEST_MAIN(TestEditorTools)
#include "tst_editor_tools.moc"
