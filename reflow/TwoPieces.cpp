// Guarded by tests/reflow/PieceWalksTest.cpp (TwoPieces.*, QuietCut), two cores forced on and off.
#include "reflow/TwoPieces.h"

#include <algorithm>

namespace tessaline::detail {
namespace {

// How far past the middle a quiet place is looked for.
constexpr std::size_t kSearchLimit = 64u << 10;

} // namespace

std::size_t CutForTwoCores(std::string_view text, std::string_view busy) {
    return TwoCoresPay(text.size()) ? QuietCut(text, busy, text.size() / 2) : 0;
}

std::size_t QuietCut(std::string_view text, std::string_view busy, std::size_t from) {
    auto quiet = [&](char b) { return busy.find(b) == std::string_view::npos; };
    // An LF always ends a character, so a character starts right after it.
    const std::size_t lf = text.find('\n', from);
    if (lf == std::string_view::npos) return 0;
    const std::size_t limit = std::min(text.size(), lf + kSearchLimit);
    for (std::size_t at = lf + 1; at < limit;) {
        const std::size_t next = at + (IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1);
        if (next < text.size() && quiet(text[next - 1]) && quiet(text[next])) return next;
        at = next;
    }
    return 0;
}

} // namespace tessaline::detail
