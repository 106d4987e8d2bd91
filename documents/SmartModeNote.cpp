/*
 * Builds the smart-mode hint from FindFixedWidthWrap's result: empty when no wrap is found, else
 * the width and its unit word.
 */
#include "documents/SmartModeNote.h"

#include "reflow/SmartReflow.h"

namespace tessaline {

std::string SmartModeNote(const std::string& text) {
    const std::optional<FixedWidthWrap> wrap = FindFixedWidthWrap(text);
    if (!wrap) return {};
    constexpr const char* kUnits[] = {"자", "칸", "바이트"};
    return " (" + std::to_string(wrap->Width) + kUnits[static_cast<int>(wrap->Unit)] + " 폭 줄바꿈: 스마트 문단 인식 추천)";
}

} // namespace tessaline
