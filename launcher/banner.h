#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace tarvolin {

// The launcher's banner: two rainbow check marks, a four-stroke glyph and "- Tarvolin", rendered
// once into an image of size device-independent pixels (size * devicePixelRatio device pixels),
// filled with background first, for the window to keep and blit on every repaint so that the
// banner code never runs again; a transparent background lets the window's own show through.
// Every position is laid out in pixels and scaled by TwipsX and TwipsY, the screen's twips per
// pixel rounded to whole numbers, and drawn at twipsPerPixelX and twipsPerPixelY, the real ones:
// a screen whose rounded value differs from the real one shows the banner slightly larger or
// smaller, as intended.
QImage renderBanner(QSize size, qint16 TwipsX, qint16 TwipsY, double twipsPerPixelX,
    double twipsPerPixelY, qreal devicePixelRatio, QColor background,
    QColor foreground = Qt::black);

} // namespace tarvolin
