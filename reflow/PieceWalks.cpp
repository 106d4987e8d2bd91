// Guarded by tests/reflow/PieceWalksTest.cpp (TwoPieces.*), PipelineTest.cpp (Engine.*) and InPlaceTest.cpp.
#include "reflow/PieceWalks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "reflow/ByteSearch.h"
#include "reflow/Text.h"

namespace tessaline::detail {
namespace {

constexpr std::string_view kMiddleDot = "\xA1\xA4";

// Rewrites a piece from left to right in place: replaced stretches are never shorter than what
// replaces them, so everything written lies before what is still to be read.
class InPlaceEdit {
public:
    InPlaceEdit(char* text, std::size_t size) : base_(text), size_(size) {}

    // [from, to) becomes `replacement`; `from` is at or after the end of the previous stretch.
    void Replace(std::size_t from, std::size_t to, std::string_view replacement) {
        if (written_ != copied_) std::memmove(base_ + written_, base_ + copied_, from - copied_);
        written_ += from - copied_;
        if (!replacement.empty()) std::memcpy(base_ + written_, replacement.data(), replacement.size());
        written_ += replacement.size();
        copied_ = to;
    }

    // The piece's new length.
    std::size_t Finish() {
        if (written_ != copied_) std::memmove(base_ + written_, base_ + copied_, size_ - copied_);
        return written_ + size_ - copied_;
    }

private:
    char* const base_;
    const std::size_t size_;
    std::size_t written_ = 0;
    std::size_t copied_ = 0;
};

// The two-byte patterns "uu" of the limits' units, for a PairFinder.
class UnitPairs {
public:
    explicit UnitPairs(std::span<const RunLimit> limits) {
        if (limits.size() > std::size(pairs_)) throw std::logic_error("too many run limits");
        for (const RunLimit& limit : limits) {
            pairs_[count_][0] = pairs_[count_][1] = limit.Unit;
            ++count_;
        }
    }
    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t i) const { return {pairs_[i], 2}; }

private:
    char pairs_[4][2] = {};
    std::size_t count_ = 0;
};

// Shortens the run of a limit's unit that the candidate `at` (two equal units) starts; `known`
// is a boundary at or before `at` and becomes the run's end.
void ShortenRunAt(std::string_view text, std::size_t at, std::span<const RunLimit> limits, std::size_t& known,
                  InPlaceEdit& edit) {
    const char unit = text[at];
    std::size_t keep = 0;
    for (const RunLimit& limit : limits)
        if (limit.Unit == unit) keep = limit.Keep;
    // A unit that is a lead byte's second half is no part of the run.
    const std::size_t first = IsBoundaryFrom(text, known, at) ? at : at + 1;
    std::size_t end = first;
    while (end < text.size() && text[end] == unit) ++end;
    if (end - first > keep) edit.Replace(first + keep, end, {});
    known = end;
}

// The stretch's characters as one byte each: ' ', '\t', or '\n' for a CR LF; tidied as the
// steps say, in their order.
void TidyStretch(std::string& stretch, const Spacing& steps) {
    if (steps.MergeSpaces) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < stretch.size(); ++i)
            if (!(stretch[i] == ' ' && kept > 0 && stretch[kept - 1] == ' ')) stretch[kept++] = stretch[i];
        stretch.resize(kept);
    }
    if (!steps.StripIndents && !steps.StripLineEnds) return;
    std::size_t kept = 0;
    std::size_t line = 0; // where the current line's part of the stretch starts
    bool afterBreak = false;
    auto endLine = [&](std::size_t end, bool beforeBreak) {
        std::size_t from = line;
        if (steps.StripIndents && afterBreak) {
            while (from < end && stretch[from] == ' ') ++from;
            while (from < end && stretch[from] == '\t') ++from;
        }
        std::size_t to = end;
        if (steps.StripLineEnds && beforeBreak)
            while (to > from && stretch[to - 1] == ' ') --to;
        for (std::size_t i = from; i < to; ++i) stretch[kept++] = stretch[i];
    };
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        if (stretch[i] != '\n') continue;
        endLine(i, true);
        stretch[kept++] = '\n';
        line = i + 1;
        afterBreak = true;
    }
    endLine(stretch.size(), false);
    stretch.resize(kept);
}

// A tidied stretch as bytes again: every '\n' stands for a CR LF.
void RestoreBreaks(std::string& stretch) {
    const std::size_t breaks = static_cast<std::size_t>(std::count(stretch.begin(), stretch.end(), '\n'));
    if (breaks == 0) return;
    stretch.resize(stretch.size() + breaks);
    for (std::size_t i = stretch.size() - breaks, j = stretch.size(); i-- > 0;) {
        if (stretch[i] == '\n') {
            stretch[--j] = '\n';
            stretch[--j] = '\r';
        } else {
            stretch[--j] = stretch[i];
        }
    }
}

} // namespace

