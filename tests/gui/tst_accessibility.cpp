/*
 * Checks what a screen reader hears and what the keyboard reaches in the launcher and the editor:
 * spoken names, descriptions, Tab order and access letters. A test builds a Windows object, gets a
 * window from it and reads that window through Qt's accessibility interfaces or its focus chain.
 * Checks common to both windows run once per data row, where a flag picks the window. Only the two
 * Tab order tests show their window, because key presses move the focus only once it is active.
 */
#include "editor/editor_window.h"
#include "fakes.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// Starts with the control that has the focus when the window opens, as tabWalk puts its starting
// point first. A new tab stop in the launcher needs its place here.
const QStringList kLauncherTabOrder { "lstConfigs", "cmdAdd", "cmdChange", "cmdCopy", "cmdDelete",
    "cmdUp", "cmdDown", "cmdRun", "txtConfig" };

// Lists the controls as the focus visits them, not by the numbers in their names: lstCmd6 follows
// lstCmd0, and cmdAddFile5 comes long before cmdAddFile0.
const QStringList kEditorTabOrder { "txtName", "txtCmdline", "File1", "cmdAddFile5", "lstCmd0",
    "lstCmd6", "lstCmd5", "lstCmd1", "lstCmd4", "lstCmd2", "lstCmd7", "lstCmd3", "Drive1", "Dir1",
    "cmdAddPath", "cmdAddFile0", "cmdAddFile1", "cmdAddFile2", "cmdAddFile3", "cmdAddFile4",
    "cmdOK" };

// Both windows over one in-memory store holding two configurations.
struct Windows {
    // Members are built from top to bottom, so settings must stand before the store made on it,
    // and starter and dialogs before services.
    RecordingStore settings;
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    ConfigStore store { settings };
    Services services { starter, dialogs, ScreenMetrics { 15, 15 }, "/opt/uae" };

    // Fills the settings only; nothing is loaded until launcher() runs, so a test can still change
    // the entries before that.
    Windows()
    {
        settings.put("Anzahl", "2");
        settings.put(keys::name(0), "Workbench");
        settings.put(keys::cmdLine(0), "uae -s");
        settings.put(keys::name(1), "Games");
        settings.put(keys::cmdLine(1), "uae -0 game.adf");
    }

    // Returns the window loaded but hidden. A failed load ends the whole run through qFatal, since
    // QVERIFY returns without a value and can't be used in a function that returns one.
    std::unique_ptr<LauncherWindow> launcher()
    {
        auto window = std::make_unique<LauncherWindow>(store, services);
        if (!window->Load())
            qFatal("load failed");
        return window;
    }
    std::unique_ptr<QWidget> open(bool editorWindow)
    {
        if (editorWindow)
            return editor();
        return launcher();
    }
    // Takes its configuration directly instead of from the store; the values equal those of the
    // second stored entry.
    std::unique_ptr<EditorWindow> editor()
    {
        return std::make_unique<EditorWindow>(Config { "Games", "uae -0 game.adf" }, services);
    }
};

// A widget without an accessibility interface yields an empty name, which fails the caller's check
// instead of crashing.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The text of the label a screen reader takes a control's name from, if one names it.
QString labelOf(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    const auto labels = accessible->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// Qt answers with the tooltip when a widget has no accessible description of its own, so a text
// from here doesn't prove that one was set.
QString description(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow(); // the focus moves only in the active window
    return QTest::qWaitForWindowActive(window);
}

// The placeholder for no focus makes a failed comparison readable and can't be mistaken for a
// control without an object name, which gives an empty string.
QString focused()
{
    QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QStringLiteral("(nothing)");
}

// The controls the focus visits, Tab by Tab, from the one that has it until it comes back.
QStringList tabWalk(QWidget* window, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QStringList visited { focused() };
    // The limit ends a walk that never gets back to its start; it must stay above the number of
    // tab stops in a window. In the launcher eight Tabs add the other eight controls and the ninth
    // returns to lstConfigs, which ends the loop without a second entry and leaves the focus where
    // it began.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        if (focused() == visited.front() || !window->isAncestorOf(QApplication::focusWidget()))
            break;
        visited << focused();
    }
    return visited;
}

// Every control a user can reach with Tab, in the window's own focus chain.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    // The focus chain is a ring, so the walk ends on meeting the window again. isVisibleTo asks
    // whether a control would show if the window did, which lets this work on a hidden window. The
    // parent test drops inner widgets that belong to a control.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
            && w->parentWidget() == window)
            stops << w;
    }
    return stops;
}

} // namespace

