// Guarded by tests/reflow/LayoutAnalysisTest.cpp, SmartReflowTest.cpp and the smart_mode_layout_floors check.
#include "reflow/LayoutAnalysis.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "reflow/LocalWidths.h"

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
    // Visual widths, in em: the same least, and at most MaxEms.
    std::uint32_t MaxEms = 100;

    // A font's advances, learnt from neighbouring lines that a proportional wrap filled alike:
    // their widths differ by less than one character, so the counts of narrow characters they
    // differ in tell those characters' advances. Pairs whose widths the fit leaves more than
    // FitTolerance kEm units apart are last lines or titles, left out over FitRounds rounds; the
    // typical advances weigh as PriorWeight pairs each, so that a class the text barely holds
    // keeps them. Lines of fewer than MinFitChars characters tell nothing.
    std::uint32_t FitTolerance = kEm;
    int FitRounds = 3;
    double PriorWeight = 8;
    std::uint32_t MinFitChars = 10;
    // A proportional font is taken only where it explains the lines better than any count of
    // characters does by VisualOverCount (proportional-* against every other layout; a wrap of
    // Hangul and spaces alone, which a count of bytes explains nearly as well, needs it this
    // close). A narrow character's advance is learnt between an eighth of an em and one em.
    Share VisualOverCount{11, 10};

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

    // Hard-wrapped at several widths (episodes joined into one file, chars-two-widths; a width
    // changing by passage or paragraph, chars-widths-by-passage): the lines pile up at each, at
    // least MinPile pairs of lines in a row and PileOfBest of the highest pile, up to MostWidths
    // widths; taken where they explain SeveralOverOne as much as the best single width does.
    std::uint32_t MinPile = 2;
    Share PileOfBest{1, 10};
    std::size_t MostWidths = 16;
    Share SeveralOverOne{5, 4};
    // Where blank lines stand after at least MarkedForSpikes of the gaps, the lines that no
    // more blank lines follow are wraps, and a width that only a few paragraphs of two or three
    // lines use (dialogue) shows as a spike of at least MinSpike of them, SpikeOverSides times
    // the count at one of the widths beside it.
    Share MarkedForSpikes{1, 5};
    std::uint32_t MinSpike = 4;
    std::uint32_t SpikeOverSides = 3;
    // Lines wrapped at a new width every line or two (a generated text's, or a reflowing
    // viewer's) fit some width by chance: several widths explain a text only where at least
    // SeveralFitsShare of its gaps that no blank lines mark fit the width in force (the layouts
    // above hold over half).
    Share SeveralFitsShare{1, 3};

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

constexpr std::uint32_t MinWidthOf(Metric m) { return m == kVisual ? kAt.MinWidth * kEm : kAt.MinWidth; }
constexpr std::uint32_t MaxWidthOf(Metric m) { return m == kVisual ? kAt.MaxEms * kEm : kAt.MaxWidth; }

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

// The first part of each stretch of a sample, `whole` bytes together at most, for what a few
// thousand lines tell as well as all of them.
Sample Smaller(const Sample& sample, std::size_t whole) {
    std::size_t size = 0;
    for (std::string_view part : sample) size += part.size();
    if (size <= whole) return sample;
    Sample smaller;
    for (std::string_view part : sample) {
        const std::size_t end = part.rfind("\r\n", part.size() * whole / size);
        if (end != std::string_view::npos) smaller.push_back(part.substr(0, end + 2));
    }
    return smaller;
}

std::string_view ContentOf(std::string_view text, const LineShape& line) {
    return text.substr(line.ContentBegin, line.ContentEnd - line.ContentBegin);
}

// Calls visit(before, after, blankLines) for every pair of neighbouring non-blank lines, and
// line(shape) for every non-blank line; visual widths under `advances` where given.
template <typename Visit, typename Line>
void ForEachGap(const Sample& sample, const Advances* advances, Visit visit, Line line) {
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
        }, advances);
    }
}
template <typename Visit>
void ForEachGap(const Sample& sample, const Advances* advances, Visit visit) {
    ForEachGap(sample, advances, visit, [](const LineShape&) {});
}

} // namespace

