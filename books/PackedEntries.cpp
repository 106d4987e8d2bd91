#include "books/PackedEntries.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "system/AppError.h"

namespace tessaline::books::detail {
namespace {

// Entries made beyond the one taken: enough to keep two workers busy, few enough that a
// large book's pages never pile up.
constexpr std::size_t kAhead = 3;

AppError DeflateError() { return AppError("Cannot make the book. %s", {"Deflating failed"}); }

} // namespace

// As the ZIP library deflates (raw, the largest window and memory level, default strategy), so
// that a book's bytes do not depend on who deflated it. One stream and one scratch buffer serve
// every entry, rather than a fresh half-megabyte stream for each of a book's thousands of pages.
Deflater::Deflater(int level) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw DeflateError();
}

Deflater::~Deflater() { deflateEnd(&stream_); }

std::string Deflater::operator()(std::string_view data) {
    if (deflateReset(&stream_) != Z_OK) throw DeflateError();
    const std::size_t bound = deflateBound(&stream_, static_cast<uLong>(data.size()));
    if (scratch_.size() < bound) scratch_.resize(bound);
    stream_.next_out = reinterpret_cast<Bytef*>(scratch_.data());
    stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(scratch_.size(), 0xFFFFFFFFu));
    std::size_t fed = 0;
    int result = Z_OK;
    do {
        const std::size_t piece = std::min<std::size_t>(data.size() - fed, 1u << 30);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
        stream_.avail_in = static_cast<uInt>(piece);
        fed += piece;
        result = deflate(&stream_, fed == data.size() ? Z_FINISH : Z_NO_FLUSH);
    } while (result == Z_OK && fed < data.size());
    if (result != Z_STREAM_END) throw DeflateError();
    return scratch_.substr(0, stream_.total_out);
}

namespace {

std::uint32_t Crc32(std::string_view data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t piece = std::min<std::size_t>(data.size() - at, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(piece));
        at += piece;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace

PackedEntry Pack(const EntryContent& content, bool deflate, Deflater& deflater) {
    PackedEntry entry;
    entry.Bytes = content();
    entry.Size = entry.Bytes.size();
    entry.Crc = Crc32(entry.Bytes);
    if (deflate) entry.Bytes = deflater(entry.Bytes);
    return entry;
}

EntryPacker::EntryPacker(std::vector<EntryJob> jobs, int level, unsigned workers)
    : jobs_(std::move(jobs)), level_(level), own_(level), slots_(jobs_.size()) {
    try {
        for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer workers, or none: the rest is made when taken.
    }
}

EntryPacker::~EntryPacker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void EntryPacker::Work() {
    std::optional<Deflater> deflater;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || (next_ < jobs_.size() && next_ <= wanted_ + kAhead); });
        if (stop_) return;
        const std::size_t index = next_++;
        lock.unlock();
        Slot slot;
        try {
            if (!deflater) deflater.emplace(level_);
            slot.Entry = Pack(*jobs_[index].Content, jobs_[index].Deflate, *deflater);
        } catch (...) {
            slot.Failure = std::current_exception();
        }
        slot.Ready = true;
        lock.lock();
        slots_[index] = std::move(slot);
        changed_.notify_all();
    }
}

PackedEntry EntryPacker::Take(std::size_t index) {
    if (workers_.empty()) return Pack(*jobs_[index].Content, jobs_[index].Deflate, own_);
    std::unique_lock lock(mutex_);
    if (slots_[index].Taken) {
        lock.unlock();
        return Pack(*jobs_[index].Content, jobs_[index].Deflate, own_);
    }
    wanted_ = std::max(wanted_, index);
    changed_.notify_all();
    changed_.wait(lock, [&] { return slots_[index].Ready; });
    Slot slot = std::move(slots_[index]);
    slots_[index] = Slot{};
    slots_[index].Taken = true;
    lock.unlock();
    if (slot.Failure) std::rethrow_exception(slot.Failure);
    return std::move(slot.Entry);
}

} // namespace tessaline::books::detail
