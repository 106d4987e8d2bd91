#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"
#include "reflow/Text.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::K;

ReflowOptions Smart(const std::function<void(ReflowOptions&)>& change = {}) {
    ReflowOptions options;
    options.SmartReflow = true;
    if (change) change(options);
    return options;
}

std::string Convert(const std::string& source, const ReflowOptions& options) {
    std::string result;
    ConvertText(source, options, {}, result);
    return result;
}

// The paragraphs, each on a line of its own.
std::string Joined(const std::vector<std::string>& paragraphs, const std::string& indent = "") {
    std::string text;
    for (const std::string& p : paragraphs) text += indent + p + "⏎";
    return text;
}

const std::vector<std::string> kStation = {
    "1화",
    "그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 손끝이 금세 얼어붙었다.",
    "“아직 안 왔어요?”",
    "옆에 선 할머니가 물었다. 나는 고개를 저으며 시계를 보았다. 여섯 시 십 분이었다.",
    "버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 떠났다. 결국 정류장에는 우리 둘만 남았다.",
};

// The second paragraph fills its last line exactly: only the language tells that it ends.
const std::vector<std::string> kSnow = {
    "제3장",
    "창밖으로 첫눈이 내리기 시작했다. 그는 말없이 창문을 닫았다.",
    "“올해는 눈이 일찍 오네.”",
    "그녀가 작게 중얼거렸다. 난로 위의 주전자가 조용히 끓고 있었다.",
    "* * *",
    "다음 날 아침 마당은 온통 하얗게 덮여 있었다. 아이들의 발자국이 골목 끝까지 이어져 있었다.",
};

struct SmartCase {
    const char* name;
    std::string source; // UTF-8, ⏎ for a line break
    std::vector<std::string> paragraphs;
    std::string indent = "";
};

