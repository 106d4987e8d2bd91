/*
 * Hands out CP949 double-byte codes that CP949 leaves unassigned, from one list built once and
 * shared by every table, and keeps a two-way map between each code and its meaning. A meaning is
 * either a Unicode character or kRawBase plus an unassigned code read from a CP949 file and kept
 * as it was. CodeForRaw lets such a code keep itself when it is free, and Allocate skips codes
 * already taken, so one code never stands for two meanings.
 */
#include "textfile/PrivateCharacters.h"

#include <vector>

#include "textfile/Cp949.h"

namespace tessaline {
namespace {

// Meanings above the last Unicode scalar value stand for unassigned codes kept as they were.
constexpr std::uint32_t kRawBase = 0x110000;

// Every unassigned code whose second half CP949 allows. Codes whose second half is no ASCII
// letter come first: some tools take a letter after any high byte for the letter itself.
std::vector<std::uint16_t> BuildFreeCodes() {
    std::vector<std::uint16_t> highTrail, letterTrail;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            // Skips second bytes CP949 rejects and codes that already have a character; a kept
            // code whose second byte is below 0x81 goes to letterTrail and so ends up last in the
            // list.
            if (!cp949::CanBeTrail(static_cast<unsigned char>(trail)) || cp949::CharacterOf(code) != 0) continue;
            (trail >= 0x81 ? highTrail : letterTrail).push_back(code);
        }
    }
    highTrail.insert(highTrail.end(), letterTrail.begin(), letterTrail.end());
    return highTrail;
}

const std::vector<std::uint16_t>& FreeCodes() {
    static const std::vector<std::uint16_t> codes = BuildFreeCodes();
    return codes;
}

} // namespace

std::size_t PrivateCharacters::Capacity() { return FreeCodes().size(); }

std::optional<std::uint16_t> PrivateCharacters::Allocate(std::uint32_t meaning) {
    const auto& free = FreeCodes();
    while (next_ < free.size() && meanings_.contains(free[next_])) ++next_;
    if (next_ == free.size()) return std::nullopt;
    const std::uint16_t code = free[next_++];
    codes_.emplace(meaning, code);
    meanings_.emplace(code, meaning);
    // Raw entries are not counted, so HoldsCharacters stays false for a table that only keeps a
    // file's own codes.
    if (meaning < kRawBase) ++characters_;
    return code;
}

std::optional<std::uint16_t> PrivateCharacters::CodeFor(char32_t character) {
    if (auto found = codes_.find(character); found != codes_.end()) return found->second;
    return Allocate(character);
}

std::optional<std::uint16_t> PrivateCharacters::CodeForRaw(std::uint16_t raw) {
    const std::uint32_t meaning = kRawBase + raw;
    if (auto found = codes_.find(meaning); found != codes_.end()) return found->second;
    // A raw code takes itself when nothing holds it yet, so the file's bytes come back unchanged;
    // only when the code is already taken does it get another one from the list.
    if (!meanings_.contains(raw)) {
        codes_.emplace(meaning, raw);
        meanings_.emplace(raw, meaning);
        return raw;
    }
    return Allocate(meaning);
}

std::optional<char32_t> PrivateCharacters::CharacterAt(std::uint16_t code) const {
    const auto found = meanings_.find(code);
    if (found == meanings_.end() || found->second >= kRawBase) return std::nullopt;
    return static_cast<char32_t>(found->second);
}

std::optional<std::uint16_t> PrivateCharacters::KeptCodeAt(std::uint16_t code) const {
    const auto found = meanings_.find(code);
    if (found == meanings_.end() || found->second < kRawBase) return std::nullopt;
    return static_cast<std::uint16_t>(found->second - kRawBase);
}

} // namespace tessaline
