#include "books/EpubBook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "books/ChapterFinder.h"
#include "books/TextLines.h"
#include "books/TitleShape.h"
#include "books/XmlWriter.h"
#include "system/Cp949Bytes.h"
#include "system/Utf8.h"
#include "textfile/DocumentFile.h"

namespace tessaline::books {
namespace {

// Old readers slow down or fail on XHTML files much over 300 KB: a longer text is split. Hangul
// takes two bytes here and three in UTF-8.
constexpr std::size_t kMostFileBytes = 200 * 1024;
constexpr std::size_t kFirstWordsCharacters = 24;

constexpr const char* kXhtml = "http://www.w3.org/1999/xhtml";
constexpr const char* kOps = "http://www.idpf.org/2007/ops";
constexpr const char* kTextFolder = "text/";
constexpr const char* kRoot = "OEBPS/";

const char kStyle[] =
    "@charset \"UTF-8\";\n"
    "body { margin: 0 4%; line-height: 1.8; word-break: keep-all; overflow-wrap: break-word;\n"
    "       -epub-line-break: strict; line-break: strict; }\n"
    "p { margin: 0 0 0.4em 0; text-indent: 1em; text-align: justify; }\n"
    "h1, h2, h3, h4, h5, h6 { margin: 2.5em 0 1.5em 0; line-height: 1.4; text-align: center;\n"
    "       text-indent: 0; font-weight: bold; }\n"
    "h1 { font-size: 1.4em; }\n"
    "h2 { font-size: 1.25em; }\n"
    "h3, h4, h5, h6 { font-size: 1.1em; }\n"
    "hr.scene { width: 20%; margin: 1.8em auto; border: 0; border-top: 1px solid #999; }\n"
    "nav ol { list-style: none; padding-left: 1.2em; }\n"
    "nav li { margin: 0.3em 0; }\n"
    "div.cover { margin: 0; padding: 0; text-align: center; height: 100%; }\n"
    "div.cover img { max-width: 100%; max-height: 100%; }\n"
    "aside.note { margin: 2.5em 0 0 0; padding: 0.8em 0 0 0; border-top: 1px solid #bbb; font-size: 0.85em;\n"
    "       color: #555; }\n"
    "aside.note p { text-indent: 0; }\n";

std::string_view TrimmedLine(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // The ideographic space (CP949 A1 A1) indents many serials.
    while (line.size() >= 2 && line[0] == '\xA1' && line[1] == '\xA1') line.remove_prefix(2);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

std::string Utf8Of(std::string_view text, const PrivateCharacters* characters) {
    static const PrivateCharacters none;
    return DocumentTextToUtf8(text, characters ? *characters : none);
}


// How much of `text` the next piece takes, at most kMostFileBytes: up to its last line break there,
// else (a line longer than that) up to its last space, else to its last character's end.
std::size_t PieceSize(std::string_view text) {
    if (text.size() <= kMostFileBytes) return text.size();
    if (const std::size_t cut = text.rfind('\n', kMostFileBytes - 1); cut != std::string_view::npos) return cut + 1;
    // No trail byte of a double-byte character is a space.
    if (const std::size_t cut = text.rfind(' ', kMostFileBytes - 1); cut != std::string_view::npos) return cut + 1;
    std::size_t end = 0;
    for (std::size_t next = 0; next <= kMostFileBytes;) {
        end = next;
        next += cp949::IsLeadByte(static_cast<unsigned char>(text[next])) ? 2 : 1;
    }
    return end;
}

// A text cut into pieces of at most kMostFileBytes, so that no page of the book is larger than
// readers take, whatever the text: even one without a line break.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    do {
        const std::size_t size = PieceSize(text);
        pieces.push_back(text.substr(0, size));
        text.remove_prefix(size);
    } while (!text.empty());
    return pieces;
}

// One XHTML file of the book: a chapter, or the continuation of a long one.
struct Page {
    std::string Name; // below OEBPS/
    std::string Id;
    const Chapter* Of;
    std::string_view Body;
    bool Opens; // holds the chapter's title
    bool Closes = true; // holds the chapter's end, and its note
};

std::string Timestamp(std::int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// A name for the book that is the same for the same title, author and text. The whole text
// passes through here before the first page is made, so it is read eight bytes at a step.
std::string Identifier(const std::vector<Chapter>& chapters, const BookInfo& info) {
    std::uint64_t a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
    auto step = [&](std::uint64_t word) {
        a = (a ^ word) * 0x9e3779b97f4a7c15ULL;
        a ^= a >> 29;
        b = (b + word) * 0xbf58476d1ce4e5b9ULL;
        b ^= b >> 31;
    };
    auto mix = [&](std::string_view bytes) {
        std::size_t at = 0;
        for (; at + 8 <= bytes.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at, 8); // little-endian on every build
            step(word);
        }
        std::uint64_t tail = 0;
        if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
        step(tail);
        step(bytes.size()); // where one part ends and the next begins
    };
    mix(info.Title);
    mix(info.Author);
    for (const Chapter& c : chapters) {
        mix(c.Title);
        mix(c.Body);
        if (!c.Note.empty()) mix(c.Note);
    }
    char text[64];
    std::snprintf(text, sizeof text, "urn:uuid:%08x-%04x-5%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>(a >> 16 & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | (b >> 48 & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return text;
}

void OpenHtml(XmlWriter& xml, std::string_view title, std::string_view css) {
    xml.Raw("<!DOCTYPE html>");
    xml.Open("html");
    xml.Attribute("xmlns", kXhtml);
    xml.Attribute("xmlns:epub", kOps);
    xml.Attribute("xml:lang", "ko");
    xml.Attribute("lang", "ko");
    xml.Newline();
    xml.Open("head");
    xml.Newline();
    xml.Element("title", title);
    xml.Newline();
    xml.Open("link");
    xml.Attribute("rel", "stylesheet");
    xml.Attribute("type", "text/css");
    xml.Attribute("href", css);
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
}

std::string PageXhtml(const Page& page, const std::string& bookTitle) {
    const Chapter& chapter = *page.Of;
    const std::string title = chapter.Title.empty() ? bookTitle : chapter.Title;
    XmlWriter xml;
    OpenHtml(xml, title, "../style.css");
    xml.Open("body");
    xml.Newline();
    xml.Open("section");
    if (chapter.Listed && page.Opens) xml.Attribute("epub:type", "chapter");
    xml.Newline();
    if (page.Opens && !chapter.Title.empty()) {
        const int level = std::clamp(chapter.Level, 1, 6);
        const char heading[] = {'h', static_cast<char>('0' + level), '\0'};
        xml.Element(heading, chapter.Title);
        xml.Newline();
    }
    std::u32string characters;
    auto paragraphs = [&](std::string_view body) {
        for (std::size_t at = 0; at < body.size();) {
            const TextLine line = LineAt(body, at);
            at = line.End;
            const std::string_view text = TrimmedLine(line.Text);
            if (text.empty()) continue;
            if (text.size() <= 48 && IsSceneBreak(LineCharacters(text, characters))) {
                xml.Open("hr");
                xml.Attribute("class", "scene");
                xml.Close();
            } else {
                xml.Element("p", Utf8Of(text, chapter.Characters));
            }
            xml.Newline();
        }
    };
    paragraphs(page.Body);
    if (page.Closes && !chapter.Note.empty()) {
        xml.Open("aside");
        xml.Attribute("class", "note");
        xml.Newline();
        paragraphs(chapter.Note);
        xml.Close();
        xml.Newline();
    }
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    return xml.Finish();
}

// The table of contents as a tree: each listed chapter's depth, a title nested under the last
// one of a lower level.
struct TocEntry {
    const Page* At;
    int Depth;
};

std::vector<TocEntry> TocOf(const std::vector<Page>& pages) {
    std::vector<TocEntry> toc;
    std::vector<int> open; // levels of the entries that enclose the next
    for (const Page& page : pages) {
        if (!page.Opens || !page.Of->Listed) continue;
        while (!open.empty() && open.back() >= page.Of->Level) open.pop_back();
        open.push_back(page.Of->Level);
        toc.push_back({&page, static_cast<int>(open.size())});
    }
    return toc;
}

std::string EntryTitle(const TocEntry& entry, const BookInfo& info) {
    const std::string title = XmlSafe(entry.At->Of->Title);
    return title.find_first_not_of(" \t") == std::string::npos ? info.Title : title;
}

std::string NavXhtml(const std::vector<TocEntry>& toc, const BookInfo& info, const std::string& coverPage,
                     const std::string& firstPage) {
    XmlWriter xml;
    OpenHtml(xml, "목차", "style.css");
    xml.Open("body");
    xml.Newline();
    xml.Open("nav");
    xml.Attribute("epub:type", "toc");
    xml.Attribute("id", "toc");
    xml.Newline();
    xml.Element("h1", "목차");
    xml.Newline();
    xml.Open("ol");
    int depth = 1;
    bool itemOpen = false;
    for (const TocEntry& entry : toc) {
        if (entry.Depth > depth) {
            // TocOf nests one level at a time.
            xml.Open("ol");
            depth = entry.Depth;
        } else {
            if (itemOpen) xml.Close();
            for (; depth > entry.Depth; --depth) {
                xml.Close(); // ol
                xml.Close(); // li
            }
        }
        xml.Newline();
        xml.Open("li");
        itemOpen = true;
        xml.Open("a");
        xml.Attribute("href", entry.At->Name);
        xml.Text(EntryTitle(entry, info));
        xml.Close();
    }
    if (itemOpen) xml.Close();
    for (; depth > 1; --depth) {
        xml.Close();
        xml.Close();
    }
    xml.Close(); // ol
    xml.Newline();
    xml.Close(); // nav
    xml.Newline();
    xml.Open("nav");
    xml.Attribute("epub:type", "landmarks");
    xml.Attribute("hidden", "hidden");
    xml.Newline();
    xml.Element("h2", "길잡이");
    xml.Newline();
    xml.Open("ol");
    auto landmark = [&](const char* type, const std::string& href, const char* text) {
        xml.Newline();
        xml.Open("li");
        xml.Open("a");
        xml.Attribute("epub:type", type);
        xml.Attribute("href", href);
        xml.Text(text);
        xml.Close();
        xml.Close();
    };
    landmark("cover", coverPage, "표지");
    landmark("toc", "nav.xhtml#toc", "목차");
    landmark("bodymatter", firstPage, "본문");
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    return xml.Finish();
}

std::string Ncx(const std::vector<TocEntry>& toc, const BookInfo& info, const std::string& identifier) {
    int deepest = 1;
    for (const TocEntry& e : toc) deepest = std::max(deepest, e.Depth);
    XmlWriter xml;
    xml.Open("ncx");
    xml.Attribute("xmlns", "http://www.daisy.org/z3986/2005/ncx/");
    xml.Attribute("version", "2005-1");
    xml.Attribute("xml:lang", "ko");
    xml.Newline();
    xml.Open("head");
    auto meta = [&](const char* name, const std::string& content) {
        xml.Newline();
        xml.Open("meta");
        xml.Attribute("name", name);
        xml.Attribute("content", content);
        xml.Close();
    };
    meta("dtb:uid", identifier);
    meta("dtb:depth", std::to_string(deepest));
    meta("dtb:totalPageCount", "0");
    meta("dtb:maxPageNumber", "0");
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Open("docTitle");
    xml.Element("text", info.Title);
    xml.Close();
    xml.Newline();
    if (!info.Author.empty()) {
        xml.Open("docAuthor");
        xml.Element("text", info.Author);
        xml.Close();
        xml.Newline();
    }
    xml.Open("navMap");
    int depth = 0;
    int order = 0;
    for (const TocEntry& entry : toc) {
        for (; depth >= entry.Depth; --depth) xml.Close();
        xml.Newline();
        xml.Open("navPoint");
        const std::string number = std::to_string(++order);
        xml.Attribute("id", std::string("n").append(number));
        xml.Attribute("playOrder", number);
        xml.Open("navLabel");
        xml.Element("text", EntryTitle(entry, info));
        xml.Close();
        xml.Open("content");
        xml.Attribute("src", entry.At->Name);
        xml.Close();
        depth = entry.Depth;
    }
    for (; depth > 0; --depth) xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    return xml.Finish();
}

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

std::string CoverSvg(const BookInfo& info) {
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
    const std::vector<std::string> lines = Wrapped(XmlSafe(info.Title), 9, 4);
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
    if (!info.Author.empty())
        for (const std::string& line : Wrapped(XmlSafe(info.Author), 16, 1)) text(line, 640, 30, "#d9c7a0");
    xml.Close();
    return xml.Finish();
}

std::string CoverXhtml(const BookInfo& info, const std::string& image) {
    XmlWriter xml;
    OpenHtml(xml, info.Title, "style.css");
    xml.Open("body");
    xml.Newline();
    xml.Open("div");
    xml.Attribute("class", "cover");
    xml.Open("img");
    xml.Attribute("src", image);
    xml.Attribute("alt", info.Title);
    xml.Close();
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    return xml.Finish();
}

std::string ContainerXml() {
    XmlWriter xml;
    xml.Open("container");
    xml.Attribute("version", "1.0");
    xml.Attribute("xmlns", "urn:oasis:names:tc:opendocument:xmlns:container");
    xml.Newline();
    xml.Open("rootfiles");
    xml.Newline();
    xml.Open("rootfile");
    xml.Attribute("full-path", std::string(kRoot) + "content.opf");
    xml.Attribute("media-type", "application/oebps-package+xml");
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    return xml.Finish();
}

struct Item {
    std::string Id, Href, MediaType, Properties;
};

std::string PackageOpf(const std::vector<Item>& items, const std::vector<std::string>& spine, const BookInfo& info,
                       const std::string& identifier) {
    XmlWriter xml;
    xml.Open("package");
    xml.Attribute("xmlns", "http://www.idpf.org/2007/opf");
    xml.Attribute("version", "3.0");
    xml.Attribute("unique-identifier", "book-id");
    xml.Attribute("xml:lang", "ko");
    xml.Newline();
    xml.Open("metadata");
    xml.Attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    xml.Newline();
    xml.Open("dc:identifier");
    xml.Attribute("id", "book-id");
    xml.Text(identifier);
    xml.Close();
    xml.Newline();
    xml.Element("dc:title", info.Title);
    xml.Newline();
    if (!info.Author.empty()) {
        xml.Element("dc:creator", info.Author);
        xml.Newline();
    }
    xml.Element("dc:language", "ko");
    xml.Newline();
    xml.Open("meta");
    xml.Attribute("property", "dcterms:modified");
    xml.Text(Timestamp(info.Time));
    xml.Close();
    xml.Newline();
    // For readers that know only EPUB 2's way of naming the cover.
    xml.Open("meta");
    xml.Attribute("name", "cover");
    xml.Attribute("content", "cover-image");
    xml.Close();
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Open("manifest");
    for (const Item& item : items) {
        xml.Newline();
        xml.Open("item");
        xml.Attribute("id", item.Id);
        xml.Attribute("href", item.Href);
        xml.Attribute("media-type", item.MediaType);
        if (!item.Properties.empty()) xml.Attribute("properties", item.Properties);
        xml.Close();
    }
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Open("spine");
    xml.Attribute("toc", "ncx");
    for (const std::string& id : spine) {
        xml.Newline();
        xml.Open("itemref");
        xml.Attribute("idref", id);
        xml.Close();
    }
    xml.Newline();
    xml.Close();
    xml.Newline();
    xml.Close();
    return xml.Finish();
}

std::string ImageName(const std::string& mediaType) {
    if (mediaType == "image/png") return "cover.png";
    if (mediaType == "image/gif") return "cover.gif";
    return "cover.jpg";
}

} // namespace

std::string FirstWords(std::string_view text, const PrivateCharacters& characters) {
    for (std::size_t at = 0; at < text.size();) {
        const TextLine line = LineAt(text, at);
        at = line.End;
        const std::string_view trimmed = TrimmedLine(line.Text);
        if (trimmed.empty()) continue;
        // Enough bytes for one character more than are kept (none takes more than two), and no
        // more: a line may be a whole text without breaks.
        std::string words = Utf8Of(trimmed.substr(0, 2 * (kFirstWordsCharacters + 1)), &characters);
        std::size_t cut = 0;
        for (std::size_t count = 0; cut < words.size() && count < kFirstWordsCharacters; ++count)
            cut += utf8::Decode(words, cut).Length;
        if (cut < words.size()) {
            words.resize(cut);
            if (const auto space = words.rfind(' '); space != std::string::npos && space > words.size() / 2)
                words.resize(space);
            words += "\xE2\x80\xA6"; // …
        }
        return words;
    }
    return {};
}

std::optional<std::string> ImageMediaType(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "image/gif";
    return std::nullopt;
}

void AddChapters(std::vector<Chapter>& chapters, std::string_view text, const PrivateCharacters& characters,
                 const std::optional<std::string>& untitledTitle) {
    const std::vector<Heading> headings = FindChapters(text);
    if (headings.empty()) {
        if (untitledTitle) {
            chapters.push_back({*untitledTitle, 1, true, text, &characters, {}});
            return;
        }
        for (std::string_view piece : Pieces(text))
            chapters.push_back({FirstWords(piece, characters), 1, true, piece, &characters, {}});
        return;
    }
    if (TrimmedLine(text.substr(0, headings.front().Begin)).find_first_not_of("\r\n") != std::string_view::npos)
        chapters.push_back({"", 1, false, text.substr(0, headings.front().Begin), &characters, {}});
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const Heading& h = headings[i];
        const std::size_t bodyBegin = LineAt(text, h.End).End;
        const std::size_t bodyEnd = i + 1 < headings.size() ? headings[i + 1].Begin : text.size();
        chapters.push_back({Utf8Of(text.substr(h.Begin, h.End - h.Begin), &characters), h.Level, true,
                            text.substr(std::min(bodyBegin, bodyEnd), bodyEnd - std::min(bodyBegin, bodyEnd)),
                            &characters, {}});
    }
}

