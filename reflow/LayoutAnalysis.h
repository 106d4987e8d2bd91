#pragma once
// How a serial was laid out, read from the whole text: whether and how its lines were wrapped
// (width, counted in characters, columns or bytes; hard or at word boundaries), and what marks
// its paragraphs (blank lines, indents, short last lines, nothing). Then every line break is
// judged by that layout, and by the language where the layout cannot tell. Internal to reflow/.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "reflow/LineShape.h"

namespace tessaline::detail {

enum class BreakKind : std::uint8_t {
    Paragraph, // the break stays
    Section, // the break stays as a section break (a longer run of blank lines)
    JoinSpace, // a wrap between words
    JoinTight, // a wrap inside a word
};

struct Layout {
    bool Wrapped = false;
    Metric Measure = kChars;
    Advances Advance = kTypicalAdvances; // the font's, for visual widths
    bool WordWrap = false;
    std::uint32_t Width = 0;
    // Every width a text hard-wrapped at more than one was wrapped at, ascending (episodes
    // saved in different places, a width changing by passage or paragraph); Width is the
    // widest. Empty for a text wrapped at one width.
    std::vector<std::uint32_t> AllWidths;
    std::uint32_t BlankBase = 0; // blank lines that follow every line
    bool BlankMarks = false; // more blank lines than that mark a paragraph end
    std::uint32_t ParagraphBlanks = 0; // as many as mark most paragraph ends then, or 0
    // Indents that open a paragraph: firmly (no wrap leaves them), or only after a sentence end.
    std::array<bool, kIndentKinds> IndentMarks{};
    std::array<bool, kIndentKinds> IndentFirm{};
    bool EdgeSpaces = false; // a hard wrap left the space it fell on at a line's edge
    bool SoftEndings = false; // sentences of this text often end without a full stop
    bool SentenceLines = false; // unwrapped, one sentence a line, paragraphs marked
    // The evidence for the wrap: gaps between lines that fit it, of all gaps between lines read.
    std::uint32_t WrapFits = 0;
    std::uint32_t Gaps = 0;
    bool Structured() const;
};

// Reads the text (CP949, CR LF), or of a long one a sample of stretches spread over it, twice;
// keeps no per-line data.
Layout AnalyseLayout(std::string_view text);

// As AnalyseLayout, from a smaller sample: cheap enough for every file opened.
Layout GlanceAtLayout(std::string_view text);

// The break between two non-blank lines with `blankLines` blank lines between them.
BreakKind ClassifyBreak(const Layout& layout, std::string_view text, const LineShape& before, const LineShape& after,
                        std::uint32_t blankLines);

// Widths a wrapped line can have been wrapped at, given the line after it: the line must fit,
// and the next character (hard wrap) or word (word wrap) must not. An indent may or may not
// have counted, and spaces at the end may be the wrap's or added (`clean` leaves out the
// widths at which they would have been added): up to two ranges, empty where Low > High.
struct Span {
    std::uint32_t Low;
    std::uint32_t High;
};
std::array<Span, 2> WrapSpans(const LineShape& line, const LineShape& next, Metric m, bool wordWrap, bool clean);

// The advances to read the lines of a text in this layout with: none unless it is measured
// visually.
inline const Advances* AdvancesFor(const Layout& layout) {
    return layout.Measure == kVisual ? &layout.Advance : nullptr;
}

// How far a visual width may be off the font's real advance: the advances are learnt, not known.
inline std::uint32_t SlackOf(Metric m) { return m == kVisual ? kEm : 0; }

// Calls visit(line) for every line of the text in order, the last one without a break too
// (an empty last line after a final break is not visited).
// `advances`, where given, are the font's to measure visual widths in.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit, const Advances* advances = nullptr) {
    std::size_t at = 0;
    while (at < text.size()) {
        const LineShape line = ReadLine(text, at, advances);
        visit(line);
        at = line.HasBreak ? line.End + 2 : line.End;
    }
}

} // namespace tessaline::detail
