#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "books/EntryPacker.h"

namespace tessaline::books::detail {
namespace {

std::string Inflated(const std::string& deflated, std::size_t size) {
    std::string out(size, '\0');
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

// Entries of all sizes, some stored, taken in order, by the taking thread alone and with
// workers ahead of it: each comes back whole, with its size and CRC, and the same bytes.
TEST(EntryPacker, EveryEntryComesBackAsMadeWithOrWithoutWorkers) {
    std::mt19937 rng(7);
    std::vector<std::string> contents;
    for (const std::size_t size : {0, 1, 100, 70000, 300000, 5, 4096})
        for (int copy = 0; copy < 6; ++copy) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(copy % 2 ? rng() % 4 + 'a' : rng());
            contents.push_back(text);
        }
    std::vector<EntryContent> makers;
    for (const std::string& text : contents) makers.push_back([&text] { return text; });
    std::vector<EntryJob> jobs;
    for (std::size_t i = 0; i < makers.size(); ++i) jobs.push_back({&makers[i], i % 5 != 0});

    std::vector<std::string> alone;
    for (const unsigned workers : {0u, 2u}) {
        EntryPacker packer(jobs, 1, workers);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const PackedEntry entry = packer.Take(i);
            ASSERT_EQ(entry.Size, contents[i].size());
            EXPECT_EQ(entry.Crc, crc32(0, reinterpret_cast<const Bytef*>(contents[i].data()),
                                       static_cast<uInt>(contents[i].size())));
            EXPECT_EQ(jobs[i].Deflate ? Inflated(entry.Bytes, entry.Size) : entry.Bytes, contents[i]) << i;
            if (workers == 0) alone.push_back(entry.Bytes);
            else EXPECT_EQ(entry.Bytes, alone[i]) << i;
        }
    }
}

// Workers make only a few entries ahead of the one taken, however long the taker waits, so that
// a large book's deflated pages never pile up in memory.
TEST(EntryPacker, WorkersStayAFewEntriesAheadOfTheTaker) {
    std::atomic<std::size_t> made{0};
    const EntryContent page = [&made] {
        ++made;
        return std::string(1000, 'x');
    };
    std::vector<EntryJob> jobs(60, EntryJob{&page, true});
    EntryPacker packer(jobs, 1, 2);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50)); // time to run ahead
        packer.Take(i);
        EXPECT_LE(made.load(), i + 6) << "entries made when entry " << i << " was taken";
    }
}

// A page that cannot be made fails where it is taken, an entry taken again is made again, and
// a packer left with entries untaken ends without waiting for them.
TEST(EntryPacker, AFailureReachesTheTakerAndNothingHangs) {
    const EntryContent fine = [] { return std::string(1000, 'x'); };
    const EntryContent broken = []() -> std::string { throw std::runtime_error("no page"); };
    std::vector<EntryJob> jobs;
    for (int i = 0; i < 40; ++i) jobs.push_back({i == 2 ? &broken : &fine, true});
    for (const unsigned workers : {0u, 2u}) {
        EntryPacker packer(jobs, 1, workers);
        EXPECT_EQ(Inflated(packer.Take(0).Bytes, 1000), std::string(1000, 'x'));
        EXPECT_EQ(packer.Take(0).Size, 1000u);
        EXPECT_EQ(packer.Take(1).Size, 1000u);
        EXPECT_THROW(packer.Take(2), std::runtime_error);
    }
}

} // namespace
} // namespace tessaline::books::detail
