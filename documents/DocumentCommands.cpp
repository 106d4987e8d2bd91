/*
 * Carries out the commands on the one open document. It loads or appends a file into the CP949
 * source text and converts it under the rules, reusing the result while ResultValid holds. It
 * saves the result as text or as an e-book, possibly cut into volumes. After a quick save it can
 * dispose of the original by deleting it, moving it to the trash, or moving it to a backup folder.
 * Progress and outcomes go to the shell's status line, and questions go through the shell's
 * dialogs. A DisposalRun lets several quick saves share one backup-folder answer and the backups
 * already placed.
 */
#include "documents/DocumentCommands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "books/BookName.h"
#include "books/LibzipArchive.h"
#include "books/SerialBook.h"
#include "documents/QuickSaveControls.h"
#include "documents/SmartModeNote.h"
#include "documents/StatusLine.h"
#include "paths/Paths.h"
#include "reflow/Pipeline.h"
#include "reflow/SmartReflow.h"
#include "system/AppError.h"
#include "system/Files.h"
#include "system/Trash.h"
#include "textfile/DocumentFile.h"
#include "textfile/ReadingNotes.h"
#include "textfile/ShownNames.h"

namespace tessaline {
namespace {

constexpr const char* kBackupQuestion = "백업폴더에 같은 이름의 파일이 있습니다. 덮어씌울까요?";

// Why an original stayed, after "원본 보존: ".
constexpr const char* kOriginalChanged = "연 뒤에 바뀐 파일";
constexpr const char* kNoBackupFolder = "백업폴더가 지정되지 않음";
constexpr const char* kDeleteFailed = "삭제 실패";
constexpr const char* kTrashFailed = "휴지통으로 옮기기 실패";
constexpr const char* kMoveFailed = "백업폴더로 옮기기 실패";
// After the book's name, before the reason.
constexpr const char* kBookNotSaved = "전자책 저장 실패";

// Gives the failure text, a space, and the reason in parentheses.
std::string Failed(const char* what, const std::string& reason) { return std::string(what) + " (" + reason + ")"; }

// Deleted for good, or moved to the desktop's trash from where the user can restore it.
std::string Deleted(const std::string& original, const ProgramOptions& options, OriginalsGone& gone) {
    // An empty return means the original is gone and the matching counter was raised. Any other
    // text is the reason the original stayed.
    if (options.ChkTrashOriginal) {
        const files::Outcome outcome = files::MoveToTrash(original);
        if (!outcome) return Failed(kTrashFailed, outcome.Reason());
        ++gone.Trashed;
        return {};
    }
    const files::Outcome outcome = files::Delete(original);
    if (!outcome) return Failed(kDeleteFailed, outcome.Reason());
    ++gone.Deleted;
    return {};
}

// The name a book's title is read from: a CP949 name decoded, without the mark that says so.
std::string BookNameOf(const std::string& path) { return books::BookNameOf(FileNameOf(path)); }

} // namespace

// The extension decides over the chosen file type: ".epub" always names a book and ".txt" never
// does. Any other name follows `chosen`.
bool NamesBook(const std::string& path, bool chosen) {
    const std::string name = FileNameOf(path);
    // The name must be longer than the extension, so a bare ".epub" does not count. The name's
    // characters are lowered before comparing, so "Story.EPUB" matches.
    auto endsWith = [&name](std::string_view extension) {
        return name.size() > extension.size() &&
               std::equal(extension.rbegin(), extension.rend(), name.rbegin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (endsWith(".epub")) return true;
    if (endsWith(".txt")) return false;
    return chosen;
}

std::string ReplaceQuestion(const std::string& name) { return name + " 파일이 이미 있습니다. 덮어씌울까요?"; }

bool DocumentCommands::Load(const std::string& path, bool suggestSmartMode) {
    const files::PathKind kind = files::KindOf(path);
    // Only a missing path or a folder returns false; every other kind of path goes on to be read.
    if (kind == files::PathKind::Missing || kind == files::PathKind::Folder) return false;
    const std::string name = ShownName(FileNameOf(path));
    ShowStatus(shell_, name + " 여는중...");
    // The read fills a fresh table, and the document is changed only after ReadDocumentFile
    // returns. A read that throws therefore leaves the open document as it was.
    PrivateCharacters characters;
    DocumentRead read = ReadDocumentFile(path, encodings_.Input, characters);
    doc_.SourceText = std::move(read.Text);
    doc_.Characters = std::move(characters);
    doc_.Source = read.Facts;
    doc_.ResultValid = false;
    doc_.CurrentFile = path;
    doc_.CurrentFileIdentity = read.Identity;
    // smartModeHint_ keeps the whole status text only when there is a smart-mode note; otherwise
    // it is emptied.
    const std::string smartNote = suggestSmartMode ? SmartModeNote(doc_.SourceText) : std::string();
    const std::string opened = name + " 열기 완료." + OpenedNote(read.Facts);
    smartModeHint_ = smartNote.empty() ? std::string() : opened + smartNote;
    ShowStatus(shell_, opened + smartNote);
    shell_.RedrawQueue();
    return true;
}

bool DocumentCommands::LoadAndAddTxt(const std::string& path) {
    ShowStatus(shell_, ShownName(FileNameOf(path)) + " 덧붙여 여는중...");
    // Shares the document's table, so the new text's codes never clash with the old text's.
    const DocumentRead read = ReadDocumentFile(path, encodings_.Input, doc_.Characters);
    const std::string& added = read.Text;
    // A document made only by appending is saved as its first file would be.
    if (doc_.SourceText.empty() && doc_.CurrentFile.empty()) doc_.Source = read.Facts;
    // Room for the two-byte CR LF placed between the old text and the added one.
    doc_.SourceText.reserve(doc_.SourceText.size() + 2 + added.size());
    doc_.SourceText += "\r\n";
    doc_.SourceText += added;
    doc_.ResultValid = false;
    shell_.RedrawQueue();
    return true;
}

bool DocumentCommands::ConvertText(const ReflowOptions& rules) {
    // ResultValid is set only when the conversion reports success. After a failure it stays false,
    // and the next view or save converts again.
    const bool converted = tessaline::ConvertText(
        doc_.SourceText, rules, [this](const std::string& progress) { ShowStatus(shell_, progress); }, doc_.ResultText);
    if (converted) doc_.ResultValid = true;
    return converted;
}

bool DocumentCommands::ConvertForViewing(const ReflowOptions& rules, const ProgramOptions& options) {
    // Returns true only when it converted just now and then quick-saved. An already valid result,
    // a failed conversion, auto-save being off, or no opened file all return false, although a
    // successful conversion still stays valid.
    if (doc_.ResultValid || !ConvertText(rules)) return false;
    if (!options.ChkAutoSave || doc_.CurrentFile.empty()) return false;
    QuickSave(rules, options);
    return true;
}

const std::string& DocumentCommands::CurrentResult(const ReflowOptions& rules) {
    // Converts only when the result is stale. Either way it returns ResultText as it then stands.
    if (!doc_.ResultValid) ConvertText(rules);
    return doc_.ResultText;
}

std::size_t DocumentCommands::SaveString(const std::string& text, const std::string& path) {
    // The output form follows what reading the source found and the chosen output encoding. The
    // count of characters that encoding could not hold is returned, and QuickSave passes it on to
    // KeepOriginalReason.
    const OutputForm form = ChooseOutputForm(doc_.Source, encodings_.Output);
    const EncodedText encoded = EncodeDocumentText(text, doc_.Characters, form);
    files::WriteFile(path, encoded.Bytes);
    savedShown_ = ShownPath(path);
    ShowStatus(shell_, savedShown_ + " 저장 완료" + ReplacedNote(form.Encoding, encoded.Replaced));
    return encoded.Replaced;
}

void DocumentCommands::SaveDocumentBook(const std::string& path, const ReflowOptions& rules,
                                        const ProgramOptions& options) {
    // The title comes from the opened file's name, or from the target path when nothing was
    // opened. In that case BookTime gets an empty list.
    const std::string name = BookNameOf(doc_.CurrentFile.empty() ? path : doc_.CurrentFile);
    std::vector<std::string> read;
    if (!doc_.CurrentFile.empty()) read.push_back(doc_.CurrentFile);
    SaveBook({{name, doc_.SourceText}}, path, name, books::BookTime(read), rules, options);
}

void DocumentCommands::SaveBook(const std::vector<books::SeriesSource>& sources, const std::string& path,
                                const std::optional<std::string>& bookName, std::int64_t time,
                                const ReflowOptions& rules, const ProgramOptions& options) {
    std::string summary;
    try {
        // With ChkBookSmart on, the book is converted under ReadingRules(rules) instead of the
        // rules as given.
        const ReflowOptions bookRules = options.ChkBookSmart ? ReadingRules(rules) : rules;
        const ProgressSink progress = [this](const std::string& text) { ShowStatus(shell_, text); };
        // Every source shares the document's one character table, because all of the texts were
        // read into it.
        books::SerialBook serial = books::ConvertSerial(
            sources, std::vector<const PrivateCharacters*>(sources.size(), &doc_.Characters),
            {options.ChkBookSiteLines, options.ChkBookNotes, options.ChkBookNotesOut},
            [&](std::string_view all) { return PartsConverter(all, bookRules, progress); });
        summary = books::SeriesSummary(serial.Read);
        std::vector<std::string> volumes;
        books::MakeVolumes(
            serial.Parts, bookName, time, {},
            books::VolumePlan::Of(options.VolumesByParts(), options.EpisodesPerVolume()),
            [] { return std::make_unique<books::LibzipArchive>(books::kBookDeflateLevel); },
            [&](const books::VolumeCut* volume, std::string book) {
                // A null volume means the book is not cut into volumes: serial.Converted is
                // cleared and the whole book is written to `path` itself.
                if (!volume) serial.Converted.clear();
                const std::string written = volume ? books::VolumePath(path, *volume) : path;
                files::WriteFile(written, book, files::Durability::OnDisk, files::WrittenBytes::Released);
                volumes.push_back(written);
            });
        // Shows the first volume's path and the number of the others. For example, three volumes
        // show the first path followed by " 외 2권".
        savedShown_ = ShownPath(volumes.front());
        if (volumes.size() > 1) savedShown_ += " 외 " + std::to_string(volumes.size() - 1) + "권";
    } catch (const std::exception& error) {
        // The failure is shown and then rethrown, so the caller still sees the error. The summary
        // is shown only after a successful save.
        ShowStatus(shell_, ShownPath(path) + " " + kBookNotSaved + " (" + ErrorMessage(error) + ")");
        throw;
    }
    ShowStatus(shell_, savedShown_ + " 저장 완료" + (summary.empty() ? "" : " (" + summary + ")"));
}

void DocumentCommands::SaveJoinedBook(const std::vector<JoinedFile>& joined, const std::string& path,
                                      const ReflowOptions& rules, const ProgramOptions& options) {
    std::vector<books::SeriesSource> sources;
    std::vector<std::string> read;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        const std::size_t begin = std::min(joined[i].Begin, doc_.SourceText.size());
        // Each part ends two bytes, the CR LF between appended texts, before the next part's
        // Begin, and the last part runs to the end. With Begins 0 and 120, the first part is bytes
        // 0 to 117. max(end, begin) keeps the length from going negative.
        const std::size_t end = i + 1 < joined.size() ? joined[i + 1].Begin - 2 : doc_.SourceText.size();
        sources.push_back({BookNameOf(joined[i].Path),
                           std::string_view(doc_.SourceText).substr(begin, std::max(end, begin) - begin)});
        read.push_back(joined[i].Path);
    }
    // The mark of a proposed name is no author, as "[작가] 제목" would read it.
    std::string name = BookNameOf(path);
    // The prefix is removed only if something remains after it, so a name that is nothing but the
    // prefix stays as it is.
    if (name.starts_with(kJoinedPrefix) && name.size() > std::strlen(kJoinedPrefix))
        name.erase(0, std::strlen(kJoinedPrefix));
    SaveBook(sources, path, name, books::BookTime(read), rules, options);
}

std::size_t DocumentCommands::SaveResult(const std::string& path, bool book, const ReflowOptions& rules,
                                         const ProgramOptions& options) {
    // A text save returns the number of replaced characters, while a book save returns 0.
    if (!book) return SaveString(CurrentResult(rules), path);
    SaveDocumentBook(path, rules, options);
    return 0;
}

void DocumentCommands::SaveAs(const ReflowOptions& rules, const ProgramOptions& options) {
    if (doc_.SourceText.empty()) return;
    const std::vector<FileFilter> types = {{kTextFileFilterDescription, kTextFileFilterPattern},
                                           {kBookFilterDescription, kBookFilterPattern}};
    // The index of the book filter in `types`.
    const std::size_t bookType = 1;
    std::size_t offered = options.CmbResultFormat == ResultFormat::Epub ? bookType : 0;
    // When a file was opened, the dialog first proposes the quick-save target.
    std::string proposed = doc_.CurrentFile.empty() ? std::string() : QuickSaveTarget(options);
    std::optional<SaveChoice> choice;
    for (;;) {
        choice = shell_.AskSaveFileName(types, offered, proposed);
        // A closed dialog leaves `choice` empty and ends without saving. A name with no file
        // behind it is saved at once; only an existing file brings the question.
        if (!choice || !files::IsFile(choice->Path)) break;
        // No: another name; Cancel: no saving at all.
        const Answer answer =
            shell_.AskYesNoCancel(kConfirmTitle, ReplaceQuestion(ShownName(FileNameOf(choice->Path))));
        if (answer == Answer::Yes) break;
        if (answer == Answer::Cancel) return;
        // No reopens the dialog on the rejected path and the filter that was chosen.
        proposed = choice->Path;
        offered = choice->Type;
    }
    if (!choice) return;
    SaveResult(choice->Path, NamesBook(choice->Path, choice->Type == bookType), rules, options);
}

void DocumentCommands::QuickSave(const ReflowOptions& rules, const ProgramOptions& options, DisposalRun* run) {
    if (doc_.SourceText.empty()) return;
    const std::string target = QuickSaveTarget(options);
    const std::size_t replaced =
        SaveResult(target, options.CmbResultFormat == ResultFormat::Epub, rules, options);
    if (!options.ChkDelOriginal) return;
    DisposalRun single;
    // Without a caller's run, a local one serves this single save, so the backup folder is asked
    // for each time. A shared run keeps the answer and the placed backups across a batch.
    DisposalRun& thisRun = run ? *run : single;
    OriginalsGone gone;
    // A reason from KeepOriginalReason keeps the original without any disposal being tried.
    std::string reason = KeepOriginalReason(doc_.Source, replaced);
    if (reason.empty()) reason = DisposeOfOriginal(target, options, thisRun, gone);
    if (!reason.empty()) {
        // A kept original is counted in the run, and the status names the reason instead of the
        // counts.
        ++thisRun.Kept;
        ShowStatus(shell_, savedShown_ + " 저장 완료, " + kOriginalKeptHead + reason);
        return;
    }
    // The counts join the run only when disposal returned no reason.
    thisRun.Gone += gone;
    if (const std::string note = OriginalsNote(gone); !note.empty())
        ShowStatus(shell_, savedShown_ + " 저장 완료" + note);
}

std::string DocumentCommands::QuickSaveTarget(const ProgramOptions& options) const {
    const std::string name = FileNameOf(doc_.CurrentFile);
    // The target lies in the opened file's folder, with EdtFileHeader prefixed to its name and
    // ".epub" replacing the extension for the e-book format. With an empty prefix and the text
    // format, the target is the original itself.
    return FolderPartOf(doc_.CurrentFile) +
           PrefixedName(options.EdtFileHeader,
                        options.CmbResultFormat == ResultFormat::Epub ? WithExtension(name, ".epub") : name);
}

std::optional<std::string> DocumentCommands::BackupFolder(const ProgramOptions& options, DisposalRun& run) {
    // A configured folder wins. Otherwise the folder is asked for only while the run holds no
    // answer, and later saves of the same run reuse it.
    if (!options.EdtBackupFolder.empty()) return options.EdtBackupFolder;
    if (!run.ChosenBackupFolder) run.ChosenBackupFolder = shell_.AskFolder(kBackupFolderCaption);
    return *run.ChosenBackupFolder;
}

std::string DocumentCommands::DisposeOfOriginal(const std::string& written, const ProgramOptions& options,
                                                DisposalRun& run, OriginalsGone& gone) {
    const std::string& original = doc_.CurrentFile;
    // Nothing to dispose of, or the original is the file just written (an empty prefix).
    const auto identity = files::IdentityOf(original);
    if (!identity || files::SameFile(original, written)) return {};
    // Grown, rewritten or replaced since it was opened: what it holds now was never converted.
    if (identity != doc_.CurrentFileIdentity) return kOriginalChanged;

    // Without backups the original is deleted or moved to the trash, as ChkTrashOriginal decides.
    if (!options.ChkBackup) return Deleted(original, options, gone);
    const std::optional<std::string> folder = BackupFolder(options, run);
    if (!folder) return kNoBackupFolder;
    const std::string backup = *folder + "/" + FileNameOf(original);
    // Counts the backup and records its folder for the status note. Both a move and an original
    // already in place end here.
    auto backedUp = [&] {
        ++gone.BackedUp;
        gone.BackupFolder = *folder;
        return std::string();
    };
    // A successful move records the backup in the run, so a later original of the same name in
    // this run cannot replace it.
    auto moved = [&](bool replace) {
        const files::Outcome outcome = files::Move(original, backup, replace);
        if (!outcome) return Failed(kMoveFailed, outcome.Reason());
        run.PlacedBackups.insert(backup);
        return backedUp();
    };
    // Nothing at the backup path means a plain move that must not replace anything.
    if (!files::IsFile(backup)) return moved(false);
    // Already where a backup would go: nothing to do.
    if (files::SameFile(original, backup)) return backedUp();
    // The backup would take the place of the file just written, or of the backup this run made.
    if (files::SameFile(written, backup) || run.PlacedBackups.contains(backup))
        return Failed(kMoveFailed, std::strerror(EEXIST));
    // The user is asked only when an unrelated older file sits at the backup path.
    switch (shell_.AskYesNoCancel(kConfirmTitle, kBackupQuestion)) {
    case Answer::Yes:
        // Replaced in one step: the old backup is gone only once the original has taken its place.
        return moved(true);
    case Answer::No:
        // No keeps the old backup and deletes or trashes the original instead.
        return Deleted(original, options, gone);
    case Answer::Cancel:
        break;
    }
    // Cancel leaves the original where it is and returns no reason. The original is therefore
    // counted as left by the answer, not as kept.
    ++gone.LeftByAnswer;
    return {};
}

} // namespace tessaline
