#pragma once
// A fixed-size array for whole-text tables. Internal to reflow/.

#include <cstddef>
#include <memory>

#include "reflow/Replace.h"

namespace tessaline::detail {

// Elements start uninitialised: every user writes each one before reading it, and filling
// millions of them first would only add a pass over fresh memory.
template <typename T>
class LargeArray {
public:
    LargeArray() = default;
    explicit LargeArray(std::size_t size) : data_(std::make_unique_for_overwrite<T[]>(size)), size_(size) {
        AdviseLargePages(data_.get(), size * sizeof(T));
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

} // namespace tessaline::detail
