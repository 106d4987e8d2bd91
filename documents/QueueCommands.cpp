#include "documents/QueueCommands.h"

#include <algorithm>
#include <cerrno>

#include "documents/StatusLine.h"
#include "paths/Paths.h"
#include "paths/TextFileSearch.h"
#include "reflow/Pipeline.h"
#include "system/Files.h"
#include "textfile/ShownNames.h"

namespace tessaline {
namespace {

constexpr const char* kJoinTitle = "파일 이어붙이기";
constexpr const char* kJoinPrompt = "파일명을 입력해주세요.\r\n첫번째 파일과 같은 폴더에 저장됩니다.";
constexpr const char* kJoinDone = "파일 이어붙이기 완료!";
constexpr const char* kJoinCancelled = "파일 이어붙이기 취소됨";
constexpr const char* kJoinOntoSource = "이어붙이는 파일과 같은 이름으로는 저장할 수 없습니다";
constexpr const char* kNotQueued = "일반 파일이 아니라서 대기열에 넣지 않았습니다 : ";
constexpr const char* kNotFound = "파일을 찾을 수 없습니다 : ";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// "<head><first name>", and how many more: empty when there are none.
std::string NamesNote(const char* head, const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string note = head + ShownName(FileNameOf(names.front()));
    if (names.size() > 1) note += " 외 " + std::to_string(names.size() - 1) + " 개";
    return note;
}

// Names that were not queued, on the status line; both kinds at once, so neither hides the other.
void ReportNotQueued(const std::vector<std::string>& refused, Shell& shell,
                     const std::vector<std::string>& missing = {}) {
    std::string message = NamesNote(kNotQueued, refused);
    if (const std::string notFound = NamesNote(kNotFound, missing); !notFound.empty())
        message += (message.empty() ? "" : ", ") + notFound;
    if (!message.empty()) ShowStatus(shell, message);
}

} // namespace

void QueueCommands::ShowOpened() {
    shell_.ShowTxt(doc_.SourceText, Pane::Source);
    if (!commands_.SmartModeHint().empty()) ShowStatus(shell_, commands_.SmartModeHint());
}

void QueueCommands::OpenAdded(const std::string& path, const ReflowOptions& rules, const ProgramOptions& options,
                              bool asChosen) {
    if (!options.ChkAutoOpen || !commands_.OpenToRead(path, rules)) return;
    if (asChosen) {
        // The entry just added is the last of that path: a redraw may have tidied others away.
        const auto& paths = queue_.Paths();
        const auto last = std::find(paths.rbegin(), paths.rend(), path);
        if (last != paths.rend()) queue_.Choose(static_cast<std::size_t>(paths.rend() - last - 1));
        shell_.RedrawQueue();
        shell_.ShowChosenDocument();
        if (!commands_.SmartModeHint().empty()) ShowStatus(shell_, commands_.SmartModeHint());
    } else {
        ShowOpened();
    }
    if (options.ChkAutoConvert) commands_.ConvertForViewing(rules, options);
}

void QueueCommands::OpenFocused(const ReflowOptions& rules) {
    const auto focused = queue_.Focused();
    if (!focused || !commands_.OpenToRead(queue_.At(*focused), rules)) return;
    ShowOpened();
    shell_.SelectSourceTab();
}

void QueueCommands::AppendFocused(const ProgramOptions& options) {
    const auto focused = queue_.Focused();
    if (!focused) return;
    commands_.LoadAndAddTxt(queue_.At(*focused));
    if (!options.ChkHideOnBatch) shell_.ShowTxt(doc_.SourceText, Pane::Source);
    shell_.SelectSourceTab();
}

void QueueCommands::QuickSaveFocused(const ReflowOptions& rules, const ProgramOptions& options, DisposalRun* run) {
    const auto focused = queue_.Focused();
    if (focused && commands_.LoadTxt(queue_.At(*focused))) commands_.QuickSave(rules, options, run);
}

void QueueCommands::MoveFocused(int step) {
    if (queue_.MoveFocused(step)) shell_.RedrawQueue();
}

void QueueCommands::RemoveSelected() {
    queue_.RemoveSelected();
    shell_.RedrawQueue();
}

void QueueCommands::RemoveMissing() {
    queue_.RemoveMissing();
    shell_.RedrawQueue();
    ShowStatus(shell_, kMissingFilesTidied);
}

void QueueCommands::AddFromDialog(const ReflowOptions& rules, const ProgramOptions& options) {
    std::vector<std::string> chosen = shell_.AskOpenFileNames({kTextFileFilterDescription, kTextFileFilterPattern});
    if (chosen.empty()) return;
    // A typed name of no file yet is queued as typed; a FIFO, device or socket never. A dialog
    // writes U+FFFD for bytes of a name it could not read: such a name of no file was lost on
    // the way and is reported, not queued.
    std::vector<std::string> refused, missing;
    std::erase_if(chosen, [&](const std::string& path) {
        const files::PathKind kind = files::KindOf(path);
        if (kind == files::PathKind::Missing && path.find(kReplacementCharacter) != std::string::npos) {
            missing.push_back(path);
            return true;
        }
        const bool refuse = kind == files::PathKind::Folder || kind == files::PathKind::Other;
        if (refuse) refused.push_back(path);
        return refuse;
    });
    if (!chosen.empty()) {
        queue_.Append(chosen);
        shell_.RedrawQueue();
        OpenAdded(chosen.front(), rules, options, false);
    }
    ReportNotQueued(refused, shell_, missing);
}

void QueueCommands::AddDropped(const std::vector<std::string>& names, const ReflowOptions& rules,
                               const ProgramOptions& options) {
    Add(names, rules, options, false);
}

void QueueCommands::AddNamed(const std::vector<std::string>& names, const ReflowOptions& rules,
                             const ProgramOptions& options) {
    Add(names, rules, options, true);
}

void QueueCommands::Add(const std::vector<std::string>& names, const ReflowOptions& rules,
                        const ProgramOptions& options, bool named) {
    std::vector<std::string> refused, missing;
    for (std::size_t i = 0; i < names.size(); ++i) {
        switch (files::KindOf(names[i])) {
        case files::PathKind::File:
            queue_.Append(names[i]);
            shell_.RedrawQueue();
            if (i == 0) OpenAdded(names[i], rules, options, named);
            break;
        case files::PathKind::Folder: {
            // Only FIFOs, devices and sockets are named on the status line; a link that leads
            // nowhere is passed over, as a dropped name that is no file.
            ChildFiles found = GetChildFiles(names[i]);
            for (const UntakenEntry& entry : found.Untaken)
                if (entry.Reason == UntakenEntry::Why::Special) refused.push_back(entry.Path);
            queue_.Append(found.Files);
            shell_.RedrawQueue();
            break;
        }
        case files::PathKind::Other:
            refused.push_back(names[i]);
            break;
        case files::PathKind::Missing:
            if (named) missing.push_back(names[i]);
            break;
        }
    }
    ReportNotQueued(refused, shell_, missing);
}

void QueueCommands::ProcessQueue(const ReflowOptions& rules, const ProgramOptions& options, DisposalRun* batchRun) {
    if (queue_.Empty()) return;
    // A copy: opening redraws the queue, which may drop entries of files just disposed of.
    const std::vector<std::string> paths = queue_.Paths();
    DisposalRun ownRun;
    DisposalRun& run = batchRun ? *batchRun : ownRun;
    int opened = 0;
    for (const std::string& path : paths) {
        if (!commands_.LoadTxt(path)) continue;
        commands_.ConvertText(rules);
        ++opened;
        if (!options.ChkHideOnBatch) shell_.ShowTxt(doc_.ResultText, Pane::Converted);
        commands_.QuickSave(rules, options, &run);
    }
    if (options.ChkAutoDelQueue) {
        queue_.Clear();
        shell_.RedrawQueue();
    }
    std::string done = std::to_string(opened) + " 개 파일 변환 저장 완료" + OriginalsNote(run.Gone);
    // The reasons went by on the status line file by file; the count stays.
    if (run.Kept != 0) done += " (" + std::string(kOriginalKeptHead) + std::to_string(run.Kept) + "개)";
    ShowStatus(shell_, done);
}

void QueueCommands::JoinSelected(const ReflowOptions& rules, const ProgramOptions& options) {
    const std::vector<std::string> selected = queue_.SelectedPaths();
    // Where each file's text begins, so that a book can make each file a chapter.
    std::vector<DocumentCommands::JoinedFile> joined;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (i == 0) {
            // Joining onto whatever was open before would name and place the result after
            // another file: a first entry that cannot be opened ends the join.
            if (!commands_.LoadTxt(selected[i])) throw files::CannotOpenError(selected[i], ENOENT);
            joined.push_back({0, selected[i]});
            continue;
        }
        const std::size_t begin = doc_.SourceText.size() + 2;
        commands_.LoadAndAddTxt(selected[i]);
        joined.push_back({begin, selected[i]});
        if (!options.ChkHideOnBatch) shell_.ShowTxt(doc_.SourceText, Pane::Source);
    }

