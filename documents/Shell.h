#pragma once
// Everything the document commands need from the window: the status line, the queue's
// redraw and every dialog. The Qt window implements it; tests script it.
// All texts and paths are UTF-8.

#include <optional>
#include <string>
#include <vector>

namespace tessaline {

// One entry of a file dialog's filter, as "텍스트 파일|*.txt".
struct FileFilter {
    std::string Description;
    std::string Pattern;
};

enum class Answer { Yes, No, Cancel };

class Shell {
public:
    virtual ~Shell() = default;

    // Puts the whole status-line caption into the title bar and repaints it at once, even
    // while the caller keeps the event loop busy.
    virtual void SetStatusLine(const std::string& caption) = 0;

    // Asks the file queue to redraw itself (its current-file mark follows the document).
    virtual void RedrawQueue() = 0;

    // The save-file dialog; nothing when cancelled. It starts with the name chosen the last
    // time it was used and does not ask before replacing a file.
    virtual std::optional<std::string> AskSaveFileName(const FileFilter& filter) = 0;

    // The folder chooser; nothing when cancelled. The path has no final "/" (but "/" itself).
    virtual std::optional<std::string> AskFolder(const std::string& caption) = 0;

    // A question box with a question icon and the buttons Yes, No and Cancel; closing the box
    // answers Cancel.
    virtual Answer AskYesNoCancel(const std::string& title, const std::string& question) = 0;
};

} // namespace tessaline
