#pragma once
// The book's ZIP container in the browser: every entry stored, which EPUB readers all take,
// so the page needs no compression library.

#include <utility>
#include <vector>

#include "books/ZipArchive.h"

namespace tessaline::web {

class StoredBookArchive : public books::ZipArchive {
public:
    void Add(const std::string& name, books::EntryContent content, books::Packing packing) override;
    std::string Finish(std::int64_t time) override;

private:
    std::vector<std::pair<std::string, books::EntryContent>> entries_;
};

} // namespace tessaline::web
