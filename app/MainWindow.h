#pragma once
// The main window: it composes the title bar and grips, the toolbar, the queue pane, the
// previews and the settings page, lays them out as the window is resized or divided, wires the
// toolbar, the tabs and dropped files to their operations, and is the Shell the document
// commands report to and ask through.

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnchorLayout.h"
#include "app/OptionControls.h"
#include "app/QtDialogs.h"
#include "documents/Document.h"
#include "documents/DocumentCommands.h"
#include "dropintake/BK_Drag.h"

namespace tessaline {

class DividerHandle;
class PreviewArea;
class QtDropIntake;
class QueuePane;
class ResizeGrips;
class SettingsPage;
class TitleBar;
class Toolbar;
class WindowChrome;
enum class Tab;
enum class Tool;

class MainWindow : public QWidget, public QtDialogs {
public:
    // `settingsPath` is the settings file the window reads when first shown and writes on request.
    explicit MainWindow(std::string settingsPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setVisible(bool visible) override;

    // Shell: what the document commands ask of the window; the dialogs come from QtDialogs.
    void SetStatusLine(const std::string& caption) override;
    void RedrawQueue() override;
    void ShowTxt(const std::string& text, Pane pane) override;
    void SelectSourceTab() override;
    void ShowChosenDocument() override;

    void ShowStatus(std::string_view message);

    // Snapshots of the settings as a command starts.
    ReflowOptions Rules() const;
    ProgramOptions Options() const;

    DocumentState& Document() { return document_; }
    DocumentCommands& Commands() { return commands_; }
    const OptionControls& Controls() const { return options_; }

    TitleBar& Title() const { return *titleBar_; }
    Toolbar& Tools() const { return *toolbar_; }
    QueuePane& Queue() const { return *queuePane_; }
    DividerHandle* Divider() const { return divider_; }
    PreviewArea& Previews() const { return *previews_; }
    SettingsPage& Settings() const { return *settingsPage_; }

    // Before the tab strip shows `tab`, whether clicked or chosen by a command.
    void TabChosen(Tab tab);
    // A chapter chosen in the table of contents: the converted text, from its title's line.
    void ShowChapter(std::size_t line);

    // Files and folders named on the command line: added to the queue as if they had been
    // dropped onto it (the first one opened when it is a file and "바로 열기" is on); names of
    // nothing are reported on the status line.
    void TakeFiles(const std::vector<std::string>& names);
    // The same for the files of a later start of the program, after the window has come to
    // the front.
    void TakeHandedFiles(const std::vector<std::string>& names);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Wire();
    template <typename Handler>
    void Run(Handler&& handler);

    // When the window has been made, and when it is first shown.
    void Created();
    void FirstShown();

    // Converts for the tab "변환" or "목차" as needed, then shows it.
    template <typename Show>
    void ConvertAndShow(Show&& show);
    void ToolAsked(Tool tool);
    void ShowAbout();
    void KeepBackupFolder(const std::string& folder);

    void Relayout();
    void DividerDragged(int deltaX);
    void DividerMoved();
    // Lays the settings page exactly over the preview panes.
    void PlaceSettingsPage();

    DocumentState document_;
    DocumentCommands commands_;
    OptionControls options_;
    WindowChrome* chrome_;
    TitleBar* titleBar_;
    Toolbar* toolbar_;
    QueuePane* queuePane_;
    DividerHandle* divider_;
    PreviewArea* previews_;
    ResizeGrips* grips_;
    SettingsPage* settingsPage_;
    AnchorRule settingsPagePlace_;
    TBK_Drag dropTarget_;
    QtDropIntake* dropIntake_ = nullptr;
    int queueWidth_;
    int queueWidthAtPress_ = 0;
    bool firstShowingPending_ = true;
};

} // namespace tessaline