std::size_t CollapseBreakRuns(char* text, std::size_t size, bool markTriples, bool mergePairs) {
    if (!markTriples && !mergePairs) return size;
    const std::string_view view(text, size);
    ByteFinder breaks(view, kCrLf);
    InPlaceEdit edit(text, size);
    std::size_t known = 0; // a character boundary no later than the next search
    for (std::size_t at = breaks.Next(0); at != kNone;) {
        if (!IsBoundaryFrom(view, known, at)) { // the CR is a lead byte's second half
            known = at + 1;
            at = breaks.Next(at + 1);
            continue;
        }
        std::size_t end = at + 2;
        while (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n') end += 2;
        const std::size_t run = (end - at) / 2;
        if (markTriples && run >= 3) edit.Replace(at, end, "{}{}{}");
        else if (mergePairs && run >= 2)
            edit.Replace(at, end, kCrLf);
        known = end;
        at = breaks.Next(end);
    }
    return edit.Finish();
}

std::size_t TidySpacing(char* text, std::size_t size, const Spacing& steps) {
    // Where a step can change something: a middle dot, two spaces, a line break followed by a
    // space or tab, a space before a line break.
    std::string_view patterns[PairFinder::kMostPairs];
    std::size_t count = 0;
    if (steps.MiddleDots) patterns[count++] = kMiddleDot;
    if (steps.MergeSpaces) patterns[count++] = "  ";
    if (steps.StripIndents) {
        patterns[count++] = "\n ";
        patterns[count++] = "\n\t";
    }
    if (steps.StripLineEnds) patterns[count++] = " \r";
    if (count == 0) return size;
    const std::string_view view(text, size);
    PairFinder candidates(view, std::span(patterns, count));
    InPlaceEdit edit(text, size);
    std::string stretch;
    std::size_t known = 0; // a character boundary; nothing before it is looked at again
    for (std::size_t at = candidates.Next(0); at != kNone;) {
        // The stretch holding the candidate starts after the last character that is none of
        // its kinds. A middle dot before the candidate would have been a candidate itself.
        std::size_t start = text[at] == '\n' ? at + 1 : at; // so that its CR LF is walked whole
        while (true) {
            if (start > known && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
            else if (start >= known + 2 && text[start - 2] == '\r' && text[start - 1] == '\n')
                start -= 2;
            else
                break;
        }
        if (!IsBoundaryFrom(view, known, start)) ++start; // its first byte ends a two-byte character
        if (start > 0 && text[start] == '\n' && text[start - 1] == '\r' && !IsBoundaryFrom(view, known, start - 1))
            ++start; // a lone LF after a CR that ended a two-byte character
        stretch.clear();
        std::size_t end = start;
        while (end < size) {
            const char b = text[end];
            if (b == ' ' || b == '\t') {
                stretch += b;
                ++end;
            } else if (b == '\r' && end + 1 < size && text[end + 1] == '\n') {
                stretch += '\n';
                end += 2;
            } else if (steps.MiddleDots && end + 1 < size && b == kMiddleDot[0] && text[end + 1] == kMiddleDot[1]) {
                stretch += ' ';
                end += 2;
            } else {
                break;
            }
        }
        if (end > start) {
            const std::size_t before = stretch.size();
            const bool dots = end - start != before; // only a middle dot takes two bytes for one
            TidyStretch(stretch, steps);
            if (dots || stretch.size() != before) {
                RestoreBreaks(stretch);
                edit.Replace(start, end, stretch);
            }
            known = end;
        } else {
            known = start;
        }
        at = candidates.Next(std::max(end, at + 1));
    }
    return edit.Finish();
}

std::size_t ShortenRunsOf(char* text, std::size_t size, std::span<const RunLimit> limits) {
    if (limits.empty()) return size;
    const UnitPairs units(limits);
    std::string_view patterns[PairFinder::kMostPairs];
    for (std::size_t i = 0; i < units.size(); ++i) patterns[i] = units[i];
    const std::string_view view(text, size);
    PairFinder doubled(view, std::span(patterns, units.size()));
    InPlaceEdit edit(text, size);
    std::size_t known = 0;
    for (std::size_t at = doubled.Next(0); at != kNone; at = doubled.Next(known))
        ShortenRunAt(view, at, limits, known, edit);
    return edit.Finish();
}

std::size_t JoinLines(char* text, std::size_t size, std::span<const RunLimit> limits, std::string_view joint,
                      std::string_view lineBreak) {
    const UnitPairs units(limits);
    std::string_view patterns[PairFinder::kMostPairs] = {kCrLf, "{}"};
    for (std::size_t i = 0; i < units.size(); ++i) patterns[2 + i] = units[i];
    const std::string_view view(text, size);
    PairFinder candidates(view, std::span(patterns, 2 + units.size()));
    InPlaceEdit edit(text, size);
    std::size_t known = 0;
    for (std::size_t at = candidates.Next(0); at != kNone;) {
        const char b = text[at];
        if (b != '\r' && b != '{') {
            ShortenRunAt(view, at, limits, known, edit);
            at = candidates.Next(known);
        } else if (!IsBoundaryFrom(view, known, at)) {
            known = at + 1;
            at = candidates.Next(at + 1);
        } else {
            edit.Replace(at, at + 2, b == '\r' ? joint : lineBreak);
            known = at + 2;
            at = candidates.Next(at + 2);
        }
    }
    return edit.Finish();
}

} // namespace tessaline::detail
