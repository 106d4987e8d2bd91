// The main window's controls with their design properties, at the design size 590 x 417.

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "app/DividerHandle.h"
#include "app/Glyphs.h"
#include "app/Look.h"
#include "app/QueueView.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "app/TForm1.h"
#include "app/WindowGeometry.h"

namespace tessaline {
namespace {


// The length is passed explicitly, so the view need not be null-terminated.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetColours(QWidget* widget, const QColor& background, const QColor& text = look::kInk) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    // A plain QWidget paints its Window colour only with autoFillBackground on; without it, the
    // background stays transparent.
    widget->setAutoFillBackground(true);
}

template <typename Widget = QWidget>
Widget* Named(Widget* widget, std::string_view name) {
    // Returns the widget with its own type, so creating and naming fit in one expression.
    widget->setObjectName(Q(name));
    return widget;
}

QWidget* MakePanel(QWidget* parent, std::string_view name, const QColor& colour, const QRect& geometry) {
    auto* panel = Named(new QWidget(parent), name);
    SetColours(panel, colour);
    panel->setGeometry(geometry);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, std::string_view name, const QString& caption, const QPoint& at, bool bold,
                  const QColor& colour) {
    auto* label = Named(new QLabel(caption, parent), name);
    label->setFont(look::UiFont(bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->move(at);
    // Sized after the font and caption are set, so the label fits its bold or regular text.
    label->adjustSize();
    return label;
}

struct ButtonLook {
    QColor Text, Border, Background;
};

QPushButton* MakeButton(QWidget* parent, std::string_view name, const QString& caption, const QRect& geometry,
                        const ButtonLook& look) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setFont(look::UiFont(true));
    button->setCursor(Qt::PointingHandCursor);
    // Clicks never take the focus away from the queue list or an edit.
    button->setFocusPolicy(Qt::NoFocus);
    // %1 to %4 take the arguments in order: text, border, background, and the background lightened
    // by 15 percent. A pressed button uses the border colour as its background.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %3; border: 1px solid %2; padding: 0 4px; }"
                                         "QPushButton:hover { background: %4; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(look.Text.name(), look.Border.name(), look.Background.name(),
                                   look.Background.lighter(115).name()));
    button->setGeometry(geometry);
    return button;
}

QPushButton* MakeToolButton(QWidget* parent, std::string_view name, const QString& caption, int left, int width,
                            Glyph glyph) {
    // Every tool button sits 9 pixels down in the toolbar and is 25 pixels tall.
    auto* button = MakeButton(parent, name, caption, {left, 9, width, 25}, {look::kLightText, look::kTitleBar, look::kWindow});
    button->setIcon(GlyphPixmap(glyph));
    button->setIconSize({16, 16});
    return button;
}

QPlainTextEdit* MakePreviewPane(QWidget* parent, std::string_view name) {
    auto* pane = Named(new QPlainTextEdit(parent), name);
    pane->setReadOnly(true);
    pane->setUndoRedoEnabled(false);
    pane->setFrameShape(QFrame::NoFrame);
    // Panes start unwrapped, with both scroll bars showing; ChkWordwrapClick switches this later.
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(look::UiFont());
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, look::kPreview);
    palette.setColor(QPalette::Text, look::kInk);
    pane->setPalette(palette);
    // Memo sits at (1, 24) inside the preview area's 1-pixel border.
    pane->setGeometry(2, 25, 401, 312);
    return pane;
}

QFrame* MakeGroup(QWidget* page, std::string_view name, const QRect& geometry) {
    auto* group = Named(new QFrame(page), name);
    group->setFrameShape(QFrame::Box);
    group->setFrameShadow(QFrame::Plain);
    // Group frames and their text are drawn in gold on the preview colour.
    SetColours(group, look::kPreview, look::kGold);
    group->setGeometry(geometry);
    return group;
}

QLabel* MakeCaptionTab(QWidget* page, std::string_view name, const QString& caption, const QPoint& at) {
    auto* tab = Named(new QLabel(caption, page), name);
    tab->setFont(look::UiFont(true));
    tab->setAlignment(Qt::AlignCenter);
    tab->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; }")
                           .arg(look::kGold.name(), look::kPreview.name()));
    // Caption tabs have a fixed size of 102 x 21 whatever their text.
    tab->setGeometry(at.x(), at.y(), 102, 21);
    return tab;
}

} // namespace

