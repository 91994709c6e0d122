/*
 * Checks the commands that add, copy, delete, restore, swap and reorder configurations. A
 * configuration is spread over two lists that must stay in step by index: its name in a
 * StringNameList, its command line in ConfigStore::CmdLines. The lines have one slot more than
 * ConfigCount says, and the commands have to keep that slot last and empty. A test builds a
 * Fixture, runs a command and compares the lists and often the count.
 */
#include "fakes.h"
#include "launcher/list_commands.h"
#include "store/config_store.h"
#include "tests/string_name_list.h"

#include <QTest>

using namespace tarvolin;
using tarvolin::testing::RecordingStore;

namespace {

struct Fixture {
    // Members are built in this order, and store is built from settings, so settings has to stay
    // in front of it.
    RecordingStore settings;
    ConfigStore store { settings };
    StringNameList names;

    // From { "A", "B" } this makes the names A and B, the lines a, b and an empty one, and a count
    // of 2. Lower-case lines show which name a line belongs to once entries have moved.
    explicit Fixture(const QStringList& abc)
    {
        for (const QString& name : abc) {
            names.addItem(name);
            store.CmdLines.append(name.toLower());
        }
        store.ConfigCount = qint16(abc.size());
        store.CmdLines.append(QString());
    }
};

} // namespace

class TestListCommands : public QObject {
    Q_OBJECT

private slots:
    void addAppendsUnnamedWithEmptyLine()
    {
        Fixture f({ "A" });
        // The new entry takes over the spare slot and another empty one is put behind it; the
        // result is the new entry's index.
        QCOMPARE(addConfig(f.store, f.names), 1);
        QCOMPARE(f.names.names, (QStringList { "A", "unnamed" }));
        QCOMPARE(f.store.CmdLines, (QStringList { "a", "", "" }));
        QCOMPARE(f.store.ConfigCount, 2);
    }

    void copyAppendsDuplicate()
    {
        Fixture f({ "A", "B", "C" });
        QCOMPARE(appendConfig(f.store, f.names, f.names.item(1), f.store.CmdLines.at(1)), 3);
        QCOMPARE(f.names.names, (QStringList { "A", "B", "C", "B" }));
        QCOMPARE(f.store.CmdLines, (QStringList { "a", "b", "c", "b", "" }));
    }

    void fullListRefusesAddAndCopy()
    {
        Fixture f({ "A" });
        // The list is filled by hand: resizeCmdLines follows the count, and the names start at 1
        // because the fixture holds one already. Both commands must then give -1 and change
        // nothing.
        f.store.ConfigCount = kMaxConfigCount;
        f.store.resizeCmdLines();
        for (int i = 1; i < kMaxConfigCount; ++i)
            f.names.addItem("x");
        QCOMPARE(addConfig(f.store, f.names), -1);
        QCOMPARE(appendConfig(f.store, f.names, "A", "a"), -1);
        QCOMPARE(f.store.ConfigCount, kMaxConfigCount);
        QCOMPARE(f.store.CmdLines.size(), kMaxConfigCount + 1);
        QCOMPARE(f.names.count(), int(kMaxConfigCount));
    }

