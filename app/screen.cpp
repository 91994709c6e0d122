/*
 * Converts twip layouts to pixels at the primary screen's resolution, and supplies the version
 * numbers, program folder and icon. A ScreenMetrics keeps the scale it was built with, so a later
 * change of resolution does not reach it.
 */
#include "app/screen.h"

#include "app/icon_bitmaps.h"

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
    // With no screen, or a resolution not above zero, the default of 15 twips per pixel stays,
    // which is 96 dots per inch; 120 would give 12.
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
    // At 15 twips per pixel, left 100 and width 100 give x 7 and right edge 13, so width 6; a
    // neighbour at 200 starts at 13.
    return QRect(x, y, pixelsX(left + width) - x, pixelsY(top + height) - y);
}

QSize ScreenMetrics::size(int width, int height) const
{
    // Rounds the lengths themselves, so 100 twips give 7 here.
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

QIcon programIcon()
{
    QIcon icon;
    for (const IconBitmap& bitmap : iconBitmaps) {
        // The image reads the pixels where they are, and the pixmap keeps them in the format
        // it would have converted them to, so the icon holds no copy of them.
        const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels), bitmap.size, bitmap.size,
            bitmap.size * qsizetype(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace tarvolin
