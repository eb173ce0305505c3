/*
 * Generates repeatable value noise: a hash gives each lattice point a value from 0 to 65535, and
 * the samplers blend the surrounding points with a smooth curve. SxFractalNoise adds several
 * octaves of this, using frequencies, weights and cell counts that rebuildOctaves derives from
 * size, divisor, persistence and octave count. These tables must be built, by init or a setter
 * that rebuilds them, before the two-dimensional samplers run; the samplers only read them. The
 * seed enters at sampling time, and sample1D needs nothing but the seed.
 */
#include "image/SxNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/SxImageLimits.h"

namespace
{
// The four lattice permutations of 0..255. Each starts with its eight fixed
// entries; the remaining 248 values are those not yet used, in ascending
// order, shuffled from the last position down (Fisher-Yates) with the 32-bit
// generator x = x * 1664525 + 1013904223 started at 1, 2, 3 and 4 for the
// four tables, position i swapping with (x >> 16) mod (i + 1). Changing a
// value changes every noise texture of every document, so they stay fixed.
constexpr std::uint8_t permP1[256] = {
     14, 189, 160, 196, 252, 105,  25, 192, 124,  19, 101, 114, 207,  75, 139, 217,
    211, 152, 130, 149,  41,  98, 183, 214,  59, 120, 128, 111, 187, 142, 165,  68,
     26,  37,  80, 113,  92,  82, 190, 131,  64, 126, 104,  67, 167,  72, 108,  52,
    251,  62, 110,  78, 191, 154, 231, 233, 162,  55, 100,   8,  89,  93, 219, 182,
    228, 125,  13, 102,  87, 208, 129, 177,  49, 254, 249,  79,  43,  29,  76,  40,
    215,  38, 147,  47, 224, 103, 204,  58,  27,  56, 178, 150, 122, 246, 199, 175,
    112,  10, 220, 232,  32, 137, 241,  39,  99,  30,  15, 210, 247,  60, 133, 238,
     86, 227, 186,  65, 218,  31,  21,  28,   6,  94, 225, 240,  95,  12, 157, 164,
     73, 221, 200, 216,  33, 245,   5, 201, 146,  51, 117, 159,  97,  48,  35,  71,
     44,  23,  50, 230, 173, 185, 197, 121, 148, 107, 136, 171, 223,  11,   9, 243,
    153, 239, 222,  81, 145, 213, 198,  53, 170, 140, 188,  69, 127, 134, 151, 229,
    115, 132, 168,  66, 237,  57,  85, 184, 209, 244,  54,  34, 235,   3, 193, 169,
     83, 172, 180,  46,  91,  36, 242, 206, 156, 179, 116,   1,  77,  88,  24,   4,
    250, 141, 166,  90,   2,  63, 144, 161, 234,  18, 181,  20, 135,   0, 155, 253,
    119, 176, 158,  74, 109,  17, 195, 226, 205, 106,  42,  16,  22, 118, 174,  45,
    212, 202,  96,   7, 194, 236,  70, 255,  61, 203, 163, 143, 138,  84, 248, 123,
};

constexpr std::uint8_t permP2[256] = {
     88,  18,  93,  91, 242, 140,   3,  66, 107,  98, 232, 135, 171, 180, 215,  70,
     68, 166, 219, 230,  92,  24, 200, 205, 236,  58, 168,   2, 151, 124, 177,  15,
     80, 118,   8, 142,  95,  50,  52, 178, 187,  94, 110, 228, 149, 114, 136, 229,
    211, 226,  54,  23, 154, 255, 202, 208, 185, 120, 239,  30, 141,  89, 234,  22,
    176,  63,   7,   4,  34, 201, 213, 188, 203, 153, 250, 121, 137,  19, 160,  57,
     26, 115, 217, 224,  71,  73, 138, 173,  47, 101, 209, 162, 175,  59, 134,  72,
     17,  25, 126, 157, 125,  74,  44,   6,  85, 197, 191, 112,  67, 225, 116,  45,
    144,  65,  46,  31,  14,  75, 227,  51,  62, 246,  55,  60, 145, 243,  97, 254,
    127,  40, 207,  53, 194, 108, 214,  83, 100,  16, 119, 129,  49, 130, 235, 210,
    222, 248,  87,  13, 218,   1, 204, 181,  21, 237,  78,  32, 206, 195, 102,  77,
     61,  42,   9,  37,  48,   0, 247,  38, 123, 161, 147, 198,  99,  79, 220, 212,
    169, 192, 216, 183, 196,  33,  27, 174, 252, 245, 143, 133,  29, 132, 163,  64,
     90, 193, 146,  36,  35, 111, 251,  28,  81, 238,  39, 104, 223,  20,  82, 131,
    128, 103, 109,  41, 199,  69, 241, 105,   5,  84, 122, 167, 189, 155, 164,  56,
    253, 249,  43, 244,  96, 182, 186,  76, 179, 240, 159, 170, 165, 139,  12, 231,
    172, 190, 233, 150, 158, 221,  10, 106, 113, 184, 156, 148, 117,  86,  11, 152,
};

constexpr std::uint8_t permP3[256] = {
    211,  49,  87, 153, 162, 229,  50, 233, 101, 115,  79, 198,   6,  38, 242, 173,
     11, 207,  59,  61,  34, 230, 135, 129, 100, 253, 112,   4, 247, 124, 244, 134,
    200, 237, 246, 203, 175, 146, 218, 103, 111,  73,  24, 228, 130, 212, 154, 122,
     72, 121,  93,  12, 156, 245, 188, 220, 116, 161, 140,  48, 250, 128, 107, 231,
     54,  56, 179, 141,  63, 180, 224, 105,  83, 192, 191,  82, 223,   7,  51,  86,
    104,  80, 201, 219, 234, 108, 142,  20,  60, 120, 145,  19,  16, 196,  89, 168,
     99, 127, 227,  29,  57, 185, 165,   5, 197, 125, 195, 167,  70,  76,  75,  28,
    148, 214,  44, 238,  92,  94, 205, 158, 190, 240, 254, 118,  77, 160,  13,   8,
    186, 136,   0,  22,  36, 138, 132,  46, 236, 131, 249, 110, 172, 139,  32, 163,
     69, 184, 123,  96, 109, 143, 133,  78,  81,  66, 208, 215, 137, 235,  35,  62,
    226, 252, 217, 171,  39,  17,  10, 119,  98, 177, 209,  52,  31,  21, 202, 102,
    183, 152, 213, 157,   9,  71, 144, 221,  14, 239, 243, 232,  33, 222,  88, 181,
     95, 204,  15,  23,  25, 182,  64,  47,   3, 174, 178,  74, 248, 151,   2, 113,
     97, 241,  45, 225,  37,  43, 169,  40,  84, 149,  58,  91,  18,  30, 166,  26,
     53, 187, 206, 210, 199, 164, 147, 155, 150,  41, 106, 216,  68, 170,  85,  55,
    193, 255, 126,  42,   1, 117, 194,  65, 159, 114,  67, 251,  90, 189,  27, 176,
};

constexpr std::uint8_t permP4[256] = {
    142,  36, 229, 236,  51, 185,  89, 116,  19, 103, 106, 178,  48,  20,  14, 173,
    155,  32,   8,   1, 224,  23, 111, 119,  41, 228,  25, 115, 203, 151, 167,  68,
     34, 176,  63, 132, 210,  56,  92, 177, 150, 172,   2, 233,  91,  35,  83,  93,
    238, 166, 112,  65, 187, 252,  73, 143, 253,  96,   3,  79, 158,  76, 234, 198,
     97,  12,  77, 128, 242, 141, 117, 122, 226, 223,  78,  86,  59, 206, 105,  87,
     42,  94,  39, 101, 241,  15, 146, 124,  74, 208,  47, 230,   7, 232, 197, 255,
    157, 110, 147,  71, 188, 214, 211, 237,  60, 231,  38,  30, 180, 196, 250,  28,
    168, 126, 193,  50,  85, 135,  55, 114,  54, 247,  16,  61,  52,   6, 123, 156,
    222, 200, 179,  58, 186,  45, 159,  13, 254, 244, 113,  24, 190,  10, 161, 120,
    133, 199, 194,  33, 182, 225, 145, 175, 149, 139, 170, 239, 148, 165, 235,  22,
    192, 137, 212, 107, 245, 169,  80, 251,  67,  26, 227,   9, 215, 136, 240, 152,
    249, 164, 220,  27, 121, 201, 174,  62, 144,  98, 154, 140,  40, 162,  37, 108,
     53,  84,  81, 129, 217,  75,   5,  70,  11, 171, 100,  46, 205,  82, 127,  31,
    218, 246, 216, 204,  88,  49, 181, 195,  72,   0, 213,  17,  69, 184, 131, 219,
     18, 109,  90,  66, 243,  99, 138,   4, 125, 130, 221,  29, 248, 189, 160, 118,
    153, 163,  21, 183, 207, 102, 134,  43, 209,  95,  57, 104,  64, 191,  44, 202,
};

// 1 / 65535 as a float.
constexpr float unitScale = 1.5259022e-05f;

// Truncation toward zero that stays defined for any float (see sxTruncCoordinate).
inline int trunc(float v) noexcept
{
    return sxTruncCoordinate(v);
}

// The curve 3t^2 - 2t^3 has zero slope at 0 and 1, so neighbouring cells join without a crease.
// For example t = 0.25 gives 0.0625 x 2.5 = 0.15625.
inline float smooth(float t) noexcept
{
    return t * t * (3.0f - 2.0f * t);
}

// Lattice values of the two rows around iy and the two columns around ix, the
// rows seeded by the noise seed; the one-less correction is the caller's.
struct Corners
{
    int v00, v10, v01, v11;
};

// Hashes in two steps, first the row with the seed, then that result with the column. A single
// noiseHash(ix, iy) would mirror the pattern along the diagonal, because the hash is symmetric in
// its arguments. In the result the first digit is the column offset and the second the row offset.
inline Corners latticeCorners(int s, float seed, int ix, int iy) noexcept
{
    const int r0 = trunc(static_cast<float>(noiseHash(s, iy)) + seed);
    const int r1 = trunc(static_cast<float>(noiseHash(s, iy + 1)) + seed);
    return {noiseHash(r0, ix), noiseHash(r0, ix + 1), noiseHash(r1, ix), noiseHash(r1, ix + 1)};
}
} // namespace

