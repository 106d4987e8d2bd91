#include "books/Deflater.h"

#include <libdeflate.h>

#include "system/AppError.h"

namespace tessaline::books {
namespace {

AppError DeflateError() { return AppError("Cannot make the book. %s", {"Deflating failed"}); }

} // namespace

// libdeflate rather than zlib: on a 50 MB serial the book writer took 0.7 s instead of 1.0 s at
// level 1, for a book 6 per cent smaller. Its compressor needs the whole input at once, which a
// page is.
Deflater::Deflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {
    if (!compressor_) throw DeflateError();
}

Deflater::~Deflater() { libdeflate_free_compressor(compressor_); }

std::string Deflater::operator()(std::string_view data) {
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor_, data.size());
    if (scratch_.size() < bound) scratch_.resize(bound);
    const std::size_t size = libdeflate_deflate_compress(compressor_, data.data(), data.size(), scratch_.data(), bound);
    if (size == 0) throw DeflateError();
    return scratch_.substr(0, size);
}

std::optional<std::string> Deflater::Within(std::string_view data, std::size_t most) {
    std::string out(most, '\0');
    const std::size_t size = libdeflate_deflate_compress(compressor_, data.data(), data.size(), out.data(), most);
    if (size == 0) return std::nullopt;
    out.resize(size);
    return out;
}

std::uint32_t Crc32(std::string_view data) { return libdeflate_crc32(0, data.data(), data.size()); }

} // namespace tessaline::books
