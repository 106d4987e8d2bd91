// Times the main window: from the process start to its first painted frame; showing a novel
// (100 MB unless told) in the source pane with the fast preview on and off, until the pane is
// painted; with the whole text shown, scrolling to its end and switching word wrap, and the
// memory the pane adds; and opening the novel's file until its preview is painted.
// Run it on a display (xvfb-run bench/window_bench) or off screen (QT_QPA_PLATFORM=offscreen).
//   window_bench [size in MB]

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/GuardedApplication.h"
#include "app/MainWindow.h"
#include "app/PreviewArea.h"
#include "app/StyledCheckBox.h"
#include "app/TextViewer.h"
#include "bench/NovelText.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the process started, from the kernel's start time (10 ms resolution).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 (start time in clock ticks since boot) counts from after the command name's ")".
    std::size_t at = line.rfind(')') + 2;
    for (int field = 3; field < 22; ++field) at = line.find(' ', at) + 1;
    const double started = std::strtod(line.c_str() + at, nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

// Processes events until `widget` or one of its children has been painted once more.
class PaintWaiter : public QObject {
public:
    explicit PaintWaiter(QWidget* widget) : widget_(widget) { QApplication::instance()->installEventFilter(this); }
    void Wait() {
        painted_ = false;
        widget_->update();
        WaitForPaint();
    }
    void WaitForPaint() {
        while (!painted_) QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::processEvents(); // the flush that follows the paint
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* painted = static_cast<QWidget*>(watched);
            if (painted == widget_ || widget_->isAncestorOf(painted)) painted_ = true;
        }
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Resident memory of the process in bytes, from /proc/self/status.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) * 1024.0;
    return 0;
}

struct Timing {
    double First; // with nothing laid out or cached before
    double Best;
};

// Seconds from `action` until `widget` has painted, the first run and the best of `runs`;
// `prepare` runs untimed before each.
template <typename Prepare, typename Action>
Timing Painted(PaintWaiter& waiter, int runs, Prepare prepare, Action action) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        action();
        waiter.Wait();
        times.push_back(Seconds(Clock::now() - start));
    }
    return {times.front(), *std::min_element(times.begin(), times.end())};
}

void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

int main(int argc, char* argv[]) {
    const Clock::time_point mainEntered = Clock::now();
    const double mainAfterStart = SecondsSinceProcessStart();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 100.0;
    int qtArgc = 1;
    tessaline::GuardedApplication application(qtArgc, argv);

    tessaline::MainWindow form("/nonexistent/Settings.ini");
    PaintWaiter windowPainted(&form);
    form.show();
    windowPainted.WaitForPaint();
    std::printf("platform %s\n", qPrintable(QApplication::platformName()));
    std::printf("first painted window: %.3f s after the process started (main() at %.3f s; %.3f s from main())\n",
                mainAfterStart + Seconds(Clock::now() - mainEntered), mainAfterStart,
                Seconds(Clock::now() - mainEntered));

    using tessaline::Pane;
    tessaline::DocumentState& document = form.Document();
    document.SourceText = tessaline::bench::MakeSerialisedNovel(static_cast<std::size_t>(megabytes * 1e6));
    const double textBytes = static_cast<double>(document.SourceText.size());
    const std::string& text = document.SourceText;
    // The area's first pane is the source's.
    tessaline::TextViewer* pane = form.Previews().findChild<tessaline::TextViewer*>();
    PaintWaiter panePainted(pane->viewport());
    auto empty = [&] { form.Previews().Empty(); };
    auto fastPreview = [&](bool on) { form.Controls().CheckBox("ChkFastPreview")->setChecked(on); };
    std::printf("a %.1f MB novel, %zu lines\n", textBytes / 1e6,
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));

    // The whole text in the pane: what the pane holds, what scrolling and wrapping cost.
    fastPreview(false);
    const double before = ResidentBytes();
    const Clock::time_point shown = Clock::now();
    form.ShowTxt(text, Pane::Source);
    panePainted.Wait();
    const double firstShown = Seconds(Clock::now() - shown);
    const double added = ResidentBytes() - before;
    std::printf("memory added by showing it whole: %.1f MB (%.3fx the text)\n", added / 1e6, added / textBytes);
    auto wrap = [&](bool on) { form.Previews().ApplyWordwrap(on); };
    auto toStart = [&] { PressKey(pane, Qt::Key_Home); };
    auto toEnd = [&] { PressKey(pane, Qt::Key_End); };
    auto print = [](const char* what, Timing t) {
        std::printf("  %-40s first %.3f s, best of 3 %.3f s\n", what, t.First, t.Best);
    };
    print("scroll to the end", Painted(panePainted, 3, toStart, toEnd));
    print("word wrap on, at the end of the text", Painted(
                                                      panePainted, 3, [&] { wrap(false); }, [&] { wrap(true); }));
    print("scroll to the end, wrapped", Painted(panePainted, 3, toStart, toEnd));
    print("word wrap off, at the end of the text", Painted(
                                                       panePainted, 3, [&] { wrap(true); }, [&] { wrap(false); }));

    for (bool fast : {true, false}) {
        fastPreview(fast);
        const Timing painted = Painted(panePainted, 3, empty, [&] { form.ShowTxt(text, Pane::Source); });
        std::printf("show, fast preview %-3s: first paint %.3f s (first), %.3f s (best of 3)\n", fast ? "on" : "off",
                    fast ? painted.First : std::max(painted.First, firstShown), painted.Best);
    }

    // Opening: read and decoded from its file, then shown, until the preview is painted.
    const std::string path = "/tmp/window_bench." + std::to_string(getpid()) + ".txt";
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    for (bool fast : {true, false}) {
        fastPreview(fast);
        const Timing opened = Painted(
            panePainted, 3,
            [&] {
                empty();
                document.SourceText.clear();
            },
            [&] {
                form.Commands().LoadTxt(path);
                form.ShowTxt(document.SourceText, Pane::Source);
            });
        std::printf(
            "open the %.1f MB file, fast preview %-3s: first painted preview %.3f s (first), %.3f s (best of 3)\n",
            textBytes / 1e6, fast ? "on" : "off", opened.First, opened.Best);
    }
    std::remove(path.c_str());
    return 0;
}
