#include "app/screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace tarvolin {

ScreenMetrics ScreenMetrics::primary()
{
    ScreenMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInchX() > 0)
            metrics.twipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            metrics.twipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
    }
    return metrics;
}

int ScreenMetrics::pixelsX(int twips) const
{
    return static_cast<int>(std::lround(twips / twipsPerPixelX));
}

int ScreenMetrics::pixelsY(int twips) const
{
    return static_cast<int>(std::lround(twips / twipsPerPixelY));
}

QRect ScreenMetrics::rect(int left, int top, int width, int height) const
{
    const int x = pixelsX(left);
    const int y = pixelsY(top);
    return QRect(x, y, pixelsX(left + width) - x, pixelsY(top + height) - y);
}

QSize ScreenMetrics::size(int width, int height) const
{
    return QSize(pixelsX(width), pixelsY(height));
}

int versionMajor()
{
    return TARVOLIN_VERSION_MAJOR;
}
int versionMinor()
{
    return TARVOLIN_VERSION_MINOR;
}

namespace {

// The bitmaps, so the icon needs no SVG support at run time.
QList<QImage> decodeIconImages()
{
    QList<QImage> images;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QImage image(QStringLiteral(":/icons/tarvolin-%1.png").arg(size));
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    // Each bitmap becomes its pixmap in place, never held twice.
    for (QImage& image : decodeIconImages())
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    return icon;
}

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace tarvolin
