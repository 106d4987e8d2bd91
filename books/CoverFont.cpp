/*
 * Wraps the stb_truetype rasteriser around the typeface embedded at build time. The constructor
 * parses it once; Layout places each glyph along a line with kerning; Width returns that line's
 * advance; Draw rasterises each placed glyph at its fractional position and adds its coverage into
 * a grey-scale picture.
 */
#include "books/CoverFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "system/AppError.h"

// The rasteriser is compiled here alone; its floating point is plain IEEE arithmetic (no
// contraction, see CMakeLists.txt), so the desktop and the browser draw the same pixels.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

// Generated at build time from the typeface file (EmbedFile.cmake).
extern const unsigned char kCoverFontData[];
extern const std::size_t kCoverFontSize;

namespace tessaline::books {

// Keeps the rasteriser's parsed font behind a pointer, so the header needs no stb_truetype types.
struct CoverFont::Face {
    stbtt_fontinfo Info{};
};

CoverFont::CoverFont() : face_(std::make_unique<Face>()) {
    // Data the rasteriser cannot parse throws here, so a constructed CoverFont always holds a
    // parsed face.
    if (!stbtt_InitFont(&face_->Info, kCoverFontData, stbtt_GetFontOffsetForIndex(kCoverFontData, 0)))
        throw AppError("Cannot read the cover's typeface");
}

CoverFont::~CoverFont() = default;

namespace {

struct Placed {
    int Glyph;
    double X; // its origin, in pixels from the text's start
};

// The origins are in pixels: each glyph's advance times scale, plus kerning against the previous
// glyph found. Characters without a glyph (index 0) are skipped and leave no gap, and kerning then
// pairs the glyphs on either side of them. `width` receives the pen position after the last glyph.
std::vector<Placed> Layout(const stbtt_fontinfo& info, std::u32string_view text, float scale, double& width) {
    std::vector<Placed> placed;
    double x = 0;
    int previous = 0;
    for (const char32_t c : text) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (glyph == 0) continue;
        if (previous) x += scale * stbtt_GetGlyphKernAdvance(&info, previous, glyph);
        placed.push_back({glyph, x});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        x += scale * advance;
        previous = glyph;
    }
    width = x;
    return placed;
}

} // namespace

double CoverFont::Width(std::u32string_view text, double pixels) const {
    double width = 0;
    Layout(face_->Info, text, stbtt_ScaleForMappingEmToPixels(&face_->Info, static_cast<float>(pixels)), width);
    return width;
}

void CoverFont::Draw(std::u32string_view text, double pixels, double left, int baseline, Coverage& into) const {
    const stbtt_fontinfo& info = face_->Info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    double width = 0;
    for (const Placed& p : Layout(info, text, scale, width)) {
        const double at = left + p.X;
        // The glyph is drawn at whole pixel `whole`, with the fraction as a subpixel shift: a
        // start of 10.3 gives column 10 and shift 0.3, so fractional origins are rendered rather
        // than rounded.
        const int whole = static_cast<int>(std::floor(at));
        const auto shift = static_cast<float>(at - whole);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, p.Glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph without ink, such as a space, has an empty box and is skipped; Layout already
        // counted its advance.
        if (w <= 0 || h <= 0) continue;
        std::vector<std::uint8_t> glyph(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmapSubpixel(&info, glyph.data(), w, h, w, scale, scale, shift, 0, p.Glyph);
        for (int y = 0; y < h; ++y) {
            // y0 is the box's top relative to the baseline, negative above it. Rows and columns
            // outside the picture are clipped one pixel at a time.
            const int row = baseline + y0 + y;
            if (row < 0 || row >= into.Height) continue;
            for (int x = 0; x < w; ++x) {
                const int column = whole + x0 + x;
                if (column < 0 || column >= into.Width) continue;
                std::uint8_t& pixel = into.Pixels[static_cast<std::size_t>(row) * into.Width + column];
                // Glyphs that touch add up, as ink does, never past full.
                pixel = static_cast<std::uint8_t>(std::min(255, pixel + glyph[static_cast<std::size_t>(y) * w + x]));
            }
        }
    }
}

} // namespace tessaline::books
