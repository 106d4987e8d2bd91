// The converter's bytes for CP949 input are pinned: the digests in golden_digests.txt were taken
// from the converter before it learnt any other encoding, and every later version must give the
// same. Each input and rules has a line of its own, so a change names the input and rules it hit.
// After a change to the output that is meant, run the test RecordsTheTable with
// TESSALINE_GOLDEN_RECORD=<file> and check in the file it writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// The settings a case is converted under; "defaults" when it changes none.
using Rules = std::vector<std::string>;
const std::vector<Rules> kRules = {
    {},
    {"ChkDot=1", "ChkDblResult=1"},
    {"ChkPrsv3=0", "ChkDelMarks=0", "EdtLineEnd=.", "EdtLineHead=b"},
};

std::string NameOf(const Rules& rules) {
    std::string name;
    for (const auto& setting : rules) name += (name.empty() ? "" : ",") + setting;
    return name.empty() ? "defaults" : name;
}

struct GoldenCase {
    std::string input; // its name in the table
    std::string about;
    std::string bytes;
    std::size_t rules; // index in kRules
    std::string Key() const { return input + " " + NameOf(kRules[rules]); }
};

std::string Numbered(const char* family, int round) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%03d", family, round);
    return name;
}

std::vector<GoldenCase> SampleCases() {
    std::ifstream in(TESSALINE_SAMPLE_NOVEL, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<GoldenCase> cases;
    for (std::size_t rules = 0; rules < kRules.size(); ++rules)
        cases.push_back({"sample", "samples/serial-novel.txt", bytes, rules});
    return cases;
}

template <typename MakeFile>
std::vector<GoldenCase> RandomCases(const char* family, unsigned seed, int rounds, MakeFile make) {
    std::mt19937 rng(seed);
    std::vector<GoldenCase> cases;
    for (int round = 0; round < rounds; ++round) {
        std::string bytes = make(rng);
        cases.push_back({Numbered(family, round),
                         "random file " + std::to_string(round) + " of seed " + std::to_string(seed) + ", " +
                             std::to_string(bytes.size()) + " bytes",
                         std::move(bytes), round % kRules.size()});
    }
    return cases;
}

std::vector<GoldenCase> Cp949Cases() { return RandomCases("cp949", 949, 400, RandomCp949File); }
std::vector<GoldenCase> Utf16Cases() { return RandomCases("utf16", 1200, 150, RandomUtf16File); }

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

// "input rules" -> digest, from the checked-in table.
std::map<std::string, std::string> RecordedDigests() {
    std::map<std::string, std::string> digests;
    std::ifstream table(TESSALINE_GOLDEN_TABLE);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string input, rules, digest;
        fields >> input >> rules >> digest;
        digests[input + " " + rules] = digest;
    }
    return digests;
}

class ConverterGolden : public test::FolderTest {
protected:
    std::string Convert(const GoldenCase& golden) {
        // The random files hold zero bytes: what is read before them converts as it always has.
        std::vector<std::string> arguments = {"--allow-partial"};
        for (const auto& setting : kRules[golden.rules]) {
            arguments.push_back("--set");
            arguments.push_back(setting);
        }
        const std::string output = Path("out.txt");
        arguments.insert(arguments.end(), {Write("in.txt", golden.bytes), "-o", output});
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunConvert(arguments, out, err), 0) << golden.Key() << ": " << err.str();
        return Read(output);
    }

    // Keeps a changed case's input and output where a person can look at them.
    static std::string Keep(const GoldenCase& golden, const std::string& output) {
        const std::filesystem::path folder = TESSALINE_GOLDEN_FAILURES;
        std::filesystem::create_directories(folder);
        const std::string stem = golden.input + "-rules" + std::to_string(golden.rules);
        std::ofstream(folder / (stem + ".in.txt"), std::ios::binary) << golden.bytes;
        std::ofstream(folder / (stem + ".out.txt"), std::ios::binary) << output;
        return (folder / stem).string() + ".{in,out}.txt";
    }

    void ExpectAsRecorded(const std::vector<GoldenCase>& cases) {
        const auto recorded = RecordedDigests();
        std::string changed;
        for (const auto& golden : cases) {
            const std::string output = Convert(golden);
            const std::string digest = Hex(Fnv1a(kFnvBasis, output));
            const auto found = recorded.find(golden.Key());
            if (found == recorded.end())
                changed += "\n  " + golden.Key() + ": no digest recorded";
            else if (found->second != digest)
                changed += "\n  input " + golden.input + " (" + golden.about + ") under rules " +
                           NameOf(kRules[golden.rules]) + ": digest " + digest + ", recorded " + found->second +
                           "; kept as " + Keep(golden, output);
        }
        EXPECT_TRUE(changed.empty()) << "outputs that changed:" << changed;
    }
};

TEST_F(ConverterGolden, TheShippedSampleConvertsAsItAlwaysHas) { ExpectAsRecorded(SampleCases()); }
TEST_F(ConverterGolden, RandomCp949FilesConvertAsTheyAlwaysHave) { ExpectAsRecorded(Cp949Cases()); }
TEST_F(ConverterGolden, Utf16FilesOfCp949CharactersConvertAsTheyAlwaysHave) { ExpectAsRecorded(Utf16Cases()); }

// Writes the table afresh from today's converter; skipped unless asked for.
TEST_F(ConverterGolden, RecordsTheTable) {
    const char* file = std::getenv("TESSALINE_GOLDEN_RECORD");
    if (file == nullptr) GTEST_SKIP() << "set TESSALINE_GOLDEN_RECORD=<file> to record the table";
    std::ofstream table(file, std::ios::binary);
    table << "# The converter's output digest (64-bit FNV-1a) for each input and rules: see ConvertCliGoldenTest.cpp\n"
             "# input    rules    digest\n";
    for (const auto& cases : {SampleCases(), Cp949Cases(), Utf16Cases()})
        for (const auto& golden : cases)
            table << golden.Key() << " " << Hex(Fnv1a(kFnvBasis, Convert(golden))) << "\n";
    ASSERT_TRUE(table.flush()) << file;
}

} // namespace
} // namespace tessaline
