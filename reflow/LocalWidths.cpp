// Guarded by tests/reflow/LayoutAnalysisTest.cpp, SmartReflowTest.cpp and the smart_mode_layout_floors check.
#include "reflow/LocalWidths.h"

#include <algorithm>
#include <cmath>

namespace tessaline::detail {
namespace {

// Costs are how unlikely a line is at a width, in quarters of a nat (-4 ln p). At its width,
// some three lines in five are wraps that fill it; the others end a paragraph, short of it at
// any of its lengths alike, so a short line is the likelier the narrower the width; a line
// longer than the width no wrap at it makes. Where blank lines or a title mark a paragraph's
// end, a line is short at every width alike. A width changes rarely inside a paragraph, more
// often between paragraphs (every few paragraphs in chars-widths-by-passage, every one in
// chars-widths-by-paragraph-blank), and most often at a title, where episodes begin
// (chars-two-widths).
constexpr std::int32_t kFits = 2; // -4 ln 0.6
// Fits only if the spaces at the line's end were added after the wrap: a wrap more often
// keeps the space it fell on.
constexpr std::int32_t kFitsWithAddedSpaces = 6;
constexpr double kShortOfAnyLength = 0.4;
// Where blank lines mark paragraphs, few paragraphs end without them.
constexpr double kShortUnmarked = 0.05;
constexpr std::int32_t kOver = 20;
constexpr std::int32_t kChangeInside = 21; // one in two hundred
constexpr std::int32_t kChangeBetween = 16; // one in fifty
constexpr std::int32_t kChangeAtTitle = 6; // one in five

} // namespace

LocalWidths::LocalWidths(const Layout& layout)
    : layout_(layout),
      local_(layout),
      states_(std::min(layout.AllWidths.size(), kMostWidths)) {
    // The width in characters, near enough: a wide character counts two columns or bytes.
    const std::uint32_t perChar = layout.Measure == kVisual ? kEm : layout.Measure == kChars ? 1 : 2;
    for (std::size_t s = 0; s < states_; ++s) {
        const double chars = std::max(1.0, double(layout.AllWidths[s]) / perChar);
        const double shortShare = layout.BlankMarks ? kShortUnmarked : kShortOfAnyLength;
        short_[s] = static_cast<std::int32_t>(std::lround(-4 * std::log(shortShare / chars)));
    }
}

void LocalWidths::Add(const LineShape& line, std::uint32_t blanks, bool title) {
    if (!Tracks()) return;
    if (haveLast_) {
        const bool marked = blanks > layout_.BlankBase || title || lastTitle_;
        Step(LineCosts(last_, line, marked), changeBeforeLast_);
        changeBeforeLast_ = title || lastTitle_ ? kChangeAtTitle : marked ? kChangeBetween : kChangeInside;
        if (steps_.size() >= 2 * kLag) DecideOldest();
    }
    last_ = line;
    haveLast_ = true;
    lastTitle_ = title;
}

void LocalWidths::Finish() {
    if (!Tracks() || !haveLast_) return;
    Step(Costs{}, changeBeforeLast_);
    haveLast_ = false;
    std::vector<std::uint8_t> chosen(steps_.size());
    std::uint8_t s = static_cast<std::uint8_t>(std::min_element(best_.begin(), best_.begin() + states_) - best_.begin());
    for (std::size_t i = steps_.size(); i-- > 0;) {
        chosen[i] = s;
        s = steps_[i][s];
    }
    for (std::uint8_t state : chosen) decided_.push_back(layout_.AllWidths[state]);
    steps_.clear();
}

const Layout& LocalWidths::TakeDecided() {
    local_.Width = decided_.front();
    decided_.pop_front();
    return local_;
}

LocalWidths::Costs LocalWidths::LineCosts(const LineShape& line, const LineShape& next, bool marked) const {
    Costs costs{};
    const Metric m = layout_.Measure;
    const std::uint32_t slack = SlackOf(m);
    // Longer than every width: a notice or an address that no wrap made, which tells nothing.
    if (line.Content[m] > layout_.AllWidths[states_ - 1] + slack) return costs;
    const std::array<Span, 2> spans = WrapSpans(line, next, m, layout_.WordWrap, false);
    const std::array<Span, 2> clean = WrapSpans(line, next, m, layout_.WordWrap, true);
    auto within = [slack](const std::array<Span, 2>& spans, std::uint32_t w) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& span) {
            return span.Low <= span.High && span.Low <= w + slack && w <= span.High + slack;
        });
    };
    for (std::size_t s = 0; s < states_; ++s) {
        const std::uint32_t w = layout_.AllWidths[s];
        if (line.Content[m] > w + slack) costs[s] = kOver;
        else if (marked)
            costs[s] = 0;
        else if (within(clean, w))
            costs[s] = kFits;
        else
            costs[s] = within(spans, w) ? kFitsWithAddedSpaces : short_[s];
    }
    return costs;
}

void LocalWidths::Step(const Costs& costs, std::int32_t change) {
    Steps step{};
    if (first_) {
        first_ = false;
        best_ = costs;
        steps_.push_back(step);
        return;
    }
    const std::size_t cheapest = std::min_element(best_.begin(), best_.begin() + states_) - best_.begin();
    Costs next{};
    std::int32_t least = 0;
    for (std::size_t s = 0; s < states_; ++s) {
        const bool stay = best_[s] <= best_[cheapest] + change;
        step[s] = static_cast<std::uint8_t>(stay ? s : cheapest);
        next[s] = costs[s] + (stay ? best_[s] : best_[cheapest] + change);
        least = s == 0 ? next[s] : std::min(least, next[s]);
    }
    for (std::size_t s = 0; s < states_; ++s) best_[s] = next[s] - least; // the sums stay small
    steps_.push_back(step);
}

void LocalWidths::DecideOldest() {
    // One walk back decides the oldest kLag lines at once, each with at least kLag read past it.
    std::uint8_t s = static_cast<std::uint8_t>(std::min_element(best_.begin(), best_.begin() + states_) - best_.begin());
    std::array<std::uint8_t, kLag> chosen{};
    for (std::size_t i = steps_.size() - 1; i > 0; --i) {
        if (i < kLag) chosen[i] = s;
        s = steps_[i][s];
    }
    chosen[0] = s;
    for (std::uint8_t state : chosen) decided_.push_back(layout_.AllWidths[state]);
    steps_.erase(steps_.begin(), steps_.begin() + kLag);
}

} // namespace tessaline::detail
