#pragma once
// A ZIP archive of stored (uncompressed) entries, built in memory: the page's "all results in
// one file", with no compression library in the browser.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline::web {

class StoredZip {
public:
    // Every entry is dated `dosDate`/`dosTime` (MS-DOS format).
    StoredZip(std::uint16_t dosDate, std::uint16_t dosTime) : date_(dosDate), time_(dosTime) {}

    // `name` is UTF-8 and marked so, written as ZipEntryName gives it. Throws AppError when
    // the archive would pass 4 GB.
    void Add(std::string_view name, std::string_view data);

    // The archive; the object is empty afterwards.
    std::string Finish();

private:
    std::string body_;
    std::string directory_;
    std::uint16_t date_;
    std::uint16_t time_;
    std::uint32_t entries_ = 0;
};

// The name an entry named `name` gets: control characters become "_".
std::string ZipEntryName(std::string_view name);

std::uint32_t Crc32(std::string_view data);

} // namespace tessaline::web
