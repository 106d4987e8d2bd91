#pragma once
// A ZIP archive written in memory the way the converter's ZIP library writes its books (the same
// headers, fields and order), so that the page's book is the converter's byte for byte.

#include <cstdint>
#include <string>
#include <string_view>

#include "books/DosDate.h"

namespace tessaline::web {

class ZipWriter {
public:
    explicit ZipWriter(books::DosStamp stamp) : stamp_(stamp) {}

    // Room for an archive of about `bytes`, taken at once.
    void Expect(std::size_t bytes);

    // Adds an entry named `name` (UTF-8) whose `data` are its `size` bytes with CRC `crc`,
    // stored or, with `deflated`, raw deflate data. Throws AppError when the archive would pass
    // what a ZIP file without its 64-bit extension holds.
    void Add(std::string_view name, std::string_view data, std::uint64_t size, std::uint32_t crc, bool deflated);

    // The archive; the writer is empty afterwards.
    std::string Finish();

private:
    std::string body_;
    std::string directory_;
    books::DosStamp stamp_;
    std::uint32_t entries_ = 0;
};

} // namespace tessaline::web
