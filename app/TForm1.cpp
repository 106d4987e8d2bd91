/*
 * Builds the frameless main window and routes control events into the document and queue commands.
 * The constructor creates the controls, wires them, then runs FormCreate. Handlers wired in
 * WireControls, eventFilter and the drop intake run through Run, which hands them to RunHandler
 * with the window. Queue commands go through OnQueue: the view's selection is pulled into queue_,
 * the command runs, and the view is then rebuilt from queue_. The window is also the Shell the
 * commands report to, through the status line, the queue redraw and the two preview panes.
 */
#include "app/TForm1.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <chrono>

#include "app/AboutContent.h"
#include "app/CommandGuard.h"
#include "app/DividerHandle.h"
#include "app/Glyphs.h"
#include "app/HintTiming.h"
#include "app/Look.h"
#include "app/PreviewText.h"
#include "app/QtDropIntake.h"
#include "app/QueueView.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "app/WindowChrome.h"
#include "app/WindowGeometry.h"
#include "app/aboutbox/TTheAbout.h"
#include "documents/StatusLine.h"
#include "platform/Version.h"
#include "settings/SettingsFile.h"

namespace tessaline {
namespace {

// The length is passed explicitly, so the view need not be null-terminated.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text a key press types; keys that type nothing, Backspace among them, give an empty text.
std::string TypedText(const QString& keyText) {
    // A single control character anywhere empties the whole result, even when printable characters
    // come with it.
    for (const QChar c : keyText)
        if (c.category() == QChar::Other_Control) return {};
    return keyText.toStdString();
}

} // namespace

// Member order matters: commands_ and queueCommands_ take references to document_, queue_ and
// commands_, which are declared earlier and so are built first.
TForm1::TForm1(std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      settingsPath_(std::move(settingsPath)),
      commands_(document_, *this),
      queueCommands_(queue_, document_, commands_, *this),
      chrome_(new WindowChrome(this)),
      queueWidth_(kDesignQueueWidth) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(ProgramIcon());
    setFont(look::UiFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look::kWindow);
    setPalette(palette);
    setAutoFillBackground(true);
    // FormCreate later makes this design size the window's minimum.
    resize(kDesignSize);

    CreateTitleBar();
    CreateToolbar();
    CreateQueueColumn();
    CreatePreviewArea();
    CreateGrips();
    CreateSettingsPage();
    // Wiring needs every control to exist. FormCreate must follow CreateSettingsPage because it
    // re-places PnlSettings over Memo and rebases its anchors.
    WireControls();
    FormCreate();
}

TForm1::~TForm1() = default;

template <typename Handler>
void TForm1::Run(Handler&& handler) {
    RunHandler(*this, std::forward<Handler>(handler));
}

template <typename Signal, typename Sender>
void TForm1::OnSignal(Sender* sender, Signal signal, void (TForm1::*handler)()) {
    // The member pointer is captured by value. The inner lambda captures by reference only for the
    // length of the Run call.
    connect(sender, signal, this, [this, handler] { Run([&] { (this->*handler)(); }); });
}

void TForm1::WireControls() {
    // Label1 is routed to the same move handler as Panel1 in eventFilter.
    for (QWidget* grip : {Panel1, static_cast<QWidget*>(Label1), Panel6, Panel7, Panel8}) grip->installEventFilter(this);
    // eventFilter compares key presses against this same Edit() pointer to reach
    // EdtFileHeaderKeyDown.
    EdtFileHeader->Edit()->installEventFilter(this);

    OnSignal(Panel2, &QPushButton::clicked, &TForm1::Panel2Click);
    OnSignal(BtnQuickSave, &QPushButton::clicked, &TForm1::BtnQuickSaveClick);
    OnSignal(BtnSave, &QPushButton::clicked, &TForm1::BtnSaveClick);
    OnSignal(BtnAbout, &QPushButton::clicked, &TForm1::BtnAboutClick);
    OnSignal(BtnOpen, &QPushButton::clicked, &TForm1::BtnOpenClick);
    OnSignal(ALButton1, &QPushButton::clicked, &TForm1::ALButton1Click);
    OnSignal(BtnSaveSettings, &QPushButton::clicked, &TForm1::BtnSaveSettingsClick);
    OnSignal(BtnDefault, &QPushButton::clicked, &TForm1::BtnDefaultClick);

    // The queue follows the view's selection first; quick-open, when attached, comes after.
    connect(LstQueue->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { PullSelection(*LstQueue, queue_); });
    // Also hooked on currentChanged, because moving the current row can leave the selection as it
    // was.
    connect(LstQueue->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PullSelection(*LstQueue, queue_); });
    OnSignal(LstQueue, &QListView::doubleClicked, &TForm1::N1Click);
    // The list itself receives key presses, while its viewport receives paints and mouse presses;
    // eventFilter tells the two apart by the watched object.
    LstQueue->installEventFilter(this);
    LstQueue->viewport()->installEventFilter(this);
    const std::pair<QAction*, void (TForm1::*)()> menu[] = {
        {N1, &TForm1::N1Click}, {N2, &TForm1::N2Click}, {N3, &TForm1::N3Click}, {N4, &TForm1::N4Click},
        {N5, &TForm1::N5Click}, {N6, &TForm1::N6Click}, {N7, &TForm1::N7Click}, {N8, &TForm1::N8Click},
        {N9, &TForm1::N9Click},
    };
    // Each menu action is wired to its handler through the same Run path as the buttons.
    for (const auto& [action, handler] : menu) OnSignal(action, &QAction::triggered, handler);
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) { Run([&] { TabSet1Change(tab); }); });
    // The width at press is kept, so each drag delta is measured from the start of the drag
    // instead of being accumulated step by step.
    connect(Splitter1, &DividerHandle::pressed, this, [this] { queueWidthAtPress_ = queueWidth_; });
    connect(Splitter1, &DividerHandle::dragged, this, [this](int deltaX) { Run([&] { DividerDragged(deltaX); }); });
    OnSignal(ChkFastOpen, &QCheckBox::clicked, &TForm1::ChkFastOpenClick);
    OnSignal(ChkWordwrap, &QCheckBox::clicked, &TForm1::ChkWordwrapClick);
    OnSignal(ChkDelOriginal, &QCheckBox::clicked, &TForm1::ChkDelOriginalClick);
    OnSignal(ChkBackup, &QCheckBox::clicked, &TForm1::ChkBackupClick);
    OnSignal(EdtBackupFolder->Button(), &QToolButton::clicked, &TForm1::EdtBackupFolderButtonClick);
}

