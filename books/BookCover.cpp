#include "books/BookCover.h"

#include <algorithm>
#include <vector>

#include "books/XmlWriter.h"
#include "system/Utf8.h"

namespace tessaline::books {
namespace {

// The title cut into lines of about `width` characters, at spaces where there are any.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width, std::size_t mostLines) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8::Decode(text, at).Length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < characters.size()) {
        std::size_t end = std::min(characters.size(), at + width);
        if (end < characters.size()) {
            for (std::size_t space = end; space > at + width / 2; --space)
                if (characters[space] == " ") {
                    end = space;
                    break;
                }
        }
        std::string line;
        for (std::size_t i = at; i < end; ++i) line += characters[i];
        if (lines.size() + 1 == mostLines && end < characters.size()) {
            line += "\xE2\x80\xA6";
            end = characters.size();
        }
        lines.push_back(line);
        at = end;
        while (at < characters.size() && characters[at] == " ") ++at;
    }
    return lines;
}

} // namespace

std::string DrawnCover(const std::string& title, const std::string& author) {
    XmlWriter xml;
    xml.Open("svg");
    xml.Attribute("xmlns", "http://www.w3.org/2000/svg");
    xml.Attribute("version", "1.1");
    xml.Attribute("viewBox", "0 0 600 800");
    xml.Attribute("width", "600");
    xml.Attribute("height", "800");
    xml.Newline();
    auto rect = [&](const char* x, const char* y, const char* w, const char* h, const char* fill) {
        xml.Open("rect");
        xml.Attribute("x", x);
        xml.Attribute("y", y);
        xml.Attribute("width", w);
        xml.Attribute("height", h);
        xml.Attribute("fill", fill);
        xml.Close();
        xml.Newline();
    };
    rect("0", "0", "600", "800", "#f4efe4");
    rect("40", "40", "520", "720", "#2f3e46");
    rect("60", "190", "480", "2", "#d9c7a0");
    rect("60", "560", "480", "2", "#d9c7a0");
    const std::vector<std::string> lines = Wrapped(XmlSafe(title), 9, 4);
    const int size = 50, step = 66;
    int y = 375 - static_cast<int>(lines.size() - 1) * step / 2 + size / 3;
    auto text = [&](const std::string& content, int at, int fontSize, const char* fill) {
        xml.Open("text");
        xml.Attribute("x", "300");
        xml.Attribute("y", std::to_string(at));
        xml.Attribute("font-size", std::to_string(fontSize));
        xml.Attribute("font-family", "sans-serif");
        xml.Attribute("font-weight", "bold");
        xml.Attribute("text-anchor", "middle");
        xml.Attribute("fill", fill);
        xml.Text(content);
        xml.Close();
        xml.Newline();
    };
    for (const std::string& line : lines) {
        text(line, y, size, "#f4efe4");
        y += step;
    }
    if (!author.empty())
        for (const std::string& line : Wrapped(XmlSafe(author), 16, 1)) text(line, 640, 30, "#d9c7a0");
    xml.Close();
    return xml.Finish();
}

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

std::string CoverImageName(const std::optional<CoverImage>& cover) {
    if (!cover) return "cover.svg";
    if (cover->MediaType == "image/png") return "cover.png";
    if (cover->MediaType == "image/gif") return "cover.gif";
    return "cover.jpg";
}

std::optional<std::string> ImageMediaType(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "image/gif";
    return std::nullopt;
}

} // namespace tessaline::books
