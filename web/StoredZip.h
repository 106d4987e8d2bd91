#pragma once
// A ZIP archive of stored (uncompressed) entries, built in memory: the page's "all results in
// one file", whose entries are books and texts already as small as they get.

#include <cstdint>
#include <string>
#include <string_view>

#include "web/ZipWriter.h"

namespace tessaline::web {

class StoredZip {
public:
    // Every entry is dated `dosDate`/`dosTime` (MS-DOS format).
    StoredZip(std::uint16_t dosDate, std::uint16_t dosTime) : writer_({dosDate, dosTime}) {}

    // `name` is UTF-8, written as ZipEntryName gives it. Throws AppError when the archive would
    // pass 4 GB.
    void Add(std::string_view name, std::string_view data);

    // The archive; the object is empty afterwards.
    std::string Finish() { return writer_.Finish(); }

private:
    ZipWriter writer_;
};

// The name an entry named `name` gets, one that no unpacking program writes outside the folder
// it unpacks into: folders "", "." and ".." are left out, "\" separates folders as "/" does, and
// control characters become "_". A name with nothing left is "_".
std::string ZipEntryName(std::string_view name);

} // namespace tessaline::web
