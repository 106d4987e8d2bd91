#include "app/TextViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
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

// Room between the frame and the text, as in the program's other text panes.
constexpr qreal kMargin = 4;
constexpr qreal kTabStop = 80;
// Lines laid out and kept; a screen holds far fewer.
constexpr std::size_t kKeptLayouts = 400;
// Wide enough for the longest line the pane lays out unwrapped.
constexpr qreal kUnwrappedWidth = 1e7;

} // namespace

TextViewer::Decoder TextViewer::Cp949Decoder() {
    return [](std::string_view bytes) {
        const std::string utf8 = cp949::ToUtf8(bytes, "\xEF\xBF\xBD");
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    };
}

TextViewer::TextViewer(QWidget* parent) : QAbstractScrollArea(parent), decode_(Cp949Decoder()) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    Relayout();
}

TextViewer::~TextViewer() = default;

void TextViewer::SetText(const std::string& text, Decoder decode) {
    owned_ = std::string();
    borrowed_ = &text;
    borrowedData_ = text.data();
    borrowedSize_ = text.size();
    Reset(text, std::move(decode));
}

void TextViewer::SetOwnedText(std::string text, Decoder decode) {
    borrowed_ = nullptr;
    owned_ = std::move(text);
    Reset(owned_, std::move(decode));
}

void TextViewer::Clear() { SetOwnedText({}); }

void TextViewer::Reset(std::string_view text, Decoder decode) {
    decode_ = std::move(decode);
    lines_ = TextLines(text);
    top_ = {};
    xOffset_ = 0;
    widest_ = 0;
    anchor_ = cursor_ = {};
    selecting_ = false;
    Relayout();
}

bool TextViewer::Shows(const std::string& text) const {
    return borrowed_ == &text && borrowedData_ == text.data() && borrowedSize_ == text.size();
}

std::string_view TextViewer::Text() const {
    if (!borrowed_) return owned_;
    if (borrowed_->data() != borrowedData_ || borrowed_->size() != borrowedSize_) return {};
    return {borrowedData_, borrowedSize_};
}

std::size_t TextViewer::LineCount() const { return Text().size() == lines_.Text().size() ? lines_.Count() : 1; }

QString TextViewer::LineText(std::size_t line) const {
    if (Text().size() != lines_.Text().size()) return {};
    return decode_(lines_.Bytes(lines_.At(line)));
}

void TextViewer::SetWordWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    top_.Row = 0;
    xOffset_ = 0;
    Relayout();
}

// --- Layout ---

QTextLayout& TextViewer::Layout(std::size_t line) {
    if (auto found = layouts_.find(line); found != layouts_.end()) return *found->second;
    if (layouts_.size() >= kKeptLayouts) {
        // Keep the lines near the screen: drop the farthest end.
        if (line > top_.Line) layouts_.erase(layouts_.begin());
        else
            layouts_.erase(std::prev(layouts_.end()));
    }
    auto layout = std::make_unique<QTextLayout>(LineText(line), font());
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(wrap_ ? WrapWidth() : kUnwrappedWidth);
        row.setPosition(QPointF(0, y));
        y += rowHeight_;
    }
    layout->endLayout();
    if (!wrap_ && layout->lineCount() > 0 && layout->lineAt(0).naturalTextWidth() > widest_) {
        widest_ = layout->lineAt(0).naturalTextWidth();
        UpdateScrollBars();
    }
    return *layouts_.emplace(line, std::move(layout)).first->second;
}

int TextViewer::RowsOf(const QTextLayout& layout) { return std::max(1, layout.lineCount()); }

qreal TextViewer::WrapWidth() const { return std::max<qreal>(1, viewport()->width() - 2 * kMargin); }

int TextViewer::FullRows() const {
    return std::max(1, static_cast<int>((viewport()->height() - 2 * kMargin) / rowHeight_));
}

// What depends on the font, the width or the wrap: the kept layouts, the last top place and the bars.
void TextViewer::Relayout() {
    layouts_.clear();
    const QFontMetricsF metrics(font());
    QTextLayout probe(QStringLiteral("가"), font());
    probe.beginLayout();
    QTextLine row = probe.createLine();
    row.setLineWidth(kUnwrappedWidth);
    probe.endLayout();
    rowHeight_ = std::max<qreal>(1, row.height());
    // Hangul takes two bytes and ASCII one at about half its width.
    byteWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QStringLiteral("가")) / 2);
    UpdateScrollBars();
    viewport()->update();
}

