/*
 * Builds the preview area at a fixed design size: a tab strip, two text panes that share one
 * rectangle and show one at a time, and a contents view laid over them, all kept in place by
 * anchors when Place resizes the area. ShowTxt fills one pane through a decoder that reads a copy
 * of the private-character table taken at fill time. It skips the fill when that pane already
 * holds the same whole text under the same table. ShowLine uses this state to refill a cut preview
 * before scrolling.
 */
#include "app/PreviewArea.h"

#include <QTabBar>
#include <chrono>

#include "app/ContentsView.h"
#include "app/PreviewText.h"
#include "app/QtDropIntake.h"
#include "app/WidgetFactory.h"
#include "app/WindowGeometry.h"
#include "documents/StatusLine.h"
#include "textfile/DocumentFile.h"

namespace tessaline {
namespace {

// Every pane gets the same fixed rectangle and scroll bars on both sides; only the anchors move it
// later.
TextViewer* MakePane(QWidget* parent) {
    auto* pane = new TextViewer(parent);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(look::UiFont());
    SetContentColours(pane, look::kPreview, look::kInk);
    // Inside the area's 1-pixel border, under the tab strip.
    pane->setGeometry(2, 25, 401, 312);
    return pane;
}

} // namespace

PreviewArea::PreviewArea(Shell& shell, QWidget* window) : QFrame(window), shell_(shell) {
    // Children are placed against this design-size geometry; later sizes come through Place, which
    // resizes the area and then applies the anchors.
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    SetColours(this, look::kPreview, look::kWindow);
    setGeometry(design.PreviewArea);

    tabs_ = new QTabBar(this);
    tabs_->setFont(look::UiFont());
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setCursor(Qt::ArrowCursor);
    // The tabs must stay in the order of the Tab enum, since tab indexes are cast straight to Tab
    // here and in SelectTab and CurrentTab.
    for (const char* caption : {"원본", "변환", "설정", "목차"}) tabs_->addTab(QString::fromUtf8(caption));
    SetColours(tabs_, look::kTabStrip);
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar { background: %1; }"
                       "QTabBar::tab { color: %2; background: %3; border-top-left-radius: 4px;"
                       " border-top-right-radius: 4px; padding: 0 10px; height: 20px; margin-top: 4px;"
                       " margin-right: 1px; }"
                       "QTabBar::tab:selected { background: %4; }"
                       "QTabBar::tab:first { margin-left: 3px; }"
                       "QTabBar::tab:last { margin-right: 10px; }")
            .arg(look::kTabStrip.name(), look::kGold.name(), look::kInk.name(), look::kPreview.name()));
    tabs_->setGeometry(1, 1, design.PreviewArea.width() - 2, 25);
    anchors_.Anchor(tabs_, kTopLeft | kRight);
    // The contents view is shown only while the Contents tab is current; the panes underneath keep
    // their text.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        contents_->setVisible(static_cast<Tab>(tab) == Tab::Contents);
        emit tabChosen(static_cast<Tab>(tab));
    });

    for (TextViewer*& pane : panes_) {
        pane = MakePane(this);
        anchors_.Anchor(pane, kAllSides);
    }
    // Only the source pane is visible at first; ShowTxt later shows whichever pane it fills and
    // hides the other.
    PaneOf(Pane::Converted)->hide();
    const QRect pane = PaneOf(Pane::Source)->geometry();
    // Over the panes, which keep what they show for when the strip turns back to them.
    contents_ = new ContentsView(this);
    contents_->setGeometry(pane);
    contents_->hide();
    anchors_.Anchor(contents_, kAllSides);
    connect(contents_, &ContentsView::chapterChosen, this, &PreviewArea::chapterChosen);
    // QRect::right() and bottom() name the last pixel, hence the -1. The pane at x 2 with width
    // 401 has right() 402, so the right margin is width - 403.
    paneMargins_ = QMargins(pane.left(), pane.top(), width() - pane.right() - 1, height() - pane.bottom() - 1);
}

