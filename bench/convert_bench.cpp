// Times tessaline-convert end to end on a generated serial against cp of the same file, run
// alternately in the same session so that both see the same machine, and reports the peak
// memory of the converter.
//   convert_bench [size in MB] [runs] [converter]
// Defaults: 100 MB, 5 runs, the converter built beside this benchmark.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "bench/NovelText.h"

namespace {

using tessaline::bench::ChildRun;
using tessaline::bench::RunChild;

constexpr const char* kName = "convert_bench";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

} // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 100.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string converter = argc > 3 ? argv[3] : TESSALINE_CONVERT_PATH;

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("convert_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string input = (folder / "serial.txt").string();
    const std::string copied = (folder / "copy.txt").string();
    const std::string converted = (folder / "converted.txt").string();
    std::size_t inputBytes = 0;
    {
        const std::string novel = tessaline::bench::MakeSerialisedNovel(static_cast<std::size_t>(megabytes * 1e6));
        inputBytes = novel.size();
        std::ofstream(input, std::ios::binary).write(novel.data(), static_cast<std::streamsize>(novel.size()));
    }

    // One untimed round of each, so that both start with the input cached and an output to replace.
    RunChild({"/bin/cp", input, copied}, kName);
    RunChild({converter, input, "-o", converted}, kName);
    std::vector<double> cp, convert, ratio;
    double peakKiB = 0;
    for (int run = 0; run < runs; ++run) {
        cp.push_back(RunChild({"/bin/cp", input, copied}, kName).Seconds);
        const ChildRun conversion = RunChild({converter, input, "-o", converted}, kName);
        convert.push_back(conversion.Seconds);
        ratio.push_back(conversion.Seconds / cp.back());
        peakKiB = std::max(peakKiB, conversion.PeakKiB);
    }
    const double peakBytes = peakKiB * 1024.0;
    std::printf("convert_bench: %s on a %.1f MB generated serial, %d runs alternating with cp\n", converter.c_str(),
                static_cast<double>(inputBytes) / 1e6, runs);
    std::printf("  cp                 best %.3f s  median %.3f s\n", Best(cp), Median(cp));
    std::printf("  tessaline-convert  best %.3f s  median %.3f s\n", Best(convert), Median(convert));
    std::printf("  ratio              best/best %.1fx  median of the runs' ratios %.1fx\n", Best(convert) / Best(cp),
                Median(ratio));
    std::printf("  peak memory        %.1f MB (%.2fx the input)\n", peakBytes / 1e6,
                peakBytes / static_cast<double>(inputBytes));
    fs::remove_all(folder);
    return 0;
}
