/*
 * Keeps a text, its line index and QTextLayouts of the lines near the screen, and works out from
 * them which place sits at the top of a pane, how far the top may go and which spot lies under a
 * point. SetText borrows a caller's string and remembers its address, size and a hash of its
 * bytes, so that a string that has moved or changed reads as one empty line; SetOwnedText keeps
 * its own copy instead. Measure sets the font and row height, which Layout uses to place every row
 * one rowHeight_ apart. UpdateLastTop sets the bound that SetTop enforces, so it is called again
 * whenever the text, the size or the wrapping changes.
 */
#include "app/TextLayoutCache.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <iterator>

namespace tessaline {
namespace {

// Handed to QTextOption::setTabStopDistance for every line laid out.
constexpr qreal kTabStop = 80;
// Lines laid out and kept; a screen holds far fewer.
constexpr std::size_t kKeptLayouts = 400;
// Wide enough for the longest line laid out unwrapped.
constexpr qreal kUnwrappedWidth = 1e7;

} // namespace

TextLayoutCache::TextLayoutCache(std::function<QSize()> paneSize) : paneSize_(std::move(paneSize)) {}

TextLayoutCache::~TextLayoutCache() = default;

// --- The text ---

namespace {

// All of a short text, and stretches spread over a long one, hashed: cheap enough for every
// showing, and different for another text (a file opened in place of one as long).
std::uint64_t Fingerprint(std::string_view text) {
    // A text up to 64 KiB is hashed whole. A longer one is hashed as 64 stretches of 64 bytes at
    // even steps, the first at byte 0 and the last ending at the final byte: for 1,000,000 bytes
    // the step is (1,000,000 - 64) / 63 = 15,872, so stretch 63 starts at 999,936.
    constexpr std::size_t kWhole = 64 * 1024, kStretches = 64, kStretch = 64;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](std::string_view part) {
        for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    };
    if (text.size() <= kWhole) {
        mix(text);
    } else {
        for (std::size_t i = 0; i < kStretches; ++i)
            mix(text.substr((text.size() - kStretch) / (kStretches - 1) * i, kStretch));
    }
    return hash;
}

} // namespace

void TextLayoutCache::SetText(const std::string& text, Decoder decode) {
    // owned_ is emptied so a borrowed text does not keep an old copy alive; the address, data
    // pointer, size and hash are what Shows and Text compare against later.
    owned_ = std::string();
    borrowed_ = &text;
    borrowedData_ = text.data();
    borrowedSize_ = text.size();
    borrowedPrint_ = Fingerprint(text);
    Reset(text, std::move(decode));
}

void TextLayoutCache::SetOwnedText(std::string text, Decoder decode) {
    borrowed_ = nullptr;
    owned_ = std::move(text);
    Reset(owned_, std::move(decode));
}

// Rebuilds the line index over the new text and sends the top back to the start; widest_ restarts
// at zero because it measured the old text's lines.
void TextLayoutCache::Reset(std::string_view text, Decoder decode) {
    decode_ = std::move(decode);
    lines_ = TextLines(text);
    top_ = {};
    widest_ = 0;
}

bool TextLayoutCache::Shows(const std::string& text) const {
    // Another text of the same length may stand in the same memory (a short one in the string
    // itself, a long one in the room the last took): its bytes tell.
    return borrowed_ == &text && borrowedData_ == text.data() && borrowedSize_ == text.size() &&
           borrowedPrint_ == Fingerprint(text);
}

std::string_view TextLayoutCache::Text() const {
    if (!borrowed_) return owned_;
    // A borrowed string whose buffer moved or whose length changed gives an empty view, so the
    // size checks against lines_ elsewhere see a mismatch.
    if (borrowed_->data() != borrowedData_ || borrowed_->size() != borrowedSize_) return {};
    return {borrowedData_, borrowedSize_};
}

std::size_t TextLayoutCache::LineCount() const {
    return Text().size() == lines_.Text().size() ? lines_.Count() : 1;
}

