#pragma once
// Opening, appending, converting and saving the one document. A command that fails throws
// AppError with the program's message; what it did before the failure stays done.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "books/MakeBook.h"
#include "documents/Document.h"
#include "documents/OriginalsNote.h"
#include "documents/Shell.h"
#include "books/Series.h"
#include "options/ProgramOptions.h"
#include "reflow/ReflowOptions.h"
#include "textfile/ReadingNotes.h"

namespace tessaline {

inline constexpr const char* kTextFileFilterDescription = "텍스트 파일";
inline constexpr const char* kTextFileFilterPattern = "*.txt";
inline constexpr const char* kBookFilterDescription = "전자책 파일";
inline constexpr const char* kBookFilterPattern = "*.epub";

// What the name proposed for a joined file begins with.
inline constexpr const char* kJoinedPrefix = "[합침]";

// Whether a file of this name is to be an e-book: by its extension, else by `chosen`.
bool NamesBook(const std::string& path, bool chosen);

// What one command (a Quick Save, or a whole batch) keeps while it disposes of originals.
struct DisposalRun {
    // Files this run has moved into the backup folder itself: never replaced through the question.
    std::set<std::string> PlacedBackups;
    // When a backup is asked for but no backup folder is set, the folder chooser is offered once
    // a run: what it answered (a folder, or nothing when cancelled), once it has been asked.
    std::optional<std::optional<std::string>> ChosenBackupFolder;
    // Originals that were to be deleted or moved but stayed where they were.
    int Kept = 0;
    // Where the others went.
    OriginalsGone Gone;
};

// The question asked before a file is replaced by one the user names; `name` is shown as it is.
std::string ReplaceQuestion(const std::string& name);
inline constexpr const char* kConfirmTitle = "Confirm";

class DocumentCommands {
public:
    DocumentCommands(DocumentState& document, Shell& shell) : doc_(document), shell_(shell) {}

    // The encodings the following commands read and save with (both automatic at first).
    void UseEncodings(const EncodingChoices& encodings) { encodings_ = encodings; }

    // Makes the file at `path` the document. False, silently and changing nothing, when no
    // file is there (a folder does not count); anything but a regular file is refused.
    bool LoadTxt(const std::string& path) { return Load(path, false); }

    // LoadTxt of a file opened to be read: with the smart mode off, the opening message
    // suggests it for a text wrapped at a fixed width.
    bool OpenToRead(const std::string& path, const ReflowOptions& rules) { return Load(path, !rules.SmartReflow); }

    // The opening message of the last file opened when it suggests the smart mode, else empty:
    // shown again once the text is on screen, whose own message would hide it.
    const std::string& SmartModeHint() const { return smartModeHint_; }

    // Appends the file at `path` to the document, separated by an empty line.
    bool LoadAndAddTxt(const std::string& path);

    // Runs the conversion of the source text; false (and nothing changed) for an empty document.
    bool ConvertText(const ReflowOptions& rules);

    // Makes the result current, converting only when it is not; with "자동 저장" on, a conversion
    // of an opened file is followed by Quick Save. True when it quick-saved.
    bool ConvertForViewing(const ReflowOptions& rules, const ProgramOptions& options);

    // Writes `text` (a text of this document) to `path` in the document's output form, replacing
    // any file there, and reports it on the status line. Returns how many characters had no form
    // in the encoding written and were written as "?".
    std::size_t SaveString(const std::string& text, const std::string& path);

    // Writes the book of this document to `path`, titled after the opened file (or `path` when
    // nothing was opened): made for reading as `options` say, read as a serial (see SaveBook).
    void SaveDocumentBook(const std::string& path, const ReflowOptions& rules, const ProgramOptions& options);

    // One file of a joined document: where its text begins in the source text, and its path.
    struct JoinedFile {
        std::size_t Begin = 0;
        std::string Path;
    };
    // Writes the book of a document joined from `files`, read as one serial (a file per episode,
    // a chapter where it holds no titles of its own); titled after `path` less a leading "[합침]".
    void SaveJoinedBook(const std::vector<JoinedFile>& files, const std::string& path, const ReflowOptions& rules,
                        const ProgramOptions& options);

    // "Save...": asks for a name and a type, text or e-book (and before replacing a file),
    // converts if needed, writes. The dialog starts in the opened file's folder with the name
    // Quick Save would give, and with the type of "결과 형식".
    void SaveAs(const ReflowOptions& rules, const ProgramOptions& options);

    // "Quick Save": writes beside the opened file under the prefixed name (as an e-book named
    // ".epub" when "결과 형식" says so), then deletes the
    // opened file (into the desktop's trash unless the options say for good) or moves it into
    // the backup folder as the options say, but only while it is still the file that was
    // opened, its text was read whole and written without a "?" in place of a character. The
    // status line says where the original went, or why it stayed although it was to go; both are
    // counted in `run`.
    void QuickSave(const ReflowOptions& rules, const ProgramOptions& options, DisposalRun* run = nullptr);

private:
    bool Load(const std::string& path, bool suggestSmartMode);
    const std::string& CurrentResult(const ReflowOptions& rules);
    // Empty when the original went as the options say (counted in `gone`), else why it stayed.
    std::string DisposeOfOriginal(const std::string& written, const ProgramOptions& options, DisposalRun& run,
                                  OriginalsGone& gone);
    std::optional<std::string> BackupFolder(const ProgramOptions& options, DisposalRun& run);
    std::string QuickSaveTarget(const ProgramOptions& options) const;
    // Writes the result as a book or as text; how many characters were written as "?".
    std::size_t SaveResult(const std::string& path, bool book, const ReflowOptions& rules,
                           const ProgramOptions& options);
    // Writes the book of `sources` (parts of this document's text) to `path`, made for reading as
    // `options` say and read as one serial, split into volumes beside `path` where `options` say,
    // replacing any file there only once the book is whole,
    // and reports it on the status line with what is missing or twice. A book that cannot be made
    // or written is reported there with the reason, and the error thrown.
    void SaveBook(const std::vector<books::SeriesSource>& sources, const std::string& path,
                  const std::optional<std::string>& bookName, std::int64_t time, const ReflowOptions& rules,
                  const ProgramOptions& options);

    DocumentState& doc_;
    Shell& shell_;
    EncodingChoices encodings_;
    std::string smartModeHint_;
    // What the last save wrote, as the status line names it: a file, or a split book's first
    // volume and how many more ("… 1권 (1-100화).epub 외 2권").
    std::string savedShown_;
};

} // namespace tessaline
