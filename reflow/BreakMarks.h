#pragma once
// The passes that decide which line breaks are hard: they overwrite a CR LF in place with
// the break marker "{}" and never move a byte. Internal to reflow/.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reflow/LargeArray.h"

namespace tessaline::detail {

// Every CR LF pair of the working text, found once. Marking only swaps bytes that cannot
// start a character for others that cannot either, so positions and character boundaries
// stay valid through all the marking passes and no pass has to rescan the whole text.
class LineBreakIndex {
public:
    explicit LineBreakIndex(std::string& text);

    // Sorts the breaks by their neighbouring bytes now, both ways at once where that pays, for
    // the marking that asks for them: by the byte before (MarkAfter) and after (MarkNumberHeads,
    // MarkBefore). Marking sorts what it needs itself otherwise.
    void GroupNeighbours(bool byBefore, bool byAfter);

    // A line of 0-47 bytes after the first (the first line: 2-49 bytes) keeps its break.
    void MarkShortLines();
    // After a line that starts with an ASCII digit, the next line break is kept.
    void MarkNumberHeads();
    // Every `ch` + CR LF becomes `ch` + "{}" (one replace-all).
    void MarkAfter(std::string_view ch);
    // Every CR LF + `ch` becomes "{}" + `ch` (one replace-all).
    void MarkBefore(std::string_view ch);

private:
    // position << 20 | byte before the CR << 11 | byte after the LF << 2 | still CR LF << 1 |
    // starts on a character boundary. A neighbour that does not exist is stored as 256.
    using Entry = std::uint64_t;
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    // Entry numbers grouped by one neighbouring byte, each group in text order.
    struct ByteGroups {
        std::array<std::uint32_t, 257> Start{};
        LargeArray<std::uint32_t> Members;
    };

    std::size_t Pos(std::size_t i) const { return static_cast<std::size_t>(entries_[i] >> 20); }
    bool Live(std::size_t i) const { return (entries_[i] & 2) != 0; }
    bool OnBoundary(std::size_t i) const { return (entries_[i] & 1) != 0; }
    // A line break that a search for CR LF would find.
    bool Findable(std::size_t i) const { return (entries_[i] & 3) == 3; }
    void Mark(std::size_t i);
    std::size_t NextFindable(std::size_t from) const;
    bool BoundaryBefore(std::size_t i, std::size_t s) const;
    void Group(ByteGroups& groups, int shift) const;
    // Calls `visit` for the members of the groups of `b` and, when `b` is the byte that a
    // neighbouring marked break may have put there, of `was`, merged in text order.
    template <typename Visit>
    void ForEachNeighbour(const ByteGroups& groups, unsigned char b, unsigned char marker, unsigned char was,
                          Visit visit) const;

    std::string& text_;
    LargeArray<Entry> entries_;
    ByteGroups before_; // by the byte before the CR
    ByteGroups after_; // by the byte after the LF
};

} // namespace tessaline::detail