TEST(SmartReflow, RecoversTheParagraphsOfEveryLayout) {
    const SmartCase cases[] = {
        {"16 characters a line, nothing but short last lines; words split by the wrap",
         "1화⏎그날 아침 나는 오래된 역 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 손⏎끝이 금세 "
         "얼어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나⏎는 고개를 저으며 시계를 보았⏎다. 여섯 시 십 "
         "분이었다.⏎버스는 좀처럼 오지 않았고 사⏎람들은 하나둘 자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎",
         kStation},
        {"a notice that was not wrapped among lines of 16 characters",
         "1화⏎그날 아침 나는 오래된 역 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 손⏎끝이 금세 "
         "얼어붙었다.⏎[작가의 말] 오늘도 읽어 주셔서 감사합니다. 다음 화는 금요일에 올라옵니다.⏎“아직 안 왔어요?”⏎옆에 "
         "선 할머니가 물었다. 나⏎는 고개를 저으며 시계를 보았⏎다. 여섯 시 십 분이었다.⏎버스는 좀처럼 오지 않았고 "
         "사⏎람들은 하나둘 자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎",
         {kStation[0], kStation[1], "[작가의 말] 오늘도 읽어 주셔서 감사합니다. 다음 화는 금요일에 올라옵니다.",
          kStation[2], kStation[3], kStation[4]}},
        {"24 display columns, a wide character that does not fit goes to the next line",
         "1화⏎그날 아침 나는 오래된 역⏎ 앞에서 첫차를 기다리고 ⏎있었다. 바람은 생각보다 ⏎차가웠고 손끝이 금세 "
         "얼⏎어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다.⏎ 나는 고개를 저으며 시계⏎를 보았다. 여섯 시 십 "
         "분⏎이었다.⏎버스는 좀처럼 오지 않았⏎고 사람들은 하나둘 자리⏎를 떠났다. 결국 정류장에⏎는 우리 둘만 "
         "남았다.⏎",
         kStation},
        {"30 bytes, blank lines between paragraphs",
         "1화⏎⏎그날 아침 나는 오래된 역 앞에⏎서 첫차를 기다리고 있었다. 바⏎람은 생각보다 차가웠고 손끝이 ⏎금세 "
         "얼어붙었다.⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다. 나는 ⏎고개를 저으며 시계를 보았다. ⏎여섯 시 "
         "십 분이었다.⏎⏎버스는 좀처럼 오지 않았고 사람⏎들은 하나둘 자리를 떠났다. 결⏎국 정류장에는 우리 둘만 "
         "남았다⏎.⏎",
         kStation},
        {"word wrap at 18, blank lines between paragraphs",
         "1화⏎⏎그날 아침 나는 오래된 역 앞에서⏎첫차를 기다리고 있었다. 바람은⏎생각보다 차가웠고 손끝이 "
         "금세⏎얼어붙었다.⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다. 나는⏎고개를 저으며 시계를 보았다.⏎여섯 "
         "시 십 분이었다.⏎⏎버스는 좀처럼 오지 않았고⏎사람들은 하나둘 자리를 떠났다.⏎결국 정류장에는 우리 "
         "둘만⏎남았다.⏎",
         kStation},
        {"a blank line after every line, two between paragraphs",
         "1화⏎⏎⏎그날 아침 나는 오래된 역 앞에서⏎⏎ 첫차를 기다리고 있었다. 바람은⏎⏎ 생각보다 차가웠고 손끝이 금세 "
         "⏎⏎얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎⏎⏎옆에 선 할머니가 물었다. 나는 ⏎⏎고개를 저으며 시계를 보았다. "
         "여⏎⏎섯 시 십 분이었다.⏎⏎⏎버스는 좀처럼 오지 않았고 사람들⏎⏎은 하나둘 자리를 떠났다. 결국 "
         "⏎⏎정류장에는 우리 둘만 남았다.⏎",
         kStation},
        {"indents of two spaces outside the width of 20",
         "  1화⏎  그날 아침 나는 오래된 역 앞에서 첫⏎차를 기다리고 있었다. 바람은 생각보⏎다 차가웠고 손끝이 금세 "
         "얼어붙었다.⏎  “아직 안 왔어요?”⏎  옆에 선 할머니가 물었다. 나는 고개⏎를 저으며 시계를 보았다. 여섯 시 "
         "⏎십 분이었다.⏎  버스는 좀처럼 오지 않았고 사람들은 ⏎하나둘 자리를 떠났다. 결국 정류장에⏎는 우리 둘만 "
         "남았다.⏎",
         kStation},
        {"ideographic-space indents at 30 columns; they stay",
         "　1화⏎　그날 아침 나는 오래된 역 앞에⏎서 첫차를 기다리고 있었다. 바⏎람은 생각보다 차가웠고 손끝이 "
         "⏎금세 얼어붙었다.⏎　“아직 안 왔어요?”⏎　옆에 선 할머니가 물었다. 나는 ⏎고개를 저으며 시계를 보았다. "
         "⏎여섯 시 십 분이었다.⏎　버스는 좀처럼 오지 않았고 사람⏎들은 하나둘 자리를 떠났다. 결⏎국 정류장에는 "
         "우리 둘만 남았다⏎.⏎",
         kStation, "　"},
        {"one sentence a line, blank lines between paragraphs",
         "1화⏎⏎그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다.⏎바람은 생각보다 차가웠고 손끝이 금세 "
         "얼어붙었다.⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다.⏎나는 고개를 저으며 시계를 보았다.⏎여섯 시 십 "
         "분이었다.⏎⏎버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 떠났다.⏎결국 정류장에는 우리 둘만 "
         "남았다.⏎",
         kStation},
        {"one sentence a line, ideographic indents",
         "　1화⏎　그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다.⏎바람은 생각보다 차가웠고 손끝이 금세 "
         "얼어붙었다.⏎　“아직 안 왔어요?”⏎　옆에 선 할머니가 물었다.⏎나는 고개를 저으며 시계를 보았다.⏎여섯 시 "
         "십 분이었다.⏎　버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 떠났다.⏎결국 정류장에는 우리 둘만 "
         "남았다.⏎",
         kStation, "　"},
        {"17 characters, a paragraph that fills its last line, dialogue, a chapter title and a line of symbols",
         "제3장⏎창밖으로 첫눈이 내리기 시작했다⏎. 그는 말없이 창문을 닫았다.⏎“올해는 눈이 일찍 오네.”⏎그녀가 "
         "작게 중얼거렸다. 난로 ⏎위의 주전자가 조용히 끓고 있었⏎다.⏎* * *⏎다음 날 아침 마당은 온통 하얗⏎게 덮여 "
         "있었다. 아이들의 발자⏎국이 골목 끝까지 이어져 있었다⏎.⏎",
         kSnow},
        {"one paragraph a line stays as it is", Joined(kStation), kStation},
        {"a list stays as it is",
         "장보기 목록⏎- 사과 세 개⏎- 우유 한 통⏎- 두부⏎1. 은행 들르기⏎2. 우체국에서 소포 찾기⏎3. 세탁소⏎",
         {"장보기 목록", "- 사과 세 개", "- 우유 한 통", "- 두부", "1. 은행 들르기", "2. 우체국에서 소포 찾기",
          "3. 세탁소"}},
    };
    for (const SmartCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(K(c.source), Smart()), K(Joined(c.paragraphs, c.indent)));
    }
}

