/*
 * Arms a move or resize on a left press and acts on the first mouse move after it. Arm records the
 * grip, the press point and the window's geometry, and filters the grip's events. The first move
 * with the left button down asks the platform for its own loop; only if none starts does the
 * window follow each later move itself.
 */
#include "app/WindowChrome.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/WindowGeometry.h"

namespace tessaline {

WindowChrome::WindowChrome(QWidget* window) : QObject(window), window_(window) {}

void WindowChrome::StartMove(QWidget* grip, const QPoint& globalPress) { Arm(grip, false, {}, globalPress); }

void WindowChrome::StartResize(QWidget* grip, Qt::Edges edges, const QPoint& globalPress) {
    Arm(grip, true, edges, globalPress);
}

void WindowChrome::Arm(QWidget* grip, bool resize, Qt::Edges edges, const QPoint& globalPress) {
    // Ends any earlier arming whose release never arrived, so only one grip is filtered at a time.
    End();
    grip_ = grip;
    resize_ = resize;
    edges_ = edges;
    pressGlobal_ = globalPress;
    // Each later step is computed from this geometry and pressGlobal_, so the window's place
    // depends only on how far the mouse now is from the press.
    startGeometry_ = window_->geometry();
    grip_->installEventFilter(this);
}

void WindowChrome::End() {
    if (grip_) grip_->removeEventFilter(this);
    grip_ = nullptr;
    following_ = false;
}

void WindowChrome::Moved(const QMouseEvent& mouse) {
    // The button is up although no release reached the grip: whatever was going on ends here.
    if (!mouse.buttons().testFlag(Qt::LeftButton)) {
        End();
        return;
    }
    if (!following_) {
        QWindow* handle = window_->windowHandle();
        // Tried once per press; a null handle or a refused request falls back to following.
        const bool system = handle && (resize_ ? handle->startSystemResize(edges_) : handle->startSystemMove());
        if (system) {
            End(); // the window manager's loop has the mouse until the release
            return;
        }
        following_ = true;
    }
    FollowTo(mouse.globalPosition().toPoint());
}

void WindowChrome::FollowTo(const QPoint& global) {
    // Press at (100,100), mouse now at (130,90): delta (30,-10), so a move puts the start geometry
    // 30 right and 10 up before snapping.
    const QPoint delta = global - pressGlobal_;
    if (resize_) {
        // Only the size changes; the top left stays where it is.
        window_->resize(ResizedGeometry(startGeometry_, edges_, delta, window_->minimumSize()).size());
        return;
    }
    QRect moved = startGeometry_.translated(delta);
    if (QScreen* screen = window_->screen()) moved = SnapToWorkArea(moved, screen->availableGeometry());
    window_->move(moved.topLeft());
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event) {
    // Events of any widget but the armed grip pass through untouched.
    if (watched != grip_) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        Moved(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        End();
        return true;
    default:
        return false;
    }
}

} // namespace tessaline
