/*
 * Reads a window's rectangle and maximized state, and puts them back. For a maximized window the
 * rectangle is its normal one, so that leaving the maximized state returns to it.
 */
#include "launcher/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tarvolin {

WindowPlace placeOf(const QWidget& window)
{
    const bool maximized = window.isMaximized();
    return { maximized ? window.normalGeometry() : window.geometry(), maximized };
}

void putWindowAt(QWidget& window, const WindowPlace& place)
{
    QSize size = place.geometry.size().expandedTo(window.minimumSize());
    QScreen* screen = QGuiApplication::screenAt(place.geometry.center());
    if (screen) {
        window.setGeometry(QRect(place.geometry.topLeft(), size));
    } else {
        // expandedTo comes last, so the minimum size wins even where the screen is smaller.
        if (QScreen* primary = QGuiApplication::primaryScreen())
            size = size.boundedTo(primary->availableGeometry().size())
                       .expandedTo(window.minimumSize());
        window.resize(size);
    }
    if (place.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

} // namespace tarvolin
