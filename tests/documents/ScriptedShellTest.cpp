#include <gtest/gtest.h>

#include <functional>

#include "support/ScriptedShell.h"

namespace tessaline {
namespace {

// A question nothing was scripted for fails the test instead of answering for it.
TEST(ScriptedShell, EveryUnscriptedQuestionThrows) {
    test::ScriptedShell shell;
    const FileFilter filter{"텍스트 파일", "*.txt"};
    const std::function<void()> questions[] = {
        [&] { shell.AskSaveFileName({filter}, 0, ""); }, [&] { shell.AskOpenFileNames(filter); },
        [&] { shell.AskFolder("폴더"); },           [&] { shell.AskYesNoCancel("제목", "질문"); },
        [&] { shell.AskText("제목", "입력", ""); },
    };
    for (const auto& ask : questions) EXPECT_THROW(ask(), std::logic_error);

    shell.Answers = {Answer::No};
    EXPECT_EQ(shell.AskYesNoCancel("제목", "질문"), Answer::No);
    EXPECT_THROW(shell.AskYesNoCancel("제목", "질문"), std::logic_error);
}

} // namespace
} // namespace tessaline
