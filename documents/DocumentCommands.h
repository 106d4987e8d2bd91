#pragma once
// Opening, appending, converting and saving the one document. A command that fails throws
// AppError with the program's message; what it did before the failure stays done.

#include <set>
#include <string>

#include "documents/Document.h"
#include "documents/ReadingNotes.h"
#include "options/ProgramOptions.h"
#include "documents/Shell.h"
#include "reflow/ReflowOptions.h"

namespace tessaline {

inline constexpr const char* kTextFileFilterDescription = "텍스트 파일";
inline constexpr const char* kTextFileFilterPattern = "*.txt";

// Files that one run of commands has moved into the backup folder itself; such a file is never
// replaced through the overwrite question.
using PlacedBackups = std::set<std::string>;

class DocumentCommands {
public:
    DocumentCommands(DocumentState& document, Shell& shell) : doc_(document), shell_(shell) {}

    // The encodings the following commands read and save with (both automatic at first).
    void UseEncodings(const EncodingChoices& encodings) { encodings_ = encodings; }

    // Makes the file at `path` the document. False, silently and changing nothing, when no
    // file is there (a folder does not count).
    bool LoadTxt(const std::string& path);

    // Appends the file at `path` to the document, separated by an empty line.
    bool LoadAndAddTxt(const std::string& path);

    // Runs the conversion of the source text; false (and nothing changed) for an empty document.
    bool ConvertText(const ReflowOptions& rules);

    // Makes the result current, converting only when it is not; with "자동 저장" on, a conversion
    // of an opened file is followed by Quick Save.
    void ConvertForViewing(const ReflowOptions& rules, const ProgramOptions& options);

    // Writes `text` (a text of this document) to `path` in the document's output form, replacing
    // any file there, and reports it on the status line. Returns how many characters had no form
    // in the encoding written and were written as "?".
    std::size_t SaveString(const std::string& text, const std::string& path);

    // "Save...": asks for a name, converts if needed, writes.
    void SaveAs(const ReflowOptions& rules);

    // "Quick Save": writes beside the opened file under the prefixed name, then deletes the
    // opened file or moves it into the backup folder as the options say, but only when its text
    // was read whole and written without a "?" in place of a character; otherwise the original
    // stays and the status line says why.
    // Returns false when the original was to go but stayed for that reason.
    bool QuickSave(const ReflowOptions& rules, const ProgramOptions& options, PlacedBackups* placed = nullptr);

private:
    const std::string& CurrentResult(const ReflowOptions& rules);
    void DisposeOfOriginal(const std::string& written, const ProgramOptions& options, PlacedBackups* placed);

    DocumentState& doc_;
    Shell& shell_;
    EncodingChoices encodings_;
};

} // namespace tessaline
