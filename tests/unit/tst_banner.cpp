/*
 * Checks paintBanner by handing it a canvas that records the calls instead of drawing. Each test
 * paints onto a fresh canvas through recorded(), then looks at the order of the calls in steps or
 * at the geometry and colours in lines. The expected picture is two passes of short coloured
 * segments, then four black strokes, then the text, and the indexes into lines rely on that order.
 */
#include "launcher/banner.h"

#include <QList>
#include <QStringList>
#include <QtTest>

using namespace tarvolin;

namespace {

struct RecordedLine {
    QPointF from;
    QPointF to;
    quint32 colour;
};

// A line goes both into steps, for its place among the other calls, and into lines, for its ends
// and colour. Width and font settings are kept only as text in steps.
class RecordingCanvas : public BannerCanvas {
public:
    void setDrawWidth(int pixels) override { steps << QStringLiteral("width %1").arg(pixels); }
    void line(QPointF from, QPointF to, quint32 colour) override
    {
        steps << QStringLiteral("line");
        lines.append({ from, to, colour });
    }
    void setFontName(const QString& name) override { steps << QStringLiteral("name ") + name; }
    void setFontItalic(bool italic) override { steps << QStringLiteral("italic %1").arg(italic); }
    void setFontSize(double points) override { steps << QStringLiteral("size %1").arg(points); }
    void print(QPointF at, const QString& text) override
    {
        steps << QStringLiteral("print ") + text;
        printedAt = at;
    }

    QStringList steps;
    QList<RecordedLine> lines;
    QPointF printedAt;
};

// The five ramps of a pass add up to this: 26 + 26 + 9 + 9 + 5. The strokes follow both passes, so
// the first of them is lines[150].
constexpr int segmentsPerPass = 75;
constexpr int strokesBegin = 2 * segmentsPerPass;

quint32 rgb(int red, int green, int blue)
{
    // Red is the lowest byte: rgb(255, 250, 0) gives 0x00faff.
    return red | (green << 8) | (blue << 16);
}

RecordingCanvas recorded(qint16 twipsX, qint16 twipsY)
{
    RecordingCanvas canvas;
    paintBanner(canvas, twipsX, twipsY);
    return canvas;
}

} // namespace

// QtTest runs a slot ending in _data first, then the slot of the same name without that ending
// once for each row it added.
class TstBanner : public QObject {
    Q_OBJECT

private slots:
    void setsWidthDrawsLinesThenSetsFontAndPrints();
    void layoutScalesWithTwips_data();
    void layoutScalesWithTwips();
    void rampsRunThroughTheSpectrum_data();
    void rampsRunThroughTheSpectrum();
};

void TstBanner::setsWidthDrawsLinesThenSetsFontAndPrints()
{
    QStringList expected { QStringLiteral("width 2") };
    for (int i = 0; i < strokesBegin + 4; ++i)
        expected << QStringLiteral("line");
    expected << QStringLiteral("name Arial") << QStringLiteral("italic 1")
             << QStringLiteral("size 30") << QStringLiteral("print - Tarvolin");

    QCOMPARE(recorded(15, 15).steps, expected);
}

void TstBanner::layoutScalesWithTwips_data()
{
    QTest::addColumn<int>("twipsX");
    QTest::addColumn<int>("twipsY");
    QTest::addColumn<QPointF>("firstFrom");
    QTest::addColumn<QPointF>("firstTo");
    QTest::addColumn<QPointF>("textAt");

    // The first pass starts at pixel (80, 5), so at 15 twips 80 * 15 = 1200 and 5 * 15 = 75. Its
    // first segment ends 0.75 pixel to the left and one down, at (1188.75, 90).
    QTest::newRow("15") << 15 << 15 << QPointF(1200, 75) << QPointF(1188.75, 90)
                        << QPointF(2100, 180);
    QTest::newRow("12") << 12 << 12 << QPointF(960, 60) << QPointF(951, 72) << QPointF(1680, 144);
    // 8.57 twips per pixel arrives here already rounded.
    QTest::newRow("9") << 9 << 9 << QPointF(720, 45) << QPointF(713.25, 54) << QPointF(1260, 108);
    // Unequal factors bring out a mix-up of the axes, which the equal pairs above would hide.
    QTest::newRow("15 across, 12 down")
        << 15 << 12 << QPointF(1200, 60) << QPointF(1188.75, 72) << QPointF(2100, 144);
}

