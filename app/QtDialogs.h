#pragma once
// The platform's own file dialogs, folder chooser and message boxes.

#include "app/Dialogs.h"

namespace tessaline {

class QtDialogs : public Dialogs {
public:
    std::optional<std::string> AskSaveFileName(const FileFilter& filter) override;
    std::optional<std::string> AskFolder(const std::string& caption) override;
    Answer AskYesNoCancel(const std::string& title, const std::string& question) override;
    void ShowError(const std::string& title, const std::string& message) override;
    std::vector<std::string> AskOpenFileNames(const FileFilter& filter) override;
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& text) override;
    void ShowInformation(const std::string& title, const std::string& message) override;

private:
    std::string lastSaveName_;
    std::string lastOpenName_;
};

} // namespace tessaline
