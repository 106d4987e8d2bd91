#pragma once
// The one document the program works on.

#include <string>

namespace tessaline {

struct DocumentState {
    std::string SourceText;  // as loaded: CP949, CR LF after every line
    std::string ResultText;  // the latest conversion of a non-empty text
    std::string CurrentFile; // path of the file last opened, exactly as passed (UTF-8)
    bool ResultValid = false; // ResultText is the conversion of SourceText under the present rules
};

} // namespace tessaline
