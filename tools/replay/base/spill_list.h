// A list of records that may outgrow memory: it appends and reads back in
// order, as a vector does, but keeps only its newest block of records in
// memory and writes each full block before it to a temporary file
// (spill_file.h). A short list never touches the file. Reading in order
// costs one block of memory however long the list; reading a record by its
// index reads the page or so around it, kept for the next read. Where
// no temporary file can be made, the list keeps every record in memory.
// (One reader at a time by index: it remembers what it read last.)
#ifndef TRADELIB_REPLAY_BASE_SPILL_LIST_H
#define TRADELIB_REPLAY_BASE_SPILL_LIST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "replay/base/spill_file.h"

namespace replay {

template <class T>
class SpillList {
    static_assert(std::is_trivially_copyable_v<T>, "a record goes to the file byte for byte");

public:
    static constexpr std::size_t kDefaultBlockBytes = 256 * 1024;

    // Blocks of about `blockBytes`; lists that pass the same `file` share it.
    SpillList() : SpillList(kDefaultBlockBytes, nullptr) {}
    SpillList(std::size_t blockBytes, std::shared_ptr<SpillFile> file)
        : block_(std::max<std::size_t>(1, blockBytes / sizeof(T))), file_(std::move(file)) {}
    SpillList(const std::vector<T>& records) : SpillList() {  // NOLINT: a list stands for its records
        for (const T& record : records) push_back(record);
    }
    SpillList(std::initializer_list<T> records) : SpillList() {
        for (const T& record : records) push_back(record);
    }
    // A list that never spills: every record stays in memory.
    static SpillList inMemory() {
        SpillList list;
        list.inMemory_ = true;
        return list;
    }

    SpillList(SpillList&&) noexcept = default;
    SpillList& operator=(SpillList&&) noexcept = default;
    SpillList(const SpillList&) = delete;
    SpillList& operator=(const SpillList&) = delete;

    void push_back(const T& record) {
        if (tail_.size() == block_ && !inMemory_) spill();
        tail_.push_back(record);
        ++size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The newest record, always in memory: it may be changed in place.
    T& back() { return tail_.back(); }
    const T& back() const { return tail_.back(); }

    // Record `index`; from the file, the page or so around it is read.
    T operator[](std::size_t index) const {
        if (index >= spilled()) return tail_[index - spilled()];
        const std::size_t window = std::min(block_, std::max<std::size_t>(1, kReadBytes / sizeof(T)));
        const std::size_t first = index / block_ * block_ + index % block_ / window * window;
        if (first != cachedFirst_) {
            const std::size_t count = std::min(window, (index / block_ + 1) * block_ - first);
            cached_.resize(count);
            file_->read(blocks_[index / block_] + (first % block_) * sizeof(T), cached_.data(), count * sizeof(T));
            cachedFirst_ = first;
        }
        return cached_[index - first];
    }

    std::vector<T> vector() const { return std::vector<T>(begin(), end()); }

    // Lets go of the memory the records in memory do not use.
    void shrinkToFit() { tail_.shrink_to_fit(); }

    // Reads the records in order, a block at a time; a reference stays
    // good until the iterator moves on.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const {
            const std::size_t spilled = list_->spilled();
            if (index_ >= spilled) return list_->tail_[index_ - spilled];
            const std::size_t block = index_ / list_->block_;
            if (block != chunkBlock_) {
                if (!chunk_) chunk_ = std::make_shared<std::vector<T>>(list_->block_);
                list_->file_->read(list_->blocks_[block], chunk_->data(), list_->block_ * sizeof(T));
                chunkBlock_ = block;
            }
            return (*chunk_)[index_ % list_->block_];
        }
        const T* operator->() const { return &**this; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.index_ != b.index_; }

    private:
        friend class SpillList;
        const_iterator(const SpillList* list, std::size_t index) : list_(list), index_(index) {}
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        const SpillList* list_ = nullptr;
        std::size_t index_ = 0;
        mutable std::shared_ptr<std::vector<T>> chunk_;  // the block read last, shared by copies
        mutable std::size_t chunkBlock_ = kNone;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

private:
    // Records in the file; the rest are in the tail.
    std::size_t spilled() const { return blocks_.size() * block_; }

    void spill() {
        if (!file_) file_ = std::make_shared<SpillFile>();
        if (!file_->ready()) {
            inMemory_ = true;
            return;
        }
        blocks_.push_back(file_->append(tail_.data(), tail_.size() * sizeof(T)));
        tail_.clear();
    }

    std::size_t block_;
    std::shared_ptr<SpillFile> file_;
    std::vector<uint64_t> blocks_;  // where each full block lies in the file
    std::vector<T> tail_;           // the records after the last full block
    std::size_t size_ = 0;
    bool inMemory_ = false;
    // What operator[] read last, from record cachedFirst_ on.
    static constexpr std::size_t kReadBytes = 4096;
    mutable std::vector<T> cached_;
    mutable std::size_t cachedFirst_ = static_cast<std::size_t>(-1);
};

}  // namespace replay

#endif
