// Guarded by tests/reflow/SmartReflowTest.cpp and the smart_mode_layout_floors check.
#include "reflow/SmartReflow.h"

#include <cstring>
#include <deque>
#include <vector>

#include "reflow/LayoutAnalysis.h"
#include "reflow/Pipeline.h"
#include "reflow/LocalWidths.h"
#include "reflow/PieceWalks.h"
#include "reflow/Text.h"
#include "reflow/WorkingText.h"

namespace tessaline {
namespace {

using detail::BreakKind;
using detail::LineShape;

constexpr std::string_view kMiddleDot = "\xA1\xA4";

class StepReport {
public:
    StepReport(const ProgressSink& sink, const std::vector<std::string_view>& steps) : sink_(sink), steps_(steps) {}

    // The last step reads 100.00%.
    void Next() {
        if (sink_) sink_(FormatProgress(step_, static_cast<int>(steps_.size()) - 1, steps_[step_]));
        ++step_;
    }

private:
    const ProgressSink& sink_;
    const std::vector<std::string_view>& steps_;
    int step_ = 0;
};

// Writes the lines with their breaks decided: a kept break as a line break (three for a section
// break), a wrap between words as a space or a middle dot, a wrap inside a word as nothing; the
// source's middle dots become spaces when asked. Indents and trailing spaces go where a join
// removes them, and elsewhere as the switches say. It writes over the text it reads: what it
// writes is never longer than what it has read (a line break stands for one, a section break
// for at least three, a joining space or dot for a line break), so the text ahead is still
// intact when it is read.
class ParagraphWriter {
public:
    ParagraphWriter(std::string& text, const detail::Layout& layout, const ReflowOptions& options)
        : text_(text),
          view_(text),
          widths_(layout),
          options_(options) {}

    void Add(const LineShape& line) {
        if (line.Blank() || EmptiedByTheSwitches(line)) {
            ++blanks_;
            sawBreak_ = sawBreak_ || line.HasBreak;
            return;
        }
        if (!widths_.Tracks()) {
            widths_.Add(line, blanks_, false);
            Write(line, blanks_);
        } else {
            const std::string_view content = view_.substr(line.ContentBegin, line.ContentEnd - line.ContentBegin);
            widths_.Add(line, blanks_, detail::LooksLikeTitle(content));
            pending_.push_back({line, blanks_});
            WriteDecided();
        }
        blanks_ = 0;
        sawBreak_ = line.HasBreak;
    }

    // Ends the text after the last line.
    void Finish() {
        widths_.Finish();
        WriteDecided();
        if (havePrevious_) WriteTail(previous_, false);
        if (sawBreak_) Write(kCrLf);
        text_.resize(written_);
    }

private:
    // Writes `line`, after `blanks` blank lines, once the width at the line before it is known.
    void Write(const LineShape& line, std::uint32_t blanks) {
        if (!havePrevious_) {
            WriteHead(line, true);
        } else {
            const BreakKind kind = detail::ClassifyBreak(widths_.Take(), view_, previous_, line, blanks);
            const bool joined = kind == BreakKind::JoinSpace || kind == BreakKind::JoinTight;
            WriteTail(previous_, joined);
            if (kind == BreakKind::JoinSpace) Write(options_.Dot ? kMiddleDot : std::string_view(" "));
            if (kind == BreakKind::Paragraph) Write(kCrLf);
            if (kind == BreakKind::Section) Write(options_.Prsv3 ? std::string_view("\r\n\r\n\r\n") : kCrLf);
            WriteHead(line, !joined);
        }
        previous_ = line;
        havePrevious_ = true;
    }

    // Writes the lines read ahead whose breaks can be judged now.
    void WriteDecided() {
        for (; !pending_.empty() && (!havePrevious_ || widths_.Decided() > 0); pending_.pop_front())
            Write(pending_.front().Line, pending_.front().Blanks);
    }

    void Write(std::string_view bytes) { Copy(bytes.data(), bytes.size()); }
    void Copy(const char* from, std::size_t size) {
        std::memmove(text_.data() + written_, from, size);
        written_ += size;
    }

    // Bytes [from, to) of the text, both character boundaries.
    void CopyLine(const LineShape& line, std::size_t from, std::size_t to) {
        if (!(line.HasMiddleDot && options_.DelFlag)) {
            Copy(view_.data() + from, to - from);
            return;
        }
        char* out = text_.data() + written_;
        for (std::size_t i = from; i < to;) {
            if (IsLeadByte(static_cast<unsigned char>(view_[i])) && i + 1 < to) {
                if (view_.compare(i, 2, kMiddleDot) == 0) {
                    *out++ = ' ';
                } else {
                    *out++ = view_[i];
                    *out++ = view_[i + 1];
                }
                i += 2;
            } else {
                *out++ = view_[i++];
            }
        }
        written_ = static_cast<std::size_t>(out - text_.data());
    }

