/*
 * Holds every entry until Finish, ignoring the requested packing, then writes all of them stored
 * under one DOS date taken from the given time.
 */
#include "web/StoredBookArchive.h"

#include "books/DosDate.h"
#include "web/StoredZip.h"

namespace tessaline::web {

void StoredBookArchive::Add(const std::string& name, books::EntryContent content, books::Packing,
                            books::EntryWritten written) {
    entries_.push_back({name, std::move(content), std::move(written)});
}

std::string StoredBookArchive::Finish(std::int64_t time) {
    const books::DosStamp stamp = books::DosStampOf(time);
    StoredZip zip(stamp.Date, stamp.Time);
    for (Entry& entry : entries_) {
        zip.Add(entry.Name, entry.Content());
        // The entry's content is released once the zip has copied it, before its Written callback
        // runs.
        entry.Content = {};
        if (entry.Written) entry.Written();
    }
    entries_.clear();
    return zip.Finish();
}

} // namespace tessaline::web
