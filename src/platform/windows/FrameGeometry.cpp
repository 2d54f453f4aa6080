// FrameGeometry: plain arithmetic, kept apart from the widgets so it can be tested with any numbers.
#include "platform/windows/FrameGeometry.h"

#include <algorithm>

namespace FrameGeometry {

Qt::Edges edgesAt(const QSize &frameSize, const QPoint &pos, int border) {
    const QRect frame(QPoint(0, 0), frameSize);
    if (border <= 0 || !frame.contains(pos)) return {};
    const int corner = border * 4;
    Qt::Edges edges;
    const bool nearLeft = pos.x() < border, nearRight = pos.x() >= frame.width() - border;
    const bool nearTop = pos.y() < border, nearBottom = pos.y() >= frame.height() - border;
    if (!nearLeft && !nearRight && !nearTop && !nearBottom) return {};
    if (nearLeft || ((nearTop || nearBottom) && pos.x() < corner)) edges |= Qt::LeftEdge;
    if (nearRight || ((nearTop || nearBottom) && pos.x() >= frame.width() - corner)) edges |= Qt::RightEdge;
    if (nearTop || ((nearLeft || nearRight) && pos.y() < corner)) edges |= Qt::TopEdge;
    if (nearBottom || ((nearLeft || nearRight) && pos.y() >= frame.height() - corner)) edges |= Qt::BottomEdge;
    // A frame narrower than two corners would otherwise grab both opposite edges at once.
    if ((edges & Qt::LeftEdge) && (edges & Qt::RightEdge)) edges &= nearLeft ? ~Qt::Edges(Qt::RightEdge) : ~Qt::Edges(Qt::LeftEdge);
    if ((edges & Qt::TopEdge) && (edges & Qt::BottomEdge)) edges &= nearTop ? ~Qt::Edges(Qt::BottomEdge) : ~Qt::Edges(Qt::TopEdge);
    return edges;
}

QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum) {
    const int minWidth = std::max(1, minimum.width()), minHeight = std::max(1, minimum.height());
    int left = start.left(), top = start.top();
    int right = start.left() + start.width(), bottom = start.top() + start.height();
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
    const int x = std::clamp(frame.x(), available.left() - width + keep, available.right() + 1 - keep);
    const int y = std::clamp(frame.y(), available.top(), available.bottom() + 1 - strip);
    return QPoint(x, y);
}

QRect cascaded(const QRect &reference, const QSize &size, const QRect &available) {
    constexpr int offset = 24;
    if (available.isEmpty()) return QRect(reference.topLeft() + QPoint(offset, offset), size);
    const int width = std::min(size.width(), available.width());
    const int height = std::min(size.height(), available.height());
    const int rightmost = std::max(available.left(), available.right() + 1 - width);
    const int lowest = std::max(available.top(), available.bottom() + 1 - height);
    const int x = std::min(rightmost, std::max(reference.left() + offset, available.left()));
    const int y = std::min(lowest, std::max(reference.top() + offset, available.top()));
    return QRect(x, y, width, height);
}

} // namespace FrameGeometry
