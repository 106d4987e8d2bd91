#pragma once
// A ZipArchive made in memory with libzip.

#include <cstddef>
#include <vector>

#include "books/ZipArchive.h"

namespace tessaline::books {

class LibzipArchive final : public ZipArchive {
public:
    // `level`: the deflate level of deflated entries, 1 (fastest) to 9 (smallest).
    explicit LibzipArchive(int level);
    ~LibzipArchive() override;

    using ZipArchive::Add;
    void Add(const std::string& name, EntryContent content, Packing packing, EntryWritten written) override;
    void Expect(std::size_t bytes) override { expectedSize_ = bytes; }
    std::string Finish(std::int64_t time) override;

private:
    struct Entry {
        std::string Name;
        EntryContent Content;
        Packing How;
        EntryWritten Written;
    };
    int level_;
    std::size_t expectedSize_ = 0;
    std::vector<Entry> entries_;
};

} // namespace tessaline::books
