#pragma once
// Walks that each do several of the pipeline's replace-alls at once, rewriting a piece of the
// working text in place. A piece starts on a character boundary; every walk returns the
// piece's new length (never longer). Internal to reflow/.

#include <cstddef>
#include <span>
#include <string_view>

namespace tessaline::detail {

// Every run of CR LF that starts on a character boundary: three or more become "{}{}{}" when
// `markTriples`; otherwise two or more become one CR LF when `mergePairs`. What replacing four
// breaks by three, three by the markers and then two by one repeatedly gives.
std::size_t CollapseBreakRuns(char* text, std::size_t size, bool markTriples, bool mergePairs);

// The spacing steps, each on or off, in the order they apply: every middle dot becomes a space;
// runs of spaces become one; spaces and then tabs at the start of a line go; spaces at the end of
// a line go. Each works on whole characters and only ever looks at a stretch of spaces, tabs,
// middle dots and line breaks, so each stretch is tidied by itself.
struct Spacing {
    bool MiddleDots = false;
    bool MergeSpaces = false;
    bool StripIndents = false;
    bool StripLineEnds = false;
};
std::size_t TidySpacing(char* text, std::size_t size, const Spacing& steps);
// The bytes the two walks above react to (a middle dot by either of its bytes).
inline constexpr std::string_view kSpacingBytes = " \t\r\n\xA1\xA4";

// A unit byte (no lead byte, each unit different) and how many of it a run keeps.
struct RunLimit {
    char Unit;
    std::size_t Keep;
};
// Overused marks: a run of full stops keeps three, of tildes, exclamation or question marks one.
inline constexpr RunLimit kOverusedMarks[] = {{'.', 3}, {'~', 1}, {'!', 1}, {'?', 1}};

// Every run of a unit that starts on a character boundary and is longer than its keep becomes
// keep units: replace-alls of keep + 1 units by keep until none is left, for each unit. Shortening a run of
// one unit never joins or parts runs of another.
std::size_t ShortenRunsOf(char* text, std::size_t size, std::span<const RunLimit> limits);
// The bytes ShortenRunsOf reacts to with the overused marks.
inline constexpr std::string_view kOverusedMarkBytes = ".~!?";

// Shortens the runs of `limits` (none, or overused marks) as ShortenRunsOf, then turns every
// CR LF into `joint` and then every "{}" into `lineBreak`: none of these replacements holds a
// byte of another's pattern, and `joint` and `lineBreak` are at most two bytes long.
std::size_t JoinLines(char* text, std::size_t size, std::span<const RunLimit> limits, std::string_view joint,
                      std::string_view lineBreak);
// The bytes JoinLines reacts to, with or without the overused marks.
inline constexpr std::string_view kJoinBytes = "\r\n{}.~!?";

} // namespace tessaline::detail
