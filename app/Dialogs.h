#pragma once
// The modal boxes the window shows. The program uses the real ones; tests script them.

#include <optional>
#include <string>
#include <vector>

#include "documents/Shell.h"

namespace tessaline {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Starts with the name chosen the last time; does not ask before replacing a file.
    virtual std::optional<std::string> AskSaveFileName(const FileFilter& filter) = 0;
    virtual std::optional<std::string> AskFolder(const std::string& caption) = 0;
    virtual Answer AskYesNoCancel(const std::string& title, const std::string& question) = 0;
    virtual void ShowError(const std::string& title, const std::string& message) = 0;

    // Several files at once; starts with the first file chosen the last time; empty when cancelled.
    virtual std::vector<std::string> AskOpenFileNames(const FileFilter& filter) = 0;
    // OK and Cancel around one text field that starts with `text` selected; nothing on Cancel.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                               const std::string& text) = 0;
    virtual void ShowInformation(const std::string& title, const std::string& message) = 0;
};

} // namespace tessaline