void TstBanner::layoutScalesWithTwips()
{
    QFETCH(int, twipsX);
    QFETCH(int, twipsY);
    QFETCH(QPointF, firstFrom);
    QFETCH(QPointF, firstTo);
    QFETCH(QPointF, textAt);

    const RecordingCanvas canvas = recorded(twipsX, twipsY);
    const auto twips = [&](double x, double y) { return QPointF(x * twipsX, y * twipsY); };

    QCOMPARE(canvas.lines.size(), strokesBegin + 4);
    QCOMPARE(canvas.lines.first().from, firstFrom);
    QCOMPARE(canvas.lines.first().to, firstTo);
    QCOMPARE(canvas.printedAt, textAt);

    // Where each pass starts and where the drawing position stands after each of its ramps.
    const int rampEnds[] = { 26, 52, 61, 70, 75 };
    // In pixels. x falls by 0.75 a segment: 80 - 26 * 0.75 = 60.5. y grows by 1 for the first 52
    // segments, 5 to 57, then shrinks for the other 23, down to 34. The second pass is the same
    // path 6 pixels to the left.
    const QPointF passes[2][6] = {
        { { 80, 5 }, { 60.5, 31 }, { 41, 57 }, { 34.25, 48 }, { 27.5, 39 }, { 23.75, 34 } },
        { { 74, 5 }, { 54.5, 31 }, { 35, 57 }, { 28.25, 48 }, { 21.5, 39 }, { 17.75, 34 } },
    };
    for (int pass = 0; pass < 2; ++pass) {
        const int begin = pass * segmentsPerPass;
        QCOMPARE(canvas.lines[begin].from, twips(passes[pass][0].x(), passes[pass][0].y()));
        for (int ramp = 0; ramp < 5; ++ramp) {
            const QPointF end = canvas.lines[begin + rampEnds[ramp] - 1].to;
            QCOMPARE(end, twips(passes[pass][ramp + 1].x(), passes[pass][ramp + 1].y()));
        }
        for (int i = begin; i < begin + segmentsPerPass; ++i) {
            const RecordedLine& segment = canvas.lines[i];
            // The first segment of a pass joins nothing: the second pass starts afresh at (74, 5),
            // not where the first one ended.
            if (i > begin)
                QCOMPARE(segment.from, canvas.lines[i - 1].to);
            QCOMPARE(segment.to.x() - segment.from.x(), -0.75 * twipsX);
            QCOMPARE(qAbs(segment.to.y() - segment.from.y()), double(twipsY));
        }
    }

    const struct {
        QPointF from, to;
    } strokes[] = {
        { { 84, 10 }, { 84, 57 } },
        { { 88, 10 }, { 115, 10 } },
        { { 88, 57 }, { 115, 57 } },
        { { 70, 35 }, { 108, 35 } },
    };
    for (int i = 0; i < 4; ++i) {
        const RecordedLine& stroke = canvas.lines[strokesBegin + i];
        QCOMPARE(stroke.from, twips(strokes[i].from.x(), strokes[i].from.y()));
        QCOMPARE(stroke.to, twips(strokes[i].to.x(), strokes[i].to.y()));
        QCOMPARE(stroke.colour, 0u);
    }
}

void TstBanner::rampsRunThroughTheSpectrum_data()
{
    // begin counts from the start of a pass, as each row is checked in both.
    QTest::addColumn<int>("begin");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("first");
    QTest::addColumn<quint32>("last");

    QTest::newRow("red to yellow") << 0 << 26 << rgb(255, 0, 0) << rgb(255, 250, 0);
    // The blue component is 1 throughout this ramp, not 0.
    QTest::newRow("yellow to green") << 26 << 26 << rgb(255, 255, 1) << rgb(5, 255, 1);
    QTest::newRow("green to cyan") << 52 << 9 << rgb(0, 255, 1) << rgb(0, 255, 241);
    QTest::newRow("cyan to blue") << 61 << 9 << rgb(0, 255, 255) << rgb(0, 15, 255);
    QTest::newRow("blue to dark blue") << 70 << 5 << rgb(0, 0, 255) << rgb(0, 0, 135);
}

void TstBanner::rampsRunThroughTheSpectrum()
{
    QFETCH(int, begin);
    QFETCH(int, count);
    QFETCH(quint32, first);
    QFETCH(quint32, last);

    const RecordingCanvas canvas = recorded(15, 15);
    const auto component
        = [](quint32 colour, int byte) { return int(colour >> (8 * byte)) & 0xff; };

    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass * segmentsPerPass + begin;
        QCOMPARE(canvas.lines[offset].colour, first);
        QCOMPARE(canvas.lines[offset + count - 1].colour, last);
        // Evenly spaced in each component from the first colour to the last; nothing beyond.
        for (int i = 0; i < count; ++i) {
            const quint32 colour = canvas.lines[offset + i].colour;
            // component() is asked for the lower three bytes only, so this is what catches a stray
            // fourth one.
            QVERIFY(colour <= 0xffffff);
            for (int byte = 0; byte < 3; ++byte) {
                const int from = component(first, byte);
                const int to = component(last, byte);
                // The division is exact for these rows: red to yellow gives 250 * i / 25, steps of
                // 10, and green to cyan 240 * i / 8, steps of 30. A new row whose span does not
                // divide evenly would depend on rounding towards zero.
                QCOMPARE(component(colour, byte), from + (to - from) * i / (count - 1));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TstBanner)
#include "tst_banner.moc"
