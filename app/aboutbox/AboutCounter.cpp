/*
 * Turns the about box's counter into its window caption.
 */
#include "app/aboutbox/AboutCounter.h"

#include <array>
#include <utility>

namespace tessaline {

std::string_view AboutCaption(int counter) {
    static constexpr std::array<std::pair<int, std::string_view>, 7> kMessages{{
        {1000, ":p 메롱~ 뿡뿡뿡~ 헤헷~"},
        {600, "진짜 마지막!"},
        {500, "..뻥이지롱"},
        {400, "미안하지만 더 해도 아무것도 없어요"},
        {300, "하지만 바람직한 탐구정신이에요"},
        {200, "정말 할짓 없으시군요"},
        {100, "까꿍2 ^__^"},
    }};
    // The thresholds run from the highest down, so the first one exceeded wins: 450 gives the 400
    // message, and exactly 100 exceeds none, giving "About".
    for (const auto& [threshold, message] : kMessages)
        if (counter > threshold) return message;
    return "About";
}

} // namespace tessaline
