#pragma once
// A book's cover: the image the user gives, or one drawn from the title and author, and the page
// that shows it.

#include <optional>
#include <string>
#include <string_view>

namespace tessaline::books {

struct CoverImage {
    std::string Bytes;
    std::string MediaType; // "image/jpeg", "image/png" or "image/gif"
};

// The media type of a JPEG, PNG or GIF image, from its first bytes; nothing for anything else.
std::optional<std::string> ImageMediaType(std::string_view bytes);

// The cover image's name in the book, by its type: "cover.jpg", "cover.png" or "cover.gif", and
// "cover.svg" for a drawn one (nothing given).
std::string CoverImageName(const std::optional<CoverImage>& cover);

// A cover drawn from `title` and `author` (UTF-8, the author may be empty): an SVG image of 600 by
// 800, the title wrapped at spaces into at most four lines, the last cut with "…".
std::string DrawnCover(const std::string& title, const std::string& author);

// The page that shows the image named `image`, its text alternative `title`.
std::string CoverXhtml(const std::string& title, const std::string& image);

} // namespace tessaline::books
