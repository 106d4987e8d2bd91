#pragma once
// The commands of the file queue: its menu, keys and double click, adding files from the open
// dialog or a drop, the batch over the whole queue and the joining of selected entries.

#include <set>
#include <string>
#include <vector>

#include "documents/DocumentCommands.h"
#include "documents/FileQueue.h"

namespace tessaline {

inline constexpr const char* kMissingFilesTidied = "존재하지 않는 파일을 목록에서 정리하였습니다";

class QueueCommands {
public:
    QueueCommands(FileQueue& queue, DocumentState& document, DocumentCommands& commands, Shell& shell)
        : queue_(queue),
          doc_(document),
          commands_(commands),
          shell_(shell) {}

    // "이 파일 열기": opens the focused entry and shows it on the tab "원본".
    void OpenFocused(const ReflowOptions& rules);
    // "이 파일 덧붙여 열기"
    void AppendFocused(const ProgramOptions& options);
    // "이 파일 빠른 저장": opens the focused entry and quick-saves it, as one run of disposal.
    void QuickSaveFocused(const ReflowOptions& rules, const ProgramOptions& options, DisposalRun* run = nullptr);
    // "위로" / "아래로"
    void MoveFocused(int step);
    // "대기열에서 삭제"
    void RemoveSelected();
    // "존재하지 않는 파일 정리"
    void RemoveMissing();

    // "Add...": the open dialog; the first chosen file is opened when "바로 열기" is on (and then
    // converted at once when "자동 변환" is on). Folders, FIFOs, devices and sockets are not queued.
    void AddFromDialog(const ReflowOptions& rules, const ProgramOptions& options);
    // Dropped names: regular files are queued, folders searched for text files, FIFOs, devices
    // and sockets refused on the status line, anything else ignored; a first name that is a file
    // is opened as after the dialog.
    void AddDropped(const std::vector<std::string>& names, const ReflowOptions& rules, const ProgramOptions& options);
    // Names given to the program when it starts, or handed to the window already running: as
    // dropped, but names of nothing are reported too, since a person typed them, and a first file
    // opened is shown as if chosen in the queue (a file manager's "Open with" starts the program
    // so).
    void AddNamed(const std::vector<std::string>& names, const ReflowOptions& rules, const ProgramOptions& options);

    // "Process Queue": every queued file opened, converted and quick-saved, all one run of
    // disposal; the final status counts the originals that stayed although they were to go.
    void ProcessQueue(const ReflowOptions& rules, const ProgramOptions& options, DisposalRun* run = nullptr);
    // "선택 파일 순서대로 덧붙이기": asks before replacing a file, and never writes over one of
    // the files it joins.
    void JoinSelected(const ReflowOptions& rules, const ProgramOptions& options);

private:
    void Add(const std::vector<std::string>& names, const ReflowOptions& rules, const ProgramOptions& options,
             bool named);
    void ShowOpened();
    // Opens the file at `path`, just queued, when "바로 열기" is on: shown on the tab "원본" as
    // after a drop, or `asChosen` (its row chosen, shown in the tab that is up).
    void OpenAdded(const std::string& path, const ReflowOptions& rules, const ProgramOptions& options, bool asChosen);

    FileQueue& queue_;
    DocumentState& doc_;
    DocumentCommands& commands_;
    Shell& shell_;
};

} // namespace tessaline
