// The banner as it is drawn: the two rainbow passes segment by segment in their colours where the
// layout puts them, the glyph's strokes, the pen's width and the text's place, size and slant,
// read from the rendered image on screens whose twips per pixel are and are not whole numbers.

#include "launcher/banner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QtTest>

namespace {

const QColor background(240, 240, 240);

// A screen's twips per pixel as the window rounds them (the layout) and as they are (the
// drawing): a position of n layout pixels is drawn at n * rounded / real pixels.
struct Screen {
    int roundedX, roundedY;
    double realX, realY;

    QPointF at(double x, double y) const
    {
        return QPointF(x * roundedX / realX, y * roundedY / realY);
    }
    // The band above the launcher's controls: 7305 x 1080 twips.
    QSize band() const { return QSize(qCeil(7305 / realX), qCeil(1080 / realY)); }
    // The text's size: 30 points, a point 20 twips.
    int textPixels() const { return qRound(30 * 20 / realY); }
};

QImage render(const Screen& s, qreal devicePixelRatio, QColor foreground = Qt::black)
{
    return tarvolin::renderBanner(s.band(), s.roundedX, s.roundedY, s.realX, s.realY,
        devicePixelRatio, background, foreground);
}

// The colour at the device pixel under logical, whatever the image's pixel ratio.
QColor sample(const QImage& image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(qFloor(logical.x() * ratio), qFloor(logical.y() * ratio));
}

// Whether colour is drawn on a device pixel within radius logical pixels of logical: which
// pixels a 2-pixel line covers depends on the rasteriser, its colour does not.
bool drawnNear(const QImage& image, QPointF logical, QColor colour, double radius = 1.0)
{
    const qreal ratio = image.devicePixelRatio();
    for (int y = qFloor((logical.y() - radius) * ratio);
         y <= qFloor((logical.y() + radius) * ratio); ++y)
        for (int x = qFloor((logical.x() - radius) * ratio);
             x <= qFloor((logical.x() + radius) * ratio); ++x)
            if (image.rect().contains(x, y) && image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// A ramp of one pass: its segments run 0.75 layout pixels left and one up or down each, in
// colours evenly spaced in each component from the first to the last.
struct Ramp {
    const char* name;
    int count;
    int dy;
    QColor first, last;

    QColor colour(int i) const
    {
        const auto step = [&](int from, int to) { return from + (to - from) * i / (count - 1); };
        return QColor(step(first.red(), last.red()), step(first.green(), last.green()),
            step(first.blue(), last.blue()));
    }
};

const Ramp ramps[] = {
    { "red to yellow", 26, +1, QColor(255, 0, 0), QColor(255, 250, 0) },
    // The blue component is 1 throughout this ramp, not 0.
    { "yellow to green", 26, +1, QColor(255, 255, 1), QColor(5, 255, 1) },
    { "green to cyan", 9, -1, QColor(0, 255, 1), QColor(0, 255, 241) },
    { "cyan to blue", 9, -1, QColor(0, 255, 255), QColor(0, 15, 255) },
    { "blue to dark blue", 5, -1, QColor(0, 0, 255), QColor(0, 0, 135) },
};

// The two passes start at these layout pixels, the second 6 pixels left of the first.
const QPointF passStarts[] = { { 80, 5 }, { 74, 5 } };

// The glyph: a bar down, two arms to its right, a stroke across.
const struct {
    QPointF from, to;
} strokes[] = {
    { { 84, 10 }, { 84, 57 } },
    { { 88, 10 }, { 115, 10 } },
    { { 88, 57 }, { 115, 57 } },
    { { 70, 35 }, { 108, 35 } },
};

// The screens every case is drawn on, at a device pixel ratio of 1 and of 2.
void addScreenRows()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<qreal>("devicePixelRatio");
    const struct {
        const char* name;
        Screen screen;
    } screens[] = {
        { "96 dpi", { 15, 15, 15.0, 15.0 } },
        { "120 dpi", { 12, 12, 12.0, 12.0 } },
        // 8.57 twips per pixel round to 9: the banner is laid out 5 % larger than its pixels.
        { "168 dpi", { 9, 9, 1440.0 / 168, 1440.0 / 168 } },
        // Each axis by its own twips: 14.4 rounds to 14 across, 12 stays 12 down.
        { "100 dpi across, 120 down", { 14, 12, 14.4, 12.0 } },
    };
    for (const auto& row : screens) {
        for (const qreal ratio : { 1.0, 2.0 })
            QTest::addRow("%s, ratio %g", row.name, ratio) << row.screen << ratio;
    }
}

} // namespace

Q_DECLARE_METATYPE(Screen)

class TstBanner : public QObject {
    Q_OBJECT

private slots:
    void imageIsTheBandAtThePixelRatio_data() { addScreenRows(); }
    void imageIsTheBandAtThePixelRatio();
    void everySegmentShowsItsColourOnItsPath_data() { addScreenRows(); }
    void everySegmentShowsItsColourOnItsPath();
    void glyphIsFourBlackStrokesTwoPixelsWide_data() { addScreenRows(); }
    void glyphIsFourBlackStrokesTwoPixelsWide();
    void textHangsBelowItsPlaceInItalicThirtyPoints_data() { addScreenRows(); }
    void textHangsBelowItsPlaceInItalicThirtyPoints();
};

void TstBanner::imageIsTheBandAtThePixelRatio()
{
    QFETCH(Screen, screen);
    QFETCH(qreal, devicePixelRatio);
    const QImage image = render(screen, devicePixelRatio);
    QCOMPARE(image.devicePixelRatio(), devicePixelRatio);
    QCOMPARE(image.size(), screen.band() * devicePixelRatio);
}

void TstBanner::everySegmentShowsItsColourOnItsPath()
{
    QFETCH(Screen, screen);
    QFETCH(qreal, devicePixelRatio);
    const QImage image = render(screen, devicePixelRatio);

    QList<QRgb> rampColours;
    for (int pass = 0; pass < 2; ++pass) {
        QPointF position = passStarts[pass];
        for (const Ramp& ramp : ramps) {
            for (int i = 0; i < ramp.count; ++i) {
                const QPointF end = position + QPointF(-0.75, ramp.dy);
                const QPointF middle
                    = screen.at((position.x() + end.x()) / 2, (position.y() + end.y()) / 2);
                // The one segment that the second pass crosses, below.
                const bool crossed = pass == 0 && &ramp == &ramps[2] && i == 4;
                QVERIFY2(crossed || drawnNear(image, middle, ramp.colour(i)),
                    qPrintable(QStringLiteral("pass %1, %2, segment %3")
                                   .arg(pass + 1)
                                   .arg(QLatin1String(ramp.name))
                                   .arg(i)));
                rampColours << ramp.colour(i).rgb();
                position = end;
            }
        }
    }
    // Where the second pass crosses the first, its yellow to green segment 21 is drawn over
    // the first pass's green to cyan segment 4.
    QVERIFY(drawnNear(image, screen.at(38.375, 52.5), ramps[1].colour(21)));

    // Nothing else left of the text: the background, the glyph's black and the ramps' colours,
    // and left of where the second pass ends (17.75 pixels, with the pen), the background alone.
    const qreal r = devicePixelRatio;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < qFloor(screen.at(118, 0).x() * r); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const bool known = colour == background || colour == QColor(Qt::black)
                || rampColours.contains(colour.rgb());
            QVERIFY2(known && (colour == background || x >= screen.at(16, 0).x() * r),
                qPrintable(QStringLiteral("%1 at %2,%3").arg(colour.name()).arg(x).arg(y)));
        }
    }
}

