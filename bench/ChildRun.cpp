/*
 * Runs a program as a child process to its end and reports its wall time and peak memory, ending
 * the whole benchmark on any failure.
 */
#include "bench/ChildRun.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tessaline::bench {

ChildRun RunChild(const std::vector<std::string>& argv, const char* bench) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // Timing starts before fork, so Seconds includes starting the program.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        execv(args[0], args.data());
        std::perror(args[0]);
        // _exit keeps the child from running the parent's exit handlers.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildRun run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The rusage filled by wait4 gives the child's peak resident size, in kilobytes on Linux.
    run.PeakKiB = static_cast<double>(usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s failed\n", bench, args[0]);
        std::exit(1);
    }
    return run;
}

} // namespace tessaline::bench
