#pragma once
// The text that the pipeline's passes rewrite one after another. Internal to reflow/.

#include <string>
#include <string_view>

#include "reflow/TwoPieces.h"

namespace tessaline::detail {

// Passes that do not lengthen the text rewrite it in place (the walks of PieceWalks.h, and
// replace-alls with no longer replacement), so a conversion with the usual rules touches one
// buffer only; a lengthening replace-all writes into a second one, which later ones reuse. A
// replace-all whose pattern is absent copies nothing.
class WorkingText {
public:
    explicit WorkingText(std::string_view source);
    // Takes over the memory of `source`.
    explicit WorkingText(std::string&& source);

    // One replace-all; false when the pattern does not occur.
    bool ReplaceOnce(std::string_view pattern, std::string_view replacement);

    // Rewrites the text in place with `walk(char* piece, size) -> new size` (see PieceWalks.h),
    // in two pieces on two cores where the text is large; `busy` are the bytes the walk reacts to.
    template <typename PieceWalk>
    void RewriteWith(std::string_view busy, PieceWalk walk) {
        text_.resize(WalkInTwoPieces(text_.data(), text_.size(), busy, walk));
    }

    std::string& Bytes() { return text_; }
    std::string Take();

private:
    std::string text_;
    std::string spare_;
};

} // namespace tessaline::detail
