#include "reflow/WorkingText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "reflow/ByteSearch.h"
#include "reflow/Replace.h"
#include "reflow/Text.h"

namespace tessaline::detail {
namespace {

// Bytes that never start a two-byte character and occur once each: then every position
// after such a byte is a character boundary, and the text cannot overlap itself.
bool IsPlainUnit(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(bytes[i]))) return false;
        if (bytes.find(bytes[i], i + 1) != std::string_view::npos) return false;
    }
    return !bytes.empty();
}

// The unit u when pattern is u repeated k >= 2 times and replacement u repeated k - 1 times.
std::string_view RepeatedUnit(std::string_view pattern, std::string_view replacement) {
    if (pattern.size() <= replacement.size()) return {};
    const std::size_t unit = pattern.size() - replacement.size();
    if (pattern.size() % unit != 0 || pattern.size() / unit < 2 || pattern.substr(unit) != replacement) return {};
    for (std::size_t i = unit; i < pattern.size(); i += unit)
        if (pattern.compare(i, unit, pattern, 0, unit) != 0) return {};
    return pattern.substr(0, unit);
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view part) {
    return text.size() - at >= part.size() && SameBytes(text.data() + at, part.data(), part.size());
}

// Rewrites a text from left to right in place: replaced stretches are never shorter than
// what replaces them, so everything written lies before what is still to be read.
class InPlaceEdit {
public:
    explicit InPlaceEdit(std::string& text) : text_(text), base_(text.data()) {}

    // [from, to) becomes `replacement`; `from` is at or after the end of the previous stretch.
    void Replace(std::size_t from, std::size_t to, std::string_view replacement) {
        if (written_ != copied_) std::memmove(base_ + written_, base_ + copied_, from - copied_);
        written_ += from - copied_;
        std::memcpy(base_ + written_, replacement.data(), replacement.size());
        written_ += replacement.size();
        copied_ = to;
    }

    void Finish() {
        if (written_ == copied_) return; // nothing moved
        std::memmove(base_ + written_, base_ + copied_, text_.size() - copied_);
        text_.resize(written_ + text_.size() - copied_);
    }

private:
    std::string& text_;
    char* const base_;
    std::size_t written_ = 0;
    std::size_t copied_ = 0;
};

} // namespace

WorkingText::WorkingText(std::string_view source) {
    ReserveFresh(text_, source.size());
    text_.assign(source);
}

WorkingText::WorkingText(std::string&& source) : text_(std::move(source)) {}

bool WorkingText::ReplaceOnce(std::string_view pattern, std::string_view replacement) {
    if (replacement.size() <= pattern.size()) return ReplaceAllInPlace(text_, pattern, replacement);
    if (!ReplaceAllInto(text_, pattern, replacement, spare_)) return false;
    text_.swap(spare_);
    return true;
}

void WorkingText::ReplaceRepeatedly(std::string_view pattern, std::string_view replacement) {
    if (const std::string_view unit = RepeatedUnit(pattern, replacement); IsPlainUnit(unit)) {
        ShortenRuns(unit, replacement.size() / unit.size());
        return;
    }
    if (pattern.size() == replacement.size() + 1 && IsPlainUnit(pattern)) {
        if (pattern.starts_with(replacement)) {
            StripRunAfter(replacement, pattern.back());
            return;
        }
        if (pattern.ends_with(replacement)) {
            StripRunBefore(pattern.front(), replacement);
            return;
        }
    }
    // A replacement that holds no byte of the pattern cannot take part in a new occurrence,
    // and whole characters replaced by whole characters leave every other boundary where it
    // was: one replace-all leaves no occurrence behind.
    if (replacement.find_first_of(pattern) == std::string_view::npos && BoundarySpan(pattern) == pattern.size() &&
        BoundarySpan(replacement) == replacement.size()) {
        ReplaceOnce(pattern, replacement);
        return;
    }
    while (ReplaceOnce(pattern, replacement)) {
    }
}

