// Figures of a benchmark's run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchsupport {

// The value below which a share `p` (0 to 1) of the samples lie; 0 for none.
inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace benchsupport
