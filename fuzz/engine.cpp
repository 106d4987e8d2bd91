// The conversion on any bytes with any rules: the copying and the in-place conversion agree, the
// line-by-line rules give what the step-by-step definition gives, whitespace is all the rules
// change when nothing is asked to go, the smart mode gives its own output back unchanged, and a
// walk cut at a quiet place (or on two cores, past 4 MiB) gives the whole walk's text.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Check.h"
#include "ReferencePipeline.h"
#include "reflow/PieceWalks.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"
#include "reflow/TwoPieces.h"

namespace {

using namespace tessaline;

// The text's characters but its blanks: ASCII whitespace and the ideographic space (A1 A1),
// which indents many serials and stands alone on their blank lines.
std::string WithoutWhitespace(std::string_view text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x81 && byte <= 0xFE && at + 1 < text.size()) {
            if (!(byte == 0xA1 && static_cast<unsigned char>(text[at + 1]) == 0xA1)) kept.append(text, at, 2);
            ++at;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            kept += c;
        }
    }
    return kept;
}

// Text as readers' files hold it: CP949 characters, tabs and CR LF breaks, no control bytes.
bool IsPlainText(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x81 && c <= 0xFE) {
            const auto trail = at + 1 < text.size() ? static_cast<unsigned char>(text[++at]) : 0;
            if (!((trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) || (trail >= 0x81 && trail <= 0xFE)))
                return false;
        } else if (c == '\r') {
            if (at + 1 == text.size() || text[++at] != '\n') return false;
        } else if ((c < 0x20 && c != '\t') || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

ReflowOptions DrawOptions(FuzzedDataProvider& in) {
    ReflowOptions o;
    for (bool* flag : {&o.Prsv3, &o.DoubleReturn, &o.DelFlag, &o.DoubleSpace, &o.Indent, &o.LineEndSpace,
                       &o.ShortTitle, &o.NumBreak, &o.DelMarks, &o.Dot, &o.DblResult, &o.SmartReflow})
        *flag = in.ConsumeBool();
    if (in.ConsumeBool()) o.LineEnd = in.ConsumeRandomLengthString(8);
    if (in.ConsumeBool()) o.LineHead = in.ConsumeRandomLengthString(8);
    return o;
}

void CheckConversions(const std::string& text, const ReflowOptions& o, bool small) {
    std::string copied = "unchanged";
    const bool converted = ConvertText(text, o, {}, copied);
    std::string inPlace = text;
    FUZZ_CHECK(ConvertTextInPlace(inPlace, o, {}) == converted);
    if (!converted) {
        FUZZ_CHECK(text.empty() && copied == "unchanged" && inPlace.empty());
        return;
    }
    FUZZ_CHECK(copied == inPlace);
    if (!small) return;

    if (!o.SmartReflow) FUZZ_CHECK(copied == test::ReferenceConvert(text, o));

    // Markers and middle dots are the rules' own; without them only whitespace may change.
    const bool nothingGoes = !o.DelFlag && !o.DelMarks && !o.Dot && text.find_first_of("{}") == std::string::npos &&
                             text.find("\xA1\xA4") == std::string::npos;
    if (nothingGoes) FUZZ_CHECK(WithoutWhitespace(copied) == WithoutWhitespace(text));

    // Bytes that are no text (a lead byte that swallows a line break's CR) can hide a wrap or a
    // line's edge from the first run: the promises below are made for text.
    if (!IsPlainText(text)) return;
    if (o.SmartReflow && !(o.Dot && o.DelFlag)) {
        std::string again;
        ConvertText(copied, o, {}, again);
        FUZZ_CHECK(again == copied);
    }
    if (o.SmartReflow && o.Indent && o.LineEndSpace && text.find('\t') == std::string::npos)
        for (const std::string& line : LinesOf(copied)) FUZZ_CHECK(!line.starts_with(' ') && !line.ends_with(' '));
}

struct PieceWalk {
    std::string_view Busy;
    std::function<std::size_t(char*, std::size_t)> Walk;
};

std::vector<PieceWalk> DrawWalks(FuzzedDataProvider& in) {
    const bool a = in.ConsumeBool(), b = in.ConsumeBool();
    const detail::Spacing spacing{.MiddleDots = in.ConsumeBool(),
                                  .MergeSpaces = in.ConsumeBool(),
                                  .StripIndents = in.ConsumeBool(),
                                  .StripLineEnds = in.ConsumeBool()};
    const std::string_view joint = in.ConsumeBool() ? " " : "\xA1\xA4";
    // The walk promises never to lengthen a text: its replacements are at most two bytes long.
    const std::string_view lineBreak = in.ConsumeBool() ? "\r\n" : "\n";
    const std::span<const detail::RunLimit> marks =
        in.ConsumeBool() ? std::span(detail::kOverusedMarks) : std::span<const detail::RunLimit>();
    return {
        {detail::kSpacingBytes,
         [=](char* p, std::size_t n) { return detail::TidySpacing(p, detail::CollapseBreakRuns(p, n, a, b), spacing); }},
        {detail::kOverusedMarkBytes, [](char* p, std::size_t n) { return detail::ShortenRunsOf(p, n, detail::kOverusedMarks); }},
        {detail::kJoinBytes, [=](char* p, std::size_t n) { return detail::JoinLines(p, n, marks, joint, lineBreak); }},
    };
}

void CheckWalks(const std::string& text, const std::vector<PieceWalk>& walks, std::size_t from, bool large) {
    for (const PieceWalk& walk : walks) {
        std::string whole = text;
        whole.resize(walk.Walk(whole.data(), whole.size()));
        const std::size_t cut = large ? detail::CutForTwoCores(text, walk.Busy) : detail::QuietCut(text, walk.Busy, from);
        if (cut == 0) continue;
        FUZZ_CHECK(cut < text.size());
        std::string pieces = text;
        pieces.resize(detail::WalkAtCut(pieces.data(), pieces.size(), cut, walk.Walk));
        FUZZ_CHECK(pieces == whole);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const ReflowOptions options = DrawOptions(in);
    const std::vector<PieceWalk> walks = DrawWalks(in);
    const std::size_t from = in.ConsumeIntegral<std::uint16_t>();
    // Now and then a text large enough for two cores: the walks cut where the engine cuts. One
    // input in 4096, since one such input takes as long as a thousand others.
    const bool large = in.ConsumeIntegralInRange<int>(0, 4095) == 0;
    std::string text = in.ConsumeRemainingBytesAsString();
    if (large && !text.empty()) {
        const std::string unit = text + "\r\n";
        text.clear();
        text.reserve((4u << 20) + (1u << 20) + unit.size());
        while (text.size() < (4u << 20) + (1u << 20)) text += unit;
    }
    CheckConversions(text, options, !large);
    if (!text.empty()) CheckWalks(text, walks, from % text.size(), large);
    return 0;
}
