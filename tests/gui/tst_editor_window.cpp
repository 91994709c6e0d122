/*
 * Drives the configuration editor window through Qt's test library with real key and mouse events,
 * then reads back what the window holds. A test makes its own editor around one name and command
 * line, edits or closes it, and checks the widgets, the fake dialogs' recorded errors or the
 * configuration the window returns after closing. As nothing is shared between tests, they can run
 * in any order or alone.
 */
#include "editor/option_palette.h"
#include "editor_fixture.h"
#include "fakes.h"
#include "widgets/list_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

struct Editor : EditorFixture {
    // The default line ends in a space on purpose: the opening test expects the field to show it
    // untrimmed.
    explicit Editor(const QString& name = "Work", const QString& line = "uae -f 1 ")
        : EditorFixture({ name, line }, "/opt")
    {
    }
};

} // namespace

class TestEditorWindow : public QObject {
    Q_OBJECT

private slots:
    void opensOnItsConfigurationWithNameSelected()
    {
        Editor e;
        QCOMPARE(e.window->windowTitle(), QString("Tarvolin - change Config Work"));
        QCOMPARE(e.name()->text(), QString("Work"));
        QCOMPARE(e.name()->selectedText(), QString("Work"));
        QVERIFY(e.name()->hasFocus());
        QCOMPARE(e.cmdline()->text(), QString("uae -f 1 "));
        QCOMPARE(e.window->size(), QSize(581, 338));
        QVERIFY(e.window->windowFlags() & Qt::Tool);
    }

    void titleShowsNameExactly()
    {
        Editor e("Games");
        e.window->close();
        // Built directly, not through the fixture, but with the fixture's starter and dialogs, so
        // e has to outlive this window.
        EditorWindow again(
            { "Game [*] & <b>", "h" }, Services { e.starter, e.dialogs, {}, "/opt" });
        again.show();
        // Asks the native window, which exists only once shown. Qt treats "[*]" in a window title
        // as the place of its modified mark, so windowTitle() alone would not prove that the name
        // reaches the screen as typed.
        QCOMPARE(again.windowHandle()->title(), QString("Tarvolin - change Config Game [*] & <b>"));
    }

    void typingReplacesNameAndTitleStays()
    {
        Editor e;
        // No clearing first: the name is selected on opening, so "D" replaces "Work" and the rest
        // follows it.
        QTest::keyClicks(e.name(), "Demo");
        QCOMPARE(e.window->windowTitle(), QString("Tarvolin - change Config Work"));
        e.window->close();
        QCOMPARE(e.window->config().name, QString("Demo"));
    }

