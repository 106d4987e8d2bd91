/*
 * Checks that each piece walk gives the same text when split at a QuietCut point and run through
 * WalkAtCut as when run over the whole text, under every usable kernel. The walks are break and
 * spacing tidying, mark shortening and line joining, and each is paired with the bytes it reacts
 * to. A large text is also converted with a second core forced off and then on, and compared with
 * reference results that are computed once and kept in a function-local static.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "EveryKernel.h"
#include "ReferencePipeline.h"
#include "reflow/PieceWalks.h"
#include "reflow/Pipeline.h"
#include "reflow/TwoPieces.h"
#include "system/Beside.h"

namespace tessaline {
namespace {

using detail::RunLimit;

// Breaks, spaces, tabs, middle dots, marks and markers packed close, with lone lead bytes that
// swallow the byte after them: every walk has work on both sides of any cut.
std::string Crowded(std::mt19937& rng, int pieces) {
    // The list includes lone CR, lone LF, a lone lead byte 0xB0, the byte 0x81 and a single brace,
    // so that odd bytes fall on both sides of cuts.
    static const std::vector<std::string> kinds = {"\r\n",     "\r\n\r\n\r\n\r\n",
                                                   " ",        "  ",
                                                   "\t",       "\xA1\xA4",
                                                   "\xB0\xA1", "\xB0",
                                                   "\r",       "\n",
                                                   ".",        "....",
                                                   "!!",       "~",
                                                   "??",       "{}",
                                                   "{",        "a",
                                                   "\x81"};
    std::string text;
    for (int i = 0; i < pieces; ++i) text += kinds[rng() % kinds.size()];
    return text;
}

struct PieceWalk {
    const char* Name;
    std::string_view Busy;
    std::function<std::size_t(char*, std::size_t)> Walk;
};

std::vector<PieceWalk> Walks(std::mt19937& rng) {
    // Six random switches: a and b go to CollapseBreakRuns, and c to f become the Spacing fields.
    const bool a = rng() % 2, b = rng() % 2, c = rng() % 2, d = rng() % 2, e = rng() % 2, f = rng() % 2;
    const detail::Spacing spacing{.MiddleDots = c, .MergeSpaces = d, .StripIndents = e, .StripLineEnds = f};
    const std::string_view joint = rng() % 2 ? " " : "\xA1\xA4";
    const std::span<const RunLimit> marks = rng() % 2 ? std::span(detail::kOverusedMarks) : std::span<const RunLimit>();
    // Busy holds the bytes a walk reacts to; QuietCut must find a cut where none of them is
    // involved.
    return {
        {"breaks and spacing", detail::kSpacingBytes,
         [=](char* p, std::size_t n) {
             n = detail::CollapseBreakRuns(p, n, a, b);
             return detail::TidySpacing(p, n, spacing);
         }},
        {"marks", detail::kOverusedMarkBytes,
         [](char* p, std::size_t n) { return detail::ShortenRunsOf(p, n, detail::kOverusedMarks); }},
        {"join", detail::kJoinBytes,
         [=](char* p, std::size_t n) { return detail::JoinLines(p, n, marks, joint, kCrLf); }},
    };
}

class TwoPieces : public test::EveryKernel {
protected:
    void TearDown() override {
        // Clears the forced core setting before the base class restores the previous kernel, so a
        // later test does not inherit it.
        ForceSecondCoreForTests(std::nullopt);
        EveryKernel::TearDown();
    }
};
TESSALINE_FOR_EVERY_KERNEL(TwoPieces);

TEST_P(TwoPieces, AWalkCutAtAQuietPlaceGivesTheWholeWalksText) {
    std::mt19937 rng(31);
    int cuts = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = Crowded(rng, 10 + static_cast<int>(rng() % 200));
        for (const PieceWalk& walk : Walks(rng)) {
            std::string whole = text;
            // Each walk compacts the buffer in place and returns the new length, so resizing keeps
            // only the walked text.
            whole.resize(walk.Walk(whole.data(), whole.size()));
            // The search for a cut starts at a random position; 0 means no quiet place was found
            // and the round is skipped for that walk.
            const std::size_t cut = detail::QuietCut(text, walk.Busy, rng() % text.size());
            if (cut == 0) continue;
            ++cuts;
            std::string pieces = text;
            pieces.resize(detail::WalkAtCut(pieces.data(), pieces.size(), cut, walk.Walk));
            ASSERT_EQ(pieces, whole) << walk.Name << ", round " << round << ", cut " << cut;
        }
    }
    // There are 3000 rounds with three walks each, so more than 3000 cuts means many rounds found
    // a place to cut.
    EXPECT_GT(cuts, 3000); // most rounds found a place to cut
}

TEST(QuietCut, NoQuietPlaceNoCut) {
    // "abc def" holds no LF, so there is nothing to start from.
    EXPECT_EQ(detail::QuietCut("abc def", " ", 0), 0u) << "no LF to start from";
    EXPECT_EQ(detail::QuietCut("ab\n  \r\n  ", " \r\n", 0), 0u) << "only busy bytes after it";
    // In "ab\n" followed by two syllables, byte 5 starts the second syllable, so the cut falls
    // between two whole characters.
    EXPECT_EQ(detail::QuietCut("ab\n\xB0\xA1\xB0\xA1", " \r\n", 0), 5u) << "between two characters";
}

struct LargeCase {
    std::string Source;
    // Indexed by the DblResult flag: 0 for off, 1 for on.
    std::string Expected[2]; // without and with DblResult
};

// Large enough that the engine walks in two pieces. The yardstick is slow: made once, with the
// fastest kernel (the small random texts hold every kernel to the scalar one).
const LargeCase& Large() {
    static const LargeCase large = [] {
        // The kernel is switched only for the building of the cached case and restored when this
        // lambda returns.
        test::UsingKernel fastest(detail::UsableKernels().front()->Name);
        std::mt19937 rng(32);
        LargeCase c;
        while (c.Source.size() < (6u << 20)) c.Source += Crowded(rng, 50) + "\xB0\xA1\xB3\xAA\xB4\xD9.\r\n";
        for (const bool dblResult : {false, true})
            c.Expected[dblResult] = test::ReferenceConvert(c.Source, ReflowOptions{.DblResult = dblResult});
        return c;
    }();
    return large;
}

// On one core and on two, whatever the machine.
TEST_P(TwoPieces, ALargeTextConvertsAsTheStepByStepDefinitionSays) {
    const LargeCase& large = Large();
    for (const bool twoCores : {false, true}) {
        ForceSecondCoreForTests(twoCores);
        // CutForTwoCores gives a nonzero cut exactly when two cores are forced, so both the split
        // and the unsplit paths are exercised.
        ASSERT_EQ(detail::CutForTwoCores(large.Source, detail::kJoinBytes) != 0, twoCores);
        for (const bool dblResult : {false, true}) {
            std::string result;
            ConvertText(large.Source, ReflowOptions{.DblResult = dblResult}, {}, result);
            ASSERT_EQ(result, large.Expected[dblResult]) << "two cores " << twoCores << ", DblResult " << dblResult;
        }
    }
}

} // namespace
} // namespace tessaline
