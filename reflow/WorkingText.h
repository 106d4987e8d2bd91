#pragma once
// The text that the pipeline's passes rewrite one after another. Internal to reflow/.

#include <span>
#include <string>
#include <string_view>

namespace tessaline::detail {

// Passes that do not lengthen the text rewrite it in place, so a conversion with the usual
// rules touches one buffer only; a lengthening pass writes into a second one, which later
// lengthening passes reuse. A pass whose pattern is absent copies nothing.
class WorkingText {
public:
    explicit WorkingText(std::string_view source);
    // Takes over the memory of `source`.
    explicit WorkingText(std::string&& source);

    // One replace-all; false when the pattern does not occur.
    bool ReplaceOnce(std::string_view pattern, std::string_view replacement);

    // Replace-all until the pattern no longer occurs. The repetitions the pipeline uses
    // (runs shortened to a fixed length, runs removed next to a line break) finish in one
    // pass with the same result.
    void ReplaceRepeatedly(std::string_view pattern, std::string_view replacement);

    // Every run of CR LF that starts on a character boundary: three or more become "{}{}{}" when
    // `markTriples`; otherwise two or more become one CR LF when `mergePairs`. In one walk, what
    // replacing four breaks by three, three by the markers and then two by one repeatedly gives.
    void CollapseBreakRuns(bool markTriples, bool mergePairs);

    // The spacing steps, each on or off, in the order they apply: every middle dot "·" becomes a
    // space; runs of spaces become one; spaces and then tabs at the start of a line go; spaces
    // at the end of a line go.
    struct Spacing {
        bool MiddleDots = false;
        bool MergeSpaces = false;
        bool StripIndents = false;
        bool StripLineEnds = false;
    };
    // The steps that are on, in one walk: each works on whole characters and only ever looks at
    // a stretch of spaces, tabs, middle dots and line breaks, so each stretch is tidied by itself.
    void TidySpacing(const Spacing& steps);

    // A unit byte (no lead byte, each unit different) and how many of it a run keeps.
    struct RunLimit {
        char Unit;
        std::size_t Keep;
    };
    // Every run of a unit that starts on a character boundary and is longer than its keep
    // becomes keep units: ReplaceRepeatedly of keep + 1 units by keep, for each unit in one walk.
    // Shortening a run of one unit never joins or parts runs of another.
    void ShortenRunsOf(std::span<const RunLimit> limits);

    // Every CR LF becomes `joint` and then every "{}" `lineBreak`, in one walk: neither
    // replacement holds a byte of the other pattern. Both at most two bytes long.
    void JoinLines(std::string_view joint, std::string_view lineBreak);

    std::string& Bytes() { return text_; }
    std::string Take();

private:
    struct Rewriting {
        std::size_t KeepUntil; // the text before this stays
        std::string_view Replacement; // written in place of [KeepUntil, ResumeAt), never longer
        std::size_t ResumeAt; // a character boundary
    };
    template <typename Edit>
    bool Rewrite(std::string_view pattern, Edit edit);

    bool ShortenRuns(std::string_view unit, std::size_t keep);
    bool StripRunAfter(std::string_view anchor, char unit);
    bool StripRunBefore(char unit, std::string_view anchor);

    std::string text_;
    std::string spare_;
    std::string stretch_; // TidySpacing's current stretch
};

// Overused marks: a run of full stops keeps three, of tildes, exclamation or question marks one.
inline constexpr WorkingText::RunLimit kOverusedMarks[] = {{'.', 3}, {'~', 1}, {'!', 1}, {'?', 1}};

} // namespace tessaline::detail
