#pragma once
// Everything the document commands need from the window: the status line, the previews, the
// queue's redraw and every dialog. The Qt window implements the first three and takes the
// dialogs from QtDialogs; tests script the dialogs and record the rest. All texts and paths
// are UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessaline {

// One entry of a file dialog's filter, as "텍스트 파일|*.txt".
struct FileFilter {
    std::string Description;
    std::string Pattern;
};

// What the save-file dialog answered: the path and which of the offered types was chosen.
struct SaveChoice {
    std::string Path;
    std::size_t Type = 0; // index into the types offered
};

enum class Answer { Yes, No, Cancel };

// The two preview panes: the source text (tab "원본") and the converted text (tab "변환").
enum class Pane { Source = 0, Converted = 1 };

class Shell {
public:
    virtual ~Shell() = default;

    // Puts the whole status-line caption into the title bar and repaints it at once, even
    // while the caller keeps the event loop busy.
    virtual void SetStatusLine(const std::string& caption) = 0;

    // Asks the file queue to redraw itself (its current-file mark follows the document).
    virtual void RedrawQueue() = 0;

    // The save-file dialog offering `types`, `offered` chosen at first; nothing when cancelled.
    // It starts with `proposed` (a full path), or, when that is empty, with the name chosen the
    // last time it was used. It does not ask before replacing a file.
    virtual std::optional<SaveChoice> AskSaveFileName(const std::vector<FileFilter>& types, std::size_t offered,
                                                      const std::string& proposed) = 0;

    // The folder chooser; nothing when cancelled. The path has no final "/" (but "/" itself).
    virtual std::optional<std::string> AskFolder(const std::string& caption) = 0;

    // A question box with a question icon and the buttons Yes, No and Cancel; closing the box
    // answers Cancel.
    virtual Answer AskYesNoCancel(const std::string& title, const std::string& question) = 0;

    // Shows a CP949 text in a preview pane (the fast-preview cut and its status texts included).
    virtual void ShowTxt(const std::string& text, Pane pane) = 0;

    // Makes the tab "원본" the current tab, as a click on it would.
    virtual void SelectSourceTab() = 0;

    // Shows the document just opened as one chosen in the queue: the queue's focused row in
    // view, and the document in the tab that is up, as choosing that tab would show it (its text
    // on "원본", its conversion on "변환", its chapters on "목차"; nothing under the settings).
    virtual void ShowChosenDocument() = 0;

    // The open-file dialog, several files at once; empty when cancelled.
    virtual std::vector<std::string> AskOpenFileNames(const FileFilter& filter) = 0;

    // An input box with OK and Cancel; nothing when cancelled.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                               const std::string& text) = 0;

    // An information box titled with the application's title.
    virtual void ShowInformation(const std::string& message) = 0;

    // The error box titled with the application's title, for an error that ended a command.
    virtual void ShowError(const std::string& message) = 0;
};

} // namespace tessaline