// Depends only on the low 16 bits of a ^ b, so swapping the arguments changes nothing and either
// one repeats after 65536: (5, 3), (3, 5) and (6, 0) all hash the same. One table lookup forms the
// high byte and another the low byte, which gives 0..65535. Negative arguments work through their
// unsigned bit pattern.
int noiseHash(int a, int b) noexcept
{
    const auto v = static_cast<std::uint32_t>(a) ^ static_cast<std::uint32_t>(b);
    const unsigned lo = v & 255u;
    const unsigned hi = (v >> 8) & 255u;
    return permP2[permP1[lo] ^ hi] * 256 + permP4[permP3[hi] ^ lo];
}

// Each table has 256 entries with static lifetime. An index outside 0..3 gives null, which the
// caller has to check for.
const unsigned char* noisePermutationTable(int index) noexcept
{
    switch (index)
    {
    case 0: return permP1;
    case 1: return permP2;
    case 2: return permP3;
    case 3: return permP4;
    default: return nullptr;
    }
}

// Assigns the fields directly so that the tables are rebuilt once, not once per setter. These
// defaults give cell counts 10, 19, 37, 72 and frequencies 1, 1.9, 3.7, 7.2.
void SxFractalNoise::init(int newSeed) noexcept
{
    seed = static_cast<float>(newSeed);
    persistence = 0.5f;
    size = 10.0f;
    sizeDivisor = 1.0f;
    octaveCount = 4;
    rebuildOctaves();
}

