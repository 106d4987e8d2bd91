#pragma once
// The ZIP container a book is written into. The book writer only adds entries; where the
// archive is made (a ZIP library on the desktop, something else in the browser) is up to the
// implementation.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace tessaline::books {

// Makes an entry's bytes when the archive is written, so that a large book is never held whole
// before it is compressed.
using EntryContent = std::function<std::string()>;

// Called once an entry's bytes are in the archive whole: its content is never made again, so
// what it was made from may go.
using EntryWritten = std::function<void()>;

enum class Packing { Stored, Deflated };

class ZipArchive {
public:
    virtual ~ZipArchive() = default;
    // Adds an entry named `name`; entries are written in the order they are added. `written`,
    // where given, is called on the thread that calls Finish.
    virtual void Add(const std::string& name, EntryContent content, Packing packing, EntryWritten written) = 0;
    void Add(const std::string& name, EntryContent content, Packing packing) {
        Add(name, std::move(content), packing, {});
    }
    // Says the archive will hardly grow past `bytes`: one made in memory takes room for it at once.
    virtual void Expect(std::size_t bytes) { (void)bytes; }
    // The archive's bytes, every entry dated `time` (seconds since 1970, UTC). Throws what a
    // content function threw, or AppError where the archive cannot be made.
    virtual std::string Finish(std::int64_t time) = 0;
};

} // namespace tessaline::books