void TForm1::CreateTitleBar() {
    // Each Create step builds from the regions at the design size; Relayout recomputes them at the
    // real size.
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    Panel1 = MakePanel(this, "Panel1", look::kTitleBar, design.TitleBar);
    Panel1->setCursor(Qt::SizeAllCursor);

    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Tessaline 2"), {8, 6}, true, look::kLightText);
    Label1->setCursor(Qt::SizeAllCursor);
    // Up to the close box; a longer status line is cut off there.
    Label1->setGeometry(8, 6, 555, Label1->height());
    anchors_.Anchor(Label1, kTopLeft | kRight);

    Panel2 = MakeButton(Panel1, "Panel2", QStringLiteral("X"), {567, 5, 16, 16},
                        {look::kLightText, look::kTitleBar, look::kTitleBar});
    // This replaces MakeButton's style sheet, so the close box has no border and no hover or
    // pressed colour.
    Panel2->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; padding: 0; }")
                              .arg(look::kLightText.name(), look::kTitleBar.name()));
    anchors_.Anchor(Panel2, kTop | kRight);
}

void TForm1::CreateToolbar() {
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    Panel3 = MakePanel(this, "Panel3", look::kWindow, design.Toolbar);
    // Each left edge is the previous left plus width plus 6: 8+65+6 gives 79, 79+101+6 gives 186,
    // and 186+71+6 gives 263. BtnAbout ends at 504+77 = 581, 9 pixels short of the 590 design
    // width.
    BtnOpen = MakeToolButton(Panel3, "BtnOpen", QStringLiteral("Add..."), 8, 65, Glyph::OpenFolder);
    BtnQuickSave = MakeToolButton(Panel3, "BtnQuickSave", QStringLiteral("Quick Save"), 79, 101, Glyph::RedDisk);
    BtnSave = MakeToolButton(Panel3, "BtnSave", QStringLiteral("Save..."), 186, 71, Glyph::GreenDisk);
    ALButton1 = MakeToolButton(Panel3, "ALButton1", QStringLiteral("Process Queue"), 263, 128, Glyph::SheetPair);
    BtnAbout = MakeToolButton(Panel3, "BtnAbout", QStringLiteral("About..."), 504, 77, Glyph::SheetAndPen);
    // Only About is anchored to the right, so the gap after Process Queue widens with the window.
    anchors_.Anchor(BtnAbout, kTop | kRight);
}

void TForm1::CreateQueueColumn() {
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    Panel4 = MakePanel(this, "Panel4", look::kWindow, design.QueueColumn);
    Label2 = MakeLabel(Panel4, "Label2", QStringLiteral("대기열 :"), {8, 1}, true, look::kLightText);

    // Create must come before the CheckBox and Edit lookups, which find controls by name within
    // the group.
    optionControls_.Create(OptionGroup::Queue, Panel4);
    ChkFastOpen = optionControls_.CheckBox("ChkFastOpen");

    LstQueue = Named(new QListView(Panel4), "LstQueue");
    queueModel_ = new QueueListModel(queue_, LstQueue);
    LstQueue->setModel(queueModel_);
    // N2 is not created until CreateQueueMenu; the lambda reads the member only when a row is
    // painted. Both callbacks are read at paint time, so a change of file or of N2 shows without
    // rebuilding the model.
    LstQueue->setItemDelegate(new QueueRowDelegate([this]() -> const std::string& { return document_.CurrentFile; },
                                                   [this] { return N2->isChecked(); }, LstQueue));
    LstQueue->setUniformItemSizes(true);
    LstQueue->setFrameShape(QFrame::NoFrame);
    LstQueue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstQueue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right presses are handled in eventFilter, so Qt's context-menu event is switched off.
    LstQueue->setContextMenuPolicy(Qt::NoContextMenu);
    LstQueue->setFont(look::UiFont());
    QPalette palette = LstQueue->palette();
    palette.setColor(QPalette::Base, look::kWindow);
    palette.setColor(QPalette::Text, look::kLightText);
    LstQueue->setPalette(palette);
    // The list starts 20 pixels down, below the caption label.
    LstQueue->setGeometry(0, 20, design.QueueColumn.width(), design.QueueColumn.height() - 20);
    anchors_.Anchor(LstQueue, kAllSides);

    CreateQueueMenu();

    // The divider's parent is the window, not Panel4, because Relayout places it between the
    // columns.
    Splitter1 = Named(new DividerHandle(this), "Splitter1");
    SetColours(Splitter1, look::kWindow);
    Splitter1->setGeometry(design.Divider);
}

