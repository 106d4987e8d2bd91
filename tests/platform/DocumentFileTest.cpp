/*
 * Tests how a document file's bytes become the program's text. CP949 bytes are kept as they are,
 * the text is cut at the first zero byte, every line break becomes CR LF, and a final break is
 * added. A file starting with FF FE is read as UTF-16LE, with characters CP949 lacks turned into
 * ?. A case table drives DocumentTextFromBytes, a random test compares it with NaiveLines, and
 * ReadDocumentText is run on real files, including breaks and zeros that fall where FileReader's
 * pieces meet.
 */
#include "platform/DocumentFile.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/AppError.h"
#include "platform/Files.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using namespace std::literals;
using test::K;

// A file as a UTF-16 editor saves it: the mark FF FE, then little-endian code units.
std::string Utf16LeFile(std::u16string_view text) {
    // Writes each unit low byte first; a character outside the BMP goes in as its two surrogate
    // units.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct Case {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Only FF FE marks UTF-16, so FE FF and unmarked UTF-16 are read as CP949 bytes and cut at their
// first zero.
const Case kCases[] = {
    {"empty file", "", ""},
    {"final break added", "a", "a\r\n"},
    {"final break kept single", "a\r\n", "a\r\n"},
    {"one empty line", "\r\n", "\r\n"},
    {"mixed breaks", "a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
    {"LF then CR is two breaks", "a\n\rb", "a\r\n\r\nb\r\n"},
    {"trailing lone CR", "a\r", "a\r\n"},
    {"Korean text", K("가나\n다"), K("가나⏎다⏎")},
    {"zero byte cuts the text", "ab\0cd\r\nef"s, "ab\r\n"},
    {"file starting with a zero byte", "\0abc\r\n"s, ""},
    {"bytes are not re-encoded", "\x80\xFF\xB0", "\x80\xFF\xB0\r\n"},
    {"UTF-8 mark stays", "\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a\r\n"},
    {"UTF-16BE is taken as CP949", "\xFE\xFF\0a\0b"s, "\xFE\xFF\r\n"},
    {"unmarked UTF-16 is taken as CP949", "a\0b\0"s, "a\r\n"},
    {"only the UTF-16 mark", "\xFF\xFE", ""},
    {"UTF-16 mark and U+0000", Utf16LeFile(u"\0a"sv), ""},
    {"UTF-16 cut at U+0000", Utf16LeFile(u"a\0b"sv), "a\r\n"},
    {"UTF-16 odd last byte dropped", Utf16LeFile(u"ab") + "c", "ab\r\n"},
    {"UTF-16 Hangul kept, Thai missing", Utf16LeFile(u"가\u0E01·"), K("가?·⏎")},
    {"UTF-16 character outside the BMP", Utf16LeFile(u"a\U0001F600b"), "a?b\r\n"},
    {"UTF-16 breaks", Utf16LeFile(u"a\rb\nc\u2028d\r\ne"), "a\r\nb\r\nc\r\nd\r\ne\r\n"},
    {"UTF-16 CR then line separator", Utf16LeFile(u"a\r\u2028b"), "a\r\n\r\nb\r\n"},
    {"UTF-16 line separator at the end", Utf16LeFile(u"a\u2028"), "a\r\n"},
};

class DocumentTextTest : public testing::TestWithParam<Case> {};

TEST_P(DocumentTextTest, BytesBecomeCp949WithCrLfAfterEveryLine) {
    EXPECT_EQ(DocumentTextFromBytes(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentTextTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ReadDocumentTextTest, ReadsAndConvertsAFile) {
    char folder[] = "/tmp/tessaline-doc-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/1화.txt";
    std::ofstream(path, std::ios::binary) << Utf16LeFile(u"가\n나");

    EXPECT_EQ(ReadDocumentText(path), K("가⏎나⏎"));
    std::filesystem::remove_all(folder);
}

// The rule read byte by byte: cut at the first zero, every CR LF, lone CR and lone LF one CR LF,
// and a final break after a last line without one.
std::string NaiveLines(std::string_view bytes) {
    // When there is no zero, find returns npos, and min then keeps the whole view.
    bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += "\r\n";
            // A CR followed by LF consumes both bytes as one break, while LF then CR counts as two
            // breaks.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out += bytes[i];
        }
    }
    // A last line ending in CR or LF already got its break inside the loop.
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n') out += "\r\n";
    return out;
}

TEST(DocumentTextFromBytes, AgreesWithTheRuleByteByByteOnRandomTexts) {
    // Mostly CR LF text, so that whole stretches take the fast way, with the odd exception.
    const std::string pieces[] = {"\r\n", "\r\n", "\r\n", "ab", "\xB0\xA1", "   ", "\r", "\n", "\0"s};
    // A fixed seed keeps failures repeatable. Even rounds draw only from the first five pieces,
    // which contain no lone CR, LF or zero.
    std::mt19937 rng(12);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const bool plain = round % 2 == 0;
        // Each text has 0 to 119 pieces.
        for (int i = static_cast<int>(rng() % 120); i > 0; --i)
            bytes += pieces[rng() % (plain ? 5 : std::size(pieces))];
        ASSERT_EQ(DocumentTextFromBytes(bytes), NaiveLines(bytes)) << "round " << round;
    }
}

// A file is read in pieces: a CR LF, a lone CR or a zero byte may fall on the seam.
TEST(ReadDocumentTextTest, PiecesOfALargeFileJoinAsTheWholeBytesWould) {
    char folder[] = "/tmp/tessaline-doc-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/large.txt";
    const std::size_t seam = files::FileReader::kPieceSize;
    const std::string line = K("가나다라마바사 아자차카타파하.");
    std::string body;
    while (body.size() < 3 * seam) body += line + "\r\n";
    struct Seam {
        const char* name;
        std::string at; // bytes written at the end of the first piece
    };
    const Seam seams[] = {{"CR LF split", "\r\n"}, {"lone CR, then a letter", "\rx"}, {"lone CR, then CR", "\r\r"},
                          {"LF first", "\nx"},      {"zero byte", "x\0"s},          {"no break at the end", "xy"}};
    for (const Seam& s : seams) {
        std::string bytes = body;
        // The pattern starts at the last byte of the first piece, so a two-byte pattern such as CR
        // LF straddles the seam, with CR at kPieceSize-1 and LF at kPieceSize.
        bytes.replace(seam - 1, s.at.size(), s.at);
        // Cutting at 2*seam+7 ends the file mid-line, without a break, inside the third piece.
        if (std::string(s.name) == "no break at the end") bytes.resize(2 * seam + 7);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // Not EXPECT_EQ: a difference would print megabytes.
        EXPECT_TRUE(ReadDocumentText(path) == DocumentTextFromBytes(bytes)) << s.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(ReadDocumentTextTest, MissingFileThrows) {
    try {
        // The message quotes the path and ends with the system's reason.
        ReadDocumentText("/nonexistent-tessaline/a.txt");
        FAIL() << "no exception";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot open file \"/nonexistent-tessaline/a.txt\". No such file or directory");
    }
}

} // namespace
} // namespace tessaline
