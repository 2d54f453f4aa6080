// FrameGeometry: plain arithmetic, kept apart from the widgets so it can be tested with any numbers.
#include "platform/windows/FrameGeometry.h"

#include <algorithm>

namespace FrameGeometry {

// Pure arithmetic on rectangles, with no state between calls. During a hand resize, edgesAt turns
// the press position into a set of edges, and resized applies that set to the rectangle the drag
// began with. The other functions place a frame in an available area: reachableOrigin limits a
// move, while initialFrame and cascaded choose where a window opens.
Qt::Edges edgesAt(const QSize &frameSize, const QPoint &pos, int border) {
    const QRect frame(QPoint(0, 0), frameSize);
    if (border <= 0 || !frame.contains(pos)) return {};
    const int corner = border * 4;
    Qt::Edges edges;
    // With border 6 and width 200, x from 0 to 5 is near the left and 194 to 199 near the right.
    const bool nearLeft = pos.x() < border, nearRight = pos.x() >= frame.width() - border;
    const bool nearTop = pos.y() < border, nearBottom = pos.y() >= frame.height() - border;
    if (!nearLeft && !nearRight && !nearTop && !nearBottom) return {};
    // Along the top or bottom border the side edge joins in up to the corner length. With border 6
    // a press at (20, 2) gives left and top, one at (100, 2) in a wide frame only top.
    if (nearLeft || ((nearTop || nearBottom) && pos.x() < corner)) edges |= Qt::LeftEdge;
    if (nearRight || ((nearTop || nearBottom) && pos.x() >= frame.width() - corner)) edges |= Qt::RightEdge;
    if (nearTop || ((nearLeft || nearRight) && pos.y() < corner)) edges |= Qt::TopEdge;
    if (nearBottom || ((nearLeft || nearRight) && pos.y() >= frame.height() - corner)) edges |= Qt::BottomEdge;
    // A frame narrower than two corners would otherwise grab both opposite edges at once.
    if ((edges & Qt::LeftEdge) && (edges & Qt::RightEdge))
        edges &= nearLeft ? ~Qt::Edges(Qt::RightEdge) : ~Qt::Edges(Qt::LeftEdge);
    // In a frame 40 high with border 6, a press on the left border at y 20 is within 24 of both
    // ends; it is not near the top, so the bottom edge stays.
    if ((edges & Qt::TopEdge) && (edges & Qt::BottomEdge))
        edges &= nearTop ? ~Qt::Edges(Qt::BottomEdge) : ~Qt::Edges(Qt::TopEdge);
    return edges;
}

// Since delta is added to start, it must be the whole movement since start was taken, not the step
// since the last call.
QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum) {
    const int minWidth = std::max(1, minimum.width()), minHeight = std::max(1, minimum.height());
    int left = start.left(), top = start.top();
    // These are one past the last pixel, unlike QRect::right() and bottom(), so differences are
    // plain widths and heights.
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    // With left 100, right 400, minimum width 200 and a delta of 150, left stops at 200 instead of
    // reaching 250.
    if (edges & Qt::LeftEdge) left = std::min(left + delta.x(), right - minWidth);
    if (edges & Qt::RightEdge) right = std::max(right + delta.x(), left + minWidth);
    if (edges & Qt::TopEdge) top = std::min(top + delta.y(), bottom - minHeight);
    if (edges & Qt::BottomEdge) bottom = std::max(bottom + delta.y(), top + minHeight);
    return QRect(left, top, right - left, bottom - top);
}

QPoint reachableOrigin(const QRect &frame, int titleBarHeight, const QRect &available, int grip) {
    if (available.isEmpty()) return frame.topLeft();
    const int width = std::max(0, frame.width());
    const int keep = std::max(0, std::min({grip, width, available.width()}));
    const int strip = std::clamp(titleBarHeight, 1, available.height());
    // Since keep exceeds neither width, the lower bound cannot pass the upper one, as std::clamp
    // requires. For an area from 0 to 1920, a frame 800 wide and grip 64, x may run from -736 to
    // 1856.
    const int x = std::clamp(frame.x(), available.left() - width + keep, available.right() + 1 - keep);
    const int y = std::clamp(frame.y(), available.top(), available.bottom() + 1 - strip);
    return QPoint(x, y);
}

QRect initialFrame(const QSize &frameSize, const QRect &available, const std::optional<QRect> &reference,
                   const QPoint &currentOrigin) {
    if (available.width() <= 0 || available.height() <= 0) return QRect(currentOrigin, frameSize);
    const int width = std::clamp(frameSize.width(), 1, available.width());
    const int height = std::clamp(frameSize.height(), 1, available.height());
    // The furthest right and down the frame may start and still end inside the area.
    const int lastX = std::max(available.left(), available.left() + available.width() - width);
    const int lastY = std::max(available.top(), available.top() + available.height() - height);
    int x = available.left() + 64, y = available.top() + 48;
    if (reference) {
        x = std::max(reference->left() + 24, available.left());
        y = std::max(reference->top() + 24, available.top());
    }
    return QRect(std::min(x, lastX), std::min(y, lastY), width, height);
}

// The offset origin passed here matters only when the area is unusable; otherwise initialFrame
// adds the 24 to the reference itself.
QRect cascaded(const QRect &reference, const QSize &size, const QRect &available) {
    return initialFrame(size, available, reference, reference.topLeft() + QPoint(24, 24));
}

} // namespace FrameGeometry
