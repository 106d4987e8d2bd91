#include "documents/DocumentCommands.h"

#include "documents/Paths.h"
#include "documents/StatusLine.h"
#include "documents/ReadingNotes.h"
#include "platform/DocumentFile.h"
#include "platform/Files.h"
#include "reflow/Pipeline.h"

namespace tessaline {
namespace {

constexpr const char* kBackupQuestionTitle = "Confirm";
constexpr const char* kBackupQuestion = "백업폴더에 같은 이름의 파일이 있습니다. 덮어씌울까요?";

} // namespace

bool DocumentCommands::LoadTxt(const std::string& path) {
    if (!files::IsFile(path)) return false;
    const std::string name = FileNameOf(path);
    ShowStatus(shell_, name + " 여는중...");
    PrivateCharacters characters;
    DocumentRead read = ReadDocumentFile(path, encodings_.Input, characters);
    doc_.SourceText = std::move(read.Text);
    doc_.Characters = std::move(characters);
    doc_.Source = read.Facts;
    doc_.ResultValid = false;
    doc_.CurrentFile = path;
    ShowStatus(shell_, name + " 열기 완료." + OpenedNote(read.Facts));
    shell_.RedrawQueue();
    return true;
}

bool DocumentCommands::LoadAndAddTxt(const std::string& path) {
    ShowStatus(shell_, FileNameOf(path) + " 덧붙여 여는중...");
    // Shares the document's table, so the new text's codes never clash with the old text's.
    const DocumentRead read = ReadDocumentFile(path, encodings_.Input, doc_.Characters);
    const std::string& added = read.Text;
    // A document made only by appending is saved as its first file would be.
    if (doc_.SourceText.empty() && doc_.CurrentFile.empty()) doc_.Source = read.Facts;
    doc_.SourceText.reserve(doc_.SourceText.size() + 2 + added.size());
    doc_.SourceText += "\r\n";
    doc_.SourceText += added;
    doc_.ResultValid = false;
    shell_.RedrawQueue();
    return true;
}

bool DocumentCommands::ConvertText(const ReflowOptions& rules) {
    const bool converted = tessaline::ConvertText(
        doc_.SourceText, rules, [this](const std::string& progress) { ShowStatus(shell_, progress); },
        doc_.ResultText);
    if (converted) doc_.ResultValid = true;
    return converted;
}

void DocumentCommands::ConvertForViewing(const ReflowOptions& rules, const ProgramOptions& options) {
    if (doc_.ResultValid || !ConvertText(rules)) return;
    if (options.ChkAutoSave && !doc_.CurrentFile.empty()) QuickSave(rules, options);
}

const std::string& DocumentCommands::CurrentResult(const ReflowOptions& rules) {
    if (!doc_.ResultValid) ConvertText(rules);
    return doc_.ResultText;
}

std::size_t DocumentCommands::SaveString(const std::string& text, const std::string& path) {
    const OutputForm form = ChooseOutputForm(doc_.Source, encodings_.Output);
    const EncodedText encoded = EncodeDocumentText(text, doc_.Characters, form);
    files::WriteFile(path, encoded.Bytes);
    ShowStatus(shell_, path + " 저장 완료" + ReplacedNote(form.Encoding, encoded.Replaced));
    return encoded.Replaced;
}

void DocumentCommands::SaveAs(const ReflowOptions& rules) {
    if (doc_.SourceText.empty()) return;
    const auto path = shell_.AskSaveFileName({kTextFileFilterDescription, kTextFileFilterPattern});
    if (!path) return;
    SaveString(CurrentResult(rules), *path);
}

bool DocumentCommands::QuickSave(const ReflowOptions& rules, const ProgramOptions& options, PlacedBackups* placed) {
    if (doc_.SourceText.empty()) return true;
    const std::string target = FolderPartOf(doc_.CurrentFile) + options.EdtFileHeader + FileNameOf(doc_.CurrentFile);
    const std::size_t replaced = SaveString(CurrentResult(rules), target);
    if (!options.ChkDelOriginal) return true;
    if (const std::string reason = KeepOriginalReason(doc_.Source, replaced); !reason.empty()) {
        ShowStatus(shell_, target + " 저장 완료, " + kOriginalKeptHead + reason);
        return false;
    }
    DisposeOfOriginal(target, options, placed);
    return true;
}

void DocumentCommands::DisposeOfOriginal(const std::string& written, const ProgramOptions& options,
                                         PlacedBackups* placed) {
    const std::string& original = doc_.CurrentFile;
    // Nothing to dispose of, or the original is the file just written (an empty prefix).
    if (!files::IsFile(original) || files::SameFile(original, written)) return;

    if (!options.ChkBackup || options.EdtBackupFolder.empty()) {
        files::Delete(original);
        return;
    }
    const std::string backup = options.EdtBackupFolder + "/" + FileNameOf(original);
    auto moved = [&](bool replace) {
        if (files::Move(original, backup, replace) && placed) placed->insert(backup);
    };
    if (!files::IsFile(backup)) {
        moved(false);
        return;
    }
    // Already where a backup would go, the backup would take the place of the file just written,
    // or this run put the backup there itself: the original stays.
    if (files::SameFile(original, backup) || files::SameFile(written, backup) || (placed && placed->contains(backup)))
        return;
    switch (shell_.AskYesNoCancel(kBackupQuestionTitle, kBackupQuestion)) {
    case Answer::Yes:
        // Replaced in one step: the old backup is gone only once the original has taken its place.
        moved(true);
        break;
    case Answer::No:
        files::Delete(original);
        break;
    case Answer::Cancel:
        break;
    }
}

} // namespace tessaline
