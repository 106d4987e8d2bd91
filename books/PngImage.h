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
// 256 colours), row by row. The rows are laid out for the file where they stand: where `pixels`
// has room for a byte more a row, the picture is never held twice.
std::string PalettePng(int width, int height, const std::vector<Rgb>& palette, std::vector<std::uint8_t> pixels);

} // namespace tessaline::books
