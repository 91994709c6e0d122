// The launcher's filter: Ctrl+F, the keys of its box, and the list commands while it is set.

#include "launcher_fixture.h"

#include <QAction>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

const QStringList kGames { "Zool", "Shadow of the Beast", "Ölimperium", "Beast Busters", "Élite" };

QLineEdit* filterBox(const Launcher& l)
{
    return l.window->findChild<QLineEdit*>("txtFilter");
}

// Ctrl+F in the list, then query typed key by key.
void filter(Launcher& l, const QString& query)
{
    QTest::keyClick(l.list(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(filterBox(l), query);
}

} // namespace

class TestLauncherFilter : public QObject {
    Q_OBJECT

private slots:
    void ctrlFOpensABarOverTheListsFoot()
    {
        Launcher l(kGames);
        const QRect listBefore = l.list()->geometry();
        QVERIFY(!filterBox(l)->isVisible());
        l.list()->setFocus();
        QTest::keyClick(l.list(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(filterBox(l)->isVisible());
        QVERIFY(filterBox(l)->hasFocus());
        // Inside the list, along its foot; the list keeps its place and size.
        QCOMPARE(l.list()->geometry(), listBefore);
        const QRect bar = filterBox(l)->geometry();
        QVERIFY(l.list()->rect().contains(bar));
        QVERIFY(bar.bottom() >= l.list()->rect().bottom() - l.list()->frameWidth() - 1);
        QVERIFY(bar.top() > l.list()->rect().center().y());
        // The rows end above it.
        QCOMPARE(l.list()->viewport()->geometry().bottom() + 1, bar.top());
        // Leaving it empty closes it again.
        l.list()->setFocus();
        QVERIFY(!filterBox(l)->isVisible());
    }

    void typingNarrowsTheListAndSelectsTheFirstMatch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a word anywhere")
            << "beast" << QStringList { "Shadow of the Beast", "Beast Busters" };
        QTest::newRow("several words") << "beast shadow" << QStringList { "Shadow of the Beast" };
        QTest::newRow("without the accent") << "olim" << QStringList { "Ölimperium" };
        QTest::newRow("with an accent") << "ÉL" << QStringList { "Élite" };
        QTest::newRow("no match") << "lemmings" << QStringList {};
    }
    void typingNarrowsTheListAndSelectsTheFirstMatch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        Launcher l(kGames);
        l.list()->setFocus();
        filter(l, query);
        QCOMPARE(l.names(), shown);
        QCOMPARE(l.list()->listIndex(), shown.isEmpty() ? -1 : 0);
        QCOMPARE(l.preview(), shown.isEmpty() ? QString() : shown.front().toLower());
        if (shown.isEmpty()) {
            // The list says why it is empty, not that there are no configurations: painting
            // that text again changes nothing, the other one does.
            const QImage hint = l.list()->viewport()->grab().toImage();
            l.list()->setPlaceholder("No configurations yet: Add makes one.");
            QVERIFY(l.list()->viewport()->grab().toImage() != hint);
            l.list()->setPlaceholder("No configuration's name holds every word of the filter.");
            QCOMPARE(l.list()->viewport()->grab().toImage(), hint);
        }
        // Enter in the box starts the first match at once, or nothing.
        QTest::keyClick(filterBox(l), Qt::Key_Return);
        QCOMPARE(l.starter.started.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty())
            QCOMPARE(l.starter.started.front().first, shown.front().toLower());
        QCOMPARE(l.window->isVisible(), shown.isEmpty());
    }

    void upAndDownMoveThroughTheMatchesAndADoubleClickStartsOne()
    {
        Launcher l(kGames);
        filter(l, "e");
        QCOMPARE(l.names(),
            (QStringList { "Shadow of the Beast", "Ölimperium", "Beast Busters", "Élite" }));
        QTest::keyClick(filterBox(l), Qt::Key_Down);
        QTest::keyClick(filterBox(l), Qt::Key_Down);
        QCOMPARE(l.list()->listIndex(), 2);
        QCOMPARE(l.preview(), QString("beast busters"));
        QTest::keyClick(filterBox(l), Qt::Key_Up);
        QCOMPARE(l.preview(), QString("ölimperium"));
        QTest::keyClick(filterBox(l), Qt::Key_Up);
        QTest::keyClick(filterBox(l), Qt::Key_Up); // stays on the first
        QCOMPARE(l.list()->listIndex(), 0);
        QVERIFY(filterBox(l)->hasFocus());
        l.doubleClick(3);
        QCOMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, QString("élite"));
    }

    void escapeShowsTheWholeListWithTheSelectionKept()
    {
        Launcher l(kGames);
        filter(l, "beast");
        QTest::keyClick(filterBox(l), Qt::Key_Down);
        QCOMPARE(l.preview(), QString("beast busters"));
        QTest::keyClick(filterBox(l), Qt::Key_Escape);
        QVERIFY(!filterBox(l)->isVisible());
        QCOMPARE(filterBox(l)->text(), QString());
        QCOMPARE(l.names(), kGames);
        QCOMPARE(l.list()->listIndex(), 3);
        QCOMPARE(l.preview(), QString("beast busters"));
        QVERIFY(l.list()->hasFocus());
        QVERIFY(l.settings.writes.isEmpty()); // a filter is no change of the list
        QVERIFY(l.starter.started.isEmpty());
    }

    void whileFilteredTheCommandsActOnTheSelectionAndTheMovesAreGreyed()
    {
        Launcher l(kGames);
        filter(l, "beast");
        QTest::keyClick(filterBox(l), Qt::Key_Down);
        QVERIFY(!l.button("cmdUp")->isEnabled());
        QVERIFY(!l.button("cmdDown")->isEnabled());
        l.window->sortByName(); // what the greyed menu item would do
        QVERIFY(l.settings.writes.isEmpty());
        // Copy appends to the whole list, the copy shown as it matches.
        l.button("cmdCopy")->click();
        QCOMPARE(l.settings.get("Anzahl"), QString("6"));
        QCOMPARE(l.settings.get(keys::name(5)), QString("Beast Busters"));
        QCOMPARE(
            l.names(), (QStringList { "Shadow of the Beast", "Beast Busters", "Beast Busters" }));
        QCOMPARE(l.list()->listIndex(), 1);
        l.dialogs.nextAnswer = kAnswerYes;
        l.button("cmdDelete")->click();
        QCOMPARE(l.settings.get("Anzahl"), QString("5"));
        QCOMPARE(l.settings.get(keys::name(1)), QString("Shadow of the Beast"));
        QCOMPARE(l.settings.get(keys::name(3)), QString("Élite"));
        // The next match takes its place, as the next row does in the whole list.
        QCOMPARE(l.names(), (QStringList { "Shadow of the Beast", "Beast Busters" }));
        QCOMPARE(l.list()->listIndex(), 1);
        QCOMPARE(l.preview(), QString("beast busters"));
        // Undo brings back what Delete took, selected where it stood.
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.settings.get("Anzahl"), QString("6"));
        QCOMPARE(l.settings.get(keys::name(3)), QString("Beast Busters"));
        QCOMPARE(
            l.names(), (QStringList { "Shadow of the Beast", "Beast Busters", "Beast Busters" }));
        QCOMPARE(l.list()->listIndex(), 1);
        QCOMPARE(l.preview(), QString("beast busters"));
        QTest::keyClick(filterBox(l), Qt::Key_Escape);
        QVERIFY(l.button("cmdUp")->isEnabled());
        QVERIFY(l.button("cmdDown")->isEnabled());
        QCOMPARE(l.list()->listIndex(), 3);
    }

    // An edit or an Add whose configuration the filter would hide shows it in the whole list.
    void aRowTheFilterWouldHideClosesIt()
    {
        Launcher l(kGames);
        filter(l, "zoo");
        whenEditorOpens([](EditorWindow* editor) {
            auto* name = editor->findChild<QLineEdit*>("txtName");
            name->setText("Lemmings");
        });
        l.button("cmdChange")->click();
        QVERIFY(!filterBox(l)->isVisible());
        QCOMPARE(l.names(),
            (QStringList {
                "Lemmings", "Shadow of the Beast", "Ölimperium", "Beast Busters", "Élite" }));
        QCOMPARE(l.list()->listIndex(), 0);
        QCOMPARE(l.settings.get(keys::name(0)), QString("Lemmings"));

        filter(l, "beast");
        whenEditorOpens([](EditorWindow*) {});
        l.button("cmdAdd")->click();
        QVERIFY(!filterBox(l)->isVisible());
        QCOMPARE(l.names().size(), 6);
        QCOMPARE(l.list()->listIndex(), 5);
    }
};

QTEST_MAIN(TestLauncherFilter)
#include "tst_launcher_filter.moc"
