// The chapter finder on any document text: titles in text order, each inside one line.

#include <cstdint>
#include <string>

#include "Check.h"
#include "books/ChapterFinder.h"
#include "textfile/DocumentFile.h"

using namespace tessaline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrivateCharacters characters;
    // A document text as the converter leaves it; the raw bytes too, which need not be one.
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string document = DecodeDocumentText(raw, EncodingChoice::Auto, characters).Text;
    for (const std::string& text : {document, raw}) {
        const std::vector<books::Heading> headings = books::FindChapters(text);
        std::size_t after = 0;
        for (const books::Heading& heading : headings) {
            FUZZ_CHECK(heading.Begin >= after && heading.Begin < heading.End && heading.End <= text.size());
            FUZZ_CHECK(heading.Level >= 1);
            const std::string_view title = std::string_view(text).substr(heading.Begin, heading.End - heading.Begin);
            if (&text == &document) FUZZ_CHECK(title.find_first_of("\r\n") == std::string_view::npos);
            books::LineCharacters(title);
            after = heading.End;
        }
        FUZZ_CHECK(books::FindChapters(text).size() == headings.size());
    }
    return 0;
}
