#pragma once
// Long commands run on the window's thread. Input that arrives meanwhile must not be delivered
// afterwards, when it would land on whatever the screen shows by then (a surprise click, or a
// title-bar press that starts a window move with the button long released); and the window
// should keep painting while the command reports its progress.

#include <QObject>
#include <QPointer>
#include <chrono>

class QWidget;

namespace tessaline {

class InputDuringWork : public QObject {
public:
    // Guards `window` and everything in it; other windows, such as the dialogs a command
    // opens, receive their input as ever.
    explicit InputDuringWork(QWidget* window);
    ~InputDuringWork() override;

    // While at least one Scope lives, user input is dropped. The last one to end first takes
    // in what the window system has queued meanwhile, so that it is dropped too.
    class Scope {
    public:
        explicit Scope(InputDuringWork& work);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        InputDuringWork& work_;
    };

    bool Busy() const { return depth_ > 0; }

    // Where a command reports progress: handles what is pending (painting, window-system
    // events, timers) and drops user input, at most every few hundredths of a second.
    void Pump();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drain();
    bool Guarded(QObject* target) const;

    QPointer<QWidget> window_;
    int depth_ = 0;
    bool draining_ = false;
    std::chrono::steady_clock::time_point lastPump_{};
};

} // namespace tessaline
