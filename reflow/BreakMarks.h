#pragma once
// The passes that decide which line breaks are hard: they overwrite a CR LF in place with
// the break marker "{}" and never move a byte. Internal to reflow/.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::detail {

// Every CR LF pair of the working text, found once. Marking only swaps bytes that cannot
// start a character for others that cannot either, so positions and character boundaries
// stay valid through all the marking passes, and no pass has to rescan the whole text.
class LineBreakIndex {
public:
    explicit LineBreakIndex(std::string& text);

    // A line of 0-47 bytes after the first (the first line: 2-49 bytes) keeps its break.
    void MarkShortLines();
    // After a line that starts with an ASCII digit, the next line break is kept.
    void MarkNumberHeads();
    // Every `ch` + CR LF becomes `ch` + "{}" (one replace-all).
    void MarkAfter(std::string_view ch);
    // Every CR LF + `ch` becomes "{}" + `ch` (one replace-all).
    void MarkBefore(std::string_view ch);

private:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    std::size_t Pos(std::size_t i) const { return static_cast<std::size_t>(entries_[i] >> 1); }
    bool OnBoundary(std::size_t i) const { return (entries_[i] & 1) != 0; }
    bool Live(std::size_t i) const { return text_[Pos(i)] == '\r'; }
    // A line break that a search for CR LF would find.
    bool Findable(std::size_t i) const { return OnBoundary(i) && Live(i); }
    void Mark(std::size_t i);
    std::size_t NextFindable(std::size_t from) const;
    bool BoundaryBefore(std::size_t i, std::size_t s) const;

    std::string& text_;
    std::vector<std::uint64_t> entries_; // position << 1 | starts on a character boundary
};

} // namespace tessaline::detail
