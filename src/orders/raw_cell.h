// Typed access to the 8-byte cells of the order book's records: an integer
// field is a raw 32-bit value in the first 4 bytes of its cell (the other 4
// are never written), a floating field is a double filling its cell.
#ifndef TRADELIB_ORDERS_RAW_CELL_H
#define TRADELIB_ORDERS_RAW_CELL_H

#include <cstddef>
#include <cstdint>

#include "frame/raw_memory.h"
#include "tradelib.h"

namespace tradelib {

inline constexpr std::size_t kCellBytes = TL_CELL_BYTES;

template <typename T>
T loadCell(const RawBytes& bytes, std::size_t offset);

template <>
inline int32_t loadCell<int32_t>(const RawBytes& bytes, std::size_t offset) {
    return bytes.loadInt32(offset);
}
template <>
inline double loadCell<double>(const RawBytes& bytes, std::size_t offset) {
    return bytes.loadDouble(offset);
}

inline void storeCell(const RawBytes& bytes, std::size_t offset, int32_t value) { bytes.storeInt32(offset, value); }
inline void storeCell(const RawBytes& bytes, std::size_t offset, double value) { bytes.storeDouble(offset, value); }

// Adders over caller-owned counters wrap around instead of overflowing.
inline int32_t addWrapping(int32_t value, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}
inline double addWrapping(double value, double delta) { return value + delta; }

// Byte offset of record `index` of `recordBytes` bytes, computed without
// 32-bit overflow.
inline std::ptrdiff_t recordOffset(int64_t index, int64_t recordBytes) {
    return static_cast<std::ptrdiff_t>(index * recordBytes);
}

}  // namespace tradelib

#endif
