#include "app/PreviewArea.h"

#include <QPlainTextEdit>
#include <QTabBar>
#include <chrono>

#include "app/PreviewText.h"
#include "app/WidgetFactory.h"
#include "app/WindowGeometry.h"
#include "documents/StatusLine.h"

namespace tessaline {
namespace {

QPlainTextEdit* MakePane(QWidget* parent) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setReadOnly(true);
    pane->setUndoRedoEnabled(false);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(look::UiFont());
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, look::kPreview);
    palette.setColor(QPalette::Text, look::kInk);
    pane->setPalette(palette);
    // Inside the area's 1-pixel border, under the tab strip.
    pane->setGeometry(2, 25, 401, 312);
    return pane;
}

} // namespace

PreviewArea::PreviewArea(Shell& shell, QWidget* window) : QFrame(window), shell_(shell) {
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
    for (const char* caption : {"원본", "변환", "설정"}) tabs_->addTab(QString::fromUtf8(caption));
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

    for (QPlainTextEdit*& pane : panes_) {
        pane = MakePane(this);
        anchors_.Anchor(pane, kAllSides);
    }
    PaneOf(Pane::Converted)->hide();
}

void PreviewArea::Place(const QRect& region) {
    setGeometry(region);
    anchors_.Apply();
}

QRect PreviewArea::PaneGeometryIn(QWidget* widget) const {
    const QPlainTextEdit* pane = PaneOf(Pane::Source);
    return {pane->mapTo(widget, QPoint(0, 0)), pane->size()};
}

void PreviewArea::ShowTxt(const std::string& text, Pane pane, bool fastPreview) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (text.empty()) return;

    const auto index = static_cast<std::size_t>(pane);
    for (std::size_t i = 0; i < panes_.size(); ++i) panes_[i]->setVisible(i == index);
    std::optional<std::string>& held = heldText_[index];
    if (held == text && heldCharacters_[index] == *characters_) return;

    const Preview preview = MakePreview(text, fastPreview);
    ShowStatus(shell_, PreviewStartStatus(preview.Cut()));
    held.reset();
    panes_[index]->setPlainText(QString::fromStdString(DisplayText(preview, *characters_)));
    if (!preview.Cut()) {
        held = text;
        heldCharacters_[index] = *characters_;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ShowStatus(shell_, PreviewDoneStatus(preview.Cut(), elapsed));
}

void PreviewArea::Empty() {
    for (QPlainTextEdit* pane : panes_) pane->clear();
    heldText_ = {};
}

void PreviewArea::ApplyWordwrap(bool wrap) {
    ShowStatus(shell_, "워드랩 변경 적용중...");
    for (QPlainTextEdit* pane : panes_)
        pane->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    for (QPlainTextEdit* pane : panes_) pane->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    ShowStatus(shell_, "");
}

} // namespace tessaline
