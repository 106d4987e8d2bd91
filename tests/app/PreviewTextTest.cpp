#include <gtest/gtest.h>

#include "app/PreviewText.h"
#include "app/TextViewer.h"

namespace tessaline {
namespace {

using std::chrono::milliseconds;

struct CutCase {
    std::size_t Length;
    bool Fast;
    std::size_t ShownLength;
    std::string NoteKilobytes; // empty: no note
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.Length << (c.Fast ? " bytes, fast preview" : " bytes"); }

class PreviewCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(PreviewCut, ShowsWholeTextsUpToTheLimitAndCountsTheOmittedKilobytes) {
    const CutCase& c = GetParam();
    const std::string text(c.Length, 'a');
    const Preview preview = MakePreview(text, c.Fast);
    EXPECT_EQ(preview.Shown.size(), c.ShownLength);
    if (c.NoteKilobytes.empty()) {
        EXPECT_FALSE(preview.Cut());
    } else {
        EXPECT_EQ(preview.Note,
                  "....\r\n***(설정에 따라 빠른 미리보기를 위해 이후 " + c.NoteKilobytes + "kb 생략됨)***");
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PreviewCut,
                         ::testing::Values(CutCase{102400, true, 102400, ""}, CutCase{102401, true, 102400, "0"},
                                           CutCase{102400 + 5 * 1024 + 1023, true, 102400, "5"},
                                           CutCase{102400 + 6 * 1024, true, 102400, "6"},
                                           CutCase{3'000'000, false, 3'000'000, ""}),
                         [](const auto& info) {
                             return std::to_string(info.param.Length) + (info.param.Fast ? "_fast" : "_whole");
                         });

TEST(PreviewDisplay, ALeadByteSplitByTheCutShowsAsAReplacementBeforeTheWholeNote) {
    std::string text(kFastPreviewLimit - 1, 'a');
    text += "\xB0\xA1\xB0\xA1"; // 가가: the first one straddles the limit
    TextViewer pane;
    pane.SetOwnedText(PreviewBytes(MakePreview(text, true)));
    const std::string shown = pane.PlainText().toStdString();
    EXPECT_EQ(shown.substr(kFastPreviewLimit - 1),
              "\xEF\xBF\xBD....\n***(설정에 따라 빠른 미리보기를 위해 이후 0kb 생략됨)***");
}

TEST(PreviewDisplay, ConvertsFromCp949AndMakesEveryKindOfLineBreakOne) {
    TextViewer pane;
    pane.SetOwnedText("\xB0\xA1\r\nb\rc\nd\n\re\r\n\r\n");
    EXPECT_EQ(pane.PlainText().toStdString(), "가\nb\nc\nd\n\ne\n\n");
}

TEST(PreviewStatus, ElapsedTimeHasTwoDecimalsAndAFullStop) {
    const std::pair<int, std::string> cases[] = {
        {1234, "1.23"}, {0, "0.00"}, {250, "0.25"}, {1500, "1.50"}, {59999, "60.00"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(FormatSeconds(milliseconds(ms)), text) << ms;
}

TEST(PreviewStatus, TextsForWholeAndCutPreviews) {
    EXPECT_EQ(PreviewStartStatus(false), "화면 구현중... (소요시간은 파일 크기에 비례)");
    EXPECT_EQ(PreviewStartStatus(true), "화면 구현중... (앞부분 최대 100kb만!)");
    EXPECT_EQ(PreviewDoneStatus(false, milliseconds(1234)), "화면 구현 완료 (소요시간 : 1.23초)");
    EXPECT_EQ(PreviewDoneStatus(true, milliseconds(50)), "화면 구현 완료 (앞부분 잘라보기, 소요시간 : 0.05초)");
}

} // namespace
} // namespace tessaline
