#pragma once
// A growable array for whole-text tables. Internal to reflow/.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "system/LargePages.h"

namespace tessaline::detail {

// Elements start uninitialised: every user writes each one before reading it, and filling
// millions of them first would only add a pass over fresh memory. Plain data only, so that
// growing can move the pages instead of copying them.
template <typename T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t size) { Resize(size); }

    // Keeps the first min(size, Size()) elements.
    void Resize(std::size_t size) {
        if (size > capacity_) {
            void* grown = std::realloc(data_.get(), size * sizeof(T));
            if (!grown) throw std::bad_alloc();
            data_.release();
            data_.reset(static_cast<T*>(grown));
            capacity_ = size;
            pages::AdviseLarge(grown, size * sizeof(T));
        }
        size_ = size;
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace tessaline::detail
