#pragma once
// A program a benchmark runs to its end, with what it cost.

#include <string>
#include <vector>

namespace tessaline::bench {

struct ChildRun {
    double Seconds = 0; // wall time
    double PeakKiB = 0; // peak resident memory
};

// Runs `argv` (its first element a path) and waits for it. A program that cannot start or ends
// in failure ends the benchmark, named `bench` in the message.
ChildRun RunChild(const std::vector<std::string>& argv, const char* bench);

} // namespace tessaline::bench
