#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "EveryKernel.h"
#include "reflow/ByteSearch.h"
#include "reflow/Text.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::K;

class Search : public test::EveryKernel {};
TESSALINE_FOR_EVERY_KERNEL(Search);

struct AutoPosCase {
    std::string text, pattern;
    std::size_t start, expected;
};

TEST_P(Search, AutoPosFindsTheLeftmostOccurrenceOnACharacterBoundary) {
    const AutoPosCase cases[] = {
        {"abcabc", "bc", 3, 5},
        {"abcabc", "bc", 2, 2},
        {"abcabc", "", 1, 0}, // empty pattern
        {"abc", "abcd", 1, 0}, // longer than the text
        {"abc", "c", 4, 0}, // start one past the last byte
        {"abc", "c", 3, 3},
        {K("가ㅋ"), "\xA1\xA4", 1, 0}, // bytes straddle two characters
        {K("가·ㅋ"), "\xA1\xA4", 1, 3},
        {K("갂⏎"), "A\r\n", 1, 0}, // ASCII letter as a trail byte
        {"\xB0\r\nx", "\r\n", 1, 0}, // a lead byte swallows even a CR
        {"\xB0\r\nx", "\nx", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        EXPECT_EQ(AutoPos(c.text, c.pattern, c.start), c.expected);
    }
}

} // namespace
} // namespace tessaline

namespace tessaline {
namespace {

using test::K;

struct ReplaceCase {
    std::string text, pattern, replacement, once, repeated;
};

TEST_P(Search, ReplaceAllReplacesLeftToRightWithoutOverlapOrRescan) {
    const ReplaceCase cases[] = {
        {"aaa", "aa", "b", "ba", "ba"},
        {"     ", "  ", " ", "   ", " "},
        {K("⏎⏎⏎"), K("⏎⏎"), K("⏎"), K("⏎⏎"), K("⏎")},
        {"", "a", "b", "", ""},
        {"abc", "x", "yy", "abc", "abc"}, // absent pattern
        {K("가ㅋ"), "\xA1\xA4", " ", K("가ㅋ"), K("가ㅋ")}, // straddling bytes stay
        {K("가·나"), "\xA1\xA4", " ", K("가 나"), K("가 나")},
        {"a{}b{}", "{}", "\r\n\r\n", "a\r\n\r\nb\r\n\r\n", "a\r\n\r\nb\r\n\r\n"}, // growing
        {"x....", "....", "...", "x...", "x..."},
        {"........", "....", "...", "......", "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.once);
        EXPECT_EQ(ReplaceWhilePresent(c.text, c.pattern, c.replacement), c.repeated);
    }
}

TEST(SplitStr, SplitsAtTheFirstDelimiter) {
    struct {
        std::string s, delimiter, left, right;
    } const cases[] = {
        {"C:\\a\\b.txt", "\\", "C:", "a\\b.txt"},
        {"b.txt", "\\", "b.txt", ""},
        {"/novels/a.txt", "/", "", "novels/a.txt"},
        {"ab--cd", "--", "ab", "-cd"}, // one byte after the delimiter's start is skipped
    };
    for (const auto& c : cases) {
        const SplitResult r = SplitStr(c.s, c.delimiter);
        EXPECT_EQ(r.Left, c.left) << c.s;
        EXPECT_EQ(r.Right, c.right) << c.s;
    }
}

// Straightforward definition: walk the characters from the first byte, compare at each.
std::size_t NaiveAutoPos(const std::string& text, const std::string& pattern, std::size_t start) {
    if (pattern.empty() || pattern.size() > text.size()) return 0;
    for (std::size_t i = 0; i < text.size(); i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1)
        if (i + 1 >= start && text.compare(i, pattern.size(), pattern) == 0) return i + 1;
    return 0;
}

std::string NaiveReplaceAll(const std::string& text, const std::string& pattern, const std::string& replacement) {
    std::vector<bool> boundary(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size(); i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1)
        boundary[i] = true;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (boundary[i] && text.compare(i, pattern.size(), pattern) == 0) {
            out += replacement;
            i += pattern.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

TEST_P(Search, FindAndReplaceAgreeWithACharacterWalkOnRandomBytes) {
    // Few distinct bytes, long texts: many candidates, long runs of lead bytes, invalid pairs,
    // and matches that straddle the vector blocks of the fast search.
    const std::string alphabet = "\xB0\xA1\xA4\x81"
                                 "A\r\n {}.";
    const std::string patterns[] = {
        "\r\n", "\xA1\xA4", "A\r\n", "  ", "{}", "\xB0\xA1", ".\r\n", "\r\n\r\n\r\n", "\xA4\xB0\xA1\xA4\xB0"};
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string text(rng() % 200, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        for (const auto& pattern : patterns) {
            const std::size_t start = 1 + rng() % (text.size() + 1);
            ASSERT_EQ(AutoPos(text, pattern, start), NaiveAutoPos(text, pattern, start))
                << "round " << round << " pattern " << pattern << " start " << start;
            ASSERT_EQ(ReplaceAll(text, pattern, "\xA4#"), NaiveReplaceAll(text, pattern, "\xA4#"))
                << "round " << round << " pattern " << pattern;
        }
    }
}

// Every start of one of the pairs, found by walking forward with jumps of any size, as a
// byte-by-byte look gives them: across the blocks and batches of the fast search and its tail.
TEST_P(Search, PairFinderFindsEveryPairStartFromWhereverItIsAsked) {
    const std::string alphabet = "\r\n {}.a\xA1\xA4";
    const std::vector<std::string> pairSets[] = {
        {"\r\n"}, {"\r\n", "{}"}, {"  ", "\xA1\xA4", "\n ", " \r"}, {"\r\n", "{}", "..", "aa", "  ", "\n\r"}};
    std::mt19937 rng(9);
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % (round % 10 == 0 ? 3000 : 300), ' ');
        const bool sparse = round % 3 == 0;
        for (char& c : text) c = sparse && rng() % 50 != 0 ? 'b' : alphabet[rng() % alphabet.size()];
        for (const auto& set : pairSets) {
            const std::vector<std::string_view> pairs(set.begin(), set.end());
            detail::PairFinder finder(text, pairs);
            auto naive = [&](std::size_t from) {
                for (std::size_t k = from; k + 1 < text.size(); ++k)
                    for (const auto& pair : set)
                        if (text.compare(k, 2, pair) == 0) return k;
                return detail::kNone;
            };
            for (std::size_t from = 0;;) {
                const std::size_t expected = naive(from);
                ASSERT_EQ(finder.Next(from), expected) << "round " << round << " from " << from;
                if (expected == detail::kNone) break;
                from = expected + 1 + (rng() % 4 == 0 ? rng() % 100 : 0);
            }
        }
    }
}

} // namespace
} // namespace tessaline
