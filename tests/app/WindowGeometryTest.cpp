/*
 * Tests the window's pure geometry: how DockMainRegions splits the window into title bar, toolbar,
 * queue column, divider, preview and grips, how ClampQueueWidth bounds the divider, how
 * SnapToWorkArea pulls edges onto a work area, how ResizedGeometry applies a grip's drag, and how
 * an AnchorRule keeps a child's margins as its parent grows.
 */
#include <gtest/gtest.h>

#include "app/AnchorLayout.h"
#include "app/WindowGeometry.h"

namespace tessaline {
namespace {

TEST(MainRegions, DesignLayout) {
    // The window is 590 by 417: the title's 25 and the toolbar's 40 leave 417 - 65 - 3 = 349 above
    // the 3-pixel bottom grip, and the preview gets 590 - 180 - 3 = 407.
    const MainRegions r = DockMainRegions(kDesignSize, kDesignQueueWidth);
    EXPECT_EQ(r.TitleBar, QRect(0, 0, 590, 25));
    EXPECT_EQ(r.Toolbar, QRect(0, 25, 590, 40));
    EXPECT_EQ(r.QueueColumn, QRect(0, 65, 177, 349));
    EXPECT_EQ(r.Divider, QRect(177, 65, 3, 349));
    EXPECT_EQ(r.PreviewArea, QRect(180, 65, 407, 349));
    EXPECT_EQ(r.RightGrip, QRect(587, 65, 3, 349));
    EXPECT_EQ(r.BottomGrip, QRect(0, 414, 590, 3));
}

TEST(MainRegions, TheDividerLeavesThirtyPixelsOnEachSide) {
    // The bounds come from the 590 width: the 3-pixel divider and the 3-pixel right grip leave
    // 584, and keeping 30 on each side allows widths from 30 to 554.
    const std::pair<int, int> cases[] = {{177, 177}, {30, 30},   {29, 30},   {-100, 30},
                                         {554, 554}, {555, 554}, {2000, 554}};
    for (const auto& [requested, width] : cases) EXPECT_EQ(ClampQueueWidth(requested, kDesignSize), width) << requested;
    EXPECT_EQ(DockMainRegions(kDesignSize, 554).PreviewArea.width(), 30);
}

struct SnapCase {
    QPoint At;
    QPoint Snapped;
};

TEST(Snapping, EdgesWithinFifteenPixelsOfTheWorkAreaSnapOntoIt) {
    const QRect area(0, 30, 1280, 994); // a panel across the top
    const QSize window(590, 417);
    // The work area's bottom is 30 + 994 = 1024, so a window snaps to y = 1024 - 417 = 607 at the
    // bottom and x = 1280 - 590 = 690 at the right; an edge 15 away snaps and one 16 away stays.
    const SnapCase cases[] = {
        {{15, 300}, {0, 300}},
        {{16, 300}, {16, 300}},
        {{-15, 300}, {0, 300}},
        {{300, 45}, {300, 30}},
        {{300, 46}, {300, 46}},
        {{1280 - 590 + 15, 300}, {690, 300}},
        {{1280 - 590 - 16, 300}, {674, 300}},
        {{300, 1024 - 417 - 15}, {300, 607}},
        {{10, 40}, {0, 30}},
    };
    for (const SnapCase& c : cases)
        EXPECT_EQ(SnapToWorkArea(QRect(c.At, window), area).topLeft(), c.Snapped) << c.At.x() << "," << c.At.y();
}

TEST(Resizing, EachGripChangesOnlyItsOwnDirectionsAndRespectsTheMinimum) {
    const QRect start(100, 100, 600, 450);
    const QPoint delta(40, 30);
    EXPECT_EQ(ResizedGeometry(start, Qt::BottomEdge, delta, kDesignSize), QRect(100, 100, 600, 480));
    EXPECT_EQ(ResizedGeometry(start, Qt::RightEdge, delta, kDesignSize), QRect(100, 100, 640, 450));
    EXPECT_EQ(ResizedGeometry(start, Qt::RightEdge | Qt::BottomEdge, delta, kDesignSize), QRect(100, 100, 640, 480));
    // A shrink past the minimum stops at the design size, with the top-left corner held.
    EXPECT_EQ(ResizedGeometry(start, Qt::RightEdge | Qt::BottomEdge, {-500, -500}, kDesignSize),
              QRect(100, 100, 590, 417));
}

TEST(Anchors, FollowTheHeldEdges) {
    const QSize parent(100, 80);
    const QRect child(10, 20, 30, 15); // right margin 60, bottom margin 45
    const QSize grown(150, 100);
    EXPECT_EQ(AnchorRule::From(child, parent, kTopLeft).Apply(grown), QRect(10, 20, 30, 15));
    // Anchoring right keeps the 60 margin, so x = 150 - 60 - 30 = 60; anchoring all sides
    // stretches the child to 150 - 10 - 60 = 80 by 100 - 20 - 45 = 35.
    EXPECT_EQ(AnchorRule::From(child, parent, kTop | kRight).Apply(grown), QRect(60, 20, 30, 15));
    EXPECT_EQ(AnchorRule::From(child, parent, kAllSides).Apply(grown), QRect(10, 20, 80, 35));
    EXPECT_EQ(AnchorRule::From(child, parent, kLeft | kBottom).Apply(grown), QRect(10, 40, 30, 15));
}

} // namespace
} // namespace tessaline