void TForm1::FormCreate() {
    BK_Drag.AllExt = true;
    BK_Drag.OnDragDropFile = [this](TBK_Drag&, const std::vector<std::string>& files) { BK_DragDragDropFile(files); };
    // Dropped files reach BK_DragDragDropFile through Run, like every other handler.
    dropIntake_ = new QtDropIntake(BK_Drag, [this](const std::function<void()>& call) { Run(call); }, this);
    dropIntake_->Register(LstQueue);
    dropIntake_->Register(Memo);
    // Only the queue list and the source pane accept drops; the converted pane refuses them.
    RefuseDrops(MemoNew);
    // The page is put over Memo before Rebase records its geometry as the base that later
    // anchoring works from.
    PlaceSettingsPage();
    anchors_.Rebase(PnlSettings);
    setMinimumSize(size());
    document_.SourceText.clear();
    UseHintTiming();
    ShowStatus("");
}

void TForm1::FormShow() {
    LoadSettingsFile();
    // ApplySettings sets the check box without running its reaction, so the click handler is run
    // here to attach quick-open when the loaded setting is on.
    if (ChkFastOpen->isChecked()) ChkFastOpenClick();
}

void TForm1::LoadSettingsFile() {
    SettingsModel settings = CurrentSettings();
    // The model is seeded with the current control values before the read. A false return leaves
    // the controls untouched.
    if (!SettingsFile(settingsPath_).ReadIfPresent(settings)) return;
    ApplySettings(settings);
}