void TstBanner::glyphIsFourBlackStrokesTwoPixelsWide()
{
    QFETCH(Screen, screen);
    QFETCH(qreal, devicePixelRatio);
    const QImage image = render(screen, devicePixelRatio);
    const qreal r = devicePixelRatio;

    // Black along each stroke, its rounded ends aside.
    for (const auto& stroke : strokes) {
        const QPointF step
            = (stroke.to - stroke.from) / (stroke.to - stroke.from).manhattanLength();
        for (QPointF p = stroke.from + step; p != stroke.to; p += step)
            QVERIFY2(sample(image, screen.at(p.x(), p.y())) == QColor(Qt::black),
                qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    QCOMPARE(sample(image, screen.at(100, 45)), background); // inside the glyph
    QCOMPARE(sample(image, screen.at(120, 30)), background); // between the glyph and the text

    // Two pixels wide whatever the twips: across the bar, each arm and the stroke across.
    const auto blackAcross = [&](QPointF centre, bool horizontal) {
        int black = 0;
        for (int d = -qRound(4 * r); d <= qRound(4 * r); ++d) {
            const int x = qFloor(centre.x() * r) + (horizontal ? d : 0);
            const int y = qFloor(centre.y() * r) + (horizontal ? 0 : d);
            black += image.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        }
        return black;
    };
    QCOMPARE(blackAcross(screen.at(84, 30), true), qRound(2 * r));
    QCOMPARE(blackAcross(screen.at(100, 10), false), qRound(2 * r));
    QCOMPARE(blackAcross(screen.at(100, 57), false), qRound(2 * r));
    QCOMPARE(blackAcross(screen.at(76, 35), false), qRound(2 * r));
}

void TstBanner::textHangsBelowItsPlaceInItalicThirtyPoints()
{
    QFETCH(Screen, screen);
    QFETCH(qreal, devicePixelRatio);
    const QImage image = render(screen, devicePixelRatio);
    const qreal r = devicePixelRatio;

    // The ink right of the glyph, in device pixels.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = qFloor(screen.at(118, 0).x() * r); x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());

    // "- Tarvolin" in 30-point italic Arial (or the face that stands in for it), the top of its
    // line at (140, 12): its ink where the same text drawn there on its own puts it. Drawn, not
    // measured: a face without an italic of its own is slanted by the engine, whose measures
    // then do not follow the slant.
    QFont font(QStringLiteral("Arial"));
    font.setItalic(true);
    font.setPixelSize(screen.textPixels());
    const QFontMetricsF metrics(font);
    QImage alone(image.size(), QImage::Format_RGB32);
    alone.setDevicePixelRatio(r);
    alone.fill(background);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(
            screen.at(140, 12) + QPointF(0, metrics.ascent()), QStringLiteral("- Tarvolin"));
    }
    QRect drawn;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixelColor(x, y) != background)
                drawn |= QRect(x, y, 1, 1);
    const QRectF text(drawn.left() / r, drawn.top() / r, drawn.width() / r, drawn.height() / r);
    const auto near
        = [&](double device, double logical) { return qAbs(device - logical * r) <= 1.5 * r; };
    const QString where = QStringLiteral("ink %1,%2 to %3,%4; the text %5,%6 to %7,%8 in %9")
                              .arg(ink.left() / r)
                              .arg(ink.top() / r)
                              .arg((ink.right() + 1) / r)
                              .arg((ink.bottom() + 1) / r)
                              .arg(text.left())
                              .arg(text.top())
                              .arg(text.right())
                              .arg(text.bottom())
                              .arg(QFontInfo(font).family());
    QVERIFY2(near(ink.left(), text.left()) && near(ink.top(), text.top())
            && near(ink.right() + 1, text.right()) && near(ink.bottom() + 1, text.bottom()),
        qPrintable(where));

    // Italic: the T's stem, the first ink of a row below its bar (the dash is lower), leans
    // right as it rises.
    const auto firstInk = [&](int y) {
        int x = ink.left();
        while (x <= ink.right() && image.pixelColor(x, y) == background)
            ++x;
        return x;
    };
    const int upper = ink.top() + ink.height() * 3 / 10;
    const int lower = ink.bottom() - ink.height() / 20;
    QVERIFY2(firstInk(upper) - firstInk(lower) >= 0.1 * (lower - upper),
        qPrintable(
            QStringLiteral("the stem at %1 and at %2").arg(firstInk(upper)).arg(firstInk(lower))));
}

QTEST_MAIN(TstBanner)
#include "tst_banner.moc"
