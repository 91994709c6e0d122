/*
 * Pins down the number conversions: integers to text with and without a place for the sign, text
 * to a 16-bit integer, rounding of halves, and twips to pixels. The slots with a _data partner run
 * once for each of its rows, while the pixel test uses literal rectangles. The tests share no
 * state, so they can run alone or in any order.
 */
#include "app/conversions.h"
#include "app/screen.h"
#include "store/key_format.h"

#include <QTest>

using namespace tarvolin;

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    // In the signed form a space stands where a minus would be: 3 becomes " 3" and -1 stays "-1".
    void plainAndSignedForms_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withSignPlace");
        QTest::newRow("zero") << 0 << "0"
                              << " 0";
        QTest::newRow("three") << 3 << "3"
                               << " 3";
        QTest::newRow("twelve") << 12 << "12"
                                << " 12";
        QTest::newRow("minus one") << -1 << "-1"
                                   << "-1";
        QTest::newRow("largest") << 32767 << "32767"
                                 << " 32767";
    }
    void plainAndSignedForms()
    {
        QFETCH(int, value);
        QTEST(plainStr(value), "plain");
        QTEST(signedStr(value), "withSignPlace");
    }

    void textToInt16_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "12" << true << 12;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("negative") << "-1" << true << -1;
        QTest::newRow("surrounding spaces") << " 3 " << true << 3;
        QTest::newRow("largest") << "32767" << true << 32767;
        QTest::newRow("smallest") << "-32768" << true << -32768;
        // One above the largest value is refused, not wrapped to a negative number. The 0 in the
        // refused rows is a filler that is not compared.
        QTest::newRow("above range") << "32768" << false << 0;
        QTest::newRow("far above range") << "40000000000000000000" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("fraction") << "2.5" << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("inner space") << "1 2" << false << 0;
        // U+0663 is a digit three in Unicode, but the conversion takes ASCII digits only.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663") << false << 0;
    }
    void textToInt16()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const std::optional<qint16> result = toInt16(text);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QTEST(int(*result), "value");
    }

    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Ties go to the even neighbour: 7.5 goes up to 8 while 14.5 goes down to 14, where
        // rounding half up would give 15.
        QTest::newRow("7.5 to even 8") << 7.5 << 8;
        QTest::newRow("14.5 to even 14") << 14.5 << 14;
        QTest::newRow("14.4 down") << 14.4 << 14;
        QTest::newRow("15 stays") << 15.0 << 15;
        QTest::newRow("8.57 up") << 1440.0 / 168.0 << 9;
        QTest::newRow("twips at 96 dpi") << 1440.0 / 96.0 << 15;
        // A value beyond the 16-bit range stops at its end instead of overflowing.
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
        // At 15 twips per pixel these divide evenly: 6000 / 15 = 400 and 315 / 15 = 21.
        QCOMPARE(at96.rect(6000, 1080, 975, 315), QRect(400, 72, 65, 21));
        QCOMPARE(at96.size(7305, 4215), QSize(487, 281));
        // Two controls that touch in twips still touch in pixels at an odd scale.
        ScreenMetrics at120 { 12.0, 12.0 };
        const QRect upper = at120.rect(6360, 2520, 255, 255);
        const QRect lower = at120.rect(6360, 2760, 255, 255);
        QVERIFY(upper.bottom() + 1 >= lower.top() - 1);
        // 1230 / 12 is 102.5 and becomes 103, so pixel sizes do not follow the half-to-even rule
        // of roundToInt16, which would give 102.
        QCOMPARE(at120.rect(0, 0, 1335, 1230).size(), QSize(111, 103));
    }
};

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