// The first showing runs FormShow and centres the window before it reaches the screen, so
// that the platform window starts where the window is.
void TForm1::setVisible(bool visible) {
    if (visible && formShowArmed_) {
        // Cleared before FormShow runs, so a showing triggered from inside FormShow does not run
        // it a second time.
        formShowArmed_ = false;
        Run([this] { FormShow(); });
        // For example, an available area centred at (960, 520) and a 590 x 417 window whose rect
        // centre is (294, 208) put the top-left corner at (666, 312).
        if (QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
    }
    QWidget::setVisible(visible);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LstQueue->viewport()) {
        // Missing files are tidied just before each paint of the list; this does nothing unless
        // ChkAutoDelQueue is checked.
        if (event->type() == QEvent::Paint) TidyQueueBeforePainting();
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The menu opens without touching the selection or the focus.
        if (event->type() == QEvent::MouseButtonPress && mouse->buttons().testFlag(Qt::RightButton)) {
            const QPoint at = mouse->globalPosition().toPoint();
            Run([&] { LstQueueMouseDown(at); });
            return true;
        }
        // Other viewport events, left-button presses among them, go on to the list as usual.
        return QWidget::eventFilter(watched, event);
    }
    if (watched == LstQueue && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Delete and the two Enter keys are taken over; arrows and all other keys keep the
        // list's own handling.
        const bool handled = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (handled) {
            Run([&] { LstQueueKeyDown(key->key(), key->modifiers()); });
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* grip = static_cast<QWidget*>(watched);
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        void (TForm1::*handler)(QWidget*, const QPoint&) = nullptr;
        if (watched == Panel1 || watched == Label1) handler = &TForm1::Panel1MouseDown;
        else if (watched == Panel6) handler = &TForm1::Panel6MouseDown;
        else if (watched == Panel7) handler = &TForm1::Panel7MouseDown;
        else if (watched == Panel8) handler = &TForm1::Panel8MouseDown;
        if (handler) {
            // Panel6, Panel7 and Panel8 choose the edge to resize, and Panel1 or Label1 moves the
            // window; the press is consumed so the grip does not also handle it.
            Run([&] { (this->*handler)(grip, global); });
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == EdtFileHeader->Edit()) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // No true is returned here, so the edit still receives and types the key after the check.
        Run([&] { EdtFileHeaderKeyDown(typed); });
    }
    return QWidget::eventFilter(watched, event);
}

// --- Shell ---

void TForm1::SetStatusLine(const std::string& caption) {
    Label1->setText(QString::fromStdString(caption));
    // At once: long commands keep the event loop busy, and the status line is their only trace.
    Panel1->repaint();
}

void TForm1::RedrawQueue() {
    TidyQueueBeforePainting();
    PushQueue(*LstQueue, *queueModel_, queue_);
    // repaint, not update, draws the list before control returns to a command that may keep the
    // event loop busy.
    LstQueue->viewport()->repaint();
}

void TForm1::TidyQueueBeforePainting() {
    // RemoveMissing runs only while the box is checked. A count of zero means nothing changed, so
    // the model is not pushed again.
    if (!ChkAutoDelQueue->isChecked() || queue_.RemoveMissing() == 0) return;
    PushQueue(*LstQueue, *queueModel_, queue_);
}

void TForm1::SelectSourceTab() { TabSet1->setCurrentIndex(0); }

void TForm1::ShowStatus(std::string_view message) { tessaline::ShowStatus(*this, message); }

void TForm1::ShowTxt(const std::string& text, Pane pane) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // An empty text leaves both panes, and which of them is visible, as they were.
    if (text.empty()) return;

    const bool source = pane == Pane::Source;
    Memo->setVisible(source);
    MemoNew->setVisible(!source);
    std::optional<std::string>& held = heldText_[source ? 0 : 1];
    // The same whole text shown again skips the costly refill, and so skips the status messages as
    // well.
    if (held == text) return;

    const Preview preview = MakePreview(text, ChkFastPreview->isChecked());
    ShowStatus(PreviewStartStatus(preview.Cut()));
    // The slot is cleared before the pane is filled, so a cut preview leaves nothing held and the
    // next call always refills.
    held.reset();
    (source ? Memo : MemoNew)->setPlainText(QString::fromStdString(DisplayText(preview)));
    if (!preview.Cut()) held = text;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ShowStatus(PreviewDoneStatus(preview.Cut(), elapsed));
}

// --- Option snapshots ---

ReflowOptions TForm1::Rules() const { return optionControls_.Values().Rules(); }

ProgramOptions TForm1::Options() const { return optionControls_.Values().Program(); }

BackupControls TForm1::BackupState() const {
    // The fields follow BackupControls' order: DelOriginal, Backup, BackupEnabled, BackupFolder.
    return {ChkDelOriginal->isChecked(), ChkBackup->isChecked(), ChkBackup->isEnabled(),
            EdtBackupFolder->text().toStdString()};
}

void TForm1::ApplyBackupState(const BackupControls& state) {
    ChkDelOriginal->setChecked(state.DelOriginal);
    ChkBackup->setChecked(state.Backup);
    ChkBackup->setEnabled(state.BackupEnabled);
    EdtBackupFolder->setText(QString::fromStdString(state.BackupFolder));
}

// --- Layout ---

