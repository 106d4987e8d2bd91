#pragma once
// Runs an in-place walk over two pieces of a large text at once, on two processor cores.
// Internal to reflow/.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "system/Beside.h"
#include "reflow/Text.h"

namespace tessaline::detail {

// The first character boundary a little after `from` whose byte before and byte after are none
// of `busy`, the bytes a walk reacts to: no replacement of that walk can reach across it. 0 when
// there is none near.
std::size_t QuietCut(std::string_view text, std::string_view busy, std::size_t from);

// Where a text is best cut in two for a walk: a quiet place near the middle, or 0 when the text
// is too short to be worth a second thread or the machine has one core.
std::size_t CutForTwoCores(std::string_view text, std::string_view busy);

// `walk(char* piece, size)` rewrites a piece that starts on a character boundary in place and
// returns its new length, never longer. Cut at a quiet place (0: not cut), each piece is walked
// by itself, at the same time, and the second is moved up behind the first: the same text as
// one walk over the whole. Returns the text's new length.
template <typename Walk>
std::size_t WalkAtCut(char* text, std::size_t size, std::size_t cut, Walk walk) {
    if (cut == 0) return walk(text, size);
    std::size_t firstSize = 0, secondSize = 0;
    RunBeside([&] { secondSize = walk(text + cut, size - cut); }, [&] { firstSize = walk(text, cut); });
    if (firstSize != cut) std::memmove(text + firstSize, text + cut, secondSize);
    return firstSize + secondSize;
}

template <typename Walk>
std::size_t WalkInTwoPieces(char* text, std::size_t size, std::string_view busy, Walk walk) {
    return WalkAtCut(text, size, CutForTwoCores(std::string_view(text, size), busy), walk);
}

} // namespace tessaline::detail
