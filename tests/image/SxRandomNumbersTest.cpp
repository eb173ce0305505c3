/*
 * Checks the shared generator, the system generator and the per-point random value against a
 * juce::Random started from the same seed. Floats are compared exactly, since equal seeds must
 * give equal sequences. The generators keep their state between calls, so each check first seeds
 * or resets the one it draws from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxProcessGlobals.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxRandomNumbers.h"

namespace
{
// Calls draw five times in order. The callable is taken by value, so a local generator has to be
// captured by reference for its own state to advance.
template <typename Draw>
std::vector<float> drawFive(Draw draw)
{
    std::vector<float> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(draw());
    return values;
}
} // namespace

TEST(SxRandomNumbers, TheSameSeedGivesTheSameSequenceFromBothGenerators)
{
    for (int seed : {0, 1, 42, -7, 2147483647})
    {
        juce::Random reference(static_cast<juce::int64>(seed));
        const auto expected = drawFive([&] { return reference.nextFloat(); });

        seedSharedRandom(seed);
        EXPECT_EQ(drawFive(nextSharedRandomFloat), expected) << seed;
        // Seeding again must restart the sequence, not carry on with the sixth draw.
        seedSharedRandom(seed);
        EXPECT_EQ(drawFive(nextSharedRandomFloat), expected) << seed;

        SxSystemRandom::setSeed(seed);
        EXPECT_EQ(drawFive(systemRandomFloat), expected) << seed;
        SxSystemRandom::setSeed(seed);
        EXPECT_EQ(drawFive(systemRandomFloat), expected) << seed;
    }

    // The two generators are separate: drawing from one leaves the other's sequence.
    seedSharedRandom(5);
    SxSystemRandom::setSeed(5);
    const float shared = nextSharedRandomFloat();
    systemRandomFloat();
    systemRandomFloat();
    juce::Random reference(5);
    EXPECT_EQ(shared, reference.nextFloat());
    EXPECT_EQ(nextSharedRandomFloat(), reference.nextFloat());
    // The shared generator is the process-wide one.
    EXPECT_EQ(getSharedRandom().nextFloat(), reference.nextFloat());
}

TEST(SxRandomNumbers, RandomFloatForPointDependsOnlyOnThePoint)
{
    // Rebuilds the seed expected for a point. Sums and products wrap as unsigned 32-bit values and
    // are widened only after the XOR, so the seed is never negative. For x = -5 the two sums are
    // 4655 and 18857.
    const auto seedOf = [](std::uint32_t x, std::uint32_t y) {
        return static_cast<juce::int64>(((x + 4660u) * (x + 18862u)) ^ ((y + 60138u) * (y + 43981u)));
    };
    juce::Random reference(seedOf(0, 0));
    const float first = reference.nextFloat();
    const float second = reference.nextFloat();

    // An unrelated state, which the point's own seed must replace.
    seedSharedRandom(99);
    EXPECT_EQ(randomFloatForPoint(0, 0), first);
    EXPECT_EQ(nextSharedRandomFloat(), second) << "later draws continue from the point's seed";
    nextSharedRandomFloat();
    EXPECT_EQ(randomFloatForPoint(0, 0), first);

    // Products wrap in 32 bits; negative coordinates are fine.
    for (auto [x, y] : {std::pair{-5, 3}, {70000, -70000}, {2147483647, -2147483647 - 1}})
    {
        juce::Random r(seedOf(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
        const float value = randomFloatForPoint(x, y);
        EXPECT_EQ(value, r.nextFloat()) << x << "," << y;
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
    }
}

TEST(SxRandomNumbers, AnUnseededGeneratorSeedsItselfOnce)
{
    resetSharedRandom();
    const float a = nextSharedRandomFloat();
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    // Once seeded (randomly), a reseed by seedSharedRandom takes over as usual.
    seedSharedRandom(3);
    juce::Random reference(3);
    EXPECT_EQ(nextSharedRandomFloat(), reference.nextFloat());
}
