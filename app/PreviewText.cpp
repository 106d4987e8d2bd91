#include "app/PreviewText.h"

#include <charconv>

#include "platform/DocumentFile.h"

namespace tessaline {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string NormalisedLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

std::string WithSeconds(std::string_view pattern, std::chrono::milliseconds elapsed) {
    std::string text(pattern);
    text.replace(text.find("%f"), 2, FormatSeconds(elapsed));
    return text;
}

} // namespace

Preview MakePreview(std::string_view text, bool fastPreview) {
    if (!fastPreview || text.size() <= kFastPreviewLimit) return {text, {}};
    return {text.substr(0, kFastPreviewLimit), TruncationNote(text.size())};
}

std::string TruncationNote(std::size_t textLength) {
    const std::size_t omittedKilobytes = (textLength - kFastPreviewLimit) / 1024;
    return "....\r\n***(설정에 따라 빠른 미리보기를 위해 이후 " + std::to_string(omittedKilobytes) +
           "kb 생략됨)***";
}

std::string DisplayText(const Preview& preview, const PrivateCharacters& characters) {
    // Converted apart from the note, so that a split lead byte cannot swallow the note's first byte.
    std::string text = DocumentTextToUtf8(preview.Shown, characters, kReplacementCharacter);
    text += preview.Note;
    return NormalisedLineBreaks(text);
}

std::string FormatSeconds(std::chrono::milliseconds elapsed) {
    char buffer[32];
    const double seconds = static_cast<double>(elapsed.count()) / 1000.0;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

std::string PreviewStartStatus(bool cut) {
    return cut ? "화면 구현중... (앞부분 최대 100kb만!)" : "화면 구현중... (소요시간은 파일 크기에 비례)";
}

std::string PreviewDoneStatus(bool cut, std::chrono::milliseconds elapsed) {
    return WithSeconds(cut ? "화면 구현 완료 (앞부분 잘라보기, 소요시간 : %f초)" : "화면 구현 완료 (소요시간 : %f초)",
                       elapsed);
}

} // namespace tessaline
