#pragma once
// The one document the program works on.

#include <optional>
#include <string>

#include "system/Files.h"
#include "textfile/PrivateCharacters.h"
#include "textfile/TextEncoding.h"

namespace tessaline {

struct DocumentState {
    std::string SourceText; // as loaded: CP949, CR LF after every line
    std::string ResultText; // the latest conversion of a non-empty text
    std::string CurrentFile; // path of the file last opened, exactly as passed (bytes)
    // Which file that open read: the original is disposed of only while it is still that file.
    std::optional<files::FileIdentity> CurrentFileIdentity;
    bool ResultValid = false; // ResultText is the conversion of SourceText under the present rules
    PrivateCharacters Characters; // the characters CP949 lacks that both texts hold, by their codes
    TextFacts Source; // what reading the opened file found; it decides how results are saved
};

} // namespace tessaline
