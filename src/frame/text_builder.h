// A text a producer composes piece by piece for one of the caller's text
// buffers. Each piece is copied or formatted (appendFormatted) straight to
// the end of the text, which is always terminated; a text of up to
// kInlineCapacity - 1 characters needs no heap, a longer one grows as
// rarely as the producer's reserve allows. TextBufferWriter::flush copies
// it into the caller's buffer at once.
#ifndef TRADELIB_FRAME_TEXT_BUILDER_H
#define TRADELIB_FRAME_TEXT_BUILDER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace tradelib {

class TextBuilder {
public:
    static constexpr std::size_t kInlineCapacity = 256;

    TextBuilder() { inline_[0] = '\0'; }
    // The text lives inside the builder until it grows: never copied or moved.
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // Makes room for `characters` in all; a text that grows to no more needs
    // no further allocation.
    void reserve(std::size_t characters) {
        if (characters >= capacity_) regrow(characters + 1);
    }

    // Appends a piece from elsewhere (not from this text).
    TextBuilder& operator+=(std::string_view piece) {
        if (!piece.empty()) std::memcpy(tail(piece.size()), piece.data(), piece.size());
        commit(piece.size());
        return *this;
    }
    TextBuilder& operator+=(char c) {
        *tail(1) = c;
        commit(1);
        return *this;
    }

    std::string_view view() const { return {data_, size_}; }
    const char* c_str() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void clear() {
        size_ = 0;
        data_[0] = '\0';
    }
    // Cuts `count` characters from `position` (both within the text).
    void erase(std::size_t position, std::size_t count);

    // Writing in place, for the formatter: the bytes after the text (the
    // terminator's included), and room for at least `characters` more there.
    char* end() { return data_ + size_; }
    std::size_t spare() const { return capacity_ - size_; }
    char* tail(std::size_t characters) {
        if (characters >= spare()) regrow(size_ + characters + 1);
        return end();
    }
    // Takes `characters` written at the end into the text and terminates it.
    void commit(std::size_t characters) {
        size_ += characters;
        data_[size_] = '\0';
    }

private:
    // Moves the text to heap room of at least `bytes`, at least twice the
    // room it had.
    void regrow(std::size_t bytes);

    char inline_[kInlineCapacity];
    std::unique_ptr<char[]> heap_;
    char* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInlineCapacity;  // bytes, the terminator's included
};

}  // namespace tradelib

#endif
