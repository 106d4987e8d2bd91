// The book writer on any converted text and any title and author: every entry it writes is
// well-formed UTF-8 XML text as far as characters and entities go, and the same input gives the
// same entries.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Check.h"
#include "books/EpubBook.h"
#include "system/Utf8.h"
#include "textfile/DocumentFile.h"

namespace {

using namespace tessaline;

// Keeps the entries as they are made, in memory, without a ZIP library.
class EntryList final : public books::ZipArchive {
public:
    using books::ZipArchive::Add;
    // Runs the content callback at once and keeps the name with its bytes, ignoring the packing.
    // The written callback, when set, follows right after.
    void Add(const std::string& name, books::EntryContent content, books::Packing,
             books::EntryWritten written) override {
        entries_.emplace_back(name, content());
        if (written) written();
    }
    // The in-memory list writes nothing, so finishing returns an empty string and ignores the
    // time.
    std::string Finish(std::int64_t) override { return {}; }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// True when the text decodes as UTF-8 throughout and holds only characters XML allows. Below 0x20
// only tab, LF and CR pass; surrogates, U+FFFE and U+FFFF fail.
bool XmlCharacters(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Step step = utf8::Decode(text, at);
        // A step without a code point is an undecodable sequence, which fails the check.
        if (!step.CodePoint) return false;
        const char32_t c = *step.CodePoint;
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF)
            return false;
        at += step.Length;
    }
    return true;
}

// Every "&" opens an entity the XML itself defines, or a character reference.
bool EntitiesClosed(std::string_view text) {
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const std::string_view rest = text.substr(at);
        // A character reference passes on its "&#" alone; its digits and closing semicolon are not
        // checked.
        bool known = rest.starts_with("&#");
        // Any other ampersand must begin one of the five predefined entities with its semicolon:
        // "&amp;" passes, "&copy;" fails.
        for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) known = known || rest.starts_with(entity);
        if (!known) return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> Write(const std::string& text, const PrivateCharacters& characters,
                                                       const books::BookInfo& info, bool untitled) {
    std::vector<books::Chapter> chapters;
    // Only in the untitled case is the book title handed to AddChapters.
    books::AddChapters(chapters, text, characters, untitled ? std::optional<std::string>(info.Title) : std::nullopt);
    EntryList archive;
    books::WriteEpub(chapters, info, archive);
    return archive.Entries();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    books::BookInfo info;
    // Input is consumed in a fixed order: title, author, time, the untitled flag, then the rest as
    // document bytes. A saved input therefore replays the same case.
    info.Title = in.ConsumeRandomLengthString(40);
    info.Author = in.ConsumeRandomLengthString(20);
    info.Time = in.ConsumeIntegral<std::int64_t>();
    const bool untitled = in.ConsumeBool();
    PrivateCharacters characters;
    // The remaining bytes are decoded as a document file is, with EncodingChoice::Auto, filling
    // characters.
    const std::string text = DecodeDocumentText(in.ConsumeRemainingBytesAsString(), EncodingChoice::Auto, characters).Text;

    const auto entries = Write(text, characters, info, untitled);
    FUZZ_CHECK(!entries.empty());
    for (const auto& [name, bytes] : entries) {
        // Only entries whose names end in an XML kind are checked; any other entry is skipped.
        if (!(name.ends_with(".xhtml") || name.ends_with(".xml") || name.ends_with(".opf") || name.ends_with(".ncx") ||
              name.ends_with(".svg")))
            continue;
        FUZZ_CHECK(XmlCharacters(bytes));
        FUZZ_CHECK(EntitiesClosed(bytes));
    }
    // A second write from the same inputs must give the same names and bytes in the same order.
    FUZZ_CHECK(Write(text, characters, info, untitled) == entries);
    return 0;
}
