#pragma once
// One file converted as the converter converts it, and what the page shows about it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "options/OptionValues.h"
#include "reflow/Pipeline.h"
#include "textfile/DocumentFile.h"

namespace tessaline::web {

struct PageRequest {
    std::string FileName; // UTF-8, without its folder: a book's title and author come from it
    std::int64_t Modified = 0; // the file's modification time (seconds since 1970): a book's date
};

struct PageResult {
    std::string Bytes; // the converted file, as tessaline-convert writes it
    std::string Text; // a book's text as UTF-8, for showing it; empty for a text file
    // JSON: {"format" (the result format's word: "txt", "epub"), "encoding", "resultEncoding"
    // (names as EncodingName gives them), "mark" (the result
    // begins with a UTF-8 mark), "warning" (Korean, empty when the file came through whole),
    // "chapters": [{"title", "level", "line" (0-based line of the result)}]}
    std::string Info;
};

// Converts a file's `bytes` with `settings` into the result format they choose. `bytesRead`
// (may be empty) is called once the bytes are in document text and needed no more, so that
// their memory can go before the conversion takes its own.
PageResult ConvertForPage(std::string_view bytes, const OptionValues& settings, const PageRequest& request,
                          const ProgressSink& progress, const std::function<void()>& bytesRead);

// The same of a file already read (its text and `characters`, which the reading filled), with
// the encoding setting it was read by.
PageResult ConvertReadForPage(DocumentRead read, PrivateCharacters& characters, const OptionValues& settings,
                              const PageRequest& request, const ProgressSink& progress);

} // namespace tessaline::web
