#pragma once
// A main window with scripted dialogs that records every status line it shows.

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/ScriptedShell.h"
#include <QAction>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "app/DividerHandle.h"
#include "app/MainWindow.h"
#include "app/PreviewArea.h"
#include "app/QueuePane.h"
#include "app/SettingsPage.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "app/TitleBar.h"
#include "app/Toolbar.h"

namespace tessaline::test {

class RecordingWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    std::vector<std::string> Statuses;

    void SetStatusLine(const std::string& caption) override {
        Statuses.push_back(caption);
        MainWindow::SetStatusLine(caption);
    }
};

// The real window with scripted dialogs.
using RecordingForm = ScriptedDialogs<RecordingWindow>;

inline std::string Status(std::string_view message) { return "Tessaline 2.2.3.80 : " + std::string(message); }

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("tessaline-app-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowTest : public ::testing::Test {
protected:
    TempFolder settingsFolder;
    RecordingForm form{settingsFolder / "Settings.ini"};
    // The window's dialogs, as the tests script them.
    RecordingForm& dialogs = form;

    WindowTest() { form.show(); }
    void TearDown() override { EXPECT_TRUE(form.Errors.empty()) << form.Errors.front(); }
};

} // namespace tessaline::test