std::array<Span, 2> WrapSpans(const LineShape& line, const LineShape& next, Metric m, bool wordWrap, bool clean) {
    const std::uint32_t unit = wordWrap ? 1 + next.FirstWord[m] : std::max<std::uint32_t>(next.FirstChar[m], 1);
    const std::uint32_t from = clean && line.Trailing > 0 ? line.Content[m] + line.Tail(m) : line.Content[m];
    const std::uint32_t reach = line.Trailing > 0 ? line.Tail(m) + unit - 1 : unit - 1;
    const Span bare{from, line.Content[m] + reach};
    if (line.Lead[m] == 0) return {bare, Span{1, 0}};
    const Span led{line.Lead[m] + bare.Low, line.Lead[m] + bare.High};
    if (led.Low <= bare.High + 1) return {Span{bare.Low, led.High}, Span{1, 0}};
    return {bare, led};
}

namespace {

struct Hypothesis {
    Metric Measure;
    bool WordWrap;
    std::uint32_t Width = 0;
    std::uint32_t Fits = 0; // lines that fit the hypothesis as wraps
    std::uint32_t FitsEnds = 0; // of those, lines that end in a mark
    std::uint32_t Clean = 0; // lines that fit without added spaces
    std::uint32_t Over = 0; // lines longer than the width, which no wrap makes
    std::vector<std::uint32_t> AllWidths; // of a hard wrap at several widths, Width the widest
    std::int64_t Score() const { return std::int64_t{Fits} + Clean - kAt.OverPenalty * Over; }
};

std::uint32_t NextUnit(const Layout& layout, const LineShape& next) {
    const Metric m = layout.Measure;
    return layout.WordWrap ? 1 + next.FirstWord[m] : std::max<std::uint32_t>(next.FirstChar[m], 1);
}

// The content alone ends where a wrap at `Width` would have ended the line.
bool ContentFull(const Layout& layout, const LineShape& line, const LineShape& next) {
    const Metric m = layout.Measure;
    return line.Lead[m] + line.Content[m] + NextUnit(layout, next) + SlackOf(m) > layout.Width;
}

// Full: the line, with the spaces at its end, ends where a wrap would have ended it.
bool IsFull(const Layout& layout, const LineShape& line, const LineShape& next) {
    return ContentFull(layout, line, next) ||
           line.Raw(layout.Measure) + NextUnit(layout, next) + SlackOf(layout.Measure) > layout.Width;
}

// A space that a hard wrap left at the line's end: it fits within the width, or the content
// alone did not fill the line (an indent may or may not have counted; a single space at a
// line's start is one a wrap left).
bool TrailingFromWrap(const Layout& layout, const LineShape& line, const LineShape& next) {
    const Metric m = layout.Measure;
    const std::uint32_t lead = line.Indent == kOneSpace ? line.Lead[m] : 0;
    const std::uint32_t width = layout.Width + SlackOf(m);
    return line.Trailing > 0 && (lead + line.Content[m] + line.Tail(m) <= width ||
                                 lead + line.Content[m] + NextUnit(layout, next) <= width);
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

// The advances of a proportional font that make neighbouring wrapped lines equally wide. The
// wide characters are one em; the four narrow classes are fitted by least squares, each pair
// of lines saying that the advances of the narrow characters one has more of make up for the
// wide characters the other has more of. Of a text wrapped by counting characters, every
// advance comes out one em (or, by columns, half).
Advances LearnAdvances(const Sample& sample) {
    constexpr std::size_t kNarrowClasses = kWide; // the classes before kWide
    struct Pair {
        std::array<double, kNarrowClasses> Narrow; // class counts, one line less the other
        double Wide; // wide characters, the other line less this one
    };
    std::vector<Pair> pairs;
    // A wrap keeps the space it falls on at either edge, and that space fills the line too.
    struct Measured {
        LineShape Shape;
        ClassCounts Classes;
        bool Usable() const {
            return (Shape.Indent == kNoIndent || Shape.Indent == kOneSpace) && Shape.Content[kChars] >= kAt.MinFitChars;
        }
    };
    for (std::string_view part : sample) {
        // Two lines in a row, each followed alike: both wraps, as far as the blank lines tell.
        Measured previous, current, next;
        int seen = 0;
        std::uint32_t blanksAfterPrevious = 0, blanks = 0;
        for (std::size_t at = 0; at < part.size();) {
            next.Shape = ReadLine(part, at, &kTypicalAdvances, &next.Classes);
            at = next.Shape.HasBreak ? next.Shape.End + 2 : next.Shape.End;
            if (next.Shape.Blank()) {
                ++blanks;
                continue;
            }
            next.Classes[kSpace] += next.Shape.Lead[kChars] + next.Shape.Trailing;
            if (seen >= 2 && blanksAfterPrevious == blanks && previous.Usable() && current.Usable()) {
                Pair p{};
                for (std::size_t c = 0; c < kNarrowClasses; ++c)
                    p.Narrow[c] = double(previous.Classes[c]) - double(current.Classes[c]);
                p.Wide = double(current.Classes[kWide]) - double(previous.Classes[kWide]);
                pairs.push_back(p);
            }
            previous = current;
            current = next;
            blanksAfterPrevious = blanks;
            blanks = 0;
            ++seen;
        }
    }

    // Pairs that are no two wraps (a paragraph's last line) would pull a plain fit anywhere:
    // from each start, a fit keeps only the pairs its advances explain to within one character,
    // and the fit that explains the most pairs wins.
    using Fit = std::array<double, kNarrowClasses>;
    auto explained = [&](const Fit& x, std::vector<bool>& kept) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            double residual = -pairs[i].Wide;
            for (std::size_t c = 0; c < kNarrowClasses; ++c) residual += pairs[i].Narrow[c] * x[c];
            kept[i] = std::abs(residual) * kEm <= kAt.FitTolerance;
            count += kept[i];
        }
        return count;
    };
    auto refit = [&](const std::vector<bool>& kept) {
        // Normal equations with the typical advances as a prior: (A'A + wI) x = A'b + w p; the
        // prior keeps the matrix positive definite.
        double a[kNarrowClasses][kNarrowClasses + 1] = {};
        for (std::size_t c = 0; c < kNarrowClasses; ++c) {
            a[c][c] = kAt.PriorWeight;
            a[c][kNarrowClasses] = kAt.PriorWeight * double(kTypicalAdvances[c]) / kEm;
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (!kept[i]) continue;
            for (std::size_t r = 0; r < kNarrowClasses; ++r) {
                for (std::size_t c = 0; c < kNarrowClasses; ++c) a[r][c] += pairs[i].Narrow[r] * pairs[i].Narrow[c];
                a[r][kNarrowClasses] += pairs[i].Narrow[r] * pairs[i].Wide;
            }
        }
        for (std::size_t col = 0; col < kNarrowClasses; ++col)
            for (std::size_t r = col + 1; r < kNarrowClasses; ++r) {
                const double f = a[r][col] / a[col][col];
                for (std::size_t c = col; c <= kNarrowClasses; ++c) a[r][c] -= f * a[col][c];
            }
        Fit x{};
        for (std::size_t r = kNarrowClasses; r-- > 0;) {
            double v = a[r][kNarrowClasses];
            for (std::size_t c = r + 1; c < kNarrowClasses; ++c) v -= a[r][c] * x[c];
            x[r] = v / a[r][r];
        }
        return x;
    };
    Fit typical{}, chars{}, columns{};
    for (std::size_t c = 0; c < kNarrowClasses; ++c) {
        typical[c] = double(kTypicalAdvances[c]) / kEm;
        chars[c] = 1;
        columns[c] = 0.5;
    }
    Fit advance = typical;
    std::size_t mostExplained = 0;
    std::vector<bool> kept(pairs.size());
    for (const Fit& from : {typical, chars, columns}) {
        Fit x = from;
        std::size_t count = explained(x, kept);
        for (int round = 0; round < kAt.FitRounds; ++round) {
            x = refit(kept);
            count = explained(x, kept);
        }
        if (count > mostExplained) mostExplained = count, advance = x;
    }
    Advances learnt = kTypicalAdvances;
    for (std::size_t c = 0; c < kNarrowClasses; ++c)
        learnt[c] = static_cast<std::uint32_t>(std::clamp(std::lround(advance[c] * kEm), long{kEm / 8}, long{kEm}));
    return learnt;
}