QString TextLayoutCache::LineText(std::size_t line) const {
    if (Text().size() != lines_.Text().size()) return {};
    // Only the line asked for is decoded, each time it is asked for; nothing decoded is kept here.
    return decode_(lines_.Bytes(lines_.At(line)));
}

QString TextLayoutCache::TextBetween(Spot from, Spot to) const {
    if (from == to || Text().size() != lines_.Text().size()) return {};
    QString text;
    // Offsets are UTF-16 positions in the decoded line, so each line is decoded before it is cut.
    // A "\n" is added only where a line really ended in a break: a line cut for length runs into
    // the next.
    lines_.Walk(from.Line, to.Line, [&](std::size_t index, const TextLines::Line& line) {
        const QString shown = decode_(lines_.Bytes(line));
        const int start = index == from.Line ? from.Offset : 0;
        const int end = index == to.Line ? to.Offset : static_cast<int>(shown.size());
        text += shown.mid(start, end - start);
        if (index != to.Line && lines_.EndsInBreak(line)) text += QLatin1Char('\n');
    });
    return text;
}

QString TextLayoutCache::PlainText() const {
    if (Text().size() != lines_.Text().size()) return {};
    QString text;
    // Count() is at least one, so Count() - 1 does not wrap.
    lines_.Walk(0, lines_.Count() - 1, [&](std::size_t, const TextLines::Line& line) {
        text += decode_(lines_.Bytes(line));
        if (lines_.EndsInBreak(line)) text += QLatin1Char('\n');
    });
    return text;
}

// --- How it is laid out ---

void TextLayoutCache::Measure(const QFont& font) {
    font_ = font;
    layouts_.clear();
    const QFontMetricsF metrics(font_);
    // Row height comes from one Hangul syllable laid out on an unwrapped row, and every row later
    // takes this height whatever its own glyphs need; the max keeps it above zero.
    QTextLayout probe(QStringLiteral("가"), font_);
    probe.beginLayout();
    QTextLine row = probe.createLine();
    row.setLineWidth(kUnwrappedWidth);
    probe.endLayout();
    rowHeight_ = std::max<qreal>(1, row.height());
    // Hangul takes two bytes and ASCII one at about half its width.
    byteWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QStringLiteral("가")) / 2);
}

bool TextLayoutCache::SetWrap(bool wrap) {
    if (wrap == wrap_) return false;
    wrap_ = wrap;
    // Only the row is reset: a row number means nothing once the line is laid out with the other
    // wrapping.
    top_.Row = 0;
    return true;
}

void TextLayoutCache::Resized() {
    // Unwrapped layouts do not depend on the pane's width, so they are kept.
    if (wrap_) layouts_.clear();
}

qreal TextLayoutCache::WrapWidth() const { return std::max<qreal>(1, paneSize_().width() - 2 * kMargin); }

int TextLayoutCache::FullRows() const {
    // Rows are counted whole, rounding down, with at least one: a pane 100 high with rows of 17
    // holds (100 - 8) / 17 = 5.
    return std::max(1, static_cast<int>((paneSize_().height() - 2 * kMargin) / rowHeight_));
}

qreal TextLayoutCache::ContentWidth() const {
    // Before wide lines are laid out, the longest line's bytes times byteWidth_ stand in for them,
    // so the horizontal range also covers lines not yet laid out.
    const qreal estimate = static_cast<qreal>(Text().empty() ? 0 : lines_.LongestLine()) * byteWidth_;
    return std::max(estimate, widest_) + 2 * kMargin;
}

QTextLayout& TextLayoutCache::Layout(std::size_t line) {
    // Layouts are keyed by line number in an ordered map, so its first and last entries are the
    // lines farthest above and below.
    if (auto found = layouts_.find(line); found != layouts_.end()) return *found->second;
    if (layouts_.size() >= kKeptLayouts) {
        // Keep the lines near the screen: drop the farthest end.
        if (line > top_.Line) layouts_.erase(layouts_.begin());
        else
            layouts_.erase(std::prev(layouts_.end()));
    }
    auto layout = std::make_unique<QTextLayout>(LineText(line), font_);
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    // Each row is placed rowHeight_ below the one before, so a line's rows follow the fixed row
    // height used for scrolling and hit tests.
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(wrap_ ? WrapWidth() : kUnwrappedWidth);
        row.setPosition(QPointF(0, y));
        y += rowHeight_;
    }
    layout->endLayout();
    // Only unwrapped lines widen the content; the callback lets the owner grow its horizontal
    // range as wider lines come into view.
    if (!wrap_ && layout->lineCount() > 0 && layout->lineAt(0).naturalTextWidth() > widest_) {
        widest_ = layout->lineAt(0).naturalTextWidth();
        if (widened_) widened_();
    }
    return *layouts_.emplace(line, std::move(layout)).first->second;
}

