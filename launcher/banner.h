#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QPainter;

namespace tarvolin {

// The few drawing operations the banner needs from a window that keeps its drawing. Positions
// are twips in the window's client area; colours are 24-bit values with red in the low byte and
// blue in the high byte. Kept abstract so that a test can record the calls.
class BannerCanvas {
public:
    virtual ~BannerCanvas();

    // Pen width in pixels, whatever the coordinate scale.
    virtual void setDrawWidth(int pixels) = 0;
    virtual void line(QPointF fromTwips, QPointF toTwips, quint32 colour) = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontItalic(bool italic) = 0;
    virtual void setFontSize(double points) = 0;
    // The top of the text line, not its baseline, is at atTwips.
    virtual void print(QPointF atTwips, const QString& text) = 0;
};

// Paints the two rainbow check marks, the four-stroke glyph and "- Tarvolin" through canvas.
// TwipsX and TwipsY are the screen's twips per pixel, already rounded to whole numbers: every
// position of the banner is laid out in pixels and scaled by them.
void paintBanner(BannerCanvas& canvas, qint16 TwipsX, qint16 TwipsY);

// Draws onto a painter whose device is the window's persistent surface, in device-independent
// pixels. It converts twips with the screen's real twips per pixel, so a screen whose rounded
// value differs from the real one shows the banner slightly larger or smaller, as intended.
class QPainterBannerCanvas final : public BannerCanvas {
public:
    QPainterBannerCanvas(QPainter& painter, double twipsPerPixelX, double twipsPerPixelY,
        QColor foreground = Qt::black);
    ~QPainterBannerCanvas() override;

    QPainterBannerCanvas(const QPainterBannerCanvas&) = delete;
    QPainterBannerCanvas& operator=(const QPainterBannerCanvas&) = delete;

    void setDrawWidth(int pixels) override;
    void line(QPointF fromTwips, QPointF toTwips, quint32 colour) override;
    void setFontName(const QString& name) override;
    void setFontItalic(bool italic) override;
    void setFontSize(double points) override;
    void print(QPointF atTwips, const QString& text) override;

private:
    QPointF toPixels(QPointF twips) const;

    QPainter& m_painter;
    double m_twipsPerPixelX;
    double m_twipsPerPixelY;
    QColor m_foreground;
    int m_drawWidth = 1;
    QFont m_font;
};

// Renders the banner once into an image of size device-independent pixels (size *
// devicePixelRatio device pixels), filled with background first, for the window to keep and
// blit on every repaint so that the banner code never runs again; a transparent background lets
// the window's own show through. TwipsX and TwipsY are the rounded values, twipsPerPixelX and
// twipsPerPixelY the screen's real ones.
QImage renderBanner(QSize size, qint16 TwipsX, qint16 TwipsY, double twipsPerPixelX,
    double twipsPerPixelY, qreal devicePixelRatio, QColor background,
    QColor foreground = Qt::black);

} // namespace tarvolin
