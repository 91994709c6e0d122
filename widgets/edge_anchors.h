#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace tarvolin {

// How much of a window's growth one edge of a control follows: 0 keeps the edge where the
// layout put it, 1 moves it with the window's far edge, ½ halfway, so that two controls that
// share the room below them can each take half.
struct Edges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

inline constexpr Edges kStays {};
inline constexpr Edges kFollowsRight { 1, 0, 1, 0 };
inline constexpr Edges kFollowsBottom { 0, 1, 0, 1 };
inline constexpr Edges kFollowsBottomRight { 1, 1, 1, 1 };
inline constexpr Edges kGrowsRight { 0, 0, 1, 0 };

// The controls of a window laid out in twips at its opening size, and where each stands once
// the window is larger. Every place is worked out from the opening one, never from the last
// resize, so that no rounding adds up and the opening size gives back the opening layout
// exactly. A control whose width (or height) follows no growth keeps the size it has, so a
// label that sizes itself to its caption may still do so.
class EdgeAnchors {
public:
    // Call once the window and the control stand at their opening size and place.
    void add(QWidget* control, Edges edges);
    // growth: how much larger than its opening size the window is now.
    void apply(QSize growth) const;

private:
    struct Anchor {
        QPointer<QWidget> control;
        QRect opening;
        Edges edges;
    };
    QList<Anchor> m_anchors;
};

} // namespace tarvolin
