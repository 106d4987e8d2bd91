#pragma once
// Which of the widths a text was wrapped at is in force at each of its lines: the sequence of
// widths that explains the lines best, where a line longer than the width or a wrap that ends
// short of it counts against a width, and a change of width costs more inside a paragraph than
// between paragraphs or at a title, where episodes and passages begin. Decided a few dozen
// lines behind the line read, so it runs beside the reading. Internal to reflow/.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "reflow/LayoutAnalysis.h"

namespace tessaline::detail {

class LocalWidths {
public:
    explicit LocalWidths(const Layout& layout);

    // Whether the width changes at all, and Add needs to know titles.
    bool Tracks() const { return states_ > 1; }
    // The next non-blank line, after `blanks` blank lines; `title` if it is a heading.
    void Add(const LineShape& line, std::uint32_t blanks, bool title);
    // Decides every line added.
    void Finish();

    // Lines decided and not yet taken; where the width never changes, every line is.
    std::size_t Decided() const { return Tracks() ? decided_.size() : 1; }
    // The layout to judge the break after the oldest line not yet taken by.
    const Layout& Take() { return Tracks() ? TakeDecided() : layout_; }

private:
    static constexpr std::size_t kMostWidths = 16;
    // Lines read past a line before its width is decided: enough to see a passage's width.
    static constexpr std::size_t kLag = 48;
    using Costs = std::array<std::int32_t, kMostWidths>;
    using Steps = std::array<std::uint8_t, kMostWidths>; // each state's best state one line back

    // The cost of each width for `line`, followed by `next` after `blanks` blank lines.
    Costs LineCosts(const LineShape& line, const LineShape& next, bool marked) const;
    void Step(const Costs& costs, std::int32_t change);
    void DecideOldest(); // the oldest kLag lines
    const Layout& TakeDecided();

    const Layout& layout_;
    Layout local_;
    std::size_t states_;
    Costs short_{}; // of a line short of each width, at an unmarked break
    std::deque<std::uint32_t> decided_; // widths of lines decided, oldest first
    // The line read last, waiting for the line after it, and the gap before it.
    LineShape last_;
    bool haveLast_ = false;
    bool lastTitle_ = false;
    std::int32_t changeBeforeLast_ = 0;
    bool first_ = true;
    Costs best_{}; // the cheapest explanation of the lines so far, ending in each width
    std::deque<Steps> steps_; // per undecided line
};

} // namespace tessaline::detail
