#pragma once
// A document text is CP949, yet a file may hold characters CP949 lacks. Each such character
// rides through the text as one double-byte code that CP949 leaves unassigned (a lead byte
// with a proper second half, so the text model sees one wide character that is never a
// space, a line break or a list character), and this table, kept with the document, says
// which character every such code stands for.
//
// Unassigned codes that a CP949 file itself holds are entered too, as standing for
// themselves, so that no character is ever given a code the text already uses.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace tessaline {

class PrivateCharacters {
public:
    // How many codes a document can hand out in all.
    static std::size_t Capacity();

    // The code standing for `character` (which CP949 lacks), a new one when it has none yet;
    // nothing when every free code is taken.
    std::optional<std::uint16_t> CodeFor(char32_t character);

    // The code that keeps the unassigned code `raw` of a CP949 file as it was: `raw` itself,
    // unless this document already uses `raw` for something else. Nothing when no code is left.
    std::optional<std::uint16_t> CodeForRaw(std::uint16_t raw);

    // What `code` stands for: a character, or nothing (an unassigned code kept as it was, or
    // a code this table has never handed out).
    std::optional<char32_t> CharacterAt(std::uint16_t code) const;

    // The unassigned code of a CP949 file that `code` keeps, or nothing.
    std::optional<std::uint16_t> KeptCodeAt(std::uint16_t code) const;

    // Whether any code of the table stands for a character (and not only for itself).
    bool HoldsCharacters() const { return characters_ != 0; }

    std::size_t Size() const { return meanings_.size(); }

    bool operator==(const PrivateCharacters&) const = default;

private:
    std::optional<std::uint16_t> Allocate(std::uint32_t meaning);

    std::unordered_map<std::uint32_t, std::uint16_t> codes_; // meaning -> code
    std::unordered_map<std::uint16_t, std::uint32_t> meanings_; // code -> meaning
    std::size_t next_ = 0; // position in the list of free codes where the search resumes
    std::size_t characters_ = 0; // entries that stand for a character
};

} // namespace tessaline