TextViewer::Place TextViewer::LastTop() {
    const std::size_t count = LineCount();
    const int full = FullRows();
    if (!wrap_) return {count > static_cast<std::size_t>(full) ? count - full : 0, 0};
    // Lay out lines from the end until a screen is full.
    int rows = 0;
    for (std::size_t line = count; line-- > 0;) {
        rows += Rows(line);
        if (rows >= full) return {line, rows - full};
    }
    return {};
}

void TextViewer::UpdateScrollBars() {
    lastTop_ = LastTop();
    syncingBars_ = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(std::min<std::size_t>(lastTop_.Line, INT_MAX)));
    vertical->setPageStep(FullRows());
    QScrollBar* horizontal = horizontalScrollBar();
    if (wrap_) {
        horizontal->setRange(0, 0);
    } else {
        const qreal estimate = static_cast<qreal>(Text().empty() ? 0 : lines_.LongestLine()) * byteWidth_;
        const qreal content = std::max(estimate, widest_) + 2 * kMargin;
        horizontal->setRange(0, std::max(0, static_cast<int>(std::ceil(content)) - viewport()->width()));
        horizontal->setPageStep(viewport()->width());
        horizontal->setSingleStep(std::max(1, static_cast<int>(byteWidth_ * 2)));
    }
    syncingBars_ = false;
    SetTop(top_);
}

void TextViewer::SetTop(Place top) {
    top = std::min(top, lastTop_);
    if (top.Line >= LineCount()) top = {};
    const bool moved = top != top_;
    top_ = top;
    syncingBars_ = true;
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(top_.Line, INT_MAX)));
    xOffset_ = horizontalScrollBar()->value();
    syncingBars_ = false;
    if (moved) viewport()->update();
}

void TextViewer::ScrollRows(long long rows) {
    Place top = top_;
    if (!wrap_) {
        const long long line = static_cast<long long>(top.Line) + rows;
        SetTop({static_cast<std::size_t>(std::max(0LL, line)), 0});
        return;
    }
    for (; rows > 0 && top < lastTop_; --rows) {
        if (top.Row + 1 < Rows(top.Line)) ++top.Row;
        else
            top = {top.Line + 1, 0};
    }
    for (; rows < 0 && top > Place{}; ++rows) {
        if (top.Row > 0) --top.Row;
        else
            top = {top.Line - 1, Rows(top.Line - 1) - 1};
    }
    SetTop(top);
}

void TextViewer::ScrollToStart() { SetTop({}); }

void TextViewer::ScrollToEnd() { SetTop(lastTop_); }

void TextViewer::scrollContentsBy(int, int) {
    if (syncingBars_) return;
    const auto line = static_cast<std::size_t>(verticalScrollBar()->value());
    xOffset_ = horizontalScrollBar()->value();
    if (line != top_.Line) SetTop({line, 0});
    viewport()->update();
}

void TextViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (wrap_) layouts_.clear();
    UpdateScrollBars();
}

void TextViewer::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) Relayout();
}

// --- Painting ---

void TextViewer::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const std::size_t count = LineCount();
    const Spot from = std::min(anchor_, cursor_);
    const Spot to = std::max(anchor_, cursor_);
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());

    qreal y = kMargin;
    for (std::size_t line = top_.Line; line < count && y < viewport()->height(); ++line) {
        QTextLayout& layout = Layout(line);
        const int firstRow = line == top_.Line ? top_.Row : 0;
        QList<QTextLayout::FormatRange> selections;
        if (from != to && from.Line <= line && line <= to.Line) {
            const int start = line == from.Line ? from.Offset : 0;
            const int end = line == to.Line ? to.Offset : static_cast<int>(layout.text().size());
            // A selected line break shows as a little room after the line, as in other panes.
            const int length = end - start + (line == to.Line ? 0 : 1);
            if (length > 0) selections.append({start, length, selected});
        }
        const QPointF origin(kMargin - xOffset_, y - firstRow * rowHeight_);
        layout.draw(&painter, origin, selections, QRectF(event->rect()));
        if (line != to.Line && !selections.isEmpty()) {
            // The break itself: a narrow block after the line's last row.
            const QTextLine last = layout.lineAt(RowsOf(layout) - 1);
            const QRectF mark(origin.x() + last.naturalTextWidth(), origin.y() + last.y(), rowHeight_ / 3, rowHeight_);
            painter.fillRect(mark, palette().highlight());
        }
        y += (RowsOf(layout) - firstRow) * rowHeight_;
    }
}

