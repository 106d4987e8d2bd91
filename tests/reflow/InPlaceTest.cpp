/*
 * Checks that ConvertTextInPlace gives what the copying ConvertText gives under every usable
 * search kernel, and that ReplaceWhilePresent agrees with calling ReplaceAll repeatedly until the
 * pattern is gone. Both tests draw random texts from one piece list with fixed seeds, so every run
 * sees the same inputs.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "EveryKernel.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"
#include "reflow/Text.h"

namespace tessaline {
namespace {

// Texts of the bytes the passes react to, long enough to cross the search's 32-byte blocks.
std::string RandomText(std::mt19937& rng) {
    // The pieces are syllables, a middle dot, a lone lead byte, spaces, tabs, CR LF runs, brace
    // pairs, marks and letters; 0 to 299 of them make one text.
    static const std::string pieces[] = {"\xB0\xA1", "\xB0\xA1\xB3\xAA",
                                         "\xA1\xA4", "\xB0",
                                         " ",        "  ",
                                         "\t",       "\r\n",
                                         "\r\n\r\n", "{}",
                                         ".",        "!!",
                                         "??",       "~~",
                                         "a",        "1"};
    std::string text;
    const int count = static_cast<int>(rng() % 300);
    for (int i = 0; i < count; ++i) text += pieces[rng() % std::size(pieces)];
    return text;
}

class InPlace : public test::EveryKernel {};
TESSALINE_FOR_EVERY_KERNEL(InPlace);

TEST_P(InPlace, GivesWhatTheCopyingConversionGives) {
    std::mt19937 rng(14);
    for (int round = 0; round < 1000; ++round) {
        std::string text = RandomText(rng);
        ReflowOptions options;
        options.Dot = rng() % 2 == 0;
        options.DblResult = rng() % 2 == 0;
        options.Prsv3 = rng() % 3 != 0;
        // "unchanged" is a sentinel: an empty source leaves the result string as it was, so the
        // expected text is reset to empty below to match what in-place conversion of empty text
        // gives.
        std::string expected = "unchanged";
        ConvertText(text, options, {}, expected);
        if (text.empty()) expected = "";
        ConvertTextInPlace(text, options, {});
        ASSERT_EQ(text, expected) << "round " << round;
    }
}

TEST(ReplaceWhilePresent, ShrinkingInPlaceAgreesWithRepeatedReplaceAll) {
    const std::pair<std::string, std::string> rules[] = {{"\r\n\r\n", "\r\n"}, {"  ", " "},       {"\xA1\xA4", " "},
                                                         {"\r\n ", "\r\n"},    {" \r\n", "\r\n"}, {"{}", "\r\n"}};
    std::mt19937 rng(15);
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomText(rng);
        for (const auto& [pattern, replacement] : rules) {
            std::string expected = text;
            while (AutoPos(expected, pattern, 1) != 0) expected = ReplaceAll(expected, pattern, replacement);
            ASSERT_EQ(ReplaceWhilePresent(text, pattern, replacement), expected) << "round " << round;
        }
    }
}

} // namespace
} // namespace tessaline