    void everyWayOfClosingKeepsTheEdits_data()
    {
        // Each row's text picks one branch in the test below; an unknown one would fall through to
        // close().
        QTest::addColumn<QString>("how");
        QTest::newRow("OK button") << "ok";
        QTest::newRow("Alt+O") << "alt-o";
        QTest::newRow("Enter in the name") << "enter-name";
        QTest::newRow("Enter in the command line") << "enter-cmdline";
        QTest::newRow("Enter in an option list") << "enter-list";
        QTest::newRow("close box") << "close";
    }
    void everyWayOfClosingKeepsTheEdits()
    {
        QFETCH(QString, how);
        Editor e("Games", "g");
        // An empty name is the edge case here: it has to come back empty, not as "Games".
        e.name()->setText("");
        e.cmdline()->setText("uae -w 4 ");
        if (how == "ok")
            QTest::mouseClick(e.window->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        else if (how == "alt-o")
            QTest::keyClick(e.window.get(), 'o', Qt::AltModifier);
        else if (how == "enter-name")
            QTest::keyClick(e.name(), Qt::Key_Return);
        else if (how == "enter-cmdline")
            QTest::keyClick(e.cmdline(), Qt::Key_Enter);
        else if (how == "enter-list") {
            auto* list = e.window->findChild<ListBox*>("lstCmd0");
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else
            e.window->close();
        QTRY_VERIFY(!e.window->isVisible()); // an access key presses after a short animation
        QCOMPARE(e.window->config(), (Config { "", "uae -w 4 " }));
    }

    void escapeDoesNothing()
    {
        Editor e("Home", "h");
        QTest::keyClick(e.cmdline(), Qt::Key_Escape);
        QTest::keyClick(e.window.get(), Qt::Key_Escape);
        QVERIFY(e.window->isVisible());
    }

    // Typing or pasting past the limit is refused whole, with a message, and nothing is cut.
    void typingPastTheLimitIsRefusedWithAMessage()
    {
        // Two characters short of the limit: 4 for "uae " plus the limit less 6. So "ab" just fits
        // without a message, and "c" is the first key refused.
        const QString nearlyFull = "uae " + QString(kCmdlineMaxLength - 6, 'x');
        Editor e("Work", nearlyFull);
        e.cmdline()->setFocus();
        e.cmdline()->setCursorPosition(4);
        QTest::keyClicks(e.cmdline(), "ab");
        QCOMPARE(e.cmdline()->text().size(), kCmdlineMaxLength);
        QVERIFY(e.dialogs.errors.isEmpty());
        QTest::keyClick(e.cmdline(), 'c');
        QCOMPARE(e.cmdline()->text(), "uae ab" + QString(kCmdlineMaxLength - 6, 'x'));
        QCOMPARE(e.cmdline()->cursorPosition(), 6); // where the user was typing
        // Retried while events run, so the message may come after the key press has returned.
        QTRY_COMPARE(e.dialogs.errors.size(), 1);
        QCOMPARE(e.dialogs.errors.front().first, QString("Tarvolin - command line too long"));
        QVERIFY(e.dialogs.errors.front().second.contains("32,767"));
        // 13 characters into a full line: the length has to stay at the limit and a second message
        // has to follow.
        e.cmdline()->insert("a pasted text"); // as a paste goes in
        QCOMPARE(e.cmdline()->text().size(), kCmdlineMaxLength);
        QTRY_COMPARE(e.dialogs.errors.size(), 2);
        QTest::keyClick(e.cmdline(), Qt::Key_Backspace); // shrinking is always allowed
        QCOMPARE(e.cmdline()->text().size(), kCmdlineMaxLength - 1);
    }

    // Stored texts of any length come back unchanged, the name past QLineEdit's own 32,767.
    void longStoredTextsComeBackWhole_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("lineLength");
        QTest::newRow("short name, line past the limit") << 4 << 40000;
        QTest::newRow("name past 32,767") << 33000 << 10;
    }
    void longStoredTextsComeBackWhole()
    {
        QFETCH(int, nameLength);
        QFETCH(int, lineLength);
        // Both prefixes are 4 characters long, so a row's lengths must be at least 4; a name
        // length of 4 gives plain "Work".
        const QString stored = "uae " + QString(lineLength - 4, 'y');
        const QString name = "Work" + QString(nameLength - 4, 'n');
        Editor e(name, stored);
        QCOMPARE(e.cmdline()->text(), stored);
        e.cmdline()->setFocus();
        // Moves to the end without selecting, so that "zz" is added and replaces nothing.
        e.cmdline()->end(false);
        QTest::keyClicks(e.cmdline(), "zz");
        if (lineLength > kCmdlineMaxLength)
            QCOMPARE(e.cmdline()->text(), stored); // it may not grow past what it held
        QTest::keyClick(e.cmdline(), Qt::Key_Enter);
        QTRY_VERIFY(!e.window->isVisible());
        QCOMPARE(e.window->config().name, name);
        // The 40000 character line stays at 40000 as "zz" is refused; the 10 character one takes
        // it and becomes 12.
        QCOMPARE(e.window->config().cmdLine.size(),
            lineLength + (lineLength > kCmdlineMaxLength ? 0 : 2));
    }
};

// Supplies main() with an application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestEditorWindow)
#include "tst_editor_window.moc"
