/*
 * Finds how many cores the process may run on, and spreads indexed work over threads that each
 * take the next index from one shared atomic counter. The calling thread works alongside the
 * threads it starts.
 */
#include "cli/JobPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tessaline::cli {

unsigned AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The count comes from the affinity mask when the call succeeds. Otherwise it falls back to
    // hardware_concurrency, which may report 0 and is therefore raised to 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunJobs(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // Each pass takes an index with an atomic post-increment, so every index below count goes
        // to exactly one thread. A thread stops at the first index it draws past the end.
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // For example, 8 workers and 3 jobs give 3 threads, and 0 workers give 1. With 0 jobs this is
    // 0, so the caller's thread runs the loop, which ends at once.
    const std::size_t threads = std::min<std::size_t>(std::max(1u, workers), count);
    if (threads <= 1) {
        worker();
        return;
    }
    // The jthreads join when the vector is destroyed on return, so the function returns only after
    // every thread has finished its last job.
    std::vector<std::jthread> pool;
    pool.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
}

} // namespace tessaline::cli
