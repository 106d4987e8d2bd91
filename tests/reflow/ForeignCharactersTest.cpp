// Every Unicode scalar value that CP949 lacks, in a UTF-8 file, comes through the conversion
// unchanged and is treated by the rules exactly like an ordinary wide character: the result
// equals the result of the same text with "가" in its place, with the character put back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/Cp949.h"
#include "textfile/DocumentFile.h"
#include "system/Utf8.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"

namespace tessaline {
namespace {

constexpr std::string_view kStandIn = "가";
constexpr int kPerLine = 25; // 50 bytes in the document: a long line, so the lists decide its breaks

std::vector<char32_t> ScalarValuesOutsideCp949() {
    std::vector<char32_t> values;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (cp949::CodeOf(c) == 0) values.push_back(c);
    }
    return values;
}

// Lines of `kPerLine` characters between list characters and line breaks: each line starts
// with a line-head character or with the character itself, and ends with a line-end character
// or with the character itself, right before the break.
struct Texts {
    std::string foreign; // UTF-8, the characters themselves
    std::string standIn; // UTF-8, "가" in their place
};

Texts MakeTexts(const std::vector<char32_t>& characters, std::string_view lineBreak) {
    static constexpr std::string_view kHeads[] = {"", "1", "「", "-", "A"};
    static constexpr std::string_view kEnds[] = {"", ".", "」", "?", "z"};
    Texts texts;
    texts.foreign.reserve(characters.size() * 5);
    texts.standIn.reserve(characters.size() * 4);
    for (std::size_t i = 0, line = 0; i < characters.size(); ++line) {
        const std::string_view head = kHeads[line % 5], end = kEnds[line / 5 % 5];
        texts.foreign += head;
        texts.standIn += head;
        for (int k = 0; k < kPerLine && i < characters.size(); ++k, ++i) {
            utf8::Append(characters[i], texts.foreign);
            texts.standIn += kStandIn;
        }
        texts.foreign += end;
        texts.standIn += end;
        texts.foreign += lineBreak;
        texts.standIn += lineBreak;
    }
    return texts;
}

// Reads a UTF-8 file, converts it and writes it as it came.
std::string ConvertUtf8File(const std::string& file, const ReflowOptions& options) {
    PrivateCharacters characters;
    const DocumentRead read = DecodeDocumentText(file, EncodingChoice::Auto, characters);
    EXPECT_EQ(read.Facts.Encoding, TextEncoding::Utf8);
    EXPECT_TRUE(read.Facts.ReadWhole());
    std::string result;
    ConvertText(read.Text, options, {}, result);
    const EncodedText written =
        EncodeDocumentText(result, characters, ChooseOutputForm(read.Facts, EncodingChoice::Auto));
    EXPECT_EQ(written.Replaced, 0u);
    return written.Bytes;
}

// `text` with its stand-ins replaced, in order, by `characters`.
std::string PutBack(const std::string& text, const std::vector<char32_t>& characters) {
    std::string out;
    out.reserve(text.size() + characters.size() * 2);
    std::size_t next = 0;
    for (std::size_t at = 0;;) {
        const auto found = text.find(kStandIn, at);
        out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos) break;
        utf8::Append(characters.at(next++), out);
        at = found + kStandIn.size();
    }
    EXPECT_EQ(next, characters.size());
    return out;
}

TEST(ForeignCharacters, EveryScalarValueOutsideCp949ComesThroughAUtf8ConversionUnchanged) {
    const std::vector<char32_t> all = ScalarValuesOutsideCp949();
    ASSERT_GT(all.size(), 1000000u);
    ReflowOptions withLetters; // letters as list characters meet codes whose second byte is a letter
    withLetters.LineHead += "Aa";
    withLetters.LineEnd += "Zz";

    const std::size_t perDocument = PrivateCharacters::Capacity(); // every free code in use
    int failures = 0;
    for (std::size_t from = 0, round = 0; from < all.size() && failures < 3; from += perDocument, ++round) {
        const std::vector<char32_t> chunk(all.begin() + static_cast<std::ptrdiff_t>(from),
                                          all.begin() +
                                              static_cast<std::ptrdiff_t>(std::min(from + perDocument, all.size())));
        const ReflowOptions options = round % 2 == 0 ? ReflowOptions{} : withLetters;
        const Texts texts = MakeTexts(chunk, round % 3 == 0 ? "\n" : "\r\n");

        const std::string converted = ConvertUtf8File(texts.foreign, options);
        const std::string expected = PutBack(ConvertUtf8File(texts.standIn, options), chunk);
        if (converted != expected) {
            ++failures;
            ADD_FAILURE() << "characters from U+" << std::hex << static_cast<unsigned>(chunk.front());
        }
    }
}

} // namespace
} // namespace tessaline
