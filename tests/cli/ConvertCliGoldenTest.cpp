// The converter's bytes for CP949 input are pinned: the digests below were taken from the
// converter before it learnt any other encoding, and every later version must give the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ConvertCli.h"
#include "support/FolderTest.h"

namespace tessaline {
namespace {

std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3ull;
    }
    return hash;
}
constexpr std::uint64_t kFnvBasis = 0xCBF29CE484222325ull;

// CP949 files as they come: Hangul, every kind of line break, list characters, markers, runs
// of punctuation, and bytes that are no CP949 (a lone lead byte, 0x80, 0xFF, a zero byte).
std::string RandomCp949File(std::mt19937& rng) {
    static const std::vector<std::string> pieces = {"\xB0\xA1",
                                                    "\xB3\xAA",
                                                    "\xA4\xBB",
                                                    "\x81\x41",
                                                    "\xC7\xD1",
                                                    "A",
                                                    "b",
                                                    "1",
                                                    "7",
                                                    " ",
                                                    "  ",
                                                    "\t",
                                                    "\r\n",
                                                    "\r\n",
                                                    "\n",
                                                    "\n\n",
                                                    "\r",
                                                    "\r\n\r\n",
                                                    "\r\n\r\n\r\n",
                                                    "\n\n\n",
                                                    "{}",
                                                    "{",
                                                    "}",
                                                    "\xA1\xA4",
                                                    ".",
                                                    "....",
                                                    "!!",
                                                    "~~~",
                                                    "??",
                                                    "\xA1\xB0",
                                                    "\xA1\xB1",
                                                    "'",
                                                    "\xA1\xA1",
                                                    "\xA1\xB9",
                                                    "\xB0",
                                                    "\xFF",
                                                    "\x80",
                                                    "-",
                                                    std::string(1, '\0'),
                                                    "\xFE\x41"};
    std::string text;
    const int count = static_cast<int>(rng() % 600);
    for (int i = 0; i < count; ++i) {
        const bool filler = rng() % 3 != 0;
        text += filler ? pieces[rng() % 2] : pieces[rng() % pieces.size()];
    }
    return text;
}

// UTF-16LE files with the mark whose characters CP949 all holds, with every kind of break,
// U+2028 and U+0000 among them.
std::string RandomUtf16File(std::mt19937& rng) {
    static const std::vector<std::u16string> pieces = {
        u"가",     u"나",     u"ㅋ", u"갂", u"A",    u"1",  u" ",  u"  ", u"\r\n", u"\n",     u"\r",
        u"\u2028", u"\n\n\n", u"{}", u"·",  u"....", u"!!", u"??", u"“",  u"」",   u"\u3000", std::u16string(1, u'\0')};
    std::string bytes = "\xFF\xFE";
    const int count = static_cast<int>(rng() % 400);
    for (int i = 0; i < count; ++i) {
        const bool filler = rng() % 3 != 0;
        for (char16_t unit : filler ? pieces[rng() % 2] : pieces[rng() % pieces.size()]) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    }
    if (rng() % 4 == 0) bytes += 'x'; // an odd last byte
    return bytes;
}

class ConverterGolden : public test::FolderTest {
protected:
    // The digest of everything the converter writes for `input` under `options`.
    std::uint64_t Digest(std::uint64_t hash, const std::string& input, std::vector<std::string> options) {
        const std::string output = Path("out.txt");
        options.push_back(input);
        options.push_back("-o");
        options.push_back(output);
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunConvert(options, out, err), 0) << err.str();
        const std::string bytes = Read(output);
        hash = Fnv1a(hash, std::to_string(bytes.size()));
        return Fnv1a(hash, bytes);
    }
};

const std::vector<std::vector<std::string>> kOptionSets = {
    {},
    {"--set", "ChkDot=1", "--set", "ChkDblResult=1"},
    {"--set", "ChkPrsv3=0", "--set", "ChkDelMarks=0", "--set", "EdtLineEnd=.", "--set", "EdtLineHead=b"},
};

TEST_F(ConverterGolden, TheShippedSampleConvertsAsItAlwaysHas) {
    std::uint64_t hash = kFnvBasis;
    for (const auto& options : kOptionSets) hash = Digest(hash, TESSALINE_SAMPLE_NOVEL, options);
    EXPECT_EQ(hash, 0x8A74399C1393C15Dull);
}

TEST_F(ConverterGolden, RandomCp949FilesConvertAsTheyAlwaysHave) {
    std::mt19937 rng(949);
    std::uint64_t hash = kFnvBasis;
    for (int round = 0; round < 400; ++round) {
        const std::string input = Write("in.txt", RandomCp949File(rng));
        hash = Digest(hash, input, kOptionSets[round % kOptionSets.size()]);
    }
    EXPECT_EQ(hash, 0x6E346FFBD4DC5561ull);
}

TEST_F(ConverterGolden, Utf16FilesOfCp949CharactersConvertAsTheyAlwaysHave) {
    std::mt19937 rng(1200);
    std::uint64_t hash = kFnvBasis;
    for (int round = 0; round < 150; ++round) {
        const std::string input = Write("in.txt", RandomUtf16File(rng));
        hash = Digest(hash, input, kOptionSets[round % kOptionSets.size()]);
    }
    EXPECT_EQ(hash, 0xACAA99FAB7F0141Aull);
}

} // namespace
} // namespace tessaline
