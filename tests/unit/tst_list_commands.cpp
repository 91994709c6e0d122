/*
 * Checks the edits made to the list of configurations: add, copy, delete, swap, insert and sort.
 * Each is first built as a ListEdit from the list as it stands, then carried out by apply(), which
 * returns false and changes nothing where the edit does not fit. undone() gives the reverse edit,
 * which fits only the list that the first one left behind. The tests build their lists with
 * configsOf(), which gives a configuration its name in lower case as its line unless lines are
 * passed.
 */
#include "fakes.h"
#include "launcher/list_commands.h"

#include <QTest>

using namespace tarvolin;
using namespace tarvolin::testing;

class TestListCommands : public QObject {
    Q_OBJECT

private slots:
    void addAppendsUnnamedWithEmptyLine()
    {
        QList<Config> configs = configsOf({ "A" });
        const std::optional<ListEdit> add = appended(configs, { newConfig() });
        QVERIFY(add);
        // The edit starts at index 1, just behind the one configuration there is.
        QCOMPARE(add->first, 1);
        QVERIFY(apply(configs, *add));
        QCOMPARE(configs, configsOf({ "A", "unnamed" }, { "a", "" }));
    }

    void copyAppendsDuplicate()
    {
        QList<Config> configs = configsOf({ "A", "B", "C" });
        // The copy goes to the end, not beside its original, and keeps the name: B at index 1
        // comes again at index 3.
        QVERIFY(apply(configs, *appended(configs, { configs.at(1) })));
        QCOMPARE(configs, configsOf({ "A", "B", "C", "B" }));
    }

    void fullListRefusesAddAndCopy()
    {
        QList<Config> configs = configsOf({ "A" });
        // Fills the list up to the limit with copies of one configuration; only the count matters
        // here.
        configs.resize(kMaxConfigs, { "x", "x" });
        QVERIFY(!appended(configs, { newConfig() }));
        QVERIFY(!appended(configs, { configs.at(0) }));
        // One short of the limit there is still room for one, so the limit itself is allowed and
        // only going past it is refused.
        QVERIFY(appended(configs.mid(1), { configs.at(0) }));
        // appended() only builds an edit, so none of the calls above has changed the list.
        QCOMPARE(configs.size(), kMaxConfigs);
    }

