#pragma once
// Deflating and the CRC-32 of ZIP entries, one way for every archive the program writes: the
// desktop's books, and the page's, whose bytes must be the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace tessaline::books {

// Deflates bytes as a ZIP entry's data, at one level, reusing its compressor from entry to entry.
class Deflater {
public:
    explicit Deflater(int level); // throws AppError where the compressor cannot be had
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    std::string operator()(std::string_view data);
    // The same, where it takes at most `most` bytes; nothing where it would take more. Spares a
    // room as large as `data` where the result is known to be small.
    std::optional<std::string> Within(std::string_view data, std::size_t most);

private:
    ::libdeflate_compressor* compressor_;
    std::string scratch_;
};

// The CRC-32 a ZIP entry carries for `data`.
std::uint32_t Crc32(std::string_view data);

} // namespace tessaline::books
