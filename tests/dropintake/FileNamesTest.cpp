#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dropintake/FileNames.h"

namespace tessaline {
namespace {

TEST(UpperCase, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("az AZ 09 .-_"), "AZ AZ 09 .-_");
    // UTF-8 bytes are 0x80 and up: Korean and accented letters stay as they are.
    EXPECT_EQ(UpperCase("제1화.txt"), "제1화.TXT");
    EXPECT_EQ(UpperCase("äé.md"), "äé.MD");
}

struct ExtCase {
    std::string_view name;
    std::string_view ext;
};

class ExtractFileExtTest : public ::testing::TestWithParam<ExtCase> {};

TEST_P(ExtractFileExtTest, TakesTheLastDotAfterTheLastSlash) {
    EXPECT_EQ(ExtractFileExt(GetParam().name), GetParam().ext) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, ExtractFileExtTest,
                         ::testing::Values(ExtCase{"/home/u/novel.txt", ".txt"},
                                           ExtCase{"/home/u/novel.txt.bak", ".bak"}, ExtCase{"/home/u/README", ""},
                                           ExtCase{"/home/u/v1.0/README", ""}, ExtCase{"/home/u/.hidden", ".hidden"},
                                           ExtCase{"/home/u/ends.", "."}, ExtCase{"novel.txt", ".txt"},
                                           // ":" is an ordinary character of a name here, not a separator.
                                           ExtCase{"/home/u/draft:v2.txt", ".txt"},
                                           ExtCase{"/home/u/novel.txt:v2", ".txt:v2"}));

} // namespace
} // namespace tessaline
