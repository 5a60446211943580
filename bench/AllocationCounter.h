// Counts heap allocations made by the benchmark process (the global operator new is replaced
// in AllocationCounter.cpp), so a benchmark can report allocations per frame.
#pragma once

#include <cstdint>

namespace bench {

[[nodiscard]] std::uint64_t AllocationCount();

}  // namespace bench