// No octave table depends on the seed, so nothing is rebuilt. A float holds integers exactly only
// up to 2^24, so larger neighbouring seeds can coincide.
void SxFractalNoise::setSeed(int newSeed) noexcept
{
    seed = static_cast<float>(newSeed);
}

void SxFractalNoise::setSize(float newSize) noexcept
{
    size = newSize;
    rebuildOctaves();
}

void SxFractalNoise::setPersistence(float newPersistence) noexcept
{
    persistence = newPersistence;
    rebuildOctaves();
}

// Besides the lattice spacing, the divisor sets how far sampleWarped displaces its coordinates.
void SxFractalNoise::setSizeDivisor(float newDivisor) noexcept
{
    sizeDivisor = newDivisor;
    rebuildOctaves();
}

// A count of 0 is allowed and makes the octave-based samplers return 0.
void SxFractalNoise::setOctaveCount(int count) noexcept
{
    octaveCount = std::clamp(count, 0, maxOctaves);
    rebuildOctaves();
}

void SxFractalNoise::rebuildOctaves() noexcept
{
    // A count written straight into the field is kept to what the tables hold.
    octaveCount = std::clamp(octaveCount, 0, maxOctaves);
    // The number of first-octave cells wanted across size. With size 20 and divisor 4 it is 5, so
    // the first frequency is 5 / 20 = 0.25, one cell per 4 units.
    const float ratio = size / sizeDivisor;
    // Up to 2^22 cells: eight octaves of growth by 1.97 then stay within int.
    // NaN, negative and zero ratios give the minimum of two cells.
    const float bounded = ratio > 0.0f ? std::min(ratio, 4194304.0f) : 0.0f;
    int cells = std::max(2, static_cast<int>(bounded));
    // Makes up for the minimum of two cells. Size 10 and divisor 10 want 1 cell but get 2; scale
    // 0.5 then brings the frequency to 2 / 10 x 0.5 = 0.1, again one cell per divisor.
    const float scale = static_cast<float>(cells) > ratio ? ratio / static_cast<float>(cells) : 1.0f;
    float w = 1.0f;
    float sum = 0.0f;
    // Clears the entries beyond octaveCount as well, so no values of a larger earlier count
    // remain.
    for (int i = 0; i < maxOctaves; ++i)
    {
        cellCounts[i] = 0;
        weights[i] = 0.0f;
        frequencies[i] = 0.0f;
    }
    for (int i = 0; i < octaveCount; ++i)
    {
        cellCounts[i] = cells;
        weights[i] = w;
        sum += w;
        // While scale is 1, size spans a whole number of cells in every octave, which lets
        // sampleTiledY repeat after size. Size 10 and divisor 4 give 2 cells and a frequency of
        // 0.2, not 0.25.
        frequencies[i] = static_cast<float>(cells) / size * scale;
        // A factor just under 2 keeps the octaves' lattice lines from coinciding as regularly as
        // exact doubling would.
        const int next = static_cast<int>(cells * 1.97);
        cells = next > cells ? next : cells + 1;
        w = w * ((persistence - 0.5f) + 0.5f);
    }
    // Scales the weights to a sum of 1, so that adding octaves does not widen the output range.
    // Four octaves at persistence 0.5 start as 1, 0.5, 0.25, 0.125 with sum 1.875 and end near
    // 0.533, 0.267, 0.133, 0.067.
    for (int i = 0; i < octaveCount; ++i)
        weights[i] /= sum;
}

