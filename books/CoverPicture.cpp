// The drawn cover: a dark panel on paper, two gilt rules, the title between them and the author
// below, as a PNG picture.
#include <algorithm>
#include <cmath>
#include <map>

#include "books/BookCover.h"
#include "books/CoverFont.h"
#include "books/PngImage.h"
#include "system/Utf8.h"

namespace tessaline::books {
namespace {

// The title cut into lines of about `width` characters, at spaces where there are any.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width, std::size_t mostLines) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8::Decode(text, at).Length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < characters.size()) {
        std::size_t end = std::min(characters.size(), at + width);
        if (end < characters.size()) {
            for (std::size_t space = end; space > at + width / 2; --space)
                if (characters[space] == " ") {
                    end = space;
                    break;
                }
        }
        std::string line;
        for (std::size_t i = at; i < end; ++i) line += characters[i];
        if (lines.size() + 1 == mostLines && end < characters.size()) {
            line += "\xE2\x80\xA6";
            end = characters.size();
        }
        lines.push_back(line);
        at = end;
        while (at < characters.size() && characters[at] == " ") ++at;
    }
    return lines;
}

constexpr int kWidth = 1200, kHeight = 1600;
constexpr Rgb kPaper{0xF4, 0xEF, 0xE4}, kPanel{0x2F, 0x3E, 0x46}, kGilt{0xD9, 0xC7, 0xA0};
constexpr int kTextWidth = 960; // between the rules' ends
constexpr int kInkLevels = 64; // a palette holds every blend of the panel with both inks

// The picture as palette indices; colours are added to the palette as they are first used.
class Canvas {
public:
    Canvas() {
        // With room for the byte each row takes in the file, so that the PNG is made in place.
        pixels_.reserve(static_cast<std::size_t>(kWidth + 1) * kHeight);
        pixels_.resize(static_cast<std::size_t>(kWidth) * kHeight);
        Fill(0, 0, kWidth, kHeight, kPaper);
    }

    void Fill(int left, int top, int width, int height, Rgb colour) {
        const std::uint8_t index = IndexOf(colour);
        for (int y = top; y < top + height; ++y)
            std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + left, width, index);
    }

    // Text centred on the picture, its baseline at `baseline`, at most kTextWidth wide.
    void Write(const CoverFont& font, const std::string& text, double pixels, int baseline, Rgb ink) {
        const std::u32string characters = utf8::CodePoints(text);
        const double natural = font.Width(characters, pixels);
        if (natural > kTextWidth) pixels = pixels * kTextWidth / natural;
        const double width = std::min<double>(natural, kTextWidth);
        // Drawn into a strip from 1.2 em above the baseline to half an em below: every glyph's ink.
        const int top = std::max(0, baseline - static_cast<int>(pixels * 1.2));
        const int bottom = std::min(kHeight, baseline + static_cast<int>(pixels * 0.5));
        Coverage strip{kWidth, bottom - top, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * (bottom - top))};
        font.Draw(characters, pixels, (kWidth - width) / 2, baseline - top, strip);
        const std::size_t offset = static_cast<std::size_t>(top) * kWidth;
        for (std::size_t i = 0; i < strip.Pixels.size(); ++i) {
            if (!strip.Pixels[i]) continue;
            const int level = (strip.Pixels[i] * kInkLevels + 127) / 255;
            std::uint8_t& pixel = pixels_[offset + i];
            pixel = IndexOf(Blend(palette_[pixel], ink, level));
        }
    }

    std::string Png() && { return PalettePng(kWidth, kHeight, palette_, std::move(pixels_)); }

private:
    static Rgb Blend(Rgb under, Rgb ink, int level) {
        auto mix = [level](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>((a * (kInkLevels - level) + b * level + kInkLevels / 2) / kInkLevels);
        };
        return {mix(under.R, ink.R), mix(under.G, ink.G), mix(under.B, ink.B)};
    }

    std::uint8_t IndexOf(Rgb colour) {
        const std::uint32_t key = colour.R << 16 | colour.G << 8 | colour.B;
        if (const auto found = indices_.find(key); found != indices_.end()) return found->second;
        // Full, the palette gives the nearest colour it has; only text over text could get here.
        if (palette_.size() == 256) {
            auto distance = [&](const Rgb& c) {
                return std::abs(c.R - colour.R) + std::abs(c.G - colour.G) + std::abs(c.B - colour.B);
            };
            return static_cast<std::uint8_t>(
                std::min_element(palette_.begin(), palette_.end(),
                                 [&](const Rgb& a, const Rgb& b) { return distance(a) < distance(b); }) -
                palette_.begin());
        }
        palette_.push_back(colour);
        return indices_[key] = static_cast<std::uint8_t>(palette_.size() - 1);
    }

    std::vector<std::uint8_t> pixels_;
    std::vector<Rgb> palette_;
    std::map<std::uint32_t, std::uint8_t> indices_;
};

} // namespace

CoverLines CoverLinesOf(const std::string& title, const std::string& author) {
    CoverLines lines{Wrapped(title, 9, 4), std::nullopt};
    if (!author.empty()) lines.Author = Wrapped(author, 16, 1).front();
    return lines;
}

CoverImage DrawnCover(const std::string& title, const std::string& author) {
    const CoverLines lines = CoverLinesOf(title, author);
    const CoverFont font;
    Canvas canvas;
    canvas.Fill(80, 80, 1040, 1440, kPanel);
    canvas.Fill(120, 380, kTextWidth, 4, kGilt);
    canvas.Fill(120, 1120, kTextWidth, 4, kGilt);
    const int size = 100, step = 132;
    int baseline = 750 - static_cast<int>(lines.Title.size() - 1) * step / 2 + size / 3;
    for (const std::string& line : lines.Title) {
        canvas.Write(font, line, size, baseline, kPaper);
        baseline += step;
    }
    if (lines.Author) canvas.Write(font, *lines.Author, 60, 1280, kGilt);
    return {std::move(canvas).Png(), "image/png"};
}

} // namespace tessaline::books
