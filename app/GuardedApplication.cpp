#include "app/GuardedApplication.h"

#include <QWidget>
#include <QWindow>

namespace tessaline {
namespace {

using Clock = std::chrono::steady_clock;

// Handling that takes longer than this is long work: what arrived meanwhile is stale.
constexpr auto kLongWork = std::chrono::milliseconds(100);
constexpr auto kPumpInterval = std::chrono::milliseconds(40);

// Input that acts. Releases and moves stay: without their press they do nothing, and the
// press that started a command must get its release.
bool Acts(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    // A drop would start another command inside this one.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The top-level widget whose window `window` is.
QWidget* WidgetOf(QObject* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::Stale(QObject* receiver, QEvent* event) const {
    // Input from the window system reaches a window first, which hands it on to its widgets;
    // only that first delivery says whether it arrived while another event was being handled.
    if (depth_ == 0 || !receiver->isWindowType() || !event->spontaneous() || !Acts(event->type())) return false;
    QWidget* target = WidgetOf(receiver);
    if (!target) return false;
    // A dialog or a menu that the running handler opened waits for this input.
    for (QWidget* waiting : {activePopupWidget(), activeModalWidget()})
        if (waiting && waiting == target->window()) return false;
    return true;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (Stale(receiver, event)) return true;
    if (depth_ > 0) {
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        return handled;
    }
    ++depth_;
    const Clock::time_point start = Clock::now();
    const bool handled = QApplication::notify(receiver, event);
    if (Clock::now() - start > kLongWork && !draining_) Drain();
    --depth_;
    return handled;
}

void GuardedApplication::Pump() {
    auto* application = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
    if (!application || application->depth_ == 0 || application->draining_) return;
    if (Clock::now() - application->lastPump_ < kPumpInterval) return;
    application->Drain();
    application->lastPump_ = Clock::now();
}

void GuardedApplication::Drain() {
    draining_ = true;
    processEvents(QEventLoop::AllEvents);
    draining_ = false;
}

} // namespace tessaline
