/*
 * Cleans a name into a ZIP entry name, then adds the data as a stored entry whose packed size
 * equals its size, with the CRC computed here.
 */
#include "web/StoredZip.h"

#include "books/Deflater.h"

namespace tessaline::web {

std::string ZipEntryName(std::string_view name) {
    std::string entry;
    std::size_t start = 0;
    // <= lets the part after the last separator be read. An empty name yields one empty part and
    // so "_", and "a/../b\\c" gives "a/b/c".
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == "." || part == "..") continue;
        if (!entry.empty()) entry += '/';
        // ZIP readers refuse control characters in a UTF-8 name.
        for (const char c : part) entry += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '_' : c;
    }
    return entry.empty() ? "_" : entry;
}

void StoredZip::Add(std::string_view name, std::string_view data) {
    writer_.Add(ZipEntryName(name), data, data.size(), books::Crc32(data), false);
}

} // namespace tessaline::web
