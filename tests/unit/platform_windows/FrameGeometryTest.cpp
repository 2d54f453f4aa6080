// Resize edges under the pointer, resizing with a minimum size, and keeping a dragged frame reachable.
#include "platform/windows/FrameGeometry.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(FrameGeometry, EdgesUnderThePointer) {
    const QSize frame(400, 300);
    struct Case {
        QPoint pos;
        Qt::Edges edges;
    };
    const Case cases[] = {
        {{200, 150}, {}},
        {{0, 150}, Qt::LeftEdge},
        {{399, 150}, Qt::RightEdge},
        {{200, 0}, Qt::TopEdge},
        {{200, 299}, Qt::BottomEdge},
        {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
        // The corner zone reaches along the edge, not just the border square.
        {{15, 299}, Qt::LeftEdge | Qt::BottomEdge},
        {{399, 15}, Qt::RightEdge | Qt::TopEdge},
        {{-1, 150}, {}},
        {{400, 150}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameGeometry::edgesAt(frame, c.pos, 5), c.edges) << c.pos.x() << "," << c.pos.y();
}

TEST(FrameGeometry, ATinyFrameNeverGrabsOppositeEdgesTogether) {
    for (int x = 0; x < 6; ++x) {
        const Qt::Edges edges = FrameGeometry::edgesAt(QSize(6, 6), QPoint(x, 3), 5);
        EXPECT_FALSE((edges & Qt::LeftEdge) && (edges & Qt::RightEdge)) << x;
        EXPECT_FALSE((edges & Qt::TopEdge) && (edges & Qt::BottomEdge)) << x;
    }
    EXPECT_EQ(FrameGeometry::edgesAt(QSize(0, 0), QPoint(0, 0), 5), Qt::Edges());
}

TEST(FrameGeometry, ResizingStopsAtTheMinimumWithoutMovingTheOppositeEdge) {
    const QRect start(100, 100, 400, 300);
    const QSize minimum(160, 110);
    struct Case {
        Qt::Edges edges;
        QPoint delta;
        QRect expected;
    };
    const Case cases[] = {
        {Qt::RightEdge | Qt::BottomEdge, {50, 20}, QRect(100, 100, 450, 320)},
        {Qt::LeftEdge | Qt::TopEdge, {-30, -40}, QRect(70, 60, 430, 340)},
        {Qt::LeftEdge, {1000, 0}, QRect(340, 100, 160, 300)},
        {Qt::TopEdge, {0, 1000}, QRect(100, 290, 400, 110)},
        {Qt::RightEdge, {-1000, 0}, QRect(100, 100, 160, 300)},
        {Qt::BottomEdge, {0, -1000}, QRect(100, 100, 400, 110)},
        {{}, {50, 50}, start},
    };
    for (const Case &c : cases) EXPECT_EQ(FrameGeometry::resized(start, c.edges, c.delta, minimum), c.expected);
}

TEST(FrameGeometry, ADraggedFrameKeepsAStripOfItsTitleBarOnTheArea) {
    const QRect area(0, 0, 1024, 768);
    struct Case {
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(100, 100, 400, 300), QPoint(100, 100)},
        // Off to the left, right, top and bottom.
        {QRect(-1000, 100, 400, 300), QPoint(-336, 100)},
        {QRect(2000, 100, 400, 300), QPoint(960, 100)},
        {QRect(100, -50, 400, 300), QPoint(100, 0)},
        {QRect(100, 5000, 400, 300), QPoint(100, 736)},
        // Larger than the area: the title bar still stays on it.
        {QRect(-3000, -3000, 5000, 4000), QPoint(-3000, 0)},
        // Narrower than the grip: the whole width must stay on the area.
        {QRect(-100, 10, 40, 40), QPoint(0, 10)},
    };
    for (const Case &c : cases) EXPECT_EQ(FrameGeometry::reachableOrigin(c.frame, 32, area), c.expected);
}

