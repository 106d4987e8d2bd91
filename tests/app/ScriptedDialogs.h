#pragma once
// Dialogs that answer from a script and record what the window asked and showed.

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Dialogs.h"

namespace tessaline::test {

class ScriptedDialogs : public Dialogs {
public:
    std::deque<std::optional<std::string>> SaveNames;
    std::deque<std::optional<std::string>> Folders;
    std::deque<Answer> Answers;
    std::deque<std::vector<std::string>> OpenNames;
    std::deque<std::optional<std::string>> Texts;

    std::vector<std::string> FolderCaptions;
    std::vector<std::pair<std::string, std::string>> Errors; // title, message
    std::vector<std::string> Prompts;                         // title|prompt|text of each input box
    std::vector<std::pair<std::string, std::string>> Information; // title, message

    std::optional<std::string> AskSaveFileName(const FileFilter&) override { return Next(SaveNames, "save name"); }
    std::optional<std::string> AskFolder(const std::string& caption) override {
        FolderCaptions.push_back(caption);
        return Next(Folders, "folder");
    }
    Answer AskYesNoCancel(const std::string&, const std::string&) override { return Next(Answers, "answer"); }
    void ShowError(const std::string& title, const std::string& message) override { Errors.emplace_back(title, message); }
    std::vector<std::string> AskOpenFileNames(const FileFilter&) override { return Next(OpenNames, "open names"); }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& text) override {
        Prompts.push_back(title + "|" + prompt + "|" + text);
        return Next(Texts, "text");
    }
    void ShowInformation(const std::string& title, const std::string& message) override {
        Information.emplace_back(title, message);
    }

private:
    // An unscripted question is a fault of the code under test; the window shows it as an error.
    template <typename T>
    static T Next(std::deque<T>& script, const char* what) {
        if (script.empty()) throw std::logic_error(std::string("unexpected dialog: ") + what);
        T next = std::move(script.front());
        script.pop_front();
        return next;
    }
};

} // namespace tessaline::test
