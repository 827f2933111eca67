// A caller array of zeros that costs no memory until it is written: the
// terminal's arrays are large (the trend-line table, the text buffers) but a
// replay writes only their first parts. Its zero pages come from the system
// untouched, so only the pages written are ever taken.
#ifndef TRADELIB_REPLAY_BASE_ZEROED_ARRAY_H
#define TRADELIB_REPLAY_BASE_ZEROED_ARRAY_H

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace replay {

template <typename T>
class ZeroedArray {
public:
    // `count` elements of zero bytes (for the arithmetic types it holds, zeros).
    explicit ZeroedArray(std::size_t count)
        : elements_(static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)))), count_(count) {
        if (!elements_) throw std::bad_alloc();
    }

    T* data() { return elements_.get(); }
    const T* data() const { return elements_.get(); }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t index) { return elements_.get()[index]; }
    const T& operator[](std::size_t index) const { return elements_.get()[index]; }

private:
    struct Free {
        void operator()(T* elements) const { std::free(elements); }
    };
    std::unique_ptr<T, Free> elements_;
    std::size_t count_;
};

}  // namespace replay

#endif