// One pass over the occurrences of `pattern` in which `edit` decides, for each, how much of
// the text before it to keep, what to write instead, and where the text goes on. The text
// only shrinks, so it is rewritten in place: `edit` and the scanner read at or after the
// resume point, and everything is written before it.
template <typename Edit>
bool WorkingText::Rewrite(std::string_view pattern, Edit edit) {
    MatchScanner scanner(text_, pattern);
    std::size_t at = scanner.Next();
    if (at == kNone) return false;

    char* const base = text_.data();
    std::size_t written = 0;
    std::size_t copied = 0; // always a character boundary
    for (; at != kNone; at = scanner.Next()) {
        const Rewriting change = edit(at, copied);
        std::memmove(base + written, base + copied, change.KeepUntil - copied);
        written += change.KeepUntil - copied;
        std::memcpy(base + written, change.Replacement.data(), change.Replacement.size());
        written += change.Replacement.size();
        copied = change.ResumeAt;
        scanner.SkipTo(copied);
    }
    std::memmove(base + written, base + copied, text_.size() - copied);
    text_.resize(written + text_.size() - copied);
    return true;
}

// Every run of `unit` that starts on a character boundary and is longer than `keep` units
// becomes `keep` units: where repeated replace-alls of keep + 1 units by keep end up.
bool WorkingText::ShortenRuns(std::string_view unit, std::size_t keep) {
    std::string pattern;
    for (std::size_t i = 0; i <= keep; ++i) pattern.append(unit);
    const std::string_view kept = std::string_view(pattern).substr(0, keep * unit.size());
    return Rewrite(pattern, [&](std::size_t at, std::size_t) {
        std::size_t end = at + pattern.size();
        while (StartsWith(text_, end, unit)) end += unit.size();
        return Rewriting{at, kept, end};
    });
}

// Removes every `unit` byte that directly follows an occurrence of `anchor`.
bool WorkingText::StripRunAfter(std::string_view anchor, char unit) {
    const std::string pattern = std::string(anchor) + unit;
    return Rewrite(pattern, [&](std::size_t at, std::size_t) {
        std::size_t end = at + pattern.size();
        while (end < text_.size() && text_[end] == unit) ++end;
        return Rewriting{at, anchor, end};
    });
}

// Removes every `unit` byte that directly precedes an occurrence of `anchor`, except one
// that is the second byte of a two-byte character.
bool WorkingText::StripRunBefore(char unit, std::string_view anchor) {
    const std::string pattern = unit + std::string(anchor);
    return Rewrite(pattern, [&](std::size_t at, std::size_t copied) {
        std::size_t first = at;
        while (first > copied && text_[first - 1] == unit) --first;
        if (!IsBoundaryFrom(text_, copied, first)) ++first;
        return Rewriting{first, anchor, at + pattern.size()};
    });
}

void WorkingText::CollapseBreakRuns(bool markTriples, bool mergePairs) {
    if (!markTriples && !mergePairs) return;
    ByteFinder breaks(text_, kCrLf);
    InPlaceEdit edit(text_);
    std::size_t known = 0; // a character boundary no later than the next search
    for (std::size_t at = breaks.Next(0); at != kNone;) {
        if (!IsBoundaryFrom(text_, known, at)) { // the CR is a lead byte's second half
            known = at + 1;
            at = breaks.Next(at + 1);
            continue;
        }
        std::size_t end = at + 2;
        while (StartsWith(text_, end, kCrLf)) end += 2;
        const std::size_t run = (end - at) / 2;
        if (markTriples && run >= 3) edit.Replace(at, end, "{}{}{}");
        else if (mergePairs && run >= 2)
            edit.Replace(at, end, kCrLf);
        known = end;
        at = breaks.Next(end);
    }
    edit.Finish();
}

