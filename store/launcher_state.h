#pragma once

#include "store/config.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvolin {

// Where a window stood and how large it was when the user last left it: its place and size
// unmaximized, and whether it was maximized.
struct WindowPlace {
    QRect geometry;
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

// What the launcher keeps of itself between runs, beside the configurations and never mixed
// with them: the configuration started last (found again by its name and command line) and
// where its two windows stood.
struct LauncherState {
    std::optional<Config> lastStarted;
    std::optional<WindowPlace> launcher;
    std::optional<WindowPlace> editor;
    bool operator==(const LauncherState&) const = default;
};

// Where the launcher's state is kept: a section [launcher] of the settings file on Unix, the
// key ...\Tarvolin\launcher on Windows. It is a convenience, so neither call reports a failure:
// a state that cannot be read is none, one that cannot be written is lost, and no configuration
// ever depends on it.
class LauncherStateStore {
public:
    virtual ~LauncherStateStore() = default;
    virtual LauncherState load() = 0;
    virtual void save(const LauncherState& state) = 0;
};

// A window's place as one text value, "X Y WIDTH HEIGHT" and " maximized" where it was, so that
// no store reads it as a list or a type of its own; nothing for a text that is no such place.
inline QString placeText(const WindowPlace& place)
{
    const QRect& g = place.geometry;
    return QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
        + (place.maximized ? QStringLiteral(" maximized") : QString());
}
inline std::optional<WindowPlace> placeFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4 && !(parts.size() == 5 && parts.at(4) == QLatin1String("maximized")))
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || (i >= 2 && values[i] <= 0))
            return std::nullopt;
    }
    return WindowPlace { QRect(values[0], values[1], values[2], values[3]), parts.size() == 5 };
}

} // namespace tarvolin
