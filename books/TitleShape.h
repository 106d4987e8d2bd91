#pragma once
// Whether one line, taken alone, has the shape of a chapter title ("1화", "[제3화] 부제",
// "CHAPTER 2. 부제", "제1부", "프롤로그"), and what it says: its kind, its number and how it is
// dressed. Prose that only opens like a title ("3화까지 읽었다.") has no shape.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaline::books {

// The rungs of a book's outline, from the outermost. A book uses some of them; the finder
// turns the rungs it finds into levels 1, 2, ...
enum class TitleRank : std::uint8_t { Volume, Part, Chapter, Episode, Named };

struct TitleShape {
    TitleRank Rank = TitleRank::Episode;
    // What titles of one series share whatever their numbers: the unit ("화", "EP", "#", ...).
    std::u32string Series;
    // How the title is dressed around its number: brackets, decoration, "제", padding. Titles of
    // one book usually share it.
    std::u32string Dress;
    std::int64_t Number = -1; // -1: a named title without a number
    bool Subtitled = false;
};

// The most characters a title has, spaces at its edges not counted.
inline constexpr std::size_t kLongestTitle = 60;

// The shape of `line` (one line of text, without its break), or nothing.
std::optional<TitleShape> ReadTitleShape(std::u32string_view line);

// How a line ends: as a statement (a Hangul syllable and a full stop, closing quotes aside), as
// another sentence (a full stop, a question or exclamation mark, a closing quote, an ellipsis),
// or as no sentence. A title's subtitle is never a statement; a part's subtitle is no sentence.
enum class SentenceEnd { None, Statement, Other };
SentenceEnd SentenceEndOf(std::u32string_view line);

// A line of symbols only ("* * *", "◆◇◆", "-----"): a break between scenes.
bool IsSceneBreak(std::u32string_view line);

} // namespace tessaline::books
