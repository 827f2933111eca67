// Byte-exact access to caller-owned storage.
//
// The Expert Advisor hands the library raw arrays whose cells mix doubles and
// 32-bit integers stored in the first 4 bytes of 8-byte cells. Every read and
// write of such a cell goes through this view, by std::memcpy, so no access is
// misaligned or type-punned and a 32-bit write never touches the other 4 bytes.
#ifndef TRADELIB_FRAME_RAW_MEMORY_H
#define TRADELIB_FRAME_RAW_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tradelib {

class RawBytes {
public:
    explicit RawBytes(void* base) : base_(static_cast<unsigned char*>(base)) {}

    unsigned char* at(std::size_t offset) const { return base_ + offset; }

    int32_t loadInt32(std::size_t offset) const {
        int32_t value;
        std::memcpy(&value, base_ + offset, sizeof value);
        return value;
    }
    uint32_t loadUInt32(std::size_t offset) const {
        uint32_t value;
        std::memcpy(&value, base_ + offset, sizeof value);
        return value;
    }
    void storeInt32(std::size_t offset, int32_t value) const {
        std::memcpy(base_ + offset, &value, sizeof value);
    }
    double loadDouble(std::size_t offset) const {
        double value;
        std::memcpy(&value, base_ + offset, sizeof value);
        return value;
    }
    void storeDouble(std::size_t offset, double value) const {
        std::memcpy(base_ + offset, &value, sizeof value);
    }
    // Overlapping block move inside the storage.
    void move(std::size_t to, std::size_t from, std::size_t bytes) const {
        if (bytes != 0) std::memmove(base_ + to, base_ + from, bytes);
    }
    void clear(std::size_t offset, std::size_t bytes) const {
        if (bytes != 0) std::memset(base_ + offset, 0, bytes);
    }

private:
    unsigned char* base_;
};

// Element `index` of a caller's int32 or double array, by memcpy.
inline int32_t loadInt32At(const int32_t* array, std::ptrdiff_t index) {
    int32_t value;
    std::memcpy(&value, array + index, sizeof value);
    return value;
}
inline void storeInt32At(int32_t* array, std::ptrdiff_t index, int32_t value) {
    std::memcpy(array + index, &value, sizeof value);
}
inline double loadDoubleAt(const double* array, std::ptrdiff_t index) {
    double value;
    std::memcpy(&value, array + index, sizeof value);
    return value;
}
inline void storeDoubleAt(double* array, std::ptrdiff_t index, double value) {
    std::memcpy(array + index, &value, sizeof value);
}

}  // namespace tradelib

#endif
