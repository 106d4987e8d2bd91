/*
 * Holds book entries until Finish, then writes them in the order they were added. Each entry is
 * produced, checksummed over its plain bytes, deflated if asked, added to the ZIP and let go
 * before the next one.
 */
#include "web/PageBookArchive.h"

#include "books/Deflater.h"
#include "books/DosDate.h"
#include "web/ZipWriter.h"

namespace tessaline::web {

void PageBookArchive::Add(const std::string& name, books::EntryContent content, books::Packing packing,
                          books::EntryWritten written) {
    entries_.push_back({name, std::move(content), packing, std::move(written)});
}

std::string PageBookArchive::Finish(std::int64_t time) {
    ZipWriter zip(books::DosStampOf(time));
    zip.Expect(expected_);
    books::Deflater deflater(level_);
    for (Entry& entry : entries_) {
        std::string bytes = entry.Content();
        entry.Content = {};
        const bool deflated = entry.How == books::Packing::Deflated;
        const std::uint32_t crc = books::Crc32(bytes);
        // Size and CRC are taken before deflating, because the ZIP records them for the
        // uncompressed bytes.
        const std::size_t size = bytes.size();
        if (deflated) bytes = deflater(bytes);
        zip.Add(entry.Name, bytes, size, crc, deflated);
        std::string().swap(bytes);
        if (entry.Written) entry.Written();
    }
    entries_.clear();
    return zip.Finish();
}

} // namespace tessaline::web
