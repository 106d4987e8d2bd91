/*
 * Names the cover image's file by its media type, recognises a JPEG, PNG or GIF by the signature
 * bytes at its start, and writes the XHTML page that shows the image.
 */
#include "books/BookCover.h"

#include "books/XmlWriter.h"

namespace tessaline::books {

std::string CoverXhtml(const std::string& title, const std::string& image) {
    XmlWriter xml;
    OpenXhtml(xml, title, "style.css");
    xml.Open("body");
    xml.Newline();
    xml.Open("div");
    xml.Attribute("class", "cover");
    xml.Open("img");
    xml.Attribute("src", image);
    xml.Attribute("alt", title);
    xml.Close();
    xml.CloseAll();
    return xml.Finish();
}

std::string CoverImageName(const CoverImage& cover) {
    if (cover.MediaType == "image/png") return "cover.png";
    if (cover.MediaType == "image/gif") return "cover.gif";
    // Any other media type, JPEG included, gets the JPEG name.
    return "cover.jpg";
}

std::optional<std::string> ImageMediaType(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "image/gif";
    return std::nullopt;
}

} // namespace tessaline::books