float SxFractalNoise::sample(float x, float y) const noexcept
{
    if (octaveCount < 1)
        return 0.0f;
    // Truncation rounds toward zero, so negative coordinates step one cell further down. A scaled
    // position of -0.3 gives cell -1 and fraction 0.7. An exact -2 gives cell -3 and fraction 1,
    // which still picks lattice point -2.
    const int xn = x < 0.0f ? 1 : 0;
    const int yn = y < 0.0f ? 1 : 0;
    const int s = trunc(seed);
    int acc = 0;
    for (int k = 0; k < octaveCount; ++k)
    {
        const float f = frequencies[k];
        const int ix = trunc(f * x) - xn;
        const int iy = trunc(f * y) - yn;
        const float fx = f * x - static_cast<float>(ix);
        const float fy = f * y - static_cast<float>(iy);
        const Corners c = latticeCorners(s, seed, ix, iy);
        const float sx = smooth(fx);
        const float sy = smooth(fy);
        const float top = static_cast<float>(c.v00) + static_cast<float>(c.v10 - c.v00) * sx;
        const float bottom = static_cast<float>(c.v01) + static_cast<float>(c.v11 - c.v01) * sx;
        const float v = top + (bottom - top) * sy;
        // The running total loses its fraction after every octave, which is part of the result.
        // With the default weights and v = 1000 in each octave it goes 533, 799, 932, 998, where a
        // float sum would reach 1000.
        acc = trunc(v * weights[k] + static_cast<float>(acc));
    }
    return static_cast<float>(acc) * unitScale;
}

