// What the launcher keeps of itself across a restart: the configuration started last, in view
// as the list's current row, and where its windows stood.

#include "launcher_fixture.h"

#include <QScreen>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// Enough rows that number 150 lies far down the list and its being in view means something.
QStringList manyGames()
{
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names << QStringLiteral("Game %1").arg(i);
    return names;
}

} // namespace

class TestLauncherState : public QObject {
    Q_OBJECT

private slots:
    void theGameStartedLastIsInViewAfterARestart()
    {
        // Declared outside the block so that it outlives the first launcher. The second one gets
        // the same store, which makes the pair act like a restart.
        MemoryStateStore kept;
        {
            Launcher l(manyGames(), {}, "/opt/uae", { 15, 15 }, &kept);
            l.list()->setListIndex(150);
            l.list()->setFocus();
            QTest::keyClick(l.list(), Qt::Key_Return);
            QCOMPARE(l.starter.started.size(), 1);
            QVERIFY(!l.window->isVisible());
        }
        // Name and command line are both kept, because a game is recognised later only if both
        // still match.
        QCOMPARE(kept.state.lastStarted, (Config { "Game 150", "game 150" }));

        Launcher again(manyGames(), {}, "/opt/uae", { 15, 15 }, &kept);
        // Nothing selected and nothing previewed, as ever; the row is current and in view.
        QCOMPARE(again.list()->listIndex(), -1);
        QCOMPARE(again.preview(), QString());
        // The current row and the selection are separate things here: row 150 is current while the
        // list index stays -1.
        QCOMPARE(again.list()->currentRow(), 150);
        QVERIFY(again.list()->viewport()->rect().contains(again.list()->itemRect(150)));
        // The list's first key takes it.
        again.list()->setFocus();
        // Down selects the current row itself instead of moving on to 151.
        QTest::keyClick(again.list(), Qt::Key_Down);
        QCOMPARE(again.list()->listIndex(), 150);
        QCOMPARE(again.preview(), QString("game 150"));
        QVERIFY(again.starter.started.isEmpty());
    }

    // In either row one half still fits "Game 7" and the other does not, so a match on the name
    // alone or on the line alone would be caught.
    void aGameGoneSinceIsForgotten_data()
    {
        QTest::addColumn<Config>("lastStarted");
        QTest::newRow("renamed") << Config { "Game 7 (old)", "game 7" };
        QTest::newRow("its line changed") << Config { "Game 7", "uae -f 1" };
    }
    void aGameGoneSinceIsForgotten()
    {
        QFETCH(Config, lastStarted);
        MemoryStateStore kept;
        kept.state.lastStarted = lastStarted;
        Launcher l(manyGames(), {}, "/opt/uae", { 15, 15 }, &kept);
        QCOMPARE(l.list()->listIndex(), -1);
        QVERIFY(l.list()->currentRow() <= 0); // Qt's own current row at the focus, if any
        l.list()->setFocus();
        QTest::keyClick(l.list(), Qt::Key_Down);
        QCOMPARE(l.list()->listIndex(), 0); // the first key picks the first row, as without
        // The store is read only after closing, when the launcher has put its state there. The
        // entry that no longer matches must be gone by then.
        l.window->close();
        QVERIFY(!kept.state.lastStarted);
    }

    void theWindowsOpenWhereTheUserLeftThem()
    {
        MemoryStateStore kept;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect left;
        QSize opening;
        {
            Launcher l({ "A" }, {}, "/opt/uae", { 15, 15 }, &kept);
            opening = l.window->size();
            // Derived from the screen and the opening size, so the place is on the screen and
            // larger than the layout's own size, whatever the platform makes that.
            left = QRect(screen.topLeft() + QPoint(40, 30), opening + QSize(120, 90));
            l.window->setGeometry(left);
            l.window->close();
        }
        QCOMPARE(kept.state.launcher, (WindowPlace { left, false }));
        {
            Launcher l({ "A" }, {}, "/opt/uae", { 15, 15 }, &kept);
            QCOMPARE(l.window->geometry(), left);
            // The list is 5580 / 15 = 372 wide at first. The window grew by 120, and all of it
            // goes to the list, giving 492.
            QCOMPARE(l.list()->width(), 5580 / 15 + 120); // the list took the room
        }
        // Never smaller than the layout, and never off the screens there are now.
        kept.state.launcher = WindowPlace { QRect(-50000, -50000, 100, 80), false };
        {
            Launcher l({ "A" }, {}, "/opt/uae", { 15, 15 }, &kept);
            // The stored 100 by 80 is too small and is raised to the size the window first opened
            // with.
            QCOMPARE(l.window->size(), opening);
            // screenAt returns null for a point on no screen, so this holds only if the window was
            // brought back from the stored -50000.
            QVERIFY(QGuiApplication::screenAt(l.window->geometry().center()));
        }
    }

    void theEditorOpensWhereTheUserLeftIt()
    {
        MemoryStateStore kept;
        Launcher l({ "A" }, {}, "/opt/uae", { 15, 15 }, &kept);
        l.select(0);
        QRect left;
        whenEditorOpens([&left](EditorWindow* editor) {
            left = QRect(editor->pos() + QPoint(10, 20), editor->size() + QSize(60, 40));
            editor->setGeometry(left);
        });
        // The click returns once the editor has closed, so the second callback can be registered
        // right after it.
        l.button("cmdChange")->click();
        QRect reopened;
        whenEditorOpens([&reopened](EditorWindow* editor) { reopened = editor->geometry(); });
        l.button("cmdChange")->click();
        // The place is already remembered within one run. The store is checked only after the
        // window closes.
        QCOMPARE(reopened, left);
        l.window->close();
        QCOMPARE(kept.state.editor, (WindowPlace { left, false }));
    }

    // The text a store keeps a place in, and what it refuses.
    void aPlaceReadsBackFromItsText_data()
    {
        // A place is four whole numbers, position before size, with an optional "maximized" after
        // them. The position may be negative, but a width of 0 is refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a place") << "12 -30 731 422" << true;
        QTest::newRow("maximized") << "0 0 900 600 maximized" << true;
        QTest::newRow("no size") << "12 30 0 422" << false;
        QTest::newRow("too few") << "12 30 731" << false;
        QTest::newRow("not a number") << "12 thirty 731 422" << false;
        QTest::newRow("something else after it") << "12 30 731 422 minimized" << false;
        QTest::newRow("empty") << "" << false;
    }
    void aPlaceReadsBackFromItsText()
    {
        QFETCH(QString, text);
        const std::optional<WindowPlace> place = placeFromText(text);
        QTEST(place.has_value(), "valid");
        // Writing the place out again must give the same text, which shows that no number and no
        // "maximized" was lost. Refused texts have nothing to write.
        if (place)
            QCOMPARE(placeText(*place), text);
    }
};

QTEST_MAIN(TestLauncherState)
#include "tst_launcher_state.moc"
