#pragma once
// What a later start of the program sends the running window: a mark, then its files' paths as
// byte strings, each number a big-endian 32-bit one (the layout a QDataStream gives a quint32 and
// a list of byte arrays, which earlier versions wrote). Kept apart from the socket so that any
// bytes a peer may send can be tried on it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::instance {

inline constexpr std::uint32_t kRequestMark = 0x54534c31; // "TSL1"

// More than any start sends: a longer request is refused before it is all held.
inline constexpr std::size_t kMaxRequestBytes = 64u << 20;

std::string EncodeRequest(const std::vector<std::string>& files);

struct ParsedRequest {
    enum class Outcome { Incomplete, Invalid, Complete };
    Outcome Result = Outcome::Incomplete;
    std::vector<std::string> Files; // when Complete
    std::size_t Length = 0;         // of the request in the bytes given, when Complete
};

// Reads the request at the start of `bytes`: Incomplete while more bytes could still make it
// one, Invalid when none can (another mark, a length past kMaxRequestBytes).
ParsedRequest ParseRequest(std::string_view bytes);

} // namespace tessaline::instance
