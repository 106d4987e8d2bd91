/*
 * Builds serials for the smart paragraph mode: paragraphs hard-wrapped by character count or by an
 * estimate of proportional width, or written one per line by Joined. SmartCases pairs hand-wrapped
 * sources with the paragraphs and the detail::Layout expected of them. Sources are UTF-8 with ⏎
 * for a break, and the tests pass them through K before converting. Joined produces the expected
 * output.
 */
#pragma once
// Serials in the layouts the smart paragraph mode reads, each with the paragraphs it must give
// back and the layout the analysis must find in it.

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "reflow/LayoutAnalysis.h"

namespace tessaline::test {

// The paragraphs, each on a line of its own, the titles among them set apart by a blank line.
inline std::string Joined(const std::vector<std::string>& paragraphs, const std::string& indent = "") {
    // Only these exact strings count as titles; every other paragraph is body text.
    const std::set<std::string> titles = {"1화", "제3장", "* * *"};
    std::string text;
    bool previousTitle = false;
    for (const std::string& p : paragraphs) {
        const bool title = titles.contains(p);
        // A blank line goes in only where the text passes between titles and body, never before
        // the first paragraph, so titles in a row stay together. {"1화","가","나"} gives "1화⏎⏎가⏎나⏎".
        if (!text.empty() && title != previousTitle) text += "⏎";
        text += indent + p + "⏎";
        previousTitle = title;
    }
    return text;
}

inline const std::vector<std::string> kStation = {
    "1화",
    "그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다. 바람은 생각보다 차가웠고 손끝이 금세 얼어붙었다.",
    "“아직 안 왔어요?”",
    "옆에 선 할머니가 물었다. 나는 고개를 저으며 시계를 보았다. 여섯 시 십 분이었다.",
    "버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 떠났다. 결국 정류장에는 우리 둘만 남았다.",
};

// The second paragraph fills its last line exactly: only the language tells that it ends.
inline const std::vector<std::string> kSnow = {
    "제3장",
    "창밖으로 첫눈이 내리기 시작했다. 그는 말없이 창문을 닫았다.",
    "“올해는 눈이 일찍 오네.”",
    "그녀가 작게 중얼거렸다. 난로 위의 주전자가 조용히 끓고 있었다.",
    "* * *",
    "다음 날 아침 마당은 온통 하얗게 덮여 있었다. 아이들의 발자국이 골목 끝까지 이어져 있었다.",
};

// All kIndentKinds flags false but kind, for the IndentMarks and IndentFirm fields.
inline std::array<bool, detail::kIndentKinds> Only(detail::IndentKind kind) {
    std::array<bool, detail::kIndentKinds> marks{};
    marks[kind] = true;
    return marks;
}

// The paragraphs hard-wrapped at `width` characters.
inline std::string Wrapped(const std::vector<std::string>& paragraphs, std::size_t width) {
    std::string text;
    for (const std::string& p : paragraphs) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < p.size();) {
            const auto lead = static_cast<unsigned char>(p[i]);
            // The character's byte length is read from its UTF-8 lead byte; i always advances by
            // whole characters, so it always lands on a lead byte.
            const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The break is put in before a character once width characters are on the line, so a
            // paragraph of exactly width characters gets no empty line. At width 3, "가나다라" gives
            // "가나다⏎라⏎".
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

// The paragraphs wrapped where a line would pass `ems` em in a proportional font: Hangul and
// other wide characters one em, a space a third, Latin letters and digits about half, other
// marks less.
inline std::string WrappedProportionally(const std::vector<std::string>& paragraphs, int ems) {
    std::string text;
    for (const std::string& p : paragraphs) {
        // Advances are counted in sixths of an em so they stay integers.
        int sixths = 0; // of an em
        for (std::size_t i = 0; i < p.size();) {
            const auto lead = static_cast<unsigned char>(p[i]);
            const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // A multibyte character takes 6 sixths, an ASCII letter or digit 3, and a space or any
            // other ASCII byte 2.
            const int advance = size > 1 ? 6 : lead == ' ' ? 2 : std::isalnum(lead) ? 3 : 2;
            // The break comes before the character that would pass ems * 6. At 14 em, fourteen
            // Hangul fill 84 sixths exactly, and the fifteenth starts a new line.
            if (sixths + advance > ems * 6) {
                text += "⏎";
                sixths = 0;
            }
            text.append(p, i, size);
            sixths += advance;
            i += size;
        }
        text += "⏎";
    }
    return text;
}

struct SmartCase {
    const char* name;
    // Written by hand, with breaks exactly where the layout puts them.
    std::string source; // UTF-8, ⏎ for a line break
    std::vector<std::string> paragraphs;
    // Passed to Joined, so each expected paragraph gets this prefix.
    std::string indent = "";
    detail::Layout layout;
    // Empty means the expected result is Joined(paragraphs, indent).
    std::string expected = ""; // the result where it is not the paragraphs joined
};

// A function-local static, built on first call and shared by reference by every caller.
inline const std::vector<SmartCase>& SmartCases() {
    // Each case names the layout fields it relies on, such as wrap width, measure, blank lines
    // between paragraphs, indent kinds or one sentence per line, with the rest left at their
    // defaults. In the list case, the numbered lines read as a run of titles and get one blank
    // line before them, hence its own expected text.
    static const std::vector<SmartCase> cases = {
        {"16 characters a line, nothing but short last lines; words split by the wrap",
         "1화⏎그날 아침 나는 오래된 역 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 손⏎끝이 금세 "
         "얼어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다. 나⏎는 고개를 저으며 시계를 보았⏎다. 여섯 시 십 "
         "분이었다.⏎버스는 좀처럼 오지 않았고 사⏎람들은 하나둘 자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎",
         kStation,
         "",
         {.Wrapped = true, .Width = 16, .EdgeSpaces = true}},
        {"a notice that was not wrapped among lines of 16 characters",
         "1화⏎그날 아침 나는 오래된 역 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 손⏎끝이 금세 "
         "얼어붙었다.⏎[작가의 말] 오늘도 읽어 주셔서 감사합니다. 다음 화는 금요일에 올라옵니다.⏎“아직 안 왔어요?”⏎옆에 "
         "선 할머니가 물었다. 나⏎는 고개를 저으며 시계를 보았⏎다. 여섯 시 십 분이었다.⏎버스는 좀처럼 오지 않았고 "
         "사⏎람들은 하나둘 자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎",
         {kStation[0], kStation[1], "[작가의 말] 오늘도 읽어 주셔서 감사합니다. 다음 화는 금요일에 올라옵니다.",
          kStation[2], kStation[3], kStation[4]},
         "",
         {.Wrapped = true, .Width = 16, .EdgeSpaces = true}},
        {"16 characters, paragraphs two blank lines apart: paragraphs, not sections",
         "1화⏎⏎⏎그날 아침 나는 오래된 역 앞⏎에서 첫차를 기다리고 있었다.⏎ 바람은 생각보다 차가웠고 손⏎끝이 금세 "
         "얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎⏎⏎옆에 선 할머니가 물었다. 나⏎는 고개를 저으며 시계를 보았⏎다. 여섯 시 십 "
         "분이었다.⏎⏎⏎버스는 좀처럼 오지 않았고 사⏎람들은 하나둘 자리를 떠났다.⏎ 결국 정류장에는 우리 둘만 ⏎남았다.⏎",
         kStation,
         "",
         {.Wrapped = true, .Width = 16, .BlankMarks = true, .ParagraphBlanks = 2, .EdgeSpaces = true}},
        {"24 display columns, a wide character that does not fit goes to the next line",
         "1화⏎그날 아침 나는 오래된 역⏎ 앞에서 첫차를 기다리고 ⏎있었다. 바람은 생각보다 ⏎차가웠고 손끝이 금세 "
         "얼⏎어붙었다.⏎“아직 안 왔어요?”⏎옆에 선 할머니가 물었다.⏎ 나는 고개를 저으며 시계⏎를 보았다. 여섯 시 십 "
         "분⏎이었다.⏎버스는 좀처럼 오지 않았⏎고 사람들은 하나둘 자리⏎를 떠났다. 결국 정류장에⏎는 우리 둘만 "
         "남았다.⏎",
         kStation,
         "",
         {.Wrapped = true, .Measure = detail::kColumns, .Width = 24, .EdgeSpaces = true}},
        {"30 bytes, blank lines between paragraphs",
         "1화⏎⏎그날 아침 나는 오래된 역 앞에⏎서 첫차를 기다리고 있었다. 바⏎람은 생각보다 차가웠고 손끝이 ⏎금세 "
         "얼어붙었다.⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다. 나는 ⏎고개를 저으며 시계를 보았다. ⏎여섯 시 "
         "십 분이었다.⏎⏎버스는 좀처럼 오지 않았고 사람⏎들은 하나둘 자리를 떠났다. 결⏎국 정류장에는 우리 둘만 "
         "남았다⏎.⏎",
         kStation,
         "",
         {.Wrapped = true,
          .Measure = detail::kColumns, // and bytes: no full line holds a character they count apart
          .Width = 30,
          .BlankMarks = true,
          .ParagraphBlanks = 1,
          .EdgeSpaces = true}},
        {"word wrap at 18, blank lines between paragraphs",
         "1화⏎⏎그날 아침 나는 오래된 역 앞에서⏎첫차를 기다리고 있었다. 바람은⏎생각보다 차가웠고 손끝이 "
         "금세⏎얼어붙었다.⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다. 나는⏎고개를 저으며 시계를 보았다.⏎여섯 "
         "시 십 분이었다.⏎⏎버스는 좀처럼 오지 않았고⏎사람들은 하나둘 자리를 떠났다.⏎결국 정류장에는 우리 "
         "둘만⏎남았다.⏎",
         kStation,
         "",
         {.Wrapped = true, .WordWrap = true, .Width = 18, .BlankMarks = true, .ParagraphBlanks = 1}},
        {"a blank line after every line, two between paragraphs",
         "1화⏎⏎⏎그날 아침 나는 오래된 역 앞에서⏎⏎ 첫차를 기다리고 있었다. 바람은⏎⏎ 생각보다 차가웠고 손끝이 금세 "
         "⏎⏎얼어붙었다.⏎⏎⏎“아직 안 왔어요?”⏎⏎⏎옆에 선 할머니가 물었다. 나는 ⏎⏎고개를 저으며 시계를 보았다. "
         "여⏎⏎섯 시 십 분이었다.⏎⏎⏎버스는 좀처럼 오지 않았고 사람들⏎⏎은 하나둘 자리를 떠났다. 결국 "
         "⏎⏎정류장에는 우리 둘만 남았다.⏎",
         kStation,
         "",
         {.Wrapped = true, .Width = 18, .BlankBase = 1, .BlankMarks = true, .ParagraphBlanks = 2, .EdgeSpaces = true}},
        {"indents of two spaces outside the width of 20",
         "  1화⏎  그날 아침 나는 오래된 역 앞에서 첫⏎차를 기다리고 있었다. 바람은 생각보⏎다 차가웠고 손끝이 금세 "
         "얼어붙었다.⏎  “아직 안 왔어요?”⏎  옆에 선 할머니가 물었다. 나는 고개⏎를 저으며 시계를 보았다. 여섯 시 "
         "⏎십 분이었다.⏎  버스는 좀처럼 오지 않았고 사람들은 ⏎하나둘 자리를 떠났다. 결국 정류장에⏎는 우리 둘만 "
         "남았다.⏎",
         kStation,
         "",
         {.Wrapped = true, .Width = 20, .IndentMarks = Only(detail::kSpaces), .EdgeSpaces = true}},
        {"ideographic-space indents at 30 columns; they stay",
         "　1화⏎　그날 아침 나는 오래된 역 앞에⏎서 첫차를 기다리고 있었다. 바⏎람은 생각보다 차가웠고 손끝이 "
         "⏎금세 얼어붙었다.⏎　“아직 안 왔어요?”⏎　옆에 선 할머니가 물었다. 나는 ⏎고개를 저으며 시계를 보았다. "
         "⏎여섯 시 십 분이었다.⏎　버스는 좀처럼 오지 않았고 사람⏎들은 하나둘 자리를 떠났다. 결⏎국 정류장에는 "
         "우리 둘만 남았다⏎.⏎",
         kStation,
         "　",
         {.Wrapped = true,
          .Measure = detail::kColumns,
          .Width = 30,
          .IndentMarks = Only(detail::kIdeographic),
          .IndentFirm = Only(detail::kIdeographic),
          .EdgeSpaces = true}},
        {"one sentence a line, blank lines between paragraphs",
         "1화⏎⏎그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다.⏎바람은 생각보다 차가웠고 손끝이 금세 "
         "얼어붙었다.⏎⏎“아직 안 왔어요?”⏎⏎옆에 선 할머니가 물었다.⏎나는 고개를 저으며 시계를 보았다.⏎여섯 시 십 "
         "분이었다.⏎⏎버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 떠났다.⏎결국 정류장에는 우리 둘만 "
         "남았다.⏎",
         kStation,
         "",
         {.BlankMarks = true, .ParagraphBlanks = 1, .SentenceLines = true}},
        {"one sentence a line, ideographic indents",
         "　1화⏎　그날 아침 나는 오래된 역 앞에서 첫차를 기다리고 있었다.⏎바람은 생각보다 차가웠고 손끝이 금세 "
         "얼어붙었다.⏎　“아직 안 왔어요?”⏎　옆에 선 할머니가 물었다.⏎나는 고개를 저으며 시계를 보았다.⏎여섯 시 "
         "십 분이었다.⏎　버스는 좀처럼 오지 않았고 사람들은 하나둘 자리를 떠났다.⏎결국 정류장에는 우리 둘만 "
         "남았다.⏎",
         kStation,
         "　",
         {.IndentMarks = Only(detail::kIdeographic), .IndentFirm = Only(detail::kIdeographic), .SentenceLines = true}},
        {"17 characters, a paragraph that fills its last line, dialogue, a chapter title and a line of symbols",
         "제3장⏎창밖으로 첫눈이 내리기 시작했다⏎. 그는 말없이 창문을 닫았다.⏎“올해는 눈이 일찍 오네.”⏎그녀가 "
         "작게 중얼거렸다. 난로 ⏎위의 주전자가 조용히 끓고 있었⏎다.⏎* * *⏎다음 날 아침 마당은 온통 하얗⏎게 덮여 "
         "있었다. 아이들의 발자⏎국이 골목 끝까지 이어져 있었다⏎.⏎",
         kSnow,
         "",
         {.Wrapped = true, .Width = 17, .EdgeSpaces = true}},
        {"one paragraph a line stays as it is", Joined(kStation), kStation, "", {}},
        {"a list stays as it is",
         "장보기 목록⏎- 사과 세 개⏎- 우유 한 통⏎- 두부⏎1. 은행 들르기⏎2. 우체국에서 소포 찾기⏎3. 세탁소⏎",
         {"장보기 목록", "- 사과 세 개", "- 우유 한 통", "- 두부", "1. 은행 들르기", "2. 우체국에서 소포 찾기",
          "3. 세탁소"},
         "",
         {},
         // Numbered lines read as titles in a row: they stand apart together.
         "장보기 목록⏎- 사과 세 개⏎- 우유 한 통⏎- 두부⏎⏎1. 은행 들르기⏎2. 우체국에서 소포 찾기⏎3. 세탁소⏎"},
    };
    return cases;
}

} // namespace tessaline::test
