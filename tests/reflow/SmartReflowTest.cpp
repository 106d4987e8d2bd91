/*
 * Tests the smart paragraph mode of ConvertText end to end. The layouts of SmartLayouts.h and
 * texts of mixed or very large width must give back their paragraphs, and odd code-page pairs,
 * titles, spacing and the other switches must behave as named. Output must come back unchanged
 * from a second run, and progress must span the whole. Random byte mixes may lose nothing but
 * spaces and breaks. Smart builds options with SmartReflow on plus an optional change, and Convert
 * returns ConvertText's result as a string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SmartLayouts.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"
#include "reflow/Text.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::Joined;
using test::K;
using test::kSnow;
using test::kStation;
using test::SmartCase;
using test::Wrapped;
using test::WrappedProportionally;

// change runs after SmartReflow is set, so it could turn the mode off again. An empty function is
// skipped.
ReflowOptions Smart(const std::function<void(ReflowOptions&)>& change = {}) {
    ReflowOptions options;
    options.SmartReflow = true;
    if (change) change(options);
    return options;
}

// No progress callback, and ConvertText's bool is ignored. For empty input, result stays as it
// was, here empty.
std::string Convert(const std::string& source, const ReflowOptions& options) {
    std::string result;
    ConvertText(source, options, {}, result);
    return result;
}

TEST(SmartReflow, RecoversTheParagraphsOfEveryLayout) {
    for (const SmartCase& c : test::SmartCases()) {
        SCOPED_TRACE(c.name);
        // Both the expected text and the source go through K, so they compare in the same
        // encoding.
        EXPECT_EQ(Convert(K(c.source), Smart()), K(c.expected.empty() ? Joined(c.paragraphs, c.indent) : c.expected));
    }
}

// Episodes saved at different widths, passages whose width changes at a title or between
// paragraphs, a proportional font's wrap: every break is judged at the width in force there.
TEST(SmartReflow, WidthsThatAreNotOneNumber) {
    // Each serial is repeated three times. both is station then snow, and snowFirst is the
    // reverse, matching the order of the sources below.
    std::vector<std::string> station, snow, both;
    for (int i = 0; i < 3; ++i) {
        station.insert(station.end(), kStation.begin(), kStation.end());
        snow.insert(snow.end(), kSnow.begin(), kSnow.end());
    }
    both = station;
    both.insert(both.end(), snow.begin(), snow.end());
    std::vector<std::string> snowFirst = snow;
    snowFirst.insert(snowFirst.end(), station.begin(), station.end());
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"two episodes, the narrower first", Wrapped(station, 16) + Wrapped(snow, 26), both},
        {"two episodes, the wider first", Wrapped(snow, 26) + Wrapped(station, 16), snowFirst},
        {"a width for every few paragraphs",
         Wrapped(station, 16) + Wrapped(snow, 21) + Wrapped(station, 26) + Wrapped(snow, 18), [&] {
             // The expected order follows the source: station, snow, station, snow.
             std::vector<std::string> all = both;
             all.insert(all.end(), station.begin(), station.end());
             all.insert(all.end(), snow.begin(), snow.end());
             return all;
         }()},
        {"a proportional font, 14 em", WrappedProportionally(both, 14), both},
        {"a proportional font, 20 em", WrappedProportionally(both, 20), both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(K(c.source), Smart()), K(Joined(c.paragraphs)));
    }
}

// Over a few megabytes the analysis reads stretches spread over the text, not all of it.
TEST(SmartReflow, ALongTextIsReadAsAShortOneIs) {
    // Station plus snow is wrapped at 16 once and repeated until the source passes 6,000,000
    // bytes. all gains one copy of the block per repetition, so Joined puts a blank line wherever
    // a block's last body line meets the next block's title.
    std::vector<std::string> block = kStation, all;
    block.insert(block.end(), kSnow.begin(), kSnow.end());
    const std::string wrapped = K(Wrapped(block, 16));
    std::string source;
    while (source.size() < 6'000'000) {
        source += wrapped;
        all.insert(all.end(), block.begin(), block.end());
    }
    const std::string expected = K(Joined(all));
    const std::string result = Convert(source, Smart());
    const auto differ = std::mismatch(result.begin(), result.end(), expected.begin(), expected.end());
    // Compared with == and reported by the first differing offset, so a failure does not print
    // both multi-megabyte strings.
    EXPECT_TRUE(result == expected) << "of " << source.size() << " bytes, the result differs at byte "
                                    << differ.first - result.begin() << " of " << result.size();
}

TEST(SmartReflow, TakesACharacterTheCodePageLacksForOneWideCharacter) {
    // Pairs at code points the code page leaves unassigned, as files in UTF-8 bring them;
    // their second bytes are ASCII letters, and one stands at the end of a wrapped line.
    const std::string odd1 = "\xC9\x41", odd2 = "\xFE\x5A";
    // The odd pairs go in raw, not through K. odd2 ends a wrapped line, and the expected text
    // joins it to the next word with no space, counting it as one wide character of the 16.
    const std::string source =
        K("1화⏎그날 아침 나는 오래된 ") + odd1 + K(" 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 ") +
        odd2 +
        K("⏎끝이 금세 얼어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나⏎는 고개를 "
          "저으며 시계를 보았⏎다. 여섯 시 십 분이었다.⏎버스는 좀처럼 오지 않았고 사⏎람들은 하나둘 "
          "자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎");
    const std::string expected =
        K("1화⏎⏎그날 아침 나는 오래된 ") + odd1 + K(" 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 ") +
        odd2 +
        K("끝이 금세 얼어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나는 고개를 저으며 "
          "시계를 보았다. 여섯 시 십 분이었다.⏎버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 "
          "떠났다. 결국 정류장에는 우리 둘만 남았다.⏎");
    EXPECT_EQ(Convert(source, Smart()), expected);
}

TEST(SmartReflow, AnUnassignedCodeIsNoSymbol) {
    // A paragraph's last line of two characters the code page lacks, at codes of its symbol
    // rows: no line of symbols, so no title of its own.
    const std::string odd = "\xA6\xF0\xA2\xF5";
    const std::string first = "그날아침나는오래된역앞에서첫차를", second = "기다리고있었다바람은생각보다차가",
                      third = "웠고손끝이금세얼어붙었고사람들은", fourth = "하나둘자리를떠났고정류장에는우리";
    // odd stands alone on a line after four full 16-character lines. The expected text appends it
    // to that paragraph, while the sentence line after it stays separate.
    const std::string source =
        K(first + "⏎" + second + "⏎" + third + "⏎" + fourth + "⏎") + odd + K("⏎버스는 끝내 오지 않았다.⏎");
    EXPECT_EQ(Convert(source, Smart()), K(first + second + third + fourth) + odd + K("⏎버스는 끝내 오지 않았다.⏎"));
}

TEST(SmartReflow, TheOtherSwitchesKeepTheirMeaning) {
    // A title, a blank line, a wrapped paragraph, three breaks, dialogue, a blank line, then a
    // paragraph ending in four exclamation marks.
    const std::string wrapped =
        K("1화⏎⏎그날 아침 나는 오래된 역 앞에⏎서 첫차를 기다리고 있었다. 바⏎람은 생각보다 차가웠고 손끝이 ⏎"
          "금세 얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다. 나는 ⏎고개를 저으며 시계를 "
          "보았다. ⏎여섯 시 십 분이었다!!!!⏎");
    const std::string joined =
        "그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 손끝이 금세 얼어붙었다.";
    const std::string last = "옆에 선 할머니가 물었다. 나는 고개를 저으며 시계를 보았다. 여섯 시 십 분이었다";
    // With Prsv3 on, the three breaks survive; off, they become one. DblResult doubles each kept
    // break, so the section gap becomes six. With Dot, a wrap after a trailing space joins with a
    // dot, as in "손끝이·금세", and a wrap inside a word, as in "앞에⏎서", joins with nothing.
    struct {
        const char* name;
        ReflowOptions options;
        std::string expected;
    } const cases[] = {
        {"defaults: two blank lines stay a section break", Smart(),
         K("1화⏎⏎" + joined + "⏎⏎⏎“아직 안 왔어요?”⏎" + last + "!⏎")},
        {"no protected runs", Smart([](auto& o) { o.Prsv3 = false; }),
         K("1화⏎⏎" + joined + "⏎“아직 안 왔어요?”⏎" + last + "!⏎")},
        {"doubled result", Smart([](auto& o) { o.DblResult = true; }),
         K("1화⏎⏎" + joined + "⏎⏎⏎⏎⏎⏎“아직 안 왔어요?”⏎⏎" + last + "!⏎⏎")},
        {"punctuation kept", Smart([](auto& o) { o.DelMarks = false; }),
         K("1화⏎⏎" + joined + "⏎⏎⏎“아직 안 왔어요?”⏎" + last + "!!!!⏎")},
        {"joins between words marked with a middle dot, joins inside words not", Smart([](auto& o) { o.Dot = true; }),
         K("1화⏎⏎그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 손끝이·금세 "
           "얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나는·고개를 저으며 시계를 보았다.·여섯 시 십 "
           "분이었다!⏎")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(wrapped, c.options), c.expected);
    }
}

TEST(SmartReflow, SpacesAndMiddleDotsAsTheSwitchesSay) {
    // By default the indent goes (Indent), the dot becomes a space (DelFlag) and the double space
    // merges (DoubleSpace); with those three off, the text stays untouched.
    const std::string source = K("  가나·다  라⏎마바사⏎");
    EXPECT_EQ(Convert(source, Smart()), K("가나 다 라⏎마바사⏎"));
    EXPECT_EQ(Convert(source, Smart([](auto& o) {
                          o.DelFlag = false;
                          o.DoubleSpace = false;
                          o.Indent = false;
                      })),
              K("  가나·다  라⏎마바사⏎"));
}

// Every combination of the switches that touch spaces and middle dots.
std::vector<ReflowOptions> SpacingSwitches() {
    // Bit 0 sets DelFlag, 1 Indent, 2 LineEndSpace, 3 Dot and 4 DoubleSpace, so the 32 values give
    // each combination once; 9 turns on DelFlag and Dot.
    std::vector<ReflowOptions> all;
    for (int bits = 0; bits < 32; ++bits)
        all.push_back(Smart([&](auto& o) {
            o.DelFlag = (bits & 1) != 0;
            o.Indent = (bits & 2) != 0;
            o.LineEndSpace = (bits & 4) != 0;
            o.Dot = (bits & 8) != 0;
            o.DoubleSpace = (bits & 16) != 0;
        }));
    return all;
}

// Splits on "\r\n". A final break adds no empty line, consecutive breaks give empty entries, and
// empty text gives none.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(SmartReflow, AMiddleDotAtAParagraphsEdgeLeavesNoSpaceThere) {
    const char* const sources[] = {
        "첫 줄은 여기서 끝난다·⏎⏎둘째 줄.⏎",
        "·첫 줄은 여기서 시작한다.⏎⏎둘째 줄 ·⏎",
        "· · 첫 줄.⏎⏎둘째 줄 · ·⏎",
        "가나다.⏎··⏎라마바.⏎",
        // A wrap at a dot, and a paragraph that ends in one, at 16 characters.
        "그날 아침 나는 오래된 역 앞·⏎에서 첫차를 기다리고 있었다·⏎ 바람은 생각보다 차가웠고 손⏎끝이 금세 "
        "얼어붙었다.·⏎·“아직 안 왔어요?”·⏎옆에 선 할머니가 물었다. 나⏎는 고개를 저으며 시계를 보았⏎다.",
    };
    // Every source under all 32 switch combinations: no output line may start or end with a space.
    for (const char* source : sources)
        for (const ReflowOptions& options : SpacingSwitches()) {
            SCOPED_TRACE(std::string(source) + (options.DelFlag ? " dots go" : "") +
                         (options.Indent ? " indents go" : "") + (options.LineEndSpace ? " ends trimmed" : "") +
                         (options.Dot ? " joins dotted" : "") + (options.DoubleSpace ? " spaces merged" : ""));
            for (const std::string& line : LinesOf(Convert(K(source), options))) {
                EXPECT_FALSE(line.starts_with(' ')) << line;
                EXPECT_FALSE(line.ends_with(' ')) << line;
            }
        }
    // A dot at a paragraph's end goes with DelFlag and stays without it, and the blank line
    // between sentences collapses.
    EXPECT_EQ(Convert(K(sources[0]), Smart()), K("첫 줄은 여기서 끝난다⏎둘째 줄.⏎"));
    EXPECT_EQ(Convert(K(sources[0]), Smart([](auto& o) { o.DelFlag = false; })), K("첫 줄은 여기서 끝난다·⏎둘째 줄.⏎"));
    // With indents and double spaces kept, a dot next to the indent goes without leaving a space,
    // the inner dot becomes a space, and the trailing " ·" goes entirely.
    EXPECT_EQ(Convert(K("  ·가나·다 ·⏎"), Smart([](auto& o) {
                          o.Indent = false;
                          o.DoubleSpace = false;
                      })),
              K("  가나 다⏎"));
}

// Reading a file ends its last line with a break, but not every text the engine is given comes
// from a file.
TEST(SmartReflow, TheTextsLastLineIsTrimmedWithoutABreakToo) {
    // The last line ends without a break. LineEndSpace decides whether its trailing spaces go, and
    // no break is added.
    const struct {
        const char* source;
        bool trimmed;
        const char* expected;
    } cases[] = {
        {"가나다.⏎⏎라마바.  ", true, "가나다.⏎라마바."},
        {"?  ", true, "?"},
        {"가나다.⏎⏎라마바. ", false, "가나다.⏎라마바. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Convert(K(c.source), Smart([&](auto& o) { o.LineEndSpace = c.trimmed; })), K(c.expected));
    }
}

// A title gets one blank line before and after, except at the text's edges; titles in a row get
// one around the group. A three-break section gap before a body paragraph is kept, and lines of
// ellipses are not titles.
TEST(SmartReflow, TitlesStandApartByOneBlankLine) {
    const std::string before = "그는 문을 열었다.", after = "첫 문단이다.", other = "둘째 문단이다.";
    struct {
        const char* name;
        std::string source;
        ReflowOptions options;
        std::string expected;
    } const cases[] = {
        {"glued before, a section after", before + "⏎1화⏎⏎⏎" + after + "⏎", Smart(), before + "⏎⏎1화⏎⏎" + after + "⏎"},
        {"at the text's edges", "1화⏎" + after + "⏎" + other + "⏎* * *⏎", Smart(),
         "1화⏎⏎" + after + "⏎" + other + "⏎⏎* * *⏎"},
        {"titles in a row stand apart together", before + "⏎1권⏎⏎1화⏎" + after + "⏎", Smart(),
         before + "⏎⏎1권⏎1화⏎⏎" + after + "⏎"},
        {"a section break between paragraphs keeps its blank lines", before + "⏎⏎⏎" + after + "⏎제3장⏎" + other + "⏎",
         Smart(), before + "⏎⏎⏎" + after + "⏎⏎제3장⏎⏎" + other + "⏎"},
        {"paragraphs a blank line apart", before + "⏎⏎1화⏎⏎" + after + "⏎⏎" + other + "⏎",
         Smart([](auto& o) { o.DblResult = true; }), before + "⏎⏎1화⏎⏎" + after + "⏎⏎" + other + "⏎⏎"},
        {"no protected runs", before + "⏎1화⏎⏎⏎" + after + "⏎", Smart([](auto& o) { o.Prsv3 = false; }),
         before + "⏎⏎1화⏎⏎" + after + "⏎"},
        {"a silence is no title", before + "⏎……⏎“……”⏎" + after + "⏎", Smart(), before + "⏎……⏎“……”⏎" + after + "⏎"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(K(c.source), c.options), K(c.expected));
    }
}

// The mode's own output is a text whose paragraphs are found already: a second run gives it
// back unchanged. (Joins marked with middle dots are not: removing the source's dots takes them.)
TEST(SmartReflow, ItsOwnOutputComesBackUnchanged) {
    // Sources: every SmartCase, 300 random piece strings, 100 generated serials and 40 chapter
    // serials, each then run twice under random switches.
    std::vector<std::string> sources;
    for (const SmartCase& c : test::SmartCases()) sources.push_back(K(c.source));
    const std::vector<std::string> pieces = {"가나 ", "다라마", "바사",  "아자 차", ". ", "다.", "?”", "“",
                                             "·",     " ",      "  ",    "　",      "\t", "⏎",   "⏎",  "⏎⏎",
                                             "⏎⏎⏎",   "1화",    "* * *", "!!!!",    "……", "ABC"};
    std::mt19937 rng(23);
    // One of from[first, last), all of it when last is 0.
    auto pick = [&](const std::vector<std::string>& from, std::size_t first = 0, std::size_t last = 0) {
        // Indexes first + rng() % (end - first), where end is last or the whole size; pick(ends,
        // 0, 3) takes only "다.", "다?" or "다!".
        return from[first + rng() % ((last ? last : from.size()) - first)];
    };
    for (int round = 0; round < 300; ++round) {
        std::string source;
        const int count = static_cast<int>(rng() % 400);
        for (int i = 0; i < count; ++i)
            source += rng() % 4 == 0 ? pick(pieces) : pick({pieces.begin(), pieces.begin() + 4});
        sources.push_back(K(source));
    }
    // Serials: paragraphs of sentences, speech and titles, wrapped or not, marked in the ways
    // serials mark them.
    const std::vector<std::string> words = {"그날",   "아침",   "나는",  "오래된", "역앞에서", "첫차를",
                                            "바람은", "손끝이", "얼어·", "시계를", "보았고",   "기다렸"};
    const std::vector<std::string> ends = {"다.", "다?", "다!", "다", "다……"};
    const std::vector<std::string> marks = {"", "⏎", "  ", "　", "⏎⏎"};
    for (int round = 0; round < 100; ++round) {
        std::vector<std::string> paragraphs;
        // From 0 to 39 paragraphs; one in eight is a line of kSnow, titles included.
        for (int p = static_cast<int>(rng() % 40); p > 0; --p) {
            if (rng() % 8 == 0) {
                paragraphs.push_back(pick(test::kSnow));
                continue;
            }
            std::string paragraph = rng() % 5 == 0 ? "“" + pick(words) + "?” " : std::string();
            for (int sentences = 1 + static_cast<int>(rng() % 5); sentences > 0; --sentences) {
                for (int w = static_cast<int>(rng() % 6); w > 0; --w) paragraph += pick(words) + " ";
                // Inner sentences end with any ending and a space; the last ends with punctuation
                // from the first three.
                paragraph += pick(words) + (sentences > 1 ? pick(ends) + " " : pick(ends, 0, 3));
            }
            paragraphs.push_back(paragraph);
        }
        // A mark starting with a break separates paragraphs; any other mark prefixes each
        // paragraph's first line. In one round in four, afterLine puts a blank after every line.
        const std::string mark = pick(marks), afterLine = rng() % 4 == 0 ? "⏎" : "";
        const bool blankMark = mark.starts_with("⏎");
        // Half the rounds wrap at 12 to 41 characters; 1000 leaves paragraphs unwrapped.
        const std::size_t width = rng() % 2 ? 12 + rng() % 30 : 1000;
        std::string source;
        for (const std::string& paragraph : paragraphs) {
            if (blankMark && !source.empty()) source += mark;
            std::string wrapped = Wrapped({paragraph}, width);
            for (std::size_t at = 0, next; at < wrapped.size(); at = next + 3) { // "⏎" is three bytes
                next = wrapped.find("⏎", at);
                // Wrapped ends every paragraph with ⏎, so find succeeds until the end, and next +
                // 3 steps past the mark.
                source += (at == 0 && !blankMark ? mark : "") + wrapped.substr(at, next - at) + "⏎" + afterLine;
            }
        }
        sources.push_back(K(source));
    }
    // Serials that indent only the first paragraph under a chapter's title: that indent marks
    // no paragraph, so the unindented ones must not read as sentences of it.
    for (int round = 0; round < 40; ++round) {
        const std::size_t width = rng() % 2 ? 16 + rng() % 30 : 1000;
        const std::string afterLine = rng() % 2 ? "⏎" : "";
        std::string source;
        // Counting down, so the titles run "3화", "2화", "1화"; each chapter has 2 to 7 paragraphs,
        // only the first indented with three spaces.
        for (int chapter = 1 + static_cast<int>(rng() % 3); chapter > 0; --chapter) {
            source += std::to_string(chapter) + "화⏎" + afterLine + "⏎";
            for (int p = 0, count = 2 + static_cast<int>(rng() % 6); p < count; ++p) {
                std::string paragraph = p == 0 ? "   " : "";
                for (int w = 3 + static_cast<int>(rng() % 12); w > 0; --w) paragraph += pick(words) + " ";
                paragraph += pick(words) + pick(ends, 0, 3);
                const std::string wrapped = Wrapped({paragraph}, width);
                for (std::size_t at = 0, next; at < wrapped.size(); at = next + 3) // "⏎" is three bytes
                    source += wrapped.substr(at, (next = wrapped.find("⏎", at)) - at) + "⏎" + afterLine;
            }
        }
        sources.push_back(K(source));
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // The low eight bits set the eight flags in listed order.
        std::uint32_t bits = static_cast<std::uint32_t>(rng());
        const ReflowOptions options = Smart([&](auto& o) {
            for (bool* flag : {&o.DelFlag, &o.Indent, &o.LineEndSpace, &o.DoubleSpace, &o.Dot, &o.DblResult, &o.Prsv3,
                               &o.DelMarks}) {
                *flag = (bits & 1) != 0;
                bits >>= 1;
            }
            // Dot forces DelFlag off, as the note above the test requires.
            if (o.Dot) o.DelFlag = false;
        });
        const std::string once = Convert(sources[i], options);
        ASSERT_EQ(Convert(once, options), once) << "source " << i;
    }
}

TEST(SmartReflow, ReportsItsOwnStepsUpToTheWhole) {
    for (const bool delMarks : {true, false}) {
        std::vector<std::string> texts;
        std::string result;
        ConvertText(
            K("가나다⏎"), Smart([&](auto& o) { o.DelMarks = delMarks; }),
            [&](const std::string& text) { texts.push_back(text); }, result);
        // A one-line text reports 8 steps with DelMarks and 4 without, from 0.00% to 100.00%.
        ASSERT_EQ(texts.size(), delMarks ? 8u : 4u);
        EXPECT_EQ(texts.front(), "약 [0.00%] 변환중... (문단 구조 분석)");
        EXPECT_EQ(texts.back(), "약 [100.00%] 변환중... (결과물 최종 마무리)");
    }
}

TEST(SmartReflow, EdgesOfTheText) {
    // A text without a break is returned as is.
    EXPECT_EQ(Convert("abc", Smart()), "abc");
    EXPECT_EQ(Convert("a{}b", Smart()), "a{}b"); // braces of the text are text
    // Leading and trailing blank lines go, but the final break stays; a missing final break is not
    // added.
    EXPECT_EQ(Convert(K("⏎⏎가나다⏎⏎"), Smart()), K("가나다⏎"));
    EXPECT_EQ(Convert(K("가나다⏎라마바"), Smart()), K("가나다⏎라마바"));
    EXPECT_EQ(Convert(K("⏎  ⏎"), Smart()), K("⏎"));
    std::string result = "previous";
    // Empty input returns false and leaves result untouched.
    EXPECT_FALSE(ConvertText("", Smart(), {}, result));
    EXPECT_EQ(result, "previous");
}

// Random texts of the pieces layouts are made of, invalid CP949 included: the mode moves and
// drops only spaces and line breaks, and converting a copy or in place gives the same text.
TEST(SmartReflow, KeepsEveryOtherByteOfRandomTexts) {
    // Two Hangul pairs, picked two times in three, plus odd pairs, lone lead bytes, a bare CR or
    // LF, spaces, tabs and breaks.
    const std::vector<std::string> pieces = {
        "\xB0\xA1", "\xB3\xAA", "\xC9\x41",     "\x81\x41", "A",        "1",    ".",  " ",  "  ",   "\t", "\r\n",
        "\r\n",     "\r\n\r\n", "\r\n\r\n\r\n", "\xA1\xB0", "\xA1\xB1", "\xB0", "\r", "\n", "\xFF", "*",  "\xB4\xD9."};
    auto withoutSpaces = [](std::string s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
        return s;
    };
    std::mt19937 rng(13);
    for (int round = 0; round < 300; ++round) {
        std::string source;
        const int count = static_cast<int>(rng() % 600);
        for (int i = 0; i < count; ++i) source += rng() % 3 != 0 ? pieces[rng() % 2] : pieces[rng() % pieces.size()];
        // DelFlag and DelMarks stay off because they remove bytes that are not spaces or breaks.
        const ReflowOptions options = Smart([&](auto& o) {
            o.DelFlag = false;
            o.DelMarks = false;
            o.Dot = rng() % 2 == 0;
            o.DblResult = rng() % 2 == 0;
            o.Indent = rng() % 2 == 0;
        });
        std::string copied;
        ConvertText(source, options, {}, copied);
        std::string inPlace = source;
        ConvertTextInPlace(inPlace, options, {});
        // Converting a copy and converting in place must agree byte for byte.
        ASSERT_EQ(copied, inPlace) << round;
        // With Dot on, the inserted two-byte join sequence is removed before comparing.
        const std::string joined = options.Dot ? ReplaceAll(copied, "\xA1\xA4", "") : copied;
        // Only spaces, tabs, CR and LF may move or vanish; every other byte must survive in order.
        ASSERT_EQ(withoutSpaces(joined), withoutSpaces(source)) << round;
    }
}

} // namespace
} // namespace tessaline
