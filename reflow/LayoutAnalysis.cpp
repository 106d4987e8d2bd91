// Guarded by tests/reflow/LayoutAnalysisTest.cpp, SmartReflowTest.cpp and the smart_mode_layout_floors check.
#include "reflow/LayoutAnalysis.h"

#include <algorithm>
#include <vector>

namespace tessaline::detail {
namespace {

// A part of a count: Num in every Den. Compared in integers, so a rule reads the same at any
// text length.
struct Share {
    std::uint32_t Num;
    std::uint32_t Den;
};
constexpr bool AtLeast(std::int64_t part, std::int64_t whole, Share s) { return part * s.Den >= whole * s.Num; }
constexpr bool AtMost(std::int64_t part, std::int64_t whole, Share s) { return part * s.Den <= whole * s.Num; }
constexpr bool Below(std::int64_t part, std::int64_t whole, Share s) { return !AtLeast(part, whole, s); }
constexpr bool Above(std::int64_t part, std::int64_t whole, Share s) { return !AtMost(part, whole, s); }

// Every number the analysis decides by. Each says what it separates and which layout (of the
// smart-mode tests and tools/layout_samples.py) showed where the line falls; a change here
// shows in that check's per-layout figures.
struct Thresholds {
    // Reading. The whole of a text up to WholeText bytes; of a longer one, SampleParts stretches
    // of whole lines spread over it, together as long: the layout shows as well there, and the
    // analysis stays a small part of a conversion (reflow_bench --smart on generated novels).
    std::size_t WholeText = 4u << 20;
    std::size_t SampleParts = 32;
    // A glance, for the hint given on opening a file: a text up to GlanceText bytes, and of a
    // longer one as many bytes in SampleParts stretches, which still holds thousands of lines.
    std::size_t GlanceText = 512u << 10;

    // The widths tried. Below MinWidth, short lines of dialogue fit a wrap as well as a wrapped
    // paragraph does (one paragraph a line, lists); MaxWidth bounds the counts, and lines longer
    // than it are treated as never wrapped.
    std::uint32_t MinWidth = 10;
    std::uint32_t MaxWidth = 400;

    // Blank lines that follow nearly every line are layout: the fewest blank lines (up to
    // MaxBlankBase) found after at least BlankBaseShare of the lines. Separates a blank line
    // after every line (chars-blankrun, a few lines of which lack it) from blank lines that
    // stand only between paragraphs (chars-blank).
    std::uint32_t MaxBlankBase = 3;
    Share BlankBaseShare{1, 20};

    // Lines longer than a width, which no wrap at it makes: a few notices or addresses stand
    // in a wrapped text (chars-none-notes), up to OverShare of the lines and at least MinOver;
    // each counts against the width as OverPenalty lines that fit it.
    Share OverShare{1, 20};
    std::uint32_t MinOver = 2;
    std::int64_t OverPenalty = 4;

    // A hard wrap at a width also fits as a word wrap at a narrower margin: it is taken when it
    // fits at least HardOverWord as many lines as the best word wrap (chars-* against word-*).
    Share HardOverWord{4, 5};

    // Wrapped at all: at least MinFits lines and MinFitsShare of the gaps fit the width (a text
    // of mostly one-line paragraphs and dialogue is still wrapped: chars-none-talk), and no more
    // than MaxEndsShare of those end in a mark (one sentence a line, lists: not wrapped).
    std::uint32_t MinFits = 4;
    Share MinFitsShare{1, 25};
    Share MaxEndsShare{1, 2};

    // A second, narrower hard-wrap width (episodes joined into one file, chars-two-widths): at
    // least NarrowBelow under the wide one; the lines the wide width leaves short pile up there,
    // at least MinPile of them and MinPileShare of all short lines, and at least PileOverBelow
    // of as many as at the PileReach widths just below it (last lines of paragraphs spread).
    std::uint32_t NarrowBelow = 3;
    std::int32_t MinPile = 12;
    Share MinPileShare{2, 10};
    std::uint32_t PileReach = 4;
    Share PileOverBelow{3, 4};
    // Counted in columns or bytes, a line at the narrow width may end one short of it: a wide
    // character that did not fit went to the next line.
    std::uint32_t NarrowSlack = 1;

