/*
 * A read-only scroll area that draws a text through a TextLayoutCache, lets the user select with
 * the mouse and copy, and scrolls by keys, wheel and bars. The cache holds the text, the layouts
 * and the top place; this widget holds the selection as two spots, anchor_ where it began and
 * cursor_ where it ends, and the horizontal offset. Each change of text, font, size or wrapping
 * goes through Relayout or UpdateScrollBars, which work out the last top again before putting the
 * top back through SetTop. syncingBars_ is set while the bars are moved from code, so that
 * scrollContentsBy does not take those moves for the user's.
 */
#include "app/TextViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "textfile/Cp949.h"

namespace tessaline {
namespace {

constexpr qreal kMargin = TextLayoutCache::kMargin;

} // namespace

TextViewer::Decoder TextViewer::Cp949Decoder() {
    // Each line's CP949 bytes become UTF-8, with the given replacement for bytes that do not
    // decode, and then a QString.
    return [](std::string_view bytes) {
        const std::string utf8 = cp949::ToUtf8(bytes, "\xEF\xBF\xBD");
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    };
}

TextViewer::TextViewer(QWidget* parent)
    : QAbstractScrollArea(parent), cache_([this] { return viewport()->size(); }) {
    // An empty owned text gives the cache one empty line before any text is set.
    cache_.SetOwnedText({}, Cp949Decoder());
    cache_.OnWidened([this] { UpdateScrollBars(); });
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One bar step is one line, since the vertical bar's value is the top line's number.
    verticalScrollBar()->setSingleStep(1);
    Relayout();
}

TextViewer::~TextViewer() = default;

void TextViewer::SetText(const std::string& text, Decoder decode) {
    cache_.SetText(text, std::move(decode));
    Restart();
}

void TextViewer::SetOwnedText(std::string text, Decoder decode) {
    cache_.SetOwnedText(std::move(text), std::move(decode));
    Restart();
}

void TextViewer::Clear() { SetOwnedText({}); }

void TextViewer::Restart() {
    xOffset_ = 0;
    // The selection and horizontal scroll belong to the old text; their offsets could lie past the
    // new lines.
    anchor_ = cursor_ = {};
    selecting_ = false;
    Relayout();
}

void TextViewer::SetWordWrap(bool wrap) {
    if (!cache_.SetWrap(wrap)) return;
    xOffset_ = 0;
    Relayout();
}

// What depends on the font, the width or the wrap: the layouts, the last top place and the bars.
void TextViewer::Relayout() {
    // Measure comes first: it drops every layout, so the scroll bars are then worked out from
    // layouts made with the current font.
    cache_.Measure(font());
    UpdateScrollBars();
    viewport()->update();
}

void TextViewer::UpdateScrollBars() {
    // The last top is worked out again before the vertical range, which is its line number held
    // within int.
    cache_.UpdateLastTop();
    syncingBars_ = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(std::min<std::size_t>(cache_.LastTop().Line, INT_MAX)));
    vertical->setPageStep(cache_.FullRows());
    QScrollBar* horizontal = horizontalScrollBar();
    if (cache_.Wrap()) {
        // Wrapped text has no sideways scrolling.
        horizontal->setRange(0, 0);
    } else {
        const int content = static_cast<int>(std::ceil(cache_.ContentWidth()));
        horizontal->setRange(0, std::max(0, content - viewport()->width()));
        horizontal->setPageStep(viewport()->width());
        // One step sideways is two byte widths, about one Hangul syllable.
        horizontal->setSingleStep(std::max(1, static_cast<int>(cache_.ByteWidth() * 2)));
    }
    syncingBars_ = false;
    // Putting the top back through SetTop clamps it to the new last top and moves the bars to
    // match.
    SetTop(cache_.Top());
}