    // The box shows the name as the queue does and gives its bytes back: each part of what is
    // typed is read as a shown name, so a proposal left as it is names the proposed bytes.
    std::string proposed = FileNameOf(doc_.CurrentFile);
    if (options.CmbResultFormat == ResultFormat::Epub) proposed = WithExtension(proposed, ".epub");
    std::string shown = ShownName(PrefixedName(kJoinedPrefix, proposed));
    std::string target;
    for (;;) {
        const auto name = shell_.AskText(kJoinTitle, kJoinPrompt, shown);
        if (!name) {
            shell_.ShowInformation(kJoinCancelled);
            return;
        }
        shown = *name;
        const std::string typed = NameOfShown(FolderPartOf(*name)) + NameOfShown(FileNameOf(*name));
        target = typed.starts_with('/') ? typed : FolderPartOf(doc_.CurrentFile) + typed;
        // Writing over a file being joined would lose it: ask for another name.
        if (std::any_of(selected.begin(), selected.end(),
                        [&](const std::string& source) { return files::SameFile(source, target); })) {
            shell_.ShowInformation(kJoinOntoSource);
            continue;
        }
        if (!files::IsFile(target)) break;
        // No: another name; Cancel: no joining at all.
        const Answer answer = shell_.AskYesNoCancel(kConfirmTitle, ReplaceQuestion(ShownName(FileNameOf(target))));
        if (answer == Answer::Yes) break;
        if (answer == Answer::Cancel) {
            shell_.ShowInformation(kJoinCancelled);
            return;
        }
    }
    static const std::string kEmptyConversion; // of an empty document, not an earlier result
    const bool empty = !commands_.ConvertText(rules);
    const std::string& result = empty ? kEmptyConversion : doc_.ResultText;
    // The extension typed decides between text and book; without one, "결과 형식" does.
    if (!NamesBook(target, options.CmbResultFormat == ResultFormat::Epub)) commands_.SaveString(result, target);
    else if (joined.size() > 1)
        commands_.SaveJoinedBook(joined, target, rules, options);
    else
        commands_.SaveDocumentBook(target, rules, options);
    shell_.ShowInformation(kJoinDone);
}

} // namespace tessaline
