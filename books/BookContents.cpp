/*
 * Turns a flat list of chapter lines into a tree of depths, then writes that tree twice: as the
 * EPUB 3 navigation document, with nested ordered lists and a hidden landmarks list, and as an NCX
 * map of nested navPoints. Both writers read only each entry's Depth and the line it points to.
 * Both expect depths that start at 1 and rise by at most one per entry, which is what ContentsTree
 * produces.
 */
#include "books/BookContents.h"

#include <algorithm>

#include "books/XmlWriter.h"

namespace tessaline::books {
namespace {

// A title that is empty, or holds only spaces and tabs, gives way to the book's title, which is
// returned as given rather than passed through XmlSafe.
std::string EntryTitle(const ContentsEntry& entry, const std::string& bookTitle) {
    const std::string title = XmlSafe(entry.Line->Title);
    return title.find_first_not_of(" \t") == std::string::npos ? bookTitle : title;
}

} // namespace

std::vector<ContentsEntry> ContentsTree(const std::vector<ContentsLine>& lines) {
    std::vector<ContentsEntry> tree;
    std::vector<int> open; // levels of the entries that enclose the next
    // Levels 1, 3, 2, 3 give depths 1, 2, 2, 3: the 3 is popped when the 2 arrives, so the depth
    // is the count of enclosing levels, not the level itself. Each entry keeps a pointer into
    // `lines`, so `lines` must outlive the tree.
    for (const ContentsLine& line : lines) {
        while (!open.empty() && open.back() >= line.Level) open.pop_back();
        open.push_back(line.Level);
        tree.push_back({&line, static_cast<int>(open.size())});
    }
    return tree;
}

std::string NavXhtml(const std::vector<ContentsEntry>& tree, const std::string& bookTitle, const std::string& coverPage,
                     const std::string& firstPage) {
    XmlWriter xml;
    OpenXhtml(xml, "목차", "style.css");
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
    for (const ContentsEntry& entry : tree) {
        // The open item is left open so the nested list goes inside it. For depths 1, 2, 2, 1, the
        // second entry opens an ol inside the first entry's li. The third entry closes only its
        // sibling's li. The fourth entry closes that li, the ol and the first li.
        if (entry.Depth > depth) {
            // The tree nests one level at a time.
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
        xml.Attribute("href", entry.Line->Page);
        xml.Text(EntryTitle(entry, bookTitle));
        xml.Close();
    }
    // Closes the last item, then each nested ol with the li that holds it, leaving only the outer
    // list open.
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
    xml.CloseAll();
    return xml.Finish();
}

std::string Ncx(const std::vector<ContentsEntry>& tree, const std::string& bookTitle, const std::string& author,
                const std::string& identifier) {
    // dtb:depth is the deepest entry's depth, and at least 1 even when the tree is empty.
    int deepest = 1;
    for (const ContentsEntry& e : tree) deepest = std::max(deepest, e.Depth);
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
    xml.Element("text", bookTitle);
    xml.Close();
    xml.Newline();
    if (!author.empty()) {
        xml.Open("docAuthor");
        xml.Element("text", author);
        xml.Close();
        xml.Newline();
    }
    xml.Open("navMap");
    int depth = 0;
    int order = 0;
    for (const ContentsEntry& entry : tree) {
        // A navPoint stays open so it can hold its children. Before each entry, every open point
        // at its depth or deeper is closed, so depths 1, 2, 1 close n2 and then n1 before n3
        // opens.
        for (; depth >= entry.Depth; --depth) xml.Close();
        xml.Newline();
        xml.Open("navPoint");
        // Numbers count from 1 in document order, and each one serves as both the playOrder and
        // the id suffix.
        const std::string number = std::to_string(++order);
        xml.Attribute("id", std::string("n").append(number));
        xml.Attribute("playOrder", number);
        xml.Open("navLabel");
        xml.Element("text", EntryTitle(entry, bookTitle));
        xml.Close();
        xml.Open("content");
        xml.Attribute("src", entry.Line->Page);
        xml.Close();
        depth = entry.Depth;
    }
    for (; depth > 0; --depth) xml.Close();
    xml.Newline();
    xml.CloseAll();
    return xml.Finish();
}

} // namespace tessaline::books
