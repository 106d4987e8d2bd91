#pragma once
// Which bytes of code page 949 start a two-byte character and which can end one: the one
// definition the engine, the text files and the window share. No table, no system call.

namespace tessaline::cp949 {

// Lead bytes 0x81-0xFE start a two-byte character; every other byte stands alone.
constexpr bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Only these bytes can be the second half of a double-byte character.
constexpr bool CanBeTrail(unsigned char b) {
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

} // namespace tessaline::cp949
