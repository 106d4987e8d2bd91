/*
 * Checks the CP949 conversions to and from UTF-8 and UTF-16. It covers known characters both ways,
 * a round trip through every two-byte code the decoder accepts, and how each direction replaces
 * characters the code page lacks or bytes that form no character. Each test loops over one table
 * and traces the row's name, so a failure names its row.
 */
#include "textfile/Cp949.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaline::cp949 {
namespace {

// One character or string written three ways, and every conversion between the three must agree.
struct Character {
    const char* utf8;
    std::u16string_view utf16;
    std::string_view cp949;
};

// Characters whose codes differ between CP949 tables, plus both regions of the code page.
const Character kCharacters[] = {
    {"A~", u"A~", "A~"},
    {"\u00B7", u"\u00B7", "\xA1\xA4"}, // middle dot: IBM's table gets it wrong
    {"가", u"가", "\xB0\xA1"},
    {"\u201C", u"\u201C", "\xA1\xB0"},
    {"」", u"」", "\xA1\xB9"},
    {"갂", u"갂", "\x81\x41"}, // first code of the extended region
    {"힝", u"힝", "\xC8\xFE"}, // last Hangul of the standard region
    {"漢字", u"漢字", "\xF9\xD3\xED\xAE"},
    {"가\r\n·", u"가\r\n·", "\xB0\xA1\r\n\xA1\xA4"},
    {"", u"", ""},
};

// FromUtf8Exact returns an optional, so it is compared with a std::string rather than the view.
// The empty row checks that each direction turns empty input into empty output.
TEST(Cp949Test, ConvertsKnownCharactersBothWays) {
    for (const Character& c : kCharacters) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(FromUtf8(c.utf8), c.cp949);
        EXPECT_EQ(FromUtf8Exact(c.utf8), std::string(c.cp949));
        EXPECT_EQ(FromUtf16(c.utf16), c.cp949);
        EXPECT_EQ(ToUtf8(c.cp949), c.utf8);
    }
}

// Each pair is decoded with "\x01" as the replacement, and a result starting with it is skipped as
// no character of the code page. Every other pair must encode back to exactly its own two bytes,
// so no two codes can share a character.
TEST(Cp949Test, EveryDoubleByteCharacterRoundTrips) {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = ToUtf8(code, "\x01");
            if (utf8.starts_with('\x01')) continue; // no character of the code page
            EXPECT_EQ(FromUtf8Exact(utf8), code) << std::hex << lead << ' ' << trail;
        }
    }
}

// Each code in the range must come out as two bytes, because a replaced character would be the
// single byte "?". ASSERT stops at the first gap instead of reporting thousands.
TEST(Cp949Test, HasAllModernHangulSyllables) {
    for (char16_t syllable = 0xAC00; syllable <= 0xD7A3; ++syllable) {
        const std::string code = FromUtf16(std::u16string_view(&syllable, 1));
        ASSERT_EQ(code.size(), 2u) << std::hex << static_cast<unsigned>(syllable);
    }
}

// A UTF-16 input with its expected CP949 output, where each character or unpaired surrogate the
// code page cannot hold becomes one "?".
struct Lossy {
    const char* name;
    std::u16string_view utf16;
    std::string_view cp949;
};

const Lossy kLossyUtf16[] = {
    {"Thai letter", u"a\u0E01b", "a?b"},
    {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
    {"lone high surrogate",
     u"a\xD83D"
     u"b",
     "a?b"},
    {"lone low surrogate",
     u"a\xDE00"
     u"b",
     "a?b"},
    {"high surrogate at end", u"가\xD83D", "\xB0\xA1?"},
    {"two high surrogates", u"\xD83D\xD83D", "??"},
};

TEST(Cp949Test, FromUtf16ReplacesEachMissingCharacterOnce) {
    for (const Lossy& c : kLossyUtf16) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromUtf16(c.utf16), c.cp949);
    }
}

struct Utf8Case {
    const char* name;
    std::string_view utf8;
    std::string_view cp949;
};

const Utf8Case kBadUtf8[] = {
    {"Thai letter", "a\u0E01b", "a?b"},
    {"four-byte character", "a\U0001F600b", "a?b"},
    {"byte that starts nothing",
     "a\xFF"
     "b",
     "a?b"},
    {"stray continuation byte",
     "a\x80"
     "b",
     "a?b"},
    {"character cut off at the end", "a\xEA\xB0", "a?"},
    {"character cut off before ASCII",
     "\xEA\xB0"
     "a",
     "?a"},
    {"encoded surrogate", "\xED\xA0\x80", "???"},
    {"overlong slash", "\xC0\xAF", "??"},
};

// FromUtf8Exact must refuse every one of these inputs as a whole and return nullopt, never a
// partly replaced string.
TEST(Cp949Test, FromUtf8ReplacesMissingAndMalformed) {
    for (const Utf8Case& c : kBadUtf8) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromUtf8(c.utf8), c.cp949);
        EXPECT_EQ(FromUtf8Exact(c.utf8), std::nullopt);
    }
}

struct Cp949Case {
    const char* name;
    std::string_view cp949;
    std::string_view utf8;
};

// Decoded with U+FFFD so a replacement cannot be mistaken for a real "?".
const Cp949Case kBadCp949[] = {
    {"lone 0x80",
     "a\x80"
     "b",
     "a\uFFFDb"},
    {"lone 0xFF",
     "a\xFF"
     "b",
     "a\uFFFDb"},
    {"lead byte at the end", "a\xB0", "a\uFFFD"},
    {"no second half after a lead byte",
     "\xB0\x20"
     "b\xB0\r\n",
     "\uFFFD b\uFFFD\r\n"},
    {"a bracket after a lead byte",
     "\x81\x5B"
     "b",
     "\uFFFD[b"},
    {"extended trail under a late lead",
     "\xC7\x41"
     "b",
     "\uFFFDb"},
};

// A lead byte whose next byte cannot follow it spends only itself, so the space, CR or '[' after
// it is decoded on its own. The late-lead row shows a pair that is well formed but not valid under
// that lead being replaced by one U+FFFD for both bytes.
TEST(Cp949Test, ToUtf8ReplacesWhatIsNoCharacter) {
    for (const Cp949Case& c : kBadCp949) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf8(c.cp949, "\uFFFD"), c.utf8);
    }
}

// Without a replacement argument, each bad piece becomes "?": here the lone 0x80 and the lead byte
// at the end give one each.
TEST(Cp949Test, ToUtf8ReplacesWithQuestionMarkByDefault) { EXPECT_EQ(ToUtf8("a\x80\xB0"), "a??"); }

} // namespace
} // namespace tessaline::cp949
