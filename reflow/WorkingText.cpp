// Guarded by tests/reflow/PipelineTest.cpp (Engine.*) and InPlaceTest.cpp.
#include "reflow/WorkingText.h"

#include "reflow/Replace.h"

namespace tessaline::detail {

WorkingText::WorkingText(std::string_view source) {
    ReserveFresh(text_, source.size());
    text_.assign(source);
}

WorkingText::WorkingText(std::string&& source) : text_(std::move(source)) {}

bool WorkingText::ReplaceOnce(std::string_view pattern, std::string_view replacement) {
    // A replacement no longer than its pattern can never lengthen the text, so the text is
    // rewritten inside its own buffer and spare_ is not touched.
    if (replacement.size() <= pattern.size()) return ReplaceAllInPlace(text_, pattern, replacement);
    if (!ReplaceAllInto(text_, pattern, replacement, spare_)) return false;
    // The result built in spare_ becomes the text, and the old text's buffer stays in spare_ for
    // the next lengthening replace-all to reuse.
    text_.swap(spare_);
    return true;
}

std::string WorkingText::Take() {
    // spare_ is emptied so that its memory goes when the text is handed out.
    spare_ = std::string();
    return std::move(text_);
}

} // namespace tessaline::detail