// As ForEachGap, with the layout at the width in force at `before`: visit(before, after,
// blankLines, local).
template <typename Visit>
void ForEachGapAtItsWidth(const Sample& sample, const Layout& layout, Visit visit) {
    struct Gap {
        LineShape Before, After;
        std::uint32_t Blanks;
    };
    for (std::string_view part : sample) {
        LocalWidths widths(layout);
        if (!widths.Tracks()) {
            ForEachGap(Sample{part}, AdvancesFor(layout), [&](const LineShape& before, const LineShape& after,
                                                         std::uint32_t blanks) { visit(before, after, blanks, layout); });
            continue;
        }
        std::deque<Gap> pending;
        auto visitDecided = [&] {
            for (; widths.Decided() > 0 && !pending.empty(); pending.pop_front())
                visit(pending.front().Before, pending.front().After, pending.front().Blanks, widths.Take());
        };
        LineShape previous;
        bool havePrevious = false;
        std::uint32_t blanks = 0;
        ForEachLine(
            part,
            [&](const LineShape& line) {
                if (line.Blank()) {
                    ++blanks;
                    return;
                }
                widths.Add(line, blanks, widths.Tracks() && LooksLikeTitle(ContentOf(part, line)));
                if (havePrevious) pending.push_back({previous, line, blanks});
                previous = line;
                havePrevious = true;
                blanks = 0;
                visitDecided();
            },
            AdvancesFor(layout));
        widths.Finish();
        visitDecided();
    }
}

