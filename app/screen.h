#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

namespace tarvolin {

// Window layouts are given in twips (1/1440 inch); this turns them into the toolkit's
// device-independent pixels. It is the one place where that conversion happens.
struct ScreenMetrics {
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;

    // 1440 divided by the primary screen's logical dots per inch.
    static ScreenMetrics primary();

    int pixelsX(int twips) const;
    int pixelsY(int twips) const;
    // Rounds both corners, so that controls laid side by side in twips stay side by side.
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const;
};

int versionMajor();
int versionMinor();
// The program's own folder, in native separators.
QString programFolder();
// The icon both windows carry.
QIcon programIcon();

} // namespace tarvolin
