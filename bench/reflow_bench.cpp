// Times tessaline::ConvertText on generated novels and reports throughput and peak memory.
//   reflow_bench [size in MB ...]                 novels, default 1 10 100
//   reflow_bench --pathological [size in MB ...]  degenerate texts, default 50
//   --smart                                       with the smart paragraph mode on
// Each case runs in its own child process so its peak RSS is not hidden by an earlier case's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "bench/NovelText.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"

namespace {

// Decimal megabytes, matching the "MB = 10^6 bytes" note printed with the results.
constexpr double kMB = 1e6;
// Passed to alarm in each pathological child, so a case that has not finished by then ends with
// SIGALRM.
constexpr unsigned kPathologicalLimitSeconds = 60;

// Crosses the pipe from child to parent, hence plain data only.
struct Figures {
    double InputBytes = 0;
    double OutputBytes = 0;
    double BestSeconds = 0;
    int Runs = 0;
    double RssBeforeKiB = 0;
    double PeakKiB = 0;
    // Kept as a fixed array so the whole struct travels as raw bytes. Messages longer than 199
    // characters are cut, and an empty string means the figures are valid.
    char Error[200] = {};
};

// At most sizeof Error - 1 bytes are copied and a NUL is always written, so Error stays a
// terminated string.
void SetError(Figures& figures, std::string_view message) {
    const std::size_t n = std::min(message.size(), sizeof figures.Error - 1);
    std::memcpy(figures.Error, message.data(), n);
    figures.Error[n] = '\0';
}

// A "VmXxx:  1234 kB" field of /proc/self/status in KiB, or -1.
double StatusKiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The name must be followed directly by ':', so a longer field that merely starts with the
        // same letters is skipped. strtod skips the padding and stops before " kB". The function
        // returns -1 if the file or the field is absent.
        if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ':')
            return std::strtod(line.c_str() + field.size() + 1, nullptr);
    }
    return -1;
}

// Restarts VmHWM from the current RSS, so the generator's own peak is left out.
void ResetPeakRss() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    // On Linux, writing "5" to clear_refs resets the process's peak RSS.
    clearRefs << "5";
}

double PeakRssKiB() {
    const double hwm = StatusKiB("VmHWM");
    // VmHWM reflects the reset above. The ru_maxrss fallback cannot be reset, so it also counts
    // the generator's peak.
    if (hwm >= 0) return hwm;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss); // KiB on Linux
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Figures MeasureConversion(const std::string& text, int runs, const tessaline::ReflowOptions& options) {
    Figures figures;
    figures.InputBytes = static_cast<double>(text.size());
    figures.Runs = runs;
    // Not empty: real callers pass a sink, so building the progress texts is part of the cost.
    const tessaline::ProgressSink sink = [](const std::string&) {};
    // The reset comes after the text is built, so the peak includes the input text but not the
    // generator's temporary memory. RssBeforeKiB records resident memory at that point.
    ResetPeakRss();
    figures.RssBeforeKiB = StatusKiB("VmRSS");
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        // The result is declared inside the loop, so each run starts with an empty string and only
        // one run's output is alive at a time.
        std::string result;
        const auto start = std::chrono::steady_clock::now();
        const bool converted = tessaline::ConvertText(text, options, sink, result);
        // The time is taken before the result is checked. On failure the figures return at once
        // with BestSeconds still 0 and Error set.
        best = std::min(best, SecondsSince(start));
        if (!converted) {
            SetError(figures, "ConvertText returned false");
            return figures;
        }
        // The output size from the last run is kept, since every run converts the same input.
        figures.OutputBytes = static_cast<double>(result.size());
    }
    figures.BestSeconds = best;
    figures.PeakKiB = PeakRssKiB();
    return figures;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A partial write advances the pointer and loops. EINTR retries, and any other error or a
        // zero return fails.
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        // A zero return means end of file, so a child that closes the pipe without sending the
        // full struct gives false here.
        const ssize_t n = read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

