// Guarded by tests/reflow/PipelineTest.cpp, InPlaceTest.cpp and tests/cli/ConvertCliGoldenTest.cpp.
#include "reflow/Pipeline.h"

#include <optional>
#include <span>

#include "reflow/BreakMarks.h"
#include "reflow/PieceWalks.h"
#include "reflow/Replace.h"
#include "reflow/SmartReflow.h"
#include "reflow/Text.h"
#include "reflow/WorkingText.h"

namespace tessaline {
namespace {

// Marks a run of three or more line breaks. The joining passes turn each marker into a paragraph
// break only after joining the CR LFs, so those breaks survive.
constexpr std::string_view kMarker = "{}";
constexpr std::string_view kMiddleDot = "\xA1\xA4";

// Reports are numbered from 0. Each call shows its own number before counting it, so the first
// report reads 0.00%.
class Progress {
public:
    Progress(const ProgressSink& sink, int total) : sink_(sink), total_(total) {}

    void Report(std::string_view stepName) {
        if (sink_) sink_(FormatProgress(step_, total_, stepName));
        ++step_;
    }

private:
    // Held by reference: a Progress must not outlive the sink it was given.
    const ProgressSink& sink_;
    int total_;
    int step_ = 0;
};

std::string Join(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined.append(b);
    return joined;
}

} // namespace

namespace {

void RunPasses(detail::WorkingText& work, const ReflowOptions& options, const ProgressSink& progress) {
    const std::vector<std::string> lineEnds = SplitCharList(options.LineEnd);
    const std::vector<std::string> lineHeads = SplitCharList(options.LineHead);
    // One report per line-end and line-head character. The 12 counts the ten reports always made
    // plus the four overused-mark reports.
    Progress report(progress, static_cast<int>(lineHeads.size() + lineEnds.size()) + 12);

    // Each marker becomes this in the DblResult branch: two breaks, which leave one blank line.
    const std::string crlf2 = Join(kCrLf, kCrLf);

    report.Report("다중 엔터 보호");
    // The break runs and the spacing steps go together, on two cores for a large text: both
    // only ever react to spaces, tabs, middle dots and breaks. The steps' reports follow.
    const detail::Spacing spacing{.MiddleDots = options.DelFlag,
                                  .MergeSpaces = options.DoubleSpace,
                                  .StripIndents = options.Indent,
                                  .StripLineEnds = options.LineEndSpace};
    // Breaks are collapsed before spacing is tidied, so TidySpacing sees single breaks or markers,
    // not runs. Each walk returns the piece's new length, which feeds the next.
    work.RewriteWith(detail::kSpacingBytes, [&](char* piece, std::size_t size) {
        size = detail::CollapseBreakRuns(piece, size, options.Prsv3, options.DoubleReturn);
        return detail::TidySpacing(piece, size, spacing);
    });
    // Five steps were done together in the walk above; their reports come afterwards, in the
    // classic order.
    for (const char* step : {"이중 엔터 병합", "·문자 삭제", "연속 공백 병합", "들여쓰기 삭제", "줄 끝 빈칸 삭제"})
        report.Report(step);

    {
        // The index is built from the text on first use only, so with every marking option off
        // none is built. It is destroyed at the end of this block, before the joining passes
        // rewrite the text.
        std::optional<detail::LineBreakIndex> breaks;
        auto index = [&]() -> detail::LineBreakIndex& {
            if (!breaks) breaks.emplace(work.Bytes());
            return *breaks;
        };
        report.Report("제목으로 처리할 짧은 줄 검색");
        if (options.ShortTitle) index().MarkShortLines();
        report.Report("제목으로 처리할 숫자 머릿문자 검색");
        const bool byBefore = !lineEnds.empty(), byAfter = options.NumBreak || !lineHeads.empty();
        if (byBefore || byAfter) index().GroupNeighbours(byBefore, byAfter);
        if (options.NumBreak) index().MarkNumberHeads();
        // Each character gets its own report just before its marks.
        for (const std::string& ch : lineEnds) {
            report.Report("줄 꼬릿문자 분석");
            index().MarkAfter(ch);
        }
        for (const std::string& ch : lineHeads) {
            report.Report("줄 머릿문자 분석");
            index().MarkBefore(ch);
        }
    }

    // The overused marks are shortened in the walk that joins the lines; their reports go first.
    const std::span<const detail::RunLimit> marks =
        options.DelMarks ? std::span(detail::kOverusedMarks) : std::span<const detail::RunLimit>();
    if (options.DelMarks)
        for (const char* step :
             {"과용된 마침표 소거", "과용된 물결표 소거", "과용된 느낌표 소거", "과용된 물음표 소거"})
            report.Report(step);
    report.Report("분석 결과대로 줄 잇기");
    // What every unprotected CR LF becomes.
    const std::string_view joint = options.Dot ? kMiddleDot : std::string_view(" ");
    // Each "{}" becomes four bytes, longer than itself, so the in-place walks can't do it. CR LFs
    // are joined first; otherwise the breaks written for the markers would be joined too.
    if (options.DblResult) { // the text grows: the joins go into a second buffer
        if (!marks.empty())
            work.RewriteWith(detail::kOverusedMarkBytes,
                             [&](char* piece, std::size_t size) { return detail::ShortenRunsOf(piece, size, marks); });
        work.ReplaceOnce(kCrLf, joint);
        report.Report("결과물 최종 마무리");
        work.ReplaceOnce(kMarker, crlf2);
    } else {
        // One walk shortens marks, joins lines and turns markers into one CR LF. No replacement is
        // longer than what it replaces.
        work.RewriteWith(detail::kJoinBytes, [&](char* piece, std::size_t size) {
            return detail::JoinLines(piece, size, marks, joint, kCrLf);
        });
        report.Report("결과물 최종 마무리");
    }
}

} // namespace

// Smart mode copies the source into `result` and converts it there. The classic passes work in a
// WorkingText and hand their result back.
bool ConvertText(std::string_view source, const ReflowOptions& options, const ProgressSink& progress,
                 std::string& result) {
    if (source.empty()) return false;
    if (options.SmartReflow) {
        detail::ReserveFresh(result, source.size());
        result.assign(source);
        ConvertSmartInPlace(result, options, progress);
        return true;
    }
    detail::WorkingText work(source);
    RunPasses(work, options, progress);
    result = work.Take();
    return true;
}

bool ConvertTextInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress) {
    if (text.empty()) return false;
    if (options.SmartReflow) {
        ConvertSmartInPlace(text, options, progress);
        return true;
    }
    detail::WorkingText work(std::move(text));
    RunPasses(work, options, progress);
    text = work.Take();
    return true;
}

} // namespace tessaline