void TForm1::CreateQueueMenu() {
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    auto item = [this](std::string_view name, const char* caption, QKeySequence shortcut = {}) {
        QAction* action = Named(PopupMenu1->addAction(QString::fromUtf8(caption)), name);
        action->setShortcut(shortcut);
        // The keys themselves are the list's own key handling; the menu only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    N1 = item("N1", "이 파일 열기", QKeySequence(Qt::Key_Enter));
    N5 = item("N5", "이 파일 덧붙여 열기", QKeySequence(Qt::CTRL | Qt::Key_Enter));
    N6 = item("N6", "이 파일 빠른 저장", QKeySequence(Qt::SHIFT | Qt::Key_Enter));
    N4 = item("N4", "선택 파일 순서대로 덧붙이기");
    N2 = item("N2", "파일이름 적절히 잘라 보기");
    N2->setCheckable(true);
    // Checked from the start, and only the delegate's callback reads it.
    N2->setChecked(true);
    // A menu here has one column: a separator stands where the second column begins.
    PopupMenu1->addSeparator();
    N8 = item("N8", "위로");
    N9 = item("N9", "아래로");
    N3 = item("N3", "대기열에서 삭제", QKeySequence(Qt::Key_Delete));
    N7 = item("N7", "존재하지 않는 파일 정리");
    // The bold font is set as well, so the default item stands out in every style.
    PopupMenu1->setDefaultAction(N1);
    QFont bold = N1->font();
    bold.setBold(true);
    N1->setFont(bold);
}

void TForm1::CreatePreviewArea() {
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    Panel5 = Named(new QFrame(this), "Panel5");
    Panel5->setFrameShape(QFrame::Box);
    Panel5->setFrameShadow(QFrame::Plain);
    SetColours(Panel5, look::kPreview, look::kWindow);
    Panel5->setGeometry(design.PreviewArea);

    TabSet1 = Named(new QTabBar(Panel5), "TabSet1");
    TabSet1->setFont(look::UiFont());
    TabSet1->setDrawBase(false);
    TabSet1->setExpanding(false);
    TabSet1->setFocusPolicy(Qt::NoFocus);
    TabSet1->setCursor(Qt::ArrowCursor);
    // The tab order gives indexes 0, 1 and 2, which TabSet1Change matches to source, converted and
    // settings.
    for (const char* caption : {"원본", "변환", "설정"}) TabSet1->addTab(QString::fromUtf8(caption));
    SetColours(TabSet1, look::kTabStrip);
    TabSet1->setStyleSheet(
        QStringLiteral("QTabBar { background: %1; }"
                       "QTabBar::tab { color: %2; background: %3; border-top-left-radius: 4px;"
                       " border-top-right-radius: 4px; padding: 0 10px; height: 20px; margin-top: 4px;"
                       " margin-right: 1px; }"
                       "QTabBar::tab:selected { background: %4; }"
                       "QTabBar::tab:first { margin-left: 3px; }"
                       "QTabBar::tab:last { margin-right: 10px; }")
            .arg(look::kTabStrip.name(), look::kGold.name(), look::kInk.name(), look::kPreview.name()));
    // Inset by 1 pixel on each side to stay inside Panel5's box frame.
    TabSet1->setGeometry(1, 1, design.PreviewArea.width() - 2, 25);
    anchors_.Anchor(TabSet1, kTopLeft | kRight);

    Memo = MakePreviewPane(Panel5, "Memo");
    anchors_.Anchor(Memo, kAllSides);
    MemoNew = MakePreviewPane(Panel5, "MemoNew");
    // MemoNew stays hidden until ShowTxt shows the converted pane.
    MemoNew->hide();
    anchors_.Anchor(MemoNew, kAllSides);
}

void TForm1::CreateGrips() {
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    Panel7 = MakePanel(this, "Panel7", look::kWindow, design.RightGrip);
    Panel7->setCursor(Qt::SizeHorCursor);
    Panel6 = MakePanel(this, "Panel6", look::kWindow, design.BottomGrip);
    Panel6->setCursor(Qt::SizeVerCursor);
    // Placed in Panel6's right end: x is the grip width minus kGripThickness, so it is a square at
    // the corner.
    Panel8 = MakePanel(Panel6, "Panel8", look::kWindow,
                       {design.BottomGrip.width() - kGripThickness, 0, kGripThickness, kGripThickness});
    Panel8->setCursor(Qt::SizeFDiagCursor);
    anchors_.Anchor(Panel8, kTop | kRight);
}

void TForm1::CreateSettingsPage() {
    PnlSettings = Named(new QWidget(this), "PnlSettings");
    SetColours(PnlSettings, look::kPreview);
    PnlSettings->hide();
    // Memo must already exist, so CreatePreviewArea has to run first.
    PlaceSettingsPage();
    anchors_.Anchor(PnlSettings, kAllSides);

    CreateRuleGroup();
    CreateProgramGroup();

    const ButtonLook settingsButton{look::kGold, look::kGold, look::kPreview};
    // Two pixels from the page's right and bottom edges.
    BtnDefault = MakeButton(PnlSettings, "BtnDefault", QStringLiteral("설정값 초기화"), {193, 285, 100, 25}, settingsButton);
    anchors_.Anchor(BtnDefault, kRight | kBottom);
    BtnSaveSettings =
        MakeButton(PnlSettings, "BtnSaveSettings", QStringLiteral("기본값으로 저장"), {299, 285, 100, 25}, settingsButton);
    anchors_.Anchor(BtnSaveSettings, kRight | kBottom);
}

void TForm1::CreateRuleGroup() {
    PnlRules = MakeGroup(PnlSettings, "PnlRules", {11, 12, 390, 133});
    anchors_.Anchor(PnlRules, kTopLeft | kRight);
    // The tab sits on the page, not in the group, spanning y 4 to 25 across the group's top border
    // at 12.
    AlPanel = MakeCaptionTab(PnlSettings, "AlPanel", QStringLiteral("변환 규칙 설정"), {3, 4});

    optionControls_.Create(OptionGroup::Rules, PnlRules);
    ChkDoubleReturn = optionControls_.CheckBox("ChkDoubleReturn");
    ChkIndent = optionControls_.CheckBox("ChkIndent");
    ChkLineEndSpace = optionControls_.CheckBox("ChkLineEndSpace");
    ChkDoubleSpace = optionControls_.CheckBox("ChkDoubleSpace");
    ChkDelMarks = optionControls_.CheckBox("ChkDelMarks");
    EdtLineHead = optionControls_.Edit("EdtLineHead");
    EdtLineEnd = optionControls_.Edit("EdtLineEnd");
    ChkPrsv3 = optionControls_.CheckBox("ChkPrsv3");
    ChkDelFlag = optionControls_.CheckBox("ChkDelFlag");
    ChkDblResult = optionControls_.CheckBox("ChkDblResult");
    ChkNumBreak = optionControls_.CheckBox("ChkNumBreak");
    ChkShortTitle = optionControls_.CheckBox("ChkShortTitle");
    ChkDot = optionControls_.CheckBox("ChkDot");
}

void TForm1::CreateProgramGroup() {
    PnlProgram = MakeGroup(PnlSettings, "PnlProgram", {11, 160, 390, 125});
    anchors_.Anchor(PnlProgram, kTopLeft | kRight);
    // Likewise, y 151 puts the tab across PnlProgram's top border at 160.
    AlPanelProgram = MakeCaptionTab(PnlSettings, "AlPanelProgram", QStringLiteral("프로그램 설정"), {3, 151});

    optionControls_.Create(OptionGroup::Program, PnlProgram);
    ChkAutoConvert = optionControls_.CheckBox("ChkAutoConvert");
    ChkAutoSave = optionControls_.CheckBox("ChkAutoSave");
    ChkWordwrap = optionControls_.CheckBox("ChkWordwrap");
    ChkFastPreview = optionControls_.CheckBox("ChkFastPreview");
    ChkAutoOpen = optionControls_.CheckBox("ChkAutoOpen");
    ChkDelOriginal = optionControls_.CheckBox("ChkDelOriginal");
    ChkBackup = optionControls_.CheckBox("ChkBackup");
    EdtBackupFolder = optionControls_.Edit("EdtBackupFolder");
    EdtFileHeader = optionControls_.Edit("EdtFileHeader");
    ChkAutoDelQueue = optionControls_.CheckBox("ChkAutoDelQueue");
    ChkHideOnBatch = optionControls_.CheckBox("ChkHideOnBatch");
}

} // namespace tessaline
