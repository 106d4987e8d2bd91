/*
 * Builds the frameless main window from its parts, lays them out from DockMainRegions whenever the
 * size or the queue width changes, and turns toolbar, tab, chapter, divider and drop events into
 * document commands, each handler passed through Run to RunHandler. The DocumentState and
 * DocumentCommands members are shared with the queue pane and the previews. The settings page lies
 * over the preview panes, and an AnchorRule keeps it there as the window is resized. Construction
 * ends with Wire and Created, while loading the settings file waits for the first showing, in
 * setVisible.
 */
#include "app/MainWindow.h"

#include <QComboBox>
#include <QScreen>

#include "app/AboutContent.h"
#include "app/CommandGuard.h"
#include "app/DividerHandle.h"
#include "app/Glyphs.h"
#include "app/GuardedApplication.h"
#include "app/HintTiming.h"
#include "app/PreviewArea.h"
#include "app/QtDropIntake.h"
#include "app/QueuePane.h"
#include "app/SettingsPage.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "app/TitleBar.h"
#include "app/Toolbar.h"
#include "app/WidgetFactory.h"
#include "app/WindowChrome.h"
#include "app/WindowGeometry.h"
#include "app/aboutbox/AboutBox.h"
#include "documents/StatusLine.h"
#include "system/Version.h"