// --- Selection and copying ---

TextViewer::Spot TextViewer::SpotAt(const QPoint& point) {
    const std::size_t count = LineCount();
    if (point.y() < kMargin) return {top_.Line, 0};
    qreal y = kMargin;
    for (std::size_t line = top_.Line; line < count; ++line) {
        QTextLayout& layout = Layout(line);
        const int firstRow = line == top_.Line ? top_.Row : 0;
        const qreal bottom = y + (RowsOf(layout) - firstRow) * rowHeight_;
        if (point.y() < bottom || line + 1 == count) {
            const int row =
                std::clamp(firstRow + static_cast<int>((point.y() - y) / rowHeight_), 0, RowsOf(layout) - 1);
            if (layout.lineCount() == 0) return {line, 0};
            const QTextLine textRow = layout.lineAt(row);
            if (point.y() >= bottom) return {line, static_cast<int>(layout.text().size())};
            return {line, textRow.xToCursor(point.x() - kMargin + xOffset_)};
        }
        y = bottom;
        if (y > viewport()->height() + rowHeight_) return {line + 1, 0};
    }
    return {};
}

QString TextViewer::SelectedText() const {
    const Spot from = std::min(anchor_, cursor_);
    const Spot to = std::max(anchor_, cursor_);
    if (from == to || Text().size() != lines_.Text().size()) return {};
    QString text;
    lines_.Walk(from.Line, to.Line, [&](std::size_t index, const TextLines::Line& line) {
        const QString shown = decode_(lines_.Bytes(line));
        const int start = index == from.Line ? from.Offset : 0;
        const int end = index == to.Line ? to.Offset : static_cast<int>(shown.size());
        text += shown.mid(start, end - start);
        if (index != to.Line && lines_.EndsInBreak(line)) text += QLatin1Char('\n');
    });
    return text;
}

QString TextViewer::PlainText() const {
    if (Text().size() != lines_.Text().size()) return {};
    QString text;
    lines_.Walk(0, lines_.Count() - 1, [&](std::size_t, const TextLines::Line& line) {
        text += decode_(lines_.Bytes(line));
        if (lines_.EndsInBreak(line)) text += QLatin1Char('\n');
    });
    return text;
}

void TextViewer::SelectAll() {
    const std::size_t last = LineCount() - 1;
    anchor_ = {};
    cursor_ = {last, static_cast<int>(LineText(last).size())};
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
    cursor_ = SpotAt(point);
    viewport()->update();
}

void TextViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const Spot spot = SpotAt(event->position().toPoint());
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
    if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void TextViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Spot spot = SpotAt(event->position().toPoint());
    const QString text = LineText(spot.Line);
    auto inWord = [&](int i) { return i >= 0 && i < text.size() && text[i].isLetterOrNumber(); };
    int start = spot.Offset;
    int end = spot.Offset;
    if (!inWord(start) && inWord(start - 1)) --start;
    while (inWord(start - 1)) --start;
    while (inWord(end)) ++end;
    anchor_ = {spot.Line, start};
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
    if (event == QKeySequence::Copy) return Copy();
    if (event == QKeySequence::SelectAll) return SelectAll();
    QScrollBar* horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        return ScrollRows(-1);
    case Qt::Key_Down:
        return ScrollRows(1);
    case Qt::Key_PageUp:
        return ScrollRows(-FullRows());
    case Qt::Key_PageDown:
        return ScrollRows(FullRows());
    case Qt::Key_Home:
        return ScrollToStart();
    case Qt::Key_End:
        return ScrollToEnd();
    case Qt::Key_Left:
        return horizontal->setValue(horizontal->value() - horizontal->singleStep());
    case Qt::Key_Right:
        return horizontal->setValue(horizontal->value() + horizontal->singleStep());
    default:
        event->ignore();
    }
}

void TextViewer::wheelEvent(QWheelEvent* event) {
    const QPoint steps = event->angleDelta() / 120;
    const bool sideways = steps.x() != 0 || event->modifiers().testFlag(Qt::AltModifier);
    if (sideways) {
        const int delta = steps.x() != 0 ? steps.x() : steps.y();
        QScrollBar* horizontal = horizontalScrollBar();
        horizontal->setValue(horizontal->value() - delta * horizontal->singleStep() * QApplication::wheelScrollLines());
    } else {
        ScrollRows(-static_cast<long long>(steps.y()) * QApplication::wheelScrollLines());
    }
    event->accept();
}

} // namespace tessaline
