#include "app/PreviewText.h"

#include <charconv>

#include "system/Cp949Bytes.h"
#include "textfile/Cp949.h"

namespace tessaline {
namespace {

// The longest start of `text` up to `limit` bytes that ends on a character boundary: a lead byte
// whose second half lies beyond stays out with it. A byte outside 0x81-0xFE always ends a
// character, so only the run of lead-range bytes before the limit is walked, and its parity decides.
std::size_t CutAtCharacter(std::string_view text, std::size_t limit) {
    std::size_t runStart = limit;
    while (runStart > 0 && cp949::IsLeadByte(static_cast<unsigned char>(text[runStart - 1]))) --runStart;
    return (limit - runStart) % 2 == 0 ? limit : limit - 1;
}

std::string WithSeconds(std::string_view pattern, std::chrono::milliseconds elapsed) {
    std::string text(pattern);
    text.replace(text.find("%f"), 2, FormatSeconds(elapsed));
    return text;
}

} // namespace

Preview MakePreview(std::string_view text, bool fastPreview) {
    if (!fastPreview || text.size() <= kFastPreviewLimit) return {text, {}};
    return {text.substr(0, CutAtCharacter(text, kFastPreviewLimit)), TruncationNote(text.size())};
}

std::string TruncationNote(std::size_t textLength) {
    const std::size_t omittedKilobytes = (textLength - kFastPreviewLimit) / 1024;
    return "....\r\n***(설정에 따라 빠른 미리보기를 위해 이후 " + std::to_string(omittedKilobytes) + "kb 생략됨)***";
}

std::string PreviewBytes(const Preview& preview) {
    std::string bytes(preview.Shown);
    bytes += cp949::FromUtf8(preview.Note);
    return bytes;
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
