// Names as people read them, and disks in drive order.

#include "cmdline/natural_order.h"

#include <QTest>

using namespace tarvolin;

// The first test compares pairs, the second sorts a whole list, and the third covers
// inDiskOrder(), which has rules of its own for file names.
class TestNaturalOrder : public QObject {
    Q_OBJECT

private slots:
    void naturalOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // -1 where a comes before b and 0 where neither does; a pair with 0 keeps the order it had
        // in a sort.
        QTest::addColumn<int>("sign");
        // Compared by characters alone, "Disk 10" would come first, since 1 is below 2.
        QTest::newRow("numbers by value") << "Disk 2"
                                          << "Disk 10" << -1;
        QTest::newRow("letter case ignored") << "disk 2"
                                             << "Disk 2" << 0;
        QTest::newRow("letters before case") << "apple"
                                             << "Banana" << -1;
#ifdef Q_OS_WIN
        // Windows' own collation reads leading zeros as a smaller number, and digits past 64
        // bits as no number.
        QTest::newRow("leading zeros") << "Game 007"
                                       << "Game 7" << -1;
#else
        QTest::newRow("leading zeros") << "Game 007"
                                       << "Game 7" << 0;
        // Twenty nines and the number after it are both too large for 64 bits, so runs of digits
        // must be compared without turning them into such an integer.
        QTest::newRow("numbers longer than 64 bits") << "x 99999999999999999999"
                                                     << "x 100000000000000000000" << -1;
#endif
        QTest::newRow("prefix first") << "Zool"
                                      << "Zool 2" << -1;
        QTest::newRow("empty first") << ""
                                     << "a" << -1;
        // The numbers are equal, so the comparison has to go on with the text behind them.
        QTest::newRow("after the number") << "a1b"
                                          << "a1c" << -1;
        QTest::newRow("accented letters by case") << "Éclair"
                                                  << "éclair" << 0;
        QTest::newRow("an accent with its letter, not after Z") << "Élite"
                                                                << "Zool" << -1;
        QTest::newRow("an umlaut with its letter, not after Z") << "Ölimperium"
                                                                << "Zool" << -1;
        QTest::newRow("an accented letter after the one before it") << "Eagle"
                                                                    << "Élite" << -1;
        QTest::newRow("an accented letter before the one after it") << "Élite"
                                                                    << "Fire" << -1;
        // An accent counts though letter case does not: "Éclair" and "éclair" are equal, but
        // "Elite" and "Élite" are not.
        QTest::newRow("the plain letter just before its accent") << "Elite"
                                                                 << "Élite" << -1;
        QTest::newRow("numbers by value after an accent") << "Ölimperium 2"
                                                          << "Ölimperium 10" << -1;
    }
    void naturalOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const NaturalOrder order;
        const int ab = order.compare(a, b);
        // compare() may return any negative or positive number, so only its sign is compared.
        QCOMPARE((ab > 0) - (ab < 0), sign);
        // Turned round, the pair must give the opposite sign; a comparison that fails this would
        // make sorting unreliable.
        const int ba = order.compare(b, a);
        QCOMPARE((ba > 0) - (ba < 0), -sign);
    }

    // Sort by name's order of a whole list: accents with their letter, case ignored, numbers by
    // value, each script after the Latin one as the user's language orders them, and names that
    // compare equal in the order they had.
    void namesInSeveralScriptsSortAsPeopleReadThem()
    {
        // Holds two groups that differ only in case, élite with Élite and Zool with ZOOL and zool.
        // They are scattered so that a sort that is not stable would show.
        const QStringList names { "Zool", "Тетрис", "élite", "Ölimperium", "Zool 10", "ZOOL",
            "Zool 2", "Élite", "Shadow of the Beast", "Ωmega", "Arkanoid", "zool" };
        QStringList sorted;
        // The namespace is needed, as the plain name would find this class's own test slot. Each
        // number is an index into the unsorted names.
        for (int from : tarvolin::naturalOrder(names))
            sorted << names.at(from);
        QCOMPARE(sorted,
            (QStringList { "Arkanoid", "élite", "Élite", "Ölimperium", "Shadow of the Beast",
                "Zool", "ZOOL", "zool", "Zool 2", "Zool 10", "Ωmega", "Тетрис" }));
        // Equal neighbours count as being in order, or this list would fail at its three spellings
        // of Zool.
        QVERIFY(isInNaturalOrder(sorted));
        QVERIFY(!isInNaturalOrder(names));
    }

    void disksInDriveOrder()
    {
        // Only the file name decides: the folders run the other way, and by whole path /a would
        // come first. Case is ignored, and 10 comes after 2.
        QCOMPARE(inDiskOrder({ "/a/Game Disk10.adf", "/b/Game Disk2.adf", "/c/game disk1.adf" }),
            (QStringList { "/c/game disk1.adf", "/b/Game Disk2.adf", "/a/Game Disk10.adf" }));
        // The disk without a number is the first.
        QCOMPARE(
            inDiskOrder({ "Game-2.adf", "Game.adf" }), (QStringList { "Game.adf", "Game-2.adf" }));
    }
};

QTEST_APPLESS_MAIN(TestNaturalOrder)
#include "tst_natural_order.moc"
