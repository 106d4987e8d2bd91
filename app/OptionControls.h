#pragma once
// What the settings page's controls show, and which option field each of them carries.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "documents/ProgramOptions.h"

namespace tessaline {

// Caption (for an edit field, its side button's) and hint of each rule control.
struct RuleControlText {
    std::string_view Control;
    std::string_view Caption;
    std::string_view Hint; // empty: the control shows none
};

inline constexpr std::array<RuleControlText, 13> kRuleControlTexts{{
    {"ChkPrsv3", "삼중엔터 보호", ""},
    {"ChkDoubleReturn", "이중엔터 병합", "모든 줄마다 빈 줄이 삽입되어 있는 경우 한꺼번에 병합합니다"},
    {"ChkDelFlag", "변환 전 · 문자 제거",
     "원본의 '·' 문자를 제거시킵니다 (주의: 병합부분 '·'표시 옵션 적용시 이 설정은 무의미할 수도 있습니다)"},
    {"ChkDoubleSpace", "연속 공백 병합", "빈칸이 두 번 이상 반복되면 한 번으로 합칩니다 (예: '가   나다' > '가 나다')"},
    {"ChkIndent", "들여쓰기 삭제", "줄 앞의 빈칸을 이용한 들여쓰기를 삭제시킵니다 (예: '  가나다' > '가나다')"},
    {"ChkLineEndSpace", "줄 끝 빈칸 삭제", "줄 끝의 빈칸을 삭제시킵니다 (예: '가나다  ' > '가나다')"},
    {"ChkShortTitle", "짧은 챕터 제목 인식",
     "행 길이가 짧을 경우 제목 또는 의도적인 줄바꿈으로 보고 줄바꿈을 합니다 (예: '가나다라')"},
    {"ChkNumBreak", "숫자 시작 제목 인식", "행두에 숫자가 온 줄을 챕터 제목으로 인식합니다 (예: '1.가나다')"},
    {"EdtLineEnd", "행말문자", "이 문자가 줄 끝에 오면 단락의 끝으로 인식합니다"},
    {"EdtLineHead", "행두문자", "이 문자가 줄 처음에 오면 단락의 시작으로 인식합니다"},
    {"ChkDelMarks", "문장부호 과장 소거",
     "'~','!','?','.' 문장부호가 남용된 경우 적합한 문자로 병합합니다 (예: '.....가나다!!!!!!' > '...가나다!')"},
    {"ChkDot", "병합부분 · 표시", "엔터가 병합된 위치에 '·' 문자로 표시를 남깁니다"},
    {"ChkDblResult", "문단 사이 빈 줄 삽입", "최종 결과물에서 문단 사이에 빈 줄을 추가시킵니다"},
}};

// Looks a control up in a table of the kinds above; throws std::logic_error when it is missing.
template <typename Table>
const auto& ControlEntry(const Table& table, std::string_view control) {
    for (const auto& entry : table)
        if (entry.Control == control) return entry;
    throw std::logic_error("no option control named " + std::string(control));
}

inline const OptionText& ProgramOptionText(std::string_view control) {
    return ControlEntry(kProgramOptionTexts, control);
}

} // namespace tessaline
