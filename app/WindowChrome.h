#pragma once
// Moving and resizing a window that has no system frame. The window manager's own move or
// resize loop is started where the platform offers one; otherwise the window follows the
// mouse until the button is released, snapping to the work area's edges when moved.

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace tessaline {

class WindowChrome : public QObject {
public:
    explicit WindowChrome(QWidget* window);

    // Called from the press on `grip`, which keeps receiving the mouse until the release.
    void StartMove(QWidget* grip, const QPoint& globalPress);
    void StartResize(QWidget* grip, Qt::Edges edges, const QPoint& globalPress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* grip, Qt::Edges edges, const QPoint& globalPress);
    void FollowTo(const QPoint& global);

    QWidget* window_;
    QWidget* grip_ = nullptr;
    Qt::Edges edges_;
    QPoint pressGlobal_;
    QRect startGeometry_;
};

} // namespace tessaline