namespace {

constexpr std::string_view kMiddleDot = "\xA1\xA4";

// The stretch's characters as one byte each: ' ', '\t', or '\n' for a CR LF; tidied as the
// steps say, in their order.
void TidyStretch(std::string& stretch, const WorkingText::Spacing& steps) {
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

} // namespace

void WorkingText::TidySpacing(const Spacing& steps) {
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
    if (count == 0) return;
    PairFinder candidates(text_, std::span(patterns, count));
    InPlaceEdit edit(text_);
    const char* const bytes = text_.data();
    const std::size_t size = text_.size();
    std::size_t known = 0; // a character boundary; nothing before it is looked at again
    for (std::size_t at = candidates.Next(0); at != kNone;) {
        // The stretch holding the candidate starts after the last character that is none of
        // its kinds. A middle dot before the candidate would have been a candidate itself.
        std::size_t start = bytes[at] == '\n' ? at + 1 : at; // so that its CR LF is walked whole
        while (true) {
            if (start > known && (bytes[start - 1] == ' ' || bytes[start - 1] == '\t')) --start;
            else if (start >= known + 2 && bytes[start - 2] == '\r' && bytes[start - 1] == '\n')
                start -= 2;
            else
                break;
        }
        if (!IsBoundaryFrom(text_, known, start)) ++start; // its first byte ends a two-byte character
        if (start > 0 && bytes[start] == '\n' && bytes[start - 1] == '\r' && !IsBoundaryFrom(text_, known, start - 1))
            ++start; // a lone LF after a CR that ended a two-byte character
        stretch_.clear();
        std::size_t end = start;
        while (end < size) {
            const char b = bytes[end];
            if (b == ' ' || b == '\t') {
                stretch_ += b;
                ++end;
            } else if (b == '\r' && end + 1 < size && bytes[end + 1] == '\n') {
                stretch_ += '\n';
                end += 2;
            } else if (steps.MiddleDots && end + 1 < size && bytes[end] == kMiddleDot[0] &&
                       bytes[end + 1] == kMiddleDot[1]) {
                stretch_ += ' ';
                end += 2;
            } else {
                break;
            }
        }
        if (end > start) {
            const std::size_t before = stretch_.size();
            const bool dots = end - start != before; // only a middle dot takes two bytes for one
            TidyStretch(stretch_, steps);
            if (dots || stretch_.size() != before) {
                std::string& out = stretch_;
                std::size_t breaks = 0;
                for (const char c : out) breaks += c == '\n';
                if (breaks != 0) { // a CR LF stands for itself again
                    out.resize(out.size() + breaks);
                    for (std::size_t i = out.size() - breaks, j = out.size(); i-- > 0;) {
                        if (out[i] == '\n') {
                            out[--j] = '\n';
                            out[--j] = '\r';
                        } else {
                            out[--j] = out[i];
                        }
                    }
                }
                edit.Replace(start, end, out);
            }
            known = end;
        } else {
            known = start;
        }
        at = candidates.Next(std::max(end, at + 1));
    }
    edit.Finish();
}

void WorkingText::ShortenRunsOf(std::span<const RunLimit> limits) {
    std::string pairs[PairFinder::kMostPairs];
    std::string_view views[PairFinder::kMostPairs];
    std::size_t count = 0;
    for (const RunLimit& limit : limits) {
        if (count == PairFinder::kMostPairs) throw std::logic_error("too many run limits");
        pairs[count] = std::string(2, limit.Unit);
        views[count] = pairs[count];
        ++count;
    }
    PairFinder doubled(text_, std::span(views, count));
    InPlaceEdit edit(text_);
    std::size_t known = 0;
    for (std::size_t at = doubled.Next(0); at != kNone;) {
        const char unit = text_[at];
        std::size_t keep = 0;
        for (const RunLimit& limit : limits)
            if (limit.Unit == unit) keep = limit.Keep;
        // A unit that is a lead byte's second half is no part of the run.
        const std::size_t first = IsBoundaryFrom(text_, known, at) ? at : at + 1;
        std::size_t end = first;
        while (end < text_.size() && text_[end] == unit) ++end;
        if (end - first > keep) edit.Replace(first + keep, end, {});
        known = end;
        at = doubled.Next(end);
    }
    edit.Finish();
}

void WorkingText::JoinLines(std::string_view joint, std::string_view lineBreak) {
    constexpr std::string_view kPatterns[] = {kCrLf, "{}"};
    PairFinder pairs(text_, kPatterns);
    InPlaceEdit edit(text_);
    std::size_t known = 0;
    for (std::size_t at = pairs.Next(0); at != kNone;) {
        if (!IsBoundaryFrom(text_, known, at)) {
            known = at + 1;
            at = pairs.Next(at + 1);
            continue;
        }
        edit.Replace(at, at + 2, text_[at] == '\r' ? joint : lineBreak);
        known = at + 2;
        at = pairs.Next(at + 2);
    }
    edit.Finish();
}

std::string WorkingText::Take() {
    spare_ = std::string();
    return std::move(text_);
}

} // namespace tessaline::detail
