#pragma once
// The book's ZIP container in the browser: entries deflated with the converter's library and
// level and laid out as its ZIP library lays them out, so that the page's book is the
// converter's byte for byte. One thread: each entry is made, deflated and let go in turn.

#include <string>
#include <vector>

#include "books/ZipArchive.h"

namespace tessaline::web {

class PageBookArchive : public books::ZipArchive {
public:
    // `level`: the deflate level of deflated entries, as the converter's.
    explicit PageBookArchive(int level) : level_(level) {}

    using books::ZipArchive::Add;
    void Add(const std::string& name, books::EntryContent content, books::Packing packing,
             books::EntryWritten written) override;
    void Expect(std::size_t bytes) override { expected_ = bytes; }
    std::string Finish(std::int64_t time) override;

private:
    struct Entry {
        std::string Name;
        books::EntryContent Content;
        books::Packing How;
        books::EntryWritten Written;
    };
    int level_;
    std::size_t expected_ = 0;
    std::vector<Entry> entries_;
};

} // namespace tessaline::web