void TForm1::Relayout() {
    // Regions are recomputed from the current size and queue width, then anchors_.Apply places the
    // anchored children inside the resized panels.
    const MainRegions regions = DockMainRegions(size(), queueWidth_);
    Panel1->setGeometry(regions.TitleBar);
    Panel3->setGeometry(regions.Toolbar);
    Panel4->setGeometry(regions.QueueColumn);
    Splitter1->setGeometry(regions.Divider);
    Panel5->setGeometry(regions.PreviewArea);
    Panel6->setGeometry(regions.BottomGrip);
    Panel7->setGeometry(regions.RightGrip);
    anchors_.Apply();
}

// Memo's top-left is mapped into window coordinates, so the page covers Memo exactly even though
// Memo lives inside Panel5.
void TForm1::PlaceSettingsPage() { PnlSettings->setGeometry(QRect(Memo->mapTo(this, QPoint(0, 0)), Memo->size())); }

void TForm1::DividerDragged(int deltaX) {
    // For example, 150 at press and a drag of -30 ask for 120, which ClampQueueWidth may adjust to
    // fit the window size.
    const int width = ClampQueueWidth(queueWidthAtPress_ + deltaX, size());
    // An unchanged width skips the relayout and the queue redraw.
    if (width == queueWidth_) return;
    queueWidth_ = width;
    Relayout();
    Splitter1Moved();
}

void TForm1::EmptyPreviews() {
    Memo->clear();
    MemoNew->clear();
    // With nothing held, the next ShowTxt refills each pane even for text it showed before.
    heldText_ = {};
}

// --- Handlers ---

void TForm1::TabSet1Change(int newTab) {
    PnlSettings->hide();
    switch (newTab) {
    case 0:
        ShowTxt(document_.SourceText, Pane::Source);
        break;
    case 1:
        // The document is converted again each time the tab is chosen, using the current rules.
        commands_.ConvertForViewing(Rules(), Options());
        // Still invalid only for an empty document, which shows nothing.
        if (document_.ResultValid) ShowTxt(document_.ResultText, Pane::Converted);
        break;
    case 2:
        PnlSettings->show();
        PnlSettings->raise();
        // Opening the settings page marks the result stale, since the rules may change before the
        // next conversion.
        document_.ResultValid = false;
        EmptyPreviews();
        break;
    default:
        break;
    }
}

void TForm1::ChkFastOpenClick() {
    // The earlier connection is dropped first, so checking the box twice never opens a file twice
    // per selection change.
    disconnect(quickOpen_);
    quickOpen_ = {};
    if (ChkFastOpen->isChecked())
        quickOpen_ = connect(LstQueue->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                             [this] { Run([this] { N1Click(); }); });
}

template <typename Command>
void TForm1::OnQueue(Command&& command) {
    // The selection is pulled first so the command sees what the user marked, even if no selection
    // signal has come.
    PullSelection(*LstQueue, queue_);
    std::forward<Command>(command)();
    RedrawQueue();
}

void TForm1::N1Click() {
    OnQueue([this] { queueCommands_.OpenFocused(); });
}

void TForm1::N2Click() { RedrawQueue(); }

void TForm1::N3Click() {
    OnQueue([this] { queueCommands_.RemoveSelected(); });
}

void TForm1::N4Click() {
    OnQueue([this] { queueCommands_.JoinSelected(Rules(), Options()); });
}

void TForm1::N5Click() {
    OnQueue([this] { queueCommands_.AppendFocused(Options()); });
}

void TForm1::N6Click() {
    OnQueue([this] { queueCommands_.QuickSaveFocused(Rules(), Options()); });
}

void TForm1::N7Click() {
    OnQueue([this] { queueCommands_.RemoveMissing(); });
}

void TForm1::N8Click() {
    OnQueue([this] { queueCommands_.MoveFocused(-1); });
    // Focus goes back to the list so the moved row can be moved again from the keyboard.
    LstQueue->setFocus();
}

void TForm1::N9Click() {
    OnQueue([this] { queueCommands_.MoveFocused(+1); });
    LstQueue->setFocus();
}

void TForm1::LstQueueKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Delete removes entries. Enter with Shift quick-saves, with Control appends, and plain Enter
    // opens. Shift wins when both modifiers are held.
    if (key == Qt::Key_Delete) N3Click();
    else if (modifiers.testFlag(Qt::ShiftModifier)) N6Click();
    else if (modifiers.testFlag(Qt::ControlModifier)) N5Click();
    else N1Click();
}

void TForm1::LstQueueMouseDown(const QPoint& globalPosition) {
    // An empty queue shows no menu, and eventFilter has consumed the press either way.
    if (!queue_.Empty()) PopupMenu1->popup(globalPosition);
}

