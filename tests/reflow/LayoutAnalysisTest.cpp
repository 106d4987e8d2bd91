/*
 * Checks AnalyseLayout on the smart-mode table and on texts built from wrapped episodes, and
 * checks that ReadLineBounds finds the same line limits as ReadLine. The operator== and PrintTo
 * placed in detail let gtest compare and print a Layout through argument-dependent lookup. Random
 * inputs use fixed seeds.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "SmartLayouts.h"
#include "reflow/LayoutAnalysis.h"
#include "reflow/LineShape.h"
#include "support/Korean.h"

namespace tessaline::detail {

// Compares every field listed here; Advance is not among them and is checked separately, within a
// tolerance, in the proportional-font test.
bool operator==(const Layout& a, const Layout& b) {
    return a.Wrapped == b.Wrapped && a.Measure == b.Measure && a.WordWrap == b.WordWrap && a.Width == b.Width &&
           a.AllWidths == b.AllWidths && a.BlankBase == b.BlankBase &&
           a.BlankMarks == b.BlankMarks && a.ParagraphBlanks == b.ParagraphBlanks && a.IndentMarks == b.IndentMarks &&
           a.IndentFirm == b.IndentFirm && a.EdgeSpaces == b.EdgeSpaces && a.SoftEndings == b.SoftEndings &&
           a.SentenceLines == b.SentenceLines;
}

// gtest calls this to print a Layout in failure messages. kMeasures is indexed by Measure and
// kIndents by indent kind, so both arrays must follow the order of those values.
void PrintTo(const Layout& l, std::ostream* os) {
    static const char* const kMeasures[] = {"chars", "columns", "bytes", "sixteenths of an em"};
    static const char* const kIndents[] = {"none", "one space", "spaces", "ideographic", "tab"};
    *os << (l.Wrapped ? (l.WordWrap ? "word-wrapped at " : "hard-wrapped at ") : "unwrapped");
    // The width and its unit are printed only for wrapped text.
    if (l.Wrapped) *os << l.Width << " " << kMeasures[l.Measure];
    if (!l.AllWidths.empty()) {
        *os << ", at widths";
        for (std::uint32_t w : l.AllWidths) *os << " " << w;
    }
    *os << ", blank base " << l.BlankBase;
    if (l.BlankMarks) *os << ", blank lines mark (" << l.ParagraphBlanks << " most often)";
    // Only indent kinds that mark paragraphs are printed, each tagged "firmly" when IndentFirm is
    // set.
    for (int k = 0; k < kIndentKinds; ++k)
        if (l.IndentMarks[k]) *os << ", " << kIndents[k] << " indent marks" << (l.IndentFirm[k] ? " firmly" : "");
    if (l.EdgeSpaces) *os << ", edge spaces";
    if (l.SoftEndings) *os << ", soft endings";
    if (l.SentenceLines) *os << ", a sentence a line";
}

} // namespace tessaline::detail

namespace tessaline {
namespace {

TEST(LayoutAnalysis, FindsTheLayoutOfEverySmartModeCase) {
    for (const test::SmartCase& c : test::SmartCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::AnalyseLayout(test::K(c.source)), c.layout);
    }
}

// Three copies of each episode give both widths enough lines. Either order must give Width 26 with
// both widths listed, so the order of episodes does not change the result.
TEST(LayoutAnalysis, EpisodesAtTwoWidths) {
    std::vector<std::string> narrow, wide;
    for (int i = 0; i < 3; ++i) {
        narrow.insert(narrow.end(), test::kStation.begin(), test::kStation.end());
        wide.insert(wide.end(), test::kSnow.begin(), test::kSnow.end());
    }
    const detail::Layout twoWidths{.Wrapped = true, .Width = 26, .AllWidths = {16, 26}, .EdgeSpaces = true};
    EXPECT_EQ(detail::AnalyseLayout(test::K(test::Wrapped(narrow, 16) + test::Wrapped(wide, 26))), twoWidths);
    EXPECT_EQ(detail::AnalyseLayout(test::K(test::Wrapped(wide, 26) + test::Wrapped(narrow, 16))), twoWidths);
}

// Wrapped where a line reaches 14 em in a proportional font, the lines hold more characters
// the more spaces they hold; the font's advances come from the text.
TEST(LayoutAnalysis, AProportionalFontsWrap) {
    std::vector<std::string> paragraphs;
    for (int i = 0; i < 3; ++i) {
        paragraphs.insert(paragraphs.end(), test::kStation.begin(), test::kStation.end());
        paragraphs.insert(paragraphs.end(), test::kSnow.begin(), test::kSnow.end());
    }
    const detail::Layout layout = detail::AnalyseLayout(test::K(test::WrappedProportionally(paragraphs, 14)));
    EXPECT_TRUE(layout.Wrapped);
    EXPECT_EQ(layout.Measure, detail::kVisual);
    // The width is in kEm units (14 em), allowed to be off by the slack defined for the visual
    // measure.
    EXPECT_NEAR(layout.Width, 14 * detail::kEm, detail::SlackOf(detail::kVisual));
    // The space advance must come out near a third of an em, within one unit.
    EXPECT_NEAR(layout.Advance[detail::kSpace], detail::kEm / 3.0, 1.0);
}

// Of a long text the analysis reads a sample; it finds what it finds in the whole of a short one.
TEST(LayoutAnalysis, ALongTextFromItsSample) {
    const std::string block = test::K(test::Wrapped(test::kStation, 16) + "⏎" + test::Wrapped(test::kSnow, 16));
    std::string text;
    while (text.size() < 6'000'000) text += block;
    EXPECT_EQ(detail::AnalyseLayout(text), detail::AnalyseLayout(block + block + block));
    const detail::Layout layout{.Wrapped = true, .Width = 16, .EdgeSpaces = true};
    EXPECT_EQ(detail::AnalyseLayout(text), layout);
}

// Walks that look only at what the lines say read the lines where the measuring walks read them,
// whatever the bytes: indents of every kind, spaces after, a lead byte before a line break.
TEST(LineBounds, AreWhereReadLineSeesTheLine) {
    // CR LF appears twice to make breaks common; lone CR, lone LF, a lone lead byte and 0x80 test
    // odd bytes next to breaks.
    const std::string pieces[] = {"\r\n", "\r\n", " ", "\t", "\xA1\xA1", "a", "\xB0\xA1", "\xA1\xA4", "\xB0", "\r",
                                  "\n", "\x80"};
    std::mt19937 rng(32);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = static_cast<int>(rng() % 40); i > 0; --i) text += pieces[rng() % std::size(pieces)];
        for (std::size_t at = 0; at < text.size();) {
            const detail::LineShape shape = detail::ReadLine(text, at);
            const detail::LineBounds bounds = detail::ReadLineBounds(text, at);
            ASSERT_EQ(bounds.ContentBegin, shape.ContentBegin) << "round " << round << " at " << at;
            ASSERT_EQ(bounds.ContentEnd, shape.ContentEnd) << "round " << round << " at " << at;
            ASSERT_EQ(bounds.End, shape.End) << "round " << round << " at " << at;
            ASSERT_EQ(bounds.HasBreak, shape.HasBreak) << "round " << round << " at " << at;
            // When the line has a break, the next line starts after the two bytes of CR LF;
            // otherwise it starts at End.
            at = shape.HasBreak ? shape.End + 2 : shape.End;
        }
    }
}

} // namespace
} // namespace tessaline
