// The engine's entry points for the page's worker. One conversion at a time: the worker calls
// in turn and copies each result out before the next call.

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "books/DosDate.h"
#include "system/AppError.h"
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

// Converts `size` bytes at `input` (from malloc; freed here, as soon as they are read) with
// `settings` (lines KEY=VALUE) into the text file or EPUB book they choose, of the file `name`
// (UTF-8) last changed at `modified` (seconds since 1970). 1 on success, 0 when the result's
// info holds an error.
EMSCRIPTEN_KEEPALIVE int tessaline_convert(char* input, std::size_t size, const char* settings, const char* name,
                                           double modified) {
    last = {};
    const int done = Guarded([&] {
        const OptionValues values = ReadPageSettings(settings);
        const PageRequest request{name, static_cast<std::int64_t>(modified)};
        PageResult result = ConvertForPage(
            {input, size}, values, request, [](const std::string& text) { ReportProgress(text.c_str()); },
            [&] {
                std::free(input);
                input = nullptr;
            });
        last = {std::move(result.Bytes), std::move(result.Text), std::move(result.Info)};
    });
    std::free(input);
    return done;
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