void TextViewer::SetTop(Place top) {
    const bool moved = cache_.SetTop(top);
    syncingBars_ = true;
    // The vertical bar carries only the top line; with wrapping, the row within that line is not
    // on the bar.
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(cache_.Top().Line, INT_MAX)));
    // Read back from the bar, since setting its range may have clamped its value.
    xOffset_ = horizontalScrollBar()->value();
    syncingBars_ = false;
    if (moved) viewport()->update();
}

void TextViewer::ScrollRows(long long rows) { SetTop(cache_.ScrolledBy(rows)); }

void TextViewer::ScrollToStart() { SetTop({}); }

void TextViewer::ScrollToEnd() { SetTop(cache_.LastTop()); }

void TextViewer::ScrollToLine(std::size_t line) { SetTop({line, 0}); }

void TextViewer::scrollContentsBy(int, int) {
    // Moves made from code are already in the cache; only the user's drags and clicks on the bars
    // get past this with syncingBars_ clear.
    if (syncingBars_) return;
    const auto line = static_cast<std::size_t>(verticalScrollBar()->value());
    xOffset_ = horizontalScrollBar()->value();
    // A bar move lands on a line's first row, so a wrapped top row is dropped only when the line
    // number really changed.
    if (line != cache_.Top().Line) SetTop({line, 0});
    viewport()->update();
}

void TextViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Wrapped layouts depend on the width; the last top and the bars then follow the new size.
    cache_.Resized();
    UpdateScrollBars();
}

void TextViewer::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A font change alters the row height and the widths, so everything is measured again.
    if (event->type() == QEvent::FontChange) Relayout();
}

// --- Painting ---

void TextViewer::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    // The selection may run either way; painting works from its earlier and later spot.
    const Spot from = std::min(anchor_, cursor_);
    const Spot to = std::max(anchor_, cursor_);
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    const qreal rowHeight = cache_.RowHeight();

    cache_.ForEachOnScreen([&](std::size_t line, QTextLayout& layout, qreal y, int firstRow) {
        QList<QTextLayout::FormatRange> selections;
        if (from != to && from.Line <= line && line <= to.Line) {
            const int start = line == from.Line ? from.Offset : 0;
            const int end = line == to.Line ? to.Offset : static_cast<int>(layout.text().size());
            // A selected line break shows as a little room after the line, as in other panes.
            const int length = end - start + (line == to.Line ? 0 : 1);
            // A line of 10 characters selected from offset 4 onto a later line gives start 4 and
            // length 10 - 4 + 1 = 7, the extra unit standing for the break.
            if (length > 0) selections.append({start, length, selected});
        }
        // The origin is moved up by the rows of the top line that are scrolled off, and left by
        // the horizontal offset.
        const QPointF origin(kMargin - xOffset_, y - firstRow * rowHeight);
        layout.draw(&painter, origin, selections, QRectF(event->rect()));
        if (line != to.Line && !selections.isEmpty()) {
            // The break itself: a narrow block after the line's last row.
            const QTextLine last = layout.lineAt(TextLayoutCache::RowsOf(layout) - 1);
            const QRectF mark(origin.x() + last.naturalTextWidth(), origin.y() + last.y(), rowHeight / 3, rowHeight);
            painter.fillRect(mark, palette().highlight());
        }
    });
}

// --- Selection and copying ---

QString TextViewer::SelectedText() const {
    // The ends are put in order before the cache joins the decoded text between them.
    return cache_.TextBetween(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

void TextViewer::SelectAll() {
    const std::size_t last = LineCount() - 1;
    anchor_ = {};
    // The end of the last line is its length in UTF-16 units, the unit Spot offsets use.
    cursor_ = {last, static_cast<int>(cache_.LineText(last).size())};
    viewport()->update();
}

void TextViewer::Copy() const {
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void TextViewer::ExtendSelectionTo(const QPoint& point) {
    // Dragging past the top or the bottom scrolls.
    if (point.y() < 0) ScrollRows(-1);
    else if (point.y() > viewport()->height())
        ScrollRows(1);
    cursor_ = cache_.SpotAt(point, xOffset_);
    viewport()->update();
}

void TextViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const Spot spot = cache_.SpotAt(event->position().toPoint(), xOffset_);
    // Shift keeps the old anchor, so the click extends the existing selection.
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) anchor_ = spot;
    cursor_ = spot;
    selecting_ = true;
    viewport()->update();
}

void TextViewer::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && event->buttons().testFlag(Qt::LeftButton)) ExtendSelectionTo(event->position().toPoint());
}

void TextViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) return QAbstractScrollArea::mouseReleaseEvent(event);
    selecting_ = false;
    QClipboard* clipboard = QApplication::clipboard();
    // Where the platform has a selection clipboard, a finished drag also fills it.
    if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void TextViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Spot spot = cache_.SpotAt(event->position().toPoint(), xOffset_);
    const QString text = cache_.LineText(spot.Line);
    auto inWord = [&](int i) { return i >= 0 && i < text.size() && text[i].isLetterOrNumber(); };
    int start = spot.Offset;
    int end = spot.Offset;
    // A click just past a word's end still picks that word: in "abc def" clicked at offset 3, the
    // space, inWord(2) holds, so start goes to 2, then back to 0, and the selection is 0 to 3.
    if (!inWord(start) && inWord(start - 1)) --start;
    while (inWord(start - 1)) --start;
    while (inWord(end)) ++end;
    anchor_ = {spot.Line, start};
    // With no word at or just before the click, start and end stay at the click and nothing is
    // selected.
    cursor_ = {spot.Line, std::max(end, start)};
    selecting_ = false;
    viewport()->update();
}

void TextViewer::contextMenuEvent(QContextMenuEvent* event) {
    // The captions of Qt's own text panes, in the language Qt has been given.
    QMenu menu(this);
    QAction* copy =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    QAction* all =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

// --- Keys and wheel ---

void TextViewer::keyPressEvent(QKeyEvent* event) {
    // Copy and Select All are matched as key sequences first, so the platform's own bindings work
    // before single keys are looked at.
    if (event == QKeySequence::Copy) return Copy();
    if (event == QKeySequence::SelectAll) return SelectAll();
    QScrollBar* horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        return ScrollRows(-1);
    case Qt::Key_Down:
        return ScrollRows(1);
    case Qt::Key_PageUp:
        // A page is the rows that fit whole in the pane.
        return ScrollRows(-cache_.FullRows());
    case Qt::Key_PageDown:
        return ScrollRows(cache_.FullRows());
    case Qt::Key_Home:
        return ScrollToStart();
    case Qt::Key_End:
        return ScrollToEnd();
    case Qt::Key_Left:
        // Sideways keys move the bar, whose range keeps the value inside it; scrollContentsBy then
        // takes up the new offset.
        return horizontal->setValue(horizontal->value() - horizontal->singleStep());
    case Qt::Key_Right:
        return horizontal->setValue(horizontal->value() + horizontal->singleStep());
    default:
        // Keys not handled are ignored so they pass on to the parent.
        event->ignore();
    }
}

void TextViewer::wheelEvent(QWheelEvent* event) {
    // Each 120 units of angle delta is one notch; the division is whole, so a part of a notch adds
    // no step.
    const QPoint steps = event->angleDelta() / 120;
    // Alt turns a vertical wheel into sideways scrolling.
    const bool sideways = steps.x() != 0 || event->modifiers().testFlag(Qt::AltModifier);
    if (sideways) {
        const int delta = steps.x() != 0 ? steps.x() : steps.y();
        QScrollBar* horizontal = horizontalScrollBar();
        // Turning forward gives a positive delta and moves toward the start, hence the minus; each
        // notch moves as many steps as the system's wheel lines.
        horizontal->setValue(horizontal->value() - delta * horizontal->singleStep() * QApplication::wheelScrollLines());
    } else {
        // One notch forward scrolls up by wheelScrollLines rows, through the same row stepping as
        // the keys.
        ScrollRows(-static_cast<long long>(steps.y()) * QApplication::wheelScrollLines());
    }
    event->accept();
}

} // namespace tessaline