    // Wrapped text, blank lines as paragraph marks: at least MinShortBlank lines end short (a
    // paragraph's last line) and BlankMarkShare of them are followed by more blank lines than
    // the base (chars-blank, word-columns-blank; a blank line before a title alone is none).
    std::uint32_t MinShortBlank = 3;
    Share BlankMarkShare{6, 10};

    // Wrapped text, an indent as a paragraph mark: after at least MinShortIndent short lines
    // and IndentAfterShort of them, and after full lines at most IndentFullOverShort as often
    // (chars-indent, bytes-ideographic; a space a hard wrap leaves at a line's start is no
    // mark). It is firm, opening a paragraph even after a full line, when it follows at most
    // FirmAfterFull of the full lines (chars-indent-in-width, where it counts in the width).
    std::uint32_t MinShortIndent = 3;
    Share IndentAfterShort{3, 10};
    Share IndentFullOverShort{1, 2};
    Share FirmAfterFull{1, 10};

    // A hard wrap keeps the space it falls on at a line's edge: when at least EdgeShare of the
    // full lines show one (or fewer than FewFull full lines tell), a wrap without one falls
    // inside a word and joins tight (the 16-character tests, chars-none).
    std::uint32_t FewFull = 20;
    Share EdgeShare{3, 100};

    // Sentences that end without a full stop (chars-none-bare): of at least MinShortEndings
    // short lines, fewer than FewSentenceEnds end in a mark and at least SoftEndShare in a
    // Hangul sentence ending; such an ending then ends a paragraph as a full stop does.
    std::uint32_t MinShortEndings = 5;
    Share FewSentenceEnds{4, 10};
    Share SoftEndShare{3, 10};

    // Unwrapped text, an indent as a paragraph mark (sentence-indent): on at least
    // MinIndentLines lines, at least IndentMinShare of them and at most IndentMaxShare (an
    // indent on nearly every line marks nothing).
    std::uint32_t MinIndentLines = 2;
    Share IndentMinShare{1, 20};
    Share IndentMaxShare{8, 10};

    // Unwrapped text, blank lines as paragraph marks (sentence-blank): at least MinBlankGaps
    // gaps and BlankGapShare of them hold more blank lines than the base.
    std::uint32_t MinBlankGaps = 2;
    Share BlankGapShare{1, 30};

    // Unwrapped text written one sentence a line within marked paragraphs (sentence-blank,
    // sentence-indent) rather than one paragraph a line (paragraph-a-line-blank): at least
    // MinUnmarked unmarked gaps, SentenceEndShare of them after a sentence's end.
    std::uint32_t MinUnmarked = 3;
    Share SentenceEndShare{7, 10};

