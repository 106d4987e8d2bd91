#pragma once
// Moving and resizing a window that has no system frame. The window manager's own move or
// resize loop is started where the platform offers one; otherwise the window follows the
// mouse, snapping to the work area's edges when moved. Either starts only once the mouse moves
// with the left button still down, and following ends as soon as the button is up.

#include <QObject>
#include <QPoint>
#include <QRect>

class QMouseEvent;
class QWidget;

namespace tessaline {

class WindowChrome : public QObject {
public:
    explicit WindowChrome(QWidget* window);

    // Called from a left-button press on `grip`, which keeps receiving the mouse until the
    // release. A press whose release comes before any movement (one made while the program was
    // busy, say) starts nothing.
    void StartMove(QWidget* grip, const QPoint& globalPress);
    void StartResize(QWidget* grip, Qt::Edges edges, const QPoint& globalPress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arm(QWidget* grip, bool resize, Qt::Edges edges, const QPoint& globalPress);
    void Moved(const QMouseEvent& mouse);
    void End();
    void FollowTo(const QPoint& global);

    QWidget* window_;
    QWidget* grip_ = nullptr;
    bool resize_ = false;
    bool following_ = false; // false while armed: nothing has started yet
    Qt::Edges edges_;
    QPoint pressGlobal_;
    QRect startGeometry_;
};

} // namespace tessaline
