// The pages of a large reading buffer are readied on a second core. This executable stands in
// for madvise, to hold that work open a while, and then sees whether the pages it was given are
// still there: a reader that moves its text to a larger buffer meanwhile frees the old one, which
// a large block gives straight back to the system. (Under a sanitizer the freed block is held
// back instead, and the test sees nothing.)

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "support/FolderTest.h"
#include "textfile/DocumentFile.h"
#include "textfile/PrivateCharacters.h"

namespace {

std::atomic<int> readyings{0};
std::atomic<int> readiedGone{0};

} // namespace

extern "C" int madvise(void* address, size_t length, int advice) {
#ifdef MADV_POPULATE_WRITE
    if (advice == MADV_POPULATE_WRITE) {
        ++readyings;
        // Long enough for the reader to get through the whole test file meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto result = static_cast<int>(::syscall(SYS_madvise, address, length, advice));
        if (result != 0 && errno == ENOMEM) ++readiedGone;
        return result;
    }
#endif
    return static_cast<int>(::syscall(SYS_madvise, address, length, advice));
}

namespace tessaline {
namespace {

class PagesReadiedTest : public test::FolderTest {};

TEST_F(PagesReadiedTest, AReadingBufferThatGrowsIsNotFreedUnderTheOtherCore) {
#ifndef MADV_POPULATE_WRITE
    GTEST_SKIP() << "no page readying on this system";
#endif
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: nothing is readied";
    // Every large block its own mapping, given back when freed, however many came before.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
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
        readiedGone = 0;
        PrivateCharacters characters;
        const DocumentRead read = ReadDocumentFile(path, EncodingChoice::Auto, characters);
        EXPECT_EQ(read.Text.size(), bytes.size() / 2 * 3);
        EXPECT_EQ(readyings.load(), 1);
        EXPECT_EQ(readiedGone.load(), 0);
    }
}

} // namespace
} // namespace tessaline
