#pragma once
// The one scripted Shell of the tests. Its dialogs answer from a script and record what they
// were asked; a question nothing was scripted for is a fault of the code under test and throws
// (the window's guard turns it into an error box, which the window tests check for).
// ScriptedDialogs<Base> scripts the dialogs of any Shell, the real window included;
// ScriptedShell adds a record of the status line, the previews and the queue's redraws.

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "documents/Shell.h"

namespace tessaline::test {

template <typename Base>
class ScriptedDialogs : public Base {
public:
    using Base::Base;

    // Script: what the next dialogs answer (nothing = cancelled).
    std::deque<std::optional<std::string>> SaveNames;
    std::deque<std::size_t> SaveTypes; // the type chosen with each name; none scripted: the one offered
    std::deque<std::optional<std::string>> Folders;
    std::deque<Answer> Answers;
    std::deque<std::vector<std::string>> OpenNames;
    std::deque<std::optional<std::string>> Texts;

    // Record.
    std::vector<std::string> SaveFilters; // the types offered, each description|pattern, joined by ";"
    std::vector<std::size_t> SaveOffered; // which type each save-file dialog offered first
    std::vector<std::string> SaveProposals; // the path each save-file dialog started with
    std::vector<std::string> OpenFilters; // description|pattern
    std::vector<std::string> FolderCaptions;
    std::vector<std::string> Questions; // title|question
    std::vector<std::string> Prompts; // title|prompt|text of each input box
    std::vector<std::string> Information;
    std::vector<std::string> Errors;

    std::optional<SaveChoice> AskSaveFileName(const std::vector<FileFilter>& types, std::size_t offered,
                                              const std::string& proposed) override {
        std::string offeredTypes;
        for (const FileFilter& type : types)
            offeredTypes += (offeredTypes.empty() ? "" : ";") + type.Description + "|" + type.Pattern;
        SaveFilters.push_back(offeredTypes);
        SaveOffered.push_back(offered);
        SaveProposals.push_back(proposed);
        std::optional<std::string> name = Next(SaveNames, "save-file dialog");
        std::size_t type = offered;
        if (!SaveTypes.empty()) {
            type = SaveTypes.front();
            SaveTypes.pop_front();
        }
        if (!name) return std::nullopt;
        return SaveChoice{*name, type};
    }
    std::optional<std::string> AskFolder(const std::string& caption) override {
        FolderCaptions.push_back(caption);
        return Next(Folders, "folder chooser");
    }
    Answer AskYesNoCancel(const std::string& title, const std::string& question) override {
        Questions.push_back(title + "|" + question);
        return Next(Answers, "question box");
    }
    std::vector<std::string> AskOpenFileNames(const FileFilter& filter) override {
        OpenFilters.push_back(filter.Description + "|" + filter.Pattern);
        return Next(OpenNames, "open-file dialog");
    }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& text) override {
        Prompts.push_back(title + "|" + prompt + "|" + text);
        return Next(Texts, "input box");
    }
    void ShowInformation(const std::string& message) override { Information.push_back(message); }
    void ShowError(const std::string& message) override { Errors.push_back(message); }

private:
    template <typename T>
    static T Next(std::deque<T>& script, const char* dialog) {
        if (script.empty()) throw std::logic_error(std::string("unexpected ") + dialog);
        T next = std::move(script.front());
        script.pop_front();
        return next;
    }
};

// The window's part of the Shell, recorded.
class RecordingShell : public Shell {
public:
    void SetStatusLine(const std::string& caption) override {
        StatusLines.push_back(caption);
        if (OnStatus) OnStatus(LastStatus());
    }
    void RedrawQueue() override { ++QueueRedraws; }
    void ShowTxt(const std::string& text, Pane pane) override { Shown.push_back({text, pane}); }
    void SelectSourceTab() override { ++SourceTabSelections; }
    void ShowChosenDocument() override { ++ChosenShowings; }

    // The last status line without the "Tessaline <version> : " head.
    std::string LastStatus() const {
        if (StatusLines.empty()) return "<none>";
        const std::string& line = StatusLines.back();
        const auto colon = line.find(" : ");
        return colon == std::string::npos ? "" : line.substr(colon + 3);
    }

    // Script: what happens meanwhile, as each status message appears.
    std::function<void(const std::string& message)> OnStatus;

    std::vector<std::string> StatusLines;
    int QueueRedraws = 0;
    struct Preview {
        std::string Text;
        Pane Where;
    };
    std::vector<Preview> Shown;
    int SourceTabSelections = 0;
    int ChosenShowings = 0;
};

using ScriptedShell = ScriptedDialogs<RecordingShell>;

} // namespace tessaline::test
