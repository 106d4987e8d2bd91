#pragma once
// Reads a book back as a reading app would, for checking what the writer made.

#include <zip.h>

#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaline::test {

struct ZipEntry {
    std::string Name;
    bool Stored = false;
    std::string Bytes;
};

inline std::vector<ZipEntry> ReadZip(const std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        if (source) zip_source_free(source);
        throw std::runtime_error(std::string("not a ZIP archive: ") + zip_error_strerror(&error));
    }
    std::vector<ZipEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        ZipEntry entry{st.name, st.comp_method == ZIP_CM_STORE, std::string(st.size, '\0')};
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file || zip_fread(file, entry.Bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
            throw std::runtime_error("unreadable entry " + entry.Name);
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    zip_close(zip);
    return entries;
}

// Every match of `pattern`'s groups in `text`: one vector of group texts per match.
inline std::vector<std::vector<std::string>> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::vector<std::string>> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        std::vector<std::string> groups;
        for (std::size_t g = 1; g < it->size(); ++g) groups.push_back((*it)[g].str());
        found.push_back(std::move(groups));
    }
    return found;
}

// A book's parts as files: name -> bytes, and the order of the archive.
struct ReadBook {
    std::vector<ZipEntry> Entries;
    std::map<std::string, std::string> Files;
    std::vector<std::string> SpineFiles; // below OEBPS/, in reading order
    // The table of contents: (depth, title, target) from the navigation document and the NCX.
    std::vector<std::tuple<int, std::string, std::string>> Nav, Ncx;
};

// The nesting depth of every list item or nav point, by counting opening and closing tags.
inline std::vector<std::tuple<int, std::string, std::string>> TocEntries(const std::string& xml, const std::string& open,
                                                                      const std::string& close,
                                                                      const std::string& entry) {
    std::vector<std::tuple<int, std::string, std::string>> toc;
    const std::regex re("(" + open + ")|(" + close + ")|" + entry);
    int depth = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) ++depth;
        else if ((*it)[2].matched) --depth;
        else toc.emplace_back(depth, (*it)[4].str(), (*it)[3].str());
    }
    return toc;
}

inline ReadBook ReadEpub(const std::string& archive) {
    ReadBook book;
    book.Entries = ReadZip(archive);
    for (const ZipEntry& e : book.Entries) book.Files[e.Name] = e.Bytes;
    const std::string& opf = book.Files.at("OEBPS/content.opf");
    std::map<std::string, std::string> hrefOf;
    for (auto& m : Matches(opf, R"re(<item id="([^"]+)" href="([^"]+)")re")) hrefOf[m[0]] = m[1];
    for (auto& m : Matches(opf, R"re(<itemref idref="([^"]+)")re")) book.SpineFiles.push_back(hrefOf.at(m[0]));
    std::string nav = book.Files.at("OEBPS/nav.xhtml");
    nav = nav.substr(0, nav.find("epub:type=\"landmarks\""));
    book.Nav = TocEntries(nav, "<ol>", "</ol>", R"re(<a href="([^"]+)">([^<]*)</a>)re");
    book.Ncx = TocEntries(book.Files.at("OEBPS/toc.ncx"), "<navPoint ", "</navPoint>",
                          R"re(<navLabel><text>([^<]*)</text></navLabel><content src="([^"]+)\"/>)re");
    // The NCX names the target after the title: swap to (depth, title, target).
    for (auto& [depth, first, second] : book.Ncx) std::swap(first, second);
    return book;
}

} // namespace tessaline::test
