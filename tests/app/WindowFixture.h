#pragma once
// A main window with scripted dialogs that records every status line it shows.

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ScriptedShell.h"
#include "support/StatusText.h"
#include "support/TempFolder.h"
#include <QAction>
#include <QListView>
#include <QMenu>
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

// The controls the tests press, found among the children of the part that owns them: no part
// hands its controls out.
inline QPushButton* ToolButton(const MainWindow& form, Tool tool) {
    // The toolbar makes its buttons in the order of Tool.
    return form.Tools().findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).at(static_cast<int>(tool));
}
inline QPushButton* CloseBox(const MainWindow& form) { return form.Title().findChild<QPushButton*>(); }
inline QListView* QueueList(const MainWindow& form) {
    return form.Queue().findChild<QListView*>(QStringLiteral("queueList"));
}
inline QMenu* QueueMenu(const MainWindow& form) { return form.findChild<QMenu*>(QStringLiteral("queueMenu")); }
inline QAction* QueueAction(const MainWindow& form, QueueItem item) {
    // The menu shows its items in the order of QueueItem, with separators between.
    QList<QAction*> items;
    for (QAction* action : QueueMenu(form)->actions())
        if (!action->isSeparator()) items.append(action);
    return items.at(static_cast<int>(item));
}

inline QTabBar* PreviewTabs(const MainWindow& form) { return form.Previews().findChild<QTabBar*>(); }
inline TextViewer* PreviewPane(const MainWindow& form, Pane pane) {
    // The area makes its panes in the order of Pane.
    return form.Previews().findChildren<TextViewer*>(Qt::FindDirectChildrenOnly).at(static_cast<int>(pane));
}

// The real window with scripted dialogs.
using RecordingForm = ScriptedDialogs<RecordingWindow>;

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
