#include "books/PngImage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "books/Deflater.h"

namespace tessaline::books {
namespace {

void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t begin = out.size();
    out += type;
    out += data;
    PutBig32(out, Crc32(std::string_view(out).substr(begin)));
}

std::uint32_t Adler32(std::string_view data) {
    constexpr std::uint32_t kBase = 65521;
    constexpr std::size_t kRun = 5552; // the most bytes whose sums cannot overflow 32 bits
    std::uint32_t a = 1, b = 0;
    for (std::size_t at = 0; at < data.size(); at += kRun) {
        for (const char c : data.substr(at, kRun)) {
            a += static_cast<std::uint8_t>(c);
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return (b << 16) | a;
}

} // namespace

std::string PalettePng(int width, int height, const std::vector<Rgb>& palette, std::vector<std::uint8_t> pixels) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x03\x00\x00\x00", 5); // 8-bit indices, no interlace
    PutChunk(png, "IHDR", header);
    std::string colours;
    for (const Rgb& c : palette) colours += {static_cast<char>(c.R), static_cast<char>(c.G), static_cast<char>(c.B)};
    PutChunk(png, "PLTE", colours);

    // Each row behind its filter byte, none: a drawn picture's rows mostly repeat the one above,
    // which deflate finds. Moved from the last, so that no row is overwritten before it moves.
    const auto w = static_cast<std::size_t>(width);
    pixels.resize((w + 1) * static_cast<std::size_t>(height));
    for (std::size_t y = static_cast<std::size_t>(height); y-- > 0;) {
        std::memmove(pixels.data() + y * (w + 1) + 1, pixels.data() + y * w, w);
        pixels[y * (w + 1)] = 0;
    }
    const std::string_view rows(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    // A zlib stream: its header (deflate, fastest), the deflated rows, their Adler-32. Flat
    // colours deflate well at any level; higher ones only cost time.
    std::string stream("\x78\x01", 2);
    Deflater deflate(1);
    // A drawn picture deflates to a few dozen kilobytes; any other takes the room it needs.
    const std::optional<std::string> small = deflate.Within(rows, 256u << 10);
    stream += small ? *small : deflate(rows);
    PutBig32(stream, Adler32(rows));
    PutChunk(png, "IDAT", stream);
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace tessaline::books
