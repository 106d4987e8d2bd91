#pragma once
// Large (2 MiB) pages behind whole-text buffers: they save most of the cost of first touching
// fresh memory. Header-only, so that the engine takes it without linking any other system call.

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tessaline::pages {

inline constexpr std::uintptr_t kLargePage = 2u << 20;

inline std::uintptr_t LargePageUp(const void* at) {
    return (reinterpret_cast<std::uintptr_t>(at) + kLargePage - 1) & ~(kLargePage - 1);
}

inline std::uintptr_t LargePageDown(const void* at) { return reinterpret_cast<std::uintptr_t>(at) & ~(kLargePage - 1); }

// Asks for large pages behind the whole large pages of [data, data + bytes); where the system
// has none to give, nothing happens.
inline void AdviseLarge(void* data, std::size_t bytes) {
#ifdef __linux__
    const std::uintptr_t begin = LargePageUp(data);
    const std::uintptr_t end = LargePageDown(static_cast<char*>(data) + bytes);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Gives the memory under the whole large pages of [begin, end) back to the system: the caller
// has no more use for those bytes, which read as zeros afterwards. Whole large pages only, so
// that none is split.
inline void GiveBack(const void* begin, const void* end) {
#ifdef __linux__
    const std::uintptr_t from = LargePageUp(begin);
    const std::uintptr_t to = LargePageDown(end);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)begin;
    (void)end;
#endif
}

// Gives the memory of freed small buffers back to the system, which the allocator otherwise keeps
// for reuse: many short texts freed one by one while one large buffer fills would be held twice.
inline void GiveBackFreed() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

// `buffer` becomes empty, with room for `size` bytes in fresh memory advised for large pages.
inline void ReserveLarge(std::string& buffer, std::size_t size) {
    buffer = std::string();
    buffer.reserve(size);
    AdviseLarge(buffer.data(), size);
}

} // namespace tessaline::pages
