// The pages of a large reading buffer are readied on a second core. This executable stands in
// for madvise, to hold that work open a while, and for operator delete, to see whether the reader
// frees a buffer (moving it to a larger one) while the other core still works on it.

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "support/FolderTest.h"
#include "textfile/DocumentFile.h"
#include "textfile/PrivateCharacters.h"

namespace {

std::atomic<std::uintptr_t> readiedBegin{0};
std::atomic<int> readyings{0};
std::atomic<int> freedWhileReadied{0};

void NoteFree(void* p) {
    const std::uintptr_t begin = readiedBegin.load();
    if (p == nullptr || begin == 0) return;
    const auto block = reinterpret_cast<std::uintptr_t>(p);
    if (begin >= block && begin < block + malloc_usable_size(p)) ++freedWhileReadied;
}

} // namespace

extern "C" int madvise(void* address, size_t length, int advice) {
#ifdef MADV_POPULATE_WRITE
    if (advice == MADV_POPULATE_WRITE) {
        ++readyings;
        readiedBegin = reinterpret_cast<std::uintptr_t>(address);
        // Long enough for the reader to get through the whole test file meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto result = static_cast<int>(::syscall(SYS_madvise, address, length, advice));
        readiedBegin = 0;
        return result;
    }
#endif
    return static_cast<int>(::syscall(SYS_madvise, address, length, advice));
}

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    NoteFree(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    NoteFree(p);
    std::free(p);
}

namespace tessaline {
namespace {

class PagesReadiedTest : public test::FolderTest {};

TEST_F(PagesReadiedTest, AReadingBufferThatGrowsIsNotFreedUnderTheOtherCore) {
#ifndef MADV_POPULATE_WRITE
    GTEST_SKIP() << "no page readying on this system";
#endif
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: nothing is readied";
    // Lone breaks grow into CR LF past the room kept for them, so the text moves while read.
    const struct {
        const char* name;
        const char* line;
    } kCases[] = {{"lone LF", "a\n"}, {"lone CR", "a\r"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        while (bytes.size() < (9u << 20)) bytes += c.line; // a second half worth a core
        const std::string path = Write("grows.txt", bytes);
        readyings = 0;
        freedWhileReadied = 0;
        PrivateCharacters characters;
        const DocumentRead read = ReadDocumentFile(path, EncodingChoice::Auto, characters);
        EXPECT_EQ(read.Text.size(), bytes.size() / 2 * 3);
        EXPECT_EQ(readyings.load(), 1);
        EXPECT_EQ(freedWhileReadied.load(), 0);
    }
}

} // namespace
} // namespace tessaline