// Tests share no state, since they build their own Windows. Qt Test calls a slot ending in _data
// first and then runs the slot of the same name once for each row.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasASpokenNameUniqueInItsWindow_data()
    {
        QTest::addColumn<bool>("editorWindow");
        QTest::newRow("launcher") << false;
        QTest::newRow("editor") << true;
    }
    // A control added later without a name would be read out as its role alone, and two with
    // one name could not be told apart.
    void everyControlHasASpokenNameUniqueInItsWindow()
    {
        QFETCH(bool, editorWindow);
        // Declared before the window, so that the store and services are destroyed after it.
        Windows w;
        const std::unique_ptr<QWidget> window = w.open(editorWindow);
        QStringList controls;
        // Maps a spoken name to the object that has it, so that a clash can be reported with both
        // controls.
        QHash<QString, QString> controlNamed;
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->focusPolicy() == Qt::NoFocus)
                continue; // a label or a frame, which a screen reader passes over
            controls << control->objectName();
            QVERIFY2(
                !control->objectName().isEmpty(), qPrintable(control->metaObject()->className()));
            // On Unix Qt speaks a combo box's current item as its name; a label names it.
            const QString name
                = qobject_cast<QComboBox*>(control) ? labelOf(control) : spokenName(control);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName()));
            // Reads the property itself, because the accessibility interface would fall back on
            // the tooltip and hide a missing description.
            QVERIFY2(
                !control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!controlNamed.contains(name),
                qPrintable(
                    control->objectName() + " and " + controlNamed.value(name) + ": " + name));
            controlNamed.insert(name, control->objectName());
        }
        // Every tab stop is among the controls looked at.
        for (QWidget* stop : tabStops(window.get()))
            QVERIFY2(controls.contains(stop->objectName()), qPrintable(stop->objectName()));
    }

    void drivesBoxIsNamedDrive()
    {
        Windows w;
        auto editor = w.editor();
        auto* drive = editor->findChild<QComboBox*>("Drive1");
        // With entries in the box, the name has to come from the label and not from an empty list.
        QVERIFY(drive->count() > 0);
        QCOMPARE(labelOf(drive), QString("Drive"));
    }

    // A tooltip's keys are in the description, which a screen reader shows in its place.
    void descriptionsNameTheKeysOfTheTooltips_data()
    {
        QTest::addColumn<bool>("editorWindow");
        QTest::newRow("launcher") << false;
        QTest::newRow("editor") << true;
    }
    void descriptionsNameTheKeysOfTheTooltips()
    {
        QFETCH(bool, editorWindow);
        Windows w;
        const std::unique_ptr<QWidget> window = w.open(editorWindow);
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* button = qobject_cast<QAbstractButton*>(control);
            const QString tip = control->toolTip();
            // Takes the tooltip from its first bracket to its end: "Copy (Ctrl+C)" would give
            // "(Ctrl+C)", and the description must end with just that. A tooltip that doesn't
            // close with a bracket is not compared.
            const qsizetype open = tip.indexOf(u'(');
            if (open >= 0 && tip.endsWith(u')')) {
                QVERIFY2(description(control).endsWith(tip.mid(open)),
                    qPrintable(control->objectName() + ": " + description(control)));
            }
            // A button with an access letter says its Alt key.
            const QKeySequence letter
                = button ? QKeySequence::mnemonic(button->text()) : QKeySequence();
            if (!letter.isEmpty())
                QVERIFY2(description(control).contains(letter.toString()),
                    qPrintable(control->objectName() + ": " + description(control)));
        }
        if (!editorWindow) {
            // The list has no button text to take a letter from, so the keys it must mention are
            // written out.
            auto* list = window->findChild<QWidget*>("lstConfigs");
            for (const char* key : { "Enter", "F2", "Del", "Alt+Up", "Shift+F10", "Ctrl+Z" })
                QVERIFY2(description(list).contains(key), key);
        }
    }

    void emptyListSaysItsHint()
    {
        Windows w;
        // The seeded names and command lines stay in the store; the count alone has to make the
        // list empty.
        w.settings.put("Anzahl", "0");
        auto launcher = w.launcher();
        auto* list = launcher->findChild<QWidget*>("lstConfigs");
        QVERIFY(description(list).endsWith("No configurations yet: Add makes one."));
        auto full = Windows().launcher();
        QVERIFY(!description(full->findChild<QWidget*>("lstConfigs")).contains("Add makes one"));
    }

    void openFolderRowSaysItIsOpen()
    {
        Windows w;
        auto editor = w.editor();
        auto* folders = editor->findChild<QAbstractItemView*>("Dir1");
        // The view's current row stands for the open folder, and its row number finds the matching
        // accessible cell.
        const QModelIndex open = folders->currentIndex();
        QVERIFY(open.isValid());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(folders);
        QAccessibleInterface* row = list->tableInterface()->cellAt(open.row(), 0);
        QCOMPARE(row->text(QAccessible::Name), open.data().toString() + ", open");
        QVERIFY(row->text(QAccessible::Description).startsWith("The open folder: "));
        // The top row is the root, shown as its path.
        QAccessibleInterface* top = list->tableInterface()->cellAt(0, 0);
        // If the open folder is itself the top row, there is no folder above it to describe.
        // Otherwise a root shown as "/" must read "A folder above the open one: /".
        if (open.row() > 0)
            QCOMPARE(top->text(QAccessible::Description),
                "A folder above the open one: " + folders->model()->index(0, 0).data().toString());
    }

    void launcherTabOrderFollowsLayout()
    {
        Windows w;
        auto launcher = w.launcher();
        QVERIFY(showActive(launcher.get()));
        QCOMPARE(focused(), QString("lstConfigs"));
        QCOMPARE(tabWalk(launcher.get()), kLauncherTabOrder);
        QCOMPARE(focused(), QString("lstConfigs")); // Tab from the last control wraps around

        // Shift+Tab from the first control wraps to the last, so the expected list keeps
        // lstConfigs in front and reverses the rest: txtConfig, cmdRun and on to cmdAdd. This
        // relies on the focus being back on lstConfigs, as just checked.
        QStringList backwards = kLauncherTabOrder.mid(1);
        std::reverse(backwards.begin(), backwards.end());
        backwards.prepend("lstConfigs");
        QCOMPARE(tabWalk(launcher.get(), Qt::ShiftModifier), backwards);
    }

    void editorTabOrderFollowsLayout()
    {
        Windows w;
        auto editor = w.editor();
        QVERIFY(showActive(editor.get()));
        QCOMPARE(focused(), QString("txtName"));
        QCOMPARE(tabWalk(editor.get()), kEditorTabOrder);
        QCOMPARE(focused(), QString("txtName"));

        // As in the launcher, the start stays first and the rest is reversed, so cmdOK comes
        // second.
        QStringList backwards = kEditorTabOrder.mid(1);
        std::reverse(backwards.begin(), backwards.end());
        backwards.prepend("txtName");
        QCOMPARE(tabWalk(editor.get(), Qt::ShiftModifier), backwards);
    }

    // A button is reached by its Alt letter or, when it has none, by Tab; no two buttons of a
    // window share a letter, or Alt would only cycle between them.
    void accessKeysAreUniqueAndButtonsWithoutOneAreTabStops_data()
    {
        QTest::addColumn<bool>("editorWindow");
        QTest::addColumn<QStringList>("keys");
        // Keys must be listed in sorted order, digits before letters, because the letters found
        // are sorted before the comparison.
        QTest::newRow("launcher") << false << QStringList { "A", "C", "D", "E", "R" };
        QTest::newRow("editor") << true << QStringList { "0", "1", "2", "3", "E", "O", "P", "R" };
    }
    void accessKeysAreUniqueAndButtonsWithoutOneAreTabStops()
    {
        QFETCH(bool, editorWindow);
        QFETCH(QStringList, keys);
        Windows w;
        const std::unique_ptr<QWidget> window = w.open(editorWindow);
        const QList<QWidget*> stops = tabStops(window.get());
        QStringList found;
        // This search goes through all levels, while tabStops holds direct children only, so a
        // nested button without a letter fails here.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (key.isEmpty()) {
                QVERIFY2(stops.contains(button), qPrintable(button->objectName()));
                continue;
            }
            // Drops the Alt modifier, so that Alt+A is compared as "A".
            const QString letter = QKeySequence(key[0].key()).toString();
            QVERIFY2(!found.contains(letter), qPrintable(button->objectName() + " " + letter));
            found << letter;
        }
        found.sort();
        QCOMPARE(found, keys);
    }
};

// Supplies the QApplication that widgets need and runs the slots. The moc include after it is
// required because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
