#pragma once
// The encodings a text file may come in, and what reading one found out about it.

#include <cstddef>
#include <string_view>

namespace tessaline {

enum class TextEncoding { Cp949, Utf8, Utf16Le, Utf16Be };

// As the status line and the converter name it: "CP949", "UTF-8", "UTF-16LE", "UTF-16BE".
std::string_view EncodingName(TextEncoding encoding);

// A setting's choice: let the file decide, or take one encoding. A byte-order mark always
// decides; the choice governs files without one.
enum class EncodingChoice { Auto, Cp949, Utf8 };

// How files are read (those without a mark) and how results are saved.
struct EncodingChoices {
    EncodingChoice Input = EncodingChoice::Auto;
    EncodingChoice Output = EncodingChoice::Auto;
};

// What reading a file into document text found.
struct TextFacts {
    TextEncoding Encoding = TextEncoding::Cp949;
    bool HadMark = false;
    bool LfBreaks = false; // it had line breaks, and every one was a lone LF
    std::size_t BytesAfterZero = 0; // bytes after the zero byte (or U+0000) where reading stopped
    std::size_t InvalidSequences = 0; // pieces that are no character in the encoding read
    std::size_t Unplaced = 0; // characters for which the document had no free code ("?")

    // Whether the document text holds the whole file, every character as it was.
    bool ReadWhole() const { return BytesAfterZero == 0 && InvalidSequences == 0 && Unplaced == 0; }
};

} // namespace tessaline
