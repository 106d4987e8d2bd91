#pragma once
// A read-only text pane that lays out only the lines on screen, over a text it does not copy:
// showing, scrolling and wrapping cost what the screen shows, whatever the size of the text.
// What is laid out lives in its TextLayoutCache; the pane paints it, keeps the scroll bars in
// step with it and answers keys, the wheel and the mouse.

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string>

#include "app/TextLayoutCache.h"

namespace tessaline {

class TextViewer : public QAbstractScrollArea {
public:
    // Turns the bytes of one line into what the pane shows; called only for lines on screen.
    using Decoder = TextLayoutCache::Decoder;
    // CP949 with U+FFFD for what is no CP949 character.
    static Decoder Cp949Decoder();

    explicit TextViewer(QWidget* parent = nullptr);
    ~TextViewer() override;

    // Shows `text` without copying it. `text` must stay alive while it is shown; should its
    // bytes move or its length change, the pane shows nothing until it is given a text again.
    void SetText(const std::string& text, Decoder decode = Cp949Decoder());
    // Shows a text that the pane keeps, such as a cut preview with its note.
    void SetOwnedText(std::string text, Decoder decode = Cp949Decoder());
    void Clear();

    // Whether the pane shows `text` itself, in the place it had when it was given.
    bool Shows(const std::string& text) const { return cache_.Shows(text); }
    // Whether the pane shows exactly `text`: itself, or a copy of its own that is equal.
    bool Holds(const std::string& text) const { return cache_.Holds(text); }

    void SetWordWrap(bool wrap);
    bool WordWrap() const { return cache_.Wrap(); }

    std::size_t LineCount() const { return cache_.LineCount(); }
    // The first line on screen, and the row of it at the top when it wraps.
    std::size_t TopLine() const { return cache_.Top().Line; }
    int TopRow() const { return cache_.Top().Row; }
    // Scrolls by rows on screen (negative: up), as the arrow keys and the wheel do.
    void ScrollRows(long long rows);
    void ScrollToStart();
    void ScrollToEnd();
    // Puts `line` at the top, or as near as the end of the text lets it.
    void ScrollToLine(std::size_t line);

    // Everything shown, each line break as "\n".
    QString PlainText() const { return cache_.PlainText(); }
    QString SelectedText() const;
    bool HasSelection() const { return anchor_ != cursor_; }
    void SelectAll();
    void Copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    using Place = TextLayoutCache::Place;
    using Spot = TextLayoutCache::Spot;

    // After the text changed: the top and the selection go to the start.
    void Restart();
    void Relayout();
    void UpdateScrollBars();
    void SetTop(Place top);
    void ExtendSelectionTo(const QPoint& point);

    TextLayoutCache cache_;
    int xOffset_ = 0;
    bool syncingBars_ = false;

    Spot anchor_;
    Spot cursor_;
    bool selecting_ = false;
};

} // namespace tessaline
