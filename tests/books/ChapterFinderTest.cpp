/*
 * Checks chapter finding on small books assembled from lines. Book turns each line into a
 * paragraph, and Found runs FindChapters and reports each heading as its level plus the text
 * between Begin and End, read back with cp949::ToUtf8. The parameterised cases cover title shapes,
 * parts or volumes above episodes, and prose, quotations or scene breaks that must not count as
 * titles. Separate tests check IsSceneBreak, SentenceEndOf, how a heading's span is trimmed, and
 * that the one-core and two-core paths agree. ForceSecondCoreForTests sets state shared by later
 * FindChapters calls, so each test that sets it resets it with std::nullopt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/ChapterFinder.h"
#include "books/TitleShape.h"
#include "system/Beside.h"
#include "textfile/Cp949.h"
#include "support/Korean.h"

namespace tessaline::books {
namespace {

using test::K;

// A small book from lines: each line a paragraph, blank lines between, as the smart mode gives.
std::string Book(const std::vector<std::string>& lines) {
    // Each line goes through K and gets "\r\n\r\n" after it, so a blank line follows every
    // paragraph; {"1화", P} becomes K("1화") + "\r\n\r\n" + K(P) + "\r\n\r\n".
    std::string text;
    for (const std::string& line : lines) text += K(line) + "\r\n\r\n";
    return text;
}

// A plain statement ending in a full stop, and a line that opens with a quotation mark: body text
// that no case should take for a title.
const std::string kProse = "그는 문을 열고 나갔다. 바람이 차가웠다.";
const std::string kDialogue = "“어디 가?” 그녀가 물었다.";

// "level:title" for every heading found.
std::vector<std::string> Found(const std::string& text) {
    std::vector<std::string> out;
    // Begin and End are byte offsets into the converted text, so the slice is cut before
    // cp949::ToUtf8. The level prefix makes a wrong nesting fail the comparison as surely as a
    // wrong title.
    for (const Heading& h : FindChapters(text))
        out.push_back(std::to_string(h.Level) + ":" + cp949::ToUtf8(text.substr(h.Begin, h.End - h.Begin)));
    return out;
}

// One book per case: Name also names the test instance, and an empty Want means no heading may be
// found.
struct BookCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Want;
};

// The fixture adds nothing of its own and only gives the test access to GetParam.
class ChapterFinderBooks : public ::testing::TestWithParam<BookCase> {};

TEST_P(ChapterFinderBooks, FindsTheTitlesTheBookUses) {
    EXPECT_EQ(Found(Book(GetParam().Lines)), GetParam().Want);
}

// Short aliases so the rows of the case table stay readable.
const std::string P = kProse, D = kDialogue;

// The last argument names each instance after its BookCase's Name, so every Name must be unique
// and made only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Books, ChapterFinderBooks,
    ::testing::Values(
        BookCase{"Episodes", {"1화", P, D, "2화", P, "3화", P}, {"1:1화", "1:2화", "1:3화"}},
        BookCase{"EpisodesWithJe", {"제 1 화", P, "제 2 화", P}, {"1:제 1 화", "1:제 2 화"}},
        BookCase{"ZeroPadded", {"001화", P, "002화", P, "003화", P}, {"1:001화", "1:002화", "1:003화"}},
        BookCase{"Subtitles",
                 {"1화 - 시작", P, "2화. 첫 만남", P, "3화: 비밀의 방", P, "4화 그날 밤", P},
                 {"1:1화 - 시작", "1:2화. 첫 만남", "1:3화: 비밀의 방", "1:4화 그날 밤"}},
        BookCase{"Brackets",
                 {"[1화]", P, "【2화】", P, "〈3화〉 약속", P, "《4화》", P, "[제5화] 부제", P, "『6화』", P, "<7화>", P},
                 {"1:[1화]", "1:【2화】", "1:〈3화〉 약속", "1:《4화》", "1:[제5화] 부제", "1:『6화』", "1:<7화>"}},
        BookCase{"Decorated", {"- 1화 -", P, "=== 2화 ===", P, "*** 3화 ***", P},
                 {"1:- 1화 -", "1:=== 2화 ===", "1:*** 3화 ***"}},
        BookCase{"Chapters", {"제1장 시작", P, "제2장 끝", P}, {"1:제1장 시작", "1:제2장 끝"}},
        BookCase{"Latin",
                 {"Chapter 1", P, "CHAPTER 2. 부제", P, "Chapter 3", P},
                 {"1:Chapter 1", "1:CHAPTER 2. 부제", "1:Chapter 3"}},
        BookCase{"LatinEpisodes", {"EP.1", P, "Ep.2", P, "EP 03", P, "Episode 4", P},
                 {"1:EP.1", "1:Ep.2", "1:EP 03", "1:Episode 4"}},
        BookCase{"Hashes", {"#1", P, "#2. 부제", P, "#3", P}, {"1:#1", "1:#2. 부제", "1:#3"}},
        BookCase{"SeriesGoesOn", {"151화", P, "152화", P, "153화", P}, {"1:151화", "1:152화", "1:153화"}},
        BookCase{"PartsAboveEpisodes",
                 {"제1부 시작", "1화", P, "2화", P, "제2부", "3화", P, "4화", P},
                 {"1:제1부 시작", "2:1화", "2:2화", "1:제2부", "2:3화", "2:4화"}},
        BookCase{"VolumesAboveEpisodesNumberedAfresh",
                 {"1권", "1화", P, "2화", P, "2권", "1화", P, "2화", P},
                 {"1:1권", "2:1화", "2:2화", "1:2권", "2:1화", "2:2화"}},
        BookCase{"Named",
                 {"프롤로그", P, "1화", P, "2화", P, "에필로그", P, "외전 1", P, "작가의 말", P},
                 {"1:프롤로그", "1:1화", "1:2화", "1:에필로그", "1:외전 1", "1:작가의 말"}},
        BookCase{"ProseThatOpensLikeATitle",
                 {"1화", "3화까지 읽고 잠이 들었다.", "“제2장은 어디 있어?”", "2화", "#4 자리에 앉은 사람은 그였다.",
                  "2장의 사진이 책상 위에 놓여 있었다.", "에필로그처럼 짧은 인사가 오갔다.",
                  "[1화] 이후의 이야기는 아무도 몰랐다.", "3화", P},
                 {"1:1화", "1:2화", "1:3화"}},
        BookCase{"SceneBreaksAreNoEntries", {"1화", P, "* * *", P, "***", P, "◆◇◆", P, "2화", P}, {"1:1화", "1:2화"}},
        BookCase{"AStrayNumberBreaksNoSeries", {"1화", P, "2화", P, "17화", P, "3화", P, "4화", P},
                 {"1:1화", "1:2화", "1:3화", "1:4화"}},
        // A quoted text's own chapter titles stand inside the book's episodes.
        BookCase{"HigherTitlesInsideProseAreNoParts",
                 {"1화", P, "제1장 총강", P, "2화", P, "제2장 국회", P, "3화", P, "제3장 정부", P, "4화", P},
                 {"1:1화", "1:2화", "1:3화", "1:4화"}},
        BookCase{"OneUnitDressedOtherwiseBesideTheBooksOwn",
                 {"1장", P, "제1장 총강", P, "2장", P, "제2장 국회", P, "3장", P, "4장", P},
                 {"1:1장", "1:2장", "1:3장", "1:4장"}},
        BookCase{"TwoSeriesOfOneRungAlternating",
                 {"Chapter 1", P, "제1장 총강", P, "Chapter 2", P, "제2장 국회", P, "Chapter 3", P},
                 {"1:Chapter 1", "1:Chapter 2", "1:Chapter 3"}},
        BookCase{"StyleChangedHalfWay", {"1화", P, "2화", P, "3화", P, "[4화]", P, "[5화]", P},
                 {"1:1화", "1:2화", "1:3화", "1:[4화]", "1:[5화]"}},
        BookCase{"PartWithASubtitleLineOpensItsEpisodes",
                 {"제1부", "어둠의 시작", "1화", P, "2화", P, "제2부", "빛", "3화", P},
                 {"1:제1부", "2:1화", "2:2화", "1:제2부", "2:3화"}},
        BookCase{"ALoneVolumeAboveItsEpisodes",
                 {"1권", "1화", P, "2화", P, "3화", P, "4화", P},
                 {"1:1권", "2:1화", "2:2화", "2:3화", "2:4화"}},
        BookCase{"PartsChaptersAndEpisodes",
                 {"제1부", "제1장", "1화", P, "2화", P, "제2장", "3화", P, "4화", P, "제2부", "제3장", "5화", P, "6화", P},
                 {"1:제1부", "2:제1장", "3:1화", "3:2화", "2:제2장", "3:3화", "3:4화", "1:제2부", "2:제3장", "3:5화",
                  "3:6화"}},
        BookCase{"ProseOpeningWithANamedTitle",
                 {"1화", P, "후기 같은 건 한 번도 써 본 적이 없는 사람이었다", P, "2화", P,
                  "후기를 남기려다 그만두었다.", "에필로그 따위는 필요 없다고 그는 말했다.", "3화", P},
                 {"1:1화", "1:2화", "1:3화"}},
        // The same title again and again is no series: one chapter, not one for every line.
        BookCase{"ATitleRepeatedIsNoSeries", {"1화", "1화", "1화", "1화", "1화", "1화"}, {"1:1화"}},
        BookCase{"NumberingStartsAgainUnderAPart",
                 {"제1부", "1화", P, "2화", P, "3화", P, "제2부", "1화", P, "2화", P},
                 {"1:제1부", "2:1화", "2:2화", "2:3화", "1:제2부", "2:1화", "2:2화"}},
        BookCase{"NoTitles", {P, D, P}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Scene-break lines are given as UTF-32 literals rather than as CP949 bytes built through K.
struct SceneCase {
    const char32_t* Line;
    bool Break;
};

TEST(SceneBreaks, AreLinesOfSymbolsOnly) {
    // Symbols with spaces around them still count as a break. An ellipsis, alone or in quotes, is
    // not one, and neither is a title or an empty line.
    const SceneCase cases[] = {{U"* * *", true}, {U"***", true},      {U"◆◇◆", true},   {U"  -----  ", true},
                               {U"……", false},   {U"“……”", false},   {U"1화", false},   {U"", false}};
    for (const SceneCase& c : cases) EXPECT_EQ(IsSceneBreak(c.Line), c.Break);
}

// One rule reads how a line ends: a title's subtitle may be no statement, a part's subtitle no
// sentence at all.
TEST(SentenceEnds, AStatementEndsInAHangulSyllableAndAFullStop) {
    // Statement needs a Hangul syllable before a full stop, either "." or "。", even inside a
    // closing quote with trailing spaces. A question mark, an exclamation mark, an ellipsis, a
    // closing bracket or Latin text before the stop gives Other. A line with no closing
    // punctuation, or an empty one, gives None.
    const struct {
        const char32_t* line;
        SentenceEnd end;
    } cases[] = {
        {U"그는 떠났다.", SentenceEnd::Statement}, {U"“그는 떠났다.”  ", SentenceEnd::Statement},
        {U"그는 떠났다。", SentenceEnd::Statement}, {U"누구인가?", SentenceEnd::Other},
        {U"“어디 가!”", SentenceEnd::Other},       {U"그리고\u2026", SentenceEnd::Other},
        {U"「끝」", SentenceEnd::Other},           {U"Chapter 1.", SentenceEnd::Other},
        {U"어둠의 시작", SentenceEnd::None},       {U"", SentenceEnd::None},
    };
    // The failure message prints the expected value as an int, since gtest has no printer for
    // SentenceEnd.
    for (const auto& c : cases) EXPECT_EQ(SentenceEndOf(c.line), c.end) << static_cast<int>(c.end);
}

TEST(ChapterFinder, HeadingsSpanTheTitleWithoutIndentOrTrailingSpaces) {
    // Each title carries two leading spaces, and the first also has trailing ones.
    const std::string text = K("  1화  ⏎본문이다.⏎  2화⏎본문.⏎");
    const std::vector<Heading> found = FindChapters(text);
    ASSERT_EQ(found.size(), 2u);
    // The slice must equal K("1화") exactly: Begin skips the indent and End stops before the
    // trailing spaces.
    EXPECT_EQ(text.substr(found[0].Begin, found[0].End - found[0].Begin), K("1화"));
    EXPECT_EQ(text.substr(found[1].Begin, found[1].End - found[1].Begin), K("2화"));
}

// A book past 4 MiB is read in two halves: on one core and on two, whatever the machine, every
// title is found once, those at the cut too.
TEST(ChapterFinder, ALargeBookReadsTheSameOnTwoCores) {
    std::vector<std::string> lines;
    // 800 episodes of 150 paragraphs each put the book past the 4 MiB mark checked below.
    // Paragraph indices divisible by 3 are dialogue and the rest prose, so both kinds of body line
    // sit around every title.
    for (int episode = 1; episode <= 800; ++episode) {
        lines.push_back(std::to_string(episode) + "화");
        for (int paragraph = 0; paragraph < 150; ++paragraph) lines.push_back(paragraph % 3 ? kProse : kDialogue);
    }
    const std::string text = Book(lines);
    // 4u << 20 is 4,194,304 bytes. A smaller book would not reach the split into halves, so the
    // test stops here rather than pass without exercising it.
    ASSERT_GT(text.size(), 4u << 20);
    std::vector<std::string> want;
    for (int episode = 1; episode <= 800; ++episode) want.push_back("1:" + std::to_string(episode) + "화");
    // The first pass forces one core and the second forces two, and both must yield the same 800
    // headings, each at level 1.
    for (const bool twoCores : {false, true}) {
        ForceSecondCoreForTests(twoCores);
        EXPECT_EQ(Found(text), want) << "two cores " << twoCores;
    }
    // Clears the forced choice so that later tests run FindChapters without it.
    ForceSecondCoreForTests(std::nullopt);
}

// A title line said a million times is one chapter, on one core and on two (the cut between the
// halves falls between two of them).
TEST(ChapterFinder, ATitleLineSaidAMillionTimesIsOneChapter) {
    std::string text;
    // Lines end in a single "\r\n" with no blank line between them, so the book is nothing but one
    // title repeated a million times.
    for (int i = 0; i < 1000000; ++i) text += K("1화") + "\r\n";
    for (const bool twoCores : {false, true}) {
        ForceSecondCoreForTests(twoCores);
        const std::vector<Heading> found = FindChapters(text);
        ASSERT_EQ(found.size(), 1u) << "two cores " << twoCores;
        // The heading that is kept is the very first line, on both paths, and not one found after
        // the cut between the halves.
        EXPECT_EQ(found[0].Begin, 0u);
    }
    ForceSecondCoreForTests(std::nullopt);
}

} // namespace
} // namespace tessaline::books
