#pragma once
// The main window's regions and the geometry of moving, resizing and dividing it: plain
// arithmetic on rectangles, kept apart from the widgets that follow it.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace tessaline {

inline constexpr QSize kDesignSize{590, 417};
inline constexpr int kTitleBarHeight = 25;
inline constexpr int kToolbarHeight = 40;
inline constexpr int kGripThickness = 3;
inline constexpr int kDesignQueueWidth = 177;
inline constexpr int kDividerMinimum = 30; // neither side of the divider gets narrower
inline constexpr int kSnapDistance = 15;

// Title bar and toolbar across the top, the bottom grip across the bottom, the right grip
// below the toolbar, then the queue column, the divider and the preview area.
struct MainRegions {
    QRect TitleBar, Toolbar, QueueColumn, Divider, PreviewArea, BottomGrip, RightGrip;
};
MainRegions DockMainRegions(const QSize& client, int queueWidth);

// The queue column's width for a divider dragged to leave `requested` pixels to its left.
int ClampQueueWidth(int requested, const QSize& client);

// Each edge of `window` that comes within `distance` pixels of the same edge of `workArea`
// is put onto it; left and top win when both edges of a direction qualify.
QRect SnapToWorkArea(const QRect& window, const QRect& workArea, int distance = kSnapDistance);

// The window after its right and/or bottom edge followed the mouse by `delta`, never below
// `minimum`.
QRect ResizedGeometry(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum);

} // namespace tessaline
