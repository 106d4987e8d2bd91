#pragma once
// Work shared with a second processor core.

#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace tessaline {

namespace beside_detail {
// -1: ask the machine; 0 or 1: the answer a test gave.
inline std::atomic<int> forcedSecondCore{-1};
} // namespace beside_detail

// Whether the machine has a second processor core for work beside this thread.
inline bool HasSecondCore() {
    if (const int forced = beside_detail::forcedSecondCore.load(std::memory_order_relaxed); forced >= 0)
        return forced != 0;
    static const bool second = std::thread::hardware_concurrency() > 1;
    return second;
}

// Tests only: HasSecondCore answers `second` from now on whatever the machine, so that both the
// one-core and the two-core paths run everywhere; nothing asks the machine again.
inline void ForceSecondCoreForTests(std::optional<bool> second) {
    beside_detail::forcedSecondCore.store(second ? (*second ? 1 : 0) : -1, std::memory_order_relaxed);
}

// Whether work on `size` bytes is worth sharing with a second core: the machine has one, and the
// work is large enough to repay a thread.
inline bool TwoCoresPay(std::size_t size) {
    constexpr std::size_t kWorthTwoCores = 4u << 20;
    return size >= kWorthTwoCores && HasSecondCore();
}

// Where a large text is cut in two for two cores: just after the first LF past the middle, or 0
// when two cores do not pay or there is no LF. An LF always ends a character, of a document text
// as of CP949 or UTF-8 bytes, so one starts right after it.
inline std::size_t HalfAfterLineBreak(std::string_view text) {
    if (!TwoCoresPay(text.size())) return 0;
    const std::size_t lf = text.find('\n', text.size() / 2);
    return lf == std::string_view::npos ? 0 : lf + 1;
}

// Runs `second` on a thread of its own while `first` runs on this one, and waits for both; one
// after the other when no thread is to be had. An exception of either is thrown once both ended.
template <typename Second, typename First>
void RunBeside(Second second, First first) {
    std::exception_ptr secondFailed;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                second();
            } catch (...) {
                secondFailed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        second();
    }
    std::exception_ptr firstFailed;
    try {
        first();
    } catch (...) {
        firstFailed = std::current_exception();
    }
    if (thread.joinable()) thread.join();
    if (firstFailed) std::rethrow_exception(firstFailed);
    if (secondFailed) std::rethrow_exception(secondFailed);
}

} // namespace tessaline