void PreviewArea::SelectTab(Tab tab) { tabs_->setCurrentIndex(static_cast<int>(tab)); }

Tab PreviewArea::CurrentTab() const { return static_cast<Tab>(tabs_->currentIndex()); }

void PreviewArea::TakeDropsThrough(QtDropIntake& intake) {
    intake.Register(PaneOf(Pane::Source));
    RefuseDrops(PaneOf(Pane::Converted));
    RefuseDrops(contents_);
}

void PreviewArea::Place(const QRect& region) {
    setGeometry(region);
    anchors_.Apply();
}

QRect PreviewArea::PaneGeometryIn(QWidget* widget) const {
    // From the area's own place and the panes' fixed margins inside it, not from the pane as it
    // stands, which the window system may not have laid out anew yet.
    return QRect(mapTo(widget, QPoint(0, 0)), size()).marginsRemoved(paneMargins_);
}

void PreviewArea::ShowTxt(const std::string& text, Pane pane, bool fastPreview, bool lasting) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // An empty text returns before any pane is shown or hidden, so the visible pane stays as it
    // was.
    if (text.empty()) return;

    const auto index = static_cast<std::size_t>(pane);
    for (std::size_t i = 0; i < panes_.size(); ++i) panes_[i]->setVisible(i == index);
    TextViewer& viewer = *panes_[index];
    // The fill is skipped only when the pane holds the whole text, the same text and the same
    // table. A cut preview is always refilled, so a call with fastPreview off replaces it.
    if (whole_[index] && viewer.Holds(text) && heldCharacters_[index] == *characters_) return;

    const Preview preview = MakePreview(text, fastPreview);
    ShowStatus(shell_, PreviewStartStatus(preview.Cut()));
    // The pane decodes the lines on screen as it draws them, with the table as it is now.
    heldCharacters_[index] = *characters_;
    TextViewer::Decoder decode = [&table = heldCharacters_[index]](std::string_view bytes) {
        const std::string utf8 = DocumentTextToUtf8(bytes, table);
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    };
    // A cut preview needs new bytes (the text's start plus the CP949 note). A lasting whole text
    // goes through SetText, and any other whole text through SetOwnedText.
    if (preview.Cut()) viewer.SetOwnedText(PreviewBytes(preview), decode);
    else if (lasting)
        viewer.SetText(text, decode);
    else
        viewer.SetOwnedText(text, decode);
    whole_[index] = !preview.Cut();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ShowStatus(shell_, PreviewDoneStatus(preview.Cut(), elapsed));
}

void PreviewArea::ShowLine(const std::string& text, Pane pane, std::size_t line, bool lasting) {
    const auto index = static_cast<std::size_t>(pane);
    // A cut preview ends in a line cut short and the note's line.
    if (!whole_[index] && line + 2 >= panes_[index]->LineCount()) ShowTxt(text, pane, false, lasting);
    panes_[index]->ScrollToLine(line);
}

void PreviewArea::ShowContents(const std::vector<books::ChapterEntry>& chapters) {
    contents_->Show(chapters);
    // What the conversion last reported would stay otherwise.
    ShowStatus(shell_, chapters.empty() ? std::string("찾은 목차가 없습니다")
                                        : "목차 " + std::to_string(chapters.size()) + "개");
}

void PreviewArea::Empty() {
    for (TextViewer* pane : panes_) pane->Clear();
    // Clearing whole_ makes the next ShowTxt refill either pane, even with the same text.
    whole_ = {};
}

void PreviewArea::SetCovered(bool covered) {
    // The contents view is covered as well, so Tab skips everything under the settings page.
    for (TextViewer* pane : panes_) pane->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
    contents_->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
}

void PreviewArea::ApplyWordwrap(bool wrap) {
    ShowStatus(shell_, "워드랩 변경 적용중...");
    for (TextViewer* pane : panes_)
        pane->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    for (TextViewer* pane : panes_) pane->SetWordWrap(wrap);
    ShowStatus(shell_, "");
}

} // namespace tessaline
