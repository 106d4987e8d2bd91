#pragma once
// What the paragraph analysis needs to know of one line: its edges, its widths under the three
// ways serials count a line (characters, display columns, CP949 bytes), and the punctuation
// at its ends. Internal to reflow/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaline::detail {

// Characters; display columns with the East Asian ambiguous characters (quotes, ellipsis,
// middle dot, Greek, box drawing...) narrow; bytes, which are the columns with those wide;
// and the advance in a proportional font (a browser's page, a PDF), in kEm units an em.
enum Metric : std::uint8_t { kChars, kColumns, kBytes, kVisual, kMetricCount };
using Widths = std::array<std::uint32_t, kMetricCount>;
inline constexpr std::uint32_t kEm = 16;

// The kinds of character whose advances differ in a proportional font. A wide character
// (Hangul, Hanja, full-width forms) is one em; the others are learnt from the text.
enum AdvanceClass : std::uint8_t { kAmbiguous, kSpace, kAlnum, kSign, kWide, kAdvanceClasses };
using ClassCounts = std::array<std::uint32_t, kAdvanceClasses>;
// Each class's advance in kEm units.
using Advances = std::array<std::uint32_t, kAdvanceClasses>;
// A typical Korean proportional font: quotes and ellipsis half an em, a space a third, Latin
// letters and digits about half, ASCII signs a third.
inline constexpr Advances kTypicalAdvances{8, 5, 9, 5, kEm};

// The widths of the character that starts at `c` (`size` bytes: 1 or 2). Any two-byte pair
// counts as one wide character, also one at a code point the code page leaves unassigned.
Widths CharWidths(const unsigned char* c, std::size_t size);

// What a line's indentation is made of; each kind may or may not mark paragraphs in a text.
enum IndentKind : std::uint8_t { kNoIndent, kOneSpace, kSpaces, kIdeographic, kTab, kIndentKinds };

struct LineShape {
    std::size_t Begin = 0; // first byte of the line
    std::size_t ContentBegin = 0; // after the indentation
    std::size_t ContentEnd = 0; // before the trailing spaces
    std::size_t End = 0; // the CR of the line break, or the end of the text
    bool HasBreak = false; // a CR LF follows
    IndentKind Indent = kNoIndent;
    std::uint32_t Trailing = 0; // spaces and tabs after the content
    Widths Lead{}; // of the indentation
    Widths Content{};
    std::uint32_t TailVisual = 0; // the visual width of the spaces and tabs after the content
    Widths FirstChar{}; // of the first character, indentation included
    Widths FirstWord{}; // of the content's first word
    bool EndsSentence = false; // . ? ! … (and closing quotes after them)
    bool EndsClosing = false; // a closing quote or bracket without a full stop before it
    bool EndsSoftly = false; // a Hangul sentence ending (다, 요, 죠 ...) without punctuation
    bool EndsPunctuation = false; // any punctuation mark or symbol
    bool OpensQuote = false; // an opening quote or a speech dash
    bool StartsClosing = false; // a mark that only ends or goes on a sentence: . , ” ) …
    bool HasMiddleDot = false;

    bool Blank() const { return ContentBegin == ContentEnd; }
    // Of the spaces and tabs after the content: each counts one but in a proportional font.
    std::uint32_t Tail(Metric m) const { return m == kVisual ? TailVisual : Trailing; }
    std::uint32_t Raw(Metric m) const { return Lead[m] + Content[m] + Tail(m); }
};

// Reads the line that starts at `begin`, with its visual widths under `advances` where they are
// given, and what its content is made of into `classes` where that is given. Lines end at a CR LF
// that stands on a character boundary; a lead byte takes the byte after it whatever it is.
LineShape ReadLine(std::string_view text, std::size_t begin, const Advances* advances = nullptr,
                   ClassCounts* classes = nullptr);

// Where a line and its content stand, as ReadLine reads them, without measuring the line: for
// walks that look only at what the lines say.
struct LineBounds {
    std::size_t Begin = 0;
    std::size_t ContentBegin = 0;
    std::size_t ContentEnd = 0;
    std::size_t End = 0;
    bool HasBreak = false;
    bool Blank() const { return ContentBegin == ContentEnd; }
};
LineBounds ReadLineBounds(std::string_view text, std::size_t begin);

// A heading that stands on a line of its own: "1화", "제3장", "3.", "프롤로그", "* * *".
bool LooksLikeTitle(std::string_view content);

// A title or a line of symbols that the text sets apart with blank lines; not a line of
// sentence marks and quotes alone ("……", "“……”"), which is a paragraph of its own.
bool StandsApart(std::string_view content);

} // namespace tessaline::detail
