#include "app/WindowChrome.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/WindowGeometry.h"

namespace tessaline {

WindowChrome::WindowChrome(QWidget* window) : QObject(window), window_(window) {}

void WindowChrome::StartMove(QWidget* grip, const QPoint& globalPress) {
    QWindow* handle = window_->windowHandle();
    if (!handle || !handle->startSystemMove()) Follow(grip, {}, globalPress);
}

void WindowChrome::StartResize(QWidget* grip, Qt::Edges edges, const QPoint& globalPress) {
    QWindow* handle = window_->windowHandle();
    if (!handle || !handle->startSystemResize(edges)) Follow(grip, edges, globalPress);
}

void WindowChrome::Follow(QWidget* grip, Qt::Edges edges, const QPoint& globalPress) {
    if (grip_) grip_->removeEventFilter(this);
    grip_ = grip;
    edges_ = edges;
    pressGlobal_ = globalPress;
    startGeometry_ = window_->geometry();
    grip_->installEventFilter(this);
}

void WindowChrome::FollowTo(const QPoint& global) {
    const QPoint delta = global - pressGlobal_;
    if (edges_) {
        window_->resize(ResizedGeometry(startGeometry_, edges_, delta, window_->minimumSize()).size());
        return;
    }
    QRect moved = startGeometry_.translated(delta);
    if (QScreen* screen = window_->screen()) moved = SnapToWorkArea(moved, screen->availableGeometry());
    window_->move(moved.topLeft());
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grip_) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseMove:
        FollowTo(mouse->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        grip_->removeEventFilter(this);
        grip_ = nullptr;
        return true;
    default:
        return false;
    }
}

} // namespace tessaline
