#include "web/StoredBookArchive.h"

#include <ctime>

#include "web/StoredZip.h"

namespace tessaline::web {

void StoredBookArchive::Add(const std::string& name, books::EntryContent content, books::Packing) {
    entries_.emplace_back(name, std::move(content));
}

std::string StoredBookArchive::Finish(std::int64_t time) {
    const DosStamp stamp = DosStampOf(time);
    StoredZip zip(stamp.Date, stamp.Time);
    for (auto& [name, content] : entries_) {
        zip.Add(name, content());
        content = {};
    }
    entries_.clear();
    return zip.Finish();
}

} // namespace tessaline::web
