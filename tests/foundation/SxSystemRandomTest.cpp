/*
 * Checks that random draws come from one process-wide sequence which a seed makes repeatable,
 * whichever way the values are taken. The pattern is to set a seed, draw, set the same seed again,
 * draw by another route and compare. The generator is shared state, so each test sets its own seed
 * before drawing and does not depend on what ran earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "foundation/SxGeometry.h"
#include "foundation/SxSystemRandom.h"

namespace
{
std::vector<float> drawFloats(int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(SxSystemRandom::nextFloat());
    return values;
}
} // namespace

TEST(SxSystemRandom, SameSeedGivesSameSequence)
{
    SxSystemRandom::setSeed(1234);
    const auto first = drawFloats(64);
    SxSystemRandom::setSeed(1234);
    const auto second = drawFloats(64);
    EXPECT_EQ(first, second);

    SxSystemRandom::setSeed(1235);
    // Only the sequence as a whole has to differ; single values may coincide.
    EXPECT_NE(first, drawFloats(64));

    for (float v : first)
    {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

TEST(SxSystemRandom, FillFloatsMatchesSingleDraws)
{
    SxSystemRandom::setSeed(99);
    const auto single = drawFloats(40);
    SxSystemRandom::setSeed(99);
    // Sized up front, because fillFloats() writes through the raw pointer and cannot grow the
    // vector.
    std::vector<float> batch(40);
    SxSystemRandom::fillFloats(batch.data(), batch.size());
    EXPECT_EQ(single, batch);
}

TEST(SxSystemRandom, NextIntStaysInRangeAndToleratesBadBound)
{
    SxSystemRandom::setSeed(7);
    for (int i = 0; i < 200; ++i)
    {
        const int v = SxSystemRandom::nextInt(5);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    // A bound of zero or less leaves no valid range, and the answer is 0.
    EXPECT_EQ(SxSystemRandom::nextInt(0), 0);
    EXPECT_EQ(SxSystemRandom::nextInt(-3), 0);
}

// Draws from several threads at once must neither race (the sanitiser build
// would report it) nor lose or repeat values of the one seeded sequence.
TEST(SxSystemRandom, ConcurrentDrawsShareOneSequence)
{
    constexpr int threads = 4;
    constexpr int perThread = 2000;

    SxSystemRandom::setSeed(42);
    // The reference is drawn by one thread: 4 * 2000 = 8000 values.
    std::vector<float> expected(threads * perThread);
    SxSystemRandom::fillFloats(expected.data(), expected.size());

    SxSystemRandom::setSeed(42);
    // Each thread gets its own slot, and the outer vector is never resized while they run, so the
    // only state they contend for is the generator.
    std::vector<std::vector<float>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&drawn, t] { drawn[t] = drawFloats(perThread); });
    for (auto& w : workers)
        w.join();

    std::vector<float> all;
    for (const auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    // How the threads interleave is unknown, so only the sorted values can be compared. A value
    // drawn twice or skipped still shows up as a difference.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

// Code that takes a juce::Random draws from the same seeded sequence, and the
// rectangle's random border point comes from it.
TEST(SxSystemRandom, WithGeneratorAndRandomBorderPointFollowTheSeed)
{
    SxSystemRandom::setSeed(3);
    const auto expected = drawFloats(2);
    SxSystemRandom::setSeed(3);
    std::vector<float> lent;
    // The callback uses the lent generator directly, and its two draws must equal the first two
    // values after the seed.
    SxSystemRandom::withGenerator([&](juce::Random& random) {
        lent.push_back(random.nextFloat());
        lent.push_back(random.nextFloat());
    });
    EXPECT_EQ(lent, expected);

    const SxFloatRect rect(0, 0, 99, 49);
    SxSystemRandom::setSeed(11);
    const SxStrokePoint first = rect.getRandomBorderPoint();
    SxSystemRandom::setSeed(11);
    const SxStrokePoint second = rect.getRandomBorderPoint();
    EXPECT_EQ(first.x, second.x);
    EXPECT_EQ(first.y, second.y);
    // The rectangle's right and bottom are its last pixels, 99 and 49, so the far borders lie one
    // further, at 100 and 50.
    const bool onBorder = first.x == 0.0f || first.x == 100.0f || first.y == 0.0f || first.y == 50.0f;
    EXPECT_TRUE(onBorder);
}
