#pragma once
// Running many independent pieces of work on a few threads at once.

#include <cstddef>
#include <functional>

namespace tessaline::cli {

// The processor cores this process may run on (at least 1).
unsigned AvailableCores();

// Calls work(0) to work(count - 1), each once, on up to `workers` threads at once, taking the
// indexes in order; returns when every call has returned. `work` must not throw. With one
// worker everything runs on the calling thread.
void RunJobs(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& work);

} // namespace tessaline::cli
