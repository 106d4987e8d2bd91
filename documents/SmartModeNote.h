#pragma once
// The opening message's pointer to the smart mode.

#include <string>

namespace tessaline {

// Follows the opening note when the smart mode is off and the text (CP949, CR LF) was wrapped
// at a fixed width, which the smart mode turns back into paragraphs (" (30자 폭 줄바꿈: 스마트
// 문단 인식 추천)"); empty otherwise.
std::string SmartModeNote(const std::string& text);

} // namespace tessaline