void TForm1::BtnOpenClick() {
    OnQueue([this] { queueCommands_.AddFromDialog(Rules(), Options()); });
}

void TForm1::ALButton1Click() {
    OnQueue([this] { queueCommands_.ProcessQueue(Rules(), Options()); });
}

void TForm1::BK_DragDragDropFile(const std::vector<std::string>& files) {
    // The files are captured by reference; that is fine because the command runs before this call
    // returns.
    OnQueue([&] { queueCommands_.AddDropped(files, Rules(), Options()); });
}

// --- Settings file ---

SettingsModel TForm1::CurrentSettings() const {
    SettingsModel settings;
    // Only the OptionValues base of the model is assigned here; the window size is added
    // separately.
    static_cast<OptionValues&>(settings) = optionControls_.Values();
    settings.Width = width();
    settings.Height = height();
    return settings;
}

// Sets the controls only: none of the reactions a user's click would run.
void TForm1::ApplySettings(const SettingsModel& settings) {
    // OpeningSize turns the stored width and height into the size the window opens at.
    const WindowSize size = OpeningSize(settings);
    resize(size.Width, size.Height);
    optionControls_.Show(settings);
    // "원본 삭제시 백업" only means something while "저장후 원본 삭제" is on.
    ChkBackup->setEnabled(ChkDelOriginal->isChecked());
}

void TForm1::BtnSaveSettingsClick() {
    SettingsFile(settingsPath_).Write(CurrentSettings());
    ShowStatus("Settings.ini파일에 설정을 저장하였습니다.");
}

void TForm1::BtnDefaultClick() {
    SettingsFile(settingsPath_).Remove();
    ShowStatus("설정을 삭제하였습니다. 프로그램을 재시작하면 초기값으로 되돌아갑니다.");
}

void TForm1::ChkWordwrapClick() {
    ShowStatus("워드랩 변경 적용중...");
    const bool wrap = ChkWordwrap->isChecked();
    // With wrapping on, the horizontal scroll bar is hidden; with wrapping off, it always shows.
    for (QPlainTextEdit* pane : {Memo, MemoNew})
        pane->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    for (QPlainTextEdit* pane : {Memo, MemoNew})
        pane->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    ShowStatus("");
}

void TForm1::BtnSaveClick() { commands_.SaveAs(Rules()); }

void TForm1::BtnQuickSaveClick() { commands_.QuickSave(Rules(), Options()); }

void TForm1::BtnAboutClick() {
    TTheAbout about(this);
    // An empty pixmap is passed as the last argument.
    about.ShowAbout(QStringLiteral("Tessaline2"), QString::fromStdString(GetFileVersion()), Q(kAboutAuthor),
                    Q(kAboutDate), Q(kAboutLink), Q(AboutDescription()), QPixmap());
}

void TForm1::Panel1MouseDown(QWidget* grip, const QPoint& globalPress) { chrome_->StartMove(grip, globalPress); }

void TForm1::Panel6MouseDown(QWidget* grip, const QPoint& globalPress) {
    chrome_->StartResize(grip, Qt::BottomEdge, globalPress);
}

void TForm1::Panel7MouseDown(QWidget* grip, const QPoint& globalPress) {
    chrome_->StartResize(grip, Qt::RightEdge, globalPress);
}

void TForm1::Panel8MouseDown(QWidget* grip, const QPoint& globalPress) {
    // The corner grip resizes both edges at once.
    chrome_->StartResize(grip, Qt::RightEdge | Qt::BottomEdge, globalPress);
}

void TForm1::Panel2Click() { close(); }

void TForm1::Splitter1Moved() {
    RedrawQueue();
    // The same place as at creation: exactly over the preview pane.
    PlaceSettingsPage();
    // The page must be placed before Rebase, so its new geometry becomes the anchoring base.
    anchors_.Rebase(PnlSettings);
}

void TForm1::EdtFileHeaderKeyDown(const QString& typed) { CheckPrefixKey(TypedText(typed), *this); }

void TForm1::EdtBackupFolderButtonClick() {
    // Each backup handler reads the controls into one state, lets the rule function adjust it, and
    // writes every field back.
    BackupControls state = BackupState();
    ChooseBackupFolder(state, *this);
    ApplyBackupState(state);
}

void TForm1::ChkDelOriginalClick() {
    BackupControls state = BackupState();
    FollowDeletion(state);
    ApplyBackupState(state);
}

void TForm1::ChkBackupClick() {
    BackupControls state = BackupState();
    AskForMissingBackupFolder(state, *this);
    ApplyBackupState(state);
}

} // namespace tessaline
