#include "books/LibzipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "books/DosDate.h"
#include "books/EntryPacker.h"
#include "system/AppError.h"
#include "system/Beside.h"

namespace tessaline::books {
namespace {

// An entry's data, made and deflated ahead, read by libzip as it writes the entry; the bytes
// exist only while libzip reads them.
struct ContentSource {
    detail::EntryPacker* Packer;
    std::size_t Index;
    bool Deflated;
    const EntryWritten* Written;
    std::exception_ptr* Failure;
    std::time_t Time;
    detail::PackedEntry Packed{};
    bool Ready = false;
    // Known once made: libzip asks again after it has read them.
    std::optional<std::uint64_t> Size{}, PackedSize{};
    std::uint32_t Crc = 0;
    std::size_t Read = 0;
    bool Done = false; // in the archive whole, and what it was made from may be gone
    zip_error_t Error{};

    bool Made() {
        if (Ready) return true;
        if (Done) {
            zip_error_set(&Error, ZIP_ER_INTERNAL, 0);
            return false;
        }
        try {
            Packed = Packer->Take(Index);
        } catch (...) {
            *Failure = std::current_exception();
            zip_error_set(&Error, ZIP_ER_READ, 0);
            return false;
        }
        Ready = true;
        Size = Packed.Size;
        PackedSize = Packed.Bytes.size();
        Crc = Packed.Crc;
        return true;
    }
};

zip_int64_t ReadContent(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<ContentSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (!source->Made()) return -1;
        source->Read = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::string& bytes = source->Packed.Bytes;
        const std::size_t n = std::min<std::size_t>(length, bytes.size() - source->Read);
        std::memcpy(data, bytes.data() + source->Read, n);
        source->Read += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: {
        const bool whole = source->Ready && source->Read == source->Packed.Bytes.size();
        std::string().swap(source->Packed.Bytes); // an assignment would keep the room
        source->Ready = false;
        if (whole && !source->Done && *source->Written) {
            source->Done = true;
            try {
                (*source->Written)();
            } catch (...) {
                *source->Failure = std::current_exception();
                zip_error_set(&source->Error, ZIP_ER_INTERNAL, 0);
                return -1;
            }
        }
        return 0;
    }
    case ZIP_SOURCE_STAT: {
        // libzip asks for the sizes just before it writes the entry: an entry of unknown size
        // would get a ZIP64 field, which the mimetype entry must not have. Data said to be
        // deflated already, with its CRC, is copied as it is.
        if (!source->Size && !source->Made()) return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = *source->Size;
        st->comp_size = *source->PackedSize;
        st->comp_method = source->Deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        st->crc = source->Crc;
        st->mtime = source->Time;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->Error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->Error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The archive as libzip writes it, straight into the string Finish hands out, so that a large
// book is never held twice. libzip seeks back to fill in each entry's sizes.
struct ArchiveTarget {
    std::string Bytes;
    std::size_t At = 0; // where the next write goes
    std::size_t Room = 0; // taken at once when the archive outgrows a small book
    zip_error_t Error;
};

// A book up to this size grows as it is written; a larger one takes its expected room at once.
constexpr std::size_t kSmallBook = 1u << 20;

zip_int64_t WriteArchive(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* target = static_cast<ArchiveTarget*>(state);
    switch (command) {
    case ZIP_SOURCE_STAT: { // a new, empty archive
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = 0;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ACCEPT_EMPTY:
        return 1;
    // libzip takes a target only if it could also read it back; it never does for a new archive.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_REMOVE:
        return 0;
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        zip_error_set(&target->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
        target->Bytes.clear();
        target->At = 0;
        return 0;
    case ZIP_SOURCE_WRITE: {
        std::string& bytes = target->Bytes;
        // No exception may pass through the library.
        try {
            if (const std::size_t needed = target->At + length; needed > bytes.capacity() && needed > kSmallBook)
                bytes.reserve(std::max(needed, target->Room));
            const auto* from = static_cast<const char*>(data);
            const std::size_t over = std::min<std::size_t>(length, bytes.size() - target->At);
            std::memcpy(bytes.data() + target->At, from, over);
            bytes.append(from + over, length - over);
        } catch (const std::bad_alloc&) {
            zip_error_set(&target->Error, ZIP_ER_MEMORY, 0);
            return -1;
        }
        target->At += length;
        return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t at =
            zip_source_seek_compute_offset(target->At, target->Bytes.size(), data, length, &target->Error);
        if (at < 0) return -1;
        target->At = static_cast<std::size_t>(at);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(target->At);
    case ZIP_SOURCE_COMMIT_WRITE:
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        target->Bytes.clear();
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&target->Error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_STAT, ZIP_SOURCE_ACCEPT_EMPTY, ZIP_SOURCE_OPEN,
                                              ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_REMOVE, ZIP_SOURCE_BEGIN_WRITE,
                                              ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                                              ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_ERROR,
                                              ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&target->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

AppError ZipError(zip_error_t* error) {
    return AppError("Cannot make the book. %s", {zip_error_strerror(error)});
}

struct ArchiveCloser {
    zip_t* Archive;
    ~ArchiveCloser() {
        if (Archive) zip_discard(Archive);
    }
};

} // namespace

LibzipArchive::LibzipArchive(int level) : level_(level) {}
LibzipArchive::~LibzipArchive() = default;

void LibzipArchive::Add(const std::string& name, EntryContent content, Packing packing, EntryWritten written) {
    entries_.push_back({name, std::move(content), packing, std::move(written)});
}

std::string LibzipArchive::Finish(std::int64_t time) {
    zip_error_t error;
    zip_error_init(&error);
    ArchiveTarget target;
    zip_error_init(&target.Error);
    struct ErrorFree {
        zip_error_t* Error;
        ~ErrorFree() { zip_error_fini(Error); }
    } targetErrorFree{&target.Error};
    // Room for the usual book spares the copies a growing string makes, but is not taken before
    // the book shows it needs it, nor for the most a book may take: deflated Korean text comes to
    // about half its CP949 bytes, a quarter of the bound the book writer gives, and a text said
    // again and again to far less.
    target.Room = expectedSize_ / 4;
    zip_source_t* memory = zip_source_function_create(WriteArchive, &target, &error);
    if (!memory) throw ZipError(&error);
    zip_source_keep(memory);
    struct SourceFree {
        zip_source_t* Source;
        ~SourceFree() { zip_source_free(Source); }
    } memoryFree{memory};

    ArchiveCloser archive{zip_open_from_source(memory, ZIP_TRUNCATE, &error)};
    if (!archive.Archive) throw ZipError(&error);

    std::exception_ptr failure;
    const DosStamp dos = DosStampOf(time);
    std::vector<detail::EntryJob> jobs;
    for (const Entry& entry : entries_) jobs.push_back({&entry.Content, entry.How == Packing::Deflated});
    // Two workers pack while this thread hands libzip what they packed.
    detail::EntryPacker packer(std::move(jobs), level_, HasSecondCore() ? 2 : 0);
    for (std::size_t number = 0; number < entries_.size(); ++number) {
        const Entry& entry = entries_[number];
        auto* state = new ContentSource{.Packer = &packer,
                                        .Index = number,
                                        .Deflated = entry.How == Packing::Deflated,
                                        .Written = &entry.Written,
                                        .Failure = &failure,
                                        .Time = static_cast<std::time_t>(time)};
        zip_error_init(&state->Error);
        zip_source_t* source = zip_source_function(archive.Archive, ReadContent, state);
        if (!source) {
            zip_error_fini(&state->Error);
            delete state;
            throw ZipError(zip_get_error(archive.Archive));
        }
        const zip_int64_t index = zip_file_add(archive.Archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw ZipError(zip_get_error(archive.Archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        const bool deflated = entry.How == Packing::Deflated;
        if (zip_set_file_compression(archive.Archive, at, deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     deflated ? static_cast<zip_uint32_t>(level_) : 0) != 0 ||
            zip_file_set_dostime(archive.Archive, at, dos.Time, dos.Date, 0) != 0)
            throw ZipError(zip_get_error(archive.Archive));
    }
    if (zip_close(archive.Archive) != 0) {
        if (failure) std::rethrow_exception(failure);
        throw ZipError(zip_get_error(archive.Archive));
    }
    archive.Archive = nullptr;
    return std::move(target.Bytes);
}

} // namespace tessaline::books
