#pragma once
// A book's cover: the image the user gives, or one drawn from the title and author, and the page
// that shows it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::books {

struct CoverImage {
    std::string Bytes;
    std::string MediaType; // "image/jpeg", "image/png" or "image/gif"
};

// The media type of a JPEG, PNG or GIF image, from its first bytes; nothing for anything else.
std::optional<std::string> ImageMediaType(std::string_view bytes);

// The cover image's name in the book, by its type: "cover.jpg", "cover.png" or "cover.gif".
std::string CoverImageName(const CoverImage& cover);

// What a drawn cover says: the title wrapped at spaces into at most four lines, the last cut with
// "…", and the author's line (none without an author).
struct CoverLines {
    std::vector<std::string> Title; // UTF-8
    std::optional<std::string> Author;
};
CoverLines CoverLinesOf(const std::string& title, const std::string& author);

// A cover drawn from `title` and `author` (UTF-8, the author may be empty): a PNG picture, so
// that every reader and every converter to other e-book formats keeps it, its text set in the
// program's own typeface.
CoverImage DrawnCover(const std::string& title, const std::string& author);

// The page that shows the image named `image`, its text alternative `title`.
std::string CoverXhtml(const std::string& title, const std::string& image);

} // namespace tessaline::books
