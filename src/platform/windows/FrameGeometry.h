// Geometry of moving and resizing a frame by hand: edges under the pointer, resizing, staying reachable.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace FrameGeometry {

// The edges a press at pos (frame coordinates) grabs; corners are `border` × 4 long so they are
// easy to hit. No edges outside the frame or inside the border.
Qt::Edges edgesAt(const QSize &frameSize, const QPoint &pos, int border);

// The start rectangle with the grabbed edges moved by delta; an edge stops where the frame would
// become smaller than minimum, the opposite edge never moves.
QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum);

// The origin closest to frame's that keeps a strip of the title bar (titleBarHeight high, at least
// `grip` wide or the frame's width) inside available, so the frame can always be dragged back.
// An empty available area leaves the origin alone.
QPoint reachableOrigin(const QRect &frame, int titleBarHeight, const QRect &available, int grip = 64);

// Where a new window first appears in available (the screen's work area): 64 right of and 48
// below the area's top-left, or 24/24 from reference (the window it follows), pulled back inside
// the area. A frame larger than the area is cut to it, its top-left edges winning. Without a
// usable area the frame keeps currentOrigin and takes frameSize.
QRect initialFrame(const QSize &frameSize, const QRect &available, const std::optional<QRect> &reference,
                   const QPoint &currentOrigin);
// Where a window of the given size goes when it opens from the reference frame: 24 right of and
// 24 below the reference's top-left, pulled back inside available with the left and top edges
// winning, and no larger than available. An empty available area only offsets the frame.
QRect cascaded(const QRect &reference, const QSize &size, const QRect &available);

} // namespace FrameGeometry
