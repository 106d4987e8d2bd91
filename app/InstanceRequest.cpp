#include "app/InstanceRequest.h"

namespace tessaline::instance {
namespace {

// A byte array of this length is a null one, which reads as empty.
constexpr std::uint32_t kNullLength = 0xFFFFFFFF;

void AppendNumber(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// The number at `at`, moving past it; false when the bytes end first.
bool ReadNumber(std::string_view bytes, std::size_t& at, std::uint32_t& value) {
    if (bytes.size() - at < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    at += 4;
    return true;
}

} // namespace

std::string EncodeRequest(const std::vector<std::string>& files) {
    std::string out;
    AppendNumber(out, kRequestMark);
    AppendNumber(out, static_cast<std::uint32_t>(files.size()));
    for (const std::string& file : files) {
        AppendNumber(out, static_cast<std::uint32_t>(file.size()));
        out += file;
    }
    return out;
}

ParsedRequest ParseRequest(std::string_view bytes) {
    using Outcome = ParsedRequest::Outcome;
    ParsedRequest parsed;
    std::size_t at = 0;
    std::uint32_t mark = 0, count = 0;
    if (!ReadNumber(bytes, at, mark)) {
        // A mark cut short is still told apart from another one.
        const std::string expected = EncodeRequest({}).substr(0, bytes.size());
        if (bytes != expected) parsed.Result = Outcome::Invalid;
        return parsed;
    }
    if (mark != kRequestMark) {
        parsed.Result = Outcome::Invalid;
        return parsed;
    }
    if (!ReadNumber(bytes, at, count)) return parsed;
    // Each path takes at least its length's four bytes.
    if (count > (kMaxRequestBytes - at) / 4) {
        parsed.Result = Outcome::Invalid;
        return parsed;
    }
    // The lengths first, so that a request still arriving costs no copies.
    std::size_t end = at;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!ReadNumber(bytes, end, length)) return parsed;
        if (length == kNullLength) length = 0;
        if (end > kMaxRequestBytes || length > kMaxRequestBytes - end) {
            parsed.Result = Outcome::Invalid;
            return parsed;
        }
        end += length;
        if (bytes.size() < end) return parsed;
    }
    parsed.Files.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        ReadNumber(bytes, at, length);
        if (length == kNullLength) length = 0;
        parsed.Files.emplace_back(bytes.substr(at, length));
        at += length;
    }
    parsed.Result = Outcome::Complete;
    parsed.Length = at;
    return parsed;
}

} // namespace tessaline::instance
