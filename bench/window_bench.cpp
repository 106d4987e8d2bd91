// Times the main window: from the process start to its first painted frame, and showing a
// 10 MB novel in the source pane with the fast preview on and off (until the pane is painted).
// Run it on a display (xvfb-run bench/window_bench) or off screen (QT_QPA_PLATFORM=offscreen).
//   window_bench [size in MB]

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/StyledCheckBox.h"
#include "app/MainWindow.h"
#include "app/PreviewArea.h"
#include "app/StyledCheckBox.h"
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

} // namespace

int main(int argc, char* argv[]) {
    const Clock::time_point mainEntered = Clock::now();
    const double mainAfterStart = SecondsSinceProcessStart();
    const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 10.0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    tessaline::MainWindow form("/nonexistent/Settings.ini");
    PaintWaiter windowPainted(&form);
    form.show();
    windowPainted.WaitForPaint();
    std::printf("platform %s\n", qPrintable(QApplication::platformName()));
    std::printf("first painted window: %.3f s after the process started (main() at %.3f s; %.3f s from main())\n",
                mainAfterStart + Seconds(Clock::now() - mainEntered), mainAfterStart,
                Seconds(Clock::now() - mainEntered));

    const std::string novel = tessaline::bench::MakeSerialisedNovel(static_cast<std::size_t>(megabytes * 1e6));
    PaintWaiter panePainted(form.Previews().PaneOf(tessaline::Pane::Source)->viewport());
    for (bool fast : {true, false}) {
        form.Controls().CheckBox("ChkFastPreview")->setChecked(fast);
        std::vector<double> filled, painted;
        for (int run = 0; run < 3; ++run) {
            form.Previews().Tabs()->setCurrentIndex(2); // empties both panes
            form.Previews().Tabs()->setCurrentIndex(1); // nothing loaded: stays as it is
            const Clock::time_point start = Clock::now();
            form.ShowTxt(novel, tessaline::Pane::Source);
            filled.push_back(Seconds(Clock::now() - start));
            panePainted.Wait();
            painted.push_back(Seconds(Clock::now() - start));
        }
        std::printf("show %.1f MB, fast preview %-3s: ShowTxt %.3f s, painted %.3f s (best of 3; %d characters in the pane)\n",
                    static_cast<double>(novel.size()) / 1e6, fast ? "on" : "off",
                    *std::min_element(filled.begin(), filled.end()), *std::min_element(painted.begin(), painted.end()),
                    static_cast<int>(form.Previews().PaneOf(tessaline::Pane::Source)->toPlainText().size()));
    }
    return 0;
}
