// Counts the program's heap allocations. With glibc (and no sanitizer, which
// brings its own allocator) the C allocator itself is interposed, so that an
// allocation is counted whether it comes through operator new, std::string,
// or malloc called by the C library; elsewhere the global operator new is
// replaced. The benchmarks run on one thread.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "side_by_side.h"

namespace {

std::atomic<long> g_allocations{0};

void count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

long bench::allocations() { return g_allocations.load(std::memory_order_relaxed); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TRADELIB_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TRADELIB_BENCH_SANITIZED 1
#endif
#endif

#if defined(__GLIBC__) && !defined(TRADELIB_BENCH_SANITIZED)

// glibc's own entry points, under which a program may replace the allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) noexcept {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count_, std::size_t size) noexcept {
    count();
    return __libc_calloc(count_, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    count();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    count();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return 12;  // ENOMEM
    *result = pointer;
    return 0;
}
void free(void* pointer) noexcept { __libc_free(pointer); }
}

#else

namespace {

void* counted(std::size_t size) {
    count();
    return std::malloc(size == 0 ? 1 : size);
}

// Out of line, so that a delete inlined where the new was is not taken for a
// mismatch with the runtime's operator new.
[[gnu::noinline]] void release(void* pointer) noexcept { std::free(pointer); }

}  // namespace

void* operator new(std::size_t size) {
    if (void* pointer = counted(size)) return pointer;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer); }

#endif
