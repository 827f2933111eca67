// A caller array of exactly its declared size between two pages that may not
// be touched: the array ends where the page after it begins (or begins where
// the page before it ends), so that a read or write past its end (or before
// its start) faults at once on every target, the 32-bit builds and the DLL
// under wine included, and not only where a sanitizer watches the heap.
#ifndef TRADELIB_TESTS_TRADER_GUARDED_ARRAY_H
#define TRADELIB_TESTS_TRADER_GUARDED_ARRAY_H

#include <cstddef>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tradertest {

enum class Guard { After, Before };

template <typename T>
class GuardedArray {
public:
    explicit GuardedArray(std::size_t count, Guard guard = Guard::After) : count_(count) {
        const std::size_t page = pageSize();
        const std::size_t bytes = count * sizeof(T);
        const std::size_t inner = (bytes + page - 1) / page * page;
        mapped_ = inner + 2 * page;
        base_ = static_cast<unsigned char*>(map(mapped_));
        // Only the inner pages may be read and written.
        open(base_ + page, inner);
        unsigned char* start = guard == Guard::After ? base_ + page + inner - bytes : base_ + page;
        data_ = reinterpret_cast<T*>(start);
    }
    ~GuardedArray() { unmap(base_, mapped_); }
    GuardedArray(const GuardedArray&) = delete;
    GuardedArray& operator=(const GuardedArray&) = delete;

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }
    void fill(const T& value) {
        for (std::size_t i = 0; i < count_; ++i) data_[i] = value;
    }

private:
#ifdef _WIN32
    static std::size_t pageSize() {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }
    static void* map(std::size_t bytes) {
        void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    static void open(unsigned char* at, std::size_t bytes) {
        DWORD before = 0;
        if (bytes > 0 && !VirtualProtect(at, bytes, PAGE_READWRITE, &before)) throw std::bad_alloc();
    }
    static void unmap(void* block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }
#else
    static std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
    static void* map(std::size_t bytes) {
        void* block = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return block;
    }
    static void open(unsigned char* at, std::size_t bytes) {
        if (bytes > 0 && mprotect(at, bytes, PROT_READ | PROT_WRITE) != 0) throw std::bad_alloc();
    }
    static void unmap(void* block, std::size_t bytes) { munmap(block, bytes); }
#endif

    std::size_t count_;
    std::size_t mapped_;
    unsigned char* base_;
    T* data_;
};

}  // namespace tradertest

#endif
