#pragma once
// The lines of a text shown in a viewer, found without copying the text. Free of Qt so that
// the line rules can be checked directly.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaline {

// A line ends at CR LF, at a lone CR or at a lone LF; the part after the last break is a line
// too (empty after a final break). A line longer than kMaxLineBytes continues on the next
// line, cut on a character boundary of the CP949 text: laying out megabytes as one line
// would stall the viewer, and such lines only occur in texts that are no prose.
class TextLines {
public:
    static constexpr std::size_t kMaxLineBytes = 32 * 1024;

    TextLines() : TextLines(std::string_view()) {}
    // One pass over `text`, which must stay alive and unchanged while this index is used.
    explicit TextLines(std::string_view text);

    std::size_t Count() const { return count_; }
    // Bytes of the longest line, without its break.
    std::size_t LongestLine() const { return longest_; }

    struct Line {
        std::size_t Begin; // first byte
        std::size_t End; // one past the last byte before the break
    };
    // Line `index` (< Count()).
    Line At(std::size_t index) const;
    // Whether a line break follows `line`: not after the last line, nor where a long line was cut.
    bool EndsInBreak(const Line& line) const {
        return line.End < text_.size() && (text_[line.End] == '\r' || text_[line.End] == '\n');
    }

    // Calls visit(index, line) for the lines first..last (last < Count()), in order.
    template <typename Visit>
    void Walk(std::size_t first, std::size_t last, Visit visit) const {
        std::size_t begin = At(first).Begin;
        std::size_t next = 0;
        for (std::size_t i = first; i <= last; ++i) {
            visit(i, LineFrom(begin, next));
            begin = next;
        }
    }

    std::string_view Text() const { return text_; }
    std::string_view Bytes(const Line& line) const { return text_.substr(line.Begin, line.End - line.Begin); }

private:
    // Every kStride-th line start is kept; the lines between are found again when asked for,
    // which costs a few hundred bytes of scanning instead of eight bytes for every line.
    static constexpr std::size_t kStride = 64;

    // The line that starts at `begin`, and where the next one starts (npos after the last).
    Line LineFrom(std::size_t begin, std::size_t& next) const;

    std::string_view text_;
    std::vector<std::uint64_t> starts_; // of lines 0, kStride, 2 kStride, ...
    std::size_t count_ = 0;
    std::size_t longest_ = 0;
};

} // namespace tessaline
