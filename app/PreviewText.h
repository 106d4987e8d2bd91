#pragma once
// What a preview pane shows for a document text, and the status texts of filling it. Free of
// Qt so that the cut and the texts can be checked directly.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline {

// With the fast preview on, a pane receives at most this many bytes of a text, plus a note.
inline constexpr std::size_t kFastPreviewLimit = 102400;

struct Preview {
    std::string_view Shown; // the leading part of the text the pane receives (CP949)
    std::string Note; // UTF-8; empty when the text is shown whole

    bool Cut() const { return !Note.empty(); }
};

// A text longer than the limit is cut when the fast preview is on; exactly the limit is shown whole.
// The cut falls between characters: one whose two bytes straddle the limit is left out.
Preview MakePreview(std::string_view text, bool fastPreview);

// The note after a cut text of `textLength` bytes, counting the whole kilobytes left out.
std::string TruncationNote(std::size_t textLength);

// The CP949 bytes a pane shows for a cut preview: the text's beginning, then the note.
std::string PreviewBytes(const Preview& preview);

// Seconds with exactly two decimals and a full stop: 1234 ms gives "1.23".
std::string FormatSeconds(std::chrono::milliseconds elapsed);

std::string PreviewStartStatus(bool cut);
std::string PreviewDoneStatus(bool cut, std::chrono::milliseconds elapsed);

} // namespace tessaline
