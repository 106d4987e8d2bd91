#include "books/EpubBook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "books/BookContents.h"
#include "books/ChapterFinder.h"
#include "books/TextLines.h"
#include "books/TitleShape.h"
#include "books/UtcTime.h"
#include "books/XmlWriter.h"
#include "system/Cp949Bytes.h"
#include "system/Utf8.h"
#include "textfile/DocumentFile.h"

namespace tessaline::books {
namespace {

// Old readers slow down or fail on XHTML files much over 300 KB: a longer text is split, by what
// its page will weigh. Hangul takes two bytes here and three in UTF-8, and every paragraph its
// markup (short paragraphs of Hangul counted by bytes alone made 373 KB pages).
constexpr std::size_t kMostPageBytes = 290 * 1024;
constexpr std::size_t kParagraphMarkup = 10; // "<p>", "</p>" and a line break
// A line with no break in it is cut by its bytes.
constexpr std::size_t kMostFileBytes = kMostPageBytes * 2 / 3;
constexpr std::size_t kFirstWordsCharacters = 24;
// Entries of the table of contents a 목차 page before the text shows in a few screens.
constexpr std::size_t kContentsInFront = 60;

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


// How much of `text` the next piece takes: whole lines while its page stays within kMostPageBytes;
// a first line longer than that up to its last space within kMostFileBytes, else to its last
// character's end there.
std::size_t PieceSize(std::string_view text) {
    std::size_t weight = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char* lf = static_cast<const char*>(std::memchr(text.data() + at, '\n', text.size() - at));
        const std::size_t next = lf ? static_cast<std::size_t>(lf - text.data()) + 1 : text.size();
        weight += (next - at) * 3 / 2 + kParagraphMarkup;
        if (weight > kMostPageBytes) {
            if (at > 0) return at;
            break;
        }
        at = next;
    }
    if (weight <= kMostPageBytes) return text.size();
    // No trail byte of a double-byte character is a space.
    if (const std::size_t cut = text.rfind(' ', kMostFileBytes - 1); cut != std::string_view::npos) return cut + 1;
    std::size_t end = 0;
    for (std::size_t next = 0; next <= kMostFileBytes;) {
        end = next;
        next += cp949::IsLeadByte(static_cast<unsigned char>(text[next])) ? 2 : 1;
    }
    return end;
}

// A text cut into pieces, so that no page of the book is larger than readers take, whatever the
// text: even one without a line break.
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

std::string PageXhtml(const Page& page, const std::string& bookTitle) {
    const Chapter& chapter = *page.Of;
    const std::string title = chapter.Title.empty() ? bookTitle : chapter.Title;
    XmlWriter xml;
    OpenXhtml(xml, title, "../style.css");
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
    xml.CloseAll();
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
    xml.CloseAll();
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
    xml.Text(IsoUtcText(info.Time));
    xml.Close();
    xml.Newline();
    if (info.Collection) {
        auto meta = [&](const char* property, const std::string& text, bool refines) {
            xml.Open("meta");
            if (refines) xml.Attribute("refines", "#collection");
            else
                xml.Attribute("id", "collection");
            xml.Attribute("property", property);
            xml.Text(text);
            xml.Close();
            xml.Newline();
        };
        meta("belongs-to-collection", info.Collection->Title, false);
        meta("collection-type", "series", true);
        meta("group-position", std::to_string(info.Collection->Position), true);
    }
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
    xml.CloseAll();
    return xml.Finish();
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
    std::vector<ContentsLine> listed;
    for (const Page& page : pages)
        if (page.Opens && page.Of->Listed) listed.push_back({page.Of->Title, page.Of->Level, page.Name});
    // A reader needs at least one entry: the book's start under its title.
    if (listed.empty()) listed.push_back({"", 1, pages.front().Name});
    const std::vector<ContentsEntry> toc = ContentsTree(listed);

    const CoverImage cover = info.Cover ? *info.Cover : DrawnCover(info.Title, info.Author);
    const std::string image = CoverImageName(cover);
    std::vector<Item> items = {
        {"nav", "nav.xhtml", "application/xhtml+xml", "nav"},
        {"ncx", "toc.ncx", "application/x-dtbncx+xml", ""},
        {"css", "style.css", "text/css", ""},
        {"cover-image", image, cover.MediaType, "cover-image"},
        {"cover", "cover.xhtml", "application/xhtml+xml", ""},
    };
    // The 목차 page follows the cover, but a long serial's would stand dozens of pages deep before
    // its first chapter: there it closes the book (readers list the whole table all the same).
    const bool contentsLast = toc.size() > kContentsInFront;
    std::vector<std::string> spine = {"cover"};
    if (!contentsLast) spine.push_back("nav");
    for (const Page& page : pages) {
        items.push_back({page.Id, page.Name, "application/xhtml+xml", ""});
        spine.push_back(page.Id);
    }
    if (contentsLast) spine.push_back("nav");

    const std::string root = kRoot;
    archive.Add("mimetype", [] { return std::string("application/epub+zip"); }, Packing::Stored);
    archive.Add("META-INF/container.xml", ContainerXml, Packing::Deflated);
    archive.Add(root + "content.opf", [&] { return PackageOpf(items, spine, info, identifier); }, Packing::Deflated);
    archive.Add(root + "nav.xhtml", [&] { return NavXhtml(toc, info.Title, "cover.xhtml", pages.front().Name); },
                Packing::Deflated);
    archive.Add(root + "toc.ncx", [&] { return Ncx(toc, info.Title, info.Author, identifier); }, Packing::Deflated);
    archive.Add(root + "style.css", [] { return std::string(kStyle); }, Packing::Deflated);
    archive.Add(root + image, [&] { return cover.Bytes; }, Packing::Stored);
    archive.Add(root + "cover.xhtml", [&] { return CoverXhtml(info.Title, image); }, Packing::Deflated);
    for (const Page& page : pages) {
        EntryWritten pageWritten;
        if (written) pageWritten = [&page, &written] { written(page.Body); };
        archive.Add(root + page.Name, [&page, &info] { return PageXhtml(page, info.Title); }, Packing::Deflated,
                    std::move(pageWritten));
    }
    return archive.Finish(info.Time);
}

} // namespace tessaline::books
