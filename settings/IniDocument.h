#pragma once
// An INI text in CP949, edited one key at a time so that every line it is not asked to change
// (unknown keys and sections, comments, blank lines) stays as it was. Section names and keys
// match without regard to the case of ASCII letters; the first matching section and, inside
// it, the first matching key count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::ini {

class IniDocument {
public:
    // Lines end at CR LF, a lone CR or a lone LF.
    explicit IniDocument(std::string_view text);

    // Everything after the first "=" of the key's line, or nothing when the key is absent.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Replaces the key's line where it stands; a missing key is added at the end of its
    // section, a missing section at the end of the text.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The text with CR LF after every line.
    std::string Text() const;

private:
    struct Lines {
        std::size_t Begin;
        std::size_t End;
    };
    std::optional<Lines> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(Lines body, std::string_view key) const;

    std::vector<std::string> lines_;
};

} // namespace tessaline::ini
