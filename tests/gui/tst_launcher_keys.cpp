/*
 * Sends key presses to the launcher's configuration list and checks which command runs, what is
 * selected afterwards and which keys the tooltips name. A test builds its own Launcher, selects a
 * row or only gives the list the focus, sends the key, then reads the outcome from the window and
 * from the fixture's starter, dialogs and settings, which record what the launcher asked of them.
 * Focus has to be in place before the key, since the commands belong to the list alone. Where an
 * editor opens, its callback is registered before the key that opens it.
 */
#include "launcher_fixture.h"

#include <QHash>
#include <QKeySequence>
#include <QSignalSpy>
#include <memory>

using namespace tarvolin;
using namespace tarvolin::testing;

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once for each row of it.
class TestLauncherKeys : public QObject {
    Q_OBJECT

private slots:
    // The test selects row 1, "B", before the key. Deleting it leaves A and C, and the selection
    // stays at row 1, now "C". A move takes the selection along: Alt+Up brings B to row 0,
    // Alt+Down to row 2.
    void keysRunTheirCommandOnTheSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");

        const QStringList none;
        const QStringList abc { "A", "B", "C" };
        QTest::newRow("Return runs") << int(Qt::Key_Return) << Qt::KeyboardModifiers()
                                     << QStringList { "b" } << 0 << abc << 1;
        QTest::newRow("keypad Enter runs")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << QStringList { "b" } << 0 << abc << 1;
        QTest::newRow("Delete asks, then deletes") << int(Qt::Key_Delete) << Qt::KeyboardModifiers()
                                                   << none << 1 << QStringList { "A", "C" } << 1;
        QTest::newRow("Alt+Up moves up")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier) << none << 0
            << QStringList { "B", "A", "C" } << 0;
        QTest::newRow("Alt+Down moves down")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << none << 0
            << QStringList { "A", "C", "B" } << 2;
    }
    void keysRunTheirCommandOnTheSelection()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, started);
        Launcher l;
        l.select(1);
        // select() must leave the focus on the list as well as choose the row, or the key below
        // would test something else.
        QVERIFY(l.list()->hasFocus());
        QTest::keyClick(l.list(), Qt::Key(key), modifiers);
        QStringList lines;
        for (const auto& start : l.starter.started) {
            lines << start.first;
            QCOMPARE(start.second, kMinimizedFocus);
        }
        QCOMPARE(lines, started);
        // A start hides the window, so it may be visible only in the rows that expect no started
        // line.
        QCOMPARE(l.window->isVisible(), started.isEmpty());
        // QTEST fetches the expected value from the named column itself, which is why these
        // columns have no QFETCH above.
        QTEST(int(l.dialogs.questions.size()), "questions");
        QTEST(l.names(), "names");
        // After a start the window is hidden and the selection is not compared, so the 1 in the
        // two Enter rows goes unchecked.
        if (l.window->isVisible())
            QTEST(l.list()->listIndex(), "selected");
        QCOMPARE(l.settings.syncs, 1); // every command saves, and so does the launch
    }

    // F2 is listed here but not in the table above, because with a selection it opens an editor
    // and needs a test of its own.
    void keysWithoutSelectionDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers();
        QTest::newRow("F2") << int(Qt::Key_F2) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier);
    }
    void keysWithoutSelectionDoNothing()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Launcher l;
        // Focus alone must not select anything: the keys arrive while the list index is still -1.
        l.list()->setFocus();
        QTest::keyClick(l.list(), Qt::Key(key), modifiers);
        QTest::qWait(50); // an editor or a question would be open by now
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(l.window->isVisible());
        QVERIFY(l.starter.started.isEmpty());
        QVERIFY(l.dialogs.questions.isEmpty());
        QVERIFY(l.settings.writes.isEmpty());
        QCOMPARE(l.names(), (QStringList { "A", "B", "C" }));
        QCOMPARE(l.list()->listIndex(), -1); // not even Alt+Down picks an item
    }

    // The list has 25 rows, so the last index is 24. A selectedBefore of -1 means that the test
    // leaves the list without a selection.
    void homeAndEndGoToTheFirstAndLastRows_data()
    {
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("End, nothing selected") << -1 << int(Qt::Key_End) << 24;
        QTest::newRow("Home, nothing selected") << -1 << int(Qt::Key_Home) << 0;
        QTest::newRow("End from the middle") << 7 << int(Qt::Key_End) << 24;
        QTest::newRow("Home from the middle") << 7 << int(Qt::Key_Home) << 0;
        QTest::newRow("End on the last") << 24 << int(Qt::Key_End) << 24;
    }
    void homeAndEndGoToTheFirstAndLastRows()
    {
        QFETCH(int, selectedBefore);
        QFETCH(int, key);
        QFETCH(int, selected);
        QStringList names;
        for (int i = 0; i < 25; ++i)
            names << QStringLiteral("Config %1").arg(i);
        // No command lines are given here, and the preview is expected to be the name in lower
        // case: "Config 24" shows "config 24".
        Launcher l(names);
        l.list()->setFocus();
        if (selectedBefore >= 0)
            l.list()->setListIndex(selectedBefore);
        QTest::keyClick(l.list(), Qt::Key(key));
        QCOMPARE(l.list()->listIndex(), selected);
        QCOMPARE(l.preview(), QStringLiteral("config %1").arg(selected));
        // The row the key went to is in view, past the rows the list showed at first.
        QVERIFY(l.list()->viewport()->rect().contains(l.list()->itemRect(selected)));
    }

    void f2EditsAndTheEditorsEnterStillPressesOk()
    {
        Launcher l;
        l.select(2);
        // The callback is registered first because the whole edit happens inside the F2 key click:
        // the renamed entry is expected as soon as that call returns.
        whenEditorOpens([&l](EditorWindow* editor) {
            QCOMPARE(editor->windowTitle(), QString("Tarvolin - change Config C"));
            QCOMPARE(l.list()->listIndex(), 2);
            auto* name = editor->findChild<QLineEdit*>("txtName");
            // The typed text has to replace the old name, not follow it, for the list to end up
            // with exactly "Renamed".
            QTest::keyClicks(name, "Renamed");
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(!editor->isVisible());
        });
        QTest::keyClick(l.list(), Qt::Key_F2);
        QCOMPARE(l.names(), (QStringList { "A", "B", "Renamed" }));
        QVERIFY(l.starter.started.isEmpty()); // Enter in the editor started nothing
        QVERIFY(l.window->isVisible());
        QCOMPARE(l.settings.syncs, 1);
        // Back in the list, Enter runs the edited configuration.
        QTest::keyClick(l.list(), Qt::Key_Return);
        QCOMPARE(l.starter.started.size(), 1);
        // Only the name was edited, so the command line that runs is still "c".
        QCOMPARE(l.starter.started.front().first, QString("c"));
    }

    void deleteKeyAsksAndNoKeepsTheConfiguration()
    {
        Launcher l;
        // The answer has to be set before the key, because the question is asked and answered
        // within the key click.
        l.dialogs.nextAnswer = kAnswerNo;
        l.select(0);
        QTest::keyClick(l.list(), Qt::Key_Delete);
        QCOMPARE(l.dialogs.questions.size(), 1);
        QCOMPARE(l.dialogs.questions.front().first, QString("Really delete this config:\r\nA"));
        QCOMPARE(l.names(), (QStringList { "A", "B", "C" }));
        // A refused deletion must not write to the settings at all, not even the unchanged list.
        QVERIFY(l.settings.writes.isEmpty());
    }

    // Enter on a focused button or Delete in the preview box is no command of the list.
    void keysActOnlyWhileTheListHasTheFocus()
    {
        Launcher l;
        // With row 1 selected, a key wrongly taken for a list command would have something to act
        // on and would show up as a start or a question.
        l.select(1);
        l.button("cmdAdd")->setFocus();
        QTest::keyClick(l.button("cmdAdd"), Qt::Key_Return);
        l.txtConfig()->setFocus();
        QTest::keyClick(l.txtConfig(), Qt::Key_Delete);
        QTest::keyClick(l.txtConfig(), Qt::Key_Return);
        // Gives a dialog or a start that comes late the time to appear before its absence is
        // checked.
        QTest::qWait(50);
        QVERIFY(l.starter.started.isEmpty());
        QVERIFY(l.dialogs.questions.isEmpty());
        QVERIFY(l.window->isVisible());
    }

    void typingJumpsToTheNextNameStartingWithIt()
    {
        Launcher l({ "Amiga 500", "Boot disk", "amiga 1200", "Cd32", "bench" });
        l.list()->setFocus();
        // Case does not matter: "c" finds "Cd32" at row 3.
        QTest::keyClicks(l.list(), "c");
        QCOMPARE(l.list()->listIndex(), 3);
        QCOMPARE(l.preview(), QString("cd32"));
        // Letters typed within the input interval add up to one search text. Without this pause
        // the next key would look for "cb" instead of "b".
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClicks(l.list(), "b");
        QCOMPARE(l.list()->listIndex(), 4); // the next one after the selection
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClicks(l.list(), "b");
        QCOMPARE(l.list()->listIndex(), 1); // and round to the top
        QCOMPARE(l.preview(), QString("boot disk"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        // Typed without a pause, the seven characters make one prefix, the space included. It
        // passes over "Amiga 500" at row 0 and finds "amiga 1200" at row 2.
        QTest::keyClicks(l.list(), "amiga 1");
        QCOMPARE(l.list()->listIndex(), 2);
        QCOMPARE(l.preview(), QString("amiga 1200"));
        QTest::keyClick(l.list(), Qt::Key_Return);
        QCOMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, QString("amiga 1200"));
    }

    // Whatever key the list answers to, the button it presses names it in its tooltip, after
    // the button's own name and its Alt letter.
    void everyTooltipNamesItsButtonsKeys()
    {
        Launcher l;
        l.select(1);
        QList<QAbstractButton*> buttons = l.window->findChildren<QAbstractButton*>();
        // Collects for a button the keys its tooltip must name. A button gets an entry only when a
        // key is found for it, so buttons without keys are not checked.
        QHash<QAbstractButton*, QStringList> keysOf;
        // The mnemonic comes from the ampersand in the text: "&Run" would give "Alt+R".
        // Disconnecting has to happen before the spies are made, since they listen to the same
        // clicked signal and would be cut off too.
        for (QAbstractButton* button : buttons) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            if (!mnemonic.isEmpty())
                keysOf[button] << mnemonic.toString();
            // Only which button a key presses is asked here, not what the button then does.
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        }
        // These are keys to try, not keys that must work. One that presses no button adds no
        // demand on a tooltip.
        const QList<QPair<int, Qt::KeyboardModifiers>> candidates {
            { Qt::Key_Return, Qt::NoModifier },
            { Qt::Key_Enter, Qt::KeypadModifier },
            { Qt::Key_Delete, Qt::NoModifier },
            { Qt::Key_Backspace, Qt::NoModifier },
            { Qt::Key_Insert, Qt::NoModifier },
            { Qt::Key_Space, Qt::NoModifier },
            { Qt::Key_F2, Qt::NoModifier },
            { Qt::Key_F3, Qt::NoModifier },
            { Qt::Key_F4, Qt::NoModifier },
            { Qt::Key_F5, Qt::NoModifier },
            { Qt::Key_Up, Qt::AltModifier },
            { Qt::Key_Down, Qt::AltModifier },
            { Qt::Key_Up, Qt::ControlModifier },
            { Qt::Key_Down, Qt::ControlModifier },
            { Qt::Key_Delete, Qt::ShiftModifier },
        };
        for (const auto& [key, modifiers] : candidates) {
            // New spies for each key keep the clicks of one key from counting for the next. They
            // are held by shared_ptr because a QSignalSpy cannot be copied into a list.
            QList<std::shared_ptr<QSignalSpy>> spies;
            for (QAbstractButton* button : buttons)
                spies << std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked);
            QTest::keyClick(l.list(), Qt::Key(key), modifiers);
            // Keyboards label Return "Enter", as the keypad's key is called.
            const QString name = key == Qt::Key_Return
                ? QStringLiteral("Enter")
                : QKeySequence((modifiers & ~Qt::KeypadModifier) | Qt::Key(key)).toString();
            // Spies and buttons share their order, so index i means the same button in both.
            // Return and the keypad's Enter are both noted as "Enter", which may then stand twice
            // in a button's list without harm.
            for (int i = 0; i < buttons.size(); ++i) {
                if (!spies[i]->isEmpty())
                    keysOf[buttons[i]] << name;
            }
        }
        // Guards against a loop below that passes because hardly any button was found to have a
        // key.
        QVERIFY(keysOf.size() >= 7);
        for (auto it = keysOf.cbegin(); it != keysOf.cend(); ++it) {
            const QString tip = it.key()->toolTip();
            const QString what = it.key()->objectName() + ": " + tip;
            const QString opening = it.key()->accessibleName() + " (";
            // Must come before the slicing below, which relies on the tip being at least as long
            // as its opening.
            QVERIFY2(tip.startsWith(opening) && tip.endsWith(')'), qPrintable(what));
            // For a button named "Run", the tip "Run (Alt+R, Enter)" loses "Run (" and the closing
            // bracket and splits into "Alt+R" and "Enter". Whole entries are compared, so "Up"
            // would not pass for "Alt+Up". Further keys in the tip are not refused.
            const QStringList named = tip.sliced(opening.size()).chopped(1).split(", ");
            for (const QString& key : it.value())
                QVERIFY2(named.contains(key), qPrintable(what + " lacks " + key));
        }
        // The keys without a button are named in the list's tip.
        const QString listTip = l.list()->toolTip();
        for (const char* key :
            { "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Menu", "Shift+F10", "Home", "End" })
            QVERIFY2(listTip.contains(key), qPrintable(listTip));
    }
};

QTEST_MAIN(TestLauncherKeys)
#include "tst_launcher_keys.moc"
