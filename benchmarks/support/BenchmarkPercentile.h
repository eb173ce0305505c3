#pragma once

// The value below which the given fraction of the measurements lie (the
// nearest-rank percentile); 0 for none.
#include <algorithm>
#include <cmath>
#include <vector>

inline double benchmarkPercentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = (size_t)std::min((double)values.size() - 1.0, std::ceil(fraction * (double)values.size()) - 1.0);
    return values[index];
}