// The lines that fit the width in force around them as a wrap, and of those the ones that end
// in a mark.
struct LocalFits {
    std::uint32_t Fits = 0;
    std::uint32_t FitsEnds = 0;
    std::uint32_t Gaps = 0; // read
    std::uint32_t Unmarked = 0; // of those, with no more blank lines than every line has
};
LocalFits FitsAtLocalWidths(const Sample& sample, const Layout& layout) {
    LocalFits n;
    const Metric m = layout.Measure;
    const std::uint32_t slack = SlackOf(m);
    ForEachGapAtItsWidth(sample, layout,
                         [&](const LineShape& before, const LineShape& after, std::uint32_t blanks,
                             const Layout& local) {
                             ++n.Gaps;
                             n.Unmarked += blanks == layout.BlankBase;
                             const std::array<Span, 2> spans = WrapSpans(before, after, m, false, false);
                             if (std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
                                     return s.Low <= s.High && s.Low <= local.Width + slack &&
                                            local.Width <= s.High + slack;
                                 })) {
                                 ++n.Fits;
                                 n.FitsEnds += before.EndsPunctuation;
                             }
                         });
    return n;
}

// The widths at which hard-wrapped lines pile up, counted as lines in a row that fit, ascending:
// a pile is higher than the counts beside it (within what one character more or less does to a
// width in the measure) and holds at least MinPile pairs and a PileOfBest part of the highest
// pile's; the highest ones.
std::vector<std::uint32_t> PeakWidths(const std::vector<std::uint32_t>& fitsAt, Metric m) {
    const std::uint32_t reach = m == kChars ? 0 : m == kVisual ? kEm / 2 : 1;
    const std::uint32_t highest = *std::max_element(fitsAt.begin(), fitsAt.end());
    std::vector<std::uint32_t> peaks;
    for (std::uint32_t w = MinWidthOf(m); w < fitsAt.size(); ++w) {
        const std::uint32_t f = fitsAt[w];
        if (f < kAt.MinPile || Below(f, highest, kAt.PileOfBest)) continue;
        bool peak = true;
        for (std::uint32_t d = 1; d <= reach && peak; ++d)
            peak = (w < d || fitsAt[w - d] < f) && (w + d >= fitsAt.size() || fitsAt[w + d] <= f);
        if (peak) peaks.push_back(w);
    }
    // Places stay for the best single width and the widest.
    if (peaks.size() > kAt.MostWidths - 2) {
        std::partial_sort(peaks.begin(), peaks.begin() + kAt.MostWidths - 2, peaks.end(),
                          [&](std::uint32_t a, std::uint32_t b) { return fitsAt[a] > fitsAt[b]; });
        peaks.resize(kAt.MostWidths - 2);
        std::sort(peaks.begin(), peaks.end());
    }
    return peaks;
}

