/*
 * Checks the rounding of doubles to 16-bit integers and the division that turns twips into pixels,
 * with 15 twips to the pixel at 96 dpi and 12 at 120.
 */
#include "app/conversions.h"
#include "app/screen.h"

#include <QTest>

using namespace tarvolin;

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("7.5 to even 8") << 7.5 << 8;
        QTest::newRow("14.5 to even 14") << 14.5 << 14;
        QTest::newRow("14.4 down") << 14.4 << 14;
        QTest::newRow("15 stays") << 15.0 << 15;
        QTest::newRow("8.57 up") << 1440.0 / 168.0 << 9;
        QTest::newRow("twips at 96 dpi") << 1440.0 / 96.0 << 15;
        // 1e9 is past the 16-bit range and has to stop at its upper end, not wrap.
        QTest::newRow("clamped") << 1e9 << 32767;
    }
    void roundsHalfToEven()
    {
        QFETCH(double, value);
        QTEST(int(roundToInt16(value)), "rounded");
    }

    void twipsBecomePixelsWithoutGaps()
    {
        ScreenMetrics at96 { 15.0, 15.0 };
        QCOMPARE(at96.rect(6000, 1080, 975, 315), QRect(400, 72, 65, 21));
        QCOMPARE(at96.size(7305, 4215), QSize(487, 281));
        // Two controls that touch in twips still touch in pixels at an odd scale.
        ScreenMetrics at120 { 12.0, 12.0 };
        const QRect upper = at120.rect(6360, 2520, 255, 255);
        const QRect lower = at120.rect(6360, 2760, 255, 255);
        QVERIFY(upper.bottom() + 1 >= lower.top() - 1);
        // 1335 / 12 is 111.25 and gives 111; 1230 / 12 is 102.5 and gives 103, where half to even
        // would give 102.
        QCOMPARE(at120.rect(0, 0, 1335, 1230).size(), QSize(111, 103));
    }
};

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
