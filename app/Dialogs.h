#pragma once
// The modal boxes the window shows. The program uses the real ones; tests script them.

#include <optional>
#include <string>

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
};

} // namespace tessaline