    // Blank lines beyond the base that make a section break rather than a paragraph end; where
    // paragraphs themselves are marked by that many, it takes more (a text whose paragraphs
    // all stand two blank lines apart is no text of sections, and its own output, where the
    // blank lines are all there is, reads the same).
    std::uint32_t SectionBlanks = 2;
    std::uint32_t LongestMark = 8; // runs of blank lines counted apart, up to this many
};
constexpr Thresholds kAt{};

// The parts of the text the analysis reads.
using Sample = std::vector<std::string_view>;
Sample SampleOf(std::string_view text, std::size_t whole = kAt.WholeText) {
    const std::size_t part = whole / kAt.SampleParts;
    if (text.size() <= whole) return {text};
    Sample parts;
    for (std::size_t i = 0; i < kAt.SampleParts; ++i) {
        const std::size_t from = text.size() / kAt.SampleParts * i;
        std::size_t begin = i == 0 ? 0 : text.find("\r\n", from);
        if (begin == std::string_view::npos) break;
        if (i > 0) begin += 2;
        const std::size_t end = text.rfind("\r\n", std::min(text.size(), begin + part));
        if (end == std::string_view::npos || end <= begin) continue;
        parts.push_back(text.substr(begin, end + 2 - begin));
    }
    return parts;
}

std::string_view ContentOf(std::string_view text, const LineShape& line) {
    return text.substr(line.ContentBegin, line.ContentEnd - line.ContentBegin);
}

// Calls visit(line) for every line of the sample.
template <typename Visit>
void ForEachLineOf(const Sample& sample, Visit visit) {
    for (std::string_view part : sample) ForEachLine(part, visit);
}

// Calls visit(before, after, blankLines) for every pair of neighbouring non-blank lines, and
// line(shape) for every non-blank line.
template <typename Visit, typename Line>
void ForEachGap(const Sample& sample, Visit visit, Line line) {
    for (std::string_view part : sample) {
        LineShape previous;
        bool havePrevious = false;
        std::uint32_t blanks = 0;
        ForEachLine(part, [&](const LineShape& shape) {
            if (shape.Blank()) {
                ++blanks;
                return;
            }
            line(shape);
            if (havePrevious) visit(previous, shape, blanks);
            previous = shape;
            havePrevious = true;
            blanks = 0;
        });
    }
}
template <typename Visit>
void ForEachGap(const Sample& sample, Visit visit) {
    ForEachGap(sample, visit, [](const LineShape&) {});
}

// Widths a wrapped line can have been wrapped at, given the line after it: the line must fit,
// and the next character (hard wrap) or word (word wrap) must not. An indent may or may not
// have counted, and spaces at the end may be the wrap's or added (`clean` leaves out the
// widths at which they would have been added): up to two ranges.
struct Span {
    std::uint32_t Low;
    std::uint32_t High;
};
std::array<Span, 2> WrapSpans(const LineShape& line, const LineShape& next, Metric m, bool wordWrap, bool clean) {
    const std::uint32_t unit = wordWrap ? 1 + next.FirstWord[m] : std::max<std::uint32_t>(next.FirstChar[m], 1);
    const std::uint32_t from = clean && line.Trailing > 0 ? line.Content[m] + line.Trailing : line.Content[m];
    const std::uint32_t reach = line.Trailing > 0 ? line.Trailing + unit - 1 : unit - 1;
    const Span bare{from, line.Content[m] + reach};
    if (line.Lead[m] == 0) return {bare, Span{1, 0}};
    const Span led{line.Lead[m] + bare.Low, line.Lead[m] + bare.High};
    if (led.Low <= bare.High + 1) return {Span{bare.Low, led.High}, Span{1, 0}};
    return {bare, led};
}

struct Hypothesis {
    Metric Measure;
    bool WordWrap;
    std::uint32_t Width = 0;
    std::uint32_t Fits = 0; // lines that fit the hypothesis as wraps
    std::uint32_t FitsEnds = 0; // of those, lines that end in a mark
    std::uint32_t Clean = 0; // lines that fit without added spaces
    std::uint32_t Over = 0; // lines longer than the width, which no wrap makes
    std::int64_t Score() const { return std::int64_t{Fits} + Clean - kAt.OverPenalty * Over; }
};

std::uint32_t NextUnit(const Layout& layout, const LineShape& next) {
    const Metric m = layout.Measure;
    return layout.WordWrap ? 1 + next.FirstWord[m] : std::max<std::uint32_t>(next.FirstChar[m], 1);
}

// The content alone ends where a wrap at `Width` would have ended the line.
bool ContentFull(const Layout& layout, const LineShape& line, const LineShape& next) {
    const Metric m = layout.Measure;
    return line.Lead[m] + line.Content[m] + NextUnit(layout, next) > layout.Width;
}

// Full: the line, with the spaces at its end, ends where a wrap would have ended it.
bool IsFull(const Layout& layout, const LineShape& line, const LineShape& next) {
    return ContentFull(layout, line, next) || line.Raw(layout.Measure) + NextUnit(layout, next) > layout.Width;
}

// A space that a hard wrap left at the line's end: it fits within the width, or the content
// alone did not fill the line (an indent may or may not have counted; a single space at a
// line's start is one a wrap left).
bool TrailingFromWrap(const Layout& layout, const LineShape& line, const LineShape& next) {
    const Metric m = layout.Measure;
    const std::uint32_t lead = line.Indent == kOneSpace ? line.Lead[m] : 0;
    return line.Trailing > 0 && (lead + line.Content[m] + line.Trailing <= layout.Width ||
                                 lead + line.Content[m] + NextUnit(layout, next) <= layout.Width);
}

bool EndsStrongly(const Layout& layout, const LineShape& line) {
    return line.EndsSentence || (layout.SoftEndings && line.EndsSoftly);
}

// How many blank lines mark a paragraph where they do: the most common run of them.
class MarkRuns {
public:
    void Add(std::uint32_t blanks) { ++runs_[std::min(blanks, kAt.LongestMark)]; }
    std::uint32_t Commonest() const {
        return static_cast<std::uint32_t>(std::max_element(runs_.begin(), runs_.end()) - runs_.begin());
    }

private:
    std::array<std::uint32_t, kAt.LongestMark + 1> runs_{};
};

struct GapCounts {
    std::uint32_t Short = 0, Full = 0;
    std::uint32_t ShortBlank = 0;
    std::array<std::uint32_t, kIndentKinds> ShortIndent{}, FullIndent{};
    std::uint32_t FullEdge = 0;
    std::uint32_t ShortEndsSentence = 0, ShortEndsSoftly = 0;
    MarkRuns Marks; // after short lines
};

void ChooseWrap(const Sample& sample, Layout& layout) {
    std::vector<std::uint32_t> cover[kMetricCount][2];
    std::vector<std::uint32_t> coverEnds[kMetricCount][2]; // of those, lines that end in a mark
    std::vector<std::uint32_t> coverClean[kMetricCount][2]; // lines that fit without added spaces
    std::vector<std::uint32_t> lengths[kMetricCount];
    for (auto* counts : {&cover, &coverEnds, &coverClean})
        for (auto& perMode : *counts)
            for (auto& c : perMode) c.assign(kAt.MaxWidth + 2, 0);
    for (auto& l : lengths) l.assign(kAt.MaxWidth + 2, 0);
    std::uint32_t gaps = 0, lines = 0;
    std::vector<std::uint32_t> blankRuns(kAt.MaxBlankBase + 1, 0);

    ForEachGap(
        sample,
        [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
            ++gaps;
            ++blankRuns[std::min(blanks, kAt.MaxBlankBase)];
            for (Metric m : {kChars, kColumns, kBytes})
                for (int mode = 0; mode < 2; ++mode) {
                    auto add = [](std::vector<std::uint32_t>& counts, const Span& s) {
                        if (s.Low > s.High || s.Low > kAt.MaxWidth) return;
                        ++counts[s.Low];
                        --counts[std::min(s.High, kAt.MaxWidth) + 1];
                    };
                    for (const Span& s : WrapSpans(before, after, m, mode == 1, false)) {
                        add(cover[m][mode], s);
                        if (before.EndsPunctuation) add(coverEnds[m][mode], s);
                    }
                    for (const Span& s : WrapSpans(before, after, m, mode == 1, true)) add(coverClean[m][mode], s);
                }
        },
        [&](const LineShape& line) {
            ++lines;
            for (Metric m : {kChars, kColumns, kBytes}) ++lengths[m][std::min(line.Content[m], kAt.MaxWidth + 1)];
        });

    // The blank lines that follow (nearly) every line are layout, not paragraph marks.
    for (std::uint32_t run = 0; run <= kAt.MaxBlankBase; ++run)
        if (AtLeast(blankRuns[run], gaps, kAt.BlankBaseShare)) {
            layout.BlankBase = run;
            break;
        }
    if (gaps == 0) return;

    // Lines longer than the width were not wrapped (a notice, an address): a few may stand in a
    // wrapped text.
    const std::uint32_t allowedOver = std::max(kAt.MinOver, lines * kAt.OverShare.Num / kAt.OverShare.Den);
    Hypothesis best[2] = {{kChars, false}, {kChars, true}};
    for (Metric m : {kChars, kColumns, kBytes}) {
        std::uint32_t over = lines - lengths[m][0];
        std::vector<std::uint32_t> overAt(kAt.MaxWidth + 2, 0); // lines longer than w
        for (std::uint32_t w = 0; w <= kAt.MaxWidth; ++w) {
            overAt[w] = over;
            over -= lengths[m][w + 1];
        }
        for (int mode = 0; mode < 2; ++mode) {
            std::int64_t fits = 0, ends = 0, clean = 0;
            for (std::uint32_t w = 0; w <= kAt.MaxWidth; ++w) {
                fits += static_cast<std::int32_t>(cover[m][mode][w]);
                ends += static_cast<std::int32_t>(coverEnds[m][mode][w]);
                clean += static_cast<std::int32_t>(coverClean[m][mode][w]);
                if (w < kAt.MinWidth || overAt[w] > allowedOver) continue;
                const Hypothesis h{m,
                                   mode == 1,
                                   w,
                                   static_cast<std::uint32_t>(fits),
                                   static_cast<std::uint32_t>(ends),
                                   static_cast<std::uint32_t>(clean),
                                   overAt[w]};
                if (h.Score() > best[mode].Score()) best[mode] = h;
            }
        }
    }
    // A hard wrap explains the text as well as a word wrap with a narrower margin: prefer it.
    const Hypothesis& chosen = AtLeast(best[0].Fits, best[1].Fits, kAt.HardOverWord) ? best[0] : best[1];
    // Too few lines to tell, or lines that end where their sentences or statements end: not wrapped.
    if (chosen.Fits < kAt.MinFits || Below(chosen.Fits, gaps, kAt.MinFitsShare) ||
        Above(chosen.FitsEnds, chosen.Fits, kAt.MaxEndsShare))
        return;
    layout.Wrapped = true;
    layout.WrapFits = chosen.Fits;
    layout.Gaps = gaps;
    layout.Measure = chosen.Measure;
    layout.WordWrap = chosen.WordWrap;
    layout.Width = chosen.Width;
}

// A second, narrower hard-wrap width: the lines that the width leaves short pile up at one
// length, far more than at the lengths just below it.
void FindNarrowWidth(const Sample& sample, Layout& layout) {
    if (!layout.Wrapped || layout.WordWrap) return;
    const Metric m = layout.Measure;
    std::vector<std::int32_t> cover(kAt.MaxWidth + 2, 0);
    std::uint32_t shortGaps = 0;
    ForEachGap(sample, [&](const LineShape& before, const LineShape& after, std::uint32_t) {
        if (IsFull(layout, before, after)) return;
        ++shortGaps;
        for (const Span& s : WrapSpans(before, after, m, false, true)) {
            if (s.Low > s.High || s.Low > kAt.MaxWidth) continue;
            ++cover[s.Low];
            --cover[std::min(s.High, kAt.MaxWidth) + 1];
        }
    });
    std::vector<std::int32_t> at(kAt.MaxWidth + 1, 0);
    std::int32_t running = 0;
    for (std::uint32_t w = 0; w <= kAt.MaxWidth; ++w) at[w] = running += cover[w];
    std::uint32_t best = 0;
    for (std::uint32_t w = kAt.MinWidth; w + kAt.NarrowBelow <= layout.Width; ++w)
        if (at[w] > at[best]) best = w;
    if (best == 0 || at[best] < kAt.MinPile || Below(at[best], shortGaps, kAt.MinPileShare)) return;
    std::int32_t below = 0;
    for (std::uint32_t d = 1; d <= kAt.PileReach; ++d) below += at[best - d];
    if (Below(at[best], below, kAt.PileOverBelow)) return; // no pile: lengths of paragraphs' last lines
    layout.NarrowWidth = best;

    // Which width the text starts with: what its first lines that tell the two apart say.
    WidthTracker widths(layout);
    bool decided = false;
    ForEachLine(sample.front(), [&](const LineShape& line) {
        if (decided || line.Blank()) return;
        if (line.Content[layout.Measure] > best) decided = true;
        else if (widths.After(line).Width == best)
            layout.StartsNarrow = decided = true;
    });
}

void LearnWrappedMarks(const Sample& sample, Layout& layout) {
    GapCounts n;
    WidthTracker widths(layout);
    ForEachGap(sample, [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
        if (IsFull(widths.After(before), before, after)) {
            ++n.Full;
            ++n.FullIndent[after.Indent];
            if (TrailingFromWrap(layout, before, after) || after.Indent == kOneSpace) ++n.FullEdge;
        } else {
            ++n.Short;
            if (blanks > layout.BlankBase) {
                ++n.ShortBlank;
                n.Marks.Add(blanks);
            }
            ++n.ShortIndent[after.Indent];
            if (before.EndsSentence) ++n.ShortEndsSentence;
            if (before.EndsSoftly) ++n.ShortEndsSoftly;
        }
    });
    layout.BlankMarks = n.Short >= kAt.MinShortBlank && AtLeast(n.ShortBlank, n.Short, kAt.BlankMarkShare);
    if (layout.BlankMarks) layout.ParagraphBlanks = n.Marks.Commonest();
    for (int k = kOneSpace; k < kIndentKinds; ++k) {
        // The share after full lines against a part of the share after short ones, both as
        // fractions over Short * Full.
        const std::int64_t atShort = std::int64_t{n.ShortIndent[k]} * n.Full;
        const std::int64_t atFull = std::int64_t{n.FullIndent[k]} * n.Short;
        layout.IndentMarks[k] = n.ShortIndent[k] >= kAt.MinShortIndent &&
                                AtLeast(n.ShortIndent[k], n.Short, kAt.IndentAfterShort) &&
                                AtMost(atFull, atShort, kAt.IndentFullOverShort);
        layout.IndentFirm[k] = layout.IndentMarks[k] && AtMost(n.FullIndent[k], n.Full, kAt.FirmAfterFull);
    }
    layout.EdgeSpaces = !layout.WordWrap && (n.Full < kAt.FewFull || AtLeast(n.FullEdge, n.Full, kAt.EdgeShare));
    layout.SoftEndings = n.Short >= kAt.MinShortEndings && Below(n.ShortEndsSentence, n.Short, kAt.FewSentenceEnds) &&
                         AtLeast(n.ShortEndsSoftly, n.Short, kAt.SoftEndShare);
}

void LearnUnwrappedMarks(const Sample& sample, Layout& layout) {
    std::uint32_t gaps = 0, blankGaps = 0, unmarked = 0, unmarkedSentences = 0, lines = 0;
    MarkRuns marks;
    std::array<std::uint32_t, kIndentKinds> indents{};
    // The line under a title is indented in serials that indent nothing else: that indent
    // opens the chapter, not a paragraph, and would make the rest read as one sentence a line.
    for (std::string_view part : sample)
        ForEachGap(
            Sample{part},
            [&](const LineShape& before, const LineShape& after, std::uint32_t) {
                if (!StandsApart(ContentOf(part, before))) ++indents[after.Indent];
            },
            [&](const LineShape&) { ++lines; });
    for (int k = kOneSpace; k < kIndentKinds; ++k) {
        layout.IndentMarks[k] = indents[k] >= kAt.MinIndentLines && AtLeast(indents[k], lines, kAt.IndentMinShare) &&
                                AtMost(indents[k], lines, kAt.IndentMaxShare);
        layout.IndentFirm[k] = layout.IndentMarks[k];
    }
    for (std::string_view part : sample)
        ForEachGap(Sample{part}, [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
            // Blank lines that set a title apart mark no paragraph (this mode's own output has them).
            if (StandsApart(ContentOf(part, before)) || StandsApart(ContentOf(part, after))) return;
            ++gaps;
            const bool marked = blanks > layout.BlankBase || layout.IndentMarks[after.Indent];
            if (blanks > layout.BlankBase) {
                ++blankGaps;
                marks.Add(blanks);
            }
            if (!marked) {
                ++unmarked;
                if (before.EndsSentence) ++unmarkedSentences;
            }
        });
    layout.BlankMarks = blankGaps >= kAt.MinBlankGaps && AtLeast(blankGaps, gaps, kAt.BlankGapShare);
    layout.SentenceLines = layout.Structured() && unmarked >= kAt.MinUnmarked &&
                           AtLeast(unmarkedSentences, unmarked, kAt.SentenceEndShare);
    if (layout.SentenceLines && layout.BlankMarks) layout.ParagraphBlanks = marks.Commonest();
}

} // namespace

const Layout& WidthTracker::After(const LineShape& line) {
    if (layout_.NarrowWidth == 0) return layout_;
    const Metric m = layout_.Measure;
    const std::uint32_t narrow = layout_.NarrowWidth, slack = m == kChars ? 0 : kAt.NarrowSlack;
    if (line.Content[m] > narrow) {
        local_.Width = layout_.Width;
        lastAtNarrow_ = false;
    } else {
        const bool atNarrow = line.Raw(m) + slack >= narrow;
        if (atNarrow && lastAtNarrow_) local_.Width = narrow;
        lastAtNarrow_ = atNarrow;
    }
    return local_;
}

bool Layout::Structured() const {
    return BlankMarks || std::any_of(IndentMarks.begin(), IndentMarks.end(), [](bool b) { return b; });
}

namespace {

Layout AnalyseSample(const Sample& sample) {
    Layout layout;
    ChooseWrap(sample, layout);
    FindNarrowWidth(sample, layout);
    if (layout.Wrapped) LearnWrappedMarks(sample, layout);
    else
        LearnUnwrappedMarks(sample, layout);
    return layout;
}

} // namespace

Layout AnalyseLayout(std::string_view text) { return AnalyseSample(SampleOf(text)); }

Layout GlanceAtLayout(std::string_view text) { return AnalyseSample(SampleOf(text, kAt.GlanceText)); }

BreakKind ClassifyBreak(const Layout& layout, std::string_view text, const LineShape& before, const LineShape& after,
                        std::uint32_t blankLines) {
    // The rules are tried in order; the first that applies decides, so a rule speaks only for
    // the breaks the ones above it left open.

    // 1. More blank lines than the layout puts after every line: a paragraph's end, or with
    //    SectionBlanks more (and more than mark its paragraphs), a section break.
    if (blankLines > layout.BlankBase)
        return blankLines >= std::max(layout.BlankBase + kAt.SectionBlanks, layout.ParagraphBlanks + 1)
                   ? BreakKind::Section
                   : BreakKind::Paragraph;
    auto titleAfter = [&] { return LooksLikeTitle(ContentOf(text, after)); };

    if (!layout.Wrapped) {
        // 2. Unwrapped: every line is a paragraph, unless the text is written one sentence a
        //    line; and a line that opens with a paragraph's indent starts one.
        if (!layout.SentenceLines || layout.IndentMarks[after.Indent]) return BreakKind::Paragraph;
        // 3. One sentence a line: a line that ends no sentence, or a speech or a title next,
        //    is not the middle of a paragraph.
        if (!before.EndsSentence || after.OpensQuote || titleAfter()) return BreakKind::Paragraph;
        // 4. The next sentence of the same paragraph.
        return BreakKind::JoinSpace;
    }

    // 5. Wrapped: a line that ends before the width is a paragraph's last line.
    if (!IsFull(layout, before, after)) return BreakKind::Paragraph;
    // 6. A line longer than the width was not wrapped, so it is a paragraph of its own.
    const Metric m = layout.Measure;
    if (before.Content[m] > layout.Width || after.Content[m] > layout.Width) return BreakKind::Paragraph;
    // 7. A next line that opens with a mark that only ends or goes on a sentence continues it.
    const bool trailingEdge = TrailingFromWrap(layout, before, after);
    if (after.StartsClosing) return trailingEdge ? BreakKind::JoinSpace : BreakKind::JoinTight;
    // 8. A firm indent opens a paragraph, after a full line too.
    if (layout.IndentFirm[after.Indent]) return BreakKind::Paragraph;

    // A space at the break's edge that is no paragraph mark: the wrap fell between words.
    const bool edge = trailingEdge || (after.Indent != kNoIndent && !layout.IndentMarks[after.Indent]);
    const bool endsStrongly = EndsStrongly(layout, before);
    const bool dialogueTurn = (endsStrongly || before.EndsClosing) && after.OpensQuote;
    // How the break joins if it is a wrap: a word wrap and an edge space fall between words; a
    // hard wrap in a text that keeps its edge spaces, without one, inside a word; otherwise
    // between words only next to punctuation or a quote.
    const BreakKind wrap = layout.WordWrap || edge                        ? BreakKind::JoinSpace
                           : layout.EdgeSpaces                            ? BreakKind::JoinTight
                           : (before.EndsPunctuation || after.OpensQuote) ? BreakKind::JoinSpace
                                                                          : BreakKind::JoinTight;

    // 9. A paragraph-marking indent after a sentence's end, or after a closing quote.
    if (layout.IndentMarks[after.Indent] && (endsStrongly || before.EndsClosing)) return BreakKind::Paragraph;
    // 10. Paragraphs marked by blank lines or indents: an unmarked break is a wrap, but for a
    //     dialogue turn without an edge space.
    if (layout.Structured()) return dialogueTurn && !edge ? BreakKind::Paragraph : wrap;
    // 11. Word-wrapped without marks: a dialogue turn or a title ends a paragraph.
    if (layout.WordWrap) return dialogueTurn || titleAfter() ? BreakKind::Paragraph : wrap;
    // 12. Hard-wrapped, keeping edge spaces: without one, a sentence's end, a speech or a title
    //     next ends a paragraph.
    if (layout.EdgeSpaces) {
        if (!edge && (endsStrongly || after.OpensQuote || titleAfter())) return BreakKind::Paragraph;
        return wrap;
    }
    // 13. Hard-wrapped, edge spaces trimmed: only a dialogue turn ends a paragraph.
    return dialogueTurn ? BreakKind::Paragraph : wrap;
}

} // namespace tessaline::detail
