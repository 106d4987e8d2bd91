#pragma once
// How a file's bytes become a document text: CP949 bytes with CR LF after every line.

#include <string>
#include <string_view>

namespace tessaline {

// UTF-16LE with the mark FF FE is decoded (cut at U+0000, lone CR / lone LF / U+2028 to
// CR LF) and converted to CP949 with "?" for missing characters; anything else is taken as
// CP949 bytes. Then lines are split at CR LF, lone CR or lone LF, the text is cut at its first
// zero byte, and the lines are joined with CR LF after every one, the last included.
std::string DocumentTextFromBytes(std::string_view bytes);

// Reads `path` and returns its document text. Throws AppError "Cannot open file ...".
std::string ReadDocumentText(const std::string& path);

} // namespace tessaline