// Widths at which lines pile up far above a width beside them: at least MinSpike lines and
// SpikeOverSides times as many as one character to one side (the other may be a width too).
std::vector<std::uint32_t> Spikes(const std::vector<std::uint32_t>& fitsAt, Metric m) {
    const std::uint32_t reach = m == kChars ? 1 : 2;
    std::vector<std::uint32_t> spikes;
    for (std::uint32_t w = MinWidthOf(m) + reach; w + reach < fitsAt.size(); ++w)
        if (fitsAt[w] >= kAt.MinSpike && fitsAt[w] >= kAt.SpikeOverSides * std::min(fitsAt[w - reach], fitsAt[w + reach]))
            spikes.push_back(w);
    return spikes;
}

void ChooseWrap(const Sample& sample, Layout& layout) {
    constexpr Metric kMetrics[] = {kChars, kColumns, kBytes, kVisual};
    std::vector<std::uint32_t> cover[kMetricCount][2];
    std::vector<std::uint32_t> coverEnds[kMetricCount][2]; // of those, lines that end in a mark
    std::vector<std::uint32_t> coverClean[kMetricCount][2]; // lines that fit without added spaces
    std::vector<std::uint32_t> lengths[kMetricCount];
    for (Metric m : kMetrics) {
        for (auto* counts : {&cover, &coverEnds, &coverClean})
            for (auto& c : (*counts)[m]) c.assign(MaxWidthOf(m) + 2, 0);
        lengths[m].assign(MaxWidthOf(m) + 2, 0);
    }
    // Two lines in a row that a hard wrap at the width fits: a wrap's pile, where lines that
    // end paragraphs fit one width now and then, but seldom two in a row.
    std::vector<std::uint32_t> pairCover[kMetricCount];
    for (Metric m : kMetrics) pairCover[m].assign(MaxWidthOf(m) + 2, 0);
    // Lines that fit a hard wrap at the width, by the blank lines after them: where blank lines
    // mark paragraphs, the lines followed by no more than every line has are nearly all wraps,
    // and a width that a few short paragraphs use stands out among them.
    std::vector<std::uint32_t> cleanByBlanks[kMetricCount][kAt.MaxBlankBase + 1];
    for (Metric m : kMetrics)
        for (auto& c : cleanByBlanks[m]) c.assign(MaxWidthOf(m) + 2, 0);
    std::array<Span, 2> lastClean[kMetricCount];
    std::size_t lastAfter = std::string_view::npos; // where the line after the last gap begins
    std::uint32_t gaps = 0, lines = 0;
    std::vector<std::uint32_t> blankRuns(kAt.MaxBlankBase + 1, 0);

    ForEachGap(
        sample, &layout.Advance,
        [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
            ++gaps;
            ++blankRuns[std::min(blanks, kAt.MaxBlankBase)];
            const bool inARow = lastAfter == before.Begin;
            lastAfter = after.Begin;
            for (Metric m : kMetrics)
                for (int mode = 0; mode < 2; ++mode) {
                    const std::uint32_t max = MaxWidthOf(m);
                    auto add = [max](std::vector<std::uint32_t>& counts, const Span& s) {
                        if (s.Low > s.High || s.Low > max) return;
                        ++counts[s.Low];
                        --counts[std::min(s.High, max) + 1];
                    };
                    for (const Span& s : WrapSpans(before, after, m, mode == 1, false)) {
                        add(cover[m][mode], s);
                        if (before.EndsPunctuation) add(coverEnds[m][mode], s);
                    }
                    const std::array<Span, 2> clean = WrapSpans(before, after, m, mode == 1, true);
                    for (const Span& s : clean) add(coverClean[m][mode], s);
                    // Several widths are looked for in hard wraps counted in characters,
                    // columns or bytes.
                    if (mode == 1 || m == kVisual) continue;
                    if (blanks <= kAt.MaxBlankBase)
                        for (const Span& s : clean) add(cleanByBlanks[m][blanks], s);
                    if (inARow)
                        for (const Span& a : clean)
                            for (const Span& b : lastClean[m]) {
                                const Span both{std::max(a.Low, b.Low), std::min(a.High, b.High)};
                                if (a.Low > a.High || b.Low > b.High || both.Low > both.High) continue;
                                add(pairCover[m], both);
                            }
                    lastClean[m] = clean;
                }
        },
        [&](const LineShape& line) {
            ++lines;
            for (Metric m : kMetrics) ++lengths[m][std::min(line.Content[m], MaxWidthOf(m) + 1)];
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
    Hypothesis visual[2] = {{kVisual, false}, {kVisual, true}};
    Hypothesis severals[kMetricCount] = {{kChars, false}, {kColumns, false}, {kBytes, false}, {kVisual, false}};
    for (Metric m : kMetrics) {
        const std::uint32_t max = MaxWidthOf(m);
        std::uint32_t over = lines - lengths[m][0];
        std::vector<std::uint32_t> overAt(max + 2, 0); // lines longer than w
        for (std::uint32_t w = 0; w <= max; ++w) {
            overAt[w] = over;
            over -= lengths[m][w + 1];
        }
        for (int mode = 0; mode < 2; ++mode) {
            Hypothesis& winner = m == kVisual ? visual[mode] : best[mode];
            std::int64_t fits = 0, ends = 0, clean = 0;
            std::vector<std::uint32_t> fitsAt(max + 1), endsAt(max + 1), cleanAt(max + 1), pairsAt(max + 1),
                unmarkedAt(max + 1);
            std::int64_t pairs = 0, unmarked = 0;
            for (std::uint32_t w = 0; w <= max; ++w) {
                if (m != kVisual)
                    unmarkedAt[w] = static_cast<std::uint32_t>(
                        unmarked += static_cast<std::int32_t>(cleanByBlanks[m][layout.BlankBase][w]));
                pairsAt[w] = static_cast<std::uint32_t>(pairs += static_cast<std::int32_t>(pairCover[m][w]));
                fitsAt[w] = static_cast<std::uint32_t>(fits += static_cast<std::int32_t>(cover[m][mode][w]));
                endsAt[w] = static_cast<std::uint32_t>(ends += static_cast<std::int32_t>(coverEnds[m][mode][w]));
                cleanAt[w] = static_cast<std::uint32_t>(clean += static_cast<std::int32_t>(coverClean[m][mode][w]));
                if (w < MinWidthOf(m) || overAt[w] > allowedOver) continue;
                const Hypothesis h{m, mode == 1, w, fitsAt[w], endsAt[w], cleanAt[w], overAt[w]};
                if (h.Score() > winner.Score()) winner = h;
            }
            // A proportional font's piles blur into one another: several widths are told apart
            // in counts of characters, columns or bytes only.
            if (mode == 1 || m == kVisual) continue;
            // Hard-wrapped at several widths, each explaining its own lines: at most as many
            // lines as the piles hold together.
            Hypothesis& several = severals[m];
            // The best single width too, and the width the longest lines fill (but for a few
            // notices): the widest lines may be too few to pair up.
            several.AllWidths = PeakWidths(pairsAt, m);
            if (AtLeast(gaps - blankRuns[layout.BlankBase], gaps, kAt.MarkedForSpikes))
                for (std::uint32_t w : Spikes(unmarkedAt, m))
                    if (!std::binary_search(several.AllWidths.begin(), several.AllWidths.end(), w))
                        several.AllWidths.insert(
                            std::upper_bound(several.AllWidths.begin(), several.AllWidths.end(), w), w);
            if (several.AllWidths.size() > kAt.MostWidths - 2) several.AllWidths.clear(); // no telling
            std::uint32_t top = MinWidthOf(m);
            while (top < max && overAt[top] > kAt.MinOver) ++top;
            if (cleanAt[top] >= kAt.MinPile && (several.AllWidths.empty() || top > several.AllWidths.back()))
                several.AllWidths.push_back(top);
            if (winner.Measure == m && winner.Width > 0 &&
                !std::binary_search(several.AllWidths.begin(), several.AllWidths.end(), winner.Width))
                several.AllWidths.insert(
                    std::upper_bound(several.AllWidths.begin(), several.AllWidths.end(), winner.Width),
                    winner.Width);
            if (several.AllWidths.size() < 2 || overAt[several.AllWidths.back()] > allowedOver) continue;
            several.Width = several.AllWidths.back();
            several.Over = overAt[several.Width];
            for (std::uint32_t w : several.AllWidths) {
                several.Fits += fitsAt[w];
                several.FitsEnds += endsAt[w];
            }
        }
    }
    // A proportional font only where no count of characters comes near it.
    for (int mode = 0; mode < 2; ++mode)
        if (visual[mode].Score() > 0 && Above(visual[mode].Score(), best[mode].Score(), kAt.VisualOverCount))
            best[mode] = visual[mode];
    // A hard wrap explains the text as well as a word wrap with a narrower margin: prefer it.
    Hypothesis chosen = AtLeast(best[0].Fits, best[1].Fits, kAt.HardOverWord) ? best[0] : best[1];
    // Several widths, where the lines that fit the width in force around them, one passage
    // at a width after another, are many more than one width explains (piles that come from
    // lines of every length in turn, as a word wrap or a proportional font makes, do not).
    // In the measure the text shows: trying it reads the sample again.
    for (Hypothesis& several : severals) {
        if (several.Measure != chosen.Measure || several.AllWidths.size() < 2 ||
            !AtLeast(several.Fits, chosen.Fits, kAt.SeveralOverOne))
            continue;
        Layout trial = layout;
        trial.Wrapped = true;
        trial.Measure = several.Measure;
        trial.Width = several.Width;
        trial.AllWidths = several.AllWidths;
        // Read from a smaller sample: compared as shares of the gaps read.
        const LocalFits fits = FitsAtLocalWidths(Smaller(sample, kAt.GlanceText), trial);
        several.Fits = static_cast<std::uint32_t>(std::uint64_t{fits.Fits} * gaps / std::max(fits.Gaps, 1u));
        several.FitsEnds = static_cast<std::uint32_t>(std::uint64_t{fits.FitsEnds} * gaps / std::max(fits.Gaps, 1u));
        if (AtLeast(several.Fits, chosen.Fits, kAt.SeveralOverOne) &&
            AtLeast(fits.Fits, fits.Unmarked, kAt.SeveralFitsShare))
            chosen = several;
    }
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
    layout.AllWidths = chosen.AllWidths;
}

void LearnWrappedMarks(const Sample& sample, Layout& layout) {
    GapCounts n;
    ForEachGapAtItsWidth(sample, layout, [&](const LineShape& before, const LineShape& after, std::uint32_t blanks,
                                             const Layout& local) {
        if (IsFull(local, before, after)) {
            ++n.Full;
            ++n.FullIndent[after.Indent];
            if (TrailingFromWrap(local, before, after) || after.Indent == kOneSpace) ++n.FullEdge;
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
            Sample{part}, AdvancesFor(layout),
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
        ForEachGap(Sample{part}, AdvancesFor(layout), [&](const LineShape& before, const LineShape& after, std::uint32_t blanks) {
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

bool Layout::Structured() const {
    return BlankMarks || std::any_of(IndentMarks.begin(), IndentMarks.end(), [](bool b) { return b; });
}

namespace {

Layout AnalyseSample(const Sample& sample) {
    Layout layout;
    layout.Advance = LearnAdvances(Smaller(sample, kAt.GlanceText));
    ChooseWrap(sample, layout);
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
    const std::uint32_t widest = (layout.AllWidths.empty() ? layout.Width : layout.AllWidths.back()) + SlackOf(m);
    if (before.Content[m] > widest || after.Content[m] > widest) return BreakKind::Paragraph;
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
