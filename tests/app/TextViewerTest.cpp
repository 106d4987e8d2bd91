/*
 * Tests the three layers behind the preview's text display. TextLines splits raw bytes into lines
 * at CR, LF and CRLF and cuts lines longer than kMaxLineBytes on character boundaries.
 * TextLayoutCache takes those lines with a decoder, measures them with a font and keeps the top
 * line and row of a pane whose size it reads through a callback. TextViewer is the widget that
 * shows a text, scrolls, wraps, selects and copies. The cache's tests call SetText, then Measure,
 * then UpdateLastTop before they check any top, and they repeat Measure and UpdateLastTop after
 * each SetWrap.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <random>
#include <string>
#include <vector>

#include "app/TextLayoutCache.h"
#include "app/TextLines.h"
#include "app/TextViewer.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::K;

// The lines as a walk from the start finds them; finding each one directly must agree.
std::vector<std::string> LinesOf(const TextLines& lines) {
    std::vector<std::string> out;
    // Walk takes an inclusive range of line indices; Count() is at least 1 even for empty text,
    // which is one empty line, so Count() - 1 never wraps around.
    lines.Walk(0, lines.Count() - 1, [&](std::size_t i, const TextLines::Line& line) {
        out.emplace_back(lines.Bytes(line));
        EXPECT_EQ(lines.Bytes(lines.At(i)), out.back()) << "line " << i;
    });
    return out;
}

TEST(TextLines, SplitsAtEveryKindOfBreak) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A trailing break leaves an empty last line; LF then CR counts as two breaks, not one, and CR
    // followed by CRLF in "\r\r\n" gives three empty lines.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n\r\nd", {"a", "b", "c", "", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\r\n", {"", "", ""}},
        {K("가나⏎다"), {K("가나"), K("다")}},
    };
    for (const Case& c : cases) EXPECT_EQ(LinesOf(TextLines(c.text)), c.lines) << c.text;
}

TEST(TextLines, CutsOverlongLinesOnCharacterBoundaries) {
    const std::size_t max = TextLines::kMaxLineBytes;
    // An odd start puts a two-byte character across the limit.
    std::string text = "a";
    text.append(max, '\xB0');
    text.append("\r\nb");
    const std::vector<std::string> lines = LinesOf(TextLines(text));
    // The line is max + 1 bytes, and a cut at max would split the two-byte character at the limit,
    // so the first piece ends one byte early at max - 1 and the whole pair moves to the second
    // piece.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], text.substr(0, max - 1));
    EXPECT_EQ(lines[1], std::string(2, '\xB0'));
    EXPECT_EQ(lines[2], "b");
    // LongestLine counts the bytes of the cut pieces, so the longest here is the shortened first
    // piece, not the max + 1 bytes of the text line.
    EXPECT_EQ(TextLines(text).LongestLine(), max - 1);
    // A line of exactly the limit stays whole.
    EXPECT_EQ(LinesOf(TextLines(std::string(max, 'x') + "\n")).size(), 2u);
    // Many cuts, then many short lines, with and without a final break.
    std::string mixed = std::string(5 * max + 7, 'y');
    for (int i = 0; i < 200; ++i) mixed += "z\r\n";
    // (the last 7 y share their line with the first z)
    EXPECT_EQ(LinesOf(TextLines(mixed)).size(), 5u + 200u + 1u);
    // Trailing w bytes with no final break replace the empty last line with three full cut pieces,
    // so the count goes from 206 to 208.
    mixed.append(3 * max, 'w');
    EXPECT_EQ(LinesOf(TextLines(mixed)).size(), 5u + 200u + 3u);
}

TEST(TextLines, FindsAnyLineAsAWalkFromTheStartDoes) {
    // The fixed seed gives the same texts on every run; the pieces mix two-byte characters, a byte
    // left without its pair, spaces and every kind of break, so CR and LF meet in every order.
    std::mt19937 rng(3);
    const std::string pieces[] = {"\xB0\xA1", "a", "\r\n", "\r", "\n", " ", "\xB0"};
    for (int round = 0; round < 20; ++round) {
        std::string text;
        for (int i = rng() % 3000; i > 0; --i) text += pieces[rng() % std::size(pieces)];
        const TextLines lines(text);
        std::size_t index = 0;
        lines.Walk(0, lines.Count() - 1, [&](std::size_t i, const TextLines::Line& line) {
            // Walk must hand out indices in order with no gaps, and At(i) must find exactly the
            // byte range the walk found for that line.
            ASSERT_EQ(i, index++);
            const TextLines::Line direct = lines.At(i);
            ASSERT_EQ(direct.Begin, line.Begin) << "line " << i;
            ASSERT_EQ(direct.End, line.End) << "line " << i;
        });
        EXPECT_EQ(index, lines.Count());
    }
}

// The cache of a pane of `size`, with lines of 1 to 30 words so that wrapped lines take
// different numbers of rows.
class TextLayoutCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 60; ++i) {
            text += std::to_string(i);
            for (int word = 0; word <= i % 30; ++word) text += K(" 가나다");
            text += "\r\n";
        }
        cache.SetText(text, TextViewer::Cp949Decoder());
        cache.Measure(QFont());
        cache.UpdateLastTop();
    }
    // Rows from the top to the end of the text.
    int RowsBelowTop() {
        // Starts at minus the top's row so that rows of the top line already scrolled past are not
        // counted; with the top at {3, 2}, the sum is Rows(3) - 2 plus the rows of every later
        // line.
        int rows = -cache.Top().Row;
        for (std::size_t line = cache.Top().Line; line < cache.LineCount(); ++line) rows += cache.Rows(line);
        return rows;
    }

    QSize size{300, 200};
    std::string text;
    // The cache reads the pane size through this callback, so whatever `size` holds when the cache
    // asks is the size it uses.
    TextLayoutCache cache{[this] { return size; }};
};

// Another text as long, put in the same string, is another text: a short one stands in the
// string's own memory, a long one in the room the last one took.
TEST_F(TextLayoutCacheTest, AnotherTextAsLongInTheSameStringIsNotTheOneShown) {
    for (const auto& [shown, next] : {std::pair<std::string, std::string>{"b\r\n", "c\r\n"},
                                      std::pair<std::string, std::string>{text, std::string(text.size(), 'x')}}) {
        std::string document = shown;
        cache.SetText(document, TextViewer::Cp949Decoder());
        EXPECT_TRUE(cache.Holds(document));
        // Assigning a text of equal length keeps the string's size and, per the comment above, its
        // storage, so Holds must tell the texts apart by more than where they lie and how long
        // they are.
        document.assign(next);
        EXPECT_FALSE(cache.Holds(document));
    }
}

TEST_F(TextLayoutCacheTest, TheLastTopLeavesOneFullScreenOfRows) {
    for (bool wrap : {false, true}) {
        cache.SetWrap(wrap);
        cache.Measure(QFont());
        cache.UpdateLastTop();
        // SetTop returns whether the place was taken; LastTop must be accepted, and from it the
        // rows to the end of the text exactly fill FullRows.
        ASSERT_TRUE(cache.SetTop(cache.LastTop()));
        EXPECT_EQ(RowsBelowTop(), cache.FullRows()) << "wrap " << wrap;
        EXPECT_FALSE(cache.SetTop({cache.LineCount() + 5, 0})) << "no top below the last";
        // Scrolling down past the last top is clamped back onto it.
        cache.SetTop(cache.ScrolledBy(3));
        EXPECT_EQ(cache.Top(), cache.LastTop()) << "wrap " << wrap;
    }
}

TEST_F(TextLayoutCacheTest, ScrollsWrappedLinesRowByRowAndBack) {
    cache.SetWrap(true);
    cache.Measure(QFont());
    cache.UpdateLastTop();
    ASSERT_GT(cache.Rows(29), 2) << "the longest lines wrap";
    const int total = RowsBelowTop();
    // Steps count rows, not lines: stepping 40 rows down from the start leaves total - 40 rows
    // below the top, wherever that falls inside a wrapped line, and stepping back by the same
    // count returns to the default Place.
    for (long long step : {1LL, 2LL, 7LL, 40LL}) {
        cache.SetTop({});
        cache.SetTop(cache.ScrolledBy(step));
        EXPECT_EQ(RowsBelowTop(), total - step) << "down " << step;
        cache.SetTop(cache.ScrolledBy(-step));
        EXPECT_EQ(cache.Top(), TextLayoutCache::Place{}) << "back up " << step;
    }
}

TEST_F(TextLayoutCacheTest, FindsTheLineAndCharacterUnderAPoint) {
    const qreal row = cache.RowHeight();
    const auto at = [&](qreal x, qreal y) { return cache.SpotAt({x, TextLayoutCache::kMargin + y}, 0); };
    EXPECT_EQ(at(0, 0.5 * row), (TextLayoutCache::Spot{0, 0}));
    EXPECT_EQ(at(1000, 2.5 * row).Line, 2u);
    EXPECT_EQ(at(1000, 2.5 * row).Offset, cache.LineText(2).size()) << "past the end of a line: its end";
    cache.SetTop({10, 0});
    EXPECT_EQ(at(0, 0.5 * row).Line, 10u);
    EXPECT_EQ(cache.SpotAt({5, 1}, 0), (TextLayoutCache::Spot{10, 0})) << "above the text: the top line's start";
}

// A pane of the preview's size with `lines` numbered lines.
class TextViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer.resize(401, 312);
        viewer.show();
    }
    void Fill(int lines, const std::string& body = K("가나다라 마바사")) {
        text.clear();
        // Each line is its number, a space and the body, ending in CRLF, so `lines` lines make
        // lines + 1 text lines, counting the empty one after the last break.
        for (int i = 0; i < lines; ++i) text += std::to_string(i) + " " + body + "\r\n";
        viewer.SetText(text);
    }
    QPoint RowPoint(int row, int x = 6) const {
        // Aims at the middle of row `row`: 4 pixels from the viewport top plus half a row, at one
        // font height per row.
        return {x, 4 + static_cast<int>((row + 0.5) * viewer.fontMetrics().height())};
    }

    std::string text;
    TextViewer viewer;
};

TEST_F(TextViewerTest, ShowsTheTextItWasGivenWithoutKeepingACopy) {
    // Three lines plus the empty one after the last CRLF make four, and PlainText gives each CRLF
    // as \n.
    Fill(3);
    EXPECT_TRUE(viewer.Shows(text));
    EXPECT_EQ(viewer.LineCount(), 4u);
    EXPECT_EQ(viewer.PlainText(), QString::fromUtf8("0 가나다라 마바사\n1 가나다라 마바사\n2 가나다라 마바사\n"));

    text += "more";
    EXPECT_FALSE(viewer.Shows(text));
    EXPECT_EQ(viewer.PlainText(), QString()) << "a text that changed under the pane is not read";

    // SetOwnedText gives the pane a text of its own, so the caller's string no longer matches what
    // it shows.
    viewer.SetOwnedText(K("가\r\n나"));
    EXPECT_FALSE(viewer.Shows(text));
    EXPECT_EQ(viewer.PlainText(), QString::fromUtf8("가\n나"));

    // A line too long to lay out at once is shown on several, but stays one line of text.
    viewer.SetOwnedText(std::string(3 * TextLines::kMaxLineBytes, 'x') + "\r\ny");
    // 3 * kMaxLineBytes bytes are cut into three display lines, and the line holding y makes four.
    EXPECT_EQ(viewer.LineCount(), 4u);
    EXPECT_EQ(viewer.PlainText(), QString(3 * TextLines::kMaxLineBytes, 'x') + "\ny");
    viewer.SelectAll();
    EXPECT_EQ(viewer.SelectedText(), viewer.PlainText());
}

TEST_F(TextViewerTest, KeysAndWheelScroll) {
    Fill(1000);
    QTest::keyClick(&viewer, Qt::Key_Down);
    EXPECT_EQ(viewer.TopLine(), 1u);
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    const std::size_t page = viewer.TopLine() - 1;
    EXPECT_GT(page, 10u);
    QTest::keyClick(&viewer, Qt::Key_End);
    // 1000 numbered lines and the empty last one make 1001, and End leaves the top one page above
    // the end.
    EXPECT_EQ(viewer.TopLine(), 1001 - page);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), viewer.verticalScrollBar()->maximum());
    QTest::keyClick(&viewer, Qt::Key_Home);
    EXPECT_EQ(viewer.TopLine(), 0u);

    // An angle delta of -120 is one wheel notch downward, which moves the top by the application's
    // wheel scroll lines.
    QWheelEvent down(QPointF(50, 50), viewer.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer.viewport(), &down);
    EXPECT_EQ(viewer.TopLine(), static_cast<std::size_t>(QApplication::wheelScrollLines()));

    // Without wrapping, the scroll bar value is the top line's index.
    viewer.verticalScrollBar()->setValue(500);
    EXPECT_EQ(viewer.TopLine(), 500u);
}

TEST_F(TextViewerTest, WrapsLongLinesAndScrollsThroughTheirRows) {
    std::string paragraph;
    for (int i = 0; i < 40; ++i) paragraph += K("가나다 라마 ");
    Fill(50, paragraph);
    // The horizontal offset set here must go once wrapping starts: wrapped text needs no
    // horizontal scroll, so the maximum drops to 0.
    viewer.horizontalScrollBar()->setValue(30);
    viewer.SetWordWrap(true);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);
    QTest::keyClick(&viewer, Qt::Key_Down);
    EXPECT_EQ(viewer.TopLine(), 0u);
    EXPECT_EQ(viewer.TopRow(), 1) << "a wrapped line scrolls row by row";
    QTest::keyClick(&viewer, Qt::Key_End);
    const std::size_t last = viewer.TopLine();
    QTest::keyClick(&viewer, Qt::Key_Down);
    EXPECT_EQ(viewer.TopLine(), last) << "the end stays the end";

    // Leaving wrap mode brings the horizontal scroll back and resets the row inside the top line
    // to 0.
    viewer.SetWordWrap(false);
    EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(viewer.TopRow(), 0);
}

TEST_F(TextViewerTest, SelectsWithTheMouseAndCopies) {
    Fill(20);
    QWidget* area = viewer.viewport();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, RowPoint(1, 2));
    QTest::mouseMove(area, RowPoint(2, 2));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, RowPoint(2, 2));
    EXPECT_EQ(viewer.SelectedText(), QString::fromUtf8("1 가나다라 마바사\n"));

    QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("1 가나다라 마바사\n"));

    QTest::keyClick(&viewer, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(viewer.SelectedText(), viewer.PlainText());

    // A double click at x = 30 on row 0 lands past the "0 " prefix and selects only the word
    // there.
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, RowPoint(0, 30));
    EXPECT_EQ(viewer.SelectedText(), QString::fromUtf8("가나다라"));
}

} // namespace
} // namespace tessaline
