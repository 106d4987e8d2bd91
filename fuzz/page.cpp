// What the browser's build does its own way, on any settings, file and name: the page's settings
// reader refuses only with its own error; what it tells the page is JSON; a book it makes is the
// desktop's book of the same text byte for byte; and its stored ZIP gives back every entry's name
// and bytes to a ZIP reader.

#include <fuzzer/FuzzedDataProvider.h>
#include <zip.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Check.h"
#include "books/BookName.h"
#include "books/LibzipArchive.h"
#include "books/MakeBook.h"
#include "books/SerialBook.h"
#include "options/OptionValues.h"
#include "reflow/Pipeline.h"
#include "reflow/SmartReflow.h"
#include "system/AppError.h"
#include "system/Utf8.h"
#include "textfile/DocumentFile.h"
#include "web/PageConversion.h"
#include "web/PageOptions.h"
#include "web/StoredZip.h"

namespace {

using namespace tessaline;
using Entries = std::vector<std::pair<std::string, std::string>>;

// A JSON value from `at`, with what may follow it skipped: false where the text is no JSON.
class JsonCheck {
public:
    explicit JsonCheck(std::string_view text) : text_(text) {}

    bool Whole() { return Value() && (Space(), at_ == text_.size()); }

private:
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }
    bool Take(char c) {
        Space();
        if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
        return false;
    }
    bool Word(std::string_view word) {
        if (text_.substr(at_).starts_with(word)) return at_ += word.size(), true;
        return false;
    }
    bool String() {
        if (!Take('"')) return false;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (at_ == text_.size()) return false;
            const char e = text_[at_++];
            if (e == 'u') {
                for (int i = 0; i < 4; ++i)
                    if (at_ == text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_++]))) return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool Number() {
        const std::size_t from = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        return at_ > from && std::isdigit(static_cast<unsigned char>(text_[at_ - 1]));
    }
    template <typename Member>
    bool List(char close, Member member) {
        if (Take(close)) return true;
        do
            if (!member()) return false;
        while (Take(','));
        return Take(close);
    }
    bool Value() {
        Space();
        if (at_ == text_.size()) return false;
        switch (text_[at_]) {
        case '{':
            ++at_;
            return List('}', [&] { return String() && Take(':') && Value(); });
        case '[':
            ++at_;
            return List(']', [&] { return Value(); });
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Every entry of a ZIP archive, read back with libzip, which checks each entry's CRC as it reads.
Entries ReadZip(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    FUZZ_CHECK(source != nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    FUZZ_CHECK(archive != nullptr);
    Entries entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        FUZZ_CHECK(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) == 0);
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        FUZZ_CHECK(file != nullptr);
        FUZZ_CHECK(zip_fread(file, data.data(), data.size()) == static_cast<zip_int64_t>(data.size()));
        char more;
        FUZZ_CHECK(zip_fread(file, &more, 1) == 0); // the end, with the CRC checked
        zip_fclose(file);
        entries.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW), std::move(data));
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return entries;
}

// A file name as a browser hands it over: UTF-8 without a NUL.
std::string BrowserName(std::string_view bytes) {
    std::string name;
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Step step = utf8::Decode(bytes, at);
        if (step.CodePoint && *step.CodePoint != 0) name.append(bytes.substr(at, step.Length));
        at += step.Length ? step.Length : 1;
    }
    return name;
}

// The book the desktop makes of the same file with the same settings, as the converter makes it.
std::string DesktopBook(std::string_view bytes, const OptionValues& settings, const web::PageRequest& request) {
    PrivateCharacters characters;
    DocumentRead read = DecodeDocumentText(bytes, settings.Program().Encodings().Input, characters);
    const ProgramOptions& options = settings.Program();
    const ReflowOptions rules = options.ChkBookSmart ? ReadingRules(settings.Rules()) : settings.Rules();
    // The converter reads a title from a file name with its control characters shown.
    const std::string name = books::BookNameOf(request.FileName);
    books::SerialBook serial =
        books::ConvertSerial({{name, read.Text}}, {&characters}, {options.ChkBookSiteLines, options.ChkBookNotes, options.ChkBookNotesOut},
                             [&](std::string_view all) { return PartsConverter(all, rules, {}); });
    books::LibzipArchive archive(books::kBookDeflateLevel);
    return books::MakeBook(serial.Parts, name, request.Modified, {}, archive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string lines = in.ConsumeRandomLengthString(300);
    web::PageRequest request;
    request.FileName = BrowserName(in.ConsumeRandomLengthString(40));
    request.Modified = in.ConsumeIntegralInRange<std::int64_t>(0, 4102444800); // up to 2100
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    OptionValues settings;
    try {
        settings = web::ReadPageSettings(lines);
    } catch (const AppError&) {
        return 0;
    }
    web::PageResult result;
    try {
        result = web::ConvertForPage(bytes, settings, request, {}, {});
    } catch (const AppError&) {
        return 0;
    }
    FUZZ_CHECK(JsonCheck(result.Info).Whole());

    Entries stored = {{request.FileName + ".txt", bytes}, {"result", result.Bytes}};
    if (settings.Program().CmbResultFormat == ResultFormat::Epub) {
        FUZZ_CHECK(result.Bytes == DesktopBook(bytes, settings, request));
    }
    web::StoredZip zip(0x5021, 0x6000);
    for (const auto& [name, content] : stored) zip.Add(name, content);
    for (auto& [name, content] : stored) name = web::ZipEntryName(name);
    FUZZ_CHECK(ReadZip(zip.Finish()) == stored);
    return 0;
}
