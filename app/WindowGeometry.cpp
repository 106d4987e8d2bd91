/*
 * Rectangle arithmetic for the main window: docking its regions into a client size, clamping the
 * divider, snapping a moved window and sizing a resized one.
 */
#include "app/WindowGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace tessaline {

MainRegions DockMainRegions(const QSize& client, int queueWidth) {
    const int w = client.width();
    const int h = client.height();
    const int top = kTitleBarHeight + kToolbarHeight;
    // At the design size 590 by 417: top is 65 and middle is 417 - 65 - 3 = 349.
    const int middle = std::max(0, h - top - kGripThickness);
    const int previewLeft = queueWidth + kGripThickness;
    MainRegions r;
    r.TitleBar = {0, 0, w, kTitleBarHeight};
    r.Toolbar = {0, kTitleBarHeight, w, kToolbarHeight};
    r.BottomGrip = {0, h - kGripThickness, w, kGripThickness};
    r.RightGrip = {w - kGripThickness, top, kGripThickness, middle};
    r.QueueColumn = {0, top, queueWidth, middle};
    r.Divider = {queueWidth, top, kGripThickness, middle};
    // At width 590 with queue width 177: queue 0 to 177, divider 177 to 180, preview from 180 and
    // 590 - 3 - 180 = 407 wide, right grip at 587.
    r.PreviewArea = {previewLeft, top, std::max(0, w - kGripThickness - previewLeft), middle};
    return r;
}

int ClampQueueWidth(int requested, const QSize& client) {
    // At width 590, widest is 590 - 6 - 30 = 554: a request of 600 gives 554, one of 10 gives 30.
    // Below 66 pixels of width, kDividerMinimum wins.
    const int widest = client.width() - 2 * kGripThickness - kDividerMinimum;
    return std::max(kDividerMinimum, std::min(requested, widest));
}

QRect SnapToWorkArea(const QRect& window, const QRect& workArea, int distance) {
    QRect snapped = window;
    auto near = [distance](int a, int b) { return std::abs(a - b) <= distance; };
    // One past the last pixel (x + width), unlike QRect::right(), so it compares with areaRight
    // computed the same way.
    const int right = window.x() + window.width();
    const int bottom = window.y() + window.height();
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();
    if (near(window.x(), workArea.x())) snapped.moveLeft(workArea.x());
    else if (near(right, areaRight))
        snapped.moveLeft(areaRight - window.width());
    if (near(window.y(), workArea.y())) snapped.moveTop(workArea.y());
    else if (near(bottom, areaBottom))
        snapped.moveTop(areaBottom - window.height());
    return snapped;
}

QRect ResizedGeometry(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum) {
    QRect resized = start;
    // Each edge is clamped on its own; left and top never move. Width 590, delta.x -400, minimum
    // 300: 300.
    if (edges & Qt::RightEdge) resized.setWidth(std::max(minimum.width(), start.width() + delta.x()));
    if (edges & Qt::BottomEdge) resized.setHeight(std::max(minimum.height(), start.height() + delta.y()));
    return resized;
}

} // namespace tessaline
