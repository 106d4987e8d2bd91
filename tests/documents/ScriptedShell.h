/*
 * Implements each Shell callback by appending to a public record field or bumping a counter, and
 * answers each question by popping the front of the matching script deque. An empty script gives
 * the cancelled answer: nullopt for save names, folders and texts, an empty list for open names,
 * and Cancel for yes/no/cancel questions. Tests fill the scripts before a call and read the
 * records after it; nothing is reset between calls.
 */
#pragma once
// A Shell for tests: answers dialogs from a script and records what the program showed.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "documents/Shell.h"

namespace tessaline::test {

class ScriptedShell : public Shell {
public:
    void SetStatusLine(const std::string& caption) override { statusLines.push_back(caption); }
    void RedrawQueue() override { ++queueRedraws; }

    std::optional<std::string> AskSaveFileName(const FileFilter& filter) override {
        saveFilters.push_back(filter.Description + "|" + filter.Pattern);
        return Next(saveNames);
    }
    std::optional<std::string> AskFolder(const std::string& caption) override {
        folderCaptions.push_back(caption);
        return Next(folders);
    }
    // The question is recorded as title and text joined by '|' before any answer is given.
    Answer AskYesNoCancel(const std::string& title, const std::string& question) override {
        questions.push_back(title + "|" + question);
        if (answers.empty()) return Answer::Cancel;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void ShowTxt(const std::string& text, Pane pane) override { shown.push_back({text, pane}); }
    void SelectSourceTab() override { ++sourceTabSelections; }
    // Once the script runs out, it returns an empty list, which is the cancelled dialog.
    std::vector<std::string> AskOpenFileNames(const FileFilter& filter) override {
        openFilters.push_back(filter.Description + "|" + filter.Pattern);
        if (openNames.empty()) return {};
        auto names = openNames.front();
        openNames.pop_front();
        return names;
    }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& text) override {
        // Title, prompt and proposed text are joined by '|', so a test can split at the last '|'
        // to read the proposal.
        inputBoxes.push_back(title + "|" + prompt + "|" + text);
        return Next(texts);
    }
    void ShowInformation(const std::string& message) override { information.push_back(message); }

    // The last status line without the "Tessaline <version> : " head.
    std::string LastStatus() const {
        if (statusLines.empty()) return "<none>";
        const std::string& line = statusLines.back();
        const auto colon = line.find(" : ");
        return colon == std::string::npos ? "" : line.substr(colon + 3);
    }

    // Script: what the next dialogs answer (nothing = cancelled).
    std::deque<std::optional<std::string>> saveNames;
    std::deque<std::optional<std::string>> folders;
    std::deque<Answer> answers;
    std::deque<std::vector<std::string>> openNames;
    std::deque<std::optional<std::string>> texts;

    // Record.
    std::vector<std::string> statusLines;
    std::vector<std::string> saveFilters;
    std::vector<std::string> folderCaptions;
    std::vector<std::string> questions;
    int queueRedraws = 0;
    struct Shown {
        std::string text;
        Pane pane;
    };
    std::vector<Shown> shown;
    int sourceTabSelections = 0;
    std::vector<std::string> openFilters;
    std::vector<std::string> inputBoxes;
    std::vector<std::string> information;

private:
    // Shared by the three optional-string scripts; it copies the front answer before popping it.
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& script) {
        if (script.empty()) return std::nullopt;
        auto answer = script.front();
        script.pop_front();
        return answer;
    }
};

} // namespace tessaline::test
