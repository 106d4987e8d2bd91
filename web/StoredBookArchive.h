#pragma once
// The book's ZIP container in the browser: every entry stored, which EPUB readers all take,
// so the page needs no compression library.

#include <string>
#include <vector>

#include "books/ZipArchive.h"

namespace tessaline::web {

class StoredBookArchive : public books::ZipArchive {
public:
    using books::ZipArchive::Add;
    void Add(const std::string& name, books::EntryContent content, books::Packing packing,
             books::EntryWritten written) override;
    std::string Finish(std::int64_t time) override;

private:
    struct Entry {
        std::string Name;
        books::EntryContent Content;
        books::EntryWritten Written;
    };
    std::vector<Entry> entries_;
};

} // namespace tessaline::web
