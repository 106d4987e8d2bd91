#pragma once
// What the About command tells about the program.

#include <string>

namespace tessaline {

inline constexpr const char* kAboutAuthor = "Tessaline 개발팀 (tessaline@example.org)";
inline constexpr const char* kAboutDate = "2024년 3월부터";
inline constexpr const char* kAboutLink = "https://tessaline.example.org/";

// Six lines: what the program does, the terms of distribution, a blank line, the program's
// name, a blank line, and the disclaimer.
inline std::string AboutDescription() {
    return "통신연재 소설의 제멋대로인 줄바꿈을 깔끔하게 정리시키는 프로그램입니다.\n"
           "이 프로그램은 무료이며, 고치지 않은 그대로라면 누구나 자유롭게 복사하고 나누어 줄 수 있습니다.\n"
           "\n"
           "더 체계적이고 편리해진 Tessaline2\n"
           "\n"
           "이 프로그램을 사용하여 생긴 어떠한 손해에 대해서도 만든 사람은 책임을 지지 않습니다.";
}

} // namespace tessaline