    // Where the content starts and ends once the source's middle dots are spaces: at a
    // paragraph's edge, such a dot and the spaces beside it would leave a space there.
    struct Inner {
        std::size_t Begin;
        std::size_t End;
    };
    Inner InnerOf(const LineShape& line) const {
        if (!(line.HasMiddleDot && options_.DelFlag)) return {line.ContentBegin, line.ContentEnd};
        Inner inner{line.ContentBegin, line.ContentBegin}; // a line of dots alone has no inside
        bool leading = true;
        for (std::size_t i = line.ContentBegin; i < line.ContentEnd;) {
            const std::size_t size =
                IsLeadByte(static_cast<unsigned char>(view_[i])) && i + 1 < line.ContentEnd ? 2 : 1;
            const bool blank = size == 1 ? view_[i] == ' ' || view_[i] == '\t' : view_.compare(i, 2, kMiddleDot) == 0;
            if (!blank) {
                if (leading) inner.Begin = i;
                leading = false;
                inner.End = i + size;
            }
            i += size;
        }
        return inner;
    }

    // A line of middle dots and spaces alone, whose dots go: a blank line.
    bool EmptiedByTheSwitches(const LineShape& line) const {
        const Inner inner = InnerOf(line);
        return inner.Begin == inner.End;
    }

    void WriteHead(const LineShape& line, bool startsParagraph) {
        const Inner inner = InnerOf(line);
        if (!startsParagraph) {
            CopyLine(line, line.ContentBegin, inner.End);
            return;
        }
        std::size_t from = line.Begin;
        if (options_.Indent)
            while (from < line.ContentBegin && (view_[from] == ' ' || view_[from] == '\t')) ++from;
        Copy(view_.data() + from, line.ContentBegin - from);
        CopyLine(line, inner.Begin, inner.End);
    }

    void WriteTail(const LineShape& line, bool joined) {
        const Inner inner = InnerOf(line);
        if (joined) {
            CopyLine(line, inner.End, line.ContentEnd);
            return;
        }
        // A last line without a line break ends its paragraph as any other line does.
        std::size_t end = line.End;
        if (options_.LineEndSpace)
            while (end > line.ContentEnd && view_[end - 1] == ' ') --end;
        Copy(view_.data() + line.ContentEnd, end - line.ContentEnd);
    }

    std::string& text_;
    const std::string_view view_; // the text as read; the part ahead of the writing is intact
    detail::LocalWidths widths_;
    struct Pending {
        LineShape Line;
        std::uint32_t Blanks;
    };
    std::deque<Pending> pending_; // lines read ahead of the writing, where the width changes
    const ReflowOptions& options_;
    std::size_t written_ = 0;
    LineShape previous_;
    bool havePrevious_ = false;
    bool sawBreak_ = false;
    std::uint32_t blanks_ = 0;
};

// A title line stands apart: one blank line between it and the paragraphs beside it, whatever
// they use between them. Titles in a row ("1권", "1화"; a numbered list) stand apart together.
// Runs of blank lines change in two walks, the ones that shrink forward and then the ones that
// grow (runs of none) backward, so the text is never copied.
void SetTitlesApart(std::string& text) {
    struct Run {
        std::size_t Begin; // the blank lines [Begin, End) become one
        std::size_t End;
    };
    std::vector<Run> runs;
    std::size_t afterPrevious = 0; // after the last line with text and its break
    bool havePrevious = false, previousApart = false;
    // Only what the lines say counts here: they are not measured.
    for (std::size_t at = 0; at < text.size();) {
        const detail::LineBounds line = detail::ReadLineBounds(text, at);
        at = line.HasBreak ? line.End + kCrLf.size() : line.End;
        if (line.Blank()) continue;
        const bool apart =
            detail::StandsApart(std::string_view(text).substr(line.ContentBegin, line.ContentEnd - line.ContentBegin));
        if (havePrevious && apart != previousApart && line.Begin - afterPrevious != kCrLf.size())
            runs.push_back({afterPrevious, line.Begin});
        havePrevious = true;
        previousApart = apart;
        afterPrevious = line.End + (line.HasBreak ? kCrLf.size() : 0);
    }
    if (runs.empty()) return;

    std::size_t read = 0, write = 0, grows = 0;
    for (Run& run : runs) {
        std::memmove(text.data() + write, text.data() + read, run.Begin - read);
        write += run.Begin - read;
        if (run.End > run.Begin) {
            std::memcpy(text.data() + write, kCrLf.data(), kCrLf.size());
            write += kCrLf.size();
            read = run.End;
            run = {0, 0};
        } else {
            read = run.Begin;
            run = {write, write + 1}; // to grow here
            ++grows;
        }
    }
    std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + text.size() - read);
    if (grows == 0) return;

