#pragma once
// A book's entries made and deflated ahead of the ZIP library, in order, on worker threads:
// deflating is most of a large book's time, and the library then only copies what it gets.
// Internal to books/.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "books/Deflater.h"
#include "books/ZipArchive.h"

namespace tessaline::books::detail {

struct PackedEntry {
    std::string Bytes; // raw deflate data, or a stored entry's bytes as made
    std::uint64_t Size = 0; // the entry's bytes before deflating
    std::uint32_t Crc = 0; // their CRC-32
};

using books::Deflater;

// Makes `content` and, with `deflate`, deflates it with `deflater`. Throws what `content`
// threw, or AppError where deflating fails.
PackedEntry Pack(const EntryContent& content, bool deflate, Deflater& deflater);

struct EntryJob {
    const EntryContent* Content;
    bool Deflate;
};

class EntryPacker {
public:
    // `workers` threads make the entries a few ahead of the one taken; with none (or none to be
    // had) each is made when it is taken.
    EntryPacker(std::vector<EntryJob> jobs, int level, unsigned workers);
    ~EntryPacker();
    EntryPacker(const EntryPacker&) = delete;
    EntryPacker& operator=(const EntryPacker&) = delete;

    // Entry `index` (made again if it was taken before). Throws what packing it threw.
    PackedEntry Take(std::size_t index);

private:
    struct Slot {
        PackedEntry Entry;
        std::exception_ptr Failure;
        bool Ready = false;
        bool Taken = false;
    };
    void Work();

    std::vector<EntryJob> jobs_;
    int level_;
    Deflater own_; // for entries made when taken
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0; // the next entry a worker makes
    std::size_t wanted_ = 0; // the furthest entry taken so far
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

} // namespace tessaline::books::detail
