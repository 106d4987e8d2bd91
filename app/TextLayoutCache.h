#pragma once
// What a read-only text pane has laid out of its text: the lines near the screen, each as rows
// of one height, the place at the top and the last place the top can take. It holds no widget,
// so what is on screen can be worked out, and checked, without one.

#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/TextLines.h"

class QTextLayout;

namespace tessaline {

class TextLayoutCache {
public:
    // Turns the bytes of one line into what the pane shows; called only for lines laid out.
    using Decoder = std::function<QString(std::string_view)>;

    // Room between the frame and the text.
    static constexpr qreal kMargin = 4;

    // A line and the row of it, when it wraps.
    struct Place {
        std::size_t Line = 0;
        int Row = 0;
        auto operator<=>(const Place&) const = default;
    };
    // A place in the text: a line and a UTF-16 offset into what it shows.
    struct Spot {
        std::size_t Line = 0;
        int Offset = 0;
        auto operator<=>(const Spot&) const = default;
    };

    // `paneSize` tells the size of the area the text is drawn in whenever it is needed, so a
    // pane resized while hidden lays out at its new size.
    explicit TextLayoutCache(std::function<QSize()> paneSize);
    ~TextLayoutCache();

    // --- The text ---
    // Lays out `text` without copying it; see TextViewer::SetText. The top goes to the start.
    void SetText(const std::string& text, Decoder decode);
    void SetOwnedText(std::string text, Decoder decode);
    bool Shows(const std::string& text) const;
    bool Holds(const std::string& text) const { return borrowed_ ? Shows(text) : owned_ == text; }
    // One empty line while a borrowed text has moved or changed its length.
    std::size_t LineCount() const;
    QString LineText(std::size_t line) const;
    // The text from `from` to `to`, each line break as "\n".
    QString TextBetween(Spot from, Spot to) const;
    QString PlainText() const;

    // --- How it is laid out ---
    // Takes `font` and forgets every layout; called again when the font changes.
    void Measure(const QFont& font);
    // Sets wrapping and forgets every layout; the top keeps its line. False when nothing changed.
    bool SetWrap(bool wrap);
    bool Wrap() const { return wrap_; }
    // The pane's size changed: wrapped lines are laid out again.
    void Resized();
    // Called when an unwrapped line wider than any before has been laid out.
    void OnWidened(std::function<void()> widened) { widened_ = std::move(widened); }

    qreal RowHeight() const { return rowHeight_; }
    // An estimate of a line's width per byte, for steps sideways.
    qreal ByteWidth() const { return byteWidth_; }
    // Rows that fit whole in the pane.
    int FullRows() const;
    // How wide the unwrapped text is, margins included: the widest line laid out, or an
    // estimate from the longest line's bytes where that is wider.
    qreal ContentWidth() const;

    QTextLayout& Layout(std::size_t line);
    int Rows(std::size_t line) { return RowsOf(Layout(line)); }
    static int RowsOf(const QTextLayout& layout);

    // --- What is on screen ---
    Place Top() const { return top_; }
    Place LastTop() const { return lastTop_; }
    // Works the last top out again, after the text, the size or the wrapping changed.
    void UpdateLastTop();
    // Puts the top at `top`, kept between the start and the last top. True when it moved.
    bool SetTop(Place top);
    // The place `rows` rows on screen below the top (negative: above).
    Place ScrolledBy(long long rows);

    // Calls visit(line, layout, y, firstRow) for each line on screen from the top, where y is
    // where the line's first row on screen starts.
    template <typename Visit>
    void ForEachOnScreen(Visit visit) {
        const std::size_t count = LineCount();
        const int height = paneSize_().height();
        qreal y = kMargin;
        for (std::size_t line = top_.Line; line < count && y < height; ++line) {
            QTextLayout& layout = Layout(line);
            const int firstRow = line == top_.Line ? top_.Row : 0;
            visit(line, layout, y, firstRow);
            y += (RowsOf(layout) - firstRow) * rowHeight_;
        }
    }
    // The place in the text under `point` of the pane.
    Spot SpotAt(QPointF point, int xOffset);

private:
    void Reset(std::string_view text, Decoder decode);
    std::string_view Text() const;
    qreal WrapWidth() const;
    Place FindLastTop();

    std::function<QSize()> paneSize_;
    std::function<void()> widened_;

    const std::string* borrowed_ = nullptr;
    const char* borrowedData_ = nullptr;
    std::size_t borrowedSize_ = 0;
    std::uint64_t borrowedPrint_ = 0; // what its bytes were
    std::string owned_;
    TextLines lines_;
    Decoder decode_;

    QFont font_;
    bool wrap_ = false;
    Place top_;
    Place lastTop_;
    qreal rowHeight_ = 1;
    qreal widest_ = 0; // the widest line laid out so far, unwrapped
    qreal byteWidth_ = 1;

    std::map<std::size_t, std::unique_ptr<QTextLayout>> layouts_; // lines laid out, near the screen
};

} // namespace tessaline
