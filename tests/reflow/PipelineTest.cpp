/*
 * Tests ConvertText through a table of named source and expected pairs, empty input, the progress
 * reports and FormatProgress. It also compares the engine, under every usable kernel, with a
 * byte-by-byte reference on random texts. Finally it checks that converting a UTF-8 file gives the
 * UTF-8 form of the CP949 result. Random texts and options come from fixed-seed generators, so
 * failures repeat by round number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EveryKernel.h"
#include "ReferencePipeline.h"
#include "options/OptionValues.h"
#include "textfile/Cp949.h"
#include "textfile/DocumentFile.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"
#include "support/Converted.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::K;

std::string Convert(const std::string& source, const ReflowOptions& options = {}) {
    return test::Converted(source, options);
}

// Hangul lines of a given byte length (two bytes a syllable).
std::string Syllables(int count, const char* syllable = "가") {
    std::string s;
    for (int i = 0; i < count; ++i) s += K(syllable);
    return s;
}

// Starts from default options and applies one change, so each table row states only what it
// alters.
ReflowOptions With(const std::function<void(ReflowOptions&)>& change) {
    ReflowOptions options;
    change(options);
    return options;
}

struct ConvertCase {
    const char* name;
    std::string source;
    std::string expected;
    // Rows that give no options use the defaults.
    ReflowOptions options{};
};

std::vector<ConvertCase> ConversionTable() {
    // Each line is 30 syllables, or 60 bytes, which is long both as a first line and as a later
    // one.
    const std::string L1 = Syllables(30), L2 = Syllables(30, "나"), L3 = Syllables(30, "다");
    const std::string title = K("1. 시작");
    // The threshold rows fix the short-line limits. A first line is short at 48 bytes (24
    // syllables) and long at 50 (25 syllables). A later line is long at 48 bytes and short at 47,
    // built from 23 syllables plus "a".
    return {
        {"plain text", "abc", "abc"},
        {"lone CR and LF are ordinary characters", "a\rb\nc", "a\rb\nc"},
        {"a lone break at the first byte", K("⏎"), " "},
        {"leading empty line", K("⏎가나다⏎"), K(" 가나다⏎")},
        {"last line without a break", K("가나다⏎라마바"), K("가나다⏎라마바")},
        {"one-byte first line is not short", K("A⏎B⏎"), K("A B⏎")},
        {"two-byte first line is short", K("AB⏎C⏎"), K("AB⏎C⏎")},
        {"first line of 48 bytes is short", Syllables(24) + K("⏎다음⏎"), Syllables(24) + K("⏎다음⏎")},
        {"first line of 50 bytes is long", Syllables(25) + K("⏎다음⏎"), Syllables(25) + K(" 다음⏎")},
        {"later line of 48 bytes is long", K("가나⏎") + Syllables(24) + K("⏎다음⏎"),
         K("가나⏎") + Syllables(24) + K(" 다음⏎")},
        {"later line of 47 bytes is short", K("가나⏎") + Syllables(23) + K("a⏎다음⏎"),
         K("가나⏎") + Syllables(23) + K("a⏎다음⏎")},
        {"two long lines are joined, final break too", L1 + K("⏎") + L2 + K("⏎"), L1 + " " + L2 + " "},
        {"a full stop ends a paragraph", L1 + K(".⏎") + L2 + K("⏎"), L1 + K(".⏎") + L2 + " "},
        {"an opening quote starts one", L1 + K("⏎“") + L2 + K("⏎"), L1 + K("⏎“") + L2 + " "},
        {"joins marked with a middle dot", L1 + K("⏎") + L2 + K("⏎"), L1 + K("·") + L2 + K("·"),
         With([](auto& o) { o.Dot = true; })},
        {"two blank lines are kept", K("A⏎⏎⏎B⏎"), K("A⏎⏎⏎B⏎")},
        {"more blank lines become two", K("A⏎⏎⏎⏎⏎⏎B⏎"), K("A⏎⏎⏎B⏎")},
        {"doubled result, protected run", K("A⏎⏎⏎B⏎"), K("A⏎⏎⏎⏎⏎⏎B⏎⏎"), With([](auto& o) { o.DblResult = true; })},
        {"doubled result, longer run", K("A⏎⏎⏎⏎⏎⏎B⏎"), K("A⏎⏎⏎⏎⏎⏎B⏎⏎"), With([](auto& o) { o.DblResult = true; })},
        {"spaces next to a protected run", K("가나다   ⏎⏎⏎   라마바⏎"), K("가나다 ⏎⏎⏎ 라마바⏎")},
        {"unprotected run", K("가나다   ⏎⏎⏎   라마바⏎"), K("가나다⏎라마바⏎"), With([](auto& o) { o.Prsv3 = false; })},
        {"one blank line is merged", K("가나다   ⏎⏎   라마바⏎"), K("가나다⏎라마바⏎")},
        {"a line of spaces becomes a blank line", K("A⏎   ⏎B⏎"), K("A⏎⏎B⏎")},
        {"... unless the marker starts no paragraph", K("A⏎   ⏎B⏎"), K("A ⏎B⏎"),
         With([](auto& o) { o.LineHead.clear(); })},
        {"blank line kept without merging", L1 + K("⏎⏎") + L2 + K("⏎"), L1 + K("⏎⏎") + L2 + " ",
         With([](auto& o) { o.DoubleReturn = false; })},
        {"exaggerated punctuation", K(".....가나다!!!!!!⏎"), K("...가나다!⏎")},
        {"exaggerated punctuation kept", K(".....가나다!!!!!!⏎"), K(".....가나다!!!!!!⏎"),
         With([](auto& o) { o.DelMarks = false; })},
        {"tildes and question marks", K("가~~~~나???⏎"), K("가~나?⏎")},
        {"runs of spaces", K("가  나   다⏎"), K("가 나 다⏎")},
        {"tab and spaces after a break", L1 + K(".⏎\t  가나다⏎"), L1 + K(".⏎ 가나다⏎")},
        {"tab and spaces on the first line", K("\t  가나다⏎"), K("\t 가나다⏎")},
        {"ideographic space is no space", L1 + K(".⏎　　가나다⏎"), L1 + K(".⏎　　가나다⏎")},
        {"only a real middle dot is removed", K("가ㅋㅋ·나⏎"), K("가ㅋㅋ 나⏎")},
        {"a brace pair of the source breaks", "a{}b", K("a⏎b")},
        {"short numbered title", L1 + K("⏎") + title + K("⏎") + L2 + K("⏎") + L3 + K("⏎"),
         L1 + K("⏎") + title + K("⏎") + L2 + K("⏎") + L3 + " "},
        {"numbered title without short lines", L1 + K("⏎") + title + K("⏎") + L2 + K("⏎") + L3 + K("⏎"),
         L1 + K("⏎") + title + K("⏎") + L2 + " " + L3 + " ", With([](auto& o) { o.ShortTitle = false; })},
        {"long numbered line", L1 + K("⏎1.") + L2 + K("⏎") + L3 + K("⏎"), L1 + K("⏎1.") + L2 + K("⏎") + L3 + " "},
        {"long numbered line after a short one", K("가나⏎1.") + L2 + K("⏎") + L3 + K("⏎"),
         K("가나⏎1.") + L2 + " " + L3 + " "},
        {"short numbered last line", L1 + K("⏎1장⏎"), L1 + K("⏎1장⏎")},
        {"a list of spaces is defeated by trimming", K("가 ⏎ 나⏎") + L1 + K("⏎"), K("가⏎나⏎") + L1 + " ",
         With([](auto& o) { o.LineEnd.assign(1, ' '); })},
        {"a double-byte list character", L1 + K("」⏎") + L2 + K("⏎"), L1 + K("」⏎") + L2 + " "},
        {"a list of syllables", L1 + K("나⏎") + L3 + K("⏎"), L1 + K("나⏎") + L3 + " ",
         With([](auto& o) { o.LineEnd = K("가나"); })},
        {"a letter never matches a trail byte", L1 + K("갂⏎") + L2 + K("⏎"), L1 + K("갂 ") + L2 + " ",
         With([](auto& o) { o.LineEnd.assign(1, 'A'); })},
    };
}

TEST(ConvertText, KeepsTitlesAndParagraphEndsAndJoinsWrappedLines) {
    for (const auto& c : ConversionTable()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.source, c.options), c.expected);
    }
}

TEST(ConvertText, EmptySourceDoesNothing) {
    // The "previous" sentinel shows that an empty source returns false, leaves the result
    // untouched and calls the report callback zero times.
    std::string result = "previous";
    int reports = 0;
    EXPECT_FALSE(ConvertText(
        "", ReflowOptions{}, [&](const std::string&) { ++reports; }, result));
    EXPECT_EQ(result, "previous");
    EXPECT_EQ(reports, 0);
}

std::vector<std::string> Reports(const ReflowOptions& options) {
    std::vector<std::string> texts;
    std::string result;
    // Each call converts the single short line "a" with CR LF and collects every report text in
    // order.
    ConvertText(
        "a\r\n", options, [&](const std::string& text) { texts.push_back(text); }, result);
    return texts;
}

TEST(ConvertText, ReportsEveryStep) {
    const auto texts = Reports({});
    // The percentages are steps out of 69. Report 1 is 1/69, which rounds to 1.45%, and report 8
    // is 8/69, or 11.59%. Reports 69 and 70 both print 100.00% because FormatProgress caps the
    // value.
    ASSERT_EQ(texts.size(), 71u);
    EXPECT_EQ(texts[0], "약 [0.00%] 변환중... (다중 엔터 보호)");
    EXPECT_EQ(texts[1], "약 [1.45%] 변환중... (이중 엔터 병합)");
    EXPECT_EQ(texts[8], "약 [11.59%] 변환중... (줄 꼬릿문자 분석)");
    EXPECT_EQ(texts[69], "약 [100.00%] 변환중... (분석 결과대로 줄 잇기)");
    EXPECT_EQ(texts[70], "약 [100.00%] 변환중... (결과물 최종 마무리)");

    const auto withoutMarks = Reports(With([](auto& o) { o.DelMarks = false; }));
    // Four fewer steps are reported, but the total stays 69, so the last report shows 66/69, or
    // 95.65%.
    ASSERT_EQ(withoutMarks.size(), 67u);
    EXPECT_EQ(withoutMarks.back(), "약 [95.65%] 변환중... (결과물 최종 마무리)");

    const auto emptyLists = Reports(With([](auto& o) {
        o.LineEnd.clear();
        o.LineHead = "''";
    }));
    // Here the total is 14, so report 9 shows 9/14, or 64.29%.
    ASSERT_EQ(emptyLists.size(), 16u); // the duplicated apostrophe counts twice
    EXPECT_EQ(emptyLists[9], "약 [64.29%] 변환중... (줄 머릿문자 분석)");
}

TEST(FormatProgress, FormatsAFixedPointPercentage) {
    // Values are rounded to two decimals: 1/3 gives 33.33 and 2/3 gives 66.67. A step past the
    // total (5 of 3) is capped at 100.00, and an empty label still leaves the trailing space.
    EXPECT_EQ(FormatProgress(1, 3, "x"), "약 [33.33%] 변환중... (x)");
    EXPECT_EQ(FormatProgress(2, 3, "x"), "약 [66.67%] 변환중... (x)");
    EXPECT_EQ(FormatProgress(5, 3, ""), "약 [100.00%] 변환중... ");
}

// Random texts built from the pieces that the passes react to, including invalid CP949.
std::string RandomNovel(std::mt19937& rng) {
    // The list includes bytes that are no valid CP949 character (0xFF, a lone lead byte 0xB0),
    // lone CR and LF, and unpaired braces.
    static const std::vector<std::string> pieces = {"\xB0\xA1", "\xB3\xAA", "\xA4\xBB", "\x81\x41", "A",
                                                    "b",        "1",        "7",        " ",        "  ",
                                                    "\t",       "\r\n",     "\r\n",     "\r\n\r\n", "\r\n\r\n\r\n",
                                                    "{}",       "{",        "}",        "\xA1\xA4", ".",
                                                    "....",     "!!",       "~~~",      "??",       "\xA1\xB0",
                                                    "\xA1\xB1", "'",        "\xA1\xA1", "\xA1\xB9", "\xB0",
                                                    "\r",       "\n",       "\xFF",     "-"};
    std::string text;
    const int count = static_cast<int>(rng() % 400);
    for (int i = 0; i < count; ++i) {
        // Two pieces in three are one of the first two syllables.
        const bool filler = rng() % 3 != 0; // long stretches of Hangul make long lines
        text += filler ? std::string(pieces[rng() % 2]) : pieces[rng() % pieces.size()];
    }
    return text;
}

ReflowOptions RandomOptions(std::mt19937& rng) {
    // The list candidates include the defaults, an empty list, single bytes such as a space, LF,
    // CR or a lone lead byte, and an apostrophe given twice.
    static const std::vector<std::string> lists = {std::string(kDefaultLineEnd),
                                                   std::string(kDefaultLineHead),
                                                   "",
                                                   "}",
                                                   "{",
                                                   " ",
                                                   "\n",
                                                   "A",
                                                   "\xB0",
                                                   ".\xA1\xB1}",
                                                   "1\xB0\xA1",
                                                   "\r",
                                                   "''"};
    OptionValues values;
    // Only switches that are rules get random values, each set with probability 3/4; the values
    // are then turned into ReflowOptions.
    for (const Option& option : kOptions)
        if (option.Use() == OptionUse::Rule && option.Kind() == OptionKind::Switch) values[option] = rng() % 4 != 0;
    ReflowOptions o = values.Rules();
    o.Dot = rng() % 3 == 0;
    o.DblResult = rng() % 3 == 0;
    o.LineEnd = lists[rng() % lists.size()];
    o.LineHead = lists[rng() % lists.size()];
    o.SmartReflow = false; // the reference follows the line-by-line rules
    return o;
}

class Engine : public test::EveryKernel {};
TESSALINE_FOR_EVERY_KERNEL(Engine);

// The yardstick searches byte by byte, whichever kernel the engine is tested with.
std::string ScalarReference(const std::string& source, const ReflowOptions& options,
                            std::vector<std::string>* reports = nullptr) {
    // Returns the same "unchanged" sentinel that ConvertText leaves in the result for an empty
    // source.
    if (source.empty()) return "unchanged";
    // The scalar kernel is used only for this call; the kernel under test comes back when the
    // function returns.
    test::UsingKernel scalar("scalar");
    return test::ReferenceConvert(source, options, reports);
}

TEST_P(Engine, MatchesTheStepByStepDefinitionOnRandomTexts) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 3000; ++round) {
        const std::string source = RandomNovel(rng);
        const ReflowOptions options = round < 300 ? ReflowOptions{} : RandomOptions(rng);
        std::vector<std::string> expectedReports, reports;
        const std::string expected = ScalarReference(source, options, &expectedReports);
        std::string result = "unchanged";
        ConvertText(
            source, options, [&](const std::string& t) { reports.push_back(t); }, result);
        // Both the text and the exact list of progress reports must match the reference.
        ASSERT_EQ(result, expected) << "round " << round;
        ASSERT_EQ(reports, expectedReports) << "round " << round;
    }
}

// Texts made almost only of the bytes whose runs the engine takes in one walk (breaks, marks,
// markers), with lone lead bytes that swallow the byte after them and long runs across the
// search's 32-byte blocks.
std::string DenseRuns(std::mt19937& rng) {
    static const std::vector<std::string> pieces = {"\r\n",     "\r\n",    "\r\n\r\n\r\n\r\n\r\n",
                                                    "\r",       "\n",      "\xB0",
                                                    "\xB0\xA1", "\x81",    ".",
                                                    ".....",    "~",       "!",
                                                    "?",        "{",       "}",
                                                    "{}",       " ",       "\t",
                                                    "a",        "\xA1\xA4"};
    std::string text;
    const int count = static_cast<int>(rng() % 200);
    for (int i = 0; i < count; ++i) text += pieces[rng() % pieces.size()];
    return text;
}

TEST_P(Engine, MatchesTheStepByStepDefinitionOnDenseRuns) {
    std::mt19937 rng(77);
    for (int round = 0; round < 3000; ++round) {
        const std::string source = DenseRuns(rng);
        // Even rounds use default options and odd rounds use random ones.
        const ReflowOptions options = round % 2 == 0 ? ReflowOptions{} : RandomOptions(rng);
        const std::string expected = ScalarReference(source, options);
        std::string result = "unchanged";
        ConvertText(source, options, {}, result);
        ASSERT_EQ(result, expected) << "round " << round;
    }
}

// Every CR LF as LF, byte by byte (UTF-8 has no CP949 character boundaries).
std::string LfBreaks(std::string text) {
    std::string out;
    // A CR is dropped only when an LF follows it, so a lone CR stays. For example, "a\r\r\nb"
    // becomes "a\r\nb".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// The same text as a UTF-8 file, through reading, the rules and writing, as opening and saving
// do it. `lf` writes the file's breaks as LF.
std::string ConvertAsUtf8File(const std::string& cp949, const ReflowOptions& options, bool lf) {
    std::string file = cp949::ToUtf8(cp949);
    if (lf) file = LfBreaks(file);
    PrivateCharacters characters;
    // The UTF-8 encoding is forced instead of detected; PrivateCharacters keeps what decoding set
    // aside so that encoding can put it back.
    const DocumentRead read = DecodeDocumentText(file, EncodingChoice::Utf8, characters);
    EXPECT_TRUE(read.Facts.ReadWhole());
    std::string result;
    ConvertText(read.Text, options, {}, result);
    // The output form is chosen from what was read, so a file read with LF breaks is written back
    // with LF.
    return EncodeDocumentText(result, characters, ChooseOutputForm(read.Facts, EncodingChoice::Auto)).Bytes;
}

// What the UTF-8 result must be: the UTF-8 form of the result for the CP949 file.
std::string Utf8FormOfCp949Result(const std::string& cp949, const ReflowOptions& options, bool lf) {
    // The CP949 side gets the same break style as the UTF-8 file, so both conversions see matching
    // input.
    const std::string file = lf ? LfBreaks(cp949) : cp949;
    PrivateCharacters none;
    const DocumentRead read = DecodeDocumentText(file, EncodingChoice::Cp949, none);
    std::string result;
    ConvertText(read.Text, options, {}, result);
    // Whether the CP949 read found LF breaks decides whether the expected UTF-8 result has its CR
    // LF turned back into LF.
    const bool lfOut = read.Facts.LfBreaks;
    const std::string utf8 = cp949::ToUtf8(result);
    return lfOut ? LfBreaks(utf8) : utf8;
}

TEST(ConvertText, TheTablesRunThroughUtf8GiveTheUtf8FormOfTheirResults) {
    for (const auto& c : ConversionTable()) {
        for (bool lf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lf ? ", LF" : ", CR LF"));
            EXPECT_EQ(ConvertAsUtf8File(c.source, c.options, lf), Utf8FormOfCp949Result(c.source, c.options, lf));
        }
    }
    std::mt19937 rng(8);
    for (int round = 0; round < 1500; ++round) {
        // Bytes that are no CP949 character have no UTF-8 form: they become "?" first.
        const std::string source = cp949::FromUtf8(cp949::ToUtf8(RandomNovel(rng)));
        const ReflowOptions options = RandomOptions(rng);
        const bool lf = round % 2 == 1;
        // On a mismatch the round number is reported, and the fixed seed lets that exact input be
        // reproduced.
        ASSERT_EQ(ConvertAsUtf8File(source, options, lf), Utf8FormOfCp949Result(source, options, lf))
            << "round " << round;
    }
}

} // namespace
} // namespace tessaline