template <typename Measure>
[[noreturn]] void ChildMain(int fd, unsigned timeLimitSeconds, const Measure& measure) {
    // SIGALRM's default action ends the child, and the parent reports that through DescribeSignal.
    if (timeLimitSeconds > 0) alarm(timeLimitSeconds);
    Figures figures;
    try {
        figures = measure();
    } catch (const std::exception& e) {
        SetError(figures, std::string("exception: ") + e.what());
    } catch (...) {
        SetError(figures, "unknown exception");
    }
    // The struct is sent as raw bytes. This works because parent and child are the same program
    // after fork.
    const bool sent = WriteAll(fd, &figures, sizeof figures);
    // _exit skips exit handlers and does not flush stdio buffers again, which were inherited from
    // the parent.
    _exit(sent ? 0 : 1);
}

std::string DescribeSignal(int signal, unsigned timeLimitSeconds) {
    if (signal == SIGALRM) return "stopped after " + std::to_string(timeLimitSeconds) + " s";
    return std::string("killed by signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

// Runs `measure` in a child process; an empty Error means the figures are valid.
template <typename Measure>
Figures RunInChild(const Measure& measure, unsigned timeLimitSeconds) {
    Figures figures;
    int fds[2];
    if (pipe(fds) != 0) {
        SetError(figures, "pipe failed");
        return figures;
    }
    // Flushing before fork keeps buffered output from being printed twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        SetError(figures, "fork failed");
        return figures;
    }
    if (pid == 0) {
        close(fds[0]);
        // ChildMain never returns, so the child never reaches the parent's code below.
        ChildMain(fds[1], timeLimitSeconds, measure);
    }
    // With its own write end closed, the parent's ReadAll sees end of file once the child's copy
    // closes too.
    close(fds[1]);
    const bool received = ReadAll(fds[0], &figures, sizeof figures);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal gets that description even if some bytes arrived. Without a
    // signal, a short read is reported as missing figures.
    if (WIFSIGNALED(status)) SetError(figures, DescribeSignal(WTERMSIG(status), timeLimitSeconds));
    else if (!received)
        SetError(figures, "child exited without figures");
    return figures;
}

// 1024 KiB is 1.048576 decimal MB.
double MegaBytesFromKiB(double kib) { return kib * 1024.0 / kMB; }

void PrintNovelLine(double requestedMB, const Figures& f) {
    if (f.Error[0] != '\0') {
        std::printf("  %7.1f MB  FAILED: %s\n", requestedMB, f.Error);
        return;
    }
    const double peakMB = MegaBytesFromKiB(f.PeakKiB);
    // The guard keeps a zero time from dividing into infinity.
    const double throughput = f.BestSeconds > 0 ? f.InputBytes / kMB / f.BestSeconds : 0.0;
    std::printf("  %7.1f MB in -> %7.1f MB out  %8.3f s  %7.1f MB/s  peak %7.1f MB (%.2fx input)"
                "  rss before %.1f MB  best of %d\n",
                f.InputBytes / kMB, f.OutputBytes / kMB, f.BestSeconds, throughput, peakMB,
                peakMB / (f.InputBytes / kMB), MegaBytesFromKiB(f.RssBeforeKiB), f.Runs);
}

void PrintPathologicalLine(std::string_view name, double requestedMB, const Figures& f) {
    // The precision limits printing to the name's length, since a string_view need not end in a
    // NUL.
    const int nameLength = static_cast<int>(name.size());
    if (f.Error[0] != '\0') {
        std::printf("  %-8.*s %7.1f MB  FAILED: %s\n", nameLength, name.data(), requestedMB, f.Error);
        return;
    }
    std::printf("  %-8.*s %7.1f MB in -> %11.0f bytes out  %8.3f s  peak %.1f MB\n", nameLength, name.data(),
                f.InputBytes / kMB, f.OutputBytes, f.BestSeconds, MegaBytesFromKiB(f.PeakKiB));
}

// Large inputs get two runs instead of three to keep the total time down.
int RunsFor(double megabytes) { return megabytes >= 50 ? 2 : 3; }

std::size_t BytesFor(double megabytes) { return static_cast<std::size_t>(megabytes * kMB); }

const char* Describe(const tessaline::ReflowOptions& options) {
    return options.SmartReflow ? "smart paragraph mode" : "default options";
}

bool BenchNovels(const std::vector<double>& sizes, const tessaline::ReflowOptions& options) {
    std::printf("reflow_bench: ConvertText on generated novels, %s, no-op progress sink\n"
                "  (MB = 10^6 bytes; best wall time of the runs; peak = VmHWM of the converting process,"
                " input text included)\n",
                Describe(options));
    bool allConverted = true;
    for (const double megabytes : sizes) {
        const Figures figures = RunInChild(
            [&] {
                // The novel is built inside the child, so its memory shows up only in that child's
                // figures.
                const std::string text = tessaline::bench::MakeSerialisedNovel(BytesFor(megabytes));
                return MeasureConversion(text, RunsFor(megabytes), options);
            },
            0);
        PrintNovelLine(megabytes, figures);
        allConverted = allConverted && figures.Error[0] == '\0';
    }
    return allConverted;
}

// The text overshoots by less than one unit. For example, "\r\n" with 5 bytes requested gives 6
// bytes, which is why the reserve adds unit.size().
std::string Repeated(std::string_view unit, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
}

bool BenchPathological(const std::vector<double>& sizes, const tessaline::ReflowOptions& options) {
    struct Case {
        std::string_view Name;
        std::string_view Unit;
    };
    constexpr Case kCases[] = {{"spaces", " "}, {"CR LF", "\r\n"}, {"{}", "{}"}};
    std::printf("reflow_bench --pathological: one conversion each, %s (stopped after %u s)\n", Describe(options),
                kPathologicalLimitSeconds);
    bool allConverted = true;
    for (const double megabytes : sizes) {
        for (const Case& c : kCases) {
            const Figures figures =
                RunInChild([&] { return MeasureConversion(Repeated(c.Unit, BytesFor(megabytes)), 1, options); },
                           kPathologicalLimitSeconds);
            PrintPathologicalLine(c.Name, megabytes, figures);
            allConverted = allConverted && figures.Error[0] == '\0';
        }
    }
    return allConverted;
}

struct Arguments {
    bool Pathological = false;
    tessaline::ReflowOptions Options;
    std::vector<double> Sizes;
    bool Valid = true;
};

Arguments ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--pathological") {
            args.Pathological = true;
            continue;
        }
        if (arg == "--smart") {
            args.Options.SmartReflow = true;
            continue;
        }
        char* end = nullptr;
        const double megabytes = std::strtod(argv[i], &end);
        // A size must parse fully and be positive. The !(megabytes > 0) form also rejects NaN,
        // while flags may appear anywhere among the sizes.
        if (end == argv[i] || *end != '\0' || !(megabytes > 0)) {
            args.Valid = false;
            return args;
        }
        args.Sizes.push_back(megabytes);
    }
    // Defaults apply only when no size was given: 50 MB for degenerate texts, 1, 10 and 100 MB for
    // novels.
    if (args.Sizes.empty()) args.Sizes = args.Pathological ? std::vector<double>{50} : std::vector<double>{1, 10, 100};
    return args;
}

} // namespace

int main(int argc, char** argv) {
    const Arguments args = ParseArguments(argc, argv);
    if (!args.Valid) {
        std::fprintf(stderr, "usage: reflow_bench [--pathological] [--smart] [size in MB ...]\n");
        return 2;
    }
    const bool allConverted =
        args.Pathological ? BenchPathological(args.Sizes, args.Options) : BenchNovels(args.Sizes, args.Options);
    // Exits with 1 if any case failed, and with 2 on a usage error.
    return allConverted ? 0 : 1;
}
