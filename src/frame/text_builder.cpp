#include "frame/text_builder.h"

namespace tradelib {

void TextBuilder::erase(std::size_t position, std::size_t count) {
    std::memmove(data_ + position, data_ + position + count, size_ - position - count);
    size_ -= count;
    data_[size_] = '\0';
}

void TextBuilder::regrow(std::size_t bytes) {
    const std::size_t capacity = bytes > 2 * capacity_ ? bytes : 2 * capacity_;
    std::unique_ptr<char[]> room(new char[capacity]);
    std::memcpy(room.get(), data_, size_ + 1);
    heap_ = std::move(room);
    data_ = heap_.get();
    capacity_ = capacity;
}

}  // namespace tradelib