// Repeats along y by wrapping the lattice rows at each octave's cell count. Unlike sample it makes
// no step down for negatives, so cell and fraction match only for x and y of 0 or more.
float SxFractalNoise::sampleTiledY(float x, float y) const noexcept
{
    if (octaveCount < 1)
        return 0.0f;
    float sum = 0.0f;
    for (int k = 0; k < octaveCount; ++k)
    {
        const float f = frequencies[k];
        // A count written straight into the field may exceed the octaves built so far, whose cell
        // counts are 0; the minimum of 1 keeps the remainder defined.
        const int n = std::max(1, cellCounts[k]);
        const int ty = trunc(f * y);
        const int iy = ty % n;
        // The row after the last is row 0, which closes the seam. With 10 cells and f = 1, y = 9.5
        // blends rows 9 and 0, and y = 10.5 is back between rows 0 and 1.
        const int iy1 = (iy + 1) % n;
        const int ix = trunc(f * x);
        const float fy = f * y - static_cast<float>(ty);
        const float fx = f * x - static_cast<float>(ix);
        // The seed is added to the column, so another seed slides each octave along x by that many
        // cells.
        const int c0 = trunc(static_cast<float>(ix) + seed);
        const int c1 = trunc(static_cast<float>(ix + 1) + seed);
        const int v00 = noiseHash(iy, c0);
        const int v01 = noiseHash(iy1, c0);
        // The argument order is reversed against the left column. The symmetric hash makes this
        // harmless, and continuity relies on it: the next cell reads the same point as its left
        // column.
        const int v10 = noiseHash(c1, iy);
        const int v11 = noiseHash(c1, iy1);
        const float sx = smooth(fx);
        const float sy = smooth(fy);
        const float left = static_cast<float>(v00) + static_cast<float>(v01 - v00) * sy;
        const float right = static_cast<float>(v10) + static_cast<float>(v11 - v10) * sy;
        sum += weights[k] * (left + (right - left) * sx);
    }
    return sum * unitScale;
}

// Folds each octave around its middle value, so the result has creases where the noise crosses
// 0.5. Octaves are summed as floats in 0..1, without the integer total of sample.
float SxFractalNoise::sampleRidged(float x, float y) const noexcept
{
    if (octaveCount < 1)
        return 0.0f;
    const int s = trunc(seed);
    float sum = 0.0f;
    for (int k = 0; k < octaveCount; ++k)
    {
        const float f = frequencies[k];
        const float px = f * x;
        const float py = f * y;
        const int ix = trunc(px) - (px < 0.0f ? 1 : 0);
        const int iy = trunc(py) - (py < 0.0f ? 1 : 0);
        const float fx = px - static_cast<float>(ix);
        const float fy = py - static_cast<float>(iy);
        const Corners c = latticeCorners(s, seed, ix, iy);
        const float sx = smooth(fx);
        const float sy = smooth(fy);
        const auto unit = [](int v) { return static_cast<float>(v / 65535.0); };
        const float top = unit(c.v00) + (unit(c.v10) - unit(c.v00)) * sx;
        const float bottom = unit(c.v01) + (unit(c.v11) - unit(c.v01)) * sx;
        const float v = top + (bottom - top) * sy;
        // The fold maps 0.5 to 0 and both 0 and 1 to 1; v = 0.3 gives 0.4.
        sum += weights[k] * std::fabs(2.0f * (v - 0.5f));
    }
    return sum;
}

// Uses one noise sample to move the position of a second one. Types other than 1, 2 and 5 give 0.
float SxFractalNoise::sampleWarped(float x, float y, int type) const noexcept
{
    if (type == 1 || type == 5)
    {
        // The same offset goes to both axes, so the shift is diagonal: noise 0.5 with divisor 4
        // samples at x + 2, y + 2.
        const float c = sample(x, y) * sizeDivisor;
        return sample(x + c, y + c);
    }
    if (type == 2)
    {
        // The factor 6 packs the pattern six times as densely along y, and the noise bends the
        // resulting bands. At y = 10 with noise 0.5 and divisor 4 the second coordinate is 62.
        const float c = sample(x, y) * sizeDivisor + 6.0f * y;
        return sample(x, c);
    }
    return 0.0f;
}

// A single octave with one cell per unit of x; size, persistence and the octave tables play no
// part.
float SxFractalNoise::sample1D(float x) const noexcept
{
    // The fraction is taken from the whole cell below x (floor), so the result
    // stays in 0..1 for negative positions and beyond the 65536-cell repeat.
    if (!(x == x))
        x = 0.0f;
    // The bounds keep the conversion to int defined for huge and infinite positions.
    const float cell = std::floor(std::clamp(x, -1.0e9f, 1.0e9f));
    // For x = -0.25 the cell is -1, which becomes 65535, with fraction 0.75. Its right neighbour
    // 65536 hashes like 0, so the curve runs through the wrap without a jump.
    const int ix = static_cast<int>(cell) & 65535;
    // Beyond the bounds of cell the difference can be huge, so it is limited to 0..1 to keep the
    // blend between v0 and v1.
    const float fx = std::clamp(x - cell, 0.0f, 1.0f);
    const int s = trunc(seed);
    const float v0 = static_cast<float>(noiseHash(s, ix)) * unitScale;
    const float v1 = static_cast<float>(noiseHash(s, ix + 1)) * unitScale;
    return v0 + (v1 - v0) * smooth(fx);
}
