// Replacement of the global allocation functions with counting ones.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough because the total orders no other memory. Each request counts before
// malloc runs, so a failed one counts too, and frees never subtract.
std::atomic<std::uint64_t> gAllocations{0};
thread_local std::uint64_t tThreadAllocations = 0;
}  // namespace

std::uint64_t bench::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
std::uint64_t bench::ThreadAllocationCount() { return tThreadAllocations; }

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tThreadAllocations;
    // malloc(0) may return null, which would read as failure here, so a request for 0 bytes asks
    // for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Forwards to the single-object form, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tThreadAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every new above takes its memory from malloc, so each delete must hand it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
