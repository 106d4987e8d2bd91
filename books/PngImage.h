#pragma once
// PNG images the program draws itself.

#include <cstdint>
#include <string>
#include <vector>

namespace tessaline::books {

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The PNG file of a picture of `width` by `height` pixels, each an index into `palette` (at most
// 256 colours), row by row.
std::string PalettePng(int width, int height, const std::vector<Rgb>& palette, const std::vector<std::uint8_t>& pixels);

} // namespace tessaline::books
