#include "reflow/LayoutAnalysis.h"

#include <algorithm>
#include <vector>

namespace tessaline::detail {
namespace {

constexpr std::uint32_t kMaxWidth = 400;
constexpr std::uint32_t kMinWidth = 10;

// The parts of the text the analysis reads: all of a text of up to 4 MB; of a longer one,
// 32 stretches of whole lines spread over it, which tell its layout as well and keep the
// analysis a small part of the conversion.
using Sample = std::vector<std::string_view>;
Sample SampleOf(std::string_view text) {
    constexpr std::size_t kWhole = 4u << 20, kParts = 32, kPart = kWhole / kParts;
    if (text.size() <= kWhole) return {text};
    Sample parts;
    for (std::size_t i = 0; i < kParts; ++i) {
        const std::size_t from = text.size() / kParts * i;
        std::size_t begin = i == 0 ? 0 : text.find("\r\n", from);
        if (begin == std::string_view::npos) break;
        if (i > 0) begin += 2;
        const std::size_t end = text.rfind("\r\n", std::min(text.size(), begin + kPart));
        if (end == std::string_view::npos || end <= begin) continue;
        parts.push_back(text.substr(begin, end + 2 - begin));
    }
    return parts;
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
    std::int64_t Score() const { return std::int64_t{Fits} + Clean - 4 * std::int64_t{Over}; }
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

struct GapCounts {
    std::uint32_t Short = 0, Full = 0;
    std::uint32_t ShortBlank = 0;
    std::array<std::uint32_t, kIndentKinds> ShortIndent{}, FullIndent{};
    std::uint32_t FullEdge = 0;
    std::uint32_t ShortEndsSentence = 0, ShortEndsSoftly = 0;
};

void ChooseWrap(const Sample& sample, Layout& layout) {
    std::vector<std::uint32_t> cover[kMetricCount][2];
    std::vector<std::uint32_t> coverEnds[kMetricCount][2]; // of those, lines that end in a mark
    std::vector<std::uint32_t> coverClean[kMetricCount][2]; // lines that fit without added spaces
    std::vector<std::uint32_t> lengths[kMetricCount];
    for (auto* counts : {&cover, &coverEnds, &coverClean})
        for (auto& perMode : *counts)
            for (auto& c : perMode) c.assign(kMaxWidth + 2, 0);
    for (auto& l : lengths) l.assign(kMaxWidth + 2, 0);
    std::uint32_t gaps = 0, lines = 0;
    std::array<std::uint32_t, 4> blankRuns{};

    ForEachGap(
        sample,
        [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
            ++gaps;
            ++blankRuns[std::min<std::uint32_t>(blanks, 3)];
            for (Metric m : {kChars, kColumns, kBytes})
                for (int mode = 0; mode < 2; ++mode) {
                    auto add = [](std::vector<std::uint32_t>& counts, const Span& s) {
                        if (s.Low > s.High || s.Low > kMaxWidth) return;
                        ++counts[s.Low];
                        --counts[std::min(s.High, kMaxWidth) + 1];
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
            for (Metric m : {kChars, kColumns, kBytes}) ++lengths[m][std::min(line.Content[m], kMaxWidth + 1)];
        });

    // The blank lines that follow (nearly) every line are layout, not paragraph marks.
    for (std::uint32_t run = 0; run < 4; ++run)
        if (blankRuns[run] * 20 >= gaps) {
            layout.BlankBase = run;
            break;
        }
    if (gaps == 0) return;

    // Lines longer than the width were not wrapped (a notice, an address): a few may stand in a
    // wrapped text.
    const std::uint32_t allowedOver = std::max<std::uint32_t>(2, lines / 20);
    Hypothesis best[2] = {{kChars, false}, {kChars, true}};
    for (Metric m : {kChars, kColumns, kBytes}) {
        std::uint32_t over = lines - lengths[m][0];
        std::vector<std::uint32_t> overAt(kMaxWidth + 2, 0); // lines longer than w
        for (std::uint32_t w = 0; w <= kMaxWidth; ++w) {
            overAt[w] = over;
            over -= lengths[m][w + 1];
        }
        for (int mode = 0; mode < 2; ++mode) {
            std::int64_t fits = 0, ends = 0, clean = 0;
            for (std::uint32_t w = 0; w <= kMaxWidth; ++w) {
                fits += static_cast<std::int32_t>(cover[m][mode][w]);
                ends += static_cast<std::int32_t>(coverEnds[m][mode][w]);
                clean += static_cast<std::int32_t>(coverClean[m][mode][w]);
                if (w < kMinWidth || overAt[w] > allowedOver) continue;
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
    const Hypothesis& chosen = best[0].Fits * 5 >= best[1].Fits * 4 ? best[0] : best[1];
    // Too few lines to tell, or lines that end where their sentences or statements end: not wrapped.
    if (chosen.Fits < 4 || chosen.Fits * 25 < gaps || chosen.FitsEnds * 2 > chosen.Fits) return;
    layout.Wrapped = true;
    layout.Measure = chosen.Measure;
    layout.WordWrap = chosen.WordWrap;
    layout.Width = chosen.Width;
}

// A second, narrower hard-wrap width: the lines that the width leaves short pile up at one
// length, far more than at the lengths just below it.
void FindNarrowWidth(const Sample& sample, Layout& layout) {
    if (!layout.Wrapped || layout.WordWrap) return;
    const Metric m = layout.Measure;
    std::vector<std::int32_t> cover(kMaxWidth + 2, 0);
    std::uint32_t shortGaps = 0;
    ForEachGap(sample, [&](const LineShape& before, const LineShape& after, std::uint32_t) {
        if (IsFull(layout, before, after)) return;
        ++shortGaps;
        for (const Span& s : WrapSpans(before, after, m, false, true)) {
            if (s.Low > s.High || s.Low > kMaxWidth) continue;
            ++cover[s.Low];
            --cover[std::min(s.High, kMaxWidth) + 1];
        }
    });
    std::vector<std::int32_t> at(kMaxWidth + 1, 0);
    std::int32_t running = 0;
    for (std::uint32_t w = 0; w <= kMaxWidth; ++w) at[w] = running += cover[w];
    std::uint32_t best = 0;
    for (std::uint32_t w = kMinWidth; w + 2 < layout.Width; ++w)
        if (at[w] > at[best]) best = w;
    if (best == 0 || at[best] < 12 || at[best] * 10 < static_cast<std::int32_t>(shortGaps) * 2) return;
    const std::int32_t below = at[best - 1] + at[best - 2] + at[best - 3] + at[best - 4];
    if (at[best] * 4 < below * 3) return; // no pile: lengths of paragraphs' last lines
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
            if (blanks > layout.BlankBase) ++n.ShortBlank;
            ++n.ShortIndent[after.Indent];
            if (before.EndsSentence) ++n.ShortEndsSentence;
            if (before.EndsSoftly) ++n.ShortEndsSoftly;
        }
    });
    layout.BlankMarks = n.Short >= 3 && n.ShortBlank * 10 >= n.Short * 6;
    for (int k = kOneSpace; k < kIndentKinds; ++k) {
        const double atShort = n.Short ? double(n.ShortIndent[k]) / n.Short : 0.0;
        const double atFull = n.Full ? double(n.FullIndent[k]) / n.Full : 0.0;
        layout.IndentMarks[k] = n.ShortIndent[k] >= 3 && atShort >= 0.3 && atFull <= atShort * 0.5;
        layout.IndentFirm[k] = layout.IndentMarks[k] && atFull <= 0.1;
    }
    layout.EdgeSpaces = !layout.WordWrap && (n.Full < 20 || n.FullEdge * 100 >= n.Full * 3);
    layout.SoftEndings =
        n.Short >= 5 && n.ShortEndsSentence * 10 < n.Short * 4 && n.ShortEndsSoftly * 10 >= n.Short * 3;
}

void LearnUnwrappedMarks(const Sample& sample, Layout& layout) {
    std::uint32_t gaps = 0, blankGaps = 0, unmarked = 0, unmarkedSentences = 0, lines = 0;
    std::array<std::uint32_t, kIndentKinds> indents{};
    ForEachLineOf(sample, [&](const LineShape& line) {
        if (line.Blank()) return;
        ++lines;
        ++indents[line.Indent];
    });
    for (int k = kOneSpace; k < kIndentKinds; ++k) {
        layout.IndentMarks[k] = indents[k] >= 2 && indents[k] * 20 >= lines && indents[k] * 10 <= lines * 8;
        layout.IndentFirm[k] = layout.IndentMarks[k];
    }
    ForEachGap(sample, [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
        ++gaps;
        const bool marked = blanks > layout.BlankBase || layout.IndentMarks[after.Indent];
        if (blanks > layout.BlankBase) ++blankGaps;
        if (!marked) {
            ++unmarked;
            if (before.EndsSentence) ++unmarkedSentences;
        }
    });
    layout.BlankMarks = blankGaps >= 2 && blankGaps * 30 >= gaps;
    layout.SentenceLines = layout.Structured() && unmarked >= 3 && unmarkedSentences * 10 >= unmarked * 7;
}

} // namespace

const Layout& WidthTracker::After(const LineShape& line) {
    if (layout_.NarrowWidth == 0) return layout_;
    const Metric m = layout_.Measure;
    const std::uint32_t narrow = layout_.NarrowWidth, slack = m == kChars ? 0 : 1;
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

Layout AnalyseLayout(std::string_view text) {
    Layout layout;
    const Sample sample = SampleOf(text);
    ChooseWrap(sample, layout);
    FindNarrowWidth(sample, layout);
    if (layout.Wrapped) LearnWrappedMarks(sample, layout);
    else
        LearnUnwrappedMarks(sample, layout);
    return layout;
}

BreakKind ClassifyBreak(const Layout& layout, std::string_view text, const LineShape& before, const LineShape& after,
                        std::uint32_t blankLines) {
    if (blankLines > layout.BlankBase)
        return blankLines >= layout.BlankBase + 2 ? BreakKind::Section : BreakKind::Paragraph;
    auto titleAfter = [&] {
        return LooksLikeTitle(text.substr(after.ContentBegin, after.ContentEnd - after.ContentBegin));
    };

    if (!layout.Wrapped) {
        if (!layout.SentenceLines || layout.IndentMarks[after.Indent]) return BreakKind::Paragraph;
        if (!before.EndsSentence || after.OpensQuote || titleAfter()) return BreakKind::Paragraph;
        return BreakKind::JoinSpace;
    }

    if (!IsFull(layout, before, after)) return BreakKind::Paragraph;
    // A line longer than the width was not wrapped, so it is a paragraph of its own.
    const Metric m = layout.Measure;
    if (before.Content[m] > layout.Width || after.Content[m] > layout.Width) return BreakKind::Paragraph;
    if (after.StartsClosing)
        return TrailingFromWrap(layout, before, after) ? BreakKind::JoinSpace : BreakKind::JoinTight;
    if (layout.IndentFirm[after.Indent]) return BreakKind::Paragraph;

    const bool trailingEdge = TrailingFromWrap(layout, before, after);
    const bool edge = trailingEdge || (after.Indent != kNoIndent && !layout.IndentMarks[after.Indent]);
    const bool endsStrongly = EndsStrongly(layout, before);
    const bool dialogueTurn = (endsStrongly || before.EndsClosing) && after.OpensQuote;
    const BreakKind wrap = layout.WordWrap || edge                        ? BreakKind::JoinSpace
                           : layout.EdgeSpaces                            ? BreakKind::JoinTight
                           : (before.EndsPunctuation || after.OpensQuote) ? BreakKind::JoinSpace
                                                                          : BreakKind::JoinTight;

    if (layout.IndentMarks[after.Indent] && (endsStrongly || before.EndsClosing)) return BreakKind::Paragraph;
    if (layout.Structured()) return dialogueTurn && !edge ? BreakKind::Paragraph : wrap;
    if (layout.WordWrap) return dialogueTurn || titleAfter() ? BreakKind::Paragraph : wrap;
    if (layout.EdgeSpaces) {
        if (!edge && (endsStrongly || after.OpensQuote || titleAfter())) return BreakKind::Paragraph;
        return wrap;
    }
    return dialogueTurn ? BreakKind::Paragraph : wrap;
}

} // namespace tessaline::detail
