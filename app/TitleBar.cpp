/*
 * Builds the frameless window's title bar and its edge grips, and turns left-button presses on
 * them into WindowChrome moves and resizes. TitleBar watches itself and its status label through
 * an event filter, and ResizeGrips watches its right, bottom and corner panels. A left press hands
 * the pressed widget and its global point to WindowChrome, which follows that widget's mouse
 * events from then on. Place sets each part to the regions it is given, then lets the anchors
 * reposition the children.
 */
#include "app/TitleBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/WidgetFactory.h"
#include "app/WindowChrome.h"
#include "app/WindowGeometry.h"

namespace tessaline {
namespace {

// The left button's press, or nothing for any other event.
const QMouseEvent* LeftPress(QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return nullptr;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton ? mouse : nullptr;
}

// Whole-pixel global point of the press; WindowChrome measures every later move from it.
QPoint GlobalPress(const QMouseEvent* press) { return press->globalPosition().toPoint(); }

} // namespace

TitleBar::TitleBar(WindowChrome& chrome, QWidget* window) : QWidget(window), chrome_(chrome) {
    // Laid out at the design size here; Place moves and sizes the bar when it is given other
    // regions.
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    SetColours(this, look::kTitleBar);
    setGeometry(design.TitleBar);
    setCursor(Qt::SizeAllCursor);

    caption_ = QStringLiteral("Tessaline 2");
    statusLine_ = MakeLabel(this, caption_, {8, 6}, true, look::kLightText);
    statusLine_->setCursor(Qt::SizeAllCursor);
    // Up to the close box; a longer status line is cut off there.
    statusLine_->setGeometry(8, 6, 555, statusLine_->height());
    anchors_.Anchor(statusLine_, kTopLeft | kRight);

    closeBox_ =
        MakeButton(this, QStringLiteral("X"), {567, 5, 16, 16}, {look::kLightText, look::kTitleBar, look::kTitleBar});
    closeBox_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; padding: 0; }")
                                 .arg(look::kLightText.name(), look::kTitleBar.name()));
    anchors_.Anchor(closeBox_, kTop | kRight);
    // The close box gets no event filter below, so its presses reach the button and never start a
    // move.
    connect(closeBox_, &QPushButton::clicked, window, &QWidget::close);

    // Both the bar and its label are watched, so a press on either starts a move with the pressed
    // widget as the grip.
    for (QWidget* grip : {static_cast<QWidget*>(this), static_cast<QWidget*>(statusLine_)})
        grip->installEventFilter(this);
}

void TitleBar::SetStatusLine(const QString& caption) {
    caption_ = caption;
    ShowCaption();
    repaint();
}

QString TitleBar::ShownStatusLine() const { return statusLine_->text(); }

void TitleBar::ShowCaption() {
    // Always elides from the full caption_, never from the shown text, so more of it comes back
    // when the label widens again.
    statusLine_->setText(statusLine_->fontMetrics().elidedText(caption_, Qt::ElideMiddle, statusLine_->width()));
}

void TitleBar::Place(const QRect& region) {
    setGeometry(region);
    anchors_.Apply();
    // Runs after anchors_.Apply() so that the elision measures the label at whatever width Apply
    // gave it.
    ShowCaption();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    if (const QMouseEvent* press = LeftPress(event))
        chrome_.StartMove(static_cast<QWidget*>(watched), GlobalPress(press));
    // Every press is consumed, right and middle ones included, so none reaches the bar or the
    // label; only a left press starts a move.
    return true;
}

ResizeGrips::ResizeGrips(WindowChrome& chrome, QWidget* window) : QObject(window), chrome_(chrome) {
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    right_ = MakePanel(window, look::kWindow, design.RightGrip);
    right_->setCursor(Qt::SizeHorCursor);
    bottom_ = MakePanel(window, look::kWindow, design.BottomGrip);
    bottom_->setCursor(Qt::SizeVerCursor);
    // The corner is a child of the bottom grip: a kGripThickness square at its right end, anchored
    // top and right.
    corner_ = MakePanel(bottom_, look::kWindow,
                        {design.BottomGrip.width() - kGripThickness, 0, kGripThickness, kGripThickness});
    corner_->setCursor(Qt::SizeFDiagCursor);
    anchors_.Anchor(corner_, kTop | kRight);
    for (QWidget* grip : {right_, bottom_, corner_}) grip->installEventFilter(this);
}

void ResizeGrips::Place(const MainRegions& regions) {
    // Only the bottom and right grips are set here; the corner is repositioned through
    // anchors_.Apply().
    bottom_->setGeometry(regions.BottomGrip);
    right_->setGeometry(regions.RightGrip);
    anchors_.Apply();
}

bool ResizeGrips::eventFilter(QObject* watched, QEvent* event) {
    const QMouseEvent* press = LeftPress(event);
    // Presses of other buttons are swallowed; all other events pass on.
    if (!press) return event->type() == QEvent::MouseButtonPress;
    // The corner is the only other watched widget and resizes both edges; its press is consumed at
    // the corner, so the bottom grip under it never sees it.
    const Qt::Edges edges = watched == right_    ? Qt::Edges(Qt::RightEdge)
                            : watched == bottom_ ? Qt::Edges(Qt::BottomEdge)
                                                 : Qt::RightEdge | Qt::BottomEdge;
    chrome_.StartResize(static_cast<QWidget*>(watched), edges, GlobalPress(press));
    return true;
}

} // namespace tessaline