std::string WriteEpub(const std::vector<Chapter>& chapters, const BookInfo& given, ZipArchive& archive,
                      const PageWritten& written) {
    BookInfo info = given;
    info.Title = XmlSafe(info.Title);
    info.Author = XmlSafe(info.Author);
    if (info.Title.find_first_not_of(' ') == std::string::npos) info.Title = "Untitled";
    const std::string identifier = Identifier(chapters, info);

    std::vector<Page> pages;
    for (const Chapter& chapter : chapters) {
        bool opens = true;
        for (std::string_view piece : Pieces(chapter.Body)) {
            char id[16];
            std::snprintf(id, sizeof id, "t%05zu", pages.size() + 1);
            if (!opens) pages.back().Closes = false;
            pages.push_back({std::string(kTextFolder) + id + ".xhtml", id, &chapter, piece, opens, true});
            opens = false;
        }
    }
    static const Chapter kEmpty{};
    if (pages.empty()) pages.push_back({std::string(kTextFolder) + "t00001.xhtml", "t00001", &kEmpty, {}, true, true});
    std::vector<TocEntry> toc = TocOf(pages);
    // A reader needs at least one entry: the book's start under its title.
    static const Chapter kWhole{"", 1, true, {}, nullptr, {}};
    Page whole;
    if (toc.empty()) {
        whole = pages.front();
        whole.Of = &kWhole;
        toc.push_back({&whole, 1});
    }

    const std::string image = info.Cover ? ImageName(info.Cover->MediaType) : "cover.svg";
    const std::string imageType = info.Cover ? info.Cover->MediaType : "image/svg+xml";
    std::vector<Item> items = {
        {"nav", "nav.xhtml", "application/xhtml+xml", "nav"},
        {"ncx", "toc.ncx", "application/x-dtbncx+xml", ""},
        {"css", "style.css", "text/css", ""},
        {"cover-image", image, imageType, "cover-image"},
        {"cover", "cover.xhtml", "application/xhtml+xml", ""},
    };
    std::vector<std::string> spine = {"cover", "nav"};
    for (const Page& page : pages) {
        items.push_back({page.Id, page.Name, "application/xhtml+xml", ""});
        spine.push_back(page.Id);
    }

    const std::string root = kRoot;
    archive.Add("mimetype", [] { return std::string("application/epub+zip"); }, Packing::Stored);
    archive.Add("META-INF/container.xml", ContainerXml, Packing::Deflated);
    archive.Add(root + "content.opf", [&] { return PackageOpf(items, spine, info, identifier); }, Packing::Deflated);
    archive.Add(root + "nav.xhtml", [&] { return NavXhtml(toc, info, "cover.xhtml", pages.front().Name); },
                Packing::Deflated);
    archive.Add(root + "toc.ncx", [&] { return Ncx(toc, info, identifier); }, Packing::Deflated);
    archive.Add(root + "style.css", [] { return std::string(kStyle); }, Packing::Deflated);
    if (info.Cover)
        archive.Add(root + image, [&] { return info.Cover->Bytes; }, Packing::Stored);
    else
        archive.Add(root + image, [&] { return CoverSvg(info); }, Packing::Deflated);
    archive.Add(root + "cover.xhtml", [&] { return CoverXhtml(info, image); }, Packing::Deflated);
    for (const Page& page : pages) {
        EntryWritten pageWritten;
        if (written) pageWritten = [&page, &written] { written(page.Body); };
        archive.Add(root + page.Name, [&page, &info] { return PageXhtml(page, info.Title); }, Packing::Deflated,
                    std::move(pageWritten));
    }
    return archive.Finish(info.Time);
}

} // namespace tessaline::books
