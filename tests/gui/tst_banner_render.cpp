/*
 * Renders the launcher's banner to an image and checks chosen pixels against the colours expected
 * there. The data functions list cases, render draws one, and sample reads it back at a position
 * in device-independent pixels, so one table of positions serves both pixel ratios. One test looks
 * at fixed points of the glyph, the other scans the area right of it for text. Rounded and real
 * twips per pixel are passed apart, as they differ on some screens.
 */
#include "launcher/banner.h"

#include <QApplication>
#include <QtMath>
#include <QtTest>

using namespace tarvolin;

namespace {

// The band above the launcher's controls at 15 twips per pixel: 7305 x 1080 twips.
const QSize bandSize(487, 72);
const QColor background(240, 240, 240);

QImage render(
    int twipsRounded, double twipsActual, qreal devicePixelRatio, QColor foreground = Qt::black)
{
    // The band keeps its size in twips, so finer pixels make it larger: at 8.57 twips the factor
    // is 1.75 and 487 x 72 becomes 852 x 126.
    return renderBanner(bandSize * (15.0 / twipsActual), twipsRounded, twipsRounded, twipsActual,
        twipsActual, devicePixelRatio, background, foreground);
}

// The colour at the centre of a device-independent pixel, whatever the image's pixel ratio.
QColor sample(const QImage& image, QPoint logical)
{
    const qreal ratio = image.devicePixelRatio();
    // The half pixel aims at the centre: x = 80 reads image column 80 at ratio 1 and column 161 at
    // ratio 2.
    return image.pixelColor(
        qFloor((logical.x() + 0.5) * ratio), qFloor((logical.y() + 0.5) * ratio));
}

} // namespace

class TstBannerRender : public QObject {
    Q_OBJECT

private slots:
    void pixelsShowTheDrawing_data();
    void pixelsShowTheDrawing();
    void textHangsBelowItsPositionRightOfTheGlyph_data();
    void textHangsBelowItsPositionRightOfTheGlyph();
};

void TstBannerRender::pixelsShowTheDrawing_data()
{
    QTest::addColumn<int>("twipsRounded");
    QTest::addColumn<double>("twipsActual");
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    for (const qreal ratio : { 1.0, 2.0 }) {
        const auto row = [ratio](const char* name) -> QTestData& {
            return QTest::addRow("%s, ratio %g", name, ratio);
        };
        row("first segment") << 15 << 15.0 << ratio << QPoint(80, 4) << QColor(255, 0, 0);
        row("vertical bar") << 15 << 15.0 << ratio << QPoint(84, 30) << QColor(Qt::black);
        row("end of the short arm") << 15 << 15.0 << ratio << QPoint(23, 33) << QColor(0, 0, 135);
        row("inside the glyph") << 15 << 15.0 << ratio << QPoint(100, 45) << background;
        row("left of the check marks") << 15 << 15.0 << ratio << QPoint(12, 34) << background;
        // Laid out with the rounded 9 but drawn with the real 8.57, the bar moves right.
        row("bar on a 168 dpi screen")
            << 9 << 1440.0 / 168 << ratio << QPoint(88, 30) << QColor(Qt::black);
        // Position 84 laid out at 9 twips is 756 twips, and 756 / 8.57 is 88.2; so 84, where the
        // bar stands at 15 twips, must be empty here.
        row("left of the bar on a 168 dpi screen")
            << 9 << 1440.0 / 168 << ratio << QPoint(84, 30) << background;
    }
}

void TstBannerRender::pixelsShowTheDrawing()
{
    QFETCH(int, twipsRounded);
    QFETCH(double, twipsActual);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);

    const QImage image = render(twipsRounded, twipsActual, devicePixelRatio);

    QCOMPARE(image.devicePixelRatio(), devicePixelRatio);
    // The size is rounded before the ratio is applied: 852.25 becomes 852 and then 1704, where
    // 852.25 x 2 rounded once would give 1705.
    QCOMPARE(image.size(), bandSize * (15.0 / twipsActual) * devicePixelRatio);
    QCOMPARE(sample(image, at), expected);
}

void TstBannerRender::textHangsBelowItsPositionRightOfTheGlyph_data()
{
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<QColor>("foreground");

    QTest::newRow("black") << 1.0 << QColor(Qt::black);
    QTest::newRow("black, ratio 2") << 2.0 << QColor(Qt::black);
    QTest::newRow("dark blue") << 1.0 << QColor(0, 0, 128);
}

void TstBannerRender::textHangsBelowItsPositionRightOfTheGlyph()
{
    QFETCH(qreal, devicePixelRatio);
    QFETCH(QColor, foreground);

    const QImage image = render(15, 15.0, devicePixelRatio, foreground);

    // The text begins at (140, 12): its line hangs below that point, and the gap after the glyph,
    // which ends at x = 115, stays empty.
    bool inkFound = false;
    for (int y = 0; y < bandSize.height(); ++y) {
        for (int x = 118; x < bandSize.width(); ++x) {
            const QColor colour = sample(image, QPoint(x, y));
            if (y < 12 || x < 140)
                QVERIFY2(
                    colour == background, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            else if (colour == foreground)
                inkFound = true;
        }
    }
    // One pixel of the exact foreground is enough; the blended pixels at the edges of letters
    // match neither colour and are passed over.
    QVERIFY(inkFound);
}

QTEST_MAIN(TstBannerRender)
#include "tst_banner_render.moc"
