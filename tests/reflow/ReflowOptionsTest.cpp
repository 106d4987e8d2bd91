/*
 * Checks the default head and end character lists, and how SplitCharList cuts a list into one- and
 * two-byte characters. A lead byte left at the end stays as its own entry.
 */
#include <gtest/gtest.h>

#include "reflow/ReflowOptions.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::K;

TEST(ReflowOptions, DefaultListsHoldTheirCharactersInOrder) {
    const ReflowOptions defaults;
    EXPECT_EQ(defaults.LineHead, K("*(-_+=[{''‘\"“<「『0123456789"));
    EXPECT_EQ(defaults.LineEnd, K(".*~!)-_=]}\"”''’;>?/」』0123456789"));
    // The counts are characters, not bytes, of the lists after K.
    EXPECT_EQ(SplitCharList(defaults.LineHead).size(), 26u);
    EXPECT_EQ(SplitCharList(defaults.LineEnd).size(), 31u);
}

TEST(SplitCharList, SplitsIntoOneAndTwoByteCharacters) {
    struct {
        std::string list;
        std::vector<std::string> chars;
    } const cases[] = {
        {"", {}},
        {K("가나"), {K("가"), K("나")}},
        {K("」a''"), {K("」"), "a", "'", "'"}},
        {K(" 가"), {" ", K("가")}},
        {"a\xB0", {"a", "\xB0"}}, // a lead byte at the end stands alone
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCharList(c.list), c.chars);
}

} // namespace
} // namespace tessaline
