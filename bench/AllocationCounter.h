// Counts heap allocations made by the benchmark process (the global operator new is replaced
// in AllocationCounter.cpp), so a benchmark can report allocations per frame.
#pragma once

#include <cstdint>

namespace bench {

[[nodiscard]] std::uint64_t AllocationCount();
// Those of the calling thread alone (the game's main thread, not the file writer's).
[[nodiscard]] std::uint64_t ThreadAllocationCount();

}  // namespace bench
