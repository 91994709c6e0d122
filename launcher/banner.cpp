#include "launcher/banner.h"

#include "widgets/fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <cmath>

namespace tarvolin {

namespace {

// Whole pixels become twips as a 16-bit product, the width of the form's integer state; for
// any real screen (up to a few hundred twips per pixel) the products stay in range.
double twips(int pixels, qint16 twipsPerPixel)
{
    const int product = pixels * twipsPerPixel;
    Q_ASSERT(product >= -32768 && product <= 32767);
    return static_cast<double>(static_cast<qint16>(product));
}

// Two of the ramps scale by a power of 256 in floating point; the products are exact, so the
// conversion back to 32 bits loses nothing.
qint32 toLong(double value)
{
    return static_cast<qint32>(std::lround(value));
}

struct Ramp {
    qint32 limit;
    qint32 step;
    int dy;
    qint32 (*colour)(qint32 k);
};

const Ramp ramps[] = {
    { 255, 10, +1, [](qint32 k) -> qint32 { return 255 + 256 * k; } },
    { 255, 10, +1, [](qint32 k) -> qint32 { return 131071 - k; } },
    { 255, 30, -1, [](qint32 k) { return toLong(130816 + k * std::pow(256.0, 2)); } },
    { 255, 30, -1, [](qint32 k) -> qint32 { return 16776960 - 256 * k; } },
    // Its limit of 128 ends the short arm at k = 120, in dark blue rather than near black.
    { 128, 30, -1, [](qint32 k) { return toLong(16711680 - k * std::pow(256.0, 2)); } },
};

struct Stroke {
    int x, y, dx, dy;
};

const Stroke strokes[] = {
    { 84, 10, 0, 47 },
    { 88, 10, 27, 0 },
    { 88, 57, 27, 0 },
    { 70, 35, 38, 0 },
};

// Colours are 24-bit values with red in the low byte and blue in the high byte.
QColor toQColor(quint32 colour)
{
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

// Arial itself where it is installed, else the first installed face made to its measures, in
// the order the system's font configuration prefers them: asking the font configuration for a
// stand-in sorts every installed face, at every start.
QString arialFace()
{
    static const QStringList faces { QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arimo"), QStringLiteral("Albany AMT"), QStringLiteral("Albany"),
        QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"),
        QStringLiteral("TeX Gyre Heros"), QStringLiteral("Helvetica") };
    for (const QString& face : faces) {
        if (isInstalledFamily(face))
            return face;
    }
    return faces.first();
}

// Draws in device-independent pixels: a position of twips is at twips / twipsPerPixel.
void paintBanner(QPainter& painter, qint16 TwipsX, qint16 TwipsY, double twipsPerPixelX,
    double twipsPerPixelY, QColor foreground)
{
    const auto toPixels = [&](QPointF twips) {
        return QPointF(twips.x() / twipsPerPixelX, twips.y() / twipsPerPixelY);
    };
    // Aliased lines keep every short segment of a ramp in its own pure colour, as the classic
    // desktop drawing did; the text keeps its smoothing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Two pixels wide whatever the coordinate scale; round caps close the corners where one ramp
    // turns into the next, as a wide pen of the classic desktop drawing did.
    const auto line = [&](QPointF fromTwips, QPointF toTwips, quint32 colour) {
        painter.setPen(QPen(toQColor(colour), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(toPixels(fromTwips), toPixels(toTwips));
    };

    // The horizontal step is fractional, so it cannot be a 16-bit product like the others.
    const double stepX = -0.75 * TwipsX;
    for (const int startX : { 80, 74 }) {
        QPointF position(twips(startX, TwipsX), twips(5, TwipsY));
        for (const Ramp& ramp : ramps) {
            for (qint32 k = 0; k <= ramp.limit; k += ramp.step) {
                const QPointF end = position + QPointF(stepX, twips(ramp.dy, TwipsY));
                line(position, end, static_cast<quint32>(ramp.colour(k)));
                position = end;
            }
        }
    }

    for (const Stroke& stroke : strokes) {
        const QPointF start(twips(stroke.x, TwipsX), twips(stroke.y, TwipsY));
        line(start, start + QPointF(twips(stroke.dx, TwipsX), twips(stroke.dy, TwipsY)), 0);
    }

    QFont font(arialFace());
    font.setItalic(true);
    // 30 points, at 20 twips a point: going through the screen's twips per pixel rather than the
    // device's dots per inch keeps the text in proportion with the lines on any surface.
    font.setPixelSize(qMax(1, qRound(30 * 20.0 / twipsPerPixelY)));
    painter.setFont(font);
    painter.setPen(foreground);
    // The top of the text line, not its baseline, stands at the position.
    const QPointF top = toPixels(QPointF(twips(140, TwipsX), twips(12, TwipsY)));
    painter.drawText(top + QPointF(0, QFontMetricsF(font, painter.device()).ascent()),
        QCoreApplication::translate("Banner", "- Tarvolin"));
}

} // namespace

QImage renderBanner(QSize size, qint16 TwipsX, qint16 TwipsY, double twipsPerPixelX,
    double twipsPerPixelY, qreal devicePixelRatio, QColor background, QColor foreground)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    QPainter painter(&image);
    paintBanner(painter, TwipsX, TwipsY, twipsPerPixelX, twipsPerPixelY, foreground);
    painter.end();
    return image;
}

} // namespace tarvolin
