#pragma once
// The dialogs of the Shell as the platform's own file dialogs, folder chooser and message
// boxes. The main window is one; tests replace these with a script.

#include "documents/Shell.h"

namespace tessaline {

inline constexpr const char* kApplicationTitle = "Tessaline 2";

class QtDialogs : public Shell {
public:
    // Starts with the name chosen the last time; does not ask before replacing a file.
    std::optional<SaveChoice> AskSaveFileName(const std::vector<FileFilter>& types, std::size_t offered,
                                              const std::string& proposed) override;
    std::optional<std::string> AskFolder(const std::string& caption) override;
    Answer AskYesNoCancel(const std::string& title, const std::string& question) override;
    // Starts with the first file chosen the last time.
    std::vector<std::string> AskOpenFileNames(const FileFilter& filter) override;
    // The text field starts with `text` selected and takes up to 255 characters.
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& text) override;
    void ShowInformation(const std::string& message) override;
    void ShowError(const std::string& message) override;

private:
    std::string lastSaveName_;
    std::string lastOpenName_;
};

} // namespace tessaline