    void deleteMovesTheOnesBehindUp_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");
        // The index to select afterwards. It stays the same, so the configuration that moved up is
        // selected; behind the last one it steps back, as with index 2 and two left, which gives
        // 1.
        QTest::addColumn<int>("selected");
        QTest::newRow("middle") << 1 << QStringList { "A", "C" } << QStringList { "a", "c" } << 1;
        QTest::newRow("first") << 0 << QStringList { "B", "C" } << QStringList { "b", "c" } << 0;
        QTest::newRow("last") << 2 << QStringList { "A", "B" } << QStringList { "a", "b" } << 1;
    }
    void deleteMovesTheOnesBehindUp()
    {
        QFETCH(int, index);
        QList<Config> configs = configsOf({ "A", "B", "C" });
        // The edit is built from the list before apply() changes it, since it records the
        // configuration that it expects to find at the index.
        QVERIFY(apply(configs, removed(configs, index)));
        QTEST(namesOf(configs), "names");
        QTEST(linesOf(configs), "lines");
        QTEST(selectionAfterDelete(index, int(configs.size())), "selected");
    }

    void deletingTheOnlyOneLeavesNoSelection()
    {
        QList<Config> configs = configsOf({ "A" });
        QVERIFY(apply(configs, removed(configs, 0)));
        QVERIFY(configs.isEmpty());
        // With nothing left there is no index to step back to, and -1 stands for no selection.
        QCOMPARE(selectionAfterDelete(0, 0), -1);
    }

    void swapExchangesNamesAndLines()
    {
        QList<Config> configs = configsOf({ "A", "B", "C" });
        // The index names the upper of the two: 0 exchanges the configurations at 0 and 1.
        QVERIFY(apply(configs, swapped(configs, 0)));
        QCOMPARE(configs, configsOf({ "B", "A", "C" }));
    }

    // What undoing a Delete needs: the configuration back at its place.
    void insertPutsADeletedConfigurationBack_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("last") << 2;
    }
    void insertPutsADeletedConfigurationBack()
    {
        QFETCH(int, index);
        const QList<Config> start = configsOf({ "A", "B", "C" });
        QList<Config> configs = start;
        // The edit carries the deleted configuration with it, so undoing needs no other copy of
        // the list.
        const ListEdit remove = removed(configs, index);
        QVERIFY(apply(configs, remove));
        QVERIFY(apply(configs, remove.undone()));
        QCOMPARE(configs, start);
        // An insertion at index 5 lies past the end of a list of three, so it is refused rather
        // than moved to the end.
        QVERIFY(!apply(configs, { 5, {}, { { "X", "x" } } }));
        QCOMPARE(configs, start);
    }

    void sortByNameIsNaturalAndStable()
    {
        const QList<Config> start = configsOf({ "Disk 10", "b", "Disk 2", "B", "a", "disk 2" });
        // Each entry is the old index of what comes to that place: "a" from 4, "b" from 1, "B"
        // from 3, and so on. "b" stays ahead of "B" because they compare equal and 1 comes before
        // 3.
        QCOMPARE(sortByNameOrder(namesOf(start)), (QList<int> { 4, 1, 3, 2, 5, 0 }));
        QList<Config> configs = start;
        const ListEdit sort = sortedByName(configs);
        QVERIFY(apply(configs, sort));
        QCOMPARE(namesOf(configs), (QStringList { "a", "b", "B", "Disk 2", "disk 2", "Disk 10" }));
        QCOMPARE(linesOf(configs), (QStringList { "a", "b", "b", "disk 2", "disk 2", "disk 10" }));
        // A sorted list gives the order 0 to 5 unchanged, so sorting twice does not shuffle equal
        // names.
        QCOMPARE(sortByNameOrder(namesOf(configs)), (QList<int> { 0, 1, 2, 3, 4, 5 }));
        QVERIFY(isSortedByName(configs));
        QVERIFY(apply(configs, sort.undone()));
        QCOMPARE(configs, start);
        QVERIFY(!isSortedByName(configs));
    }

    // Sort by name compares as the user's language does: "Élite" and "Ölimperium" with E and O,
    // not after "Zool"; names that compare equal keep their order, each with its line.
    void sortByNameKeepsAccentsWithTheirLetter()
    {
        // The two spellings of "élite" have different lines, so the test can tell that each name
        // took its own line along.
        QList<Config> configs
            = configsOf({ "Zool", "Élite", "Ölimperium", "Arkanoid", "élite", "Тетрис" },
                { "zool", "first", "olim", "ark", "second", "tetris" });
        QVERIFY(apply(configs, sortedByName(configs)));
        QCOMPARE(namesOf(configs),
            (QStringList { "Arkanoid", "Élite", "élite", "Ölimperium", "Zool", "Тетрис" }));
        QCOMPARE(
            linesOf(configs), (QStringList { "ark", "first", "second", "olim", "zool", "tetris" }));
    }

    // An edit acts only on the list it was made for: one whose configurations are not where it
    // expects them changes nothing.
    void editThatDoesNotFitChangesNothing()
    {
        QList<Config> configs = configsOf({ "A", "B", "C" });
        const QList<Config> start = configs;
        QList<Config> other = configsOf({ "A", "C", "B" });
        // The first two edits expect C and B, or B alone, where this list holds B and C, or C. The
        // third expects C and D from index 2, where only C is left, and the last starts before the
        // list. An edit must match in full, or nothing of it is done.
        for (const ListEdit& bad : { swapped(other, 1), removed(other, 2),
                 ListEdit { 2, configsOf({ "C", "D" }), {} }, ListEdit { -1, {}, {} } })
            QVERIFY(!apply(configs, bad));
        QCOMPARE(configs, start);
    }

    // Found by name and line, the nearest to where it was; nowhere when it is gone, also where one
    // of its name with another line stands in its place.
    void pickedConfigurationIsFoundWhereItStandsNow_data()
    {
        QTest::addColumn<QStringList>("names");
        // An empty list of lines leaves the lower-case names as lines, so B then has the line "b"
        // that is searched for.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("now");
        QTest::newRow("where it was") << QStringList { "A", "B", "C" } << QStringList {} << 1;
        QTest::newRow("moved down") << QStringList { "A", "C", "X", "B" } << QStringList {} << 3;
        QTest::newRow("nearest of two")
            << QStringList { "B", "A", "B" } << QStringList {} << 0; // 0 and 2 equally near: first
        QTest::newRow("edited in place")
            << QStringList { "A", "B", "C" } << QStringList { "a", "b edited", "c" } << -1;
        QTest::newRow("another of its name where it stood")
            << QStringList { "A", "B", "B" } << QStringList { "a", "b2", "b" } << 2;
        QTest::newRow("gone") << QStringList { "A", "C" } << QStringList {} << -1;
    }
    void pickedConfigurationIsFoundWhereItStandsNow()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, lines);
        // The 1 is where the configuration stood when it was picked; the distance is measured from
        // there.
        QTEST(whereNow(configsOf(names, lines), { "B", "b" }, 1), "now");
    }

    // Items of any type with a name sort as the list does.
    void sortByNameSortsAnyNamedItems()
    {
        // sortByName() needs only a member called name. The number of disks tells afterwards which
        // item came to which place.
        struct Game {
            QString name;
            int disks;
        };
        QList<Game> games { { "Game 10", 1 }, { "game 2", 2 }, { "Alpha", 3 } };
        sortByName(games);
        QCOMPARE(games.at(0).disks, 3);
        QCOMPARE(games.at(1).disks, 2);
        QCOMPARE(games.at(2).disks, 1);
    }
};

QTEST_APPLESS_MAIN(TestListCommands)
#include "tst_list_commands.moc"
