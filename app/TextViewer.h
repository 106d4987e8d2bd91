#pragma once
// A read-only text pane that lays out only the lines on screen, over a text it does not copy:
// showing, scrolling and wrapping cost what the screen shows, whatever the size of the text.

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/TextLines.h"

class QTextLayout;

namespace tessaline {

class TextViewer : public QAbstractScrollArea {
public:
    // Turns the bytes of one line into what the pane shows; called only for lines on screen.
    using Decoder = std::function<QString(std::string_view)>;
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
    bool Shows(const std::string& text) const;
    // Whether the pane shows exactly `text`: itself, or a copy of its own that is equal.
    bool Holds(const std::string& text) const { return borrowed_ ? Shows(text) : owned_ == text; }

    void SetWordWrap(bool wrap);
    bool WordWrap() const { return wrap_; }

    std::size_t LineCount() const;
    // The first line on screen, and the row of it at the top when it wraps.
    std::size_t TopLine() const { return top_.Line; }
    int TopRow() const { return top_.Row; }
    // Scrolls by rows on screen (negative: up), as the arrow keys and the wheel do.
    void ScrollRows(long long rows);
    void ScrollToStart();
    void ScrollToEnd();

    // Everything shown, each line break as "\n".
    QString PlainText() const;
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

    void Reset(std::string_view text, Decoder decode);
    std::string_view Text() const;
    QString LineText(std::size_t line) const;
    QTextLayout& Layout(std::size_t line);
    int Rows(std::size_t line) { return RowsOf(Layout(line)); }
    static int RowsOf(const QTextLayout& layout);
    void Relayout();
    void UpdateScrollBars();
    int FullRows() const;
    qreal WrapWidth() const;
    Place LastTop();
    void SetTop(Place top);
    Spot SpotAt(const QPoint& point);
    void ExtendSelectionTo(const QPoint& point);

    const std::string* borrowed_ = nullptr;
    const char* borrowedData_ = nullptr;
    std::size_t borrowedSize_ = 0;
    std::string owned_;
    TextLines lines_;
    Decoder decode_;

    bool wrap_ = false;
    Place top_;
    Place lastTop_;
    int xOffset_ = 0;
    qreal rowHeight_ = 1;
    qreal widest_ = 0; // the widest line laid out so far, unwrapped
    qreal byteWidth_ = 1; // an estimate of a line's width per byte
    bool syncingBars_ = false;

    Spot anchor_;
    Spot cursor_;
    bool selecting_ = false;

    std::map<std::size_t, std::unique_ptr<QTextLayout>> layouts_; // lines laid out, near the screen
};

} // namespace tessaline