// The paragraphs hard-wrapped at `width` characters.
std::string Wrapped(const std::vector<std::string>& paragraphs, std::size_t width) {
    std::string text;
    for (const std::string& p : paragraphs) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < p.size();) {
            const auto lead = static_cast<unsigned char>(p[i]);
            const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (count == width) {
                text += "⏎";
                count = 0;
            }
            text.append(p, i, size);
            ++count;
            i += size;
        }
        text += "⏎";
    }
    return text;
}

TEST(SmartReflow, EpisodesWrappedAtTwoWidthsInOneFile) {
    std::vector<std::string> narrow, wide;
    for (int i = 0; i < 3; ++i) {
        narrow.insert(narrow.end(), kStation.begin(), kStation.end());
        wide.insert(wide.end(), kSnow.begin(), kSnow.end());
    }
    std::vector<std::string> all = narrow;
    all.insert(all.end(), wide.begin(), wide.end());
    EXPECT_EQ(Convert(K(Wrapped(narrow, 16) + Wrapped(wide, 26)), Smart()), K(Joined(all)));
}

TEST(SmartReflow, TakesACharacterTheCodePageLacksForOneWideCharacter) {
    // Pairs at code points the code page leaves unassigned, as files in UTF-8 bring them;
    // their second bytes are ASCII letters, and one stands at the end of a wrapped line.
    const std::string odd1 = "\xC9\x41", odd2 = "\xFE\x5A";
    const std::string source =
        K("1화⏎그날 아침 나는 오래된 ") + odd1 + K(" 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 ") +
        odd2 +
        K("⏎끝이 금세 얼어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나⏎는 고개를 "
          "저으며 시계를 보았⏎다. 여섯 시 십 분이었다.⏎버스는 좀처럼 오지 않았고 사⏎람들은 하나둘 "
          "자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎");
    const std::string expected =
        K("1화⏎그날 아침 나는 오래된 ") + odd1 + K(" 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 ") + odd2 +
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
    const std::string source =
        K(first + "⏎" + second + "⏎" + third + "⏎" + fourth + "⏎") + odd + K("⏎버스는 끝내 오지 않았다.⏎");
    EXPECT_EQ(Convert(source, Smart()), K(first + second + third + fourth) + odd + K("⏎버스는 끝내 오지 않았다.⏎"));
}

