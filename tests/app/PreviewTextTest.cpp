#include <gtest/gtest.h>

#include "app/PreviewText.h"
#include "app/TextViewer.h"
#include "support/Korean.h"
#include "textfile/DocumentFile.h"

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

TEST(PreviewDisplay, ACharacterThatStraddlesTheLimitIsLeftOutWholeBeforeTheNote) {
    std::string text(kFastPreviewLimit - 1, 'a');
    text += "\xB0\xA1\xB0\xA1"; // 가가: the first one straddles the limit
    TextViewer pane;
    pane.SetOwnedText(PreviewBytes(MakePreview(text, true)));
    const std::string shown = pane.PlainText().toStdString();
    EXPECT_EQ(shown.substr(kFastPreviewLimit - 2), "a....\n***(설정에 따라 빠른 미리보기를 위해 이후 0kb 생략됨)***");
}

// A text file whose document text holds `lead` ASCII bytes, `count` times a character that is
// two bytes in the document, then `tail` ASCII bytes; the character is given as UTF-8 and as
// UTF-16, and each encoding makes its file from the form it reads.
struct WideText {
    std::string_view Utf8;
    std::u16string_view Utf16;
    std::size_t Lead, Count, Tail;
};

std::string Utf8Text(const WideText& t) {
    std::string text(t.Lead, 'a');
    for (std::size_t i = 0; i < t.Count; ++i) text += t.Utf8;
    return text + std::string(t.Tail, 'a');
}

std::u16string Utf16Text(const WideText& t) {
    std::u16string text(t.Lead, u'a');
    for (std::size_t i = 0; i < t.Count; ++i) text += t.Utf16;
    return text + std::u16string(t.Tail, u'a');
}

struct FileEncoding {
    const char* Name;
    std::string (*File)(const WideText& text);
    bool Cp949Only; // can hold only characters CP949 has
};

const FileEncoding kFileEncodings[] = {
    {"CP949", [](const WideText& t) { return test::K(Utf8Text(t)); }, true},
    {"UTF-8", [](const WideText& t) { return Utf8Text(t); }, false},
    {"UTF-16LE", [](const WideText& t) { return test::Utf16File(Utf16Text(t)); }, false},
    {"UTF-16BE", [](const WideText& t) { return test::Utf16File(Utf16Text(t), true); }, false},
};

TEST(PreviewCutInEveryEncoding, FallsBetweenCharactersAtEveryOffsetAroundTheLimit) {
    constexpr std::size_t kLimit = kFastPreviewLimit;
    struct Character {
        std::string_view Utf8;
        std::u16string_view Utf16;
        bool InCp949;
    };
    // Hangul, and characters CP949 lacks, which ride through the document as two-byte codes too.
    const Character kCharacters[] = {{"가", u"가", true}, {"é", u"é", false}, {"😀", u"😀", false}};
    struct Layout {
        std::size_t Lead, Count, Tail;
        std::size_t Shown; // bytes of the document text the preview shows
    };
    const Layout kLayouts[] = {
        // One wide character at each offset around the limit, ASCII around it.
        {kLimit - 3, 1, 16, kLimit},
        {kLimit - 2, 1, 16, kLimit},
        {kLimit - 1, 1, 16, kLimit - 1},
        {kLimit, 1, 16, kLimit},
        {kLimit + 1, 1, 16, kLimit},
        // Wide characters all the way from the start, or from the second byte: nothing but the
        // parity of that long run tells where the characters begin.
        {0, kLimit / 2 + 8, 0, kLimit},
        {1, kLimit / 2 + 8, 0, kLimit - 1},
    };
    for (const FileEncoding& encoding : kFileEncodings) {
        for (const Character& character : kCharacters) {
            if (encoding.Cp949Only && !character.InCp949) continue;
            for (const Layout& layout : kLayouts) {
                SCOPED_TRACE(std::string(encoding.Name) + ", " + std::string(character.Utf8) + " from " +
                             std::to_string(layout.Lead) + " (limit " + std::to_string(kLimit) + ")");
                PrivateCharacters table;
                const DocumentRead read = DecodeDocumentText(
                    encoding.File({character.Utf8, character.Utf16, layout.Lead, layout.Count, layout.Tail}),
                    EncodingChoice::Auto, table);
                ASSERT_TRUE(read.Facts.ReadWhole());
                ASSERT_GT(read.Text.size(), kLimit);
                const Preview preview = MakePreview(read.Text, true);
                EXPECT_EQ(preview.Shown.size(), layout.Shown);
                const std::string shown = DocumentTextToUtf8(preview.Shown, table);
                EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos);
                EXPECT_TRUE(DocumentTextToUtf8(read.Text, table).starts_with(shown));
            }
        }
    }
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
