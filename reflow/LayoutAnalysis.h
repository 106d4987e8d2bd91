#pragma once
// How a serial was laid out, read from the whole text: whether and how its lines were wrapped
// (width, counted in characters, columns or bytes; hard or at word boundaries), and what marks
// its paragraphs (blank lines, indents, short last lines, nothing). Then every line break is
// judged by that layout, and by the language where the layout cannot tell. Internal to reflow/.

#include <array>
#include <cstdint>
#include <string_view>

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
    bool WordWrap = false;
    std::uint32_t Width = 0;
    // A narrower width that another part of the text was hard-wrapped at (episodes joined
    // into one file), or 0.
    std::uint32_t NarrowWidth = 0;
    bool StartsNarrow = false; // the text's first lines are wrapped at the narrower width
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

// Which of a text's two widths the lines being read were wrapped at: the wide one from a line
// longer than the narrow one, the narrow one from two lines in a row that end exactly there.
class WidthTracker {
public:
    explicit WidthTracker(const Layout& layout) : layout_(layout), local_(layout) {
        if (layout.StartsNarrow) local_.Width = layout.NarrowWidth;
    }

    // The layout to judge the break after `line` by.
    const Layout& After(const LineShape& line);

private:
    const Layout& layout_;
    Layout local_;
    bool lastAtNarrow_ = false;
};

// Calls visit(line) for every line of the text in order, the last one without a break too
// (an empty last line after a final break is not visited).
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        const LineShape line = ReadLine(text, at);
        visit(line);
        at = line.HasBreak ? line.End + 2 : line.End;
    }
}

} // namespace tessaline::detail
