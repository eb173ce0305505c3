/*
 * Exercises the lattice noise from the bottom up: the permutation tables, the hash built on them,
 * the per-octave tables, then the sampling calls that read them. Each test builds its own
 * SxFractalNoise and calls init with a seed before any setter or sample. The setters rebuild cell
 * counts, frequencies and weights, and the sampling tests then check range, repeatability,
 * continuity and the warped, tiled and one-dimensional variants. Expected values are either
 * literals or recomputed from simpler calls on the same object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "image/SxNoise.h"

TEST(SxNoise, PermutationTablesAndHash)
{
    const unsigned char firstEntries[4][8] = {{14, 189, 160, 196, 252, 105, 25, 192},
                                              {88, 18, 93, 91, 242, 140, 3, 66},
                                              {211, 49, 87, 153, 162, 229, 50, 233},
                                              {142, 36, 229, 236, 51, 185, 89, 116}};
    for (int t = 0; t < 4; ++t)
    {
        const unsigned char* table = noisePermutationTable(t);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(std::equal(firstEntries[t], firstEntries[t] + 8, table)) << t;
        // Counts how often each byte value occurs. A count of one everywhere proves the table is a
        // permutation, so a lookup never merges two inputs.
        int seen[256] = {};
        for (int i = 0; i < 256; ++i)
            ++seen[table[i]];
        EXPECT_TRUE(std::all_of(seen, seen + 256, [](int n) { return n == 1; })) << "table " << t;
    }
    EXPECT_EQ(noisePermutationTable(4), nullptr);

    // Result = P2[P1[lo] ^ hi] * 256 + P4[P3[hi] ^ lo] of v = a ^ b.
    const unsigned char* p1 = noisePermutationTable(0);
    const unsigned char* p2 = noisePermutationTable(1);
    const unsigned char* p3 = noisePermutationTable(2);
    const unsigned char* p4 = noisePermutationTable(3);
    // With v = 0 the inner lookups give 14 and 211, the first entries of tables 0 and 2 listed
    // above.
    EXPECT_EQ(noiseHash(0, 0), p2[14] * 256 + p4[211]);
    // Here lo is 2 and hi is 1, so the inner indices become 160 ^ 1 = 161 and 49 ^ 2 = 51.
    // Swapping the two bytes would give another result.
    EXPECT_EQ(noiseHash(0x0102, 0), p2[p1[2] ^ 1] * 256 + p4[p3[1] ^ 2]);
    for (int a : {-70000, -1, 0, 7, 300, 65535, 123456789})
        for (int b : {-5, 0, 1, 255, 40000})
        {
            const int h = noiseHash(a, b);
            EXPECT_GE(h, 0);
            EXPECT_LE(h, 65535);
            EXPECT_EQ(h, noiseHash(b, a));
            // Flipping bits 16 to 18 of one argument must leave the hash alone.
            EXPECT_EQ(h, noiseHash(a ^ (7 << 16), b)) << "only the low 16 bits count";
        }
}

TEST(SxNoise, OctaveTables)
{
    struct Case
    {
        const char* what;
        float size, divisor;
        int octaves;
        // Each count is the previous one times 1.97, truncated: 10, 19.7 to 19, 37.43 to 37, 72.89
        // to 72. Octaves beyond the count hold 0.
        int cells[4];
        float firstFrequency;
    };
    const Case cases[] = {
        {"defaults", 10, 1, 4, {10, 19, 37, 72}, 1.0f},
        {"size 3: 3 x 1.97 truncates to 5", 3, 1, 4, {3, 5, 9, 17}, 1.0f},
        {"size 1: at least two cells, scaled by 0.5", 1, 1, 4, {2, 3, 5, 9}, 1.0f},
        {"divisor 4", 40, 4, 2, {10, 19, 0, 0}, 0.25f},
    };
    for (const Case& c : cases)
    {
        SxFractalNoise noise;
        // init sets four octaves, so the case with two also shows that setOctaveCount clears the
        // entries no longer used.
        noise.init(7);
        noise.setSizeDivisor(c.divisor);
        noise.setSize(c.size);
        noise.setOctaveCount(c.octaves);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(noise.cellCounts[i], c.cells[i]) << c.what << " octave " << i;
        EXPECT_FLOAT_EQ(noise.frequencies[0], c.firstFrequency) << c.what;
        EXPECT_FLOAT_EQ(std::accumulate(noise.weights, noise.weights + c.octaves, 0.0f), 1.0f) << c.what;
    }

    SxFractalNoise noise;
    noise.init(7);
    // Frequencies are the cell counts over the size, 19 / 10 = 1.9 for the second octave, so
    // truncation shows up here too.
    const float frequencies[4] = {1.0f, 1.9f, 3.7f, 7.2f};
    // Each weight is half the one before, and dividing by 8 + 4 + 2 + 1 = 15 makes them sum to 1.
    const float weights[4] = {8.0f / 15, 4.0f / 15, 2.0f / 15, 1.0f / 15};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(noise.frequencies[i], frequencies[i]);
        EXPECT_FLOAT_EQ(noise.weights[i], weights[i]);
    }
    EXPECT_EQ(noise.seed, 7.0f);
    noise.setSeed(9); // the seed does not enter the tables
    EXPECT_FLOAT_EQ(noise.frequencies[3], 7.2f);

    // Counts beyond the tables are held to eight; huge or broken sizes stay defined.
    noise.setOctaveCount(20);
    EXPECT_EQ(noise.octaveCount, SxFractalNoise::maxOctaves);
    noise.setSize(1.0e30f);
    // A count stuck at one upper limit for both octaves would fail this.
    EXPECT_GT(noise.cellCounts[7], noise.cellCounts[6]);
    noise.setSizeDivisor(0.0f);
    noise.setSize(0.0f);
    EXPECT_EQ(noise.cellCounts[0], 2);
    // The comparison is false for NaN, so this also demands a real number after the zero divisor
    // and size.
    EXPECT_GE(noise.sample(3.5f, 1.5f), 0.0f);
}

TEST(SxNoise, SamplesStayInRangeAndAreRepeatable)
{
    SxFractalNoise noise;
    noise.init(7);
    SxFractalNoise other;
    other.init(8);
    int differing = 0;
    // The uneven steps land mostly between lattice points and cover both signs, 17 rows of 21
    // samples.
    for (float y = -3.0f; y <= 3.0f; y += 0.37f)
        for (float x = -3.0f; x <= 3.0f; x += 0.29f)
        {
            const float v = noise.sample(x, y);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            const float steps = v * 65535.0f;
            EXPECT_NEAR(steps, std::round(steps), 0.01f) << "a multiple of 1 / 65535";
            EXPECT_EQ(v, noise.sample(x, y));
            differing += v != other.sample(x, y);

            const float ridged = noise.sampleRidged(x, y);
            EXPECT_GE(ridged, 0.0f);
            EXPECT_LE(ridged, 1.0f);
            // Positions reach about 120000 either way, well past the 16 bits the hash looks at.
            EXPECT_GE(noise.sample1D(x * 40000.0f), 0.0f);
            EXPECT_LE(noise.sample1D(x * 40000.0f), 1.0f);
        }
    EXPECT_GT(differing, 100) << "the seed changes the noise";

    // With no octaves there is nothing to sum, and the result must be exactly 0.
    noise.setOctaveCount(0);
    EXPECT_EQ(noise.sample(1.5f, 2.5f), 0.0f);
    EXPECT_EQ(noise.sampleRidged(1.5f, 2.5f), 0.0f);
    EXPECT_EQ(noise.sampleTiledY(1.5f, 2.5f), 0.0f);
}

TEST(SxNoise, NegativePositionsUseTheCellBelow)
{
    // With the cell below a negative position (ix = -1 at -0.5, -3 at -2.0)
    // one octave is continuous across 0 and across whole negative numbers.
    SxFractalNoise noise;
    noise.init(3);
    // One octave has frequency 1, so whole numbers are its cell borders. Higher octaves, at 1.9
    // and so on, would put their borders elsewhere.
    noise.setOctaveCount(1);
    for (float x : {0.0f, -1.0f, -2.0f})
    {
        // Truncating toward zero would pick the wrong cell just left of 0 and show as a jump
        // larger than the tolerance.
        const float left = noise.sample(x - 1.0e-3f, 0.5f);
        const float at = noise.sample(x, 0.5f);
        const float right = noise.sample(x + 1.0e-3f, 0.5f);
        EXPECT_NEAR(left, at, 2.0e-3f) << x;
        EXPECT_NEAR(right, at, 2.0e-3f) << x;
    }
    // A lattice point takes its lattice value: the corner of the row below at
    // -2 (fx 1) equals the corner of the cell starting at -2 (fx 0).
    EXPECT_NEAR(noise.sample(-2.0f, 0.0f), noise.sample(-2.0f + 1.0e-6f, 0.0f), 2.0e-5f);
}

TEST(SxNoise, VariantsOfSampling)
{
    SxFractalNoise noise;
    noise.init(11);
    const float x = 1.3f, y = 0.6f;
    // The warp offset is the plain sample scaled by the size divisor. The comparisons below are
    // exact, so the warped call must form its coordinates with the same float arithmetic.
    const float c = noise.sample(x, y) * noise.sizeDivisor;
    EXPECT_EQ(noise.sampleWarped(x, y, 1), noise.sample(x + c, y + c));
    EXPECT_EQ(noise.sampleWarped(x, y, 5), noise.sample(x + c, y + c));
    EXPECT_EQ(noise.sampleWarped(x, y, 2), noise.sample(x, c + 6.0f * y));
    // Modes 0 and 3 give 0 instead of falling back to the plain sample.
    EXPECT_EQ(noise.sampleWarped(x, y, 3), 0.0f);
    EXPECT_EQ(noise.sampleWarped(x, y, 0), 0.0f);

    // Every octave of the tiled variant repeats after size / scale = 10 in y.
    for (float ty : {0.05f, 1.3f, 4.71f})
        EXPECT_NEAR(noise.sampleTiledY(x, ty), noise.sampleTiledY(x, ty + 10.0f), 2.0e-3f) << ty;

    // One-dimensional noise: smooth between whole numbers, in 0..1 for
    // negative positions too.
    EXPECT_NEAR(noise.sample1D(2.0f), noise.sample1D(1.9999f), 1.0e-4f);
    for (float p = -5.0f; p < 0.0f; p += 0.13f)
    {
        EXPECT_GE(noise.sample1D(p), 0.0f);
        EXPECT_LE(noise.sample1D(p), 1.0f);
    }
    // A NaN position must still yield a number, since NaN >= 0 is false.
    EXPECT_GE(noise.sample1D(NAN), 0.0f);
}
