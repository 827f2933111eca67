// MQL4 arrays (docs.mql4.com/basis/variables#array): a fixed array keeps its
// size, a dynamic one is resized by ArrayResize, which may move it. Here it
// always moves, and the block it left is kept filled with 0xA5 until the
// program ends, so that an address kept across a resize (a descriptor of the
// string bridge, say) reads garbage visibly instead of the new data. An index
// outside the array stops the program, as the terminal's "array out of range"
// critical error does.
#ifndef MQL4RUN_ARRAY_H
#define MQL4RUN_ARRAY_H

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "runtime/stop.h"

namespace mql {

struct Fixed {};
inline constexpr Fixed fixed{};

template <class T>
class Array {
public:
    explicit Array(const char16_t* name) : name_(name) {}
    Array(Fixed, int size, const char16_t* name) : name_(name), fixed_(true) { allocate(size < 0 ? 0 : size); }
    Array(const Array&) = delete;  // MQL4 copies arrays with ArrayCopy only
    Array& operator=(const Array&) = delete;

    int size() const { return size_; }
    bool isFixed() const { return fixed_; }
    T& operator[](int index) { return items_[checked(index)]; }
    const T& operator[](int index) const { return items_[checked(index)]; }
    // The address the terminal passes to a DLL: element 0.
    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }

    // ArrayResize (docs.mql4.com/array/arrayresize): -1 for a fixed array.
    int resize(int size) {
        if (fixed_ || size < 0) return -1;
        if (size == size_) return size_;
        std::unique_ptr<T[]> moved(new T[static_cast<std::size_t>(size)]());
        for (int i = 0; i < size && i < size_; ++i) moved[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i)];
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (items_) std::memset(static_cast<void*>(items_.get()), 0xA5, sizeof(T) * static_cast<std::size_t>(size_));
        }
        if (items_) left_.push_back(std::move(items_));
        items_ = std::move(moved);
        size_ = size;
        return size_;
    }

private:
    void allocate(int size) {
        items_.reset(new T[static_cast<std::size_t>(size)]());
        size_ = size;
    }
    std::size_t checked(int index) const {
        if (index < 0 || index >= size_) arrayOutOfRange(name_, index, size_);
        return static_cast<std::size_t>(index);
    }

    const char16_t* name_;
    bool fixed_ = false;
    int size_ = 0;
    std::unique_ptr<T[]> items_;
    std::vector<std::unique_ptr<T[]>> left_;  // the blocks a resize left, poisoned
};

template <class T>
const void* address(const Array<T>& array) { return array.data(); }
template <class T>
void* address(Array<T>& array) { return array.data(); }

template <class C, class V>
C dll_value(const V& value) { return static_cast<C>(value); }

}  // namespace mql

#endif
