#pragma once
// The text that the pipeline's passes rewrite one after another. Internal to reflow/.

#include <string>
#include <string_view>

#include "reflow/TwoPieces.h"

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

    // Rewrites the text in place with `walk(char* piece, size) -> new size` (see PieceWalks.h),
    // in two pieces on two cores where the text is large; `busy` are the bytes the walk reacts to.
    template <typename PieceWalk>
    void RewriteWith(std::string_view busy, PieceWalk walk) {
        text_.resize(WalkInTwoPieces(text_.data(), text_.size(), busy, walk));
    }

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
};

} // namespace tessaline::detail
