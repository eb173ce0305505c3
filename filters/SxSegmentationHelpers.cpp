/*
 * Works on lists, packed grid points and byte buffers through free functions, and keeps one random
 * generator in file-scope state. The list, grid and checksum functions depend on their arguments
 * alone. seedRuntimeRandom and nextRuntimeRandom share a 64-bit state behind one mutex: seeding
 * replaces it, a draw advances it, and draws before the first seeding start from the fixed initial
 * value.
 */
#include "filters/SxSegmentationHelpers.h"

#include <algorithm>
#include <mutex>

#include <zlib.h>

std::vector<float> successiveDifferences(const std::vector<float>& values)
{
    std::vector<float> out(values.size());
    float previous = 0.0f;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        out[i] = values[i] - previous;
        previous = values[i];
    }
    return out;
}

std::vector<std::uint32_t> neighbourPointsInside(std::uint32_t point, int width, int height)
{
    static constexpr int offsets[8][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    const int x = static_cast<int>(point & 0xffffu);
    const int y = static_cast<int>(point >> 16);
    std::vector<std::uint32_t> out;
    for (const auto& offset : offsets)
    {
        const int nx = x + offset[0];
        const int ny = y + offset[1];
        // The bounds test has to come before the packing: a coordinate of -1 cast to unsigned has
        // all bits set and would overwrite both halves of the packed point.
        if (nx >= 0 && nx < width && ny >= 0 && ny < height)
            out.push_back(static_cast<std::uint32_t>(nx) | (static_cast<std::uint32_t>(ny) << 16));
    }
    return out;
}

void gridCentre(std::uint8_t flag, int width, int height, int& x, std::uint32_t& y)
{
    std::uint64_t columnSum = 0;
    std::uint64_t rowSum = 0;
    std::uint64_t cells = 0;
    // A row adds the sum of its column indices at once. For 4 x 3 that is 6 per row, so x = 18 /
    // 12 = 1 and y = 12 / 12 = 1. An empty grid leaves cells at 0, which the divisions below test
    // for.
    if (flag != 0 && width > 0)
        for (int row = 0; row < height; ++row)
        {
            columnSum += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(width - 1) / 2;
            rowSum += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(row);
            cells += static_cast<std::uint64_t>(width);
        }
    x = cells == 0 ? 0 : static_cast<int>(columnSum / cells);
    y = cells == 0 ? 0u : static_cast<std::uint32_t>(rowSum / cells);
}

void sortPairsByFirst(std::vector<std::pair<int, int>>& pairs, bool descending)
{
    // The comparisons are strict, as std::sort requires; >= or <= would break its ordering
    // contract.
    if (descending)
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::uint32_t adler32Checksum(std::uint32_t start, const std::uint8_t* data, std::uint32_t length, bool nonZero)
{
    if (data == nullptr)
        return 1u;
    const auto sum = static_cast<std::uint32_t>(adler32(start, data, length));
    return nonZero && sum == 0 ? 0xffffffffu : sum;
}

namespace
{
std::mutex runtimeRandomLock;
std::uint64_t runtimeRandomState = 0x853c49e6748fea9bull;

std::uint64_t runtimeRandomStateFor(unsigned int seed)
{
    // splitmix64 of the seed, so that near seeds start far apart.
    std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

void seedRuntimeRandom(unsigned int seed)
{
    const std::lock_guard<std::mutex> hold(runtimeRandomLock);
    runtimeRandomState = runtimeRandomStateFor(seed);
    if (runtimeRandomState == 0) // xorshift never leaves 0
        runtimeRandomState = 0x853c49e6748fea9bull;
}

int nextRuntimeRandom()
{
    const std::lock_guard<std::mutex> hold(runtimeRandomLock);
    // xorshift64*: the high 31 bits of the product.
    runtimeRandomState ^= runtimeRandomState >> 12;
    runtimeRandomState ^= runtimeRandomState << 25;
    runtimeRandomState ^= runtimeRandomState >> 27;
    // A shift by 33 keeps 31 bits, so the cast to int gives no negative number.
    return static_cast<int>((runtimeRandomState * 0x2545f4914f6cdd1dull) >> 33);
}
