#pragma once
// The main window: its controls with their design properties, and the wiring of each control
// to the operation that lives outside the window (documents, reflow, about box).

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/AnchorLayout.h"
#include "app/OptionControls.h"
#include "app/QtDialogs.h"
#include "documents/Document.h"
#include "documents/DocumentCommands.h"
#include "documents/FileQueue.h"
#include "documents/QueueCommands.h"
#include "documents/QuickSaveControls.h"
#include "documents/Shell.h"
#include "dropintake/BK_Drag.h"
#include "reflow/ReflowOptions.h"
#include "settings/SettingsModel.h"

class QAction;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace tessaline {

class DividerHandle;
class QtDropIntake;
class QueueListModel;
class SideButtonEdit;
class StyledCheckBox;
class WindowChrome;

class TForm1 : public QWidget, public QtDialogs {
public:
    // `settingsPath` is the settings file the window reads when first shown and writes on request.
    explicit TForm1(std::string settingsPath, QWidget* parent = nullptr);
    ~TForm1() override;

    void setVisible(bool visible) override;

    // Shell: what the document commands ask of the window; the dialogs come from QtDialogs.
    void SetStatusLine(const std::string& caption) override;
    void RedrawQueue() override;
    void ShowTxt(const std::string& text, Pane pane) override;
    void SelectSourceTab() override;

    void ShowStatus(std::string_view message);

    // Snapshots of the settings page as a command starts.
    ReflowOptions Rules() const;
    ProgramOptions Options() const;

    DocumentState& Document() { return document_; }
    DocumentCommands& Commands() { return commands_; }
    FileQueue& Queue() { return queue_; }
    TBK_Drag BK_Drag;

    // Event handlers, named after control and event.
    void TabSet1Change(int newTab);
    void ChkFastOpenClick();
    void ChkWordwrapClick();
    void BtnSaveClick();
    void BtnQuickSaveClick();
    void BtnAboutClick();
    void Panel1MouseDown(QWidget* grip, const QPoint& globalPress);
    void Panel6MouseDown(QWidget* grip, const QPoint& globalPress);
    void Panel7MouseDown(QWidget* grip, const QPoint& globalPress);
    void Panel8MouseDown(QWidget* grip, const QPoint& globalPress);
    void Panel2Click();
    void Splitter1Moved();
    void EdtFileHeaderKeyDown(const QString& typed);
    void EdtBackupFolderButtonClick();
    void ChkDelOriginalClick();
    void ChkBackupClick();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void LstQueueKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void LstQueueMouseDown(const QPoint& globalPosition);
    void BtnOpenClick();
    void ALButton1Click();
    void BK_DragDragDropFile(const std::vector<std::string>& files);
    void BtnSaveSettingsClick();
    void BtnDefaultClick();

    // Title bar
    QWidget* Panel1;
    QLabel* Label1;
    QPushButton* Panel2;
    // Toolbar
    QWidget* Panel3;
    QPushButton* BtnOpen;
    QPushButton* BtnQuickSave;
    QPushButton* BtnSave;
    QPushButton* ALButton1;
    QPushButton* BtnAbout;
    // Queue column and divider
    QWidget* Panel4;
    QLabel* Label2;
    StyledCheckBox* ChkFastOpen;
    QListView* LstQueue;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N5;
    QAction* N6;
    QAction* N4;
    QAction* N2;
    QAction* N8;
    QAction* N9;
    QAction* N3;
    QAction* N7;
    DividerHandle* Splitter1;
    // Previews
    QFrame* Panel5;
    QTabBar* TabSet1;
    QPlainTextEdit* Memo;
    QPlainTextEdit* MemoNew;
    // Resize grips
    QWidget* Panel7;
    QWidget* Panel6;
    QWidget* Panel8;
    // Settings page: the rule group
    QWidget* PnlSettings;
    QFrame* PnlRules;
    QLabel* AlPanel;
    StyledCheckBox* ChkDoubleReturn;
    StyledCheckBox* ChkIndent;
    StyledCheckBox* ChkLineEndSpace;
    StyledCheckBox* ChkDoubleSpace;
    StyledCheckBox* ChkDelMarks;
    SideButtonEdit* EdtLineHead;
    SideButtonEdit* EdtLineEnd;
    StyledCheckBox* ChkPrsv3;
    StyledCheckBox* ChkDelFlag;
    StyledCheckBox* ChkDblResult;
    StyledCheckBox* ChkNumBreak;
    StyledCheckBox* ChkShortTitle;
    StyledCheckBox* ChkDot;
    // Settings page: the program group and the two buttons
    QFrame* PnlProgram;
    QLabel* AlPanelProgram;
    StyledCheckBox* ChkAutoConvert;
    StyledCheckBox* ChkAutoSave;
    StyledCheckBox* ChkWordwrap;
    StyledCheckBox* ChkFastPreview;
    StyledCheckBox* ChkAutoOpen;
    StyledCheckBox* ChkDelOriginal;
    StyledCheckBox* ChkBackup;
    SideButtonEdit* EdtBackupFolder;
    SideButtonEdit* EdtFileHeader;
    StyledCheckBox* ChkAutoDelQueue;
    StyledCheckBox* ChkHideOnBatch;
    QPushButton* BtnDefault;
    QPushButton* BtnSaveSettings;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction, in the order the controls are created.
    void CreateTitleBar();
    void CreateToolbar();
    void CreateQueueColumn();
    void CreateQueueMenu();
    void CreatePreviewArea();
    void CreateGrips();
    void CreateSettingsPage();
    void CreateRuleGroup();
    void CreateProgramGroup();
    void WireControls();

    void FormCreate();
    void FormShow();
    // Reads the settings file into the controls; a later change gives it its body.
    void LoadSettingsFile();

    void Relayout();
    void PlaceSettingsPage();
    void DividerDragged(int deltaX);
    void EmptyPreviews();

    template <typename Handler>
    void Run(Handler&& handler);
    template <typename Signal, typename Sender>
    void OnSignal(Sender* sender, Signal signal, void (TForm1::*handler)());

    // Every queue command starts from the view's selection and leaves the view showing the queue.
    template <typename Command>
    void OnQueue(Command&& command);
    void TidyQueueBeforePainting();

    SettingsModel CurrentSettings() const;
    void ApplySettings(const SettingsModel& settings);

    BackupControls BackupState() const;
    void ApplyBackupState(const BackupControls& state);

    std::string settingsPath_;
    DocumentState document_;
    DocumentCommands commands_;
    FileQueue queue_;
    QueueCommands queueCommands_;
    QueueListModel* queueModel_ = nullptr;
    QtDropIntake* dropIntake_ = nullptr;
    WindowChrome* chrome_;
    AnchorLayout anchors_;
    OptionControls optionControls_;
    int queueWidth_;
    int queueWidthAtPress_ = 0;
    bool formShowArmed_ = true;
    QMetaObject::Connection quickOpen_;
    // The whole text each pane holds, for "refill only when it differs"; none after a cut preview.
    std::array<std::optional<std::string>, 2> heldText_;
};

} // namespace tessaline