    // The selection stays at the same index, where the next entry has moved up; after deleting the
    // last of three, index 2, it goes to 1.
    void deleteShiftsLinesAndKeepsSpareSlotEmpty_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selected");
        QTest::newRow("middle") << 1 << QStringList { "A", "C" } << QStringList { "a", "c", "" }
                                << 1;
        QTest::newRow("first") << 0 << QStringList { "B", "C" } << QStringList { "b", "c", "" }
                               << 0;
        QTest::newRow("last") << 2 << QStringList { "A", "B" } << QStringList { "a", "b", "" } << 1;
    }
    void deleteShiftsLinesAndKeepsSpareSlotEmpty()
    {
        QFETCH(int, index);
        Fixture f({ "A", "B", "C" });
        deleteConfig(f.store, f.names, index);
        QTEST(f.names.names, "names");
        QTEST(f.store.CmdLines, "lines");
        QTEST(selectionAfterDelete(index, f.store.ConfigCount), "selected");
    }

    void deletingTheOnlyOneLeavesNoSelection()
    {
        Fixture f({ "A" });
        deleteConfig(f.store, f.names, 0);
        QCOMPARE(f.store.ConfigCount, 0);
        QCOMPARE(f.store.CmdLines, QStringList { QString() });
        QCOMPARE(selectionAfterDelete(0, 0), -1);
    }

    void swapExchangesNamesAndLines()
    {
        Fixture f({ "A", "B", "C" });
        swapConfigs(f.store, f.names, 0, 1);
        QCOMPARE(f.names.names, (QStringList { "B", "A", "C" }));
        QCOMPARE(f.store.CmdLines, (QStringList { "b", "a", "c", "" }));
    }

    // What undoing a Delete needs: the configuration back at its place, the spare slot empty.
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
        Fixture f({ "A", "B", "C" });
        const QStringList names = f.names.names;
        const QStringList lines = f.store.CmdLines;
        deleteConfig(f.store, f.names, index);
        QVERIFY(insertConfig(f.store, f.names, index, names[index], lines[index]));
        QCOMPARE(f.names.names, names);
        QCOMPARE(f.store.CmdLines, lines);
        QCOMPARE(f.store.ConfigCount, 3);
        QVERIFY(!insertConfig(f.store, f.names, 5, "X", "x"));
        QCOMPARE(f.store.ConfigCount, 3);
    }

    void sortByNameIsNaturalAndStable()
    {
        Fixture f({ "Disk 10", "b", "Disk 2", "B", "a", "disk 2" });
        // Each position holds the old index of the entry that moves there: 4 comes first because
        // "a" was entry 4. Digits count as numbers, so Disk 2 comes before Disk 10, and names that
        // differ in case alone keep their order, b (1) before B (3).
        const QList<int> order = sortByNameOrder(f.names);
        QCOMPARE(order, (QList<int> { 4, 1, 3, 2, 5, 0 }));
        QVERIFY(reorderConfigs(f.store, f.names, order));
        QCOMPARE(f.names.names, (QStringList { "a", "b", "B", "Disk 2", "disk 2", "Disk 10" }));
        QCOMPARE(
            f.store.CmdLines, (QStringList { "a", "b", "b", "disk 2", "disk 2", "disk 10", "" }));
        QCOMPARE(sortByNameOrder(f.names), (QList<int> { 0, 1, 2, 3, 4, 5 })); // sorted already
        QVERIFY(isSortedByName(f.names));
        // The inverse here is { 5, 1, 3, 2, 0, 4 }: the first row takes back sorted row 5, Disk
        // 10.
        QVERIFY(reorderConfigs(f.store, f.names, inverseOrder(order)));
        QCOMPARE(f.names.names, (QStringList { "Disk 10", "b", "Disk 2", "B", "a", "disk 2" }));
        QCOMPARE(f.store.CmdLines.size(), 7);
        QVERIFY(!isSortedByName(f.names));
    }

    void reorderRefusesAnOrderThatIsNoPermutation()
    {
        Fixture f({ "A", "B", "C" });
        // One order is too short, one has an index twice and one has an index out of range; 3 is
        // the place of the spare slot, not of an entry. Nothing may have moved when an order is
        // refused.
        for (const QList<int>& bad :
            { QList<int> { 0, 1 }, QList<int> { 0, 0, 1 }, QList<int> { 0, 1, 3 } })
            QVERIFY(!reorderConfigs(f.store, f.names, bad));
        QCOMPARE(f.names.names, (QStringList { "A", "B", "C" }));
        QCOMPARE(f.store.CmdLines, (QStringList { "a", "b", "c", "" }));
    }
};

QTEST_APPLESS_MAIN(TestListCommands)
#include "tst_list_commands.moc"