// An empty layout still takes one row on screen.
int TextLayoutCache::RowsOf(const QTextLayout& layout) { return std::max(1, layout.lineCount()); }

// --- What is on screen ---

TextLayoutCache::Place TextLayoutCache::FindLastTop() {
    const std::size_t count = LineCount();
    const int full = FullRows();
    if (!wrap_) return {count > static_cast<std::size_t>(full) ? count - full : 0, 0};
    // Lay out lines from the end until a screen is full.
    int rows = 0;
    // With 10 full rows, a last line of 4 rows and one of 7 before it, the sum goes 4, then 11 >=
    // 10, so the top is row 1 of the 7-row line, leaving 6 + 4 rows. A text shorter than the pane
    // ends at the start.
    for (std::size_t line = count; line-- > 0;) {
        rows += Rows(line);
        if (rows >= full) return {line, rows - full};
    }
    return {};
}

void TextLayoutCache::UpdateLastTop() { lastTop_ = FindLastTop(); }

bool TextLayoutCache::SetTop(Place top) {
    // Places compare by line, then by row. After the clamp, a line past LineCount, as after the
    // text shrank, falls back to the start.
    top = std::min(top, lastTop_);
    if (top.Line >= LineCount()) top = {};
    const bool moved = top != top_;
    top_ = top;
    return moved;
}

TextLayoutCache::Place TextLayoutCache::ScrolledBy(long long rows) {
    Place top = top_;
    if (!wrap_) {
        // Unwrapped, a line is a row; only the start is clamped here, and SetTop limits the far
        // end.
        const long long line = static_cast<long long>(top.Line) + rows;
        return {static_cast<std::size_t>(std::max(0LL, line)), 0};
    }
    // Wrapped, rows are stepped one at a time so each line's own row count decides when to move
    // on, stopping at the last top going down and at the start going up.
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
    return top;
}

TextLayoutCache::Spot TextLayoutCache::SpotAt(QPointF point, int xOffset) {
    const std::size_t count = LineCount();
    // A point above the top margin counts as the start of the top line.
    if (point.y() < kMargin) return {top_.Line, 0};
    qreal y = kMargin;
    for (std::size_t line = top_.Line; line < count; ++line) {
        QTextLayout& layout = Layout(line);
        const int firstRow = line == top_.Line ? top_.Row : 0;
        const qreal bottom = y + (RowsOf(layout) - firstRow) * rowHeight_;
        // The last line takes every point below it, so a drag past the end of the text still lands
        // on a spot.
        if (point.y() < bottom || line + 1 == count) {
            // The row inside the layout is counted from firstRow, because the top line's first
            // rows may be scrolled off.
            const int row =
                std::clamp(firstRow + static_cast<int>((point.y() - y) / rowHeight_), 0, RowsOf(layout) - 1);
            if (layout.lineCount() == 0) return {line, 0};
            const QTextLine textRow = layout.lineAt(row);
            if (point.y() >= bottom) return {line, static_cast<int>(layout.text().size())};
            // The x is turned into layout coordinates by taking off the margin and adding back the
            // horizontal scroll.
            return {line, textRow.xToCursor(point.x() - kMargin + xOffset)};
        }
        y = bottom;
        // Once the lines pass the pane by more than a row, nothing further is laid out and the
        // start of the next line is given.
        if (y > paneSize_().height() + rowHeight_) return {line + 1, 0};
    }
    return {};
}

} // namespace tessaline
