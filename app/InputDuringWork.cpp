/*
 * Filters every event of the application while a command runs. Scope counts the commands in
 * progress, and eventFilter drops user input from the window system that is aimed at the guarded
 * window. Pump, and the end of the last Scope, take in queued events so that stale input meets the
 * filter instead of arriving after the command.
 */
#include "app/InputDuringWork.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tessaline {
namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(40);

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    // A drop would start another command inside this one.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    // A window system's close request waits until the command has finished.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

InputDuringWork::InputDuringWork(QWidget* window) : QObject(window), window_(window) {
    // Filtering at the application makes the events of every object pass through here; Guarded
    // narrows them to this window.
    QCoreApplication::instance()->installEventFilter(this);
}

InputDuringWork::~InputDuringWork() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

InputDuringWork::Scope::Scope(InputDuringWork& work) : work_(work) { ++work_.depth_; }

InputDuringWork::Scope::~Scope() {
    // The outermost Scope drains while the depth is still 1, so queued input is filtered out
    // rather than delivered after Busy turns false.
    if (work_.depth_ == 1) work_.Drain();
    --work_.depth_;
}

void InputDuringWork::Pump() {
    // Draining runs processEvents, whose handlers may call Pump again; the flag stops that
    // recursion.
    if (!Busy() || draining_) return;
    const auto now = std::chrono::steady_clock::now();
    // At most one drain runs per 40 ms, so a command that reports progress often is not slowed by
    // constant event handling.
    if (now - lastPump_ < kPumpInterval) return;
    Drain();
    lastPump_ = std::chrono::steady_clock::now();
}

void InputDuringWork::Drain() {
    draining_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    draining_ = false;
}

bool InputDuringWork::Guarded(QObject* target) const {
    // window_ becomes null once the window is destroyed, and then nothing is guarded.
    if (!window_) return false;
    // A widget counts when its top-level window is the guarded one; a QWindow counts when it is
    // that window's handle, where the window system first delivers input.
    if (target->isWidgetType()) return static_cast<QWidget*>(target)->window() == window_;
    return target->isWindowType() && target == window_->windowHandle();
}

bool InputDuringWork::eventFilter(QObject* watched, QEvent* event) {
    // Only what comes from the window system: a command may send events of its own.
    if (Busy() && event->spontaneous() && IsUserInput(event->type()) && Guarded(watched)) {
        // The close event is marked ignored as well as filtered, so the close counts as refused
        // rather than accepted.
        if (event->type() == QEvent::Close) event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaline
