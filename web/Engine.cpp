// The engine's entry points for the page's worker. One conversion at a time: the worker calls
// in turn and copies each result out before the next call.

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "books/DosDate.h"
#include "system/AppError.h"
#include "textfile/DocumentFile.h"
#include "textfile/Json.h"
#include "web/PageConversion.h"
#include "web/PageOptions.h"
#include "web/StoredZip.h"

namespace {

using namespace tessaline;
using namespace tessaline::web;

EM_JS(void, ReportProgress, (const char* text), {
    if (Module.onProgress) Module.onProgress(UTF8ToString(text));
});

// The last result: its bytes, and its facts or error as JSON.
struct Outcome {
    std::string Bytes;
    std::string Text; // a book's text, for showing it
    std::string Info;
};
Outcome last;
std::unique_ptr<StoredZip> zip;

// A file being read in pieces, with the settings it is read and converted by.
struct Reading {
    OptionValues Settings;
    PrivateCharacters Characters;
    std::unique_ptr<DocumentReading> Document;
    std::string Piece; // where the page puts the next piece
};
std::unique_ptr<Reading> reading;

void Failed(const std::string& message) {
    last = {};
    last.Info = "{\"error\":" + JsonString(message) + "}";
}

// Runs `work`, turning what it throws into the page's message.
template <typename Work>
int Guarded(Work work) {
    try {
        work();
        return 1;
    } catch (const AppError& error) {
        Failed(error.what());
    } catch (const std::bad_alloc&) {
        Failed("메모리가 부족해 변환하지 못했습니다");
    } catch (const std::exception& error) {
        Failed(std::string("변환하지 못했습니다: ") + error.what());
    }
    return 0;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tessaline_options() {
    static const std::string json = PageOptionsJson();
    return json.c_str();
}

// Begins reading a file of `size` bytes to convert with `settings` (lines KEY=VALUE), dropping any
// reading left unfinished. 1, or 0 when the result's info holds an error.
EMSCRIPTEN_KEEPALIVE int tessaline_read_begin(const char* settings, double size) {
    reading.reset();
    last = {};
    return Guarded([&] {
        auto begun = std::make_unique<Reading>();
        begun->Settings = ReadPageSettings(settings);
        begun->Document = std::make_unique<DocumentReading>(static_cast<std::size_t>(size),
                                                            begun->Settings.Program().Encodings().Input,
                                                            begun->Characters);
        reading = std::move(begun);
    });
}

// Where the page puts the next piece of `size` bytes; null without memory for it.
EMSCRIPTEN_KEEPALIVE char* tessaline_read_buffer(std::size_t size) {
    try {
        reading->Piece.resize(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return reading->Piece.data();
}

// Reads the piece put in the buffer. 1, or 0 when the result's info holds an error.
EMSCRIPTEN_KEEPALIVE int tessaline_read_piece(std::size_t size) {
    const int done = Guarded([&] { reading->Document->Add({reading->Piece.data(), size}); });
    if (!done) reading.reset();
    return done;
}

// Converts the file read, of the name `name` (UTF-8) last changed at `modified` (seconds since
// 1970), into the text file or EPUB book its settings choose. 1 on success, 0 when the result's
// info holds an error.
EMSCRIPTEN_KEEPALIVE int tessaline_convert_read(const char* name, double modified) {
    last = {};
    const std::unique_ptr<Reading> read = std::move(reading);
    return Guarded([&] {
        std::string().swap(read->Piece);
        DocumentRead document = read->Document->Finish();
        read->Document.reset();
        const PageRequest request{name, static_cast<std::int64_t>(modified)};
        PageResult result = ConvertReadForPage(std::move(document), read->Characters, read->Settings, request,
                                               [](const std::string& text) { ReportProgress(text.c_str()); });
        last = {std::move(result.Bytes), std::move(result.Text), std::move(result.Info)};
    });
}

EMSCRIPTEN_KEEPALIVE const char* tessaline_result_data() { return last.Bytes.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tessaline_result_size() { return last.Bytes.size(); }
EMSCRIPTEN_KEEPALIVE const char* tessaline_result_text() { return last.Text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tessaline_result_text_size() { return last.Text.size(); }
EMSCRIPTEN_KEEPALIVE const char* tessaline_result_info() { return last.Info.c_str(); }
EMSCRIPTEN_KEEPALIVE void tessaline_result_release() { last = {}; }

// Every entry is dated `seconds` since 1970 as a calendar read in UTC gives them.
EMSCRIPTEN_KEEPALIVE void tessaline_zip_begin(double seconds) {
    const books::DosStamp stamp = books::DosStampOf(static_cast<std::int64_t>(seconds));
    zip = std::make_unique<StoredZip>(stamp.Date, stamp.Time);
}

// Adds an entry (name UTF-8); 0 with an error in the result's info when the archive is full.
EMSCRIPTEN_KEEPALIVE int tessaline_zip_add(const char* name, const char* data, std::size_t size) {
    return Guarded([&] { zip->Add(name, {data, size}); });
}

// The archive becomes the result.
EMSCRIPTEN_KEEPALIVE void tessaline_zip_finish() {
    last = {zip->Finish(), {}, "{}"};
    zip.reset();
}

} // extern "C"
