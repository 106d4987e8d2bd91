/*
 * Packs ZIP entries (made, CRC taken, optionally deflated) on worker threads, ahead of a caller
 * that takes them by index. Workers claim indices in order from next_, but wait while next_ is
 * more than kAhead past wanted_, the furthest index taken. Each finished entry, or its exception,
 * goes into its slot. Take waits for that slot and empties it.
 */
#include "books/EntryPacker.h"

#include <algorithm>
#include <optional>
#include <system_error>


namespace tessaline::books::detail {
namespace {

// Entries made beyond the one taken: enough to keep two workers busy, few enough that a
// large book's pages never pile up.
constexpr std::size_t kAhead = 3;

} // namespace

PackedEntry Pack(const EntryContent& content, bool deflate, Deflater& deflater) {
    PackedEntry entry;
    entry.Bytes = content();
    // The size and CRC are those of the bytes as made, before deflating replaces them.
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
        // With wanted_ at 0 and kAhead at 3, workers make entries 0 to 3, then wait until a Take
        // raises wanted_.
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
    // With no workers, every entry is made here on the caller's thread with own_. A slot already
    // taken was emptied, so its entry is made again.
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