TEST(FrameGeometry, TinyOrMissingAreasLeaveNoWayToCrash) {
    EXPECT_EQ(FrameGeometry::reachableOrigin(QRect(50, 60, 400, 300), 32, QRect()), QPoint(50, 60));
    // An area smaller than the title bar and the grip.
    EXPECT_EQ(FrameGeometry::reachableOrigin(QRect(50, 60, 400, 300), 32, QRect(0, 0, 10, 10)), QPoint(0, 0));
    EXPECT_EQ(FrameGeometry::reachableOrigin(QRect(50, 60, 0, 0), 0, QRect(0, 0, 1, 1)), QPoint(1, 0));
}

} // namespace

TEST(FrameGeometry, InitialFramePlacement) {
    // Screen coordinates, y down: the area's top-left is its first corner.
    const QRect area(0, 0, 1440, 875);
    const QRect panelArea(40, 30, 1000, 700); // a work area left over by docks and panels
    const QSize size(660, 460);
    struct Case {
        const char *name;
        QSize size;
        QRect available;
        std::optional<QRect> reference;
        QRect expected;
    };
    const Case cases[] = {
        {"first window", size, area, std::nullopt, QRect(64, 48, 660, 460)},
        {"first window in a work area", size, panelArea, std::nullopt, QRect(104, 78, 660, 460)},
        {"follows its reference", size, area, QRect(64, 48, 660, 460), QRect(88, 72, 660, 460)},
        {"pulled back from the right edge", size, area, QRect(900, 100, 660, 460), QRect(780, 124, 660, 460)},
        {"pulled back from the bottom edge", size, area, QRect(100, 600, 660, 460), QRect(124, 415, 660, 460)},
        {"reference off the top-left", size, panelArea, QRect(-500, -300, 660, 460), QRect(40, 30, 660, 460)},
        {"larger than the area", QSize(3000, 2000), panelArea, std::nullopt, panelArea},
        {"larger than the area with a reference", QSize(3000, 2000), panelArea, QRect(200, 200, 660, 460), panelArea},
        {"wider only", QSize(2000, 300), area, std::nullopt, QRect(0, 48, 1440, 300)},
        {"tiny area", size, QRect(10, 20, 50, 40), std::nullopt, QRect(10, 20, 50, 40)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameGeometry::initialFrame(c.size, c.available, c.reference, QPoint(7, 9)), c.expected) << c.name;
}

TEST(FrameGeometry, WithoutAUsableAreaTheFrameKeepsItsOriginAndTakesItsSize) {
    for (const QRect &available : {QRect(), QRect(0, 0, 0, 800), QRect(0, 0, 800, -5)})
        EXPECT_EQ(FrameGeometry::initialFrame(QSize(660, 460), available, QRect(1, 1, 10, 10), QPoint(7, 9)),
                  QRect(7, 9, 660, 460));
}

TEST(FrameGeometry, ACascadedFrameIsOffsetAndPulledBackInsideTheArea) {
    const QRect area(0, 30, 1000, 700);
    struct Case {
        QRect reference;
        QSize size;
        QRect expected;
    };
    const Case cases[] = {
        {{100, 100, 400, 300}, {400, 300}, {124, 124, 400, 300}},
        // Near the right and bottom edges the frame is pulled back inside.
        {{700, 500, 400, 300}, {400, 300}, {600, 430, 400, 300}},
        // A reference above or left of the area starts at its corner.
        {{-300, -100, 400, 300}, {400, 300}, {0, 30, 400, 300}},
        // Larger than the area: shrunk to it, top-left corner pinned to the area's.
        {{100, 100, 400, 300}, {1500, 900}, {0, 30, 1000, 700}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameGeometry::cascaded(c.reference, c.size, area), c.expected)
            << c.reference.x() << "," << c.reference.y();
    // Without a usable area the frame is only offset.
    EXPECT_EQ(FrameGeometry::cascaded(QRect(10, 10, 50, 50), QSize(50, 50), QRect()), QRect(34, 34, 50, 50));
}
