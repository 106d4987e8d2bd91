#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "ReferencePipeline.h"
#include "reflow/PieceWalks.h"
#include "reflow/Pipeline.h"
#include "reflow/TwoPieces.h"

namespace tessaline {
namespace {

using detail::RunLimit;

// Breaks, spaces, tabs, middle dots, marks and markers packed close, with lone lead bytes that
// swallow the byte after them: every walk has work on both sides of any cut.
std::string Crowded(std::mt19937& rng, int pieces) {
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
    const bool a = rng() % 2, b = rng() % 2, c = rng() % 2, d = rng() % 2, e = rng() % 2, f = rng() % 2;
    const detail::Spacing spacing{.MiddleDots = c, .MergeSpaces = d, .StripIndents = e, .StripLineEnds = f};
    const std::string_view joint = rng() % 2 ? " " : "\xA1\xA4";
    const std::span<const RunLimit> marks = rng() % 2 ? std::span(detail::kOverusedMarks) : std::span<const RunLimit>();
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

TEST(TwoPieces, AWalkCutAtAQuietPlaceGivesTheWholeWalksText) {
    std::mt19937 rng(31);
    int cuts = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = Crowded(rng, 10 + static_cast<int>(rng() % 200));
        for (const PieceWalk& walk : Walks(rng)) {
            std::string whole = text;
            whole.resize(walk.Walk(whole.data(), whole.size()));
            const std::size_t cut = detail::QuietCut(text, walk.Busy, rng() % text.size());
            if (cut == 0) continue;
            ++cuts;
            std::string pieces = text;
            pieces.resize(detail::WalkAtCut(pieces.data(), pieces.size(), cut, walk.Walk));
            ASSERT_EQ(pieces, whole) << walk.Name << ", round " << round << ", cut " << cut;
        }
    }
    EXPECT_GT(cuts, 3000); // most rounds found a place to cut
}

TEST(TwoPieces, NoQuietPlaceNoCut) {
    EXPECT_EQ(detail::QuietCut("abc def", " ", 0), 0u) << "no LF to start from";
    EXPECT_EQ(detail::QuietCut("ab\n  \r\n  ", " \r\n", 0), 0u) << "only busy bytes after it";
    EXPECT_EQ(detail::QuietCut("ab\n\xB0\xA1\xB0\xA1", " \r\n", 0), 5u) << "between two characters";
}

// Large enough that the engine walks in two pieces where the machine has two cores.
TEST(TwoPieces, ALargeTextConvertsAsTheStepByStepDefinitionSays) {
    std::mt19937 rng(32);
    std::string source;
    while (source.size() < (6u << 20)) source += Crowded(rng, 50) + "\xB0\xA1\xB3\xAA\xB4\xD9.\r\n";
    for (const bool dblResult : {false, true}) {
        ReflowOptions options;
        options.DblResult = dblResult;
        std::string result;
        ConvertText(source, options, {}, result);
        ASSERT_EQ(result, test::ReferenceConvert(source, options)) << "DblResult " << dblResult;
    }
}

} // namespace
} // namespace tessaline
