// The bridge allocates nothing: the global operator new of this test program
// counts every call, and no bridge call, accepted or refused, adds one.
// (Each new here pairs with the delete here; the over-aligned forms keep the
// runtime's own pair.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "bridge/string_ints.h"
#include "tradelib.h"

namespace {

std::atomic<long> g_allocations{0};

void* counted(std::size_t size) {
    ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}

// Out of line, so that the compiler, seeing a delete inlined where the new was,
// does not take the free for a mismatch with the runtime's operator new.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

TEST(BridgeAllocation, NoCallAllocates) {
    bridgetest::StringInts s(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS);
    char out[64];
    const char* text = getCmdStr(1);
    int32_t results[12];

    const long before = g_allocations.load();
    results[0] = bridgeStringsSize(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS);
    results[1] = bridgePrepareStrings(s.data(), s.size(), s.count, s.slotInts);
    results[2] = bridgeSetString(s.data(), s.size(), s.count, s.slotInts, 7, "a symbol name longer than its slot");
    results[3] = bridgeGetString(s.data(), s.size(), s.count, s.slotInts, 7, out, sizeof out);
    results[4] = bridgeCheckStrings(s.data(), s.size(), s.count, s.slotInts);
    results[5] = bridgeTextLength(text);
    results[6] = bridgeCopyText(text, out, sizeof out);
    results[7] = bridgeVersion(out, sizeof out);
    // Refused calls.
    results[8] = bridgePrepareStrings(s.data(), s.size() - 1, s.count, s.slotInts);
    results[9] = bridgeSetString(s.data(), s.size(), s.count, s.slotInts, -1, "x");
    results[10] = bridgeGetString(s.data(), s.size(), s.count + 1, s.slotInts, 0, out, sizeof out);
    results[11] = bridgeCopyText(nullptr, out, 0);
    const long during = g_allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(results[1], TL_ORDER_SET_SLOTS);
    EXPECT_EQ(results[2], 31);
    EXPECT_EQ(results[4], 1);
    EXPECT_EQ(results[7], 7);
    EXPECT_EQ(results[8], 0);
    EXPECT_EQ(results[9], -1);

    // The counter does see an allocation.
    const long probe = g_allocations.load();
    const auto allocated = std::make_unique<int32_t>(results[0]);
    EXPECT_EQ(g_allocations.load() - probe, 1);
}

}  // namespace
