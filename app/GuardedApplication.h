#pragma once
// The application object. Long commands run on the window's thread; input that the window
// system delivers meanwhile must not reach the window afterwards, where it would land on
// whatever the screen shows by then: a surprise click, or a title-bar press that starts a
// window move with the button long released. And the window should paint while a command
// reports its progress.

#include <QApplication>
#include <chrono>

namespace tessaline {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Input that arrives while another event is being handled is dropped, except where a
    // dialog or a menu opened by that handler waits for it. An event whose handling took
    // long is followed by taking in what the window system queued meanwhile, to drop it too.
    bool notify(QObject* receiver, QEvent* event) override;

    // Where a long command reports progress: paints what is pending and drops input, at most
    // every few hundredths of a second. Does nothing outside a command, or under another
    // application object.
    static void Pump();

private:
    bool Stale(QObject* receiver, QEvent* event) const;
    void Drain();

    int depth_ = 0;
    bool draining_ = false;
    std::chrono::steady_clock::time_point lastPump_{};
};

} // namespace tessaline