    read = text.size();
    text.resize(read + grows * kCrLf.size());
    write = text.size();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->End == 0) continue;
        write -= read - run->Begin;
        std::memmove(text.data() + write, text.data() + run->Begin, read - run->Begin);
        write -= kCrLf.size();
        std::memcpy(text.data() + write, kCrLf.data(), kCrLf.size());
        read = run->Begin;
    }
}

} // namespace

namespace {

void ConvertByLayout(std::string& text, const ReflowOptions& options, const ProgressSink& progress,
                     const detail::Layout* given);

} // namespace

void ConvertSmartInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress) {
    ConvertByLayout(text, options, progress, nullptr);
}

void ConvertSmartInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress,
                         const SmartLayout& layout) {
    if (!text.empty()) ConvertByLayout(text, options, progress, &layout.Get());
}

SmartLayout LearnSmartLayout(std::string_view text) {
    return SmartLayout(std::make_shared<const detail::Layout>(detail::AnalyseLayout(text)));
}

std::function<void(std::string& part)> PartsConverter(std::string_view all, const ReflowOptions& options,
                                                     const ProgressSink& progress) {
    if (!options.SmartReflow)
        return [options, progress](std::string& part) { ConvertTextInPlace(part, options, progress); };
    return [layout = LearnSmartLayout(all), options, progress](std::string& part) {
        ConvertSmartInPlace(part, options, progress, layout);
    };
}

ReflowOptions ReadingRules(ReflowOptions rules) {
    rules.SmartReflow = true;
    rules.DelFlag = false;
    return rules;
}

namespace {

void ConvertByLayout(std::string& text, const ReflowOptions& options, const ProgressSink& progress,
                     const detail::Layout* given) {
    std::vector<std::string_view> steps = {"문단 구조 분석", "분석 결과대로 줄 잇기", "연속 공백 병합"};
    if (options.DelMarks)
        steps.insert(steps.end(),
                     {"과용된 마침표 소거", "과용된 물결표 소거", "과용된 느낌표 소거", "과용된 물음표 소거"});
    steps.push_back("결과물 최종 마무리");
    StepReport report(progress, steps);

    report.Next();
    const detail::Layout layout = given ? *given : detail::AnalyseLayout(text);

    report.Next();
    {
        ParagraphWriter writer(text, layout, options);
        detail::ForEachLine(std::string_view(text), [&](const LineShape& line) { writer.Add(line); },
                            detail::AdvancesFor(layout));
        writer.Finish();
    }
    detail::WorkingText work(std::move(text));

    report.Next();
    if (options.DoubleSpace)
        work.RewriteWith(detail::kSpacingBytes, [](char* piece, std::size_t size) {
            return detail::TidySpacing(piece, size, {.MergeSpaces = true});
        });
    if (options.DelMarks) {
        report.Next();
        work.RewriteWith(detail::kOverusedMarkBytes, [](char* piece, std::size_t size) {
            return detail::ShortenRunsOf(piece, size, detail::kOverusedMarks);
        });
        for (int step = 0; step < 3; ++step) report.Next(); // the other marks went in the same walk
    }
    report.Next();
    if (options.DblResult) work.ReplaceOnce(kCrLf, "\r\n\r\n");
    text = work.Take();
    SetTitlesApart(text);
}

} // namespace

std::optional<FixedWidthWrap> FindFixedWidthWrap(std::string_view text) {
    // Sure enough to tell a user: many lines broken at the width, and a fair share of all (of
    // serials mostly in dialogue, or joined from episodes wrapped at two widths, a third or less).
    constexpr std::uint32_t kMinWraps = 20;
    constexpr std::uint32_t kWrapsPerGap[2] = {1, 5};
    const detail::Layout layout = detail::GlanceAtLayout(text);
    // A proportional font's wrap or several widths have no one number to tell.
    if (!layout.Wrapped || layout.Measure == detail::kVisual || !layout.AllWidths.empty() ||
        layout.WrapFits < kMinWraps ||
        std::uint64_t{layout.WrapFits} * kWrapsPerGap[1] < std::uint64_t{layout.Gaps} * kWrapsPerGap[0])
        return std::nullopt;
    constexpr WidthUnit kUnits[] = {WidthUnit::Characters, WidthUnit::Columns, WidthUnit::Bytes};
    return FixedWidthWrap{layout.Width, kUnits[layout.Measure]};
}

} // namespace tessaline
