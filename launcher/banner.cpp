#include "launcher/banner.h"

#include "widgets/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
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

QColor toQColor(quint32 colour)
{
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

} // namespace

BannerCanvas::~BannerCanvas() = default;

void paintBanner(BannerCanvas& canvas, qint16 TwipsX, qint16 TwipsY)
{
    canvas.setDrawWidth(2);

    // The horizontal step is fractional, so it cannot be a 16-bit product like the others.
    const double stepX = -0.75 * TwipsX;
    for (const int startX : { 80, 74 }) {
        QPointF position(twips(startX, TwipsX), twips(5, TwipsY));
        for (const Ramp& ramp : ramps) {
            for (qint32 k = 0; k <= ramp.limit; k += ramp.step) {
                const QPointF end = position + QPointF(stepX, twips(ramp.dy, TwipsY));
                canvas.line(position, end, static_cast<quint32>(ramp.colour(k)));
                position = end;
            }
        }
    }

    for (const Stroke& stroke : strokes) {
        const QPointF start(twips(stroke.x, TwipsX), twips(stroke.y, TwipsY));
        canvas.line(start, start + QPointF(twips(stroke.dx, TwipsX), twips(stroke.dy, TwipsY)), 0);
    }

    canvas.setFontName(QStringLiteral("Arial"));
    canvas.setFontItalic(true);
    canvas.setFontSize(30);
    canvas.print(QPointF(twips(140, TwipsX), twips(12, TwipsY)), QStringLiteral("- Tarvolin"));
}

QPainterBannerCanvas::QPainterBannerCanvas(
    QPainter& painter, double twipsPerPixelX, double twipsPerPixelY, QColor foreground)
    : m_painter(painter)
    , m_twipsPerPixelX(twipsPerPixelX)
    , m_twipsPerPixelY(twipsPerPixelY)
    , m_foreground(foreground)
{
    m_painter.save();
    // Aliased lines keep every short segment of a ramp in its own pure colour, as the classic
    // desktop drawing did; the text keeps its smoothing.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterBannerCanvas::~QPainterBannerCanvas()
{
    m_painter.restore();
}

void QPainterBannerCanvas::setDrawWidth(int pixels)
{
    m_drawWidth = pixels;
}

void QPainterBannerCanvas::line(QPointF fromTwips, QPointF toTwips, quint32 colour)
{
    // Round caps close the corners where one ramp turns into the next, as a wide pen of the
    // classic desktop drawing did.
    m_painter.setPen(QPen(toQColor(colour), m_drawWidth, Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(toPixels(fromTwips), toPixels(toTwips));
}

namespace {

// The face itself where it is installed, else the first installed face made to its measures,
// in the order the system's font configuration prefers them: asking the font configuration
// for a stand-in sorts every installed face, at every start.
QString installedFace(const QString& family)
{
    static const QStringList arialStandIns { QStringLiteral("Liberation Sans"),
        QStringLiteral("Arimo"), QStringLiteral("Albany AMT"), QStringLiteral("Albany"),
        QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"),
        QStringLiteral("TeX Gyre Heros"), QStringLiteral("Helvetica") };
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0
        || isInstalledFamily(family))
        return family;
    for (const QString& standIn : arialStandIns) {
        if (isInstalledFamily(standIn))
            return standIn;
    }
    return family;
}

} // namespace

void QPainterBannerCanvas::setFontName(const QString& name)
{
    m_font.setFamily(installedFace(name));
}

void QPainterBannerCanvas::setFontItalic(bool italic)
{
    m_font.setItalic(italic);
}

void QPainterBannerCanvas::setFontSize(double points)
{
    // A point is 20 twips; going through the screen's twips per pixel rather than the device's
    // dots per inch keeps the text in proportion with the lines on any surface.
    m_font.setPixelSize(qMax(1, qRound(points * 20.0 / m_twipsPerPixelY)));
}

void QPainterBannerCanvas::print(QPointF atTwips, const QString& text)
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    m_painter.setFont(m_font);
    m_painter.setPen(m_foreground);
    m_painter.drawText(toPixels(atTwips) + QPointF(0, metrics.ascent()), text);
}

QPointF QPainterBannerCanvas::toPixels(QPointF twips) const
{
    return QPointF(twips.x() / m_twipsPerPixelX, twips.y() / m_twipsPerPixelY);
}

QImage renderBanner(QSize size, qint16 TwipsX, qint16 TwipsY, double twipsPerPixelX,
    double twipsPerPixelY, qreal devicePixelRatio, QColor background, QColor foreground)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    QPainter painter(&image);
    {
        QPainterBannerCanvas canvas(painter, twipsPerPixelX, twipsPerPixelY, foreground);
        paintBanner(canvas, TwipsX, TwipsY);
    }
    painter.end();
    return image;
}

} // namespace tarvolin