TEST(SmartReflow, TheOtherSwitchesKeepTheirMeaning) {
    const std::string wrapped =
        K("1화⏎⏎그날 아침 나는 오래된 역 앞에⏎서 첫차를 기다리고 있었다. 바⏎람은 생각보다 차가웠고 손끝이 ⏎"
          "금세 얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다. 나는 ⏎고개를 저으며 시계를 "
          "보았다. ⏎여섯 시 십 분이었다!!!!⏎");
    const std::string joined =
        "그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 손끝이 금세 얼어붙었다.";
    const std::string last = "옆에 선 할머니가 물었다. 나는 고개를 저으며 시계를 보았다. 여섯 시 십 분이었다";
    struct {
        const char* name;
        ReflowOptions options;
        std::string expected;
    } const cases[] = {
        {"defaults: two blank lines stay a section break", Smart(),
         K("1화⏎" + joined + "⏎⏎⏎“아직 안 왔어요?”⏎" + last + "!⏎")},
        {"no protected runs", Smart([](auto& o) { o.Prsv3 = false; }),
         K("1화⏎" + joined + "⏎“아직 안 왔어요?”⏎" + last + "!⏎")},
        {"doubled result", Smart([](auto& o) { o.DblResult = true; }),
         K("1화⏎⏎" + joined + "⏎⏎⏎⏎⏎⏎“아직 안 왔어요?”⏎⏎" + last + "!⏎⏎")},
        {"punctuation kept", Smart([](auto& o) { o.DelMarks = false; }),
         K("1화⏎" + joined + "⏎⏎⏎“아직 안 왔어요?”⏎" + last + "!!!!⏎")},
        {"joins between words marked with a middle dot, joins inside words not", Smart([](auto& o) { o.Dot = true; }),
         K("1화⏎그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 손끝이·금세 "
           "얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나는·고개를 저으며 시계를 보았다.·여섯 시 십 "
           "분이었다!⏎")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(wrapped, c.options), c.expected);
    }
}

TEST(SmartReflow, SpacesAndMiddleDotsAsTheSwitchesSay) {
    const std::string source = K("  가나·다  라⏎마바사⏎");
    EXPECT_EQ(Convert(source, Smart()), K("가나 다 라⏎마바사⏎"));
    EXPECT_EQ(Convert(source, Smart([](auto& o) {
                          o.DelFlag = false;
                          o.DoubleSpace = false;
                          o.Indent = false;
                      })),
              K("  가나·다  라⏎마바사⏎"));
}

TEST(SmartReflow, ReportsItsOwnStepsUpToTheWhole) {
    for (const bool delMarks : {true, false}) {
        std::vector<std::string> texts;
        std::string result;
        ConvertText(
            K("가나다⏎"), Smart([&](auto& o) { o.DelMarks = delMarks; }),
            [&](const std::string& text) { texts.push_back(text); }, result);
        ASSERT_EQ(texts.size(), delMarks ? 8u : 4u);
        EXPECT_EQ(texts.front(), "약 [0.00%] 변환중... (문단 구조 분석)");
        EXPECT_EQ(texts.back(), "약 [100.00%] 변환중... (결과물 최종 마무리)");
    }
}

TEST(SmartReflow, EdgesOfTheText) {
    EXPECT_EQ(Convert("abc", Smart()), "abc");
    EXPECT_EQ(Convert("a{}b", Smart()), "a{}b"); // braces of the text are text
    EXPECT_EQ(Convert(K("⏎⏎가나다⏎⏎"), Smart()), K("가나다⏎"));
    EXPECT_EQ(Convert(K("가나다⏎라마바"), Smart()), K("가나다⏎라마바"));
    EXPECT_EQ(Convert(K("⏎  ⏎"), Smart()), K("⏎"));
    std::string result = "previous";
    EXPECT_FALSE(ConvertText("", Smart(), {}, result));
    EXPECT_EQ(result, "previous");
}

// Random texts of the pieces layouts are made of, invalid CP949 included: the mode moves and
// drops only spaces and line breaks, and converting a copy or in place gives the same text.
TEST(SmartReflow, KeepsEveryOtherByteOfRandomTexts) {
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
        ASSERT_EQ(copied, inPlace) << round;
        const std::string joined = options.Dot ? ReplaceAll(copied, "\xA1\xA4", "") : copied;
        ASSERT_EQ(withoutSpaces(joined), withoutSpaces(source)) << round;
    }
}

} // namespace
} // namespace tessaline
