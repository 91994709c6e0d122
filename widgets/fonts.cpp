/*
 * Finds a font in which a group of texts fits by measuring them all at each candidate size, and
 * looks up installed families by name.
 */
#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

namespace tarvolin {

namespace {

bool fits(const QFont& font, const QList<FitText>& texts, const QPaintDevice* device)
{
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // A label is as high as its font's line in whole pixels.
    const int lineHeight = (device ? QFontMetrics(font, device) : QFontMetrics(font)).height();
    for (const FitText& t : texts) {
        // A label asks for whole pixels, so a fraction over is a pixel cut off.
        if (std::ceil(metrics.horizontalAdvance(t.text)) > t.width || lineHeight > t.height)
            return false;
    }
    return true;
}

} // namespace

QFont fittingFont(const QFont& preferred, const QList<FitText>& texts, const QPaintDevice* device,
    double minimumPoints, FontFit fit)
{
    if (fits(preferred, texts, device))
        return preferred;

    QFont narrow = preferred;
    if (fit == FontFit::NarrowerThenSmaller)
        narrow.setStretch(QFont::SemiCondensed);
    // A font sized in pixels has a point size of -1, so only the minimum is tried for it.
    const double start = preferred.pointSizeF() > 0 ? preferred.pointSizeF() : minimumPoints;
    // From 8 points down to 7 this tries 8, 7.75, 7.5, 7.25 and 7; the small tolerance keeps
    // rounding from skipping the last.
    for (double points = start; points >= minimumPoints - 1e-9; points -= 0.25) {
        narrow.setPointSizeF(points);
        if (fits(narrow, texts, device))
            return narrow;
    }
    return narrow;
}

bool isInstalledFamily(const QString& family)
{
    // The bracket keeps a longer name from matching: "Sans" finds "Sans [foundry]" but not "Sans
    // Mono".
    const QString withFoundry = family + QStringLiteral(" [");
    for (const QString& installed : QFontDatabase::families()) {
        if (installed.compare(family, Qt::CaseInsensitive) == 0
            || installed.startsWith(withFoundry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace tarvolin