namespace tessaline {

// commands_ is handed document_, which is declared before it and so is already built; queueWidth_
// holds the design width until a divider drag changes it.
MainWindow::MainWindow(std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      commands_(document_, *this),
      chrome_(new WindowChrome(this)),
      queueWidth_(kDesignQueueWidth) {
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(ProgramIcon());
    setFont(look::UiFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look::kWindow);
    setPalette(palette);
    setAutoFillBackground(true);
    // This size, set before any child exists, is the one Created later makes the minimum.
    resize(kDesignSize);

    // In this order, which is also the order of the focus chain.
    titleBar_ = new TitleBar(*chrome_, this);
    toolbar_ = new Toolbar(this);
    queuePane_ = new QueuePane(document_, commands_, options_, *this, this);
    divider_ = new DividerHandle(this);
    SetColours(divider_, look::kWindow);
    // The divider gets its region for the design size here; every later size goes through
    // Relayout.
    divider_->setGeometry(DockMainRegions(kDesignSize, kDesignQueueWidth).Divider);
    previews_ = new PreviewArea(*this, this);
    previews_->UseCharacters(document_.Characters);
    grips_ = new ResizeGrips(*chrome_, this);
    settingsPage_ = new SettingsPage(options_, *this, std::move(settingsPath), previews_->PaneGeometryIn(this), this);
    // Wire needs every part made; Created then sets up drops and the settings page's anchor.
    Wire();
    Created();
}

MainWindow::~MainWindow() = default;

template <typename Handler>
void MainWindow::Run(Handler&& handler) {
    RunHandler(*this, std::forward<Handler>(handler));
}

void MainWindow::Wire() {
    connect(toolbar_, &Toolbar::asked, this, [this](Tool tool) { Run([&] { ToolAsked(tool); }); });

    connect(previews_, &PreviewArea::tabChosen, this, [this](Tab tab) { Run([&] { TabChosen(tab); }); });
    connect(previews_, &PreviewArea::chapterChosen, this,
            [this](std::size_t line) { Run([&] { ShowChapter(line); }); });
    connect(queuePane_, &QueuePane::backupFolderChosen, this, &MainWindow::KeepBackupFolder);
    // The press records the starting width because each drag's deltaX is measured from the press:
    // with 200 at press, drags of +30 and then +50 give 230 and then 250, not 280.
    connect(divider_, &DividerHandle::pressed, this, [this] { queueWidthAtPress_ = queueWidth_; });
    connect(divider_, &DividerHandle::dragged, this, [this](int deltaX) { Run([&] { DividerDragged(deltaX); }); });
    connect(settingsPage_, &SettingsPage::wordwrapClicked, this,
            [this](bool wrap) { Run([&] { previews_->ApplyWordwrap(wrap); }); });
    // The encodings are the commands' own state: they follow the two lists, however those change.
    for (ChoiceKey key : {ChoiceKey("CmbSourceEncoding"), ChoiceKey("CmbResultEncoding")})
        connect(options_.Choice(key), &QComboBox::currentIndexChanged, this,
                [this] { commands_.UseEncodings(Options().Encodings()); });
}

void MainWindow::Created() {
    dropTarget_.AllExt = true;
    // Files dropped on either the queue or the previews go to the queue pane's AddDropped.
    dropTarget_.OnDragDropFile = [this](TBK_Drag&, const std::vector<std::string>& files) {
        queuePane_->AddDropped(files);
    };
    dropIntake_ = new QtDropIntake(
        dropTarget_, [this](const std::function<void()>& call) { Run(call); }, this);
    queuePane_->TakeDropsThrough(*dropIntake_);
    previews_->TakeDropsThrough(*dropIntake_);
    PlaceSettingsPage();
    // The window's size here is still the design size, so the window cannot be made smaller than
    // that.
    setMinimumSize(size());
    document_.SourceText.clear();
    UseHintTiming();
    ShowStatus("");
}

void MainWindow::TakeFiles(const std::vector<std::string>& names) {
    // An empty list does nothing, not even a Run.
    if (!names.empty()) Run([&] { queuePane_->AddNamed(names); });
}

void MainWindow::TakeHandedFiles(const std::vector<std::string>& names) {
    // A minimized window is restored before being raised and activated, so the files are added to
    // a window at the front.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    TakeFiles(names);
}

void MainWindow::FirstShown() {
    settingsPage_->LoadSettingsFile();
    // This check comes after LoadSettingsFile, so it reads the loaded setting, not the default.
    if (options_.CheckBox("ChkFastOpen")->isChecked()) queuePane_->FollowQuickOpen();
}

// The first showing runs FirstShown and centres the window before it reaches the screen, so
// that the platform window starts where the window is.
void MainWindow::setVisible(bool visible) {
    if (visible && firstShowingPending_) {
        // Cleared before FirstShown runs, so a showing that happens during it does not start it
        // again.
        firstShowingPending_ = false;
        Run([this] { FirstShown(); });
        // With an available centre of (959, 539) and an 800×600 window, whose rect centre is (399,
        // 299), the top-left goes to (560, 240).
        if (QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
    }
    QWidget::setVisible(visible);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

// --- Shell ---

void MainWindow::SetStatusLine(const std::string& caption) {
    titleBar_->SetStatusLine(QString::fromStdString(caption));
    // A command that reports progress runs long: the window paints meanwhile.
    GuardedApplication::Pump();
}

void MainWindow::RedrawQueue() { queuePane_->Redraw(); }

void MainWindow::ShowTxt(const std::string& text, Pane pane) {
    // The document's texts live as long as the window: the panes show them without a copy.
    const bool lasting = &text == &document_.SourceText || &text == &document_.ResultText;
    previews_->ShowTxt(text, pane, Options().ChkFastPreview, lasting);
}

void MainWindow::SelectSourceTab() { previews_->SelectTab(Tab::Source); }

void MainWindow::ShowChosenDocument() {
    queuePane_->ShowFocused();
    // The current tab is chosen again, so it shows the new document; the settings tab is left as
    // it is.
    if (const Tab tab = previews_->CurrentTab(); tab != Tab::Settings) TabChosen(tab);
}

void MainWindow::ShowStatus(std::string_view message) { tessaline::ShowStatus(*this, message); }

// Each call reads the controls afresh, so a command gets the settings as they are when it starts.
ReflowOptions MainWindow::Rules() const { return options_.Values().Rules(); }

ProgramOptions MainWindow::Options() const { return options_.Values().Program(); }

// --- Layout ---

void MainWindow::Relayout() {
    const MainRegions regions = DockMainRegions(size(), queueWidth_);
    titleBar_->Place(regions.TitleBar);
    toolbar_->Place(regions.Toolbar);
    queuePane_->Place(regions.QueueColumn);
    divider_->setGeometry(regions.Divider);
    previews_->Place(regions.PreviewArea);
    grips_->Place(regions);
    // The anchor rule keeps the page's distances to all four sides as they were when
    // PlaceSettingsPage last ran.
    settingsPage_->Place(settingsPagePlace_.Apply(size()));
}

void MainWindow::PlaceSettingsPage() {
    const QRect place = previews_->PaneGeometryIn(this);
    settingsPage_->Place(place);
    settingsPagePlace_ = AnchorRule::From(place, size(), kAllSides);
}

void MainWindow::DividerDragged(int deltaX) {
    const int width = ClampQueueWidth(queueWidthAtPress_ + deltaX, size());
    // At a clamp limit the width stays the same, and nothing is laid out again.
    if (width == queueWidth_) return;
    queueWidth_ = width;
    Relayout();
    DividerMoved();
}

void MainWindow::DividerMoved() {
    RedrawQueue();
    // The same place as at creation: exactly over the preview panes.
    PlaceSettingsPage();
}

// --- Commands ---

void MainWindow::ToolAsked(Tool tool) {
    switch (tool) {
    case Tool::Add:
        return queuePane_->AddFromDialog();
    case Tool::QuickSave: {
        DisposalRun run;
        commands_.QuickSave(Rules(), Options(), &run);
        // The folder becomes the setting only when the run reports one at both levels of its
        // value.
        if (run.ChosenBackupFolder && *run.ChosenBackupFolder) KeepBackupFolder(**run.ChosenBackupFolder);
        return;
    }
    case Tool::Save:
        return commands_.SaveAs(Rules(), Options());
    case Tool::ProcessQueue:
        return queuePane_->ProcessQueue();
    case Tool::About:
        return ShowAbout();
    }
}

void MainWindow::TabChosen(Tab tab) {
    // Every choice first hides the settings page and uncovers the previews; only the Settings case
    // turns that back.
    settingsPage_->hide();
    previews_->SetCovered(false);
    switch (tab) {
    case Tab::Source:
        ShowTxt(document_.SourceText, Pane::Source);
        break;
    case Tab::Converted:
        ConvertAndShow([this] {
            // Still invalid only for an empty document, which shows nothing.
            if (document_.ResultValid) ShowTxt(document_.ResultText, Pane::Converted);
        });
        break;
    case Tab::Contents:
        ConvertAndShow([this] {
            previews_->ShowContents(document_.ResultValid
                                        ? books::ListChapters(document_.ResultText, document_.Characters)
                                        : std::vector<books::ChapterEntry>());
        });
        break;
    case Tab::Settings:
        settingsPage_->show();
        settingsPage_->raise();
        previews_->SetCovered(true);
        // While the settings page shows, the converted result is marked invalid and the panes are
        // emptied.
        document_.ResultValid = false;
        previews_->Empty();
        break;
    }
}

template <typename Show>
void MainWindow::ConvertAndShow(Show&& show) {
    const bool saved = commands_.ConvertForViewing(Rules(), Options());
    // Taken right after conversion and before `show` runs, so it holds the command's own report.
    const std::string saveReport = titleBar_->StatusLine().toStdString();
    std::forward<Show>(show)();
    // The showing's own messages would hide where the automatic Quick Save put the original.
    if (saved) SetStatusLine(saveReport);
}

void MainWindow::ShowChapter(std::size_t line) {
    // The tab changes even when there is no valid result, in which case no line is shown.
    previews_->SelectTab(Tab::Converted);
    if (document_.ResultValid) previews_->ShowLine(document_.ResultText, Pane::Converted, line, true);
}

// A backup folder chosen because none was set becomes the setting, as with its button, so
// that the next quick save does not ask again.
void MainWindow::KeepBackupFolder(const std::string& folder) {
    options_.Edit("EdtBackupFolder")->setText(QString::fromStdString(folder));
}

void MainWindow::ShowAbout() {
    AboutBox about(this);
    about.ShowAbout(QStringLiteral("Tessaline2"), QString::fromStdString(GetFileVersion()), Q(kAboutAuthor),
                    Q(kAboutDate), Q(kAboutLink), Q(AboutDescription()), QPixmap());
}

} // namespace tessaline
