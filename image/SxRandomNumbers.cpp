#include "image/SxRandomNumbers.h"

#include <atomic>
#include <cstdint>

#include <juce_core/juce_core.h>

#include "foundation/SxProcessGlobals.h"
#include "foundation/SxSystemRandom.h"

namespace
{
// The shared stroke generator is the process-wide one of the start-up
// sequence (built on first use outside it).
juce::Random& sharedRandom()
{
    return getSharedRandom();
}

// Set once the generator has been seeded, by a caller or from the framework's
// random source on the first unseeded draw.
std::atomic<bool> sharedRandomSeeded{false};
} // namespace

void seedSharedRandom(int seed)
{
    sharedRandom().setSeed(static_cast<juce::int64>(seed));
    sharedRandomSeeded.store(true);
}

float nextSharedRandomFloat()
{
    if (!sharedRandomSeeded.exchange(true))
        sharedRandom().setSeedRandomly();
    return sharedRandom().nextFloat();
}

float randomFloatForPoint(int x, int y)
{
    const auto ux = static_cast<std::uint32_t>(x);
    const auto uy = static_cast<std::uint32_t>(y);
    const std::uint32_t value = ((ux + 4660u) * (ux + 18862u)) ^ ((uy + 60138u) * (uy + 43981u));
    sharedRandom().setSeed(static_cast<juce::int64>(value));
    return sharedRandom().nextFloat();
}

float systemRandomFloat()
{
    return SxSystemRandom::nextFloat();
}

void resetSharedRandom()
{
    sharedRandom().setSeed(0);
    sharedRandomSeeded.store(false);
}
