#pragma once
// The typeface drawn covers are set in, built into the program so that a cover is the same
// picture on every machine and in the browser, whatever fonts are installed there.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tessaline::books {

// A grey-scale picture: one coverage byte per pixel, 0 (none) to 255 (full), row by row.
struct Coverage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

class CoverFont {
public:
    CoverFont(); // the built-in typeface
    ~CoverFont();
    CoverFont(const CoverFont&) = delete;
    CoverFont& operator=(const CoverFont&) = delete;

    // The advance of `text` set `pixels` high (the em), kerning included. Characters the
    // typeface lacks take no room.
    double Width(std::u32string_view text, double pixels) const;
    // Draws `text` into `into`, its baseline at `baseline`, its start at `left`.
    void Draw(std::u32string_view text, double pixels, double left, int baseline, Coverage& into) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

} // namespace tessaline::books
