#include "widgets/edge_anchors.h"

#include <cmath>

namespace tarvolin {

namespace {

// The same share of the same growth always gives the same pixels, so two controls that meet
// at an edge moved by one share still meet.
int share(double part, int growth)
{
    return int(std::floor(part * growth));
}

} // namespace

void EdgeAnchors::add(QWidget* control, Edges edges)
{
    m_anchors.append({ control, control->geometry(), edges });
}

void EdgeAnchors::apply(QSize growth) const
{
    for (const Anchor& a : m_anchors) {
        if (!a.control)
            continue;
        const Edges& e = a.edges;
        const int left = a.opening.left() + share(e.left, growth.width());
        const int top = a.opening.top() + share(e.top, growth.height());
        const int width = e.right == e.left
            ? a.control->width()
            : a.opening.width() + share(e.right, growth.width()) - share(e.left, growth.width());
        const int height = e.bottom == e.top
            ? a.control->height()
            : a.opening.height() + share(e.bottom, growth.height()) - share(e.top, growth.height());
        a.control->setGeometry(left, top, width, height);
    }
}

} // namespace tarvolin
